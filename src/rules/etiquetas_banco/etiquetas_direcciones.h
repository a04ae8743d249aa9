#pragma once
// What the address labels print, read for a whole run at once: the records of a master table
// whose code lies in a range, in code order, with the five texts of their label. And the
// look-up the bank-file window shows beside a receipt number.

#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <vector>

namespace tpv {

// The texts of one address label.
struct DireccionEtiqueta {
    QString codigo;     // the record's code, as text
    QString nombre;     // "Razon Social" of customers and suppliers, "Nombre" of any other table
    QString domicilio;
    QString postal;     // "Codigo Postal" as five digits ("00000" when empty)
    QString poblacion;
    QString provincia;
};

// The name field the labels and the look-ups of `tabla` show.
QString campo_nombre_etiqueta(const QString& tabla);

// The records of `tabla` whose code (the table's first field) lies between `desde` and `hasta`,
// both included, ordered by code: one query, the bounds bound as numbers. A field the table
// lacks reads as empty text. Throws ErrorTPV when the table cannot be read.
std::vector<DireccionEtiqueta> lee_direcciones(QSqlDatabase db, const QString& tabla, std::int64_t desde,
                                               std::int64_t hasta);

// What the bank-file window shows beside a customer receipt's number: "Vcto: " with the due
// date, " Importe: " with the amount in the main currency (`tipo_moneda`, as `formatea` takes
// it) and " Cliente: " with the customer's code, " - " and name (" ¡¡ NO EXISTE !! " for a
// customer that is not there). A receipt that is not there reads as an empty date, amount 0 and
// customer 0.
QString descripcion_recibo(QSqlDatabase db, std::int64_t numero, int tipo_moneda);

}  // namespace tpv
