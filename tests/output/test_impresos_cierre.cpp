// The cash close's printouts on the receipt printer: the close, the cash journal and its
// summaries, the sales per article and per family, byte for byte on a FIFO standing for a
// parallel port and on a pseudo-terminal standing for a serial one; the "[Windows]" printer the
// model names; what prints nothing; the ticket dump through the ticket print format; and the
// rules every printout keeps, as a table of cases.
#include "output/impresos_cierre.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "output/claves_dispositivos.h"
#include "output/formatos_prueba.h"
#include "output/puertos_prueba.h"
#include "rules/caja/cierre_caja.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::b;
using prueba::El;
using prueba::PuertoParalelo;
using prueba::PuertoSerie;

// The constants from here to the expected listings build on one another. Within a file they are
// initialised in the order they are defined, so one moved above those it uses would be built from
// strings that do not exist yet.
const QString Estrellas(40, QLatin1Char('*'));
const QString Guiones(40, QLatin1Char('-'));
const QStringList SeisVacias(6, QString());
// These four sequences repeat, as bytes, the settings that SetUp writes as decimal text ("27,64"
// and so on); a change in one place needs the same change in the other.
const QByteArray Inicio = b({27, 64});
const QByteArray Fin = b({27, 100, 3});
const QByteArray Subraya = b({27, 45, 1});
const QByteArray QuitaSubraya = b({27, 45, 0});

// The company block as every printout heads it.
const QStringList Empresa{Estrellas, QStringLiteral("BAZAR PEÑA"), QStringLiteral("C/ Mayor 3"),
                          QStringLiteral("08001  Soria"), QStringLiteral("Soria"), Estrellas};

TicketCierre ticket(std::int32_t numero, const char* forma_pago, double importe)
{
    TicketCierre t;
    t.numero = numero;
    t.forma_pago = QString::fromLatin1(forma_pago);
    // The group is worked out by the program's own rule from the payment text, so a ticket with an
    // empty text lands in whatever group that rule gives it.
    t.grupo = grupo_pago(t.forma_pago);
    t.total = t.importe = importe;
    return t;
}

// The amount and its value in the principal currency start out equal; a caller that wants a
// movement in another currency changes the first afterwards. With en_suma false the movement stays
// in the close's list but is left out of the sums.
MovimientoCierre movimiento(ClaseMovimiento clase, std::int32_t numero, double principal, bool en_suma = true)
{
    MovimientoCierre m;
    m.clase = clase;
    m.numero = numero;
    m.moneda = 2;
    m.importe = m.principal = principal;
    m.en_suma = en_suma;
    return m;
}

// A day of till 1: a cash ticket, a card ticket and one saved without a payment method; two
// receipts, one of them the card customer's; income kept in pesetas (1.664 pts, 10,00 in the
// close), an expense, and the serie B notes.
CierreCaja cierre_ejemplo()
{
    // The sums and totals of this close are written by hand, not computed from its tickets and
    // movements, so a changed row needs its sum, the final balance and the expected listings
    // changed as well.
    CierreCaja c;
    c.caja = 1;
    c.texto_caja = QStringLiteral("1 - CENTRO");
    c.fecha = QDate(2026, 12, 16);
    c.serie_b = true;
    c.tickets = {ticket(12, "Efectivo", 12.50), ticket(13, "Tarjeta", 20), ticket(14, "", 5)};
    c.efectivo = {1, 12.50};
    // Two tickets, 20 + 5: the one without a payment method is counted with the cards.
    c.tarjeta = {2, 25};
    MovimientoCierre ingreso = movimiento(ClaseMovimiento::Ingreso, 3, 10);
    ingreso.moneda = 1;
    // At 166,386 pesetas per euro, 1664 is 10,00 once rounded. The original amount differs from
    // the principal one so that a printout using the wrong field shows up as 1.664,00 in place of
    // 10,00.
    ingreso.importe = 1664;
    c.movimientos = {movimiento(ClaseMovimiento::ReciboCliente, 7, 100),
                     movimiento(ClaseMovimiento::ReciboCliente, 8, 49.25, false),
                     ingreso,
                     movimiento(ClaseMovimiento::CobroNotaVenta, 4, 30),
                     movimiento(ClaseMovimiento::Gasto, 2, 15),
                     movimiento(ClaseMovimiento::PagoNotaCompra, 5, 8)};
    auto suma = [&](ClaseMovimiento k) -> SumaCierre& { return c.sumas[static_cast<int>(k)]; };
    // This count of 2 includes receipt 8, which is kept out of the sum, while the expected listing
    // reads "1 Recibos Clientes". The number printed is therefore that of the receipts added up,
    // not this one.
    suma(ClaseMovimiento::ReciboCliente) = {2, 100};
    suma(ClaseMovimiento::Ingreso) = {1, 10};
    suma(ClaseMovimiento::CobroNotaVenta) = {1, 30};
    suma(ClaseMovimiento::Gasto) = {1, 15};
    suma(ClaseMovimiento::PagoNotaCompra) = {1, 8};
    c.saldo_inicial = 100;
    // Opening balance plus cash in minus cash out: 100 + 12,50 + 100 + 10 + 30 - 15 - 8 = 229,50.
    // Card tickets and receipt 8 take no part in it.
    c.total_disponible = 229.50;
    return c;
}

