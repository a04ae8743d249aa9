#pragma once
// The serial and printer devices this machine has, which a logical port may be mapped to:
// serial ports /dev/ttyS*, /dev/ttyUSB*, and printers /dev/usb/lp*, /dev/lp*. Only device
// nodes count: an ordinary file of such a name is no device and is never offered.

#include <QString>
#include <QStringList>

namespace tpv {

// The device paths, serial ones first, each kind in natural order (ttyS2 before ttyS10).
// `raiz` is the device folder ("/dev"); tests give a folder of their own and `solo_dispositivos`
// false, so that their plain files stand in for device nodes.
QStringList dispositivos_sistema(const QString& raiz = QStringLiteral("/dev"), bool solo_dispositivos = true);

}  // namespace tpv
