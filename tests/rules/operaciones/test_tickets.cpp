// The stored tickets on a real company file: numbers, the rows kept and skipped, the stock a save
// and a deletion move, the invoiced tickets that can be neither changed nor deleted, dates kept or
// stamped, a failure at any point of a save rolling everything back, and the deferred list read
// through its partial index.
#include "rules/operaciones/tickets.h"

#include "base/error.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "rules/busqueda/consulta_busqueda.h"
#include "rules/documentos/totales.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tpv {
namespace {

// Runs the ticket rules against a seeded company database and checks both what they return and
// what the tables hold afterwards. The helpers build tickets in memory, the saves and deletions
// act on them, and the tests then read back the ticket, the stock or a text snapshot of the
// tables. Most tables of cases wrap a case in a transaction undone at its end, so the next one
// starts from the same seed; the tests that check that no transaction stays open work without that
// wrapper and clean up where they loop. The moment of a save is passed in, so stamped dates can be
// compared exactly.
const QDateTime Ahora(QDate(2025, 3, 14), QTime(10, 30, 15, 250));

// Leaves the line number unset, because the save numbers rows by their place in the grid. An empty
// article with quantity 0 gives the empty row that the grid keeps at its end.
LineaTicketGuardada linea(const char* articulo, double cantidad, double precio = 2, const char* talla = "",
                          const char* color = "")
{
    LineaTicketGuardada l;
    l.articulo = QString::fromUtf8(articulo);
    // No article means no description either; otherwise the row would count as a line, since a
    // description alone is enough to be stored.
    l.descripcion = l.articulo.isEmpty() ? QString() : QStringLiteral("Artículo ") + l.articulo;
    l.coste = 1;
    l.talla = QString::fromUtf8(talla);
    l.color = QString::fromUtf8(color);
    l.cantidad = cantidad;
    l.precio = precio;
    l.iva = 21;
    return l;
}

// A number of 0 stands for "none typed" and makes the save assign the last + 1. Currency 2 and
// till 1 are the values that later tests expect to survive an edit made with others.
Ticket ticket(std::int32_t numero, std::vector<LineaTicketGuardada> lineas)
{
    Ticket t;
    t.cabecera.numero = numero;
    t.cabecera.moneda = 2;
    t.cabecera.cliente = 1;
    t.cabecera.caja = 1;
    t.cabecera.dependiente = 3;
    t.cabecera.forma_pago = QStringLiteral("Efectivo");
    t.cabecera.entrega = 20;
    t.lineas = std::move(lineas);
    return t;
}

class Tickets : public prueba::EmpresaAbierta {
protected:
    // The seed gives article T a stock of 10 but only 4 in its single size, so a movement applied
    // to the wrong one of the two shows up. Customer 99 is left out on purpose: tests use it as
    // one that does not exist.
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        articulo("A", 10);
        articulo("FIJO", 5, true);
        articulo("T", 10);
        inserta(QStringLiteral("Articulos por Tallas"), {{QStringLiteral("Articulo"), QStringLiteral("T")},
                                                         {QStringLiteral("Linea"), 1},
                                                         {QStringLiteral("Talla"), QStringLiteral("M")},
                                                         {QStringLiteral("Color"), QStringLiteral("Rojo")},
                                                         {QStringLiteral("Cantidad"), 4}});
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Clientes Varios"));
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("García López"));
    }

    // The flag fijo fills "No Actualizar Stock"; a sale of such an article must leave its stock as
    // it is.
    static void articulo(const char* ref, double stock, bool fijo = false)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                                              {QStringLiteral("Stock"), stock},
                                              {QStringLiteral("No Actualizar Stock"), fijo}});
    }
    static double stock(const char* ref)
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = ?"),
                           {QString::fromUtf8(ref)})
            .toDouble();
    }
    // There is no WHERE, so this holds only while the table has the one row of T in M and Rojo.
    // Adding a size to the seed means adding a condition here.
    static double talla_t() { return valor_unico(base_datos(), QStringLiteral("SELECT \"Cantidad\" FROM \"Articulos por Tallas\"")).toDouble(); }
    // Everything a save or a deletion may touch, as text: what must stay as it was after a refusal
    // or a failure.
    static QStringList estado()
    {
        // The queries are ordered so that two snapshots of the same data compare equal, and the
        // ticket tables are read with SELECT * so that a change in any of their columns is
        // noticed.
        QStringList r;
        for (const char* sql : {"SELECT \"Referencia\", \"Stock\" FROM \"Articulos\" ORDER BY 1",
                                "SELECT \"Articulo\", \"Cantidad\" FROM \"Articulos por Tallas\" ORDER BY 1",
                                "SELECT * FROM \"Cabecera Tickets de Venta\" ORDER BY \"Numero\"",
                                "SELECT * FROM \"Lineas Tickets de Venta\" ORDER BY \"Numero\", \"Linea\""})
            r << prueba::filas_texto(QString::fromUtf8(sql));
        return r;
    }
    // Takes the ticket by value: the save writes the number and other stored values into its
    // argument, and here only the number is wanted.
    static std::int32_t guarda_nuevo(Ticket t)
    {
        return guarda_ticket(base_datos(), t, true, Ahora).numero;
    }
    // An invalid date writes the link between invoice and ticket but no invoice header, which is
    // the state left when a closing invoice has been removed.
    static void factura_cierre(std::int32_t factura, std::int32_t ticket, const QDate& fecha)
    {
        inserta(QStringLiteral("Tickets en Facturas de Venta"),
                {{QStringLiteral("Numero Factura"), factura}, {QStringLiteral("Numero Ticket"), ticket}});
        if (fecha.isValid())
            inserta(QStringLiteral("Cabecera Facturas de Venta"),
                    {{QStringLiteral("Numero"), factura}, {QStringLiteral("Fecha"), fecha}});
    }
    // Sets the mark straight in the table, without going through a save, so a ticket read earlier
    // does not know about it.
    static void marca_facturado(std::int32_t numero)
    {
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Tickets de Venta\" SET \"Facturado\" = 1 WHERE \"Numero\" = ?"),
                {numero});
    }
};

