/*
 * Compares the cash close of one till done by the program's rules with the same work written as
 * plain SQL, on a temporary copy of the company. cierre_caja makes the copy, leaves a fixed number
 * of tickets pending, opens one connection for each side and returns the two runs with a clean-up
 * function. Each run reads the list, then reads it again inside a transaction, writes the invoices
 * and undoes them, so the pending tickets are there for the next run. The clean-up comes last, as
 * it closes what the runs use.
 */
#include "banco_cierre.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/caja/cierre_caja.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <utility>

namespace tpv::banco {

namespace {

constexpr std::int32_t Caja = 4;
// The till needs at least this many tickets that are not "Aplazado"; the set-up below counts back
// from the newest, and the program's run checks the number.
constexpr int Pendientes = 2000;

// The same close written directly against the engine: the pending tickets of the till with their
// totals and costs in one grouped query, their rate pairs in another, the eight treasury sums of
// the day, the till; then, for cash and for card, the invoice's number, header, a line per rate,
// its total, the receipt numbered after the last, a link per ticket and the marks in one update.
struct CierrePlano {
    // Declared first because members are initialised in order of declaration and the statements
    // are prepared through it. It is a reference, so the Plano has to outlive this object.
    Plano& p;
    QString dia;
    sqlite3_stmt* tickets;
    sqlite3_stmt* tramos;
    // Filled in the constructor's body; its order decides which sums lee adds and which it
    // subtracts.
    std::vector<sqlite3_stmt*> tesoreria;
    sqlite3_stmt* caja;
    sqlite3_stmt* numero;
    sqlite3_stmt* cabecera;
    sqlite3_stmt* linea;
    sqlite3_stmt* total;
    sqlite3_stmt* ultimo_recibo;
    sqlite3_stmt* recibo;
    sqlite3_stmt* enlace;
    sqlite3_stmt* marca;

    // The shared FROM and WHERE of the two list queries: tickets of till ?1 not marked as invoiced
    // and not linked to any invoice. It ends inside the WHERE, so a caller can add an AND or go on
    // to GROUP BY. The LEFT JOIN keeps tickets without lines, whose sums are null and read as 0.
    static std::string pendientes()
    {
        return " FROM \"Cabecera Tickets de Venta\" AS h LEFT JOIN \"Lineas Tickets de Venta\" AS l ON l.\"Numero\" = "
               "h.\"Numero\" WHERE h.\"Caja\" = ?1 AND h.\"Facturado\" = 0 AND NOT EXISTS (SELECT 1 FROM "
               "\"Tickets en Facturas de Venta\" AS e WHERE e.\"Numero Ticket\" = h.\"Numero\")";
    }
    // Quantity and price are rounded to 2 decimals, then their product, and the discount is
    // applied last without rounding. IFNULL counts a missing discount as none; a null would make
    // the line's amount null and SUM would skip it.
    static std::string neto()
    {
        return "redondea(redondea(l.\"Cantidad\", 2) * redondea(l.\"Precio\", 2), 2) * (1 - IFNULL(l.\"Descuento\", 0) / 100)";
    }

