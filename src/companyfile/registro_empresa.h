#pragma once
// The company record: the one row of "Datos Empresa" of a company file, read for the company
// window "Datos de Empresa" and written back from it, with the per-user setting
// "Opciones"/"DecimalesTotalDocumento" that the window shows beside it as "Totales:".
//
// Fields travel by their catalogue names ("Razon Social", "Codigo Postal" ...) with their stored
// values. The stored password never reaches the window: reading says only whether there is one,
// and writing takes the password box and what was typed in its masked field. A typed password
// is stored as its salted verifier (shell/contrasenas.h), never as typed.
//
// Every reader of the record takes the first row in key order; so do these. A field the file
// lacks (an older file not yet upgraded) is left out when reading and skipped when writing.
// Failures throw ErrorTPV.

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace tpv {

inline const QString TablaDatosEmpresa = QStringLiteral("Datos Empresa");
inline const QString CampoContrasenaEmpresa = QStringLiteral("Contraseña");

// The box "Contraseña:" and its masked field.
struct ClaveEmpresa {
    bool marcada = false;  // the box is ticked
    QString tecleada;      // typed in the masked field; reading always leaves it empty
};

// The record as the window shows and writes it.
struct DatosEmpresa {
    // Fields of "Datos Empresa" by catalogue name, "Contraseña" aside. Read: the stored values
    // (whole numbers as int, Booleans as bool, texts as QString). Written: the same, or the
    // entry texts of the number fields, read back as the window reads them (below).
    QVariantMap campos;
    // Read: ticked when a password is stored. Written: see `contrasena_a_guardar`.
    ClaveEmpresa clave;
    // "Totales:", the decimals of document totals. Read: the setting, "2" when it is empty.
    QString totales;
};

// The value to store in "Contraseña": "" when the box is not ticked; the verifier of the typed
// text when it is ticked and something was typed; `guardada` (what the record holds) when it is
// ticked and nothing was typed.
QString contrasena_a_guardar(const ClaveEmpresa& clave, const QString& guardada);

// The row to store from the window's values. Number fields given as text are read back as
// typed digits are: "Moneda Principal" through a_entero, the four decimals through a_byte, the
// other whole numbers through a_largo (the empty text and non-numbers give 0; a decimals text
// that is no number, or one over 255, throws). Booleans as true/false; texts as given, a null
// one as "". "Contraseña" is never taken from `campos`. A name that is not a field of "Datos
// Empresa" throws ErrorTPV 5.
QVariantMap fila_datos_empresa(const QVariantMap& campos);

// The record of an open connection (the shared "BaseDatos" for the window) or of the company
// file at `ruta` (on a connection of its own). nullopt when the table has no row.
std::optional<DatosEmpresa> lee_datos_empresa(QSqlDatabase db);
std::optional<DatosEmpresa> lee_datos_empresa(const QString& ruta);

// Stores the window's values into the record (the save of an existing record): the fields given
// in `campos`, but "Codigo", as the company number never changes after creation; "Contraseña" by
// `contrasena_a_guardar` over the stored value; fields not given keep their values. Then writes
// the setting from `totales` (`escribe_decimales_total`). When the decimals of pesetas, euros,
// quantities or discounts change, every kept document total ("Total Documento", rules/documentos/totales.h)
// is computed again with the new ones in the same transaction. Throws ErrorTPV 3021 when the
// table has no row; on any failure the row and the kept totals are as they were and the setting
// unchanged.
void escribe_datos_empresa(QSqlDatabase db, const DatosEmpresa& datos);
void escribe_datos_empresa(const QString& ruta, const DatosEmpresa& datos);

// "Opciones"/"DecimalesTotalDocumento": as "Totales:" shows it ("2" when the setting is empty),
// and written from it ("2" for an empty text). It belongs to the user, not to a company file:
// the value written with one company applies to every company.
QString lee_decimales_total();
void escribe_decimales_total(const QString& totales);

}  // namespace tpv
