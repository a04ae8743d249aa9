#pragma once
// What a Spanish shop needs on its first day, written into the template "MODELO.MDB" when it is
// made: the current IVA rates with their recargo de equivalencia, a cash and a card payment
// method and a bank direct debit at 30 days (its receipt pending, for the bank file), the
// counter customer and the card customer, one till, one shop assistant, and print
// formats (a receipt of 40 columns and one of 58 mm for tickets; A4 pages for invoices,
// delivery notes, quotes, customer orders and customer receipts). Every code is numbered as the
// masters number them, from 1.
//
// A new company made with no company open (the first one of a fresh data folder) keeps these
// rows, and its record names the counter customer, the card customer and the till of receipts
// and payments among them, so that the first sale needs nothing set by hand but the receipt
// printer's port. A company made while another is open takes that company's master files
// instead (companyfile/nueva_empresa.h). A company file that exists is never given these rows.
//
// Widget-free. Failures throw ErrorTPV.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace tpv {

// The rows of one table, each by field name; the fields not given take their defaults.
struct FilasIniciales {
    QString tabla;
    QList<QVariantMap> filas;
};

// Every table that has day-one rows, in the order they are written (a format before its
// elements).
const QList<FilasIniciales>& datos_iniciales();

// Writes each day-one row whose key the table does not hold yet, inside the caller's
// transaction: into a template being made, every row; into a copy of a template older than
// them, what it lacks.
void escribe_datos_iniciales(QSqlDatabase db);

// True when each table of `datos_iniciales` holds exactly its day-one rows, with the values
// given. False for a table with other rows, fewer or more, or a value changed.
bool datos_iniciales_al_dia(QSqlDatabase db);

// The fields of the company record that name day-one rows ("Cliente Tickets", "Cliente
// Tarjeta", "Caja Recibos", "Caja Pagos"), with their codes.
const QVariantMap& empresa_inicial();

// The code of the bank direct debit at 30 days.
inline constexpr int FormaDomiciliacion = 3;

// The codes of the two receipt formats and of the A4 invoice.
inline constexpr int FormatoTicket40 = 1;
inline constexpr int FormatoTicket58 = 2;
inline constexpr int FormatoFacturaA4 = 3;

}  // namespace tpv