    // The two list queries differ on deferred tickets: the one by rate leaves out "Aplazado" in
    // SQL, while the one by ticket returns them and lee skips them. The rate query's first column
    // is 1 for cash and 0 for any other form of payment.
    explicit CierrePlano(Plano& pl, const QDate& fecha)
        : p(pl),
          dia(fecha.toString(Qt::ISODate)),
          tickets(p.prepara("SELECT h.\"Numero\", h.\"Forma de Pago\", h.\"Entrega\", h.\"Moneda\", h.\"Cuenta\", "
                            "h.\"Aplazado\", SUM(" + neto() + "), SUM(l.\"Cantidad\" * l.\"Coste\")" + pendientes() +
                            " GROUP BY h.\"Numero\" ORDER BY h.\"Numero\"")),
          tramos(p.prepara("SELECT h.\"Forma de Pago\" = 'Efectivo', l.\"IVA\", l.\"RE\", SUM(" + neto() +
                           "), SUM(l.\"Cantidad\" * l.\"Coste\")" + pendientes() +
                           " AND h.\"Aplazado\" = 0 GROUP BY 1, 2, 3 ORDER BY 1 DESC, 2, 3")),
          caja(p.prepara("SELECT \"Nombre\", \"Saldo Inicial\" FROM \"Cajas\" WHERE \"Codigo\" = ?1")),
          numero(p.prepara("SELECT IFNULL(MAX(\"Numero\"), 0) + 1 FROM \"Cabecera Facturas de Venta\"")),
          cabecera(p.prepara("INSERT INTO \"Cabecera Facturas de Venta\" (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", "
                             "\"Cierre Caja\", \"Aplicar Comision\", \"Tipo Portes\", \"Descuento PP\", \"Facturado\") "
                             "VALUES (?1, ?2, 2, ?3, 1, 'Total', 'D', 0, 0)")),
          linea(p.prepara("INSERT INTO \"Lineas Facturas de Venta\" (\"Numero\", \"Linea\", \"Articulo\", \"Descripcion\", "
                          "\"Coste\", \"Cantidad\", \"Precio\", \"Descuento\", \"IVA\", \"RE\") VALUES (?1, ?2, '', ?3, ?4, 1, "
                          "?5, 0, ?6, ?7)")),
          total(p.prepara("UPDATE \"Cabecera Facturas de Venta\" SET \"Total Documento\" = ?2 WHERE \"Numero\" = ?1")),
          ultimo_recibo(p.prepara("SELECT IFNULL(MAX(\"Numero Recibo\"), 0) + 1 FROM \"Recibos de Clientes\"")),
          recibo(p.prepara("INSERT INTO \"Recibos de Clientes\" (\"Numero Recibo\", \"Vencimiento\", \"Moneda\", "
                           "\"Importe\", \"Cliente\", \"Caja\", \"Fecha Libramiento\", \"Estado\", \"Factura\", \"Orden\", "
                           "\"Descripcion\") VALUES (?1, ?2, 2, ?3, ?4, ?5, ?2, 'Pagado', ?6, 1, ?7)")),
          enlace(p.prepara("INSERT INTO \"Tickets en Facturas de Venta\" (\"Numero Factura\", \"Numero Ticket\") "
                           "VALUES (?1, ?2)")),
          marca(p.prepara("UPDATE \"Cabecera Tickets de Venta\" SET \"Facturado\" = 1, \"Documento\" = ?2 WHERE "
                          "\"Numero\" IN (SELECT \"Numero Ticket\" FROM \"Tickets en Facturas de Venta\" WHERE "
                          "\"Numero Factura\" = ?1)"))
    {
        // Order matters: the first three are money in and the other five money out, which lee
        // tells apart by position.
        const std::pair<const char*, const char*> tablas[] = {
            {"Recibos de Clientes", "Vencimiento"},     {"Ingresos", "Fecha"},
            {"Cobros de Notas de Venta", "Vencimiento"}, {"Pagos a Proveedores", "Vencimiento"},
            {"Pagos a Representantes", "Vencimiento"},   {"Pagos a Dependientes", "Vencimiento"},
            {"Gastos", "Fecha"},                         {"Pagos de Notas de Compra", "Vencimiento"}};
        for (const auto& [tabla, fecha_campo] : tablas) {
            // Tables dated by "Vencimiento" count only rows already paid; "Ingresos" and "Gastos"
            // go by "Fecha" and have no such filter.
            const bool estado = std::string(fecha_campo) == "Vencimiento";
            tesoreria.push_back(p.prepara(std::string("SELECT COUNT(*), SUM(\"Importe\") FROM \"") + tabla +
                                          "\" WHERE \"" + fecha_campo + "\" = ?1 AND \"Caja\" = ?2" +
                                          (estado ? " AND \"Estado\" = 'Pagado'" : "")));
        }
    }

    // What one closing invoice takes. Index 0 of the pair is cash, index 1 every other form of
    // payment.
    struct Grupo {
        std::vector<qint64> tickets;
        double importe = 0;
        std::vector<std::array<double, 4>> tramos;  // IVA, RE, amount, cost
    };

