// The cash close of a till: the day's list, counts, sums and "Total Disponible" over tickets of
// mixed rates and RE, cash, card and an empty payment method, an amount in pesetas, receipts,
// income, payments and expenses; the closing invoices with one line per rate, their paid
// receipts, the link rows and the marks; a ticket saved meanwhile through another connection;
// a failure halfway; the next close.
#include "rules/caja/cierre_caja.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// The day passed to the close. Tickets are dated the day before and are still expected in it,
// while a receipt due the day before is not.
const QDate Dia(2025, 3, 20);

// One ticket line in short form. The rates are percentages, and `re` may be left out for a line
// without it.
struct LineaT {
    const char* articulo;
    double cantidad;
    double precio;  // tax included
    double iva;
    double re = 0;
};

// Sets up a company with a till, its customers and the currency options. The helpers below store
// tickets and movements through plain inserts, so the tests can compare what `lee_cierre` reads
// and `factura_cierre` writes against known rows.
class CierreCajaTest : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // Currency 2 is the euro and 1 the peseta throughout these tests, so an amount stored with
        // currency 1 has to be converted before it is added.
        vp().MonedaPrincipal = 2;
        vp().DecimalesEuros = 2;
        vp().DecimalesPesetas = 0;
        vp().DecimalesTotal = 2;
        vp().DecimalesCantidades = 2;
        vp().MonedaDual = true;
        // Pesetas per euro: 1664 / 166.386 gives 10.00 and 1000 / 166.386 gives 6.01, the
        // converted figures expected further down.
        vp().RelacionMonedas = 166.386f;
        // The customers the closing invoices are made out to: 1 for the cash group and 2 for the
        // card group. Customer 2 also decides which receipts are left out of the cash.
        vp().ClienteTickets = 1;
        vp().ClienteTarjeta = 2;
        // Needed for the sales note collections and purchase note payments to be read at all; one
        // test turns it off to see them go.
        vp().ModoBActivo = true;
        // The town ends up as "Lugar Libramiento" in the receipts of the closing invoices.
        inserta(QStringLiteral("Datos Empresa"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Poblacion"), QStringLiteral("Soria")}});
        // The opening balance is the first term of "Total Disponible".
        inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("CENTRO"), {{QStringLiteral("Saldo Inicial"), 100.0}});
        // Customer 1 has the fields an invoice header copies, while customer 2 below has just a
        // name, so the two headers show both filled and empty data.
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Clientes de contado"),
                      {{QStringLiteral("Domicilio"), QStringLiteral("C/ Mayor 3")},
                       {QStringLiteral("Codigo Postal"), 42001},
                       {QStringLiteral("Telefono 1"), QStringLiteral("975 000 000")},
                       {QStringLiteral("Representante"), 4},
                       {QStringLiteral("Forma de Pago"), 3}});
        inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Pagos con tarjeta"));
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Ferretería Sol"));
        // Customer 1 names this representative, whose commission of 2.5 is expected in the cash
        // invoice's header.
        inserta_parte(QStringLiteral("Representantes"), 4, QStringLiteral("Luis"), {{QStringLiteral("Comision"), 2.5}});
    }
    void TearDown() override
    {
        // The options outlive a test, so they go back to their defaults here and the next fixture
        // does not inherit them.
        vp() = {};
        EmpresaAbierta::TearDown();
    }

    // A ticket stored as the counter stores it, with its lines.
    static void ticket(QSqlDatabase db, std::int32_t numero, const QString& forma_pago, std::initializer_list<LineaT> lineas,
                       double entrega, int moneda = 2, std::int32_t caja = 1, bool cuenta = false, bool aplazado = false,
                       bool facturado = false)
    {
        // The ticket number doubles as the seconds of its time, so ticket 7 reads 10:30:07.
        // Numbers therefore have to stay below 60 for the time to be valid.
        Escritor(db, QStringLiteral("Cabecera Tickets de Venta"))
            .inserta(QVariantMap{{QStringLiteral("Numero"), numero},
                                 {QStringLiteral("Fecha"), QDate(2025, 3, 19)},
                                 {QStringLiteral("Hora"), QDateTime(QDate(2025, 3, 19), QTime(10, 30, numero))},
                                 {QStringLiteral("Moneda"), moneda},
                                 {QStringLiteral("Cliente"), 1},
                                 {QStringLiteral("Caja"), caja},
                                 {QStringLiteral("Cuenta"), cuenta},
                                 {QStringLiteral("Forma de Pago"), forma_pago},
                                 {QStringLiteral("Entrega"), entrega},
                                 {QStringLiteral("Aplazado"), aplazado},
                                 {QStringLiteral("Facturado"), facturado}});
        // Lines are numbered from 1 in the order given, which matters to the mark that adds up the
        // amounts from the second line on.
        int n = 0;
        // Each unit costs 1 in the ticket's own currency, so a ticket's cost equals its number of
        // units: 2 + 1 + 1 = 4 for ticket 1.
        for (const LineaT& l : lineas)
            Escritor(db, QStringLiteral("Lineas Tickets de Venta"))
                .inserta(QVariantMap{{QStringLiteral("Numero"), numero},
                                     {QStringLiteral("Linea"), ++n},
                                     {QStringLiteral("Articulo"), QString::fromLatin1(l.articulo)},
                                     {QStringLiteral("Cantidad"), l.cantidad},
                                     {QStringLiteral("Precio"), l.precio},
                                     {QStringLiteral("IVA"), l.iva},
                                     {QStringLiteral("RE"), l.re},
                                     {QStringLiteral("Coste"), 1.0}});
    }
    // The same through the company's own connection. The overload above takes the connection so
    // that a test can also write from a second one.
    static void ticket(std::int32_t numero, const QString& forma_pago, std::initializer_list<LineaT> lineas, double entrega,
                       int moneda = 2, std::int32_t caja = 1, bool cuenta = false, bool aplazado = false,
                       bool facturado = false)
    {
        ticket(base_datos(), numero, forma_pago, lineas, entrega, moneda, caja, cuenta, aplazado, facturado);
    }

    // Stores a movement paid on till 1, in euros, on the day of the close. Whatever `otros`
    // already holds wins over those defaults, so a call names just what sets its row apart.
    static void movimiento(const QString& tabla, const QString& campo_numero, std::int32_t numero, double importe,
                           QVariantMap otros)
    {
        // Income and expenses keep their day in "Fecha" and get no state. The other tables are
        // filed by "Vencimiento" and get a state, "Pagado" unless told otherwise.
        const bool de_plazos = tabla != QLatin1String("Ingresos") && tabla != QLatin1String("Gastos");
        otros.insert(campo_numero, numero);
        // "_dia" is a private key of this helper and not a column. It has to be read here before
        // the next line removes it, or the insert would name a field the table lacks.
        otros.insert(de_plazos ? QStringLiteral("Vencimiento") : QStringLiteral("Fecha"), otros.value(QStringLiteral("_dia"), Dia));
        otros.remove(QStringLiteral("_dia"));
        otros.insert(QStringLiteral("Importe"), importe);
        if (!otros.contains(QStringLiteral("Moneda")))
            otros.insert(QStringLiteral("Moneda"), 2);
        if (!otros.contains(QStringLiteral("Caja")))
            otros.insert(QStringLiteral("Caja"), 1);
        // Checked rather than overwritten, so that a caller can store a receipt that is still
        // pending.
        if (de_plazos && !otros.contains(QStringLiteral("Estado")))
            otros.insert(QStringLiteral("Estado"), QStringLiteral("Pagado"));
        inserta(tabla, otros);
    }

    // The day of the close: see the figures in `TheDayIsListedCountedAndAdded`.
    static void dia_habitual()
    {
        // 2 x 11,60 at 16 %, 5,00 at 4 % with RE 0,5 %, and 3,00 at a genuine 0 %: 31,20.
        ticket(1, QStringLiteral("Efectivo"), {{"A", 2, 11.60, 16}, {"B", 1, 5.00, 4, 0.5}, {"C", 1, 3.00, 0}}, 50);
        // Card tickets hand over their exact total, so both the total and the amount counted are
        // 12.10.
        ticket(2, QStringLiteral("Tarjeta"), {{"D", 1, 12.10, 21}}, 12.10);
        // Saved before the ticket had a payment method: one of the card group.
        ticket(3, QString(), {{"D", 1, 10.00, 21}}, 10);
        // 1.664 pesetas are 10,00 euros.
        ticket(4, QStringLiteral("Efectivo"), {{"A", 1, 1664, 16}}, 1664, 1);
        // The three tickets that must stay out of the sums are for 99 each, an amount large enough
        // to show at once if one slipped in.
        ticket(5, QStringLiteral("Efectivo"), {{"A", 1, 99, 16}}, 99, 2, 2);                  // another till
        ticket(6, QStringLiteral("Efectivo"), {{"A", 1, 99, 16}}, 99, 2, 1, false, false, true);  // invoiced
        ticket(7, QStringLiteral("Efectivo"), {{"A", 1, 99, 16}}, 0, 2, 1, false, true);      // deferred

        const QString recibos = QStringLiteral("Recibos de Clientes");
        const QString nr = QStringLiteral("Numero Recibo");
        // Of these five receipts, 1 and 3 belong to the day's list. Number 2 is pending, 4 fell
        // due the day before and 8 is on another till.
        movimiento(recibos, nr, 1, 40, {{QStringLiteral("Cliente"), 7}});
        movimiento(recibos, nr, 2, 50, {{QStringLiteral("Cliente"), 7}, {QStringLiteral("Estado"), QStringLiteral("Pendiente")}});
        movimiento(recibos, nr, 3, 25, {{QStringLiteral("Cliente"), 2}});  // the card customer's
        movimiento(recibos, nr, 4, 60, {{QStringLiteral("Cliente"), 7}, {QStringLiteral("_dia"), Dia.addDays(-1)}});
        // Number 8 is the highest receipt stored, though on another till, so the closing receipts
        // are expected to start at 9.
        movimiento(recibos, nr, 8, 70, {{QStringLiteral("Cliente"), 7}, {QStringLiteral("Caja"), 2}});
        // In pesetas, to check that movements are converted as tickets are.
        movimiento(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1, 1000,
                   {{QStringLiteral("Moneda"), 1}, {QStringLiteral("Causante"), QStringLiteral("Chatarra")}});
        movimiento(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1, 15, {{QStringLiteral("Causante"), QStringLiteral("Limpieza")}});
        // Supplier 9 is not stored by the fixture, so its payments have to be listed without a
        // name and still be added.
        movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1, 30, {{QStringLiteral("Proveedor"), 9}});
        // This collection and the payment after it are the two kinds that depend on `ModoBActivo`;
        // together they change the cash by 8 - 3 = 5.
        movimiento(QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), 1, 8, {{QStringLiteral("Cliente"), 7}});
        movimiento(QStringLiteral("Pagos de Notas de Compra"), QStringLiteral("Numero Pago"), 1, 3, {{QStringLiteral("Proveedor"), 9}});
    }

    // Takes the five tables the close writes to as text, each in a fixed order. Two equal results
    // mean that nothing was written to them in between.
    static QStringList estado()
    {
        QStringList r;
        for (const char* sql : {"SELECT * FROM \"Cabecera Tickets de Venta\" ORDER BY \"Numero\"",
                                "SELECT * FROM \"Cabecera Facturas de Venta\" ORDER BY \"Numero\"",
                                "SELECT * FROM \"Lineas Facturas de Venta\" ORDER BY \"Numero\", \"Linea\"",
                                "SELECT * FROM \"Recibos de Clientes\" ORDER BY 1",
                                "SELECT * FROM \"Tickets en Facturas de Venta\" ORDER BY 1, 2"})
            r << prueba::filas_texto(QString::fromUtf8(sql));
        return r;
    }
    // The numbers of the tickets to be closed or, with `aplazados`, of the deferred ones, which
    // the close keeps in a list apart.
    static QStringList numeros(const CierreCaja& c, bool aplazados = false)
    {
        QStringList r;
        for (const TicketCierre& t : aplazados ? c.aplazados : c.tickets)
            r << QString::number(t.numero);
        return r;
    }
};

