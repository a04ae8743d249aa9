#pragma once
// Where the company's documents still name a record of another table: the tickets, invoices,
// notes and receipts of a customer ("Cliente"), the purchases and payments of a supplier
// ("Proveedor"), and so on for any code a document carries. The record windows tell the
// operator before a deletion would leave those documents pointing at nothing.

#include "data/catalogo.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace tpv {

struct ReferenciasTabla {
    QString tabla;
    qint64 filas = 0;
};

struct Referencias {
    QList<ReferenciasTabla> tablas;  // only those with rows, in catalogue order
    qint64 total() const;
};

// The tables of the company file in `c` that name a code by `campo`: those holding that field
// as the leading field of one of their indexes, so that counting them is a range of an index.
QList<const Tabla*> tablas_que_citan(const Catalogo& c, const QString& campo);

// How many rows of each of `tablas` hold `codigo` in `campo`, in one query with the code bound.
// A table or field the open file lacks (an older file) counts nothing.
Referencias cuenta_referencias(QSqlDatabase db, const QList<const Tabla*>& tablas, const QString& campo,
                               const QVariant& codigo);
// The same over every table of the program's catalogue that names the code by `campo`.
Referencias cuenta_referencias(QSqlDatabase db, const QString& campo, const QVariant& codigo);

}  // namespace tpv