    // The list: its sums, and what the closing invoices take.
    std::array<Grupo, 2> lee(double& disponible)
    {
        std::array<Grupo, 2> g;
        enlaza(tickets, {Caja});
        while (paso(tickets)) {
            // Column 5 is "Aplazado": deferred tickets enter neither group.
            if (sqlite3_column_int(tickets, 5))
                continue;
            const bool efectivo =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(tickets, 1))) == "Efectivo";
            const double total = sqlite3_column_double(tickets, 6);
            const double entrega = sqlite3_column_double(tickets, 2);
            // The test is (account or short payment): then what was handed over counts, otherwise
            // the total, so change given back is not counted. For a total of 17.91, an "Entrega"
            // of 20 gives 17.91 and one of 10 gives 10; with "Cuenta" set, 20 stays 20.
            const double importe = sqlite3_column_int(tickets, 4) || entrega < total ? entrega : total;
            Grupo& x = g[efectivo ? 0 : 1];
            x.tickets.push_back(sqlite3_column_int64(tickets, 0));
            x.importe += importe;
        }
        sqlite3_reset(tickets);
        enlaza(tramos, {Caja});
        while (paso(tramos))
            g[sqlite3_column_int(tramos, 0) ? 0 : 1].tramos.push_back(
                {sqlite3_column_double(tramos, 1), sqlite3_column_double(tramos, 2), sqlite3_column_double(tramos, 3),
                 sqlite3_column_double(tramos, 4)});
        sqlite3_reset(tramos);
        // Only cash starts the till's available money; the card group stays out of it.
        disponible = g[0].importe;
        int k = 0;
        for (sqlite3_stmt* s : tesoreria) {
            enlaza(s, {dia, Caja});
            paso(s);
            // An aggregate without GROUP BY returns one row even when nothing matches, and its
            // null SUM reads as 0.
            disponible += (k < 3 ? 1 : -1) * sqlite3_column_double(s, 1);
            sqlite3_reset(s);
            ++k;
        }
        enlaza(caja, {Caja});
        // Adds the opening balance; a till with no row adds nothing. Cash 300, income 50, payments
        // 120 and an opening 100 give 330.
        if (paso(caja))
            disponible += sqlite3_column_double(caja, 1);
        sqlite3_reset(caja);
        return g;
    }

    void factura()
    {
        // Takes the write lock at once, so no other connection can write between reading the list
        // and numbering the invoices.
        p.ejecuta("BEGIN IMMEDIATE");
        double disponible = 0;
        const std::array<Grupo, 2> grupos = lee(disponible);
        for (int k = 0; k < 2; ++k) {
            const Grupo& g = grupos[k];
            // A group without tickets makes no invoice and uses up no number.
            if (g.tickets.empty())
                continue;
            // Asked again for each group, after the previous invoice is inserted: if the highest
            // number is 500, cash gets 501 and card 502. The reset lets the next turn compute the
            // maximum anew.
            paso(numero);
            const qint64 n = sqlite3_column_int64(numero, 0);
            sqlite3_reset(numero);
            ejecuta_una(cabecera, {n, dia, k == 0 ? vp().ClienteTickets : vp().ClienteTarjeta});
            const QString texto = (k == 0 ? QStringLiteral("Tickets en Efectivo ") : QStringLiteral("Tickets de Tarjeta ")) + dia;
            int linea_n = 0;
            double suma = 0;
            for (const auto& [iva, re, importe, coste] : g.tramos) {
                // The amounts include tax, so the price is the base before "IVA" and "RE": 126.2
                // at 21 and 5.2 is 126.2 / 1.262 = 100. The next line puts the tax back for the
                // invoice's total.
                const double precio = importe / (1 + (iva + re) / 100);
                suma += precio * (1 + (iva + re) / 100);
                ejecuta_una(linea, {n, ++linea_n, texto, coste, precio, iva, re});
            }
            // The header goes in without its total, which is known only once the lines are
            // written.
            ejecuta_una(total, {n, suma});
            paso(ultimo_recibo);
            const qint64 r = sqlite3_column_int64(ultimo_recibo, 0);
            sqlite3_reset(ultimo_recibo);
            // The receipt is for the money taken, not for the invoice's total: a ticket of 50 with
            // 20 handed over adds 50 to the lines and 20 here.
            ejecuta_una(recibo, {r, dia, g.importe, k == 0 ? vp().ClienteTickets : vp().ClienteTarjeta, Caja, n, texto});
            // Links go before the mark, because the update finds its tickets through the link
            // table.
            for (qint64 t : g.tickets)
                ejecuta_una(enlace, {n, t});
            ejecuta_una(marca, {n, QStringLiteral("En Factura nº %1").arg(n)});
        }
        // Undoes the invoices, receipts, links and marks, leaving the same tickets pending.
        p.ejecuta("ROLLBACK");
    }
};

}  // namespace