// The head of the close's printouts for the example.
QStringList cabecera_cierre(const char* titulo)
{
    // Ten lines in all: six of the company, then title, till, date and a blank. The title
    // therefore has index 6, which por_serie is given, and the body starts at 10, which the rules
    // test skips to.
    return Empresa + QStringList{QString::fromUtf8(titulo), QStringLiteral("Caja: 1 - CENTRO"),
                                 QStringLiteral("Fecha: 16-12-2026"), QString()};
}

// The first two entries are the column titles and their rule, and other expected listings take
// them from here by index. In the rows the number ends at column 21 and the amount at column 33.
// Tickets 13 and 14 and receipt 8 are absent because they bring no cash.
const QStringList FilasCierre{
    QStringLiteral("Documento      Numero     Importe"), Guiones,
    QStringLiteral("Ticket Efec.       12       12,50"), QStringLiteral("Recibo              7      100,00"),
    QStringLiteral("Ingreso             3       10,00"), QStringLiteral("Cobro Nota          4       30,00"),
    QStringLiteral("Gasto               2       15,00"), QStringLiteral("Pago Nota           5        8,00")};

// The order matters beyond the printout: entries 6 and 7 are the serie B notes, and the rules test
// cuts exactly those two out to get the listing without serie B. A line added before them would
// move the cut.
const QStringList TotalesMovimientos{
    QStringLiteral("1 Recibos Clientes:        100,00"), QStringLiteral("1 Ingresos:                 10,00"),
    QStringLiteral("0 Pagos Prov.:               0,00"), QStringLiteral("0 Pagos Repr.:               0,00"),
    QStringLiteral("0 Pagos Dep.:                0,00"), QStringLiteral("1 Gastos:                   15,00"),
    QStringLiteral("1 Cobros Notas:             30,00"), QStringLiteral("1 Pagos Notas:               8,00"),
    QStringLiteral("Saldo Inicial Caja:        100,00"), QStringLiteral("Total Disponible:          229,50")};

// Ends with the closing rule and the six blank lines, unlike the ticket totals below, which leave
// both to whoever uses them because movement totals may still follow.
const QStringList TotalesCierre = QStringList{Guiones, QStringLiteral("Totales:"),
                                              QStringLiteral("1 Tickets Efectivo:         12,50")} +
                                  TotalesMovimientos + QStringList{Guiones} + SeisVacias;

// The total adds both groups, 12,50 + 25,00 = 37,50. Only the journal's printouts use this block;
// the close prints its cash line alone.
const QStringList TotalesTickets{Guiones, QStringLiteral("Totales:"), QStringLiteral("1 Tickets Efectivo:         12,50"),
                                 QStringLiteral("2 Tickets Tarjeta:          25,00"),
                                 QStringLiteral("Total Tickets:              37,50")};

// What a serial port gets for lines whose title is line `titulo`: the start sequence, each line
// ending in LF CR with the title underlined after its blanks, the end sequence.
QByteArray por_serie(const QStringList& lineas, int titulo)
{
    QByteArray r = Inicio;
    for (int i = 0; i < lineas.size(); ++i) {
        const QString& l = lineas[i];
        if (i == titulo) {
            const QString t = l.trimmed();
            // The leading blanks go out before the underline is switched on, so that only the
            // words are underlined: thirteen blanks, then the sequence, then "Cierre de Caja".
            // Their number is the length lost by trimming, which holds only while the title has no
            // blanks at its end.
            r += QByteArray(int(l.size() - t.size()), ' ') + Subraya + codifica_dispositivo(t) + QuitaSubraya;
        } else {
            r += codifica_dispositivo(l);
        }
        r += "\n\r";
    }
    return r + Fin;
}

