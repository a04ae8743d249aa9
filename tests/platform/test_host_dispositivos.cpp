// The device host: logical ports, Windows-1252 text, raw bytes to device files and serial
// ports, the time limit of a device that takes nothing, and the measure of printed text.
#include "base/ajustes.h"
#include "output/puertos_prueba.h"
#include "platform/errores.h"
#include "platform/host_dispositivos.h"
#include "support/entorno.h"
#include "support/globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

TEST(CodificaDispositivo, TextBecomesWindows1252Bytes)
{
    const struct {
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {QStringLiteral("TOTAL 12,50"), QByteArray("TOTAL 12,50")},
        {QStringLiteral("€"), QByteArray("\x80")},
        {QStringLiteral("ñÑáéíóúü"), QByteArray("\xF1\xD1\xE1\xE9\xED\xF3\xFA\xFC")},
        {QStringLiteral("nº 1ª ¿¡"), QByteArray("n\xBA 1\xAA \xBF\xA1")},
        {QStringLiteral("Ω"), QByteArray("?")},  // not in the code page
    };
    for (const auto& c : casos)
        EXPECT_EQ(codifica_dispositivo(c.texto).toHex(), c.bytes.toHex()) << c.texto.toStdString();
}

TEST(Puertos, DefaultsAndSettings)
{
    reinicia_estado();
    const struct {
        const char* puerto;
        const char* ruta;
    } defecto[] = {
        {"LPT1", "/dev/lp0"},      {"LPT2", "/dev/lp1"},      {"COM 1", "/dev/ttyS0"},
        {"COM 4", "/dev/ttyS3"},   {"COM 6", "/dev/ttyS5"},   {"Impresora", "/dev/usb/lp0"},
    };
    for (const auto& d : defecto)
        EXPECT_EQ(ruta_puerto(QString::fromUtf8(d.puerto)), QString::fromUtf8(d.ruta)) << d.puerto;
    EXPECT_EQ(puertos_logicos().size(), 9);
    EXPECT_TRUE(es_puerto_serie(QStringLiteral("COM 2")));
    EXPECT_FALSE(es_puerto_serie(QStringLiteral("LPT1")));
    EXPECT_FALSE(es_puerto_serie(QStringLiteral("COM 7")));

    escribe_ajuste(SeccionPuertos, QStringLiteral("COM 2"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(ruta_puerto(QStringLiteral("COM 2")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(ruta_puerto(QStringLiteral("COM 3")), QStringLiteral("/dev/ttyS2"));
    EXPECT_THROW(ruta_puerto(QStringLiteral("COM 7")), ErrorTPV);
    EXPECT_THROW(ruta_puerto(QStringLiteral("lpt1")), ErrorTPV);
}

// A port may also be a device path typed by hand: used as it stands, serial by its name.
TEST(Puertos, ADevicePathIsAPortOfItsOwnSerialByItsName)
{
    reinicia_estado();
    const struct {
        const char* puerto;
        bool es_puerto;
        bool serie;
    } casos[] = {
        {"/dev/ttyACM0", true, true},  {"/dev/ttyUSB1", true, true},   {"/dev/ttyS4", true, true},
        {"/dev/pts/3", true, true},    {"/dev/serial/by-id/usb-Caja-if00", true, true},
        {"/dev/usb/lp0", true, false}, {"/dev/lp1", true, false},      {"/tmp/impresora", true, false},
        {"COM 1", true, true},         {"LPT2", true, false},          {"COM1", false, false},
        {"ttyACM0", false, false},     {"", false, false},
    };
    for (const auto& c : casos) {
        const QString p = QString::fromUtf8(c.puerto);
        EXPECT_EQ(es_puerto(p), c.es_puerto) << c.puerto;
        EXPECT_EQ(es_puerto_serie(p), c.serie) << c.puerto;
    }
    EXPECT_EQ(ruta_puerto(QStringLiteral("/dev/ttyACM0")), QStringLiteral("/dev/ttyACM0"));
    // A path has no mapping: "Puertos" is for the logical ports alone.
    escribe_ajuste(SeccionPuertos, QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(ruta_puerto(QStringLiteral("/dev/ttyACM0")), QStringLiteral("/dev/ttyACM0"));
    // Anything else says what is wrong with it.
    const struct {
        const char* puerto;
        const char* texto;
    } malos[] = {
        {"", "No se puede abrir el puerto: no se ha elegido ninguno"},
        {"COM1", "No se puede abrir \"COM1\": no es ninguno de los puertos ni la ruta de un dispositivo"},
    };
    for (const auto& m : malos) {
        try {
            ruta_puerto(QString::fromUtf8(m.puerto));
            ADD_FAILURE() << m.puerto << ": no error";
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), ErrorDispositivoNoDisponible);
            EXPECT_EQ(e.descripcion(), QString::fromUtf8(m.texto));
        }
    }
}

TEST(Puertos, TheSystemsReasonsInSpanish)
{
    const struct {
        int error;
        const char* causa;
    } casos[] = {
        {EACCES, "permiso denegado"},
        {EPERM, "permiso denegado"},
        {ENOENT, "el dispositivo no existe o no está conectado"},
        {ENXIO, "el dispositivo no está disponible"},
        {EBUSY, "el dispositivo está ocupado"},
        {EIO, "error de entrada/salida"},
        {EISDIR, "la ruta es una carpeta, no un dispositivo"},
        {ETIMEDOUT, "el dispositivo no acepta los datos (apagado, fuera de línea o sin papel)"},
        {ELOOP, "error del sistema nº 40"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(causa_sistema(c.error), QString::fromUtf8(c.causa)) << c.error;
    EXPECT_EQ(nombre_puerto(QStringLiteral("LPT1"), QStringLiteral("/dev/lp0")), QStringLiteral("/dev/lp0 (LPT1)"));
    EXPECT_EQ(nombre_puerto(QStringLiteral("/dev/usb/lp0"), QStringLiteral("/dev/usb/lp0")), QStringLiteral("/dev/usb/lp0"));
}

class Envio : public ::testing::Test {
protected:
    QByteArray contenido(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    CarpetaTemporal carpeta;
};

TEST_F(Envio, ParallelPortsWriteTheirDeviceFileBytesAsTheyAre)
{
    const QString dispositivo = carpeta.fichero(QStringLiteral("lp0"));
    QFile(dispositivo).open(QIODevice::WriteOnly);
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT1"), dispositivo);

    // The cash drawer's opening sequence holds a zero byte and bytes above 0x7F.
    const QByteArray cajon("\x1B\x70\x00\x19\xFA", 5);
    HostDispositivos& host = host_dispositivos();
    host.envia(host.comTicket, QStringLiteral("LPT1"), cajon);
    EXPECT_EQ(contenido(dispositivo).toHex(), cajon.toHex());

    // Each output opens, writes and closes: a second one follows the first.
    host.envia(host.comImpresora, QStringLiteral("LPT1"), codifica_dispositivo(QStringLiteral("Año 2€\n")));
    EXPECT_EQ(contenido(dispositivo).toHex(), (cajon + QByteArray("A\xF1o 2\x80\n")).toHex());
}

TEST_F(Envio, AMissingDeviceIsAnErrorAndNoFileIsMade)
{
    const QString dispositivo = carpeta.fichero(QStringLiteral("no_existe"));
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT2"), dispositivo);
    HostDispositivos& host = host_dispositivos();
    try {
        host.envia(host.comImpresora, QStringLiteral("LPT2"), QByteArray("x"));
        FAIL() << "no error";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), ErrorDispositivoNoDisponible);
        EXPECT_EQ(e.descripcion(), QStringLiteral("No se puede abrir ") + dispositivo +
                                       QStringLiteral(" (LPT2): el dispositivo no existe o no está conectado"));
    }
    EXPECT_FALSE(QFile::exists(dispositivo));
}

TEST_F(Envio, SerialPortsSendRawBytesAndCloseAfterwards)
{
    const int maestro = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (maestro < 0 || ::grantpt(maestro) != 0 || ::unlockpt(maestro) != 0)
        GTEST_SKIP() << "no pseudo-terminal to stand in for a serial port";
    const QString esclavo = QString::fromLocal8Bit(::ptsname(maestro));
    escribe_ajuste(SeccionPuertos, QStringLiteral("COM 3"), esclavo);

    // Line feeds and control bytes must pass untouched (raw mode).
    const QByteArray visor("\x0C" "TOTAL\n\x0D\x80\x00\x03", 11);
    HostDispositivos& host = host_dispositivos();
    ConfiguracionSerie cfg;
    cfg.velocidad = 9600;
    ASSERT_NO_THROW(host.envia(host.comVisor, QStringLiteral("COM 3"), visor, cfg));
    EXPECT_FALSE(host.comVisor.isOpen());

    QByteArray leido;
    pollfd p{maestro, POLLIN, 0};
    while (leido.size() < visor.size() && ::poll(&p, 1, 2000) > 0) {
        char buf[64];
        const ssize_t n = ::read(maestro, buf, sizeof buf);
        if (n <= 0)
            break;
        leido.append(buf, n);
    }
    ::close(maestro);
    EXPECT_EQ(leido.toHex(), visor.toHex());
}

// A typed path reaches its device with no mapping: a FIFO as a device file, the slave of a
// pseudo-terminal as a serial port (raw: the line ends pass untouched); a typed path whose
// device is not there says so, with the path alone.
TEST_F(Envio, ATypedPathIsWrittenByItsKind)
{
    PuertoParalelo fifo(QStringLiteral("LPT2"));
    PuertoSerie pty(QStringLiteral("COM 6"));
    if (!fifo.valido() || !pty.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the devices";
    HostDispositivos& host = host_dispositivos();
    const QByteArray datos("L1\nL2\r\n\x1b\x70\x00\x19\xfa", 13);
    host.envia(host.comImpresora, fifo.ruta, datos);
    EXPECT_EQ(fifo.recibido(datos.size()).toHex(), datos.toHex());
    ASSERT_TRUE(es_puerto_serie(pty.ruta)) << pty.ruta.toStdString();
    host.envia(host.comImpresora, pty.ruta, datos);
    EXPECT_EQ(pty.recibido(datos.size()).toHex(), datos.toHex());
    EXPECT_FALSE(host.comImpresora.isOpen());

    const QString falta = carpeta.fichero(QStringLiteral("usb-lp9"));
    try {
        host.envia(host.comImpresora, falta, datos);
        ADD_FAILURE() << "no error";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.descripcion(), QStringLiteral("No se puede abrir ") + falta +
                                       QStringLiteral(": el dispositivo no existe o no está conectado"));
    }
    EXPECT_FALSE(QFile::exists(falta));
}

// A device that takes nothing: the write comes back within the time limit with the port and
// its path named, whether nobody is there (a FIFO without a reader), a printer stands still
// (a FIFO whose reader reads nothing) or a serial device stopped (a pseudo-terminal nobody reads).
TEST_F(Envio, ADeviceThatTakesNothingFailsWithinTheLimitNamingItsPort)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    PuertoParalelo lpt2(QStringLiteral("LPT2"));
    PuertoSerie com3(QStringLiteral("COM 3"));
    if (!lpt1.valido() || !lpt2.valido() || !com3.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the devices";
    lpt1.quita_lector();
    lpt2.atasca();
    com3.atasca();
    const Restaura limite = sustituye(pon_espera_dispositivo, 200);
    const QString no_acepta = QStringLiteral("el dispositivo no acepta los datos (apagado, fuera de línea o sin papel)");
    const struct {
        const char* puerto;
        std::function<void()> suelta;
        int numero;
        QString texto;
    } casos[] = {
        {"LPT1", [&] { lpt1.suelta(); }, ErrorDispositivoNoDisponible,
         "No se puede abrir " + lpt1.ruta + " (LPT1): el dispositivo no está disponible"},
        {"LPT2", [&] { lpt2.suelta(); }, ErrorEntradaSalidaDispositivo,
         "No se puede escribir en " + lpt2.ruta + " (LPT2): " + no_acepta},
        {"COM 3", [&] { com3.suelta(); }, ErrorEntradaSalidaDispositivo,
         "No se puede escribir en " + com3.ruta + " (COM 3): " + no_acepta},
    };
    HostDispositivos& host = host_dispositivos();
    for (const auto& c : casos) {
        Guarda guarda(c.suelta);
        try {
            host.envia(host.comTicket, QString::fromUtf8(c.puerto), QByteArray("\x1b\x70\x30\r\n"));
            ADD_FAILURE() << c.puerto << ": no error";
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), c.numero) << c.puerto;
            EXPECT_EQ(e.descripcion(), c.texto) << c.puerto;
        }
        guarda.cancela();
        EXPECT_FALSE(guarda.salto()) << c.puerto << ": the write waited for the device";
        EXPECT_FALSE(host.comTicket.isOpen()) << c.puerto;
    }
}

// Within the limit a device may take its bytes as slowly as it likes: every byte arrives, in
// order, through a pipe far smaller than the output; and a reader that goes away mid-output is
// a failure of that write, not the end of the program.
TEST_F(Envio, ASlowDeviceGetsEveryByteAndOneThatGoesAwayFailsTheWrite)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    const Restaura limite = sustituye(pon_espera_dispositivo, 60000);
    QByteArray datos;
    for (int i = 0; i < 50000; ++i)
        datos.append(char(i % 251));

    lpt1.atasca();
    QByteArray leido;
    std::thread lector([&] {
        lpt1.suelta();
        leido = lpt1.recibido_todo(int(datos.size()));
    });
    EXPECT_NO_THROW(escribe_dispositivo(lpt1.ruta, datos, QStringLiteral("LPT1")));
    lector.join();
    EXPECT_EQ(leido.size(), datos.size());
    EXPECT_TRUE(leido == datos);

    // The reader closes once the writer has the FIFO open and waits for room.
    lpt1.atasca();
    auto abiertos = [&] {
        int n = 0;
        for (const QFileInfo& f : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
            n += f.symLinkTarget() == lpt1.ruta;
        return n;
    };
    std::thread se_va([&] {
        for (int i = 0; i < 2000 && abiertos() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lpt1.quita_lector();
    });
    try {
        escribe_dispositivo(lpt1.ruta, datos, QStringLiteral("LPT1"));
        ADD_FAILURE() << "no error";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), ErrorEntradaSalidaDispositivo);
        EXPECT_EQ(e.descripcion(), "No se puede escribir en " + lpt1.ruta + " (LPT1): el dispositivo se ha desconectado");
    }
    se_va.join();
}

TEST(AnchoTexto, MeasuresThePrintedWidthInCentimetres)
{
    HostDispositivos& host = host_dispositivos();
    EXPECT_EQ(host.ancho_texto(QString(), QStringLiteral("DejaVu Sans"), 10), 0.0);
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    // "M" of DejaVu Sans advances 1767/2048 em: at 72 points (one inch) 2.19 cm.
    EXPECT_NEAR(host.ancho_texto(QStringLiteral("M"), QStringLiteral("DejaVu Sans"), 72), 2.19, 0.03);
    const double diez = host.ancho_texto(QStringLiteral("Importe total"), QStringLiteral("DejaVu Sans"), 10);
    const double veinte = host.ancho_texto(QStringLiteral("Importe total"), QStringLiteral("DejaVu Sans"), 20);
    EXPECT_NEAR(veinte, 2 * diez, 0.02 * diez);
    EXPECT_GT(host.ancho_texto(QStringLiteral("Importe total"), QStringLiteral("DejaVu Sans"), 10, true), diez);
}

TEST(Host, OneHostWithItsNamedComponents)
{
    HostDispositivos& a = host_dispositivos();
    EXPECT_EQ(&a, &host_dispositivos());
    EXPECT_EQ(a.comImpresora.objectName(), QStringLiteral("comImpresora"));
    EXPECT_EQ(a.comVisor.objectName(), QStringLiteral("comVisor"));
    EXPECT_EQ(a.comTicket.objectName(), QStringLiteral("comTicket"));
}

}  // namespace