using prueba::error_de;

// With 3 and 9 stored, typing 3 gives 10 and reports the change. With 1 and 2 stored, typing
// nothing gives 3 and reports none, because no typed number was replaced.
TEST_F(Tickets, ANewTicketTakesItsNumberInsideTheSave)
{
    const struct {
        const char* nombre;
        std::vector<std::int32_t> guardados;
        std::int32_t tecleado;
        std::int32_t numero;
        bool cambiado;
    } casos[] = {
        {"the first ticket of an empty table", {}, 1, 1, false},
        {"no number typed", {1, 2}, 0, 3, false},
        {"a free number typed is kept, even below the last", {1, 9}, 5, 5, false},
        {"a taken number becomes the last + 1", {3, 9}, 3, 10, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The saves run inside this outer transaction, and deshaz at the end of the case removes
        // them, so the table is empty again for the next case.
        Transaccion tr(base_datos());
        for (std::int32_t n : c.guardados)
            guarda_nuevo(ticket(n, {}));
        // Reading the last element as the highest number requires the guardados lists to be in
        // ascending order.
        EXPECT_EQ(siguiente_numero_ticket(base_datos()), c.guardados.empty() ? 1 : c.guardados.back() + 1);
        Ticket t = ticket(c.tecleado, {linea("A", 1)});
        const ResultadoGuardado r = guarda_ticket(base_datos(), t, true, Ahora);
        EXPECT_EQ(r.numero, c.numero);
        EXPECT_EQ(r.numero_cambiado, c.cambiado);
        // The save also puts the final number into the caller's ticket, so a screen holding it can
        // go on with the right one.
        EXPECT_EQ(t.cabecera.numero, c.numero);
        const std::optional<Ticket> leido = lee_ticket(base_datos(), c.numero);
        ASSERT_TRUE(leido);
        EXPECT_EQ(leido->lineas.size(), 1u);
        tr.deshaz();
    }
}

// Skipped rows leave a gap in the numbering: of three rows with the second one empty, the stored
// lines are 1 and 3, not 1 and 2.
TEST_F(Tickets, WhatIsSavedReadsBackTheSameAndEmptyRowsAreNotSaved)
{
    const struct {
        const char* nombre;
        std::vector<LineaTicketGuardada> rejilla;
        std::vector<int> lineas;  // the "Linea" of every stored line
    } casos[] = {
        {"an empty grid stores a header and no lines", {}, {}},
        {"the empty line row alone", {linea("", 0)}, {}},
        {"a row with a quantity but neither article nor description", {linea("A", 1), linea("", 3), linea("T", 2)}, {1, 3}},
        {"a quantity of more digits than a single holds comes back as stored; amounts keep their cents",
         {linea("A", 1.0 / 3, 123456.78)}, {1}},
        {"a description alone is a line", {[] { auto l = linea("", 0); l.descripcion = QStringLiteral("Nota"); return l; }()}, {1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaccion tr(base_datos());
        Ticket t = ticket(0, c.rejilla);
        t.cabecera.cuenta = true;
        t.cabecera.descuento_pp = 2.5;
        t.cabecera.aplazado = true;
        // This amount tells double from single precision: a single near 300000 moves in steps of
        // 0.03125, so 300000.01 would come back as 300000.
        t.cabecera.entrega = 300000.01;
        const std::int32_t n = guarda_ticket(base_datos(), t, true, Ahora).numero;
        const std::optional<Ticket> leido = lee_ticket(base_datos(), n);
        ASSERT_TRUE(leido);
        // The equality can hold only because the save rewrites t: it went in with number 0, no
        // date and possibly rows that are not stored, and came out with the number, the moment and
        // the lines as kept.
        EXPECT_EQ(*leido, t);  // what the save says it stored is what reads back
        std::vector<int> lineas;
        for (const LineaTicketGuardada& l : leido->lineas)
            lineas.push_back(l.linea);
        EXPECT_EQ(lineas, c.lineas);
        EXPECT_EQ(leido->cabecera.fecha, Ahora.date());
        // The save was given 10:30:15.250; the time is kept to the second.
        EXPECT_EQ(leido->cabecera.hora, QTime(10, 30, 15));
        EXPECT_EQ(leido->cabecera.entrega, 300000.01);
        // Picks out the one case with a large price; the other lines cost 2. In single precision
        // 123456.78 would read back as 123456.78125.
        for (const LineaTicketGuardada& l : leido->lineas)
            if (l.precio > 100000)
                EXPECT_EQ(l.precio, 123456.78);
        EXPECT_TRUE(leido->cabecera.cuenta);
        EXPECT_TRUE(leido->cabecera.aplazado);
        EXPECT_FALSE(leido->cabecera.facturado);
        // The kept total is the engine's.
        EXPECT_DOUBLE_EQ(valor_unico(base_datos(), QStringLiteral("SELECT \"Total Documento\" FROM "
                                                                  "\"Cabecera Tickets de Venta\" WHERE \"Numero\" = ?"),
                                     {n})
                             .toDouble(),
                         total_documento(base_datos(), QString::fromLatin1(TipoTickets), n));
        tr.deshaz();
    }
}

// A change gives back what the stored lines took and then takes the new ones. A starts at 10, a
// sale of 3 leaves 7, and changing it to 5 leaves 5. A line of -1 raises it to 11, and adding a
// line of 2 brings it to 9.
TEST_F(Tickets, ASaveAndItsChangeMoveTheStock)
{
    const struct {
        const char* nombre;
        std::vector<LineaTicketGuardada> primero, despues;
        double a_primero, a_despues;  // "Stock" of A after the first save and after the change
        // These three are read after the change: the stock of T, the quantity of its size, and the
        // stock of FIJO. Selling 3 of T in M and Rojo gives 7 and 1.
        double t_despues, talla_despues, fijo;
    } casos[] = {
        {"re-saving an unchanged ticket leaves the stock", {linea("A", 3)}, {linea("A", 3)}, 7, 7, 10, 4, 5},
        {"3 to 5 lowers the stock by 2", {linea("A", 3)}, {linea("A", 5)}, 7, 5, 10, 4, 5},
        {"a refund line raises it", {linea("A", -1)}, {linea("A", -1), linea("A", 2)}, 11, 9, 10, 4, 5},
        {"an article that keeps no stock moves none", {linea("FIJO", 2)}, {linea("FIJO", 4)}, 10, 10, 10, 4, 5},
        {"a size moves with its article, and back", {linea("T", 2, 2, "M", "Rojo")}, {linea("A", 1)}, 10, 9, 10, 4, 5},
        {"a size taken", {linea("A", 1)}, {linea("T", 3, 2, "M", "Rojo")}, 9, 10, 7, 1, 5},
        {"a code that is no article moves nothing", {linea("NOEXISTE", 2)}, {linea("NOEXISTE", 1)}, 10, 10, 10, 4, 5},
        {"quantities as the company shows them (2 decimals)", {linea("A", 1.004)}, {linea("A", 1.004)}, 9, 9, 10, 4, 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaccion tr(base_datos());
        Ticket t = ticket(0, c.primero);
        const std::int32_t n = guarda_ticket(base_datos(), t, true, Ahora).numero;
        // Exact comparison of doubles also checks the rounding: a quantity of 1.004 counts as 1.00
        // and must leave exactly 9, not 8.996.
        EXPECT_EQ(stock("A"), c.a_primero);
        // Starts from the ticket as stored, so the header and number are right, and then replaces
        // all its lines, as an edit on screen may do.
        Ticket cambio = *lee_ticket(base_datos(), n);
        cambio.lineas = c.despues;
        guarda_ticket(base_datos(), cambio, false, Ahora.addDays(1));
        EXPECT_EQ(stock("A"), c.a_despues);
        EXPECT_EQ(stock("T"), c.t_despues);
        EXPECT_EQ(talla_t(), c.talla_despues);
        EXPECT_EQ(stock("FIJO"), c.fijo);
        // Deleting it gives everything back.
        elimina_ticket(base_datos(), n);
        EXPECT_EQ(stock("A"), 10);
        EXPECT_EQ(stock("T"), 10);
        EXPECT_EQ(talla_t(), 4);
        tr.deshaz();
    }
}

// What an edit may change depends on how the ticket was stored. The customer changes in both cases
// and the currency in neither, while date, time and till follow the new save only if the ticket
// was deferred.
TEST_F(Tickets, EditingAClosedTicketKeepsItsDateTimeCurrencyAndTill)
{
    const struct {
        const char* nombre;
        bool aplazado;           // as it was stored
        QDate fecha;
        QTime hora;
        std::int32_t caja;
    } casos[] = {
        {"a finished ticket keeps its moment and till", false, Ahora.date(), QTime(10, 30, 15), 1},
        {"a deferred ticket is dated by the save that finishes it, at its till", true, QDate(2025, 3, 20),
         QTime(18, 5, 0), 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaccion tr(base_datos());
        Ticket t = ticket(0, {linea("A", 1)});
        t.cabecera.aplazado = c.aplazado;
        const std::int32_t n = guarda_ticket(base_datos(), t, true, Ahora).numero;
        Ticket cambio = *lee_ticket(base_datos(), n);
        cambio.cabecera.aplazado = false;
        cambio.cabecera.caja = 4;
        cambio.cabecera.moneda = 1;  // another principal currency now: the amounts stay in theirs
        cambio.cabecera.cliente = 7;
        // Saved six days later at another hour, so a kept moment and a fresh one cannot be
        // confused.
        guarda_ticket(base_datos(), cambio, false, QDateTime(QDate(2025, 3, 20), QTime(18, 5, 0)));
        const CabeceraTicket g = lee_ticket(base_datos(), n)->cabecera;
        EXPECT_EQ(g.fecha, c.fecha);
        EXPECT_EQ(g.hora, c.hora);
        EXPECT_EQ(g.caja, c.caja);
        EXPECT_EQ(g.moneda, 2);
        EXPECT_EQ(g.cliente, 7);
        EXPECT_FALSE(g.aplazado);
        // The save corrects the caller's header too: cambio went in with currency 1 and comes out
        // with the 2 that was kept.
        EXPECT_EQ(cambio.cabecera, g);
        tr.deshaz();
    }
}

// A sale of 01-03-2005 at till 1, changed at till 2 and saved as deferred, would be restamped
// with the day and till of its finish: the save refuses it and nothing changes.
TEST_F(Tickets, AClosedTicketIsNotDeferred)
{
    const QString motivo = QStringLiteral("Imposible aplazar un ticket cerrado.");
    Ticket venta = ticket(0, {linea("A", 1)});
    const std::int32_t n = guarda_ticket(base_datos(), venta, true, QDateTime(QDate(2005, 3, 1), QTime(9, 15, 0))).numero;
    // The rule answers with the text to show; an empty text means that deferring is allowed.
    EXPECT_EQ(motivo_no_aplazable(base_datos(), n), motivo);
    const QStringList antes = estado();

    Ticket cambio = venta;
    cambio.lineas = {linea("A", 3)};
    cambio.cabecera.caja = 2;
    cambio.cabecera.aplazado = true;
    // Uses try and catch instead of error_de because the text of the error is checked as well as
    // its number.
    try {
        // The last argument is the ticket as the caller knew it. The first save brought venta up
        // to what is stored, so it still matches and the refusal can come only from the ticket
        // being closed.
        guarda_ticket(base_datos(), cambio, false, Ahora, venta);
        ADD_FAILURE() << "a finished ticket was stored as deferred";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), ErrorTicketCerrado);
        EXPECT_EQ(e.descripcion(), motivo);
    }
    EXPECT_EQ(estado(), antes);
    // The refusal must not leave its transaction open, or later work on the connection would fall
    // inside it.
    EXPECT_FALSE(en_transaccion(base_datos()));

    // Saved as what it is, it keeps the moment and the till it was sold at.
    cambio.cabecera.aplazado = false;
    // The till in cambio is still 2, yet 1 is expected below: a closed ticket keeps its till
    // without any error.
    guarda_ticket(base_datos(), cambio, false, Ahora, venta);
    const CabeceraTicket g = lee_ticket(base_datos(), n)->cabecera;
    EXPECT_EQ(g.fecha, QDate(2005, 3, 1));
    EXPECT_EQ(g.hora, QTime(9, 15, 0));
    EXPECT_EQ(g.caja, 1);
    EXPECT_FALSE(g.aplazado);
    // Only the accepted save counts: 10 less the 3 of the changed line. The refused one took
    // nothing.
    EXPECT_EQ(stock("A"), 7);

    // A deferred ticket is still a sale in progress: deferred again, it takes that save's moment.
    Ticket aplazado = ticket(0, {linea("A", 1)});
    aplazado.cabecera.aplazado = true;
    const std::int32_t m = guarda_nuevo(aplazado);
    EXPECT_TRUE(motivo_no_aplazable(base_datos(), m).isEmpty());
    aplazado = *lee_ticket(base_datos(), m);
    aplazado.cabecera.caja = 2;
    guarda_ticket(base_datos(), aplazado, false, Ahora.addDays(1));
    EXPECT_EQ(lee_ticket(base_datos(), m)->cabecera.fecha, Ahora.date().addDays(1));
    EXPECT_EQ(lee_ticket(base_datos(), m)->cabecera.caja, 2);
    // An unknown number gives no reason either, so an empty answer does not prove that the ticket
    // exists.
    EXPECT_TRUE(motivo_no_aplazable(base_datos(), 999).isEmpty());
}

// A ticket counts as invoiced in two independent ways: by its own "Facturado" mark or by a row
// linking it to a closing invoice. The link alone is enough, even when the invoice header is gone;
// the message then carries no day.
TEST_F(Tickets, AnInvoicedTicketIsNeitherChangedNorDeleted)
{
    const QString cierre = QStringLiteral(
        "Este ticket está incluído en la factura de venta nº 12\ncorrespondiente a un cierre de caja del día %1.\n"
        "Para poder eliminar este ticket ha de eliminar primero dicha factura.");
    const struct {
        const char* nombre;
        std::function<void(std::int32_t)> marca;
        QString no_eliminable;
    } casos[] = {
        {"marked \"Facturado\"", marca_facturado, QStringLiteral("Imposible eliminar un ticket ya facturado.")},
        {"listed by a closing invoice", [](std::int32_t n) { factura_cierre(12, n, QDate(2025, 3, 31)); },
         cierre.arg(QStringLiteral("31-03-2025"))},
        {"listed by a closing invoice that was removed", [](std::int32_t n) { factura_cierre(12, n, QDate()); },
         cierre.arg(QString())},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaccion tr(base_datos());
        const std::int32_t n = guarda_nuevo(ticket(0, {linea("A", 2)}));
        EXPECT_TRUE(motivo_no_modificable(base_datos(), n).isEmpty());
        EXPECT_TRUE(motivo_no_eliminable(base_datos(), n).isEmpty());
        // Read before the mark is set, so this copy still looks free. The save has to consult the
        // stored state and not the ticket it is handed.
        Ticket cambio = *lee_ticket(base_datos(), n);
        c.marca(n);
        EXPECT_EQ(motivo_no_modificable(base_datos(), n), QStringLiteral("Imposible modificar un ticket ya facturado."));
        EXPECT_EQ(motivo_no_eliminable(base_datos(), n), c.no_eliminable);
        const QStringList antes = estado();
        cambio.lineas = {linea("A", 5)};
        EXPECT_EQ(error_de([&] { guarda_ticket(base_datos(), cambio, false, Ahora); }), ErrorTicketFacturado);
        EXPECT_EQ(error_de([&] { elimina_ticket(base_datos(), n); }), ErrorTicketFacturado);
        EXPECT_EQ(estado(), antes);
        // The ticket's original 2 units are still taken from 10; neither the change to 5 nor the
        // deletion moved anything.
        EXPECT_EQ(stock("A"), 8);
        tr.deshaz();
    }
}

// Sizes and colours are checked against those of the article, and the error names the line by its
// place in the grid, counting from 1.
TEST_F(Tickets, ASizeOrColourTheArticleLacksIsNotSaved)
{
    Ticket guardado = ticket(0, {linea("T", 1, 2, "M", "Rojo")});
    guarda_ticket(base_datos(), guardado, true, Ahora);
    // The saved ticket takes one of the 4 in stock, so the snapshot below includes a movement that
    // a refused change must not give back.
    EXPECT_EQ(talla_t(), 3);
    const QStringList antes = estado();
    const struct {
        const char* nombre;
        LineaTicketGuardada mala;
        QString mensaje;
    } casos[] = {
        {"a scanned code taken for the size of an article without sizes", linea("A", 1, 2, "AGU001"),
         "Línea 2: El artículo A no tiene tallas ni colores."},
        {"a size the article lacks", linea("T", 1, 2, "XL", "Rojo"), "Línea 2: El artículo T no tiene la talla XL."},
        {"a colour the size lacks", linea("T", 1, 2, "M", "Verde"),
         "Línea 2: El artículo T no tiene la talla M en el color Verde."},
        {"a size without its colour", linea("T", 1, 2, "M"), "Línea 2: El artículo T no tiene la talla M sin color."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each bad line is tried both in a new ticket and in a change of the stored one, since a
        // change also has old lines to give back.
        for (const bool nuevo : {true, false}) {
            Ticket t = nuevo ? ticket(0, {}) : guardado;
            t.lineas = {linea("T", 1, 2, "m", "rojo"), c.mala};
            // Stays empty if nothing is thrown, so a save that wrongly goes through fails the
            // comparison with the expected text.
            QString mensaje;
            try {
                guarda_ticket(base_datos(), t, nuevo, Ahora);
            } catch (const ErrorTPV& e) {
                EXPECT_EQ(e.numero(), ErrorTicketTalla);
                mensaje = e.descripcion();
            }
            EXPECT_EQ(mensaje, c.mensaje);
            EXPECT_EQ(estado(), antes) << "nothing stored, no stock moved";
        }
    }
}

// A temporary trigger makes SQLite reject one particular write, so the save fails after different
// amounts of work. Whatever was written before that point has to be undone.
TEST_F(Tickets, AFailureAtAnyPointUndoesHeaderLinesAndStock)
{
    const struct {
        const char* nombre;
        const char* disparador;
    } casos[] = {
        {"a line that cannot be written",
         "CREATE TRIGGER falla BEFORE INSERT ON \"Lineas Tickets de Venta\" WHEN NEW.\"Articulo\" = 'MALO' "
         "BEGIN SELECT RAISE(ABORT, 'línea rechazada'); END"},
        {"the stock of a size that cannot be moved, after the article's own stock moved",
         "CREATE TRIGGER falla BEFORE UPDATE ON \"Articulos por Tallas\" BEGIN SELECT RAISE(ABORT, 'talla'); END"},
        {"the kept total, the last write",
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Total Documento\" ON \"Cabecera Tickets de Venta\" "
         "BEGIN SELECT RAISE(ABORT, 'total'); END"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Stored before the trigger exists, because a trigger such as the one on the total would
        // make this save fail too.
        Ticket guardado = ticket(0, {linea("A", 3)});
        guarda_ticket(base_datos(), guardado, true, Ahora);
        ejecuta(base_datos(), QString::fromUtf8(c.disparador));
        const QStringList antes = estado();

        // The lines are chosen to reach the triggers: MALO is the article the first one rejects,
        // and T in a size causes the update the second one rejects. A comes first, so there is
        // earlier work to undo.
        Ticket nuevo = ticket(0, {linea("A", 2), linea("MALO", 1), linea("T", 1, 2, "M", "Rojo")});
        // Any error will do here; which number an aborted trigger produces is not part of the
        // check.
        EXPECT_NE(error_de([&] { guarda_ticket(base_datos(), nuevo, true, Ahora); }), 0);
        EXPECT_EQ(estado(), antes);
        Ticket cambio = guardado;
        cambio.lineas = {linea("A", 5), linea("MALO", 1), linea("T", 1, 2, "M", "Rojo")};
        EXPECT_NE(error_de([&] { guarda_ticket(base_datos(), cambio, false, Ahora); }), 0);
        EXPECT_EQ(estado(), antes);
        // This can be checked only because the loop opens no transaction of its own.
        EXPECT_FALSE(en_transaccion(base_datos()));

        // The trigger has to go before the next case creates another with the same name. Deleting
        // the ticket then returns A to 10, which does the work a rollback does in other tests.
        ejecuta(base_datos(), QStringLiteral("DROP TRIGGER falla"));
        elimina_ticket(base_datos(), guardado.cabecera.numero);
    }
}

// The ticket as it was read goes along with the save, which refuses if the stored one no longer
// equals it. Without that, the last till to save would silently wipe out the other's change.
TEST_F(Tickets, ATicketChangedOrDeletedAtAnotherTillIsNotOverwritten)
{
    const std::int32_t n = guarda_nuevo(ticket(0, {linea("A", 1)}));
    const Ticket mostrado = *lee_ticket(base_datos(), n);
    // Another till changes it meanwhile.
    Ticket otro = mostrado;
    otro.lineas = {linea("A", 4)};
    guarda_ticket(base_datos(), otro, false, Ahora);
    const QStringList antes = estado();
    Ticket mio = mostrado;
    mio.lineas = {linea("A", 2)};
    EXPECT_EQ(error_de([&] { guarda_ticket(base_datos(), mio, false, Ahora, mostrado); }), ErrorTicketCambiado);
    EXPECT_EQ(estado(), antes);
    // Unchanged since it was read: the save goes through.
    mio = *lee_ticket(base_datos(), n);
    // Copied before the edit: comparing the edited ticket itself with the stored one would refuse
    // every real change.
    const Ticket leido = mio;
    mio.lineas = {linea("A", 2)};
    guarda_ticket(base_datos(), mio, false, Ahora, leido);
    // Stock of A goes 10, 9 after the sale, 6 after the other till's 4, and 8 after this save,
    // which gives those 4 back and takes 2.
    EXPECT_EQ(stock("A"), 8);

    elimina_ticket(base_datos(), n);
    // A change to a deleted ticket is refused and not stored as new, even when the caller passes
    // no earlier copy to compare.
    EXPECT_EQ(error_de([&] { guarda_ticket(base_datos(), mio, false, Ahora); }), ErrorTicketNoExiste);
    EXPECT_EQ(error_de([&] { elimina_ticket(base_datos(), n); }), ErrorTicketNoExiste);
    EXPECT_FALSE(existe_ticket(base_datos(), n));
}

// The deletion returns the number of the ticket to show next: the nearest lower one, or the new
// first one if there is none lower, or nothing when the table is empty.
TEST_F(Tickets, DeletingGivesTheStockBackAndSaysWhichTicketToShow)
{
    const struct {
        const char* nombre;
        std::vector<std::int32_t> guardados;
        std::int32_t borrado;
        std::optional<std::int32_t> siguiente;
    } casos[] = {
        {"the nearest lower number", {2, 5, 9}, 5, 2},
        {"the first one deleted: the new first", {2, 5, 9}, 2, 5},
        {"the last one deleted", {2, 5, 9}, 9, 5},
        {"the only one: none left", {4}, 4, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaccion tr(base_datos());
        for (std::int32_t n : c.guardados)
            guarda_nuevo(ticket(n, {linea("A", 1)}));
        Ticket devolucion = *lee_ticket(base_datos(), c.borrado);
        // Mixes a sale of 1 and a refund of 3, so the deletion has to move stock both ways. In the
        // first case A stands at 10 before it; giving back 1 and taking 3 leaves 8.
        devolucion.lineas = {linea("A", 1), linea("A", -3)};
        guarda_ticket(base_datos(), devolucion, false, Ahora);
        const double antes = stock("A");
        EXPECT_EQ(elimina_ticket(base_datos(), c.borrado), c.siguiente);
        EXPECT_EQ(stock("A"), antes - 2);  // the refund given back lowers it, the sale raises it
        EXPECT_FALSE(existe_ticket(base_datos(), c.borrado));
        // The lines must go with the header, or a later ticket given the same number would find
        // them there.
        EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT COUNT(*) FROM \"Lineas Tickets de Venta\" WHERE \"Numero\" = ?"),
                              {c.borrado})
                      .toInt(),
                  0);
        // With no ticket left, numbering starts again at 1.
        if (!c.siguiente)
            EXPECT_EQ(siguiente_numero_ticket(base_datos()), 1);
        tr.deshaz();
    }
}

// The starting number need not exist: from 10, with 3, 8 and 20 stored, the neighbours are 8 and
// 20. At either end, and in an empty table, the answer is no number.
TEST_F(Tickets, NavigationGoesByNumber)
{
    EXPECT_EQ(primer_ticket(base_datos()), std::nullopt);
    EXPECT_EQ(ultimo_ticket(base_datos()), std::nullopt);
    EXPECT_EQ(ticket_anterior(base_datos(), 5), std::nullopt);
    for (std::int32_t n : {3, 8, 20})
        guarda_nuevo(ticket(n, {}));
    EXPECT_EQ(primer_ticket(base_datos()), 3);
    EXPECT_EQ(ultimo_ticket(base_datos()), 20);
    const struct {
        std::int32_t desde;
        std::optional<std::int32_t> anterior, siguiente;
    } casos[] = {{3, std::nullopt, 8}, {8, 3, 20}, {10, 8, 20}, {20, 8, std::nullopt}, {0, std::nullopt, 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        EXPECT_EQ(ticket_anterior(base_datos(), c.desde), c.anterior);
        EXPECT_EQ(ticket_siguiente(base_datos(), c.desde), c.siguiente);
    }
    // Reading, unlike moving, wants the exact number and does not fall back on a neighbour.
    EXPECT_EQ(lee_ticket(base_datos(), 10), std::nullopt);
}

// The plan of the deferred list: it reads the partial index, never every ticket.
QString plan_aplazados()
{
    // Builds the same query that the list itself runs, with its bound values, so the plan examined
    // is that of the real statement.
    const ConsultaBusqueda c = construye_consulta(base_datos(), peticion_tickets_aplazados());
    QStringList pasos;
    QSqlQuery q = ejecuta(base_datos(), QStringLiteral("EXPLAIN QUERY PLAN ") + c.sql, c.valores);
    // SQLite describes each step of a plan in the fourth column, index 3. The steps are joined
    // into one text so that a test can look at their order.
    while (q.next())
        pasos << q.value(3).toString();
    return pasos.join(QStringLiteral("; "));
}

// Numbers are assigned in order from an empty table, so the loop counter is also the ticket
// number: 4 and 17 are the deferred ones among 30.
TEST_F(Tickets, DeferredTicketsAreReadThroughTheirPartialIndex)
{
    for (int i = 1; i <= 30; ++i) {
        Ticket t = ticket(0, {linea("A", 1)});
        t.cabecera.aplazado = i == 4 || i == 17;
        // Ticket 4 gets a customer that is not in the seed, to check that it is listed all the
        // same and not lost for want of a match.
        t.cabecera.cliente = i == 17 ? 7 : (i == 4 ? 99 : 1);
        guarda_ticket(base_datos(), t, true, Ahora.addSecs(i));
    }
    // Builds and runs the query again on each call, so the second use sees the ticket finished in
    // between.
    auto aplazados = [] {
        return lee_listado(base_datos(), construye_consulta(base_datos(), peticion_tickets_aplazados()));
    };
    const std::vector<QStringList> a = aplazados();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].value(0), QStringLiteral("4"));
    EXPECT_EQ(a[0].value(2), QStringLiteral("99 -  ¡¡ NO EXISTE !! "));  // a customer that does not exist
    EXPECT_EQ(a[1].value(0), QStringLiteral("17"));
    EXPECT_EQ(a[1].value(1), Ahora.date().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(a[1].value(2), QStringLiteral("7 - García López"));

    // The tickets are read from the partial index alone, which holds only the deferred ones.
    EXPECT_TRUE(plan_aplazados().startsWith(QStringLiteral("SCAN m USING INDEX Cabecera Tickets de Venta.CTIV_APL;")))
        << plan_aplazados().toStdString();

    // A ticket taken up and finished leaves the list.
    Ticket t = *lee_ticket(base_datos(), 4);
    // Clearing the mark and saving is what finishes the ticket; it then no longer meets the
    // condition of the list or of its index.
    t.cabecera.aplazado = false;
    guarda_ticket(base_datos(), t, false, Ahora);
    EXPECT_EQ(aplazados().size(), 1u);
}

// Dropping the index imitates a file made before it existed. The list still has a plan without it,
// only one that does not name the index.
TEST_F(Tickets, TheStructureUpgradeAddsTheDeferredIndexToAnOldFile)
{
    ejecuta(base_datos(), QStringLiteral("DROP INDEX \"Cabecera Tickets de Venta.CTIV_APL\""));
    olvida_sentencias(base_datos());
    EXPECT_FALSE(plan_aplazados().contains(QStringLiteral("CTIV_APL")));
    // The result lists what was created. Expecting exactly one entry also shows that the upgrade
    // found nothing else to add to the file.
    const QStringList hecho = completa_fichero(base_datos(), catalogo());
    EXPECT_EQ(hecho, QStringList{QStringLiteral("Índice creado: \"Cabecera Tickets de Venta\".\"CTIV_APL\"")});
    EXPECT_TRUE(plan_aplazados().contains(QStringLiteral("CTIV_APL"))) << plan_aplazados().toStdString();
    EXPECT_TRUE(compara_con_catalogo(base_datos(), catalogo()).vacia());
}

}  // namespace
}  // namespace tpv

namespace tpv {
namespace {

TEST_F(Tickets, TheCustomerGivesItsTermsToTheTicketsLines)
{
    const struct {
        int codigo;
        QVariantMap campos;
        std::optional<int> tarifa;
        int grupo;
        const char* impuestos;
        double descuento_pp;
    } casos[] = {
        {20, {{"Tarifa", 3}, {"Tabla Descuento", 2}, {"Impuestos", "E"}, {"Descuento PP", 5.5}}, 3, 2, "E", 5.5},
        // A tariff outside the nine is none; an empty regime is the ordinary one.
        {21, {{"Tarifa", 0}, {"Impuestos", ""}}, std::nullopt, 0, "I", 0},
        {22, {{"Tarifa", 12}, {"Impuestos", "R"}}, std::nullopt, 0, "R", 0},
        {23, {{"Tarifa", 9}}, 9, 0, "I", 0},
    };
    // All the customers are stored before any is read, so a lookup that ignored the code would
    // return the wrong terms.
    for (const auto& c : casos)
        inserta_parte(QStringLiteral("Clientes"), c.codigo, QStringLiteral("Cliente %1").arg(c.codigo), c.campos);
    for (const auto& c : casos) {
        const std::optional<CondicionesCliente> r = condiciones_cliente(base_datos(), c.codigo);
        // Stops the test here if the customer is missing, since the checks below dereference the
        // result.
        ASSERT_TRUE(r) << c.codigo;
        EXPECT_EQ(r->tarifa, c.tarifa) << c.codigo;
        EXPECT_EQ(r->grupo_descuento, c.grupo) << c.codigo;
        EXPECT_EQ(r->impuestos, QString::fromUtf8(c.impuestos)) << c.codigo;
        EXPECT_DOUBLE_EQ(r->descuento_pp, c.descuento_pp) << c.codigo;
    }
    EXPECT_FALSE(condiciones_cliente(base_datos(), 99)) << "no such customer";
}

}  // namespace
}  // namespace tpv