// Gives each test the same currency setup, company record and printer settings, on top of what
// ConFormatos prepares. The tests choose the port or the printer themselves, since that is what
// most of them vary.
class ImpresosCierre : public prueba::ConFormatos {
protected:
    void SetUp() override
    {
        ConFormatos::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesEuros = 2;
        vp().DecimalesPesetas = 0;
        vp().DecimalesTotal = 2;
        vp().DecimalesCantidades = 3;
        vp().DecimalesDescuento = 2;
        // Shown in both currencies on screen: printed in the principal one alone.
        vp().MonedaDual = true;
        // Pesetas per euro. The pesetas ticket in ventas_pendientes and the income in the test of
        // the close as read both depend on this rate for their expected amounts.
        vp().RelacionMonedas = 166.386f;
        vp().ClienteTarjeta = 2;
        vp().ModoBActivo = true;
        // The postal code is stored as the number 8001, and the expected company block shows it as
        // "08001", filled up to five digits.
        inserta(QStringLiteral("Datos Empresa"), {{"Codigo", 1},
                                                  {"Razon Social", "BAZAR PEÑA"},
                                                  {"Domicilio", "C/ Mayor 3"},
                                                  {"Codigo Postal", 8001},
                                                  {"Poblacion", "Soria"},
                                                  {"Provincia", "Soria"}});
        escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("Epson TM-U200"));
        escribe_ajuste(dispositivo::TicketInicioDatos, QStringLiteral("27,64"));
        escribe_ajuste(dispositivo::TicketFinDatos, QStringLiteral("27,100,3"));
        escribe_ajuste(dispositivo::TicketActivaSubrayado, QStringLiteral("27,45,1"));
        escribe_ajuste(dispositivo::TicketQuitaSubrayado, QStringLiteral("27,45,0"));
        // Never sent by these printouts.
        escribe_ajuste(dispositivo::TicketCortePapel, QStringLiteral("29,86,66,0"));
    }
    void TearDown() override
    {
        ConFormatos::TearDown();
        // These variables live outside the fixture, so they are put back to their defaults;
        // otherwise the next test would start with this currency setup.
        vp() = {};
    }

    // Pending tickets of tills 1 and 2 over three days, one in pesetas, a refund; tickets the
    // summaries leave out (invoiced, taken into an invoice, deferred); lines of an article that
    // does not exist and of one whose family does not.
    static void ventas_pendientes()
    {
        // Registers an article with the family it belongs to. Reference ZZ gets no short
        // description and a family that is not created below, so it appears among the articles as
        // a row without a name and is missing from the families.
        const auto articulo = [](const char* ref, const char* desc, int familia) {
            inserta(QStringLiteral("Articulos"), {{"Referencia", ref}, {"Descripcion Corta", desc}, {"Familia", familia}});
        };
        articulo("PAN", "PAN BARRA", 1);
        articulo("FRU", "MANZANA GOLDEN DE SORIA EXTRA", 2);
        articulo("KG", "QUESO", 2);
        articulo("ZZ", "", 9);
        inserta_parte(QStringLiteral("Familias"), 1, QStringLiteral("PANADERIA"));
        inserta_parte(QStringLiteral("Familias"), 2, QStringLiteral("FRUTAS Y QUESOS"));
        // No article belongs to this family. It is still expected in the listing with zeros, so
        // the listing goes by the families and not by the sales.
        inserta_parte(QStringLiteral("Familias"), 3, QStringLiteral("LIMPIEZA"));
        struct L {
            const char* articulo;
            // The discount is a percentage and may be left out: for FRU, 2 x 2,50 less 10 % gives
            // 4,50.
            double cantidad, precio, descuento = 0;
        };
        const auto ticket = [](int numero, QDate fecha, int caja, int moneda, std::initializer_list<L> lineas,
                               bool facturado = false, bool aplazado = false) {
            inserta(QStringLiteral("Cabecera Tickets de Venta"), {{"Numero", numero},
                                                                  {"Fecha", fecha},
                                                                  {"Caja", caja},
                                                                  {"Moneda", moneda},
                                                                  {"Forma de Pago", "Efectivo"},
                                                                  {"Facturado", facturado},
                                                                  {"Aplazado", aplazado}});
            // Lines are numbered from 1 in the order given.
            int n = 0;
            for (const L& l : lineas)
                inserta(QStringLiteral("Lineas Tickets de Venta"), {{"Numero", numero},
                                                                    {"Linea", ++n},
                                                                    {"Articulo", l.articulo},
                                                                    {"Cantidad", l.cantidad},
                                                                    {"Precio", l.precio},
                                                                    {"Descuento", l.descuento}});
        };
        // With the tickets below, PAN comes to 12 + 3 - 1 = 14 units and 12,00 + 2,99 - 1,00 =
        // 13,99. The articles that exist add up to 13,99 + 4,50 + 4,00 + 1.000.000 = 1.000.022,49;
        // the 25,00 of NOEXISTE is in no total.
        ticket(1, QDate(2026, 12, 14), 1, 2,
               {{"PAN", 12, 1}, {"FRU", 2, 2.50, 10}, {"KG", 0.4, 10}, {"ZZ", 1, 1000000}, {"NOEXISTE", 5, 5}});
        // 3 x 166 pts are 2,99 euros.
        ticket(2, QDate(2026, 12, 16), 2, 1, {{"PAN", 3, 166}});
        ticket(6, QDate(2026, 12, 15), 1, 2, {{"PAN", -1, 1}});
        // This ticket and the two after it sell 100 units each, so that taking in any of them by
        // mistake changes the PAN row plainly. The deferred one is also the only ticket of till 3,
        // which must not appear in the "Cajas" line.
        ticket(3, QDate(2026, 12, 16), 1, 2, {{"PAN", 100, 1}}, true);
        ticket(4, QDate(2026, 12, 16), 3, 2, {{"PAN", 100, 1}}, false, true);
        ticket(5, QDate(2026, 12, 16), 1, 2, {{"PAN", 100, 1}});
        // Ticket 5 is not marked as invoiced itself; this link to an invoice is the only thing
        // that keeps it out of the summaries.
        inserta(QStringLiteral("Tickets en Facturas de Venta"), {{"Numero Factura", 9}, {"Numero Ticket", 5}});
    }

    // Keeps just the text calls of the recorded print job, in order, so that the lines can be
    // compared without the other calls.
    QStringList textos() const
    {
        QStringList r;
        for (const LlamadaImpresion& l : *registro)
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                r << l.texto;
        return r;
    }
    bool se_dijo(const QString& texto)
    {
        for (const auto& m : guion->mostrados)
            if (m.texto == texto)
                return true;
        return false;
    }
};

