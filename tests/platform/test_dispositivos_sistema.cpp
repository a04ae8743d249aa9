// The serial and printer devices offered for the ports, and the paths a port may be typed as.
#include "platform/dispositivos_sistema.h"
#include "support/entorno.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tpv {
namespace {

TEST(DispositivosSistema, SerialPortsComeBeforePrintersAndEachKindInNaturalOrder)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(QDir(raiz.path()).mkpath("usb"));
    for (const char* n : {"ttyS10", "ttyS2", "ttyUSB0", "lp0", "usb/lp1", "usb/lp0", "tty0", "sda", "ttyACM1",
                          "ttyACM0", "usb/hiddev0"})
        prueba::escribe_fichero(QDir(raiz.path()).filePath(n), {});
    const QString r = raiz.path();
    EXPECT_EQ(dispositivos_sistema(r, false),
              QStringList({r + "/ttyS2", r + "/ttyS10", r + "/ttyUSB0", r + "/ttyACM0", r + "/ttyACM1", r + "/usb/lp0",
                           r + "/usb/lp1", r + "/lp0"}));
    // Plain files are no devices.
    EXPECT_TRUE(dispositivos_sistema(r).isEmpty());
}

TEST(DispositivosSistema, UsbDevicesAreThoseNotAmongTheLogicalPorts)
{
    const std::pair<const char*, bool> casos[] = {
        {"/dev/ttyUSB0", true}, {"/dev/ttyACM3", true}, {"/dev/usb/lp0", true}, {"/dev/ttyS0", false},
        {"/dev/lp0", false},    {"/dev/usb/hiddev0", false}, {"/dev/pts/2", false},
    };
    for (const auto& [ruta, usb] : casos)
        EXPECT_EQ(es_dispositivo_usb(QString::fromUtf8(ruta)), usb) << ruta;
}

TEST(DispositivosSistema, ATypedPathIsKeptUnlessItIsAFileOrAFolder)
{
    prueba::CarpetaTemporal carpeta;
    const QString fichero = carpeta.fichero("notas.txt");
    prueba::escribe_fichero(fichero, "x");
    const QString fifo = carpeta.fichero("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::pair<QString, bool> casos[] = {
        {"/dev/null", true},                 // a device
        {fifo, true},                        // a pipe standing in for one
        {carpeta.fichero("ttyACM7"), true},  // nothing there yet: a device not plugged in
        {fichero, false},
        {carpeta.ruta(), false},
        {"ttyACM0", false},  // not a path
        {"", false},
    };
    for (const auto& [ruta, vale] : casos)
        EXPECT_EQ(puede_ser_dispositivo(ruta), vale) << ruta.toStdString();
}

}  // namespace
}  // namespace tpv
