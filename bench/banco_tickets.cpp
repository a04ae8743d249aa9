/*
 * Saves the same ticket in three ways, as a new one, over a stored one and rolled back, each
 * through guarda_ticket and through GuardadoPlano's own statements. The lines, the model ticket
 * and the prepared statements are held by shared pointers, as the callables outlive the function
 * that makes them. One ticket is stored first, because the rewriting pair needs a row to work on.
 * Each committed new ticket stays in the tables until limpia deletes it, so limpia comes last.
 */
#include "banco_tickets.h"

#include "data/consulta.h"
#include "rules/operaciones/tickets.h"

#include <sqlite3.h>

#include <memory>

namespace tpv::banco {

namespace {

const QDateTime Momento(QDate(2024, 5, 1), QTime(12, 0, 0));

Ticket ticket_de(const std::vector<LineaStock>& lineas)
{
    Ticket t;
    t.cabecera.moneda = 2;
    t.cabecera.cliente = 1;
    t.cabecera.caja = 1;
    t.cabecera.dependiente = 1;
    t.cabecera.forma_pago = QStringLiteral("Efectivo");
    t.cabecera.entrega = 50;
    for (const LineaStock& l : lineas)
        t.lineas.push_back(linea_banco<LineaTicketGuardada>(l, 2.95));
    return t;
}

// The same save written directly against the engine: each size and colour checked against the
// article's, the number, the header, the lines (deleted first when the ticket is stored), the
// stock of the stored lines given back and of the new ones taken, the total summed from the
// lines and kept in the header.
struct GuardadoPlano {
    // Must stay the first member: members are initialised in this order, and the prepara calls in
    // the constructor go through it. It is a reference, so the Plano must live as long as the
    // callables that hold this object.
    Plano& p;
    StockPlano stock;
    sqlite3_stmt* ultimo;
    sqlite3_stmt* cabecera;
    sqlite3_stmt* reescribe;
    sqlite3_stmt* borra;
    sqlite3_stmt* leidas;
    sqlite3_stmt* linea;
    sqlite3_stmt* total;
    sqlite3_stmt* guarda_total;
    sqlite3_stmt* talla_color;