// Rows follow the article's reference (FRU, KG, PAN, ZZ), not the description. The quantity ends
// at column 25 and the amount at column 34, also when the amount has moved to a line of its own; a
// description that is too long is cut, not wrapped.
const QStringList LineasDiarioVentas =
    Empresa + QStringList{QStringLiteral("            Diario de Ventas"),
                          QStringLiteral("Cajas: 1, 2"),
                          QStringLiteral("Fechas: 14-12-2026 a 16-12-2026"),
                          QString(),
                          QStringLiteral("Articulo            Cant.   Importe"),
                          Guiones,
                          QStringLiteral("MANZANA GOLDEN DE   2,000     4,50"),
                          QStringLiteral("QUESO               0,400     4,00"),
                          QStringLiteral("PAN BARRA          14,000    13,99"),
                          // An amount wider than its column: whole, on a line of its own.
                          QStringLiteral("                    1,000"),
                          QStringLiteral("                      1.000.000,00"),
                          QStringLiteral("Total:                1.000.022,49"),
                          Guiones} +
    SeisVacias;

// Rows follow the family's code. The total is 13,99 + 8,50 = 22,49: the million sold as ZZ belongs
// to a family that does not exist and is left out, so this total differs from that of the sales
// per article.
const QStringList LineasVentasFamilias =
    Empresa + QStringList{QStringLiteral("          Ventas por Familias"),
                          QStringLiteral("Cajas: 1, 2"),
                          QStringLiteral("Fechas: 14-12-2026 a 16-12-2026"),
                          QString(),
                          QStringLiteral("Familia             Cant.   Importe"),
                          Guiones,
                          QStringLiteral("PANADERIA          14,000    13,99"),
                          QStringLiteral("FRUTAS Y QUESOS     2,400     8,50"),
                          QStringLiteral("LIMPIEZA            0,000     0,00"),
                          QStringLiteral("Total:                       22,49"),
                          Guiones} +
    SeisVacias;

// ---- the close, byte for byte on both kinds of port ----