TEST_F(CierreCajaTest, TheGroupOfAPaymentMethodIsCashOnlyForEfectivo)
{
    const struct {
        const char* forma;
        GrupoPago grupo;
    } casos[] = {{"Efectivo", GrupoPago::Efectivo}, {"Tarjeta", GrupoPago::Tarjeta}, {"", GrupoPago::Tarjeta},
                 {"efectivo", GrupoPago::Tarjeta},  {"Cheque", GrupoPago::Tarjeta}};
    // The comparison is exact: "efectivo" in lower case falls into the card group, as an empty
    // method does.
    for (const auto& c : casos)
        EXPECT_EQ(grupo_pago(QString::fromLatin1(c.forma)), c.grupo) << c.forma;
}

TEST_F(CierreCajaTest, ATicketCountsItsTotalOrWhatWasHandedOverInThePrincipalCurrency)
{
    // An ordinary ticket counts the smaller of its total and what was handed over; one on account
    // counts what was handed over even when that is more.
    const struct {
        double precio;
        double entrega;
        int moneda;
        bool cuenta;
        double cuenta_esperada;
    } casos[] = {
        {20, 50, 2, false, 20},    // change given back
        {20, 15, 2, false, 15},    // less handed over
        {20, 50, 2, true, 50},     // on account: what was handed over
        {20, 0, 2, false, 0},      // nothing handed over
        // 1.664 pts (10,00 €) with 1.000 pts handed over (6,01 €): compared in euros, not
        // 1.000 against 10,00.
        {1664, 1000, 1, false, 6.01},
    };
    // Tickets are numbered in table order, which lets the loop below match `tickets[i]` with
    // `casos[i]`.
    std::int32_t n = 0;
    for (const auto& c : casos)
        ticket(++n, QStringLiteral("Efectivo"), {{"A", 1, c.precio, 16}}, c.entrega, c.moneda, 1, c.cuenta);
    const CierreCaja cierre = lee_cierre(base_datos(), 1, Dia);
    // Stops the test here if a ticket is missing, since the loop indexes both lists together.
    ASSERT_EQ(cierre.tickets.size(), std::size(casos));
    for (std::size_t i = 0; i < std::size(casos); ++i)
        EXPECT_DOUBLE_EQ(cierre.tickets[i].importe, casos[i].cuenta_esperada) << "caso " << i;
}

