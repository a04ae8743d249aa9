// Immediate printing of a ticket on a real company file: the head and the lines byte for byte on
// a FIFO and a pseudo-terminal for every receipt-printer family, the items and the placement as
// a "[Windows]" receipt printer gets them (recording surface), the logo, what prints nothing,
// and the order against a receipt still going out.
#include "output/impresion_inmediata.h"

#include "data/conexion.h"
#include "output/familias_prueba.h"
#include "output/formatos_prueba.h"
#include "output/puertos_prueba.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::b;
using prueba::El;
using prueba::Familia;
using prueba::PuertoParalelo;
using prueba::PuertoSerie;

// A fixed moment, so the date and time in the expected heads are constants: "09-03-2026" and
// "17:05:42".
const QDateTime Ahora(QDate(2026, 3, 9), QTime(17, 5, 42));
// The printer's name sits between the "[Windows]. " prefix and " en ". With this model the tests
// read what was printed from the recorder instead of from a port.
const QString ModeloWindows = QStringLiteral("[Windows]. TICKETS-1 en USB001");
// With this alignment an element's column is where its text ends, not where it starts: "12" at
// column 4 gives two spaces and "12".
const QVariantMap Derecha = {{"Alineacion", "Derecha"}};

// Merges two property maps, the second winning on a shared key. The first is taken by value, so a
// shared constant such as Derecha stays unchanged.
QVariantMap con(QVariantMap a, const QVariantMap& b)
{
    for (auto i = b.begin(); i != b.end(); ++i)
        a.insert(i.key(), i.value());
    return a;
}

// Fixture with one company, two customers, one zone and one assistant, chosen so that the head
// shows padded postcodes, cut names and a missing zone. Tests set the receipt-printer model
// themselves, as it decides whether output reaches the recorder or a port.
class Inmediata : public prueba::ConFormatos {
protected:
    void SetUp() override
    {
        ConFormatos::SetUp();
        // The postcode is stored as the number 8001, without its leading zero; the head has to
        // give it back in five digits as "08001".
        inserta(QStringLiteral("Datos Empresa"), {{"Codigo", 1},
                                                  {"Nombre", "BAZAR PEÑA"},
                                                  {"Codigo Postal", 8001},
                                                  {"Registro Mercantil", "RM BCN 1234"},
                                                  {"NIF", "B12345678"}});
        // The name has more than 20 characters, so a receipt format cuts it to "DISTRIBUCIONES DEL
        // N" while a page format prints it whole. Zone 3 is inserted below, which lets the head
        // show "3 - NORTE".
        inserta_parte(QStringLiteral("Clientes"), 5, QStringLiteral("DISTRIBUCIONES DEL NORTE DEL SUR"),
                      {{"Codigo Postal", 8001}, {"Zona", 3}, {"Poblacion", "LLEIDA"}});
        // Customer 6 has no postcode and points to zone 9, which is not inserted: its head gives
        // "00000" and the text for a zone that does not exist.
        inserta_parte(QStringLiteral("Clientes"), 6, QStringLiteral("SIN ZONA"), {{"Zona", 9}});
        inserta_parte(QStringLiteral("Zonas"), 3, QStringLiteral("NORTE"));
        // Also longer than 20 characters: a receipt stops after "MARIA DE LOS ANGELES", a page
        // goes on to "GARCIA".
        inserta_parte(QStringLiteral("Dependientes"), 2, QStringLiteral("MARIA DE LOS ANGELES GARCIA"));
    }

    // The texts the "[Windows]" receipt printer got, in order.
    QStringList textos() const
    {
        // Images and end-of-job calls are recorded in the same list, so they are filtered out
        // here; tests that care about them read the recorder directly.
        QStringList r;
        for (const LlamadaImpresion& l : *registro)
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                r << l.texto;
        return r;
    }

    // Prints the head of a format with one element and gives the text it printed.
    QString cabecera_de(const char* campo, double h = 1, bool ticket = true, int cliente = 5,
                        const QVariantMap& otros = {})
    {
        // Each call defines a format under a new code, 101 first, so several calls in one test do
        // not redefine each other's format.
        const int codigo = ++codigo_;
        formato(codigo, QStringLiteral("Tickets de Venta"), ticket, {{Banda::Cabecera, campo, h, 1, otros}});
        // Emptied after the format is stored and before printing, so the result holds the texts of
        // this one head and not those of earlier calls.
        registro->clear();
        imprime_cabecera_ticket(base_datos(), codigo, QStringLiteral("123"), cliente, 2, Ahora);
        const QStringList t = textos();
        // The marker "<nada>" tells a head that printed no text at all from one that printed an
        // empty or blank line. Several texts would be joined with a bar and so fail a comparison
        // with a single line.
        return t.isEmpty() ? QStringLiteral("<nada>") : t.join(QLatin1Char('|'));
    }

