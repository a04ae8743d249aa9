#pragma once
// Immediate printing of a ticket ("OpcionesTPV"/"TicketInmediato"): while the operator enters
// the ticket, its head goes to the receipt printer just before the first line, and every line
// once it is complete. The finished ticket then prints only its foot band.
//
// Both read the ticket's print format (its "Cabecera" or "Detalle" elements) and send through
// the receipt printer's channel of the settings: a "[Windows]" printer, or the port, where
// they queue behind whatever receipt is still going out, so that nothing overtakes it.
// Immediate printing checks no port and reports nothing: a step that fails is skipped and the
// sale goes on. Nothing of it goes to the PDF file. A format code that no format has, or a band without elements, prints nothing.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>

namespace tpv {

// The texts of one ticket line as the ticket window shows them.
struct LineaTicketMostrada {
    QString articulo;
    QString descripcion;
    QString cantidad;
    QString precio;
    QString descuento;
    QString importe;
};

// Whether a ticket is printed as it is entered: "OpcionesTPV"/"TicketInmediato" is "Si" and the
// receipt printer is not a "[Windows]" model on the PDF file, where every line would ask a
// file's name. Without it the finished ticket prints its whole receipt, into one file.
bool impresion_inmediata_activa();

// The head: the company, the customer `cliente` (its zone), the shop assistant `dependiente`,
// the ticket number as shown and the date and time `ahora`. Every line from 1 to the highest
// one its elements use goes out. A logo ("Archivo Imagen") is drawn on the Windows printer
// when the format is a page format or the receipt printer is a "[Windows]" one.
void imprime_cabecera_ticket(QSqlDatabase db, std::int32_t formato, const QString& numero, std::int32_t cliente,
                             std::int32_t dependiente, const QDateTime& ahora = QDateTime::currentDateTime());
void imprime_cabecera_ticket(std::int32_t formato, const QString& numero, std::int32_t cliente,
                             std::int32_t dependiente);

// One line: every detail element on one printed line, in element order, whatever lines the
// elements name; the line's font and decorations are those of the last element.
void imprime_linea_ticket(QSqlDatabase db, std::int32_t formato, const LineaTicketMostrada& linea);
void imprime_linea_ticket(std::int32_t formato, const LineaTicketMostrada& linea);

}  // namespace tpv