TEST_F(ImpresosCierre, TheCloseGoesOutByteForByteOnAParallelAndASerialPort)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    PuertoSerie com3(QStringLiteral("COM 3"));
    if (!lpt1.valido() || !com3.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the printer";
    const QByteArray titulo = QByteArray(13, ' ') + Subraya + "Cierre de Caja" + QuitaSubraya;
    // The literal is split after \xD1 because a hexadecimal escape takes in every hex digit that
    // follows, and the A of "PEÑA" would be read as part of it. The bytes are written out here
    // instead of being encoded by the program's own function.
    QList<QByteArray> lineas{QByteArray(40, '*'), "BAZAR PE\xD1" "A", "C/ Mayor 3", "08001  Soria", "Soria",
                             QByteArray(40, '*'), titulo, "Caja: 1 - CENTRO", "Fecha: 16-12-2026", ""};
    for (const QString& l : FilasCierre + TotalesCierre)
        lineas << l.toLatin1();
    for (const bool serie : {false, true}) {
        // "Impresora" stands for "LPT1".
        escribe_ajuste(dispositivo::TicketPuerto, serie ? QStringLiteral("COM 3") : QStringLiteral("Impresora"));
        imprime_cierre(base_datos(), cierre_ejemplo(), false);
        // The print call returns before the bytes have gone out, so the wait has to come before
        // the port is read and before the next pass changes the port setting.
        espera_tickets_enviados();
        // A parallel port gets no start or end sequence and ends its lines in CR LF; a serial
        // one is framed by them and ends its lines in LF CR. No paper cut on either.
        QByteArray e = serie ? Inicio : QByteArray();
        for (const QByteArray& l : lineas)
            e += l + (serie ? "\n\r" : "\r\n");
        if (serie)
            e += Fin;
        const QByteArray r = serie ? com3.recibido(e.size()) : lpt1.recibido(e.size());
        // Compared as spaced hex, so that a failure shows control bytes and line ends that would
        // be invisible as text.
        EXPECT_EQ(r.toHex(' '), e.toHex(' ')) << (serie ? "COM 3" : "LPT1");
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // Nothing reached the recorded Windows print surface: with this printer model the bytes go to
    // the port alone.
    EXPECT_TRUE(registro->empty());
}

// A close whose list has no row at all, the opening balance aside: each printout gives its head
// and, in detail, its column titles, and no "Totales:", no total and no rule after them.
TEST_F(ImpresosCierre, AnEmptyClosePrintsNoTotalsByteForByte)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("LPT1"));
    CierreCaja vacio;
    vacio.caja = 1;
    vacio.texto_caja = QStringLiteral("1 - CENTRO");
    vacio.fecha = QDate(2026, 12, 16);
    vacio.serie_b = true;
    // The opening balance is the only amount in this close and must not count as a row; if it did,
    // the totals would be printed.
    vacio.saldo_inicial = vacio.total_disponible = 100;
    const QStringList titulos{FilasCierre[0], Guiones};
    const struct {
        const char* caso;
        std::function<void()> imprime;
        // Blanks before the title. 13 centres a title of 14 letters in 40 columns, but the 16
        // letters of "Resumen Completo" are expected after 11, so the figure is given for each
        // case and not computed.
        int sangria;
        const char* titulo;
        QStringList cuerpo;
    } casos[] = {
        {"close", [&] { imprime_cierre(base_datos(), vacio, false); }, 13, "Cierre de Caja", titulos},
        {"close summary", [&] { imprime_cierre(base_datos(), vacio, true); }, 13, "Cierre de Caja", {}},
        {"cash journal", [&] { imprime_diario_caja(base_datos(), vacio, false, false); }, 13, "Diario de Caja",
         titulos},
        {"cash journal summary", [&] { imprime_diario_caja(base_datos(), vacio, true, false); }, 13, "Diario de Caja",
         {}},
        {"complete summary", [&] { imprime_diario_caja(base_datos(), vacio, true, true); }, 11, "Resumen Completo",
         {}},
    };
    for (const auto& k : casos) {
        k.imprime();
        espera_tickets_enviados();
        QByteArray e;
        for (const QString& l : Empresa)
            e += codifica_dispositivo(l) + "\r\n";
        // The title is underlined on a parallel port as well, although the start and end sequences
        // are not sent there.
        e += QByteArray(k.sangria, ' ') + Subraya + k.titulo + QuitaSubraya + "\r\n";
        for (const QString& l : QStringList{QStringLiteral("Caja: 1 - CENTRO"), QStringLiteral("Fecha: 16-12-2026"),
                                            QString()} +
                                    k.cuerpo + SeisVacias)
            e += l.toLatin1() + "\r\n";
        EXPECT_EQ(QString::fromLatin1(lpt1.recibido(e.size())), QString::fromLatin1(e)) << k.caso;
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// ---- every other printout on a pseudo-terminal ----

TEST_F(ImpresosCierre, EveryPrintoutGoesOutLineByLineOnAPseudoTerminal)
{
    PuertoSerie com2(QStringLiteral("COM 2"));
    if (!com2.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the printer";
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("COM 2"));
    // Only the last two cases read these tickets from the database; the other four print the
    // example close that is handed to them.
    ventas_pendientes();
    const CierreCaja c = cierre_ejemplo();
    const struct {
        const char* caso;
        std::function<void()> imprime;
        QStringList lineas;
    } casos[] = {
        {"close summary", [&] { imprime_cierre(base_datos(), c, true); },
         cabecera_cierre("             Cierre de Caja") + TotalesCierre},
        {"cash journal", [&] { imprime_diario_caja(base_datos(), c, false, false); },
         cabecera_cierre("             Diario de Caja") +
             QStringList{FilasCierre[0], Guiones, QStringLiteral("Ticket Efec.       12       12,50"),
                         QStringLiteral("Ticket Tarj.       13       20,00"),
                         // Saved without a payment method: a card ticket, as the close counts it.
                         QStringLiteral("Ticket Tarj.       14        5,00")} +
             TotalesTickets + QStringList{Guiones} + SeisVacias},
        {"cash journal summary", [&] { imprime_diario_caja(base_datos(), c, true, false); },
         cabecera_cierre("             Diario de Caja") + TotalesTickets + QStringList{Guiones} + SeisVacias},
        // The serie B notes stand between the expenses and the opening balance on every channel.
        {"complete summary", [&] { imprime_diario_caja(base_datos(), c, true, true); },
         cabecera_cierre("           Resumen Completo") + TotalesTickets + TotalesMovimientos + QStringList{Guiones} +
             SeisVacias},
        {"sales per article", [&] { imprime_diario_ventas(base_datos()); }, LineasDiarioVentas},
        {"sales per family", [&] { imprime_ventas_familias(base_datos()); }, LineasVentasFamilias},
    };
    for (const auto& k : casos) {
        k.imprime();
        espera_tickets_enviados();
        // In all six cases the title comes right after the six company lines, hence index 6. The
        // number of bytes to read is taken from the expected text, and the port is shared, so an
        // extra byte left by one case would turn up in the next.
        const QByteArray e = por_serie(k.lineas, 6);
        EXPECT_EQ(QString::fromLatin1(com2.recibido(e.size())), QString::fromLatin1(e)) << k.caso;
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// ---- the "[Windows]" printer ----

TEST_F(ImpresosCierre, AWindowsModelPrintsOnThePrinterItNamesAndNeverOnTheCurrentOneByAccident)
{
    QStringList impresoras;
    auto fabrica = prueba::sustituye(instala_fabrica_superficie, [&, r = registro] {
        // Notes which printer is the current one at the moment the print surface is created, since
        // that is the printer the job goes to.
        impresoras << impresora_actual();
        return std::make_unique<ImpresionGrabada>(r);
    });
    selecciona_impresora(QStringLiteral("Oficina"));
    // The printer's name is what stands between "[Windows]. " and " en USB001", here TICKETS-1.
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. TICKETS-1 en USB001"));
    imprime_cierre(base_datos(), cierre_ejemplo(), true);
    EXPECT_EQ(impresoras, QStringList{QStringLiteral("TICKETS-1")});
    // The printer chosen before the job must be the current one again afterwards, so that later
    // printouts do not end up on the ticket printer.
    EXPECT_EQ(impresora_actual(), QStringLiteral("Oficina"));
    QStringList esperados;
    // Blank lines leave no text call in the record, so they are dropped from the expected lines
    // too.
    for (const QString& l : cabecera_cierre("             Cierre de Caja") + TotalesCierre)
        if (!l.isEmpty())
            esperados << l;
    EXPECT_EQ(textos(), esperados);
    // Courier New 10, the title in bold and no line else; the job ends once.
    for (const LlamadaImpresion& l : *registro)
        if (l.tipo == LlamadaImpresion::Tipo::Texto) {
            EXPECT_EQ(l.fuente, QStringLiteral("Courier New"));
            EXPECT_EQ(l.tamano, 10);
            EXPECT_EQ(l.negrita, l.texto == QStringLiteral("             Cierre de Caja")) << l.texto.toStdString();
            EXPECT_FALSE(l.subrayado);
        }
    EXPECT_EQ(registro->back().tipo, LlamadaImpresion::Tipo::Fin);

    // A model naming a printer that is not installed prints nothing anywhere, and says so.
    registro->clear();
    impresoras.clear();
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. CAJA-2 en USB009"));
    imprime_diario_caja(base_datos(), cierre_ejemplo(), false, false);
    vuelca_tickets(base_datos(), cierre_ejemplo());
    EXPECT_TRUE(registro->empty());
    EXPECT_TRUE(impresoras.isEmpty());
    // Two printouts were asked for, the journal and the ticket dump, and together they leave a
    // single message.
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto,
              QStringLiteral("Impresora de tickets. No está instalada la impresora CAJA-2 en USB009 que indica su "
                             "modelo: no se imprime nada."));
}

// ---- what prints nothing ----

TEST_F(ImpresosCierre, APortThatFailsItsCheckOrACompanyWithoutItsRecordPrintsNothing)
{
    // A parallel port whose device is not there.
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT2"), carpeta.fichero(QStringLiteral("no/existe")));
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("LPT2"));
    imprime_cierre(base_datos(), cierre_ejemplo(), false);
    espera_tickets_enviados();
    EXPECT_TRUE(se_dijo(QStringLiteral("Impresora de tickets no conectada o fuera de línea.")));
    // The check must not create the device's path as an ordinary file, which would then swallow
    // the printout.
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("no/existe"))));

    PuertoSerie com1(QStringLiteral("COM 1"));
    if (!com1.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the printer";
    // Clears the message of the failed port, so that the count below covers the missing company
    // alone.
    guion->mostrados.clear();
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("COM 1"));
    ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Datos Empresa\""));
    imprime_ventas_familias(base_datos());
    espera_tickets_enviados();
    EXPECT_TRUE(com1.recibido(0).isEmpty());
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_TRUE(guion->mostrados[0].texto.contains(QStringLiteral("No existen los datos de la empresa.")));
}