    // Starts above the codes the tests give their own formats by hand, such as 1, 7 or 41, so the
    // two cannot clash.
    int codigo_ = 100;
};

// ---- the head ----

TEST_F(Inmediata, TheHeadPrintsTheCompanyTheCustomerTheAssistantAndTheTicket)
{
    escribe_ajuste(dispositivo::TicketModelo, ModeloWindows);
    // Each row is a format with one element at column h, so a column above 1 shows up as leading
    // spaces: "NIF Empresa" at 3 gets two. Customer 99 does not exist: its postcode still prints
    // as "00000", but its name prints nothing. An unknown item at column 10 leaves nine spaces of
    // padding, and at column 1 there is nothing to pad, so no text goes out.
    const struct {
        const char* campo;
        double h;
        bool ticket;
        int cliente;
        const char* esperado;
    } casos[] = {
        {"Nombre Empresa", 1, true, 5, "BAZAR PEÑA"},
        {"Codigo Postal Empresa", 1, true, 5, "08001"},
        {"NIF Empresa", 3, true, 5, "  B12345678"},
        {"Registro Mercantil Empresa", 1, true, 5, "RM BCN 1234"},
        {"Registro Mercantil Empres", 1, true, 5, "RM BCN 1234"},
        {"Razon Social Cliente", 1, true, 5, "DISTRIBUCIONES DEL N"},
        {"Razon Social Cliente", 1, false, 5, "DISTRIBUCIONES DEL NORTE DEL SUR"},
        {"Codigo Postal Cliente", 1, true, 5, "08001"},
        {"Codigo Postal Cliente", 1, true, 6, "00000"},
        {"Codigo Postal Cliente", 1, true, 99, "00000"},
        {"Poblacion Cliente", 1, true, 5, "LLEIDA"},
        {"Zona Cliente", 1, true, 5, "3 - NORTE"},
        {"Zona Cliente", 1, true, 6, "9 -  ¡¡ NO EXISTE !! "},
        {"Razon Social Cliente", 1, true, 99, "<nada>"},
        {"Nombre Dependiente", 1, true, 5, "MARIA DE LOS ANGELES"},
        {"Nombre Dependiente", 1, false, 5, "MARIA DE LOS ANGELES GARCIA"},
        {"Numero", 1, true, 5, "123"},
        {"Cliente", 1, true, 5, "5"},
        {"Dependiente", 1, true, 5, "2"},
        {"Fecha", 1, true, 5, "09-03-2026"},
        {"Hora", 1, true, 5, "17:05:42"},
        // Not a head item: it only pads its line.
        {"Caja", 10, true, 5, "         "},
        {"Titular Cliente", 1, true, 5, "<nada>"},
    };
    // The expected texts hold accented letters and are UTF-8 literals, so they are decoded before
    // being compared.
    for (const auto& c : casos)
        EXPECT_EQ(cabecera_de(c.campo, c.h, c.ticket, c.cliente), QString::fromUtf8(c.esperado))
            << c.campo << " customer " << c.cliente << (c.ticket ? " receipt" : " page");
    // Fixed text takes its words from the element's own properties, which the table has no column
    // for. At column 4 it gets three spaces before it.
    EXPECT_EQ(cabecera_de("Texto Fijo", 4, true, 5, {{"Texto", "GRACIAS"}}), QStringLiteral("   GRACIAS"));
    // A missing customer or zone is dealt with in the printed text alone; the user is shown no
    // message.
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// Checks how elements are gathered into lines: by line number across lines, and by column within
// one. "UNO" fills columns 1 to 3 and "FIN" starts at 8, which leaves four spaces between them.
TEST_F(Inmediata, EveryHeadLineUpToTheHighestGoesOutWithTheAttributesOfItsElements)
{
    escribe_ajuste(dispositivo::TicketModelo, ModeloWindows);
    // Lines 1, 3 and 2 in element order: every line up to 3 goes out, in line order.
    formato(1, QStringLiteral("Tickets de Venta"), true,
            {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "UNO"}, {"Negrita", true}}},
             {Banda::Cabecera, "Texto Fijo", 1, 3, {{"Texto", "TRES"}}},
             {Banda::Cabecera, "Texto Fijo", 1, 2, {{"Texto", "DOS"}, {"Tamaño", 12}, {"Fuente", "Courier New"}}},
             {Banda::Cabecera, "Texto Fijo", 8, 1, {{"Texto", "FIN"}, {"Tamaño", 8}}}});
    imprime_cabecera_ticket(base_datos(), 1, QStringLiteral("1"), 5, 2, Ahora);
    ASSERT_EQ(textos(), (QStringList{QStringLiteral("UNO    FIN"), QStringLiteral("DOS"), QStringLiteral("TRES")}));
    const RegistroImpresion& r = *registro;
    // One bold element makes its whole line bold; the last size given wins.
    EXPECT_TRUE(r[0].negrita);
    // "UNO" gives no size and "FIN", the later element of the line, gives 8.
    EXPECT_EQ(r[0].tamano, 8);
    EXPECT_EQ(r[1].tamano, 12);
    EXPECT_EQ(r[1].fuente, QStringLiteral("Courier New"));
    // The bold of the first line must not carry over to a later line that does not ask for it.
    EXPECT_FALSE(r[2].negrita);
    // Each printout is a job of its own, ended at once.
    EXPECT_EQ(r.back().tipo, LlamadaImpresion::Tipo::Fin);
}