ParejaCierre cierre_caja(const QString& ruta_empresa)
{
    // Shared with the clean-up closure, because the folder is deleted when its last owner goes.
    auto carpeta = std::make_shared<QTemporaryDir>();
    const QString copia = carpeta->filePath(QStringLiteral("01.MDB"));
    // Stops here if the folder or the copy fails, before anything is opened.
    if (!carpeta->isValid() || !QFile::copy(ruta_empresa, copia))
        throw std::runtime_error("no se puede copiar la empresa para el cierre de caja");
    // The OFFSET of 1999 lands on the 2,000th newest ticket that is not deferred, and lower
    // numbers are marked as invoiced. With fewer tickets the subquery is null, no row is changed
    // and the count check in the program's run throws.
    auto plano = std::make_shared<Plano>(copia);
    // The till's last 2,000 finished tickets stay pending; its others are invoiced.
    plano->ejecuta(("UPDATE \"Cabecera Tickets de Venta\" SET \"Facturado\" = 1 WHERE \"Caja\" = " + std::to_string(Caja) +
                    " AND \"Numero\" < (SELECT \"Numero\" FROM \"Cabecera Tickets de Venta\" WHERE \"Caja\" = " +
                    std::to_string(Caja) + " AND \"Aplazado\" = 0 ORDER BY \"Numero\" DESC LIMIT 1 OFFSET " +
                    std::to_string(Pendientes - 1) + ")")
                       .c_str());
    auto conexion = std::make_shared<ConexionPrivada>(copia);
    auto cierre_plano = std::make_shared<CierrePlano>(*plano, QDate::currentDate());
    const QDate dia = QDate::currentDate();

    ParejaCierre r;
    r.cierre.nuestro = [conexion, dia] {
        // Local to the run, so no copy of the handle is left when the clean-up closes the
        // connection.
        const QSqlDatabase db = conexion->db();
        // The list as F5 shows it, then the closing, which reads it again inside its transaction.
        const CierreCaja c = lee_cierre(db, Caja, dia);
        // Makes sure that the program sees exactly the tickets left pending; otherwise the two
        // sides would not be doing the same work.
        if (c.efectivo.cuenta + c.tarjeta.cuenta != Pendientes)
            throw std::runtime_error("el cierre no ve los 2.000 tickets pendientes");
        Transaccion vuelta(db);  // rolled back: every run closes the same day
        factura_cierre(db, Caja, dia);
    };
    r.cierre.plano = [cierre_plano] {
        double disponible = 0;
        // Read once for the list and again inside factura, as the program's run does.
        cierre_plano->lee(disponible);
        cierre_plano->factura();
    };
    // Order matters: first the statements that refer to the Plano, then both connections, and the
    // folder last, once its file is closed. `mutable` lets the closure reset its own pointers.
    // Neither run may be called afterwards: the plain one still holds its CierrePlano, but the
    // Plano behind it is gone.
    r.limpia = [carpeta, plano, conexion, cierre_plano]() mutable {
        cierre_plano.reset();
        conexion->cierra();
        plano.reset();
        carpeta.reset();
    };
    return r;
}

}  // namespace tpv::banco
