#pragma once
// Creating a new company file ("Crear Nueva Empresa"): the save of the company window in
// new-company mode.
//
// The new file is the template "MODELO.MDB" of the data folder (made from the catalogue when it
// is missing) with the company record written from the window and, when a company is open, the
// open company's master files copied into it by field name, in place of the template's rows of
// those tables; documents, treasury rows and the open company's own record are never copied.
// With no company open (the first company of a fresh installation) the master tables keep the
// template's day-one rows (companyfile/datos_iniciales.h: tax types, payment methods, the
// counter customers, a till, a shop assistant, print formats) and the record's "Cliente
// Tickets", "Cliente Tarjeta", "Caja Recibos" and "Caja Pagos" left at 0 name them, so that the
// company can sell at once.
//
// Everything runs on a temporary file of the data folder, in one transaction; the file takes
// its name "NN.MDB" only once all of it is committed. A failure leaves no file behind, neither
// the company file nor the temporary one. Creating a company never opens it: the open company,
// its shared connection, the global options and the main window's caption stay as they were.

#include "companyfile/registro_empresa.h"

#include <QString>
#include <QStringList>

namespace tpv {

inline const QString MensajeCodigoExiste = QStringLiteral("Este código ya existe.");
inline const QString TituloCrearEmpresa = QStringLiteral("Crear Nueva Empresa");
// The wait window's text while a new company is made (companyfile/espera.h).
inline const QString MensajeCreandoEmpresa = QStringLiteral("Creando la nueva empresa.");

// The master tables a new company takes from the open company, in the order they are copied.
const QStringList& tablas_nueva_empresa();

enum class ResultadoNuevaEmpresa {
    Creada,        // the file "NN.MDB" is in the data folder with everything in it
    CodigoExiste,  // a company file of that number exists: nothing was done
};

// Creates the company `numero` (1 to 99) from the window's values `datos`, converted as
// `fila_datos_empresa` converts them. Its record takes `numero` as "Codigo", whatever
// `campos` holds; its password follows `contrasena_a_guardar`, where the stored value kept for a
// ticked box with nothing typed is the open company's (none with no company open). After the
// file is in place the setting "Opciones"/"DecimalesTotalDocumento" is written from
// `datos.totales`. The wait window (MensajeCreandoEmpresa, companyfile/espera.h), the hourglass
// pointer and the "Importando ..." texts of the status panel show while the tables are copied;
// the panel is cleared at the end. The file is made on a worker thread while the windows keep
// painting and take no input (companyfile/segundo_plano.h).
//
// A company file of that number, letter case aside, gives CodigoExiste (the window answers
// MensajeCodigoExiste). A number outside 1..99, or any failure (a template that cannot be read,
// a master table the open company's file lacks, a file that cannot be written), throws ErrorTPV
// with nothing left behind and the setting unchanged.
ResultadoNuevaEmpresa crea_empresa(int numero, const DatosEmpresa& datos);

// The message after a creation: "Nueva Empresa " + the code as typed + " - " + the name +
// " creada correctamente." (titled TituloCrearEmpresa).
QString mensaje_empresa_creada(const QString& codigo, const QString& nombre);

}  // namespace tpv
