/*
 * Writes two sales invoices into the company's file and pairs the program's invoice view with
 * plain reads of the same records. One invoice names 50 delivery notes in its lines; the other is
 * a cash closing linked to 300 tickets. Rows are removed by number range, so whatever is inserted
 * has to be numbered inside that range. The order is delete, write, run the pairs, then call
 * limpia, since the rows are committed and stay in the file until then.
 */
#include "banco_vista_factura.h"

#include "data/consulta.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/operaciones/vista_factura.h"

#include <QDate>
#include <sqlite3.h>

#include <memory>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;  // what was read, so that no read is optimised away

// Far beyond every generated number, and apart from the numbers the other benches write.
constexpr qint64 Primero = 970000001;
// The range is closed and holds 1000 numbers, shared by notes, invoices and receipts, each in its
// own table. Larger counts below must still fit in it, or borra would leave rows behind.
constexpr qint64 Ultimo = Primero + 999;
constexpr int Albaranes = 50;
// Lines in each note, so the 50 notes bring 250 lines.
constexpr int LineasAlbaran = 5;
constexpr int Tickets = 300;
// Receipts for each of the two invoices.
constexpr int Recibos = 3;

void borra(QSqlDatabase db)
{
    Transaccion tr(db);
    for (const char* t : {"Lineas Albaranes de Venta", "Cabecera Albaranes de Venta", "Lineas Facturas de Venta",
                          "Cabecera Facturas de Venta"})
        ejecuta(db, QStringLiteral("DELETE FROM \"%1\" WHERE \"Numero\" BETWEEN ? AND ?").arg(QLatin1String(t)),
                {Primero, Ultimo});
    ejecuta(db, QStringLiteral("DELETE FROM \"Tickets en Facturas de Venta\" WHERE \"Numero Factura\" BETWEEN ? AND ?"),
            {Primero, Ultimo});
    // Receipts are found by their own number, not by their invoice, which is why escribe numbers
    // them from Primero too.
    ejecuta(db, QStringLiteral("DELETE FROM \"Recibos de Clientes\" WHERE \"Numero Recibo\" BETWEEN ? AND ?"),
            {Primero, Ultimo});
    tr.confirma();
}

void escribe(QSqlDatabase db)
{
    // A single transaction covers all the inserts, so there is one commit instead of one for each
    // row.
    Transaccion tr(db);
    const QString fecha = QStringLiteral("2024-05-01");
    // The closing flag adds both a column and its value to the SQL, so the two optional pieces
    // must appear together; otherwise the column and value counts would differ. Other headers
    // leave that column to its default.
    const auto cabecera = [&](const char* tabla, qint64 n, int moneda, double pp, bool cierre) {
        ejecuta(db,
                QStringLiteral("INSERT INTO \"%1\" (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", \"Descuento PP\", "
                               "\"Aplicar Comision\", \"Total Documento\"%2) VALUES (?, ?, ?, 1, ?, 'Total', 0%3)")
                    .arg(QLatin1String(tabla), cierre ? QStringLiteral(", \"Cierre Caja\"") : QString(),
                         cierre ? QStringLiteral(", 1") : QString()),
                {n, fecha, moneda, pp});
    };
    const auto linea = [&](const char* tabla, qint64 n, int l, const QString& articulo, double precio) {
        ejecuta(db,
                QStringLiteral("INSERT INTO \"%1\" (\"Numero\", \"Linea\", \"Articulo\", \"Descripcion\", \"Coste\", "
                               "\"Talla\", \"Color\", \"Cantidad\", \"Precio\", \"Descuento\", \"IVA\", \"RE\") "
                               "VALUES (?, ?, ?, ?, 1.25, '', '', 2, ?, 0, 21, 5.2)")
                    .arg(QLatin1String(tabla)),
                {n, l, articulo, QStringLiteral("Artículo ") + articulo, precio});
    };
    for (int a = 0; a < Albaranes; ++a) {
        // Every fifth note in pesetas, every third with a prompt-payment discount.
        const qint64 n = Primero + a;
        // Both conditions hold for a = 0, 15, 30 and 45, so some notes in pesetas also carry the 2
        // % discount.
        cabecera("Cabecera Albaranes de Venta", n, a % 5 == 0 ? 1 : 2, a % 3 == 0 ? 2.0 : 0.0, false);
        for (int l = 1; l <= LineasAlbaran; ++l)
            linea("Lineas Albaranes de Venta", n, l, QStringLiteral("JAR%1").arg(a * LineasAlbaran + l, 6, 10, QLatin1Char('0')),
                  a % 5 == 0 ? 500 + l : 2.95 + l);
    }
    cabecera("Cabecera Facturas de Venta", Primero, 2, 0, false);
    // Each line stands for a whole note: its article is ALBARAN followed by the note's number, as
    // in ALBARAN970000001, and its price is 0. LecturaPlana parses this exact form.
    for (int a = 0; a < Albaranes; ++a)
        linea("Lineas Facturas de Venta", Primero, a + 1, QStringLiteral("ALBARAN%1").arg(Primero + a), 0);
    cabecera("Cabecera Facturas de Venta", Primero + 1, 2, 0, true);
    linea("Lineas Facturas de Venta", Primero + 1, 1, QStringLiteral("JAR000001"), 1000);
    // Links tickets 1 to 300 by number alone; no ticket headers are written here.
    for (int t = 1; t <= Tickets; ++t)
        ejecuta(db, QStringLiteral("INSERT INTO \"Tickets en Facturas de Venta\" (\"Numero Factura\", \"Numero Ticket\") "
                                   "VALUES (?, ?)"),
                {Primero + 1, t});
    // The counter runs on across both invoices, giving 970000001 to 970000006, while the order
    // within each invoice starts again at 1.
    qint64 recibo = Primero;
    for (qint64 f : {Primero, Primero + 1})
        for (int r = 1; r <= Recibos; ++r)
            ejecuta(db, QStringLiteral("INSERT INTO \"Recibos de Clientes\" (\"Numero Recibo\", \"Factura\", \"Orden\", "
                                       "\"Cliente\", \"Vencimiento\", \"Moneda\", \"Importe\", \"Estado\") "
                                       "VALUES (?, ?, ?, 1, ?, 2, 10, 'Pendiente')"),
                    {recibo++, f, r, fecha});
    tr.confirma();
}