// The head and a line of the receipt-printer families as a port gets them.
class InmediataEnPuerto : public Inmediata {
protected:
    void SetUp() override
    {
        // The base fixture comes first because format 7, defined next, prints the company,
        // customer and assistant it stores.
        Inmediata::SetUp();
        // Line 1 in colour; line 2 large and underlined (its last size is 12); line 3 gives 12
        // first, then 8: not large.
        formato(7, QStringLiteral("Tickets de Venta"), true,
                {{Banda::Cabecera, "Nombre Empresa", 1, 1, {{"Color", "Rojo"}}},
                 {Banda::Cabecera, "Numero", 10, 3, con(Derecha, {{"Tamaño", 12}})},
                 {Banda::Cabecera, "Fecha", 12, 3, {{"Tamaño", 8}}},
                 {Banda::Cabecera, "Razon Social Cliente", 1, 2, {{"Tamaño", 8}}},
                 {Banda::Cabecera, "Hora", 30, 2, {{"Tamaño", 12}, {"Subrayado", true}}},
                 {Banda::Detalle, "Cantidad", 4, 1, Derecha},
                 {Banda::Detalle, "Descripcion", 6, 2},
                 {Banda::Detalle, "Importe", 34, 1, con(Derecha, {{"Tamaño", 12}, {"Subrayado", true}})}});
    }

    // One transmission as the port gets it: on a serial port framed by the start and end codes,
    // each line ending in 10, 13; on a parallel port bare, each line ending in 13, 10.
    static QByteArray envio(const Familia& f, bool serie, const QList<QByteArray>& lineas)
    {
        using prueba::c;
        // The start code goes once before all the lines of a transmission, not before each line,
        // and the end code likewise once after them.
        QByteArray r = serie ? c(f.inicio) : QByteArray();
        for (const QByteArray& l : lineas)
            r += l + (serie ? "\n\r" : "\r\n");
        return r + (serie ? c(f.fin) : QByteArray());
    }
    // Large and underlined, as the family sends it.
    static QByteArray grande_subrayada(const Familia& f, const QByteArray& texto)
    {
        using prueba::c;
        // The codes are nested: underline is switched on first and off last, with the large type
        // inside it. The comparison is byte for byte, so this order matters.
        return c(f.activa_subrayado) + c(f.activa_grande) + texto + c(f.quita_grande) + c(f.quita_subrayado);
    }
    // Expected head of format 7. The 20 letters of the cut name plus nine spaces put the time at
    // column 30; "123" is right-aligned to end at column 10 and the date starts at 12. The Ñ is
    // the single byte D1, and the literal is split after it because the following "A" would
    // otherwise be read as part of the hex escape.
    static QByteArray cabecera(const Familia& f, bool serie)
    {
        using prueba::c;
        return envio(f, serie,
                     {c(f.activa_color) + "BAZAR PE\xD1" "A" + c(f.quita_color),
                      grande_subrayada(f, "DISTRIBUCIONES DEL N" + QByteArray(9, ' ') + "17:05:42"),
                      "       123 09-03-2026"});
    }
    // Expected detail line of format 7: the quantity ends at column 4, the description fills 6 to
    // 16, and 13 spaces let the amount end at 34. The whole line is large and underlined because
    // its last element, the amount, is. The elements' own line numbers, 1 and 2, do not split it.
    static QByteArray linea(const Familia& f, bool serie)
    {
        return envio(f, serie, {grande_subrayada(f, "2,00 CAMISA A\xD1IL" + QByteArray(13, ' ') + "25,00")});
    }
};

