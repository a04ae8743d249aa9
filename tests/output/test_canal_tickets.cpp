// The receipt-printer channel: control sequences, serial settings, the printer's model and
// port, the port check and the bytes of one output.
#include "base/error.h"
#include "output/canal_tickets.h"
#include "output/claves_dispositivos.h"
#include "output/puertos_prueba.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QFile>
#include <cerrno>
#include <optional>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// The table fixes how codigos_a_texto treats irregular lists. An empty or unreadable piece still
// yields a zero byte, so "27,,48" and "27,x,48" both give 1B 00 30, and a trailing comma adds one
// zero. A number outside 0 to 255 is dropped instead, so "27,300,48" gives 1B 30.
TEST(CodigosATexto, DecimalCodesBecomeBytes)
{
    // Sequences holding a zero byte pass their length explicitly, because QByteArray built from a
    // plain C string stops at the first zero and the expected value would come out short.
    const struct {
        const char* codigos;
        QByteArray bytes;
    } casos[] = {
        {"", QByteArray()},
        {"27", QByteArray("\x1B")},
        {"27,112,48", QByteArray("\x1B\x70\x30")},
        {"27,33,01", QByteArray("\x1B\x21\x01")},
        {"27,,48", QByteArray("\x1B\x00\x30", 3)},
        {"27,112,48,", QByteArray("\x1B\x70\x30\x00", 4)},
        {"27,x,48", QByteArray("\x1B\x00\x30", 3)},
        {" 27, 112", QByteArray("\x1B\x70")},
        {"27,300,48", QByteArray("\x1B\x30")},
        {"27,-1,48", QByteArray("\x1B\x30")},
        {"0,255", QByteArray("\x00\xFF", 2)},
    };
    // Both sides are compared as hex so that a failure shows control bytes and zeros legibly.
    for (const auto& c : casos)
        EXPECT_EQ(codigos_a_texto(QString::fromUtf8(c.codigos)).toHex(), c.bytes.toHex()) << c.codigos;
}

// A key that was never stored and a key stored as empty text are different states: the first falls
// back to a default sequence, the second sends nothing. The order matters, since the defaults must
// be read before anything is written to those keys.
TEST(SecuenciaTicket, ANeverStoredCodeReadsTheStartingModelsAnEmptiedOneStaysEmpty)
{
    reinicia_estado();
    // The drawer's whole pulse (ESC p 0 25 250) and the printer's cut (GS V 66 0).
    EXPECT_EQ(secuencia_ticket(dispositivo::Texto).toHex(), QByteArray("\x1B\x70\x00\x19\xFA", 5).toHex());
    EXPECT_EQ(secuencia_ticket(dispositivo::TicketActivaGrande).toHex(), QByteArray("\x1B\x21\x31").toHex());
    EXPECT_EQ(secuencia_ticket(dispositivo::TicketCortePapel).toHex(), QByteArray("\x1D\x56\x42\x00", 4).toHex());
    escribe_ajuste(dispositivo::TicketCortePapel, QString());
    EXPECT_TRUE(secuencia_ticket(dispositivo::TicketCortePapel).isEmpty());
    escribe_ajuste(dispositivo::Texto, QString());
    EXPECT_TRUE(secuencia_ticket(dispositivo::Texto).isEmpty());
    // A stored list replaces the default whole: the single code 127 gives the one byte 7F, with
    // nothing left of the five-byte default.
    escribe_ajuste(dispositivo::Texto, QStringLiteral("127"));
    EXPECT_EQ(secuencia_ticket(dispositivo::Texto).toHex(), QByteArray("\x7F").toHex());
}