// What a plain program reads to show one invoice: its header, its lines, the notes they name with
// their lines, the tickets with their headers, the receipts.
struct LecturaPlana {
    sqlite3_stmt* cabecera;
    sqlite3_stmt* lineas;
    // Finds the notes through the invoice's lines: the first 7 characters must be ALBARAN and the
    // rest, from the 8th, is cast to the number. The closing invoice has no such line and gets no
    // rows.
    sqlite3_stmt* albaranes;
    sqlite3_stmt* lineas_albaranes;
    // The LEFT JOIN still returns a link whose ticket has no header, with NULL in the header's
    // columns.
    sqlite3_stmt* tickets;
    sqlite3_stmt* recibos;

    explicit LecturaPlana(Plano& p)
        : cabecera(p.prepara("SELECT * FROM \"Cabecera Facturas de Venta\" WHERE \"Numero\" = ?1")),
          lineas(p.prepara("SELECT * FROM \"Lineas Facturas de Venta\" WHERE \"Numero\" = ?1 ORDER BY \"Linea\"")),
          albaranes(p.prepara("SELECT \"Numero\", \"Fecha\", \"Moneda\", \"Descuento PP\" FROM \"Cabecera Albaranes de Venta\" "
                              "WHERE \"Numero\" IN (SELECT CAST(substr(\"Articulo\", 8) AS INTEGER) FROM "
                              "\"Lineas Facturas de Venta\" WHERE \"Numero\" = ?1 AND substr(\"Articulo\", 1, 7) = 'ALBARAN')")),
          lineas_albaranes(p.prepara(
              "SELECT \"Numero\", \"Articulo\", \"Descripcion\", \"Coste\", \"Talla\", \"Color\", \"Cantidad\", \"Precio\", "
              "\"Descuento\", \"IVA\", \"RE\" FROM \"Lineas Albaranes de Venta\" WHERE \"Numero\" IN (SELECT "
              "CAST(substr(\"Articulo\", 8) AS INTEGER) FROM \"Lineas Facturas de Venta\" WHERE \"Numero\" = ?1 AND "
              "substr(\"Articulo\", 1, 7) = 'ALBARAN') ORDER BY \"Numero\", \"Linea\"")),
          tickets(p.prepara("SELECT e.\"Numero Ticket\", h.\"Numero\", h.\"Fecha\", h.\"Moneda\", h.\"Cuenta\", h.\"Entrega\", "
                            "h.\"Total Documento\" FROM \"Tickets en Facturas de Venta\" AS e LEFT JOIN "
                            "\"Cabecera Tickets de Venta\" AS h ON h.\"Numero\" = e.\"Numero Ticket\" "
                            "WHERE e.\"Numero Factura\" = ?1 ORDER BY e.\"Numero Ticket\"")),
          recibos(p.prepara("SELECT * FROM \"Recibos de Clientes\" WHERE \"Factura\" = ?1 ORDER BY \"Orden\", \"Numero Recibo\""))
    {
    }

    // Every statement takes the invoice number as its single parameter, so one loop serves them
    // all. The reset after reading lets the next call bind another number.
    void lee(qint64 n)
    {
        for (sqlite3_stmt* s : {cabecera, lineas, albaranes, lineas_albaranes, tickets, recibos}) {
            enlaza(s, {n});
            while (paso(s))
                lee_fila(s, leido);
            sqlite3_reset(s);
        }
    }
};

}  // namespace

ParejaVistaFactura vista_facturas(QSqlDatabase db, Plano& p)
{
    borra(db);  // what a run that was stopped may have left
    escribe(db);
    // Both plain closures share this one set of statements, so they have to run one after the
    // other, never interleaved.
    auto plano = std::make_shared<LecturaPlana>(p);
    // Makes a closure for a given invoice, holding its own copies of the connection handle and the
    // number, so it stays usable after this function returns.
    const auto nuestro = [db](qint64 n) {
        return [db, n] {
            const std::optional<VistaFactura> v = vista_factura(db, TipoFacturasVenta, static_cast<std::int32_t>(n));
            // An empty result adds 0, so a view that could not be built does not stop the run.
            leido += v ? static_cast<std::uint64_t>(v->filas.size() + v->tickets.size() + v->recibos.size()) : 0;
        };
    };
    ParejaVistaFactura r;
    r.albaranes = {nuestro(Primero), [plano] { plano->lee(Primero); }};
    r.cierre = {nuestro(Primero + 1), [plano] { plano->lee(Primero + 1); }};
    // Not called here: the caller runs it once the measurements are done, because the closures
    // above need the rows in place.
    r.limpia = [db] { borra(db); };
    return r;
}

}  // namespace tpv::banco