    // The total's statement calls redondea, which SQLite does not have built in, so it must be
    // registered on the connection before this runs. It rounds quantity x price, then again after
    // the discount, before adding up.
    explicit GuardadoPlano(Plano& pl)
        : p(pl),
          stock(pl),
          ultimo(p.prepara("SELECT IFNULL(MAX(\"Numero\"), 0) + 1 FROM \"Cabecera Tickets de Venta\"")),
          cabecera(p.prepara("INSERT INTO \"Cabecera Tickets de Venta\" (\"Numero\", \"Fecha\", \"Hora\", \"Moneda\", "
                             "\"Cliente\", \"Caja\", \"Dependiente\", \"Cuenta\", \"Forma de Pago\", \"Entrega\", "
                             "\"Observaciones\", \"Descuento PP\", \"Aplazado\", \"Facturado\") "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, '', ?11, 0, 0)")),
          reescribe(p.prepara("UPDATE \"Cabecera Tickets de Venta\" SET \"Cliente\" = ?2, \"Dependiente\" = ?3, "
                              "\"Cuenta\" = ?4, \"Forma de Pago\" = ?5, \"Entrega\" = ?6, \"Observaciones\" = '', "
                              "\"Descuento PP\" = ?7, \"Aplazado\" = 0 WHERE \"Numero\" = ?1")),
          borra(p.prepara("DELETE FROM \"Lineas Tickets de Venta\" WHERE \"Numero\" = ?1")),
          leidas(p.prepara("SELECT \"Articulo\", \"Cantidad\", \"Talla\", \"Color\" FROM \"Lineas Tickets de Venta\" "
                           "WHERE \"Numero\" = ?1 ORDER BY \"Linea\"")),
          linea(p.prepara("INSERT INTO \"Lineas Tickets de Venta\" (\"Numero\", \"Linea\", \"Articulo\", \"Descripcion\", "
                          "\"Coste\", \"Talla\", \"Color\", \"Cantidad\", \"Precio\", \"Descuento\", \"IVA\", \"RE\") "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 0)")),
          total(p.prepara("SELECT SUM(redondea(redondea(\"Cantidad\" * \"Precio\", 2) * (1 - \"Descuento\" / 100), 2)) "
                          "FROM \"Lineas Tickets de Venta\" WHERE \"Numero\" = ?1")),
          guarda_total(p.prepara("UPDATE \"Cabecera Tickets de Venta\" SET \"Total Documento\" = ?2 WHERE \"Numero\" = ?1")),
          talla_color(p.prepara("SELECT 1 FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?1 AND \"Talla\" = ?2 "
                                "AND \"Color\" = ?3 LIMIT 1"))
    {
    }

    // `nuevo`: a new ticket, numbered here; otherwise the stored ticket `numero` is rewritten.
    // `confirma` false rolls it back instead of committing.
    void guarda(const Ticket& t, qint64 numero, bool nuevo, const std::vector<LineaStock>& lineas, bool confirma = true)
    {
        const CabeceraTicket& c = t.cabecera;
        // IMMEDIATE takes the write lock at once, so no other connection can insert a ticket
        // between reading the highest number and using it.
        p.ejecuta("BEGIN IMMEDIATE");
        for (const LineaTicketGuardada& l : t.lineas) {
            // A line with only one of the two is still looked up, with the other empty.
            if (l.talla.isEmpty() && l.color.isEmpty())
                continue;
            enlaza(talla_color, {l.articulo, l.talla, l.color});
            paso(talla_color);
            sqlite3_reset(talla_color);
        }
        if (nuevo) {
            paso(ultimo);
            // The number passed in is ignored for a new ticket. In an empty table the query gives
            // 0 + 1 = 1. The value has to be read before the reset, which ends the row.
            numero = sqlite3_column_int64(ultimo, 0);
            sqlite3_reset(ultimo);
            enlaza(cabecera, {numero, QStringLiteral("2024-05-01"), QStringLiteral("1899-12-30T12:00:00"), c.moneda,
                              c.cliente, c.caja, c.dependiente, 0, c.forma_pago, c.entrega, c.descuento_pp});
            paso(cabecera);
            sqlite3_reset(cabecera);
        } else {
            enlaza(reescribe, {numero, c.cliente, c.dependiente, 0, c.forma_pago, c.entrega, c.descuento_pp});
            paso(reescribe);
            sqlite3_reset(reescribe);
            // The stored lines are copied out before they are deleted, since they say how much
            // stock to give back. fromUtf8 copies each text, whose pointer lasts only until the
            // next step.
            std::vector<LineaStock> antes;
            enlaza(leidas, {numero});
            while (paso(leidas))
                antes.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(leidas, 0))),
                                 sqlite3_column_double(leidas, 1),
                                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(leidas, 2))),
                                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(leidas, 3)))});
            sqlite3_reset(leidas);
            stock.mueve_en(antes, 1);
            enlaza(borra, {numero});
            paso(borra);
            sqlite3_reset(borra);
        }
        int n = 0;
        for (const LineaTicketGuardada& l : t.lineas) {
            enlaza(linea, {numero, ++n, l.articulo, l.descripcion, l.coste, l.talla, l.color, l.cantidad, l.precio,
                           l.descuento, l.iva});
            paso(linea);
            sqlite3_reset(linea);
        }
        // The stock follows lineas, not t.lineas, so the caller must pass the list from which the
        // ticket was built.
        stock.mueve_en(lineas, -1);
        enlaza(total, {numero});
        paso(total);
        // Without lines SUM is NULL, which reads as 0.0.
        const double suma = sqlite3_column_double(total, 0);
        sqlite3_reset(total);
        enlaza(guarda_total, {numero, suma});
        paso(guarda_total);
        sqlite3_reset(guarda_total);
        // After a rollback the number is free again, so the next new ticket can get the same one.
        p.ejecuta(confirma ? "COMMIT" : "ROLLBACK");
    }
};

}  // namespace

ParejaTickets guardado_tickets(QSqlDatabase db, Plano& p)
{
    auto lineas = std::make_shared<std::vector<LineaStock>>(lineas_documento(db));
    auto plano = std::make_shared<GuardadoPlano>(p);
    // Taken before the first save below, so that limpia covers that ticket too.
    const std::int32_t desde = siguiente_numero_ticket(db);
    auto modelo = std::make_shared<Ticket>(ticket_de(*lineas));

    // The ticket both sides save again: one of ours, stored once.
    auto guardado = std::make_shared<Ticket>(*modelo);
    guarda_ticket(db, *guardado, true, Momento);

    ParejaTickets r;
    r.nuevo = {[db, modelo] {
                   // Saving gets a copy, so the model stays the same whatever guarda_ticket writes
                   // into its ticket.
                   Ticket t = *modelo;
                   guarda_ticket(db, t, true, Momento);
               },
               [plano, modelo, lineas] { plano->guarda(*modelo, 0, true, *lineas); }};
    r.cambio = {[db, guardado] {
                    Ticket t = *guardado;
                    guarda_ticket(db, t, false, Momento);
                },
                [plano, guardado, lineas] {
                    plano->guarda(*guardado, guardado->cabecera.numero, false, *lineas);
                }};
    r.nuevo_sin_confirmar = {[db, modelo] {
                                 Transaccion tr(db);
                                 Ticket t = *modelo;
                                 guarda_ticket(db, t, true, Momento);
                                 tr.deshaz();
                             },
                             [plano, modelo, lineas] { plano->guarda(*modelo, 0, true, *lineas, false); }};
    r.limpia = [db, desde] {
        // Deletes from the latest ticket back: with desde at 501, tickets 503, 502 and 501 go and
        // 500 ends the loop. Any ticket numbered from desde on is taken, so no others should be
        // saved meanwhile.
        while (const std::optional<std::int32_t> n = ultimo_ticket(db)) {
            if (*n < desde)
                break;
            elimina_ticket(db, *n);
        }
    };
    return r;
}

}  // namespace tpv::banco
