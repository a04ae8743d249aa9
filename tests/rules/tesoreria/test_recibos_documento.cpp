// The receipts of a document: the schedule its payment method and party give (due dates moved to
// the payment days, amounts adding up to the total, the company's till, town and state, the
// party's bank), written by the store inside the save with the numbers taken there; an edited
// document's pending receipts laid out again around the paid ones, and a refusal when what was
// collected is more than the new total.
#include "rules/tesoreria/recibos_documento.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/maestros/condiciones_tercero.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/numeros/redondeo.h"
#include "support/documento_prueba.h"
#include "support/error_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <vector>

namespace tpv {
namespace {

// Fixed moment handed to the store's saves, so that what they write does not follow the clock.
const QDateTime Ahora(QDate(2025, 3, 14), QTime(10, 30, 15));
const QString Recibos = QStringLiteral("Recibos de Clientes");

using prueba::error_de;

// Builds a bare receipt for the tests of reparte_pendientes, used both as an instalment of the
// schedule and, with pagado true, as a collected one. The two are matched by orden, so a paid
// receipt must carry the order of the instalment it covers.
MovimientoTesoreria plazo(int orden, const QDate& vence, double importe, bool pagado = false)
{
    MovimientoTesoreria m;
    m.orden = orden;
    m.fecha = vence;
    m.importe = importe;
    m.pagado = pagado;
    m.numero = 50 + orden;  // a proposal the layout must not keep
    return m;
}

// Fixture with an open company, one payment method in thirds and one customer with payment days
// and a bank. The tests change the company's variables or add rows on top of this, and their
// expected figures depend on the values set here.
class RecibosDocumento : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // Goes first: the variables and rows below need the company that the base class opens.
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        // The decimals follow the document's currency: receipts in currency 2 are shared out in
        // cents, and those in currency 1 in whole pesetas.
        vp().DecimalesEuros = 2;
        vp().DecimalesPesetas = 0;
        vp().DecimalesCantidades = 2;
        vp().EstadoRecibos = QStringLiteral("Pendiente");
        // Kept different from the till for payments that a later test sets, so that a receipt sent
        // to the wrong till shows.
        vp().CajaRecibos = 3;
        inserta(QStringLiteral("Datos Empresa"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Poblacion"), QStringLiteral("Logroño")}});
        // Method 1 and customer 7 are what documento uses by default, so most tests get three
        // instalments moved to day 5 or 20.
        forma_pago(1, {30, 60, 90}, {33.33, 33.33, 33.34});
        // The bank's postal code is stored here on purpose: the schedule must leave it out of the
        // receipt while it copies the other bank fields.
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Cliente con banco"),
                      {{QStringLiteral("Dia Pago 1"), 5},
                       {QStringLiteral("Dia Pago 2"), 20},
                       {QStringLiteral("Banco"), QStringLiteral("Caja Rural")},
                       {QStringLiteral("Domicilio Banco"), QStringLiteral("Calle Mayor 1")},
                       {QStringLiteral("Codigo Postal Banco"), 26001},
                       {QStringLiteral("Entidad"), QStringLiteral("3008")},
                       {QStringLiteral("Sucursal"), QStringLiteral("0101")},
                       {QStringLiteral("DC"), QStringLiteral("12")},
                       {QStringLiteral("Cuenta"), QStringLiteral("0123456789")}});
        prueba::asegura_articulo(QStringLiteral("A"), 100);
    }

    // Inserts the method straight into its table, without checking the percentages, so codigo must
    // not be in use yet. Empty lists give a method of no instalments.
    static void forma_pago(int codigo, const std::vector<int>& dias, const std::vector<double>& porcentajes)
    {
        QVariantMap v{{QStringLiteral("Codigo"), codigo},
                      {QStringLiteral("Nombre"), QStringLiteral("Forma %1").arg(codigo)},
                      {QStringLiteral("Numero Pagos"), int(dias.size())}};
        for (std::size_t k = 0; k < dias.size(); ++k) {
            // The columns are numbered from 1 and the vectors from 0; the columns of instalments
            // the method does not have are left out of the row.
            v.insert(QStringLiteral("Dias Pago %1").arg(k + 1), dias[k]);
            v.insert(QStringLiteral("Porcentaje Pago %1").arg(k + 1), porcentajes[k]);
        }
        inserta(QStringLiteral("Formas de Pago"), v);
    }
    // A tax-free document of `importe` in one line of article "A" (so the total is `importe`).
    static prueba::DocumentoPrueba documento(const QString& tipo, double importe, int forma = 1, int cliente = 7)
    {
        prueba::DocumentoPrueba d(tipo, cliente);
        d.campo(QStringLiteral("Forma de Pago"), forma).linea(QStringLiteral("A"), 1, importe, 0);
        return d;
    }
    // A receipt of some other document, numbered `numero`.
    static void recibo_ajeno(const QString& tabla, std::int32_t numero)
    {
        MovimientoTesoreria m;
        m.numero = numero;
        // Belongs to a document the tests do not use, so it never turns up among the receipts
        // under test. Its purpose is to raise the highest number in the table: after a foreign
        // receipt 120, the next one is 121.
        m.documento = 999;
        m.importe = 1;
        guarda_movimiento(base_datos(), tabla, m, true);
    }
    static void paga(const QString& tabla, std::int32_t numero)
    {
        // The receipt must exist, since the result of the lookup is dereferenced without a check.
        // The whole receipt is read and written back with just the paid mark changed; the false at
        // the end rewrites the row where recibo_ajeno passes true to add one.
        MovimientoTesoreria m = *lee_movimiento(base_datos(), tabla, numero);
        m.pagado = true;
        guarda_movimiento(base_datos(), tabla, m, false);
    }
    // Takes the amounts in the order of the receipts, so comparing the result with a list also
    // checks the order of the instalments. numeros does the same for their numbers.
    static std::vector<double> importes(const std::vector<MovimientoTesoreria>& r)
    {
        std::vector<double> v;
        for (const MovimientoTesoreria& m : r)
            v.push_back(m.importe);
        return v;
    }
    static std::vector<std::int32_t> numeros(const std::vector<MovimientoTesoreria>& r)
    {
        std::vector<std::int32_t> v;
        for (const MovimientoTesoreria& m : r)
            v.push_back(m.numero);
        return v;
    }
    // Text snapshot of what a save of this type can touch: stock, headers, lines and receipts.
    // Taken before and after a refused save, two equal snapshots show that nothing was left half
    // written.
    static QStringList estado(const TipoDocumento& t)
    {
        QStringList r;
        // Each query is ordered, otherwise the same rows returned in another order would look like
        // a change.
        for (const QString& sql : {QStringLiteral("SELECT \"Referencia\", \"Stock\" FROM \"Articulos\" ORDER BY 1"),
                                   QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"Numero\"").arg(t.cabecera),
                                   QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"Numero\", \"Linea\"").arg(t.lineas),
                                   QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t.tabla_tesoreria)})
            r << prueba::filas_texto(sql);
        return r;
    }
};