// ---- the rules every printout keeps ----

TEST_F(ImpresosCierre, ThePrintoutsKeepTheCloseRules)
{
    const EmpresaImpreso e = lee_empresa_impreso(base_datos());
    // Takes off the given number of head lines and the six blank ones at the end, which the loop
    // below checks by themselves.
    const auto cuerpo = [](const Impreso& i, int desde) { return i.lineas.mid(desde, i.lineas.size() - desde - 6); };
    CierreCaja sin_b = cierre_ejemplo();
    sin_b.serie_b = false;
    CierreCaja grande = cierre_ejemplo();
    // The ticket's amount and the cash sum are set apart from each other on purpose: each has to
    // overflow its own column, and neither printed figure is derived from the other.
    grande.tickets[0].importe = 1234567.89;
    grande.efectivo.importe = 1234567890.12;
    grande.tickets[0].numero = 1234567890;

    ResumenVentas pocas;
    // One till and the same first and last day, for which the head must read "Caja:" and "Fecha:"
    // in the singular and give the date once.
    pocas.alcance = {{1}, QDate(2026, 12, 16), QDate(2026, 12, 16), 2};
    // The quantity 1.234,500 takes nine characters and must still end at column 25, so with one
    // blank before it the description keeps 15: "SAL GORDA DE MA". The amount 123.456,78 does not
    // fit in the nine columns that remain up to 34 and goes below.
    pocas.filas = {{QStringLiteral("KG"), QStringLiteral("QUESO AÑEJO"), 0.4, 4},
                       {QStringLiteral("SAL"), QStringLiteral("SAL GORDA DE MAR EN SACO"), 1234.5, 123456.78}};
    pocas.total = 123460.78;
    ResumenVentas ninguna;
    ResumenVentas muchas_cajas;
    // The first line holds the tills up to "10," in 37 characters; " 11," would make 41, so the
    // list goes on in a second line, indented to stand under the first number.
    muchas_cajas.alcance = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, QDate(2026, 11, 30),
                            QDate(2026, 12, 16), 40};

    const struct {
        const char* caso;
        Impreso impreso;
        // Lines skipped before comparing: 7 leaves out the company and the title, 10 also the
        // till, date and blank of a close, and 12 its column titles and rule as well.
        int desde;
        QStringList esperado;
    } casos[] = {
        {"the close's detail prints the cash side alone: neither the card tickets, nor the one with no payment "
         "method, nor the card customer's receipt, which no cash total counts",
         impreso_cierre(e, cierre_ejemplo(), false), 10, FilasCierre + TotalesCierre.mid(0, TotalesCierre.size() - 6)},
        {"without serie B in the close its notes are not printed",
         impreso_diario_caja(e, sin_b, true, true), 10,
         TotalesTickets + TotalesMovimientos.mid(0, 6) + TotalesMovimientos.mid(8) + QStringList{Guiones}},
        {"an amount or a number wider than its column is printed whole on a line of its own",
         impreso_diario_caja(e, grande, false, false), 12,
         {QStringLiteral("Ticket Efec."), QStringLiteral("           1234567890"),
          QStringLiteral("                     1.234.567,89"), QStringLiteral("Ticket Tarj.       13       20,00"),
          QStringLiteral("Ticket Tarj.       14        5,00"), Guiones, QStringLiteral("Totales:"),
          QStringLiteral("1 Tickets Efectivo:"), QStringLiteral("                 1.234.567.890,12"),
          QStringLiteral("2 Tickets Tarjeta:          25,00"), QStringLiteral("Total Tickets:   1.234.567.915,12"),
          Guiones}},
        {"quantities keep their decimals, a wide one takes room from the description, a wide amount goes below",
         impreso_diario_ventas(e, pocas), 7,
         {QStringLiteral("Caja: 1"), QStringLiteral("Fecha: 16-12-2026"), QString(),
          QStringLiteral("Articulo            Cant.   Importe"), Guiones,
          QStringLiteral("QUESO AÑEJO         0,400     4,00"), QStringLiteral("SAL GORDA DE MA 1.234,500"),
          QStringLiteral("                        123.456,78"), QStringLiteral("Total:                  123.460,78"),
          Guiones}},
        {"with no pending ticket the summary says so",
         impreso_diario_ventas(e, ninguna), 7,
         {QStringLiteral("Ningún ticket pendiente de facturar."), QString(),
          QStringLiteral("Articulo            Cant.   Importe"), Guiones, QStringLiteral("Total:                        0,00"),
          Guiones}},
        {"many tills wrap within the 40 columns",
         impreso_ventas_familias(e, muchas_cajas), 7,
         {QStringLiteral("Cajas: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,"), QStringLiteral("       11, 12, 13, 14, 15"),
          QStringLiteral("Fechas: 30-11-2026 a 16-12-2026"), QString(), QStringLiteral("Familia             Cant.   Importe"),
          Guiones, QStringLiteral("Total:                        0,00"), Guiones}},
    };
    for (const auto& k : casos) {
        const QStringList r = cuerpo(k.impreso, k.desde);
        EXPECT_EQ(r, k.esperado) << k.caso << "\n" << r.join(QLatin1Char('|')).toStdString();
        // Checked on the whole printout, head included, because a longer line would not fit the
        // width of the strip.
        for (const QString& l : k.impreso.lineas)
            EXPECT_LE(l.size(), 40) << k.caso << ": " << l.toStdString();
        EXPECT_EQ(k.impreso.lineas.mid(k.impreso.lineas.size() - 6), SeisVacias) << k.caso;
    }
}

