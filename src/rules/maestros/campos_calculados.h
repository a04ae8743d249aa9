#pragma once
// Calculated fields: figures that no table stores, computed on demand from the company file for
// the records of a document header table or a master table ("Coste" of a delivery note, "Total
// Cobrado" of a ticket, "Stock Vendido" of an article, "Saldo Actual" of a family, a customer,
// a zone or a supplier, ...), as display text.
//
// Every name has one definition, written over a set of records: the value for one record is
// that definition restricted to its key, the values of a whole table (for listings and
// statistics) the same definition over every record, in a fixed number of set-based queries.
//
// Conventions of every table:
//  - names are compared exactly (case, accents and blanks count); a table or name not handled
//    gives the empty text without reading the database;
//  - the key enters the queries as a bound value: a number for document numbers and master
//    codes, text for article references;
//  - an aggregate over no rows counts as 0: amounts, quantities and counts are zero in their
//    format, never empty (dates and lists are empty);
//  - a name derived from other names of the same record takes each of them as its display text
//    read back, so each operand is rounded to its own format first;
//  - amounts of document headers, articles and families add as stored, whatever their
//    "Moneda"; document components come in the principal currency from the totals engine; the
//    figures of customers, zones and suppliers add every total, instalment and amount handed
//    over in the principal currency, each converted and rounded to its format first;
//  - a customer's tickets credit what was handed over, never more than the ticket's total
//    (change handed back is not a payment);
//  - counts are plain digits ("0" when none);
//  - results: amounts with the principal currency's decimals, grouped; quantities (the stock
//    sold or bought of articles and families too: kilos and metres keep their fraction) and
//    line counts with the quantity decimals; dates "dd-mm-yyyy"; lists as built;
//  - errors are never turned into a value: a failing query (a table or field an old file lacks,
//    a ticket header that does not exist) throws ErrorTPV to the caller.

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace tpv {

// The names `valor_campo_calculado` accepts for a table, in the order they are tested; empty for
// a table that has none.
const QStringList& campos_calculados(const QString& tabla);

// The value of the calculated field `nombre` of the record of `tabla` whose key is `clave` (a
// document number or master code as a number or text of digits; for "Articulos" the
// reference).
QString valor_campo_calculado(QSqlDatabase db, const QString& tabla, const QVariant& clave, const QString& nombre);

struct ValorCalculado {
    QVariant clave;  // the record's key as stored
    QString valor;
};

// The same field for every record of the table, in key order: what `valor_campo_calculado`
// gives for each key, computed in one pass over the table.
QList<ValorCalculado> valores_campo_calculado(QSqlDatabase db, const QString& tabla, const QString& nombre);

// Several fields of the same table at once, one list per name in the order given (a name the
// table does not handle gives an empty list): what `valores_campo_calculado` gives for each, with
// every pass the names share run once (the quantity and the amount of one group of documents, a
// name and the names derived from it). It reads on `db` alone, in the caller's thread.
QList<QList<ValorCalculado>> valores_campos_calculados(QSqlDatabase db, const QString& tabla, const QStringList& nombres);

// The same values by each record's key as text (`QVariant::toString` of the key as stored), for
// a caller that looks up the records it has rather than going through the whole table in order.
// A field that is a figure (an amount, a quantity) comes as figures: each record's figure as its
// text reads, and the format that makes the text, so that a caller that works with the figures
// (a listing's sums, ranges and order over a whole table) neither makes nor reads back a text
// for every record.
struct ValoresCampo {
    QHash<QString, QString> por_clave;  // the records that have a value (empty for a figure's field)
    QString vacio;                      // what every other record shows ("0,00", "0", "")
    QHash<QString, double> cifras;      // a figure's field: the records that have a value, before their format
    std::function<double(double)> redondea;  // a figure's field: the figure as its text reads
    std::function<QString(double)> forma;    // a figure's field: its text; empty for any other

    bool con_cifras() const { return bool(forma); }
    double cifra(const QString& clave) const
    {
        const auto it = cifras.constFind(clave);
        return it == cifras.cend() ? 0.0 : redondea(*it);
    }
    QString de(const QString& clave) const
    {
        if (!forma)
            return por_clave.value(clave, vacio);
        const auto it = cifras.constFind(clave);
        return it == cifras.cend() ? vacio : forma(redondea(*it));
    }
};
QList<ValoresCampo> valores_campos_por_clave(QSqlDatabase db, const QString& tabla, const QStringList& nombres);

}  // namespace tpv