// The values are in the order code, description, quantity, price, discount, amount, already
// formatted as text. Format 7 has no element for the code, the price or the discount, so those do
// not appear in its output.
const LineaTicketMostrada Camisa{QStringLiteral("CAM"), QStringLiteral("CAMISA AÑIL"), QStringLiteral("2,00"),
                                 QStringLiteral("12,50"), QString(), QStringLiteral("25,00")};

TEST_F(InmediataEnPuerto, HeadAndLinesGoOutByteForByteForEveryFamilyOnAFifoAndAPseudoTerminal)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    PuertoSerie com3(QStringLiteral("COM 3"));
    if (!lpt1.valido() || !com3.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the printer";
    for (const Familia& f : prueba::Familias) {
        prueba::guarda_familia(f);
        // The same head and line go first to the parallel port and then to the serial one, as the
        // framing and the line endings differ between them.
        for (const bool serie : {false, true}) {
            // "Impresora" stands for "LPT1".
            escribe_ajuste(dispositivo::TicketPuerto, serie ? QStringLiteral("COM 3") : QStringLiteral("Impresora"));
            imprime_cabecera_ticket(base_datos(), 7, QStringLiteral("123"), 5, 2, Ahora);
            imprime_linea_ticket(base_datos(), 7, Camisa);
            // Sending goes on after the print calls return, so the test waits for it before
            // reading the port.
            espera_tickets_enviados();
            // Head and line are two transmissions, so on the serial port the start and end codes
            // are expected twice, once around each.
            const QByteArray e = cabecera(f, serie) + linea(f, serie);
            const QByteArray recibido = serie ? com3.recibido(e.size()) : lpt1.recibido(e.size());
            // Compared as spaced hex so that a failure shows the control codes, which would be
            // unreadable as text.
            EXPECT_EQ(recibido.toHex(' '), e.toHex(' ')) << f.modelo << (serie ? " on COM 3" : " on LPT1");
        }
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // A port model sends nothing to the Windows printer, not even an empty job.
    EXPECT_TRUE(registro->empty());
}

TEST_F(InmediataEnPuerto, AnImmediateHeadWaitsBehindAReceiptStillGoingOut)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    prueba::guarda_familia(prueba::Familias[0]);
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("LPT1"));
    // The stored ticket is number 4 and the immediate head below is for number 5, so the number in
    // the output tells which job a line belongs to.
    inserta(QStringLiteral("Cabecera Tickets de Venta"), {{"Numero", 4}, {"Moneda", 2}, {"Fecha", QDate(2026, 3, 9)}});
    // Three lines give three pauses, which keeps the receipt going out long enough for the next
    // head to be requested meanwhile.
    for (int l = 1; l <= 3; ++l)
        inserta(QStringLiteral("Lineas Tickets de Venta"),
                {{"Numero", 4}, {"Linea", l}, {"Descripcion", "X"}, {"Cantidad", 1}, {"Precio", 1}});
    // The stored ticket's receipt pauses before each of its lines; the next ticket's head
    // printed meanwhile still comes after it.
    imprime_documento(7, 4);
    imprime_cabecera_ticket(base_datos(), 7, QStringLiteral("5"), 5, 2, Ahora);
    espera_tickets_enviados();
    // Read after the wait, since the checks below look at the end of the stream and count over the
    // whole of it.
    const QByteArray todo = lpt1.recibido(1);
    // The last line of the new head: "5" right-aligned to column 10, then the date at 12, with the
    // line ending of a parallel port.
    const QByteArray cabecera_nueva = "         5 09-03-2026\r\n";
    EXPECT_TRUE(todo.endsWith(cabecera_nueva)) << todo.toStdString();
    // Format 7 prints the company once per head: once for the stored ticket and once for the
    // immediate one. A lost or repeated job would change the count.
    EXPECT_EQ(todo.count("BAZAR PE\xD1" "A"), 2);
}

