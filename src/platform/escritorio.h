#pragma once
// Opening a web page, an e-mail address or a picture with the program the desktop associates
// with it. Only these are ever opened: http, https and mailto addresses, and existing files of
// the kinds the program's fields hold (pictures: png, jpg, jpeg, gif, bmp; the HTML copies of
// documents it writes: htm, html). Never a program, a folder or any other file.

#include <QString>
#include <QUrl>
#include <functional>

namespace tpv {

// What a text would open: the address, or the reason why it is refused (then `url` is empty).
struct DestinoApertura {
    QUrl url;
    QString rechazo;
    bool valido() const { return rechazo.isEmpty() && url.isValid(); }
};

// Classifies a file name or address. A text without a scheme that begins with "www." is taken
// as an http address (the web fields hold addresses written that way); "file:" addresses are
// judged as the file they name; what follows "mailto:" is taken as an address for
// `direccion_correo`. Relative file names are taken from the current folder.
DestinoApertura destino_apertura(const QString& fichero_o_direccion);

// The mailto address of an e-mail address as typed in a record: the address percent-encoded as
// the path of the URL, so that nothing typed can add a subject, a body, further recipients or an
// attachment. An address holding "?" or "&" is refused, and so is one holding a line break. An
// empty address gives "mailto:" alone (a new message without a recipient).
DestinoApertura direccion_correo(const QString& direccion);

// Opens the file or address with its associated program. `verbo` is "open" (the only action
// the desktop offers; an empty verb means the same). An empty text does nothing; a refused
// target or another verb is told in a warning box and nothing is opened.
void abre_con_windows(const QString& fichero_o_direccion, const QString& verbo = QStringLiteral("open"));

// The call that hands an accepted address to the desktop (QDesktopServices::openUrl by default).
// Tests install their own to see what would be opened; returns the previous one.
using AbridorDireccion = std::function<bool(const QUrl&)>;
AbridorDireccion instala_abridor(AbridorDireccion nuevo);

}  // namespace tpv
