#pragma once
// The day notices shown once a company has been opened: the desk agenda's entries of the day
// and the customer receipts and supplier payments that fall due that day. They are only
// information boxes: nothing is changed or opened. Every failing step (a missing "AGENDA.MDB",
// a missing table) gives no lines from that source, without a message.

#include <QDate>
#include <QString>

namespace tpv {

// The entries of the day in "AGENDA.MDB" of the data folder, in "Linea" order, each as a line
// feed, "Hora", two blanks and "Texto"; "" when there is none.
QString lineas_agenda_dia(const QDate& dia);
// The whole notice: "AGENDA DEL DIA:" + line feed + the lines; "" when there are no lines.
QString texto_agenda_dia(const QDate& dia);

// The receipts ("Recibos de Clientes") and payments ("Pagos a Proveedores") of the open company
// (`FicheroEmpresa`) due that day, whatever their state or till, each as a line feed,
// "Recibo Nº " (or "Pago Nº ") + number + two blanks + "Importe: " + the amount in the
// decimals of its own currency. The notice holds both headings, even when one list is empty;
// "" when both are.
QString texto_recibospagos_dia(const QDate& dia);

// Show the notice in an information box titled with the application title, when there is one.
void chequea_agenda_dia(const QDate& dia = QDate::currentDate());
void chequea_recibospagos_dia(const QDate& dia = QDate::currentDate());

}  // namespace tpv
