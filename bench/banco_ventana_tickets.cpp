/*
 * Times a full life of the ticket window, from construction to deletion, against statements that
 * read the rows it needs. The statements are prepared once and reused, while a new window is
 * created in each run.
 */
#include "banco_ventana_tickets.h"

#include "pos/ticket_venta.h"

#include <QApplication>
#include <sqlite3.h>

namespace tpv::banco {

Pareja apertura_ventana_tickets(Plano& p)
{
    static std::uint64_t suma = 0;
    Pareja r;
    r.nuestro = [] {
        auto* v = new frmTicketVentas;
        v->setAttribute(Qt::WA_DontShowOnScreen);
        v->show();
        // Handles the events already queued by showing the window, so that work counts in the run.
        QCoreApplication::processEvents();
        suma += static_cast<std::uint64_t>(v->numero_mostrado());
        v->PrimeraVez = false;
        delete v;
    };
    // What the window reads: the last ticket, its header and its lines in order, the print
    // formats of tickets, the ticket customer, and the next number.
    sqlite3_stmt* ultimo = p.prepara("SELECT max(\"Numero\") FROM \"Cabecera Tickets de Venta\"");
    sqlite3_stmt* cabecera = p.prepara("SELECT * FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" = ?");
    sqlite3_stmt* lineas = p.prepara("SELECT * FROM \"Lineas Tickets de Venta\" WHERE \"Numero\" = ? ORDER BY \"Linea\"");
    sqlite3_stmt* formatos = p.prepara(
        "SELECT \"Codigo\", \"Descripcion\" FROM \"Formatos Impresion Documentos\" WHERE \"Fichero\" = 'Tickets de Venta' "
        "ORDER BY \"Codigo\"");
    sqlite3_stmt* cliente = p.prepara("SELECT * FROM \"Clientes\" WHERE \"Codigo\" = 1");
    r.plano = [=] {
        sqlite3_reset(ultimo);
        paso(ultimo);
        // The number is taken before the statement is reset, while its row is still current.
        // Without tickets max() gives NULL, which is read here as 0.
        const qint64 n = sqlite3_column_int64(ultimo, 0);
        for (sqlite3_stmt* s : {cabecera, lineas}) {
            sqlite3_reset(s);
            enlaza(s, {n});
            while (paso(s))
                lee_fila(s, suma);
        }
        // The highest number is read a second time, standing for the next-number lookup.
        for (sqlite3_stmt* s : {formatos, cliente, ultimo}) {
            sqlite3_reset(s);
            while (paso(s))
                lee_fila(s, suma);
        }
    };
    return r;
}

}  // namespace tpv::banco