// ---- one line ----

TEST_F(Inmediata, ALinePlacesEveryDetailElementOnOneLineInElementOrder)
{
    escribe_ajuste(dispositivo::TicketModelo, ModeloWindows);
    // Exactly 18 characters, so from column 8 it ends at 25; ten spaces then let "25,00" end at
    // column 40.
    const QString desc18 = QStringLiteral("DESCRIPCION DE 18.");
    // Values left out of a line are empty texts. In the second case the nine letters of the code
    // already pass column 8, so the description is dropped rather than pushed to the right. In the
    // fourth, "Talla" at column 20 has no value but still fills up to column 19, which adds nine
    // spaces after the ten digits.
    const struct {
        std::vector<El> elementos;
        LineaTicketMostrada linea;
        const char* esperado;
        const char* caso;
    } casos[] = {
        {{{Banda::Detalle, "Articulo", 1, 1}, {Banda::Detalle, "Descripcion", 8, 2},
          {Banda::Detalle, "Importe", 40, 1, Derecha}},
         {QStringLiteral("CAM001"), desc18, {}, {}, {}, QStringLiteral("25,00")},
         "CAM001 DESCRIPCION DE 18.          25,00",
         "code at 1, description at 8, amount ending at 40, whatever their lines"},
        {{{Banda::Detalle, "Articulo", 1, 1}, {Banda::Detalle, "Descripcion", 8, 1}},
         {QStringLiteral("CAMISA001"), desc18},
         "CAMISA001",
         "a code running past the description's column leaves it out"},
        {{{Banda::Detalle, "Cantidad", 4, 1, Derecha}}, {{}, {}, QStringLiteral("12")}, "  12",
         "a right-aligned first element"},
        {{{Banda::Detalle, "Descripcion", 1, 1}, {Banda::Detalle, "Talla", 20, 1}},
         {{}, QStringLiteral("0123456789")},
         "0123456789         ",
         "an element that is no line item only pads"},
        {{{Banda::Detalle, "Texto Fijo", 2, 1, {{"Texto", "x"}}}, {Banda::Detalle, "Precio", 5, 1},
          {Banda::Detalle, "Descuento", 11, 1}},
         {{}, {}, {}, QStringLiteral("3,00"), QStringLiteral("10,00")},
         " x  3,00  10,00",
         "fixed text, price and discount"},
    };
    int codigo = 200;
    for (const auto& c : casos) {
        formato(++codigo, QStringLiteral("Tickets de Venta"), true, c.elementos);
        registro->clear();
        imprime_linea_ticket(base_datos(), codigo, c.linea);
        // Comparing with a list of one text also checks that the elements go out together, as a
        // single line.
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.esperado)}) << c.caso;
    }
}

// Unlike a head line, where one bold element is enough, a detail line takes all its font
// attributes from the last element of the format.
TEST_F(Inmediata, ALineTakesTheFontOfItsLastElement)
{
    escribe_ajuste(dispositivo::TicketModelo, ModeloWindows);
    formato(1, QStringLiteral("Tickets de Venta"), true,
            {{Banda::Detalle, "Articulo", 1, 1, {{"Tamaño", 8}, {"Negrita", true}}},
             {Banda::Detalle, "Importe", 3, 1, {{"Tamaño", 12}, {"Cursiva", true}, {"Fuente", "Courier New"}}}});
    // "CAMISA" fills six columns and the amount should start at column 3, so the amount is left
    // out; its font still applies to the line.
    imprime_linea_ticket(base_datos(), 1, {QStringLiteral("CAMISA"), {}, {}, {}, {}, QStringLiteral("1,00")});
    ASSERT_EQ(textos(), QStringList{QStringLiteral("CAMISA")});
    const LlamadaImpresion& l = registro->front();
    EXPECT_EQ(l.tamano, 12);
    EXPECT_FALSE(l.negrita);
    EXPECT_TRUE(l.cursiva);
    EXPECT_EQ(l.fuente, QStringLiteral("Courier New"));
}