TEST_F(CierreCajaTest, TheDayIsListedCountedAndAdded)
{
    dia_habitual();
    const CierreCaja c = lee_cierre(base_datos(), 1, Dia);

    EXPECT_EQ(c.texto_caja, QStringLiteral("1 - CENTRO"));
    // Ticket 5 is on another till and 6 is already invoiced, so neither appears; the deferred 7
    // appears in the second list alone.
    EXPECT_EQ(numeros(c), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(numeros(c, true), QStringList({"7"}));
    EXPECT_EQ(c.tickets[0].grupo, GrupoPago::Efectivo);
    // Ticket 3 has an empty payment method.
    EXPECT_EQ(c.tickets[2].grupo, GrupoPago::Tarjeta);
    // 2 x 11.60 + 5.00 + 3.00, tax included. The 50 handed over does not alter the total.
    EXPECT_DOUBLE_EQ(c.tickets[0].total, 31.20);
    EXPECT_DOUBLE_EQ(c.tickets[3].total, 10.00);  // the pesetas ticket, in euros
    EXPECT_DOUBLE_EQ(c.tickets[0].coste, 4.00);
    EXPECT_EQ(descripcion_ticket_cierre(c.tickets[0]), QStringLiteral("Hora: 10:30:01"));
    EXPECT_EQ(descripcion_ticket_cierre(c.aplazados[0]), QStringLiteral("APLAZADO. Hora: 10:30:07"));

    // Tickets 1 and 4: 31.20 + 10.00 = 41.20. The deferred ticket is not counted, although it is
    // in cash.
    EXPECT_EQ(c.efectivo.cuenta, 2);
    EXPECT_DOUBLE_EQ(c.efectivo.importe, 41.20);
    EXPECT_EQ(c.tarjeta.cuenta, 2);
    // Tickets 2 and 3: 12.10 + 10.00.
    EXPECT_DOUBLE_EQ(c.tarjeta.importe, 22.10);
    // One peseta is 0.006 euros, which rounds up to the extra cent.
    EXPECT_DOUBLE_EQ(c.coste_efectivo, 4.01);  // 4,00 and a unit of 1 peseta
    EXPECT_DOUBLE_EQ(c.coste_tarjeta, 2.00);

    // The receipts of the day paid on the till: the card customer's is counted but not added.
    EXPECT_EQ(c.suma(ClaseMovimiento::ReciboCliente).cuenta, 2);
    EXPECT_DOUBLE_EQ(c.suma(ClaseMovimiento::ReciboCliente).importe, 40);
    // 1.000 pesetas of income are 6,01 euros.
    EXPECT_DOUBLE_EQ(c.suma(ClaseMovimiento::Ingreso).importe, 6.01);
    EXPECT_DOUBLE_EQ(c.suma(ClaseMovimiento::PagoProveedor).importe, 30);
    EXPECT_DOUBLE_EQ(c.suma(ClaseMovimiento::Gasto).importe, 15);
    EXPECT_DOUBLE_EQ(c.suma(ClaseMovimiento::CobroNotaVenta).importe, 8);
    EXPECT_DOUBLE_EQ(c.suma(ClaseMovimiento::PagoNotaCompra).importe, 3);
    EXPECT_EQ(c.suma(ClaseMovimiento::PagoRepresentante).cuenta, 0);

    // Each movement becomes one line of text: kind, number, description and amount in euros, with
    // "fuera" at the end when it is listed but not added. Comparing the whole list also fixes the
    // order, with money coming in before money going out.
    QStringList filas;
    for (const MovimientoCierre& m : c.movimientos)
        filas << texto_movimiento(m.clase) + QLatin1Char('|') + QString::number(m.numero) + QLatin1Char('|') +
                     m.descripcion + QLatin1Char('|') + QString::number(m.principal) + (m.en_suma ? "" : "|fuera");
    EXPECT_EQ(filas, QStringList({
                         "Recibo de Cliente|1|Cliente: 7 - Ferretería Sol|40",
                         "Recibo de Cliente|3|Cliente: 2 - Pagos con tarjeta|25|fuera",
                         "Ingreso|1|Causante: Chatarra|6.01",
                         "Cobro Nota de Venta|1|Cliente: 7 - Ferretería Sol|8",
                         "Pago a Proveedor|1|Prov.: 9 -  ¡¡ NO EXISTE !! |30",
                         "Gasto|1|Causante: Limpieza|15",
                         "Pago Nota de Compra|1|Prov.: 9 -  ¡¡ NO EXISTE !! |3",
                     }));

    // 100 + 41,20 + 40 + 6,01 + 8 - 30 - 15 - 3; card tickets never enter it.
    EXPECT_DOUBLE_EQ(c.saldo_inicial, 100);
    EXPECT_DOUBLE_EQ(c.total_disponible, 147.21);

    // Without serie B its two kinds are neither read nor added.
    vp().ModoBActivo = false;
    const CierreCaja sin_b = lee_cierre(base_datos(), 1, Dia);
    // The two rows that go are the sales note collection and the purchase note payment.
    EXPECT_EQ(sin_b.movimientos.size(), c.movimientos.size() - 2);
    // 147.21 - 8 + 3, as the collection no longer adds and the payment no longer subtracts.
    EXPECT_DOUBLE_EQ(sin_b.total_disponible, 142.21);
}

TEST_F(CierreCajaTest, AMissingTillReadsAsNoneWithNoOpeningBalance)
{
    // No till 5 is stored. The read does not fail: it gives the placeholder text, no tickets and a
    // balance of zero.
    const CierreCaja c = lee_cierre(base_datos(), 5, Dia);
    EXPECT_EQ(c.texto_caja, QStringLiteral("5 -  ¡¡ NO EXISTE !! "));
    EXPECT_DOUBLE_EQ(c.total_disponible, 0);
    EXPECT_TRUE(c.tickets.empty());
}

TEST_F(CierreCajaTest, TheDestacadoMarkCarriesTheTotalFromTheSecondLineAndComesOffAgain)
{
    dia_habitual();
    CierreCaja c = lee_cierre(base_datos(), 1, Dia);
    // Returns the state the mark is left in and updates the ticket inside `c` too, so the checks
    // that follow need no new read.
    EXPECT_TRUE(alterna_destacado(base_datos(), c, 1));
    EXPECT_TRUE(c.tickets[0].destacado);
    EXPECT_DOUBLE_EQ(c.tickets[0].importe_destacado, 8.00);  // 5,00 + 3,00
    EXPECT_DOUBLE_EQ(c.efectivo.importe, 41.20);              // no sum moves
    // The second call takes the mark off, so it returns false and the amount goes back to zero.
    EXPECT_FALSE(alterna_destacado(base_datos(), c, 1));
    EXPECT_FALSE(c.tickets[0].destacado);
    EXPECT_DOUBLE_EQ(c.tickets[0].importe_destacado, 0);
    // A number that is not in the close also returns false, so that result alone does not tell an
    // unmarked ticket from an unknown one.
    EXPECT_FALSE(alterna_destacado(base_datos(), c, 99));
    // A ticket of one line is marked with nothing after its first line.
    EXPECT_TRUE(alterna_destacado(base_datos(), c, 2));
    EXPECT_DOUBLE_EQ(c.tickets[1].importe_destacado, 0);
}

TEST_F(CierreCajaTest, TheClosingWritesAnInvoicePerGroupWithALinePerRateItsPaidReceiptLinksAndMarks)
{
    dia_habitual();
    const ResultadoCierre r = factura_cierre(base_datos(), 1, Dia);
    // The cash group comes first and the card group second; the references below and the invoice
    // numbers rely on that order.
    ASSERT_EQ(r.facturas.size(), 2u);
    const FacturaCierre& e = r.facturas[0];
    const FacturaCierre& t = r.facturas[1];
    EXPECT_EQ(e.grupo, GrupoPago::Efectivo);
    EXPECT_EQ(e.factura, 1);
    // One after receipt 8, the highest stored.
    EXPECT_EQ(e.recibo, 9);
    // Ticket 4 was in pesetas and shares the euro invoice with ticket 1.
    EXPECT_EQ(e.tickets, (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(t.factura, 2);
    EXPECT_EQ(t.recibo, 10);
    EXPECT_EQ(t.tickets, (std::vector<std::int32_t>{2, 3}));

    // Headers: the customers' data, marked as closing invoices of the day.
    EXPECT_EQ(prueba::filas_texto(QStringLiteral(
                  "SELECT \"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", \"Cierre Caja\", \"Razon Social\", "
                  "\"Domicilio\", \"Codigo Postal\", \"Telefono\", \"Representante\", \"Comision\", \"Forma de Pago\", "
                  "\"Aplicar Comision\", \"Tipo Portes\" FROM \"Cabecera Facturas de Venta\" ORDER BY 1")),
              QStringList({"1|2025-03-20|2|1|1|Clientes de contado|C/ Mayor 3|42001|975 000 000|4|2.5|3|Total|D",
                           "2|2025-03-20|2|2|1|Pagos con tarjeta||0||0|0|0|Total|D"}));
    // One line per rate pair, in ascending IVA then RE, net of both; the 0 % stays 0 %. Cash:
    // 3,00 at 0 %; 5,00 / 1,045; (23,20 + 1.664 pts) / 1,16. Card: 22,10 / 1,21.
    EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT \"Numero\", \"Linea\", \"Descripcion\", \"Cantidad\", \"Precio\", "
                                                 "\"IVA\", \"RE\", \"Coste\" FROM \"Lineas Facturas de Venta\" "
                                                 "ORDER BY 1, 2")),
              QStringList({"1|1|Tickets en Efectivo 20-03-2025|1|3|0|0|1",
                           "1|2|Tickets en Efectivo 20-03-2025|1|4.78|4|0.5|1",
                           "1|3|Tickets en Efectivo 20-03-2025|1|28.62|16|0|2.01",
                           "2|1|Tickets de Tarjeta 20-03-2025|1|18.26|21|0|2"}));
    // Each invoice's total is the engine's over its lines: a cent from the tickets' own totals,
    // which were rounded ticket by ticket.
    EXPECT_DOUBLE_EQ(e.total, 41.19);
    // 22.10 / 1.21 rounds to a net 18.26, and 21 % on top of that gives 22.09. The receipt below
    // keeps the 22.10 that was counted.
    EXPECT_DOUBLE_EQ(t.total, 22.09);
    // The paid receipts are what the close counted, on the till, due that day.
    EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT \"Numero Recibo\", \"Importe\", \"Cliente\", \"Caja\", "
                                                 "\"Lugar Libramiento\", \"Factura\", \"Orden\", \"Fecha Libramiento\", "
                                                 "\"Vencimiento\", \"Estado\", \"Descripcion\", \"Moneda\" FROM "
                                                 "\"Recibos de Clientes\" WHERE \"Numero Recibo\" >= 9 ORDER BY 1")),
              QStringList({"9|41.2|1|1|Soria|1|1|2025-03-20|2025-03-20|Pagado|Tickets en Efectivo 20-03-2025|2",
                           "10|22.1|2|1|Soria|2|1|2025-03-20|2025-03-20|Pagado|Tickets de Tarjeta 20-03-2025|2"}));
    // One row for each invoice and ticket pair.
    EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT * FROM \"Tickets en Facturas de Venta\" ORDER BY 1, 2")),
              QStringList({"1|1", "1|4", "2|2", "2|3"}));
    // Tickets 1 to 4 gain the mark and the text naming their invoice. Tickets 5 and 7 stay
    // unmarked, and 6 keeps the mark it had, with no text, because the close did not invoice it.
    EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT \"Numero\", \"Facturado\", \"Documento\" FROM "
                                                 "\"Cabecera Tickets de Venta\" ORDER BY 1")),
              QStringList({"1|1|En Factura nº 1", "2|1|En Factura nº 2", "3|1|En Factura nº 2", "4|1|En Factura nº 1",
                           "5|0|", "6|1|", "7|0|"}));
    EXPECT_EQ(mensajes_cierre(r),
              QStringList({"Se ha generado correctamente la factura nº 1\ncomo cierre de caja de los Tickets en Efectivo.",
                           "Se ha generado correctamente la factura nº 2\ncomo cierre de caja de los Tickets de Tarjeta."}));
    // The day has two closing invoices, and the higher number is the one returned. A day without a
    // close gives no value.
    EXPECT_EQ(cierre_anterior(base_datos(), Dia), 2);
    EXPECT_EQ(cierre_anterior(base_datos(), Dia.addDays(1)), std::nullopt);
    EXPECT_EQ(aviso_cierre_anterior(Dia, 2), QStringLiteral("Ya existe un cierre de caja con fecha 20-03-2025\n"
                                                            "en la factura de venta nº 2"));
}

