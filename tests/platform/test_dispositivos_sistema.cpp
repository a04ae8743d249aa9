// The serial and printer devices offered for the logical ports.
#include "platform/dispositivos_sistema.h"
#include "support/entorno.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tpv {
namespace {

TEST(DispositivosSistema, SerieAntesQueImpresorasYCadaClaseEnOrdenNatural)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(QDir(raiz.path()).mkpath("usb"));
    for (const char* n : {"ttyS10", "ttyS2", "ttyUSB0", "lp0", "usb/lp1", "usb/lp0", "tty0", "sda", "ttyACM0", "usb/hiddev0"})
        prueba::escribe_fichero(QDir(raiz.path()).filePath(n), {});
    const QString r = raiz.path();
    EXPECT_EQ(dispositivos_sistema(r, false),
              QStringList({r + "/ttyS2", r + "/ttyS10", r + "/ttyUSB0", r + "/usb/lp0", r + "/usb/lp1", r + "/lp0"}));
    // Plain files are no devices.
    EXPECT_TRUE(dispositivos_sistema(r).isEmpty());
}

}  // namespace
}  // namespace tpv
