#pragma once
// Where the company file still names a record of another table: the tickets, invoices, notes
// and receipts of a customer ("Cliente"), the articles of a family ("Familia"), the customers,
// suppliers and documents of a payment method ("Forma de Pago"), the document lines of an
// article ("Articulo") and the composites that hold it as a component ("Referencia"), and so on
// for any code. The record windows tell the operator before a deletion would leave those rows
// pointing at nothing.

#include "data/catalogo.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tpv {

// One place that names a record: the rows of `tabla` whose `campo` holds its code.
struct Cita {
    const Tabla* tabla = nullptr;
    QString campo;
    // Besides counting them, give the keys of the rows that name it (the codes of the
    // composites that list an article).
    bool lista = false;
};

struct ReferenciasTabla {
    QString tabla;
    // The rows that name the code; in a table keyed by several fields, the different values of
    // its key's first field among them (the documents of a line table, not their lines; the
    // composites of the components table, not their components).
    qint64 filas = 0;
    QStringList claves;  // with `Cita::lista`: those values, in ascending order
};

struct Referencias {
    QList<ReferenciasTabla> tablas;  // only those with rows, in the order of the places asked
    qint64 total() const;
};

// The places of the company file that name a record whose code is of type `tipo` by `campo`, in
// catalogue order: every table holding that field with a value of the code's kind (a number or
// a text: the tickets' "Forma de Pago" holds "Efectivo", no payment method's code), but for a
// table keyed by that field, whose rows are the record's own (an article's sizes, components
// and barcodes) or the record itself. Every place found has an index that begins with the
// field, so counting it is a range of that index.
QList<Cita> citas(const Catalogo& c, const QString& campo, TipoCampo tipo);

// How many rows of each place hold `codigo`, in one query with the code bound. A table or field
// the open file lacks (an older file) counts nothing.
Referencias cuenta_referencias(QSqlDatabase db, const QList<Cita>& citas, const QVariant& codigo);
// The same over every place of the program's catalogue that names a code of type `tipo` by
// `campo`.
Referencias cuenta_referencias(QSqlDatabase db, const QString& campo, TipoCampo tipo, const QVariant& codigo);

}  // namespace tpv