TEST_F(CierreCajaTest, ACardCustomerTheCompanyNoLongerHasDoesNotStopTheClose)
{
    // The recorded sales are invoiced whatever the options name: the card group goes to
    // customer 55, which "Clientes" lacks, as its tickets' customer would.
    vp().ClienteTarjeta = 55;
    dia_habitual();
    const ResultadoCierre r = factura_cierre(base_datos(), 1, Dia);
    ASSERT_EQ(r.facturas.size(), 2u);
    // Read back from the database: the invoice keeps customer 55 even though no such customer is
    // stored.
    EXPECT_EQ(AlmacenDocumentos(base_datos(), TipoFacturasVenta).lee(r.facturas[1].factura)->cabecera.tercero, 55);
}

TEST_F(CierreCajaTest, TheNextCloseListsTheClosingReceiptsWithTheSameCashAndInvoicesNothingTwice)
{
    dia_habitual();
    // Taken before the close, to compare with the cash available once its receipts have replaced
    // the tickets.
    const double antes = lee_cierre(base_datos(), 1, Dia).total_disponible;
    factura_cierre(base_datos(), 1, Dia);
    const CierreCaja despues = lee_cierre(base_datos(), 1, Dia);
    EXPECT_TRUE(despues.tickets.empty());
    // Receipts 1 and 3 of the day plus the two the close has just written, 9 and 10.
    EXPECT_EQ(despues.suma(ClaseMovimiento::ReciboCliente).cuenta, 4);
    // The 41.20 in cash tickets comes back as receipt 9, so the total stays at 147.21. Receipt 10
    // belongs to the card customer and is counted without being added.
    EXPECT_DOUBLE_EQ(despues.total_disponible, antes);

    const QStringList escrito = estado();
    // With no ticket left to invoice, a second close fails with its own error, and the comparison
    // below shows that it wrote nothing.
    EXPECT_EQ(prueba::error_de([] { factura_cierre(base_datos(), 1, Dia); }), ErrorCierreSinTickets);
    EXPECT_EQ(estado(), escrito);
    // A ticket sold afterwards goes into a closing invoice of its own.
    ticket(20, QStringLiteral("Efectivo"), {{"A", 1, 5.80, 16}}, 5.80);
    const ResultadoCierre r = factura_cierre(base_datos(), 1, Dia);
    // The new ticket is in cash, so there is one invoice: a group without tickets does not get an
    // empty one.
    ASSERT_EQ(r.facturas.size(), 1u);
    // Numbering goes on after the two invoices of the first close.
    EXPECT_EQ(r.facturas[0].factura, 3);
    EXPECT_EQ(r.facturas[0].tickets, std::vector<std::int32_t>{20});
}

