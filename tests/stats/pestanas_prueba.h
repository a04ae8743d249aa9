#pragma once
// What the tests of the analysis tabs of the record windows share: the tabs put on the record
// windows, euros beside pesetas shown in one currency, serie B off, no access level or company
// password given in the run, customers 7 "Bar Central" and 8 "Zapatería Ana"; the rows and
// companies they add; a month counted back from the current one; and the list printed to a PDF
// that is read back.

#include "base/variables.h"
#include "companyfile/apertura.h"
#include "platform/impresoras.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/contrasenas.h"
#include "shell/vista_listado.h"
#include "stats/pestanas_estadisticas.h"
#include "support/entorno.h"
#include "support/ficha_prueba.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>

namespace tpv::prueba {

// The first day of the month `atras` months before the current one.
inline QDate mes_atras(int atras)
{
    const QDate hoy = QDate::currentDate();
    return QDate(hoy.year(), hoy.month(), 1).addMonths(-atras);
}

class PestanasPrueba : public FichaPrueba {
protected:
    // After the windows a test registers itself, which the tabs then go onto.
    void prepara_pestanas()
    {
        registra_pestanas_estadisticas();
        euros_y_pesetas();
        vp().MonedaDual = false;
        vp().ModoBActivo = false;
        olvida_accesos();
        olvida_contrasenas_empresas();
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Bar Central"));
        inserta_parte(QStringLiteral("Clientes"), 8, QStringLiteral("Zapatería Ana"));
    }

    // A ticket in euros of the open company, dated day `numero` of March 2025 unless `fecha`.
    static void ticket(int numero, int cliente, double total, double entrega, const QDate& fecha = {})
    {
        inserta(QStringLiteral("Cabecera ") + QString::fromLatin1(TipoTickets),
                {{QStringLiteral("Numero"), numero},
                 {QStringLiteral("Fecha"), fecha.isValid() ? fecha : QDate(2025, 3, numero)},
                 {QStringLiteral("Moneda"), 2},
                 {QStringLiteral("Cliente"), cliente},
                 {QStringLiteral("Total Documento"), total},
                 {QStringLiteral("Entrega"), entrega}});
    }

    // Company 2 "Otra" beside the open one; its path.
    static QString otra_empresa(const QString& contrasena = {})
    {
        EmpresaPrueba otra;
        otra.codigo = 2;
        otra.nombre = QStringLiteral("Otra");
        otra.contrasena = contrasena;
        return crea_empresa_prueba(QStringLiteral("02.MDB"), otra);
    }

    // The key (F8 every row, F9 the selected ones) pressed with the PDF printer chosen and the
    // file `nombre` given: the text printed, or nothing when pdftotext is not installed.
    std::optional<QString> imprime_pdf(const QString& nombre, int tecla = Qt::Key_F8)
    {
        const QString pdf = carpeta.fichero(nombre);
        g().elige_fichero(pdf);
        EXPECT_TRUE(selecciona_impresora(ImpresoraPdf));
        pulsa(tecla);
        return texto_pdf(pdf);
    }
};

}  // namespace tpv::prueba
