// The counter devices byte for byte: pole display and serial receipt printer on a
// pseudo-terminal, cash drawer and parallel receipt printer on a FIFO, and the test ticket on a
// page printer on the recording surface; and each of them on a device that takes nothing.
#include "base/error.h"
#include "output/canal_tickets.h"
#include "output/claves_dispositivos.h"
#include "output/dispositivos_tpv.h"
#include "output/familias_prueba.h"
#include "output/puertos_prueba.h"
#include "platform/impresoras.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"
#include "support/globales.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// The literal is read as UTF-8. An empty literal stores an empty value, which is not the same as
// removing the setting with borra_ajuste: the drawer test expects the preset sequence after a
// removal and no codes at all after an empty text.
void pon(ClaveAjuste c, const char* valor)
{
    escribe_ajuste(c, QString::fromUtf8(valor));
}

// The codes come as a list of numbers because many sequences hold a 0, where a plain C string
// would end. A code above 127, such as 250, keeps its byte value whether char is signed or not.
QByteArray b(std::initializer_list<int> codigos)
{
    QByteArray r;
    for (int c : codigos)
        r.append(char(c));
    return r;
}

// Common ground of the device tests: a temporary folder for paths that must not exist, scripted
// dialogs whose shown texts are kept in guion, one installed printer and a recording print
// surface. A test sets its ports and codes as settings, calls the device function, then compares
// the bytes received, the dialogs shown or the calls recorded.
class Dispositivos : public ::testing::Test {
protected:
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    // Must stay declared before superficie_: members are initialised in declaration order, and the
    // factory copies this pointer when it is built.
    std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>();
    Restaura impresoras_ =
        sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>(QStringList{QStringLiteral("Caja")}));
    // The factory holds its own copy of the pointer, so the calls of each surface it makes end up
    // in the one record, still readable by the test once the surface is gone.
    Restaura superficie_ =
        sustituye(instala_fabrica_superficie, [r = registro] { return std::make_unique<ImpresionGrabada>(r); });
};

// ---- Cash drawer ----

TEST_F(Dispositivos, TheDrawerGetsItsSequenceBareOnSerialWithALineEndOnParallel)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    PuertoParalelo lpt2(QStringLiteral("LPT2"));
    PuertoSerie com3(QStringLiteral("COM 3"));
    if (!lpt1.valido() || !lpt2.valido() || !com3.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the devices";
    // A null paralelo means the row is read on COM 3. On a parallel port 13, 10 follow the codes
    // even when there are none, so the empty text still gives two bytes; on the serial port the
    // empty text gives none. The row of ten zeros checks that a 0 byte does not end the sequence.
    const struct {
        const char* puerto;
        const char* texto;  // nullptr: never stored
        PuertoParalelo* paralelo;
        QByteArray bytes;
    } casos[] = {
        {"Impresora", "27,112,48", &lpt1, b({27, 112, 48, 13, 10})},
        {"LPT2", "27,112,0,10,100", &lpt2, b({27, 112, 0, 10, 100, 13, 10})},
        {"LPT1", nullptr, &lpt1, b({27, 112, 0, 25, 250, 13, 10})},  // a fresh settings file keeps the preset
        {"LPT1", "", &lpt1, b({13, 10})},
        {"COM 3", "27,112,0,60,240", nullptr, b({27, 112, 0, 60, 240})},
        {"COM 3", "0,0,0,0,0,0,0,0,0,0", nullptr, QByteArray(10, '\0')},
        {"COM 3", "", nullptr, QByteArray()},
    };
    // The ports are shared by all the rows, while the port name and the sequence are set again for
    // each, so abre_cajon has to take both from the settings at every call.
    for (const auto& c : casos) {
        pon(dispositivo::PuertoCajon, c.puerto);
        if (c.texto)
            pon(dispositivo::Texto, c.texto);
        else
            borra_ajuste(dispositivo::Texto);
        abre_cajon();
        const QByteArray recibido = c.paralelo ? c.paralelo->recibido(c.bytes.size()) : com3.recibido(c.bytes.size());
        EXPECT_EQ(recibido.toHex(), c.bytes.toHex()) << c.puerto << " " << (c.texto ? c.texto : "(none)");
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_FALSE(host_dispositivos().comTicket.isOpen());
}

TEST_F(Dispositivos, AMissingDrawerPortIsOneErrorBoxAndTheCallerGoesOn)
{
    // Both names are mapped to files in the temporary folder that nobody creates, so opening them
    // fails whatever devices the machine has.
    escribe_ajuste(SeccionPuertos, QStringLiteral("COM 1"), carpeta.fichero(QStringLiteral("ttyS0")));
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT1"), carpeta.fichero(QStringLiteral("lp0")));
    for (const char* puerto : {"COM 1", "LPT1", "", "COM1"}) {
        guion->mostrados.clear();
        pon(dispositivo::PuertoCajon, puerto);
        abre_cajon();
        // Stops the test here if there is no box, because the next line reads the first one.
        ASSERT_EQ(guion->mostrados.size(), 1) << puerto;
        EXPECT_TRUE(guion->mostrados[0].texto.startsWith(QStringLiteral("Se ha producido el error nº "))) << puerto;
    }
    // Opening the parallel port must not create its file: an ordinary file would take the bytes
    // and the missing device would go unnoticed.
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("lp0"))));
    EXPECT_FALSE(host_dispositivos().comTicket.isOpen());
}