TEST_F(RecibosDocumento, TheScheduleGivesEachInstalmentItsDueDateShareAndTheCompanysAndPartysData)
{
    recibo_ajeno(Recibos, 120);
    Documento d = documento(TipoFacturasVenta, 10).numero(27).fecha(QDate(2004, 3, 15));
    // The total is an argument of its own and is not taken from the lines, which lets the calls at
    // the end share out 100 and 1001 with this same document of 10. The plan just proposes numbers
    // after the foreign receipt 120; the final ones are taken by the store when it saves.
    const std::vector<MovimientoTesoreria> plan = plan_recibos(base_datos(), d, 10);
    ASSERT_EQ(plan.size(), 3u);
    // 14-04, 14-05 and 13-06 moved to the customer's day 20; 10,00 in thirds: the last takes the cent.
    const QDate vencimientos[] = {QDate(2004, 4, 20), QDate(2004, 5, 20), QDate(2004, 6, 20)};
    EXPECT_EQ(importes(plan), (std::vector<double>{3.33, 3.33, 3.34}));
    EXPECT_EQ(numeros(plan), (std::vector<std::int32_t>{121, 122, 123}));  // a proposal
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const MovimientoTesoreria& m = plan[std::size_t(k)];
        EXPECT_EQ(m.orden, k + 1);
        EXPECT_EQ(m.fecha, vencimientos[k]);
        EXPECT_EQ(m.documento, 27);
        EXPECT_EQ(m.tercero, 7);
        EXPECT_EQ(m.caja, 3);
        EXPECT_EQ(m.moneda, 2);
        EXPECT_EQ(m.fecha_libramiento, QDate(2004, 3, 15));
        EXPECT_EQ(m.lugar_libramiento, QStringLiteral("Logroño"));
        EXPECT_EQ(m.descripcion, QStringLiteral("Cobro Factura nº 27 del 15-03-2004"));
        EXPECT_EQ(m.clausulas, QStringLiteral(" "));
        EXPECT_FALSE(m.pagado);
        // The party's bank, without the bank's address fields the receipts window keeps.
        EXPECT_EQ(m.banco, (QVariantMap{{QStringLiteral("Banco"), QStringLiteral("Caja Rural")},
                                        {QStringLiteral("Domicilio Banco"), QStringLiteral("Calle Mayor 1")},
                                        {QStringLiteral("Entidad"), QStringLiteral("3008")},
                                        {QStringLiteral("Sucursal"), QStringLiteral("0101")},
                                        {QStringLiteral("DC"), QStringLiteral("12")},
                                        {QStringLiteral("Cuenta"), QStringLiteral("0123456789")}}));
    }
    // 100,00 needs no adjustment; 1.001 pesetas keep whole pesetas.
    EXPECT_EQ(importes(plan_recibos(base_datos(), d, 100)), (std::vector<double>{33.33, 33.33, 33.34}));
    // With the document in pesetas the same percentages round to whole units: 33.33 % of 1001 is
    // 333.63, which gives 334 twice and leaves 333 for the last.
    d.cabecera.moneda = 1;
    EXPECT_EQ(importes(plan_recibos(base_datos(), d, 1001)), (std::vector<double>{334, 334, 333}));
}

TEST_F(RecibosDocumento, PaymentDaysMoveTheDueDates)
{
    // dias gives the computed date and the two payment days then move it. Fifteen March plus 26
    // days is 10-04; day 31 does not exist in April, so the receipt falls due on the 30th. Twenty
    // December is past both 5 and 10, so it goes to 5 January.
    const struct {
        const char* nombre;
        int dias;
        int dia1, dia2;
        QDate fecha, vence;
    } casos[] = {
        {"14-04 to the second day", 30, 5, 20, QDate(2004, 3, 15), QDate(2004, 4, 20)},
        {"past both days: the first of next month", 30, 5, 10, QDate(2004, 3, 15), QDate(2004, 5, 5)},
        {"a day April lacks gives its last day", 26, 31, 0, QDate(2004, 3, 15), QDate(2004, 4, 30)},
        {"December past both days: January", 0, 5, 10, QDate(2004, 12, 20), QDate(2005, 1, 5)},
        {"no payment days: unmoved", 30, 0, 0, QDate(2004, 3, 15), QDate(2004, 4, 14)},
    };
    int forma = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new code in each round, from 11 on, because the methods of the earlier rounds stay in
        // the table.
        forma_pago(++forma, {c.dias}, {100});
        // Customer 7 is changed in place, so each round also depends on the schedule taking the
        // party's current days and not those of the round before.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Dia Pago 1\" = ?, \"Dia Pago 2\" = ? WHERE \"Codigo\" = 7"),
                {c.dia1, c.dia2});
        const std::vector<MovimientoTesoreria> plan =
            plan_recibos(base_datos(), documento(TipoFacturasVenta, 10, forma).fecha(c.fecha), 10);
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(plan[0].fecha, c.vence);
    }
}

