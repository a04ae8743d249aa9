#pragma once
// The discount table: one row of "Tabla Descuentos" holding a line discount (percent) for each
// pair of discount groups, field "C" + party group + article group ("C37": a party of group 3
// and an article of group 7). Customers, suppliers and articles carry their group, a digit 0 to
// 9, in "Tabla Descuento". Every sale and purchase window takes a line's discount from here when
// an article is put into a line; the table window and the price picker read the same cells.
//
// All of it runs on the connection given (the shared company connection in the program). A
// missing row, a Null cell and a party or article without a group read as 0.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

namespace tpv {

inline const QString TablaDescuentos = QStringLiteral("Tabla Descuentos");
inline const QString CampoGrupoDescuento = QStringLiteral("Tabla Descuento");

// The field of the cell for a party group and an article group. A group outside 0..9 names no
// cell: ErrorTPV 3265.
QString campo_descuento(int grupo_parte, int grupo_articulo);

// The discount group of a customer or supplier ("Clientes", "Proveedores", by "Codigo") or an
// article ("Articulos", by "Referencia"): its "Tabla Descuento" read as a whole number, 0 when
// the record does not exist or has no group. Another table: ErrorTPV 5.
std::int32_t grupo_descuento(QSqlDatabase db, const QString& tabla, const QVariant& clave);

// The cell of the first row of the table, as stored; 0 for Null and when the table is empty.
// Database failures (a file whose table lacks the cell) throw ErrorTPV 3001.
double celda_descuento(QSqlDatabase db, int grupo_parte, int grupo_articulo);
// The cell as a line shows it: `formatea` with the discount decimals ("12,00"; "0,00" for 0).
QString texto_descuento(QSqlDatabase db, int grupo_parte, int grupo_articulo);

// The discount of a line: the party of `tabla_parte` ("Clientes" in tickets and sales documents,
// "Proveedores" in purchases) with code `parte` buying or selling the article `articulo`, as the
// line shows it.
QString descuento_linea(QSqlDatabase db, const QString& tabla_parte, const QVariant& parte, const QString& articulo);

// ---------------------------------------------------------------- the row, as its window edits it

inline constexpr int CeldasDescuento = 100;

// The row as it was read: its bookmark and its 100 cells, cell p * 10 + a for "C" p a, each as
// stored (null for Null, and for a field the file lacks).
struct FilaDescuentos {
    qint64 marcador = 0;
    std::array<QVariant, CeldasDescuento> celdas;
};

// The first row; nullopt when the table has none.
std::optional<FilaDescuentos> lee_fila_descuentos(QSqlDatabase db);

enum class GuardadoDescuentos {
    Guardado,    // written; `mostrada` now holds the row as stored
    Modificado,  // someone else changed or replaced the row since it was read: nothing written
    SinFila,     // the table has no row: nothing written
};
// Writes the cells (index as above) over the row `mostrada` was read from, in one transaction,
// only when the row is still as `mostrada` holds it. A field the file lacks is skipped.
GuardadoDescuentos guarda_fila_descuentos(QSqlDatabase db, FilaDescuentos& mostrada,
                                          const std::array<double, CeldasDescuento>& celdas);

}  // namespace tpv