// The close as the rules read it: a movement kept in pesetas is converted before it is printed
// and added, and the rows printed add up to the totals printed.
TEST_F(ImpresosCierre, TheCloseAsReadPrintsItsRowsInThePrincipalCurrencyAndAddsThemUp)
{
    inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("CENTRO"), {{"Saldo Inicial", 50.0}});
    const QDate dia(2026, 12, 16);
    inserta(QStringLiteral("Ingresos"), {{"Numero Ingreso", 1}, {"Fecha", dia}, {"Caja", 1}, {"Moneda", 1},
                                         {"Importe", 1664}, {"Causante", "Chatarra"}});
    inserta(QStringLiteral("Gastos"), {{"Numero Gasto", 1}, {"Fecha", dia}, {"Caja", 1}, {"Moneda", 2},
                                       {"Importe", 2.5}, {"Causante", "Limpieza"}});
    // Goes through the reading step instead of the hand-made example, so the conversion is tested
    // too: 1664 pesetas become 10,00, and 50 + 10 - 2,50 gives the 57,50 available.
    const Impreso i = impreso_cierre(lee_empresa_impreso(base_datos()), lee_cierre(base_datos(), 1, dia), false);
    const QStringList esperado{QStringLiteral("Ingreso             1       10,00"),
                               QStringLiteral("Gasto               1        2,50"),
                               Guiones,
                               QStringLiteral("Totales:"),
                               QStringLiteral("0 Tickets Efectivo:          0,00"),
                               QStringLiteral("0 Recibos Clientes:          0,00"),
                               QStringLiteral("1 Ingresos:                 10,00"),
                               QStringLiteral("0 Pagos Prov.:               0,00"),
                               QStringLiteral("0 Pagos Repr.:               0,00"),
                               QStringLiteral("0 Pagos Dep.:                0,00"),
                               QStringLiteral("1 Gastos:                    2,50"),
                               QStringLiteral("0 Cobros Notas:              0,00"),
                               QStringLiteral("0 Pagos Notas:               0,00"),
                               QStringLiteral("Saldo Inicial Caja:         50,00"),
                               QStringLiteral("Total Disponible:           57,50"),
                               Guiones};
    // Leaves out the 12 lines up to the rule under the column titles and the 6 blank ones at the
    // end, 18 together.
    EXPECT_EQ(i.lineas.mid(12, i.lineas.size() - 18), esperado) << i.lineas.join(QLatin1Char('|')).toStdString();
}