// The prefix picks the set of keys, and the empty prefix is a set of its own. Values are stored
// for two of the three sets only, so "Visor" staying at 9600,N,8,1 shows that nothing leaks from
// one device to another.
TEST(ConfiguracionPuerto, EachDeviceReadsItsOwnKeysWithDefaults)
{
    reinicia_estado();
    for (const char* prefijo : {"Ticket", "Visor", ""})
        EXPECT_EQ(configuracion_puerto(QString::fromLatin1(prefijo)), QStringLiteral("9600,N,8,1")) << prefijo;
    escribe_ajuste(dispositivo::TicketVelocidadPuerto, QStringLiteral("19200"));
    escribe_ajuste(dispositivo::ParidadPuerto, QStringLiteral("E"));
    escribe_ajuste(dispositivo::ParadaPuerto, QStringLiteral("2"));
    // Just the speed was stored for "Ticket", so the other three fields still come from the
    // defaults. The E and the 2 stored under the unprefixed keys must not show up here.
    EXPECT_EQ(configuracion_puerto(QStringLiteral("Ticket")), QStringLiteral("19200,N,8,1"));
    EXPECT_EQ(configuracion_puerto(QStringLiteral("Visor")), QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(configuracion_puerto(QString()), QStringLiteral("9600,E,8,2"));
}

TEST(ConfiguracionPuerto, TheSettingsTextIsReadOrRefused)
{
    // The fields are speed, parity letter, data bits and stop bits, in that order. The lower-case
    // "e" in the second row checks that the parity letter is read in either case.
    const struct {
        const char* texto;
        qint32 velocidad;
        QSerialPort::Parity paridad;
        QSerialPort::DataBits datos;
        QSerialPort::StopBits parada;
    } validos[] = {
        {"9600,N,8,1", 9600, QSerialPort::NoParity, QSerialPort::Data8, QSerialPort::OneStop},
        {"19200,e,7,2", 19200, QSerialPort::EvenParity, QSerialPort::Data7, QSerialPort::TwoStop},
        {"4800,O,5,1.5", 4800, QSerialPort::OddParity, QSerialPort::Data5, QSerialPort::OneAndHalfStop},
        {"1200,M,6,1", 1200, QSerialPort::MarkParity, QSerialPort::Data6, QSerialPort::OneStop},
        {"2400,S,8,1", 2400, QSerialPort::SpaceParity, QSerialPort::Data8, QSerialPort::OneStop},
    };
    for (const auto& v : validos) {
        const ConfiguracionSerie c = interpreta_configuracion(QString::fromLatin1(v.texto));
        EXPECT_EQ(c.velocidad, v.velocidad) << v.texto;
        EXPECT_EQ(c.paridad, v.paridad) << v.texto;
        EXPECT_EQ(c.datos, v.datos) << v.texto;
        EXPECT_EQ(c.parada, v.parada) << v.texto;
    }
    // Bad text must throw instead of falling back to defaults. The list covers empty text, missing
    // fields, a speed that is not a number or is zero, and an unknown parity, data or stop value.
    for (const char* malo : {"", "9600", "9600,N,8", "x,N,8,1", "0,N,8,1", "9600,Q,8,1", "9600,N,9,1", "9600,N,8,3"})
        EXPECT_THROW(interpreta_configuracion(QString::fromLatin1(malo)), ErrorTPV) << malo;
}

TEST(ImpresoraWindows, TheModelNamesAnInstalledPrinter)
{
    // The mark is the exact prefix "[Windows]", case and closing bracket included; what follows it
    // does not matter here.
    for (const char* si : {"[Windows]", "[Windows]. Caja en usb://x"})
        EXPECT_TRUE(es_impresora_windows(QString::fromUtf8(si))) << si;
    for (const char* no : {"[windows]. Caja", "Epson TM-U200", "", "[Window"})
        EXPECT_FALSE(es_impresora_windows(QString::fromUtf8(no))) << no;

    const QStringList instaladas{QStringLiteral("Caja"), QStringLiteral("Caja2"), QStringLiteral("Oficina PDF")};
    const struct {
        const char* modelo;
        const char* impresora;
    } casos[] = {
        {"[Windows]. Caja2", "Caja2"},               // exactly that name
        {"[Windows]. Caja2 en ipp://caja2", "Caja2"},  // name and port: not the shorter "Caja"
        {"[Windows]. Caja en ipp://caja", "Caja"},
        {"[Windows]. Oficina", "Oficina PDF"},       // the first name that starts with it
        {"[Windows]. Almacén en lpd://x", ""},
        {"[Windows]. ", ""},
        {"Epson TM-U200", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(impresora_windows(QString::fromUtf8(c.modelo), instaladas), QString::fromUtf8(c.impresora))
            << c.modelo;
}

// Bits 0x08 and 0x10 report trouble when clear, and 0x20 when set. The generic finding appears
// only when there is no more precise one: 0x10 has 0x08 clear and gives Generico, while 0x20 has
// it clear too but gives only the other two findings.
TEST(EstadoPuerto, EachStatusBitGivesItsFindingInOrder)
{
    const struct {
        int estado;
        QList<FalloPuerto> fallos;
    } casos[] = {
        {0xD8, {}},                                                      // selected, no error, paper
        {0x10, {FalloPuerto::Generico}},                                 // error line alone
        {0x08, {FalloPuerto::NoSeleccionado}},
        {0x38, {FalloPuerto::SinPapel}},
        {0x20, {FalloPuerto::NoSeleccionado, FalloPuerto::SinPapel}},   // off line and out of paper
    };
    for (const auto& c : casos)
        EXPECT_EQ(fallos_estado_lp(c.estado), c.fallos) << c.estado;
    // Each text starts with a period and a space because it is joined straight onto the port's
    // name, as in "LPT1. Sin papel".
    EXPECT_EQ(texto_fallo_puerto(FalloPuerto::EstadoIlegible), QStringLiteral(". Error en ClearCommError"));
    EXPECT_EQ(texto_fallo_puerto(FalloPuerto::Generico), QStringLiteral(". Error genérico"));
    EXPECT_EQ(texto_fallo_puerto(FalloPuerto::Timeout), QStringLiteral(". Timeout de impresora"));
    EXPECT_EQ(texto_fallo_puerto(FalloPuerto::EntradaSalida), QStringLiteral(". Error de entrada/salida"));
    EXPECT_EQ(texto_fallo_puerto(FalloPuerto::NoSeleccionado), QStringLiteral(". Dispositivo no seleccionado"));
    EXPECT_EQ(texto_fallo_puerto(FalloPuerto::SinPapel), QStringLiteral(". Sin papel"));
}

TEST(CompruebaImpresora, SerialPassesUncheckedOtherPortsMustOpen)
{
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    const QString existe = carpeta.fichero(QStringLiteral("lp0"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement. The path for LPT2 and COM 3 is deliberately never created.
    QFile(existe).open(QIODevice::WriteOnly);
    const QString falta = carpeta.fichero(QStringLiteral("lp1"));
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT1"), existe);
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT2"), falta);
    escribe_ajuste(SeccionPuertos, QStringLiteral("COM 3"), falta);

    // A device that cannot be opened is told with the device, its path and why.
    const QString impresora = QStringLiteral("Impresora de tickets. ");
    const struct {
        // An unset optional removes the setting, which is a case apart from any stored text and
        // has its own message.
        std::optional<QString> puerto;  // nullopt: never stored
        bool resultado;
        QString aviso;                  // "": none
    } casos[] = {
        {"COM 3", true, {}},  // not looked at, though its device is missing
        {"LPT1", true, {}},   // a file standing in keeps no status: nothing wrong
        {"Impresora", true, {}},
        {existe, true, {}},                   // a device path typed by hand
        {"/dev/ttyACM9", true, {}},           // serial by its name: not looked at
        {"LPT2", false, impresora + "No se puede abrir " + falta + " (LPT2): el dispositivo no existe o no está conectado"},
        {falta, false, impresora + "No se puede abrir " + falta + ": el dispositivo no existe o no está conectado"},
        {"COM3", false,
         impresora + "No se puede abrir \"COM3\": no es ninguno de los puertos ni la ruta de un dispositivo"},
        {std::nullopt, false, impresora + "No se puede abrir el puerto: no se ha elegido ninguno"},
    };
    for (const auto& c : casos) {
        const std::string nombre = c.puerto ? c.puerto->toStdString() : "(none)";
        if (c.puerto)
            escribe_ajuste(dispositivo::TicketPuerto, *c.puerto);
        else
            borra_ajuste(dispositivo::TicketPuerto);
        // The dialog record builds up across cases, so it is emptied before each one to count only
        // that case's warnings.
        guion->mostrados.clear();
        EXPECT_EQ(comprueba_impresora_tickets(), c.resultado) << nombre;
        // This must be an ASSERT, since the lines below index the first dialog and would read past
        // the end of an empty list.
        ASSERT_EQ(guion->mostrados.size(), c.aviso.isEmpty() ? 0 : 1) << nombre;
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(guion->mostrados[0].texto, c.aviso);
            EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Impresora de tickets"));
            EXPECT_EQ(guion->mostrados[0].icono, Icono::Exclamacion);
        }
    }
    // The check must leave no trace: it may not create the missing device's path as an ordinary
    // file, nor write a byte to the one that exists.
    EXPECT_FALSE(QFile::exists(falta));
    EXPECT_EQ(QFile(existe).size(), 0);
}

TEST(CompruebaImpresora, EachFaultOfTheStatusIsOneWarning)
{
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    const QString ruta = carpeta.fichero(QStringLiteral("lp0"));
    QFile(ruta).open(QIODevice::WriteOnly);
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT1"), ruta);
    // With "Impresora" as the port, the warnings name LPT1, so the file mapped to LPT1 above is
    // the one checked.
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("Impresora"));
    const struct {
        // A nonzero error decides the result without looking at the status. ENOTTY gives no
        // warning, as it is what something that is not a printer device answers, such as a plain
        // file standing in.
        int error;   // what reading the status gives
        int estado;
        QStringList avisos;
    } casos[] = {
        {0, 0xD8, {}},
        {0, 0x38, {QStringLiteral("LPT1. Sin papel")}},
        {0, 0x20, {QStringLiteral("LPT1. Dispositivo no seleccionado"), QStringLiteral("LPT1. Sin papel")}},
        {0, 0x10, {QStringLiteral("LPT1. Error genérico")}},
        {EIO, 0, {QStringLiteral("LPT1. Error de entrada/salida")}},
        {EBADF, 0, {QStringLiteral("LPT1. Error en ClearCommError")}},
        {ENOTTY, 0, {}},
    };
    for (const auto& c : casos) {
        // The replacement reader holds a reference to the loop's current case, so it must be taken
        // out again before the iteration ends.
        const LectorEstadoPuerto antes = instala_lector_estado([&c](int, int& estado) {
            estado = c.estado;
            return c.error;
        });
        guion->mostrados.clear();
        const bool listo = comprueba_impresora_tickets();
        instala_lector_estado(antes);
        EXPECT_EQ(listo, c.avisos.isEmpty()) << c.estado << " " << c.error;
        // Each fault gets its own dialog, in the order found: status 0x20 expects two warnings
        // from a single check.
        EXPECT_EQ(guion->textos(), c.avisos) << c.estado << " " << c.error;
        for (const DialogoMostrado& d : guion->mostrados)
            EXPECT_EQ(d.titulo, QStringLiteral("Impresora de tickets"));
    }
}

TEST(SalidaPuerto, LineEndsDependOnThePort)
{
    reinicia_estado();
    PuertoParalelo lpt(QStringLiteral("LPT2"));
    PuertoSerie com(QStringLiteral("COM 2"));
    if (!lpt.valido() || !com.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the devices";
    HostDispositivos& host = host_dispositivos();

    // The same three calls go to both ports so that only the line ends differ. The empty control
    // at the end is there to show whether a control sequence gets a line end of its own.
    SalidaPuerto paralelo(QStringLiteral("LPT2"));
    paralelo.control(QByteArray("\x1B\x40"));
    paralelo.linea(QStringLiteral("Año 2,50 €"));
    paralelo.control(QByteArray());
    paralelo.envia(host.comImpresora);
    // On the parallel port every call ends in CR LF, even the empty control, hence the doubled
    // pair at the end. Text goes out in Windows-1252, where ñ is F1 and € is 80.
    const QByteArray esperado_lpt("\x1B\x40\r\nA\xF1o 2,50 \x80\r\n\r\n");
    EXPECT_EQ(lpt.recibido(esperado_lpt.size()).toHex(), esperado_lpt.toHex());

    SalidaPuerto serie(QStringLiteral("COM 2"));
    serie.control(QByteArray("\x1B\x40"));
    serie.linea(QStringLiteral("Año 2,50 €"));
    serie.control(QByteArray());
    serie.envia(host.comImpresora, QStringLiteral("19200,N,8,1"));
    // On the serial port control bytes go out bare, the empty control sends nothing, and a line
    // ends in LF CR, the reverse order. The literal is split because the A after \x40 would
    // otherwise be read as another hex digit of the escape.
    const QByteArray esperado_com("\x1B\x40" "A\xF1o 2,50 \x80\n\r");
    EXPECT_EQ(com.recibido(esperado_com.size()).toHex(), esperado_com.toHex());
    EXPECT_FALSE(host.comImpresora.isOpen());

    // "COM3" without the space is not a port name, and the failure must come from envia, not from
    // adding the line.
    SalidaPuerto otro(QStringLiteral("COM3"));
    otro.linea(QStringLiteral("x"));
    EXPECT_THROW(otro.envia(host.comImpresora), ErrorTPV);
}

}  // namespace