TEST_F(CierreCajaTest, ATicketListedInAClosingInvoiceIsNotPendingWhateverItsMarkSays)
{
    // Stored with "Facturado" unset, so the link row inserted next is the one thing that can keep
    // it out of the list.
    ticket(1, QStringLiteral("Efectivo"), {{"A", 1, 5.80, 16}}, 5.80);
    inserta(QStringLiteral("Tickets en Facturas de Venta"), {{QStringLiteral("Numero Factura"), 1}, {QStringLiteral("Numero Ticket"), 1}});
    EXPECT_TRUE(lee_cierre(base_datos(), 1, Dia).tickets.empty());
}

TEST_F(CierreCajaTest, ATicketSavedAfterTheListWasShownIsInBothTheAmountsAndTheMarksOrInNeither)
{
    dia_habitual();
    // The list as a user would have it on screen, before the other till's ticket exists.
    const CierreCaja mostrado = lee_cierre(base_datos(), 1, Dia);
    // A second connection to the company's file, so that its transaction is separate from that of
    // `base_datos()`.
    ConexionPrivada otra(prueba::ruta_prueba(QStringLiteral("01.MDB")));

    // Another till in the middle of saving a ticket: the closing cannot start, and writes nothing.
    ejecuta(otra, QStringLiteral("BEGIN IMMEDIATE"));
    // Written inside the transaction that BEGIN IMMEDIATE opened. Until the COMMIT that connection
    // holds SQLite's write lock, and no other connection can write.
    ticket(otra, 30, QStringLiteral("Efectivo"), {{"A", 1, 11.60, 16}}, 11.60);
    const QStringList antes = estado();
    {
        prueba::EsperaCorta corta;
        // Any error will do here; what matters is that the close fails and, as checked next,
        // leaves the tables as they were.
        EXPECT_NE(prueba::error_de([] { factura_cierre(base_datos(), 1, Dia); }), 0);
    }
    EXPECT_EQ(estado(), antes);

    // Saved: it is counted and taken in together.
    ejecuta(otra, QStringLiteral("COMMIT"));
    const ResultadoCierre r = factura_cierre(base_datos(), 1, Dia);
    // The close works from its own reading and not from the list shown earlier: 41.20 + 11.60 =
    // 52.80.
    EXPECT_DOUBLE_EQ(r.cierre.efectivo.importe, mostrado.efectivo.importe + 11.60);
    // Ticket 30 must be in the invoice as well as in the amount. Counted but not marked, it would
    // be charged again at the next close.
    EXPECT_EQ(r.facturas[0].tickets, (std::vector<std::int32_t>{1, 4, 30}));
    // The stored receipt has to carry the same 52.80, so that the amount, the invoice and the mark
    // checked below all agree on ticket 30.
    EXPECT_DOUBLE_EQ(primera_fila(QStringLiteral("SELECT \"Importe\" FROM \"Recibos de Clientes\" WHERE \"Factura\" = 1"))
                         .value(QStringLiteral("Importe"))
                         .toDouble(),
                     52.80);
    EXPECT_EQ(primera_fila(QStringLiteral("SELECT \"Documento\" FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" = 30"))
                  .value(QStringLiteral("Documento")),
              QStringLiteral("En Factura nº 1"));
}

TEST_F(CierreCajaTest, AFailureHalfwayLeavesNothingWritten)
{
    dia_habitual();
    // The card invoice's receipt cannot be written: the cash invoice was already in.
    ejecuta(base_datos(), QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON \"Recibos de Clientes\" "
                                         "WHEN NEW.\"Cliente\" = 2 BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // Taken after the trigger is created and before the close, so that any row left over from the
    // cash invoice would show as a difference.
    const QStringList antes = estado();
    QString texto;
    // The error code is the general database one, while the text tells the user that no invoice
    // was saved.
    EXPECT_EQ(prueba::error_de([] { factura_cierre(base_datos(), 1, Dia); }, &texto), nerror::BaseDatos);
    EXPECT_EQ(texto, QStringLiteral("No se han podido escribir las facturas del cierre de caja: no se ha guardado ninguna."));
    // The cash invoice, its lines, links and marks have to be undone along with the card one,
    // since a close is a single unit.
    EXPECT_EQ(estado(), antes);
    ejecuta(base_datos(), QStringLiteral("DROP TRIGGER falla"));
    // Once the obstacle is gone the same close writes both invoices, which shows that the failed
    // attempt left the tickets pending.
    EXPECT_EQ(factura_cierre(base_datos(), 1, Dia).facturas.size(), 2u);
}

}  // namespace
}  // namespace tpv