// ---- Pole display ----

void visor_bpm(int lineas, int caracteres)
{
    // Codes are kept as decimal numbers with commas. A command goes out between the start and end
    // codes: the character set "73,55" becomes 4, 1, 73, 55, 23.
    pon(dispositivo::VisorInicioDatos, "4,1");
    pon(dispositivo::VisorFinDatos, "23");
    pon(dispositivo::VisorBorrado, "67,49,88");
    pon(dispositivo::VisorJuegoCaracteres, "73,55");
    pon(dispositivo::VisorPosicionar1, "80,49");
    // A display of one line gets no code for placing the cursor on a second.
    pon(dispositivo::VisorPosicionar2, lineas > 1 ? "80,69" : "");
    escribe_ajuste(dispositivo::VisorNumLineas, QString::number(lineas));
    escribe_ajuste(dispositivo::VisorCaracteresLinea, QString::number(caracteres));
}

TEST_F(Dispositivos, ThePoleDisplayGetsFramesAndTextsOfItsWidth)
{
    PuertoSerie com4(QStringLiteral("COM 4"));
    if (!com4.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the display";
    pon(dispositivo::PuertoVisor, "COM 4");
    visor_bpm(2, 20);

    // The expected frames, put together from the codes visor_bpm stores: start 4, 1, the command,
    // end 23.
    const QByteArray juego = b({4, 1, 73, 55, 23}), borrado = b({4, 1, 67, 49, 88, 23});
    const QByteArray linea1 = b({4, 1, 80, 49, 23}), linea2 = b({4, 1, 80, 69, 23});
    visor_inicializa();
    // 5 bytes of the character set and then 6 of the clearing. The order counts, as the comparison
    // is made on the joined bytes.
    EXPECT_EQ(com4.recibido(11).toHex(), (juego + borrado).toHex());

    // Each text is preceded by the positioning frame of its line and filled with spaces to 20
    // characters, which wipes what the line showed before. "Articulo de nombre largo" has 24: the
    // first 20 would end in "l", so the cut goes back to "Articulo de nombre", 18 characters and 2
    // spaces. A first word that is too long by itself is cut at 20, leading spaces included. The
    // euro sign goes as the single byte 0x80, so it takes one place.
    const struct {
        int lineas;
        const char* texto;
        int linea;
        QByteArray bytes;
    } casos[] = {
        {2, "Gracias", 1, linea1 + "Gracias" + QByteArray(13, ' ')},
        {2, "Siguiente cliente", 2, linea2 + "Siguiente cliente   "},
        // Longer than the line: cut where a word ends, never inside one.
        {2, "Articulo de nombre largo", 1, linea1 + "Articulo de nombre  "},
        {2, "15,00 eu. (2.496 pts.)", 2, linea2 + "15,00 eu. (2.496    "},
        {2, "PVP: 1.234,56 eu. 205.413 pts.", 2, linea2 + "PVP: 1.234,56 eu.   "},
        {2, "Tornillo galvanizado", 1, linea1 + "Tornillo galvanizado"},  // exactly the width
        {2, "Tornillo galvanizado M8", 1, linea1 + "Tornillo galvanizado"},
        {2, "DESATASCADORPROFESIONAL 2L", 1, linea1 + "DESATASCADORPROFESIO"},  // one word longer than the line
        {2, "  DESATASCADORPROFESIONAL", 1, linea1 + "  DESATASCADORPROFES"},
        {2, "  TOTAL 12,50 €", 1, linea1 + "  TOTAL 12,50 \x80     "},
        {2, " ", 2, linea2 + QByteArray(20, ' ')},
        {1, "CAMBIO", 2, linea1 + "CAMBIO" + QByteArray(14, ' ')},  // one line: line 2 lands on line 1
    };
    for (const auto& c : casos) {
        escribe_ajuste(dispositivo::VisorNumLineas, QString::number(c.lineas));
        visor_escribe(QString::fromUtf8(c.texto), c.linea);
        EXPECT_EQ(com4.recibido(c.bytes.size()).toHex(), c.bytes.toHex()) << c.texto;
    }
    EXPECT_FALSE(host_dispositivos().comVisor.isOpen());
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(Dispositivos, TheDisplayTestShowsItsLinesCutToTheWidth)
{
    PuertoSerie com2(QStringLiteral("COM 2"));
    if (!com2.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the display";
    // The same 11 bytes visor_inicializa sends, character set and clearing; the test texts follow
    // them directly, without positioning frames.
    const QByteArray inicio = b({4, 1, 73, 55, 23, 4, 1, 67, 49, 88, 23});
    // "Texto Prueba Linea 1" is exactly 20 characters long, so at that width both lines go out
    // whole and with no filling. At 16 it is cut to "Texto Prueba Lin", inside a word, unlike the
    // texts of visor_escribe. At width 0 nothing follows the initial codes.
    const struct {
        const char* puerto;  // not a serial port: the display is on "COM 2"
        int lineas, caracteres;
        QByteArray bytes;
    } casos[] = {
        {"COM 2", 2, 20, inicio + "Texto Prueba Linea 1Texto Prueba Linea 2"},
        {"COM2", 1, 16, inicio + "Texto Prueba Lin"},
        {"", 2, 0, inicio},
    };
    // Each test tells it was sent, and where.
    const QString enviado = QStringLiteral("Visor. Enviado el texto de prueba a ") + com2.ruta +
                            QStringLiteral(" (COM 2): si el visor no lo muestra, revise el puerto, su velocidad y los "
                                           "códigos de control.");
    for (const auto& c : casos) {
        pon(dispositivo::PuertoVisor, c.puerto);
        visor_bpm(c.lineas, c.caracteres);
        // Emptied for each row so that the comparison below proves one message per test, not a
        // growing list.
        guion->mostrados.clear();
        visor_prueba();
        EXPECT_EQ(com2.recibido(c.bytes.size()).toHex(), c.bytes.toHex()) << c.puerto;
        EXPECT_EQ(guion->textos(), QStringList{enviado}) << c.puerto;
    }

    // Its port missing: one error box that names the display, its path and why, and nothing
    // said of a test sent; the writes of the ticket window stay silent.
    const QString falta = carpeta.fichero(QStringLiteral("ttyS4"));
    escribe_ajuste(SeccionPuertos, QStringLiteral("COM 5"), falta);
    pon(dispositivo::PuertoVisor, "COM 5");
    guion->mostrados.clear();
    visor_prueba();
    EXPECT_EQ(guion->textos(), QStringList{texto_error(68, QStringLiteral("Visor. No se puede abrir ") + falta +
                                                               QStringLiteral(" (COM 5): el dispositivo no existe o "
                                                                              "no está conectado"))});
    visor_inicializa();
    visor_escribe(QStringLiteral("Gracias"), 1);
    // The list was not emptied after the test's own error box, so a count of 1 means the two
    // writes added nothing.
    EXPECT_EQ(guion->mostrados.size(), 1);
    EXPECT_FALSE(host_dispositivos().comVisor.isOpen());
}

// ---- Test ticket ----

const QDateTime Ahora(QDate(2026, 3, 9), QTime(17, 5, 42));

// Header and article lines have a fixed layout: muestra uses them unchanged at 32 columns and at 0
// as well. Only the rules of asterisks and dashes follow the configured width.
const QByteArray Cabecera("Ct.   Descripcion          Prec.  Impor.");
// The amounts agree with the total printed below them: 6,01 + 2,50 + 2 x 3,25 + 2 x 4,15 = 23,31.
// At 166,386 pesetas to the euro that is 3878 once rounded.
const QByteArray Articulos[] = {"  1  Referencia 1          6,01    6,01", "  1  Referencia 2          2,50    2,50",
                                "  2  Referencia 3          3,25    6,50", "  2  Referencia 4          4,15    8,30"};

// The sample as a port receives it. On a port file every item, code or text, ends with 13, 10
// and 13 empty lines follow the cut; on a serial port texts end with 10, 13, codes go bare, the
// start and end codes frame it all and 5 empty lines follow the cut.
QByteArray muestra(const Familia& f, bool serie, int columnas)
{
    const QByteArray fin = serie ? QByteArray("\n\r") : QByteArray("\r\n");
    QByteArray r;
    // t adds a text with its line end and k a code sequence, which gets a line end on a port file
    // only. Keeping the difference in these two lets the list of items below serve both kinds of
    // port.
    auto t = [&](const QByteArray& texto) { r += texto + fin; };
    auto k = [&](const char* codigos) { r += c(codigos) + (serie ? QByteArray() : fin); };
    if (serie)
        k(f.inicio);
    // With a width of 0 the rule is an empty text, but its line end is still sent.
    t(QByteArray(columnas, '*'));
    k(f.activa_grande);
    t("Tavorino");
    k(f.quita_grande);
    t("Fecha: 09-03-2026");
    t("Hora: 17:05:42");
    t(QByteArray(columnas, '-'));
    t(Cabecera);
    t(QByteArray(columnas, '-'));
    for (const QByteArray& a : Articulos)
        t(a);
    t("");
    k(f.activa_grande);
    t("       Total: 23,31");
    t("         Pts:  3878");
    k(f.quita_grande);
    t("");
    k(f.activa_subrayado);
    t("** IVA INCLUIDO **");
    t("** GRACIAS POR SU COMPRA **");
    k(f.quita_subrayado);
    k(f.activa_color);
    t("** TICKET DE PRUEBA **");
    k(f.quita_color);
    t("");
    t("");
    k(f.corte);
    // The empty lines come after the cut code, not before it, and their number depends on the kind
    // of port.
    for (int i = 0; i < (serie ? 5 : 13); ++i)
        t("");
    if (serie)
        k(f.fin);
    return r;
}

TEST_F(Dispositivos, TheTestTicketOnAParallelPortEndsEveryItemWithCrLf)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    // "Impresora" is not a port name of the LPT or COM kind; its bytes are expected on LPT1, as in
    // the drawer test.
    pon(dispositivo::TicketPuerto, "Impresora");
    for (const Familia& f : Familias) {
        guarda_familia(f);
        // An empty setting stands for 40 columns, whereas "0" is taken as written and gives rules
        // of no characters.
        for (const char* columnas : {"", "32", "0"}) {
            pon(dispositivo::TicketNumeroColumnas, columnas);
            // Looks at the first character of the setting, so only the empty one takes the 40; "0"
            // goes through toInt.
            const QByteArray e = muestra(f, false, *columnas ? QByteArray(columnas).toInt() : 40);
            prueba_impresora_tickets(Ahora);
            EXPECT_EQ(lpt1.recibido(e.size()).toHex(), e.toHex()) << f.modelo << " " << columnas;
        }
    }
    // With every code emptied each one is still an empty line; start and end are not sent.
    guarda_familia({"Personalizado", "27,64", "27,74", "", "", "", "", "", "", ""});
    pon(dispositivo::TicketNumeroColumnas, "");
    prueba_impresora_tickets(Ahora);
    // Asks for more bytes than the whole ticket has, so that anything sent after the expected end
    // would be counted too.
    const QByteArray todo = lpt1.recibido(1000);
    EXPECT_TRUE(todo.startsWith(QByteArray(40, '*') + "\r\n\r\nTavorino\r\n\r\nFecha: ")) << todo.left(60).toStdString();
    // 29 items up to the cut, 20 texts and 9 codes, and then the 13 empty lines: 42 line ends. A
    // code skipped for being empty would lower the count.
    EXPECT_EQ(todo.count("\r\n"), 29 + 13);
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(Dispositivos, TheTestTicketOnASerialPortHasStartEndAndBareCodes)
{
    PuertoSerie com1(QStringLiteral("COM 1"));
    if (!com1.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the printer";
    pon(dispositivo::TicketPuerto, "COM 1");
    pon(dispositivo::TicketNumeroColumnas, "40");
    for (const Familia& f : Familias) {
        guarda_familia(f);
        // Built with serie set, so the family's start and end codes frame the ticket and its other
        // codes carry no line end.
        const QByteArray e = muestra(f, true, 40);
        prueba_impresora_tickets(Ahora);
        EXPECT_EQ(com1.recibido(e.size()).toHex(), e.toHex()) << f.modelo;
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // The port has to be closed again after the last ticket, or it would stay taken between
    // prints.
    EXPECT_FALSE(host_dispositivos().comImpresora.isOpen());
}

// A port typed as a device path needs no mapping: the drawer on a FIFO gets its sequence as a
// device file does, the test ticket on the slave of a pseudo-terminal comes in its serial
// form, and so does the display's test.
TEST_F(Dispositivos, APortTypedAsAPathIsWrittenByItsKind)
{
    PuertoParalelo lp(QStringLiteral("LPT2"));
    PuertoSerie tty(QStringLiteral("COM 6"));
    if (!lp.valido() || !tty.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the devices";
    // The mappings of the two names are removed, so that from here on the devices can be reached
    // only through the path typed as the port.
    borra_ajuste(SeccionPuertos, QStringLiteral("LPT2"));
    borra_ajuste(SeccionPuertos, QStringLiteral("COM 6"));
    escribe_ajuste(dispositivo::PuertoCajon, lp.ruta);
    pon(dispositivo::Texto, "27,112,0,25,250");
    abre_cajon();
    // The 5 codes and then 13, 10: the FIFO is treated as a parallel port although no LPT name was
    // given.
    EXPECT_EQ(lp.recibido(7).toHex(), b({27, 112, 0, 25, 250, 13, 10}).toHex());

    escribe_ajuste(dispositivo::TicketPuerto, tty.ruta);
    pon(dispositivo::TicketModelo, "Epson TM-U200");
    pon(dispositivo::TicketNumeroColumnas, "40");
    guarda_familia(Familias[0]);
    const QByteArray e = muestra(Familias[0], true, 40);
    prueba_impresora_tickets(Ahora);
    EXPECT_EQ(tty.recibido(e.size()).toHex(), e.toHex());

    escribe_ajuste(dispositivo::PuertoVisor, tty.ruta);
    visor_bpm(1, 16);
    visor_prueba();
    const QByteArray visor = b({4, 1, 73, 55, 23, 4, 1, 67, 49, 88, 23}) + "Texto Prueba Lin";
    EXPECT_EQ(tty.recibido(visor.size()).toHex(), visor.toHex());
    ASSERT_EQ(guion->textos().size(), 1);
    // With a typed path there is no port name to add, so the colon follows the path at once; a
    // mapped port shows its name in brackets, as in " (COM 2)".
    EXPECT_TRUE(guion->textos()[0].startsWith("Visor. Enviado el texto de prueba a " + tty.ruta + ": "));
    EXPECT_FALSE(host_dispositivos().comImpresora.isOpen());
}

TEST_F(Dispositivos, APortThatFailsTheCheckPrintsNothing)
{
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT1"), carpeta.fichero(QStringLiteral("lp0")));
    pon(dispositivo::TicketModelo, "Epson TM-U200");
    pon(dispositivo::TicketPuerto, "LPT1");
    prueba_impresora_tickets(Ahora);
    // Two messages in this order: first which path failed and why, then the general one that the
    // printer is not connected. The whole list is compared, so a third one would fail the test.
    EXPECT_EQ(guion->textos(), (QStringList{QStringLiteral("Impresora de tickets. No se puede abrir ") +
                                                carpeta.fichero(QStringLiteral("lp0")) +
                                                QStringLiteral(" (LPT1): el dispositivo no existe o no está conectado"),
                                            QStringLiteral("Impresora de tickets no conectada o fuera de línea.")}));
    // As with the drawer, the failed attempt must not leave an ordinary file where the device
    // should be.
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("lp0"))));
}

TEST_F(Dispositivos, TheTestTicketOnAPrinterChangesFontsAndSendsNoCodes)
{
    // A serial port and a family's codes are set on purpose: the model chosen below names an
    // installed printer, and then neither of them may have any effect.
    pon(dispositivo::TicketPuerto, "COM 1");
    guarda_familia(Familias[1]);
    pon(dispositivo::TicketModelo, "[Windows]. Caja en ipp://localhost/printers/Caja");
    prueba_impresora_tickets(Ahora);
    ASSERT_FALSE(registro->empty());
    // The last call recorded must be the end of the document; a ticket left unfinished would not
    // end with it.
    EXPECT_EQ(registro->back().tipo, LlamadaImpresion::Tipo::Fin);
    QStringList textos;
    for (const LlamadaImpresion& l : *registro) {
        if (l.tipo != LlamadaImpresion::Tipo::Texto)
            continue;
        EXPECT_EQ(l.fuente, QStringLiteral("Courier New"));
        // Each text becomes "text|size|marks|height", with N for bold and S for underlined, so one
        // comparison covers contents, font changes and position: "Tavorino|20|N|0.5" is bold at 20
        // points, half a centimetre down.
        textos << QStringLiteral("%1|%2|%3%4|%5").arg(l.texto).arg(l.tamano).arg(l.negrita ? "N" : "").arg(l.subrayado ? "S" : "").arg(l.y);
    }
    // The heights add up line by line: the asterisks at 0 take 0.5, "Tavorino" at 0.5 takes 1, so
    // the date stands at 1.5. The empty line after the last article, at 6, prints nothing and puts
    // the total at 6.5. The closing text carries no mark, as colour is not among the things
    // compared here.
    const QString estrellas(40, QLatin1Char('*')), raya(40, QLatin1Char('-'));
    // Lines 0.5 cm high at 10 points, 1 cm at 20; empty lines print nothing and still move down.
    EXPECT_EQ(textos, (QStringList{
                          estrellas + QStringLiteral("|10||0"), QStringLiteral("Tavorino|20|N|0.5"),
                          QStringLiteral("Fecha: 09-03-2026|10||1.5"), QStringLiteral("Hora: 17:05:42|10||2"),
                          raya + QStringLiteral("|10||2.5"), QString::fromLatin1(Cabecera) + QStringLiteral("|10||3"),
                          raya + QStringLiteral("|10||3.5"), QString::fromLatin1(Articulos[0]) + QStringLiteral("|10||4"),
                          QString::fromLatin1(Articulos[1]) + QStringLiteral("|10||4.5"),
                          QString::fromLatin1(Articulos[2]) + QStringLiteral("|10||5"),
                          QString::fromLatin1(Articulos[3]) + QStringLiteral("|10||5.5"),
                          QStringLiteral("       Total: 23,31|20|N|6.5"), QStringLiteral("         Pts:  3878|20|N|7.5"),
                          QStringLiteral("** IVA INCLUIDO **|10|S|9"),
                          QStringLiteral("** GRACIAS POR SU COMPRA **|10|S|9.5"),
                          QStringLiteral("** TICKET DE PRUEBA **|10||10.5"),
                      }));
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// With no printer installed the receipt printer may be the PDF file: the sample goes there, its
// name asked.
TEST_F(Dispositivos, TheTestTicketOnThePdfFile)
{
    // These two replace the fixture's printer and recording surface for this test only. As locals
    // they are destroyed before the fixture's members, so the replacements are undone in reverse
    // order.
    Restaura ninguna = sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>());
    // An empty factory in place of the recording one, so the ticket is really drawn into a file
    // that can be read back.
    Restaura propia = sustituye(instala_fabrica_superficie, FabricaSuperficie());
    pon(dispositivo::TicketModelo, "[Windows]. PDF (archivo)");
    const QString pdf = carpeta.fichero(QStringLiteral("prueba.pdf"));
    // The answer must be given before printing, as the file dialog comes up during the call.
    guion->elige_fichero(pdf);
    prueba_impresora_tickets(Ahora);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].tipo, DialogoMostrado::Tipo::GuardarFichero);
    const std::optional<QString> texto = texto_pdf(pdf);
    if (!texto)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Looks for pieces and not for the whole text, because extracting text from a PDF may change
    // spaces and line breaks.
    for (const char* t : {"Tavorino", "Fecha: 09-03-2026", "Referencia 4", "** TICKET DE PRUEBA **"})
        EXPECT_TRUE(texto->contains(QString::fromUtf8(t))) << t << "\n" << texto->toStdString();
}

// ---- A device that takes nothing ----

// The drawer, the test ticket and the display test come back within the time limit and tell
// which device failed on which port: a printer off line (a FIFO whose reader reads nothing),
// nobody there (a FIFO without a reader), a display that stopped (a pseudo-terminal nobody reads).
TEST_F(Dispositivos, ADeviceThatTakesNothingIsToldWithItsNameAndPort)
{
    // A short limit, so that each case reaches it soon and well within the test's patience.
    const Restaura limite = sustituye(pon_espera_dispositivo, 200);
    pon(dispositivo::TicketModelo, "Epson TM-U200");
    pon(dispositivo::TicketPuerto, "LPT1");
    pon(dispositivo::PuertoCajon, "LPT1");
    pon(dispositivo::PuertoVisor, "COM 4");
    visor_bpm(2, 20);
    // How the device is made to fail: the FIFO's reader stops reading, the FIFO has no reader at
    // all, or nobody reads the pseudo-terminal.
    enum class Parada { Impresora, SinLector, Visor };
    // The expected texts are functions because they hold the paths of the ports, which are made
    // anew for each row and not known when the table is written.
    const struct {
        const char* caso;
        std::function<void()> prueba;
        Parada parada;
        // The texts shown, from the FIFO's and the pseudo-terminal's paths.
        std::function<QStringList(const QString& lp, const QString& com)> textos;
    } casos[] = {
        {"the drawer, the printer off line", abre_cajon, Parada::Impresora,
         [&](const QString& lp, const QString&) {
             return QStringList{texto_error(57, QStringLiteral("Cajón portamonedas. ") + no_acepta(lp, "LPT1"))};
         }},
        {"the drawer, nobody there", abre_cajon, Parada::SinLector,
         [&](const QString& lp, const QString&) {
             return QStringList{texto_error(68, QStringLiteral("Cajón portamonedas. No se puede abrir ") + lp +
                                                    QStringLiteral(" (LPT1): el dispositivo no está disponible"))};
         }},
        {"the test ticket, the printer off line", [] { prueba_impresora_tickets(Ahora); }, Parada::Impresora,
         [&](const QString& lp, const QString&) {
             return QStringList{texto_error(57, QStringLiteral("Impresora de tickets. ") + no_acepta(lp, "LPT1"))};
         }},
        {"the test ticket, nobody there: the port check says so", [] { prueba_impresora_tickets(Ahora); },
         Parada::SinLector,
         [&](const QString& lp, const QString&) {
             return QStringList{QStringLiteral("Impresora de tickets. No se puede abrir ") + lp +
                                    QStringLiteral(" (LPT1): el dispositivo no está disponible"),
                                QStringLiteral("Impresora de tickets no conectada o fuera de línea.")};
         }},
        {"the display test, the display stopped", visor_prueba, Parada::Visor,
         [&](const QString&, const QString& com) {
             return QStringList{texto_error(57, QStringLiteral("Visor. ") + no_acepta(com, "COM 4"))};
         }},
    };
    for (const auto& c : casos) {
        // New ports for each row: the one before left its own stuck or without a reader.
        PuertoParalelo lpt1(QStringLiteral("LPT1"));
        PuertoSerie com4(QStringLiteral("COM 4"));
        if (!lpt1.valido() || !com4.valido())
            GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the devices";
        if (c.parada == Parada::Impresora)
            lpt1.atasca();
        else if (c.parada == Parada::SinLector)
            lpt1.quita_lector();
        else
            com4.atasca();
        guion->mostrados.clear();
        // Frees the devices if the call below hangs, so the test fails instead of stopping for
        // good. It is declared after the ports because its action uses them and it must be
        // destroyed first.
        Guarda guarda([&] {
            lpt1.suelta();
            com4.suelta();
        });
        c.prueba();
        // Cancelled as soon as the call returns; salto then tells whether the guard had to step
        // in.
        guarda.cancela();
        EXPECT_FALSE(guarda.salto()) << c.caso << ": it waited for the device";
        // The whole list is compared, so a failure told twice, or a success told after it, does
        // not pass.
        EXPECT_EQ(guion->textos(), c.textos(lpt1.ruta, com4.ruta)) << c.caso;
        // A write that failed must leave none of the three ports open, or the next use would find
        // it taken.
        EXPECT_FALSE(host_dispositivos().comVisor.isOpen()) << c.caso;
        EXPECT_FALSE(host_dispositivos().comTicket.isOpen()) << c.caso;
        EXPECT_FALSE(host_dispositivos().comImpresora.isOpen()) << c.caso;
    }
}

// What the ticket window writes on the display never waits for it: a display that stopped
// gets the messages, in order, once it takes bytes again; its failures stay silent.
TEST_F(Dispositivos, TheTicketWindowNeverWaitsForAStoppedDisplay)
{
    PuertoSerie com4(QStringLiteral("COM 4"));
    if (!com4.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the display";
    pon(dispositivo::PuertoVisor, "COM 4");
    visor_bpm(2, 20);
    {
        // A limit far too long to be reached here: the writes have to return because they do not
        // wait, not because their time ran out. The block ends its effect before the shorter limit
        // below is set.
        const Restaura limite = sustituye(pon_espera_dispositivo, 60000);
        // Stopped before the first write, so that all three messages are sent to a display that
        // takes nothing.
        com4.atasca();
        Guarda guarda([&] { com4.suelta(); });
        visor_inicializa();
        visor_escribe(QStringLiteral("Gracias"), 1);
        visor_escribe(QStringLiteral("Hasta pronto"), 2);
        guarda.cancela();
        EXPECT_FALSE(guarda.salto()) << "the display's writes waited for it";
        com4.suelta();
        // The messages in the order they were written: 11 bytes of initial codes, then for each
        // line its 5-byte positioning frame and 20 characters, 61 bytes in all.
        const QByteArray e = b({4, 1, 73, 55, 23, 4, 1, 67, 49, 88, 23}) + b({4, 1, 80, 49, 23}) + "Gracias" +
                             QByteArray(13, ' ') + b({4, 1, 80, 69, 23}) + "Hasta pronto" + QByteArray(8, ' ');
        EXPECT_EQ(com4.recibido(int(e.size())).toHex(' '), e.toHex(' '));
        // Lets the queue finish under the long limit before the block restores the old one.
        cola_visor().espera();
    }

    // Stopped for longer than the time limit: nothing is said.
    const Restaura limite = sustituye(pon_espera_dispositivo, 200);
    com4.atasca();
    visor_escribe(QStringLiteral("Gracias"), 1);
    // Waits for the queue before looking at the dialogs; without it the check could pass simply
    // because the write had not failed yet.
    cola_visor().espera();
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

}  // namespace
