#pragma once
// The serial and printer devices this machine has, which a port may be: serial ports
// /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* (many USB receipt printers and displays), and
// printers /dev/usb/lp*, /dev/lp*. Only device nodes count: an ordinary file of such a name is
// no device and is never offered.

#include <QString>
#include <QStringList>

namespace tpv {

// Every such device path, serial ones first, each kind in natural order (ttyS2 before ttyS10).
// `raiz` is the device folder ("/dev"); tests give a folder of their own and `solo_dispositivos`
// false, so that their plain files stand in for device nodes.
QStringList dispositivos_sistema(const QString& raiz = QStringLiteral("/dev"), bool solo_dispositivos = true);

// True for a device of the kinds plugged in through USB, by its name: /dev/ttyUSB*,
// /dev/ttyACM*, /dev/usb/lp*. These are what a port list offers beside the logical ports,
// which stand for the built-in ones.
bool es_dispositivo_usb(const QString& ruta);

// Whether a path typed for a device can be kept: an absolute path that is not an ordinary file
// or a folder. A path where nothing is yet (a device not plugged in) can.
bool puede_ser_dispositivo(const QString& ruta);

}  // namespace tpv