TEST_F(RecibosDocumento, NoMethodGivesNoReceiptAndNoPartyGivesNoStateNorBank)
{
    forma_pago(2, {}, {});
    const struct {
        const char* nombre;
        // A QVariant, because the field has to hold an empty text in one case and a number in the
        // others.
        QVariant forma;
        std::size_t recibos;
    } sin_plan[] = {{"empty method", QString(), 0}, {"unknown method", 99, 0}, {"no instalments", 2, 0}};
    for (const auto& c : sin_plan) {
        SCOPED_TRACE(c.nombre);
        Documento d = documento(TipoFacturasVenta, 10);
        pon_campo(d.cabecera, QStringLiteral("Forma de Pago"), c.forma);
        EXPECT_EQ(plan_recibos(base_datos(), d, 10).size(), c.recibos);
    }
    // The company's state is given only where the party is stored; a missing party leaves the
    // due date unmoved and the bank empty.
    vp().EstadoRecibos = QStringLiteral("Pagado");
    // An instalment at 0 days for a customer without payment days falls due on the document's own
    // date, which lets the company's state \"Pagado\" reach the receipt.
    forma_pago(3, {0}, {100});
    inserta_parte(QStringLiteral("Clientes"), 9, QStringLiteral("Sin días de pago"));
    Documento al_contado = documento(TipoFacturasVenta, 10, 3, 9).fecha(QDate(2004, 3, 15));
    EXPECT_TRUE(plan_recibos(base_datos(), al_contado, 10).at(0).pagado);
    Documento d = documento(TipoFacturasVenta, 10).fecha(QDate(2004, 3, 15));
    // No customer has this code. The schedule still gives its three receipts and keeps the code in
    // them, with the first at 14-04 because there are no payment days to move it to the 20th.
    d.cabecera.tercero = 4711;
    const std::vector<MovimientoTesoreria> plan = plan_recibos(base_datos(), d, 10);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_FALSE(plan[0].pagado);
    EXPECT_EQ(plan[0].fecha, QDate(2004, 4, 14));
    EXPECT_TRUE(plan[0].banco.isEmpty());
    EXPECT_EQ(plan[0].tercero, 4711);
    // A type without a treasury table has no schedule.
    EXPECT_TRUE(plan_recibos(base_datos(), documento(TipoAlbaranesVenta, 10), 10).empty());
}

// A receipt due after its document cannot have been collected with it: with the company's
// receipts "Pagado", an instalment at 0 days is paid, and one due later (a direct debit at 30
// days, a customer's payment day that moves it on) waits, in sales and in purchases alike.
TEST_F(RecibosDocumento, AnInstalmentDueAfterTheDocumentWaitsWhateverTheCompanysState)
{
    vp().EstadoRecibos = QStringLiteral("Pagado");
    // Two halves, one due at once and one 30 days on, so a single schedule shows both a receipt
    // that takes the company's state and one that waits.
    forma_pago(4, {0, 30}, {50, 50});
    // Customer 9 and supplier 7 have no payment days and keep 15-03 and 14-04. Customer 7 has 5
    // and 20, which move 15-03 to 20-03: that is later than the document, so even the instalment
    // at 0 days is pending.
    inserta_parte(QStringLiteral("Clientes"), 9, QStringLiteral("Sin días de pago"));
    inserta_parte(QStringLiteral("Proveedores"), 7, QStringLiteral("Proveedor"));
    const struct {
        const QString& tipo;
        int tercero;
        std::vector<bool> pagados;
        std::vector<QDate> vencimientos;
    } casos[] = {
        {TipoFacturasVenta, 9, {true, false}, {QDate(2004, 3, 15), QDate(2004, 4, 14)}},
        // The customer's payment days (5 and 20) move even the first one on.
        {TipoFacturasVenta, 7, {false, false}, {QDate(2004, 3, 20), QDate(2004, 4, 20)}},
        {TipoFacturasCompra, 7, {true, false}, {QDate(2004, 3, 15), QDate(2004, 4, 14)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString() + " " + std::to_string(c.tercero));
        const Documento d = documento(c.tipo, 10, 4, c.tercero).fecha(QDate(2004, 3, 15));
        const std::vector<MovimientoTesoreria> plan = plan_recibos(base_datos(), d, 10);
        ASSERT_EQ(plan.size(), 2u);
        // The date is checked next to the state because the state depends on it: a receipt is paid
        // here when its final due date, after the payment days, is the document's date.
        for (std::size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].pagado, c.pagados[i]) << i;
            EXPECT_EQ(plan[i].fecha, c.vencimientos[i]) << i;
        }
    }
}