// The two formats hold the same elements with sizes 12 and 8 exchanged, so the text is the same
// both times and the codes for large type are the one difference.
TEST_F(InmediataEnPuerto, ALineIsLargeOnlyWhenItsLastElementIs)
{
    PuertoSerie com2(QStringLiteral("COM 2"));
    if (!com2.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the printer";
    const Familia& f = prueba::Familias[4];
    prueba::guarda_familia(f);
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("COM 2"));
    formato(20, QStringLiteral("Tickets de Venta"), true,
            {{Banda::Detalle, "Articulo", 1, 1, {{"Tamaño", 8}}}, {Banda::Detalle, "Importe", 5, 1, {{"Tamaño", 12}}}});
    formato(21, QStringLiteral("Tickets de Venta"), true,
            {{Banda::Detalle, "Articulo", 1, 1, {{"Tamaño", 12}}}, {Banda::Detalle, "Importe", 5, 1, {{"Tamaño", 8}}}});
    const LineaTicketMostrada l{QStringLiteral("CAM"), {}, {}, {}, {}, QStringLiteral("1,00")};
    imprime_linea_ticket(base_datos(), 20, l);
    imprime_linea_ticket(base_datos(), 21, l);
    espera_tickets_enviados();
    using prueba::c;
    // Each line is a transmission of its own with its start and end codes. The first is large
    // because the amount has size 12; the second is plain although the code has size 12.
    const QByteArray e = c(f.inicio) + c(f.activa_grande) + "CAM 1,00" + c(f.quita_grande) + "\n\r" + c(f.fin) +
                         c(f.inicio) + "CAM 1,00\n\r" + c(f.fin);
    EXPECT_EQ(com2.recibido(e.size()).toHex(' '), e.toHex(' '));
}

// ---- logo, and what prints nothing ----

TEST_F(InmediataEnPuerto, ALogoGoesToTheWindowsPrinterForAPageFormatOrAWindowsModel)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    const QString ruta = carpeta.fichero(QStringLiteral("logo.png"));
    // The 40 by 20 pixels are checked again below, to show that the image reaches the printer in
    // its own size.
    QImage i(40, 20, QImage::Format_RGB32);
    i.fill(Qt::red);
    i.save(ruta);
    const QVariantMap logo{{"Archivo Imagen", ruta}, {"Horizontal Imagen", 1.5}, {"Vertical Imagen", 0.5}};
    // The three formats share one logo: 30 is a page with text, 31 a receipt without elements and
    // 32 a receipt with text. Together they separate the effect of the format's kind from that of
    // the printer model.
    formato(30, QStringLiteral("Tickets de Venta"), false,
            {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "HOLA"}}}}, logo);
    formato(31, QStringLiteral("Tickets de Venta"), true, {}, logo);
    formato(32, QStringLiteral("Tickets de Venta"), true,
            {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "HOLA"}}}}, logo);
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("Epson TM-U200"));
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("LPT1"));

    // A page format on a port model: the logo on the printer, the text on the port.
    imprime_cabecera_ticket(base_datos(), 30, QStringLiteral("1"), 5, 2, Ahora);
    espera_tickets_enviados();
    EXPECT_EQ(lpt1.recibido(6), QByteArray("HOLA\r\n"));
    // The logo is a print job of its own, the image and then its end; the text is not in it
    // because it went to the port.
    ASSERT_EQ(registro->size(), 2u);
    EXPECT_EQ((*registro)[0].tipo, LlamadaImpresion::Tipo::Imagen);
    EXPECT_DOUBLE_EQ((*registro)[0].x, 1.5);
    EXPECT_EQ((*registro)[0].pixeles, QSize(40, 20));
    EXPECT_EQ((*registro)[1].tipo, LlamadaImpresion::Tipo::Fin);

    // A receipt format on a port model draws no logo.
    registro->clear();
    imprime_cabecera_ticket(base_datos(), 32, QStringLiteral("1"), 5, 2, Ahora);
    espera_tickets_enviados();
    EXPECT_EQ(lpt1.recibido(6), QByteArray("HOLA\r\n"));
    // The recorder was emptied before this head, so a logo or even an empty job would show here.
    EXPECT_TRUE(registro->empty());

    // No head elements on a "[Windows]" model: the logo alone.
    escribe_ajuste(dispositivo::TicketModelo, ModeloWindows);
    // Format 31 has nothing to write, yet its logo is printed; a head without elements must not
    // return before drawing it.
    imprime_cabecera_ticket(base_datos(), 31, QStringLiteral("1"), 5, 2, Ahora);
    ASSERT_EQ(registro->size(), 2u);
    EXPECT_EQ((*registro)[0].tipo, LlamadaImpresion::Tipo::Imagen);
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(Inmediata, NothingPrintsAndNothingIsSaidWithoutAFormatItsElementsOrAPort)
{
    // The format exists but has a footer element alone, so neither the head nor the line finds
    // anything to print; code 999 below covers the format that does not exist.
    formato(40, QStringLiteral("Tickets de Venta"), true, {{Banda::Pie, "Total", 1, 1}});
    escribe_ajuste(dispositivo::TicketModelo, ModeloWindows);
    const LineaTicketMostrada l{QStringLiteral("CAM"), QStringLiteral("CAMISA")};
    imprime_cabecera_ticket(base_datos(), 999, QStringLiteral("1"), 5, 2, Ahora);
    imprime_linea_ticket(base_datos(), 999, l);
    imprime_cabecera_ticket(base_datos(), 40, QStringLiteral("1"), 5, 2, Ahora);
    imprime_linea_ticket(base_datos(), 40, l);
    EXPECT_TRUE(registro->empty());

    // A port that is no device on this machine; and with no printer installed the "[Windows]"
    // model's printer is the current one, the PDF file, where nothing goes at once: no word, no
    // question, nothing drawn.
    formato(41, QStringLiteral("Tickets de Venta"), true,
            {{Banda::Cabecera, "Numero", 1, 1}, {Banda::Detalle, "Articulo", 1, 1}});
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("Epson TM-U200"));
    // The port is mapped to a path inside a folder that is not there, so it cannot be opened.
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT2"), carpeta.fichero(QStringLiteral("no/existe")));
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("LPT2"));
    imprime_cabecera_ticket(base_datos(), 41, QStringLiteral("1"), 5, 2, Ahora);
    imprime_linea_ticket(base_datos(), 41, l);
    espera_tickets_enviados();
    EXPECT_TRUE(registro->empty());
    // From here on there are no installed printers, so the name in the "[Windows]" model matches
    // none.
    auto sin = prueba::sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>());
    escribe_ajuste(dispositivo::TicketModelo, ModeloWindows);
    imprime_cabecera_ticket(base_datos(), 41, QStringLiteral("1"), 5, 2, Ahora);
    imprime_linea_ticket(base_datos(), 41, l);
    EXPECT_TRUE(registro->empty());
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // Trying to print must not create an ordinary file under the name of the missing port.
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("no/existe"))));
}