// ---- the ticket dump ----

TEST_F(ImpresosCierre, TheDumpPrintsTheTicketsAsOneStripThroughTheChosenTicketFormat)
{
    PuertoSerie com4(QStringLiteral("COM 4"));
    if (!com4.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the printer";
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("COM 4"));
    ventas_pendientes();
    // Nothing without a ticket format.
    vuelca_tickets(base_datos(), std::vector<std::int32_t>{6, 2});
    espera_tickets_enviados();
    EXPECT_TRUE(com4.recibido(0).isEmpty());

    formato(2, QStringLiteral("Tickets de Venta"), true, {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "OTRO"}}}});
    formato(5, QStringLiteral("Tickets de Venta"), true,
            {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "CABECERA"}}},
             {Banda::Detalle, "Articulo", 1, 1},
             {Banda::Pie, "Texto Fijo", 1, 1, {{"Texto", "FIN"}}}});
    // Code 1 is the lowest of the three but belongs to another kind of document, so neither the
    // setting that names it nor the fallback to the lowest code may pick it.
    formato(1, QStringLiteral("Albaranes de Venta"), true, {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "NO"}}}});
    // One send to the port. Head, lines and foot of a ticket go out separately, each within its
    // own start and end sequence, and the cut stands after the last line but before the end
    // sequence.
    const auto envio = [](const QList<QByteArray>& lineas, const QByteArray& corte = {}) {
        QByteArray r = Inicio;
        for (const QByteArray& l : lineas)
            r += l + "\n\r";
        return r + corte + Fin;
    };
    const QByteArray corte = b({29, 86, 66, 0});
    // In the first case ticket 6 gives head, PAN and FIN, and ticket 2 gives the short head, PAN
    // and FIN with the cut. In the second, format 2 has a head band only, so a send without lines
    // follows each head and the last of them carries the cut.
    const struct {
        const char* setting;
        QByteArray esperado;
    } casos[] = {
        // The chosen format; the tickets in the order given, the first with the format's head, the
        // second with the short head, the paper cut only after the last.
        {"5 - Ticket 40", envio({"CABECERA"}) + envio({"PAN"}) + envio({"FIN"}) +
                              envio({"", "Numero: 2  Fecha: 16-12-2026", ""}) + envio({"PAN"}) + envio({"FIN"}, corte)},
        // A setting that names no ticket format: the one of lowest code.
        {"1 - Albaranes", envio({"OTRO"}) + envio({}) + envio({"", "Numero: 2  Fecha: 16-12-2026", ""}) +
                              envio({}, corte)},
    };
    for (const auto& k : casos) {
        escribe_ajuste(dispositivo::FormatoImpresora1, QString::fromLatin1(k.setting));
        vuelca_tickets(base_datos(), std::vector<std::int32_t>{6, 2});
        espera_tickets_enviados();
        // Ticket 6 is dumped before ticket 2 although its number is higher and its date earlier:
        // the order of the list decides, not that of the table.
        EXPECT_EQ(com4.recibido(k.esperado.size()).toHex(' '), k.esperado.toHex(' ')) << k.setting;
    }
    // One ticket: the full head and the cut.
    escribe_ajuste(dispositivo::FormatoImpresora1, QStringLiteral("5 - Ticket 40"));
    // Being both first and last, a ticket on its own shows that the full head and the cut depend
    // on its place in the list and not on its number; in the runs above ticket 2 had the short
    // head.
    vuelca_tickets(base_datos(), std::vector<std::int32_t>{2});
    espera_tickets_enviados();
    const QByteArray uno = envio({"CABECERA"}) + envio({"PAN"}) + envio({"FIN"}, corte);
    EXPECT_EQ(com4.recibido(uno.size()).toHex(' '), uno.toHex(' '));
    // No ticket: nothing.
    vuelca_tickets(base_datos(), std::vector<std::int32_t>{});
    espera_tickets_enviados();
    EXPECT_TRUE(com4.recibido(0).isEmpty());
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

}  // namespace
}  // namespace tpv