// The payment methods and the company's town are kept between schedules while their tables are
// as they were: a change of either, through this connection or another till's, is what the next
// schedule takes.
TEST_F(RecibosDocumento, AChangedPaymentMethodOrCompanyTownIsWhatTheNextScheduleTakes)
{
    // Builds a new document on each call, so what could survive from one schedule to the next is
    // what the rules themselves keep, not something held by the document.
    const auto plan = [] {
        return plan_recibos(base_datos(), documento(TipoFacturasVenta, 10).fecha(QDate(2004, 3, 15)), 10);
    };
    // This first schedule reads the method and the town; without it there would be nothing kept
    // for the changes below to outdate.
    ASSERT_EQ(plan().size(), 3u);
    EXPECT_EQ(plan()[0].lugar_libramiento, QStringLiteral("Logroño"));
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Formas de Pago\" SET \"Numero Pagos\" = 1, \"Porcentaje Pago 1\" = 100 "
                                         "WHERE \"Codigo\" = 1"));
    EXPECT_EQ(importes(plan()), (std::vector<double>{10}));
    // A deleted method must give no receipts instead of the last known ones. The same code is then
    // inserted again with other terms, which must not bring back the old thirds or the single
    // payment.
    ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Formas de Pago\""));
    EXPECT_TRUE(plan().empty());
    forma_pago(1, {30, 60}, {50, 50});
    EXPECT_EQ(importes(plan()), (std::vector<double>{5, 5}));

    // A second connection to the same database plays the other till: its changes are not made
    // through base_datos(), so they have to be noticed in another way than the ones above.
    ConexionPrivada otra(base_datos().databaseName());
    ejecuta(otra.db(), QStringLiteral("UPDATE \"Datos Empresa\" SET \"Poblacion\" = 'Haro'"));
    ejecuta(otra.db(), QStringLiteral("UPDATE \"Formas de Pago\" SET \"Dias Pago 2\" = 90 WHERE \"Codigo\" = 1"));
    const std::vector<MovimientoTesoreria> p = plan();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].lugar_libramiento, QStringLiteral("Haro"));
    EXPECT_EQ(p[1].fecha, QDate(2004, 6, 20));  // 90 days on, moved to the customer's day 20
}

// A save right after the window read its party takes the party's days and bank as that read
// gave them, the same as its own read gives, and reads again once the party may have changed:
// through this connection or another, or deleted (then the save is refused).
TEST_F(RecibosDocumento, APartyReadJustBeforeTheScheduleIsTakenAsReadOnlyWhileItStays)
{
    // The bank code is stored as null to compare how the two ways of reading the party hand over
    // an empty field.
    inserta_parte(QStringLiteral("Clientes"), 9, QStringLiteral("Sin banco"), {{QStringLiteral("Entidad"), QVariant()}});
    const auto plan = [](int cliente) {
        return plan_recibos(base_datos(), documento(TipoFacturasVenta, 10, 1, cliente).fecha(QDate(2004, 3, 15)), 10);
    };
    const auto bancos = [](const std::vector<MovimientoTesoreria>& p) {
        std::vector<QVariantMap> r;
        for (const MovimientoTesoreria& m : p)
            r.push_back(m.banco);
        return r;
    };
    for (const int cliente : {7, 9}) {
        SCOPED_TRACE(cliente);
        // The order of these three steps is the test: a schedule that reads the party by itself,
        // then the read the window makes, then a schedule that may take that read. Both schedules
        // must agree on bank and dates.
        const std::vector<MovimientoTesoreria> leido = plan(cliente);
        ASSERT_TRUE(lee_condiciones_tercero(base_datos(), QStringLiteral("Clientes"), cliente).existe);
        const std::vector<MovimientoTesoreria> tras_la_ventana = plan(cliente);
        EXPECT_EQ(bancos(tras_la_ventana), bancos(leido));
        for (std::size_t k = 0; k < leido.size(); ++k)
            EXPECT_EQ(tras_la_ventana[k].fecha, leido[k].fecha) << k;
    }
    // Compared as a QVariant: a key missing from the map would give an invalid value, which is not
    // the same as the empty text expected for the null column.
    EXPECT_EQ(plan(9).at(0).banco.value(QStringLiteral("Entidad")), QVariant(QString()));

    // Reads the party again just before changing it, so that a recent read exists for the schedule
    // to discard. The same preparation is repeated before the change through the other connection.
    lee_condiciones_tercero(base_datos(), QStringLiteral("Clientes"), 7);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Banco\" = 'Otro', \"Dia Pago 2\" = 0 WHERE \"Codigo\" = 7"));
    std::vector<MovimientoTesoreria> p = plan(7);
    EXPECT_EQ(p.at(0).banco.value(QStringLiteral("Banco")), QStringLiteral("Otro"));
    EXPECT_EQ(p.at(0).fecha, QDate(2004, 5, 5));  // 14-04 past day 5: the 5th of May

    ConexionPrivada otra(base_datos().databaseName());
    lee_condiciones_tercero(base_datos(), QStringLiteral("Clientes"), 7);
    ejecuta(otra.db(), QStringLiteral("UPDATE \"Clientes\" SET \"Banco\" = 'Tercero' WHERE \"Codigo\" = 7"));
    EXPECT_EQ(plan(7).at(0).banco.value(QStringLiteral("Banco")), QStringLiteral("Tercero"));

    AlmacenDocumentos facturas(base_datos(), tipo_documento(TipoFacturasVenta));
    // The deletion is made once through this connection and once through the other. The first
    // round leaves customer 11 deleted, so the second can insert the same code again.
    for (const bool desde_otra : {false, true}) {
        SCOPED_TRACE(desde_otra);
        inserta_parte(QStringLiteral("Clientes"), 11, QStringLiteral("Se va"));
        Documento d = documento(TipoFacturasVenta, 10, 1, 11);
        // Must come before the deletion: the save then has a recent read saying that the customer
        // exists, and has to refuse the document all the same.
        ASSERT_TRUE(lee_condiciones_tercero(base_datos(), QStringLiteral("Clientes"), 11).existe);
        ejecuta(desde_otra ? otra.db() : base_datos(), QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" = 11"));
        QString texto;
        EXPECT_EQ(prueba::error_de([&] { facturas.guarda(d, true); }, &texto), ErrorDocumentoSinTercero);
        EXPECT_EQ(texto, QStringLiteral("Cliente. El código 11 no existe."));
    }
}