// A ticket is printed as it is entered when the setting asks for it, unless the receipt printer
// is the PDF file: a "[Windows]" model naming it, or naming no installed printer while the PDF
// file is the current one. The finished ticket then prints its whole receipt.
TEST_F(Inmediata, ImmediatePrintingIsOffWhenTheReceiptPrinterIsThePdfFile)
{
    // "No" and an empty setting both switch it off. With "Si", a port model is active even with no
    // printer installed, and a "[Windows]" model that names no printer is active as long as one is
    // installed. The PDF file named outright stays off although two printers are there.
    const struct {
        const char* inmediato;
        const char* modelo;
        QStringList instaladas;
        bool activa;
    } casos[] = {
        {"No", "Epson TM-U200", {"Oficina"}, false},
        {"", "[Windows]. TICKETS-1 en USB001", {"TICKETS-1"}, false},
        {"Si", "Epson TM-U200", {}, true},
        {"Si", "[Windows]. TICKETS-1 en USB001", {"Oficina", "TICKETS-1"}, true},
        {"Si", "[Windows]. PDF (archivo)", {"Oficina", "TICKETS-1"}, false},
        {"Si", "[Windows]. ", {"Oficina"}, true},
        {"Si", "[Windows]. TICKETS-1 en USB001", {}, false},
    };
    for (const auto& c : casos) {
        // Replaced anew in each round, before the question is asked, because the answer depends on
        // which printers are installed as well as on the two settings.
        auto impresoras =
            prueba::sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>(c.instaladas));
        escribe_ajuste(dispositivo::TicketInmediato, QString::fromUtf8(c.inmediato));
        escribe_ajuste(dispositivo::TicketModelo, QString::fromUtf8(c.modelo));
        EXPECT_EQ(impresion_inmediata_activa(), c.activa) << c.inmediato << " " << c.modelo << " "
                                                          << c.instaladas.join(QLatin1Char(',')).toStdString();
    }
}

}  // namespace
}  // namespace tpv
