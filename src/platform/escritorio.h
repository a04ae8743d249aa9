#pragma once
// Opening a web page, an e-mail address or a picture with the program the desktop associates
// with it. Only these are ever opened: http, https and mailto addresses, and existing files of
// the kinds the program's fields hold (pictures: png, jpg, jpeg, gif, bmp; the HTML copies of
// documents it writes: htm, html). Never a program, a folder or any other file.
// And a new e-mail message with one attached file handed to the user's mail client.

#include <QString>
#include <QStringList>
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

// ---- E-mail through the user's mail client -----------------------------------------------

// A new message handed to the user's mail client, who completes and sends it from the client's
// own window: the program sends nothing by itself.
struct MensajeCorreo {
    QString asunto;
    QString destinatario;  // "" none: the user chooses the recipients in the client
    QString adjunto;       // absolute path of the one attached file, "" none
};

// The arguments of `xdg-email` for a message: "--utf8", the subject, the attachment and, when
// there is one, the recipient as a mailto address (so that nothing typed can pass as an option).
// Empty when the message cannot be handed over: a recipient `direccion_correo` refuses, or an
// attachment that is no existing file.
QStringList argumentos_xdg_email(const MensajeCorreo& mensaje);

// Hands the message to the mail client (`xdg-email`, found by absolute path and started with
// its argument list, never through a shell). A message that cannot be handed over, or a client
// that cannot be started, is told in a warning box; false then.
bool abre_correo(const MensajeCorreo& mensaje);

// The call that hands an accepted message to the mail client (starting `xdg-email` by default).
// Tests install their own to see what would be sent; returns the previous one.
using ClienteCorreo = std::function<bool(const MensajeCorreo&)>;
ClienteCorreo instala_cliente_correo(ClienteCorreo nuevo);

}  // namespace tpv
