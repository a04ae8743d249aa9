#pragma once
// Print formats: what a format prints ("Fichero", one of twenty kinds), the names of the data
// items the designer offers for each kind and band, the colour names of the elements, and the
// element rows of a format's three bands, read and written from the designer's cell texts.
// Widget-free: the designer window and the print engine both use it.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <optional>

#include "rules/documentos/totales.h"

namespace tpv {

inline const QString TablaFormatos = QStringLiteral("Formatos Impresion Documentos");
inline const QString TablaElementos = QStringLiteral("Campos Impresion Documentos");

// The twenty values of "Fichero", in the order the designer offers them: the eleven document
// types first, then "Partes de Trabajo" and the treasury tables.
const QStringList& ficheros_formato();
// The eleven document types are `tipos_documento()` of the totals engine.
// True for one of the twenty values, compared exactly.
bool fichero_valido(const QString& fichero);
// The table whose record a format of that kind prints: "Cabecera " + a document type, or the
// value itself.
QString tabla_impresa(const QString& fichero);
// The formats whose lines of included delivery notes may print in detail.
bool admite_detalle_albaranes(const QString& fichero);

// The print list of a window that prints records of kind `fichero`: one entry per format of that
// kind, "Codigo - Descripcion", in code order, as the formats are now (a format created while the
// window is open is listed the next time). The format `primero` (the one a window prints with
// without asking), when it is one of them, stands first instead of at its place; each format is
// listed once.
QStringList entradas_formatos(QSqlDatabase db, const QString& fichero,
                              std::optional<std::int32_t> primero = std::nullopt);

// The bands of a format, as stored in "Ubicacion".
enum class Banda { Cabecera = 0, Detalle = 1, Pie = 2 };
QString nombre_banda(Banda banda);

// The data items of the catalogue, each list in its fixed order.
namespace campos_virtuales {
const QStringList& empresa();    // 17
const QStringList& cliente();    // 24
const QStringList& proveedor();  // 12
const QStringList& articulo();   // 11
const QStringList& linea();      // 8
const QStringList& totales();    // 43
}  // namespace campos_virtuales

inline const QString TextoFijo = QStringLiteral("Texto Fijo");
inline const QString Linea = QStringLiteral("Línea");

// The names offered for an element of that kind and band: the printed table's fields
// (`camposTabla`, in the table's order), the catalogue's items, then "Texto Fijo" and "Línea".
QStringList oferta_campos(const QString& fichero, Banda banda, const QStringList& camposTabla);
// The same with the printed table's fields as the open file has them (none for a table the file
// lacks).
QStringList oferta_campos(QSqlDatabase db, const QString& fichero, Banda banda);

// The sixteen colour names in palette order (value 0 "Negro" to 15 "Blanco brillante").
const QStringList& colores_impresion();
// The palette value of a colour name, compared exactly; any other text is 0 (black).
int indice_color(const QString& nombre);

// ---- element rows
// The thirteen columns of an element, as the designer's grids show them.
enum ColumnaElemento : int {
    ColCampo = 0, ColTexto, ColHorizontal, ColVertical, ColAlineacion, ColFuente, ColTamano,
    ColNegrita, ColCursiva, ColSubrayado, ColFinHorizontal, ColFinVertical, ColColor,
    ColumnasElemento
};
// The stored fields of an element from its cell texts (without "Codigo", "Ubicacion", "Linea"):
// texts cut to their field's size, numbers read with the decimal comma (empty gives 0), "Si"
// stores true; a "Tamaño" that is no whole number from 0 to 255 is left out.
QVariantMap elemento_de_celdas(const QStringList& celdas);
// The cell texts of a stored element: numbers and yes/no values in display form, an empty
// colour as "Negro".
QStringList celdas_de_elemento(const QVariantMap& fila);
// Replaces the elements of one band of a format by the rows given, in order; a row whose
// "Campo" is empty is skipped and the others are numbered 1, 2, 3 ... Runs inside the caller's
// transaction.
void escribe_elementos(QSqlDatabase db, std::int32_t codigo, Banda banda, const QList<QStringList>& filas);
// The cell texts of one band's elements in "Linea" order.
QList<QStringList> lee_elementos(QSqlDatabase db, std::int32_t codigo, Banda banda);
// Every element of a format, in all bands.
void borra_elementos(QSqlDatabase db, std::int32_t codigo);

// "Longitud Descripcion" as stored: the typed text kept within 1 to 40 while the box is in use,
// 16 when it is not.
std::int32_t longitud_descripcion(bool enUso, const QString& texto);

}  // namespace tpv
