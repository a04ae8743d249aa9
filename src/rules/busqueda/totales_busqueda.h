#pragma once
// What the search list shows beside each document or movement that is not stored in its row:
// the total of each document and the name of its customer, supplier, agent or assistant.
// Both are expressions of the listing's own query (the total kept in each header, a join on the
// party table), never one look-up per row, so a list of any length costs its one query.
//
// The total is the one kept in each header ("Total Documento", written by the totals engine,
// rules/documentos/totales.h, with every change of the document), converted into the principal currency;
// a header whose total was never kept is totalled by the engine when its row is shown.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tpv {

// The document type of a header table ("Cabecera Facturas de Venta" -> "Facturas de Venta");
// "" for any other table.
QString tipo_documento_cabecera(const QString& tabla);
bool es_cabecera_venta(const QString& tabla);   // the seven sales header tables
bool es_cabecera_compra(const QString& tabla);  // the four purchase header tables

// The delivery-note type that a document of type `tipo` includes through its "ALBARAN" lines;
// "" for tickets, which include none (such a line of a ticket counts as any other line).
QString tipo_albaran_incluido(const QString& tipo);

// The SQL expression (in parentheses) of the kept total of the header row `alias` of the type in
// the principal currency (REAL, not yet rounded for display; NULL when the principal currency is
// neither pesetas nor euros, or the header keeps no total); its values are appended to `valores` in the order of its
// "?". Throws ErrorTPV when the file lacks the header table.
QString sql_total_cabecera(QSqlDatabase db, const QString& tipo, const QString& alias, QVariantList& valores);
// The total of a header that keeps none, from the totals engine, in the principal currency (NULL
// when it does not exist or the principal currency is neither pesetas nor euros).
QVariant total_sin_guardar(QSqlDatabase db, const QString& tipo, qint64 numero);

// A total as the list shows it: `formatea` with the decimals of document totals; "" for NULL.
QString texto_total(const QVariant& total);

// ---------------------------------------------------------------- party names

// The party of a row: the row's field holding the code, and the table and field of its name.
struct TerceroFila {
    QString campo;         // "Cliente", "Proveedor", "Representante", "Dependiente"
    QString tabla;         // "Clientes", "Proveedores", "Representantes", "Dependientes"
    QString campo_nombre;  // "Razon Social" or "Nombre"
};

// The party column of a table of the search ("Cabecera Facturas de Venta" -> Cliente in
// "Clientes"); a TerceroFila with an empty `campo` for tables without one.
TerceroFila tercero_de_tabla(const QString& tabla);

// " LEFT JOIN <party table> AS <alias> ON <alias>.<key> = <fila>.<code field>", and the select
// expressions of the name and of the record's presence. Throws ErrorTPV when the file lacks the
// party table or the row's table lacks the code field.
struct UnionTercero {
    QString union_sql;
    QString codigo;   // <fila>."Cliente"
    QString nombre;   // <alias>."Razon Social" (NULL when the file lacks the field)
    QString existe;   // 1 when the record exists, else 0
};
UnionTercero une_tercero(QSqlDatabase db, const QString& tablaFila, const QString& aliasFila,
                         const TerceroFila& tercero, const QString& alias);

// "code - name", or "code -  ¡¡ NO EXISTE !! " when no such record exists.
QString texto_tercero(const QVariant& codigo, bool existe, const QVariant& nombre);

}  // namespace tpv