TEST(DescripcionRecibo, EachTypeNamesItsCollectionOrPayment)
{
    // Sales give a collection and purchases a payment, and the document's kind is named as Factura
    // or Nota. The function needs just the type, the number and the date, so this test works
    // without an open company.
    const struct {
        const QString& tipo;
        const char* texto;
    } casos[] = {
        {TipoFacturasVenta, "Cobro Factura nº 27 del 14-01-2005"},
        {TipoNotasVenta, "Cobro Nota nº 27 del 14-01-2005"},
        {TipoFacturasCompra, "Pago Factura nº 27 del 14-01-2005"},
        {TipoNotasCompra, "Pago Nota nº 27 del 14-01-2005"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(descripcion_recibo(tipo_documento(c.tipo), 27, QDate(2005, 1, 14)), QString::fromUtf8(c.texto));
}

TEST(RepartePendientes, ThePendingAmountGoesToTheInstalmentsNoPaidReceiptHolds)
{
    const QDate d1(2025, 4, 1), d2(2025, 5, 1), d3(2025, 6, 1), hoy(2025, 3, 1);
    const std::vector<MovimientoTesoreria> plan{plazo(1, d1, 40), plazo(2, d2, 30), plazo(3, d3, 30)};
    // Supplies what the schedule cannot: when no instalment is left to copy from, the receipt
    // takes the date set here.
    MovimientoTesoreria modelo;
    modelo.fecha = hoy;
    struct Fila {
        int orden;
        QDate vence;
        double importe;
    };
    // What is shared is the total less what was collected, in proportion to the free instalments.
    // With 40 paid of a new total of 70, the 30 left go to two equal instalments as 15 and 15. In
    // the rounding case 10.01 is left: 33.33 parts of 66.67 give 5.00 and the last takes 5.01.
    // With every instalment paid, the extra 30 goes to a new order 4 on the last due date.
    const struct {
        const char* nombre;
        std::vector<MovimientoTesoreria> plan;
        std::vector<MovimientoTesoreria> cobrados;
        double total;
        std::vector<Fila> pendientes;
    } casos[] = {
        {"nothing paid: the schedule as it is", plan, {}, 100, {{1, d1, 40}, {2, d2, 30}, {3, d3, 30}}},
        {"the first paid: the rest shared as the schedule shares it", plan, {plazo(1, d1, 40, true)}, 70,
         {{2, d2, 15}, {3, d3, 15}}},
        {"paid as much as the total: nothing pending", plan, {plazo(1, d1, 40, true)}, 40, {}},
        {"every instalment paid: one more after them", plan,
         {plazo(1, d1, 40, true), plazo(2, d2, 30, true), plazo(3, d3, 30, true)}, 130, {{4, d3, 30}}},
        {"no schedule left: one receipt due on the document's date", {}, {plazo(1, d1, 50, true)}, 80, {{2, hoy, 30}}},
        {"free instalments of 0 %: the last takes it all", {plazo(1, d1, 100), plazo(2, d2, 0)},
         {plazo(1, d1, 60, true)}, 100, {{2, d2, 40}}},
        {"rounding: the last takes the cent", {plazo(1, d1, 33.33), plazo(2, d2, 33.33), plazo(3, d3, 33.34)},
         {plazo(1, d1, 10, true)}, 20.01, {{2, d2, 5}, {3, d3, 5.01}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::vector<MovimientoTesoreria> r = reparte_pendientes(c.plan, c.cobrados, modelo, c.total, 2);
        ASSERT_EQ(r.size(), c.pendientes.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].orden, c.pendientes[i].orden);
            EXPECT_EQ(r[i].fecha, c.pendientes[i].vence);
            EXPECT_DOUBLE_EQ(r[i].importe, c.pendientes[i].importe);
            // The instalments of the schedule come in with numbers from 51 on; the result must
            // drop them, since the number is taken when the receipt is written.
            EXPECT_EQ(r[i].numero, 0);
            EXPECT_FALSE(r[i].pagado);
        }
    }
}

// ---------------------------------------------------------------- written by the store

TEST_F(RecibosDocumento, ANewDocumentsReceiptsAreNumberedInsideItsSave)
{
    const OpcionesGuardado plazos{.recibos = RecibosGuardado::Plazos};
    const struct {
        const QString& tipo;
        const char* descripcion;  // "%1" the number
    } casos[] = {{TipoFacturasVenta, "Cobro Factura nº %1 del 14-03-2025"},
                 {TipoNotasVenta, "Cobro Nota nº %1 del 14-03-2025"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        const TipoDocumento& t = tipo_documento(c.tipo);
        // Each type has its own treasury table, so the foreign receipt goes into the one under
        // test and its numbering starts from 121 in both rounds.
        recibo_ajeno(t.tabla_tesoreria, 120);
        AlmacenDocumentos almacen(base_datos(), t);
        documento(c.tipo, 10).guarda();  // takes number 1: the next one typed as 1 gets 2
        Documento d = documento(c.tipo, 10).numero(1);
        // The document's number changes from 1 to 2 during the save, and the receipts must carry
        // the final one, in their document field as well as in the description. That is why they
        // cannot be written as they were planned beforehand.
        const ResultadoGuardado r = almacen.guarda(d, true, plazos, Ahora);
        ASSERT_EQ(r.numero, 2);
        const std::vector<MovimientoTesoreria> guardados = recibos_documento(base_datos(), t.tabla_tesoreria, 2);
        // What the save returns must equal what a fresh read of the table gives, numbers included,
        // so a caller can use the result without reading again.
        EXPECT_EQ(guardados, r.recibos);
        EXPECT_EQ(numeros(guardados), (std::vector<std::int32_t>{121, 122, 123}));
        EXPECT_EQ(importes(guardados), (std::vector<double>{3.33, 3.33, 3.34}));
        for (int k = 0; k < 3; ++k) {
            const MovimientoTesoreria& m = guardados[std::size_t(k)];
            EXPECT_EQ(m.orden, k + 1);
            EXPECT_EQ(m.documento, 2);
            EXPECT_EQ(m.caja, 3);
            EXPECT_EQ(m.clausulas, QStringLiteral(" "));
            EXPECT_EQ(m.descripcion, QString::fromUtf8(c.descripcion).arg(2));
        }
        // The number field of notes' collections is their own.
        EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT MIN(\"%1\") FROM \"%2\" WHERE \"Factura\" = 2")
                                                .arg(tabla_tesoreria_de(t.tabla_tesoreria).numero, t.tabla_tesoreria))
                      .toInt(),
                  121);
        // The next document's receipts follow on.
        Documento otro = documento(c.tipo, 20);
        // The numbering goes on from 123, the last receipt written, across documents. The document
        // saved first in this round left no receipts and used up no numbers.
        EXPECT_EQ(numeros(almacen.guarda(otro, true, plazos, Ahora).recibos), (std::vector<std::int32_t>{124, 125, 126}));
        // The ticket's save, and a conversion's, write none.
        Documento sin = documento(c.tipo, 30);
        // This overload takes no options, and without them a save lays out no receipts, even
        // though the document has a payment method that would give three.
        EXPECT_TRUE(almacen.guarda(sin, true, Ahora).recibos.empty());
        EXPECT_TRUE(recibos_documento(base_datos(), t.tabla_tesoreria, sin.cabecera.numero).empty());
    }
}

// Collections go to the receipts' till, payments to the payments' till; a payment carries the
// supplier's payment days and bank as a collection carries the customer's.
TEST_F(RecibosDocumento, PaymentsTakeThePaymentsTillAndTheSuppliersDaysAndBank)
{
    // Till 4 for payments against the 3 set for collections in SetUp, so the expected till tells
    // which of the two was used.
    vp().CajaPagos = 4;
    forma_pago(3, {30, 60}, {50, 50});
    // The supplier has the same code 7 and the same days as the customer but another bank, so only
    // the bank's name tells whether the party was read from the right table.
    inserta_parte(QStringLiteral("Proveedores"), 7, QStringLiteral("Proveedor con banco"),
                  {{QStringLiteral("Dia Pago 1"), 5},
                   {QStringLiteral("Dia Pago 2"), 20},
                   {QStringLiteral("Banco"), QStringLiteral("Banco del Norte")},
                   {QStringLiteral("Entidad"), QStringLiteral("0049")},
                   {QStringLiteral("Cuenta"), QStringLiteral("9876543210")}});
    const OpcionesGuardado plazos{.recibos = RecibosGuardado::Plazos};
    const struct {
        const QString& tipo;
        std::int32_t caja;
        const char* descripcion;
        const char* banco;
    } casos[] = {{TipoFacturasVenta, 3, "Cobro Factura nº 12 del 20-01-2005", "Caja Rural"},
                 {TipoFacturasCompra, 4, "Pago Factura nº 12 del 20-01-2005", "Banco del Norte"},
                 {TipoNotasCompra, 4, "Pago Nota nº 12 del 20-01-2005", "Banco del Norte"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        const TipoDocumento& t = tipo_documento(c.tipo);
        // Method 3 has two halves at 30 and 60 days. The number 12 can be repeated in each round
        // because the types are different, and it is also what the description must show.
        Documento d = documento(c.tipo, 100, 3).numero(12).fecha(QDate(2005, 1, 20));
        AlmacenDocumentos(base_datos(), t).guarda(d, true, plazos, Ahora);
        const std::vector<MovimientoTesoreria> guardados = recibos_documento(base_datos(), t.tabla_tesoreria, 12);
        ASSERT_EQ(guardados.size(), 2u);
        // 19-02 and 21-03 moved to the days 20 and 5 (of the next month).
        EXPECT_EQ(guardados[0].fecha, QDate(2005, 2, 20));
        EXPECT_EQ(guardados[1].fecha, QDate(2005, 4, 5));
        EXPECT_EQ(importes(guardados), (std::vector<double>{50, 50}));
        for (const MovimientoTesoreria& m : guardados) {
            EXPECT_EQ(m.caja, c.caja);
            EXPECT_EQ(m.tercero, 7);
            EXPECT_EQ(m.descripcion, QString::fromUtf8(c.descripcion));
            EXPECT_EQ(m.lugar_libramiento, QStringLiteral("Logroño"));
            EXPECT_EQ(m.fecha_libramiento, QDate(2005, 1, 20));
            EXPECT_EQ(m.clausulas, QStringLiteral(" "));
            EXPECT_EQ(m.banco.value(QStringLiteral("Banco")).toString(), QString::fromUtf8(c.banco));
        }
    }
}

TEST_F(RecibosDocumento, AnEditedDocumentLaysOutItsPendingReceiptsAgainAndKeepsThePaidOnes)
{
    forma_pago(2, {0}, {100});
    const OpcionesGuardado plazos{.recibos = RecibosGuardado::Plazos};
    const TipoDocumento& t = tipo_documento(TipoFacturasVenta);
    AlmacenDocumentos almacen(base_datos(), t);
    prueba::asegura_tercero(t, 8);
    // Each case saves an invoice of 100, may pay its first receipt, edits it and checks all its
    // receipts. With the total at 130 and 33.33 paid, 96.67 is left and is shared as 48.33 and
    // 48.34. A change of customer lays the pending ones out again as well, so the amount typed by
    // hand is lost there but survives a change of remark.
    const struct {
        const char* nombre;
        bool paga_primero;
        // Applied to a copy of the saved document, so the original remains available as the state
        // before the edit.
        std::function<void(Documento&)> cambio;
        std::vector<std::int32_t> numeros;
        std::vector<double> importes;
        std::vector<bool> pagados;
    } casos[] = {
        {"a new total, the first receipt paid", true, [](Documento& d) { d.lineas[0].precio = 130; }, {1, 2, 3},
         {33.33, 48.33, 48.34}, {true, false, false}},
        {"a new total, nothing paid", false, [](Documento& d) { d.lineas[0].precio = 10; }, {1, 2, 3},
         {3.33, 3.33, 3.34}, {false, false, false}},
        {"another payment method: the numbers freed are used first", false,
         [](Documento& d) { pon_campo(d.cabecera, QStringLiteral("Forma de Pago"), 2); }, {1}, {100}, {false}},
        {"another customer", true, [](Documento& d) { d.cabecera.tercero = 8; }, {1, 2, 3}, {33.33, 33.33, 33.34},
         {true, false, false}},
        {"a remark only: the receipts stay as they are", false,
         [](Documento& d) { pon_campo(d.cabecera, QStringLiteral("Observaciones"), QStringLiteral("otra")); },
         {1, 2, 3}, {33.33, 33.33, 1}, {false, false, false}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Empties the table so that the numbers start at 1 in each case; the expected numbers, and
        // the receipts 1 and 3 touched below, depend on it.
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Recibos de Clientes\""));
        Documento d = documento(TipoFacturasVenta, 100);
        almacen.guarda(d, true, plazos, Ahora);
        if (c.paga_primero)
            paga(Recibos, 1);
        // An amount the operator changed in the receipts window: kept unless something the
        // schedule depends on changed.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Recibos de Clientes\" SET \"Importe\" = 1 WHERE \"Numero Recibo\" = 3"));
        // Read after the payment and before the edit: the paid receipt must come through the save
        // equal in all its fields, not just in number and amount.
        const MovimientoTesoreria primero = *lee_movimiento(base_datos(), Recibos, 1);
        Documento cambio = d;
        c.cambio(cambio);
        // The last argument is the document before the edit; comparing it with the new one tells
        // whether the total, the method or the party changed, which decides if the pending
        // receipts are laid out again.
        almacen.guarda(cambio, false, plazos, Ahora, d);
        const std::vector<MovimientoTesoreria> r = recibos_documento(base_datos(), Recibos, d.cabecera.numero);
        EXPECT_EQ(numeros(r), c.numeros);
        EXPECT_EQ(importes(r), c.importes);
        std::vector<bool> pagados;
        for (const MovimientoTesoreria& m : r)
            pagados.push_back(m.pagado);
        EXPECT_EQ(pagados, c.pagados);
        if (c.paga_primero)
            EXPECT_EQ(r.at(0), primero);
        almacen.elimina(d.cabecera.numero, true);
    }
}

TEST_F(RecibosDocumento, AnInvoiceOfADeliveryNoteLaysOutItsReceiptsAgainWhenALineIsAdded)
{
    // Its total before the change comes from the delivery note, read before the lines are written.
    const OpcionesGuardado plazos{.recibos = RecibosGuardado::Plazos};
    // The invoice gets its 100 from this delivery note: its own line names the note and has a
    // price of 0, so adding up the invoice's own prices would give nothing.
    const Documento albaran = prueba::DocumentoPrueba(TipoAlbaranesVenta, 7).linea(QStringLiteral("A"), 1, 100, 0).guarda();
    AlmacenDocumentos almacen(base_datos(), TipoFacturasVenta);
    // Needed for the second save, which modifies an invoice that contains a delivery note.
    almacen.permite_modificar_con_albaranes(true);
    Documento d = prueba::DocumentoPrueba(TipoFacturasVenta, 7)
                      .campo(QStringLiteral("Forma de Pago"), 1)
                      .linea(QStringLiteral("ALBARAN") + QString::number(albaran.cabecera.numero), 0, 0);
    almacen.guarda(d, true, plazos, Ahora);
    EXPECT_EQ(importes(recibos_documento(base_datos(), Recibos, d.cabecera.numero)), (std::vector<double>{33.33, 33.33, 33.34}));
    Documento cambio = d;
    // Borrows a ready line of 50 from another test document. Its line number is cleared next,
    // because the one it had there could coincide with a line of this invoice.
    cambio.lineas.push_back(documento(TipoFacturasVenta, 50).documento().lineas.at(0));
    cambio.lineas.back().linea = 0;
    // The total goes from 100 to 150, so the three pending receipts become 50 each: 33.33 % of 150
    // is 49.995, rounded up twice, and the last takes the 50 left.
    almacen.guarda(cambio, false, plazos, Ahora, d);
    EXPECT_EQ(importes(recibos_documento(base_datos(), Recibos, d.cabecera.numero)), (std::vector<double>{50, 50, 50}));
}

TEST_F(RecibosDocumento, WhatWasCollectedBeyondTheNewTotalRefusesTheSave)
{
    const OpcionesGuardado plazos{.recibos = RecibosGuardado::Plazos};
    const TipoDocumento& t = tipo_documento(TipoFacturasVenta);
    AlmacenDocumentos almacen(base_datos(), t);
    Documento d = documento(TipoFacturasVenta, 100);
    almacen.guarda(d, true, plazos, Ahora);
    // Two receipts of 33.33 make 66.66 collected, which sets the limit for the rest of the test: a
    // total of 50 is below it and one of 66.66 just reaches it.
    paga(Recibos, 1);
    paga(Recibos, 2);
    // Taken after the payments and before the save that is refused, so that it holds exactly what
    // the refusal must leave untouched.
    const QStringList antes = estado(t);
    Documento cambio = d;
    cambio.lineas[0].precio = 50;
    cambio.lineas[0].cantidad = 1;
    QString texto;
    EXPECT_EQ(error_de([&] { almacen.guarda(cambio, false, plazos, Ahora, d); }, &texto), ErrorRecibosCobrados);
    EXPECT_EQ(texto, QStringLiteral("Lo cobrado de la factura de venta nº 1 (66,66) supera su nuevo total (50,00). "
                                    "No se ha guardado ningún cambio."));
    EXPECT_EQ(estado(t), antes);
    // The refusal must also close the transaction it was working in; one left open would swallow
    // the save that follows.
    EXPECT_FALSE(en_transaccion(base_datos()));
    // Exactly what was collected is accepted and leaves nothing pending.
    cambio.lineas[0].precio = 66.66;
    // The same invoice can be saved after the refusal. Nothing is left to collect, so the pending
    // receipt 3 goes and no receipt of 0 takes its place.
    almacen.guarda(cambio, false, plazos, Ahora, d);
    EXPECT_EQ(numeros(recibos_documento(base_datos(), Recibos, 1)), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(RecibosDocumento, ADocumentSavedWithoutReceiptsKeepsNone)
{
    AlmacenDocumentos almacen(base_datos(), tipo_documento(TipoFacturasVenta));
    Documento d = documento(TipoFacturasVenta, 100);
    almacen.guarda(d, true, Ahora);  // as a conversion makes it
    Documento cambio = d;
    cambio.lineas[0].precio = 200;
    // The total doubles and the options ask for a schedule, yet no receipts appear: an edit lays
    // out again the receipts a document has, and does not start a schedule for one saved without
    // them.
    almacen.guarda(cambio, false, OpcionesGuardado{.recibos = RecibosGuardado::Plazos}, Ahora, d);
    EXPECT_TRUE(recibos_documento(base_datos(), Recibos, d.cabecera.numero).empty());
}

TEST_F(RecibosDocumento, ACallersOwnReceiptsGoWithANewDocumentOnly)
{
    // An invoiced ticket: one receipt paid today, no stock moved, the link written by the
    // caller in its own transaction around the save.
    const TipoDocumento& t = tipo_documento(TipoFacturasVenta);
    AlmacenDocumentos almacen(base_datos(), t);
    // Number, document, order and description are left empty because the store fills them in; the
    // rest must reach the table as the caller gives it.
    MovimientoTesoreria pagado;
    pagado.fecha = QDate(2025, 3, 14);
    pagado.fecha_libramiento = QDate(2025, 3, 14);
    pagado.importe = 10;
    pagado.moneda = 2;
    pagado.caja = 5;
    pagado.tercero = 7;
    pagado.pagado = true;
    recibo_ajeno(Recibos, 40);
    Documento d = documento(TipoFacturasVenta, 10).numero(3);
    // Declared outside the block so the checks below run on the result once the transaction has
    // been confirmed.
    ResultadoGuardado r;
    {
        // The caller's transaction wraps the save and the link to the ticket, so that both are
        // kept or neither is. The save has to work inside it without confirming on its own
        // account.
        Transaccion tr(base_datos());
        r = almacen.guarda(d, true, OpcionesGuardado{.recibos = RecibosGuardado::Propios, .recibos_propios = {pagado},
                                                     .mueve_stock = false},
                           Ahora);
        // Written after the save because it needs the number the invoice finally got.
        inserta(QStringLiteral("Tickets en Facturas de Venta"),
                {{QStringLiteral("Numero Factura"), r.numero}, {QStringLiteral("Numero Ticket"), 12}});
        tr.confirma();
    }
    ASSERT_EQ(r.recibos.size(), 1u);
    // The receipt expected is the caller's with four fields filled in: the number after the
    // foreign 40, the invoice, order 1 and the usual description. Comparing it whole also shows
    // that the store changes nothing else, such as till 5, which is not the company's 3.
    MovimientoTesoreria esperado = pagado;
    esperado.numero = 41;
    esperado.documento = 3;
    esperado.orden = 1;
    esperado.descripcion = QStringLiteral("Cobro Factura nº 3 del 14-03-2025");
    EXPECT_EQ(r.recibos[0], esperado);
    EXPECT_EQ(recibos_documento(base_datos(), Recibos, 3), r.recibos);
    // The fixture leaves article A at 100 and the invoice sells one unit, so the stock would be 99
    // if the save had moved it.
    EXPECT_DOUBLE_EQ(valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = 'A'")).toDouble(),
                     100);
    // Asked of a stored document, the caller's list is refused: its receipts are laid out again, not replaced.
    EXPECT_EQ(error_de([&] {
                  almacen.guarda(d, false, OpcionesGuardado{.recibos = RecibosGuardado::Propios, .recibos_propios = {pagado}},
                                 Ahora);
              }),
              nerror::ArgumentoNoValido);
    // The refused call must not have removed or renumbered the receipt stored by the first save.
    EXPECT_EQ(recibos_documento(base_datos(), Recibos, 3), r.recibos);
}

}  // namespace
}  // namespace tpv
