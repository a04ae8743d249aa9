/*
 * Decides whether a text names something the program may open, and hands what passes to the
 * desktop; it also prepares mail messages for `xdg-email`. A text becomes a `DestinoApertura`,
 * which holds either a URL or the reason for refusing it, and only a valid one reaches the opener.
 * The opener and the mail client are replaceable functions kept for the whole process, so a
 * replacement affects later calls until another is installed.
 */
#include "platform/escritorio.h"

#include "platform/dialogos.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>

namespace tpv {

namespace {

bool inicia_xdg_email(const MensajeCorreo& mensaje);

// Created on first use and returned by reference, so that `instala_abridor` can replace it in
// place.
AbridorDireccion& abridor()
{
    static AbridorDireccion a = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return a;
}

// Starts `xdg-email` detached: it runs the mail client, which may stay open long after the
// message window was shown, and the program must not wait for it.
bool inicia_xdg_email(const MensajeCorreo& mensaje)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (programa.isEmpty())
        return false;
    // The arguments go as a list with no shell between, so spaces and quotes in a subject arrive
    // as written. True means that the process started, not that a message was sent.
    return QProcess::startDetached(programa, argumentos_xdg_email(mensaje));
}

ClienteCorreo& cliente_correo()
{
    static ClienteCorreo c = inicia_xdg_email;
    return c;
}

// Only the last suffix counts, in any case: "FOTO.JPG" passes as "jpg", while "foto.jpg.exe" is
// judged as "exe" and refused. A name without a suffix is refused too.
bool extension_permitida(const QString& nombre)
{
    static const QStringList permitidas{QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                        QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("htm"),
                                        QStringLiteral("html")};
    return permitidas.contains(QFileInfo(nombre).suffix().toLower());
}

QString motivo_tipo(const QString& texto)
{
    return QStringLiteral("No se permite abrir el fichero ") + texto +
           QStringLiteral(".\nSolo se abren imágenes (png, jpg, jpeg, gif, bmp) y documentos HTML.");
}

DestinoApertura rechaza(const QString& motivo)
{
    return DestinoApertura{QUrl(), motivo};
}

// `ruta` is the path looked up and `texto` is what the operator gave, shown in the messages; they
// differ for a "file:" URL.
DestinoApertura destino_fichero(const QString& ruta, const QString& texto)
{
    const QFileInfo fi(ruta);
    if (!fi.exists())
        return rechaza(QStringLiteral("No existe el fichero ") + texto);
    if (!fi.isFile() || !extension_permitida(fi.fileName()))
        return rechaza(motivo_tipo(texto));
    // A link is judged by what it points to as well.
    const QString real = fi.canonicalFilePath();
    // A link "foto.png" that leads to "programa.sh" passes the checks on its own name and is
    // refused here.
    if (real.isEmpty() || !QFileInfo(real).isFile() || !extension_permitida(real))
        return rechaza(motivo_tipo(texto));
    // The URL carries the resolved path, the one just checked, and not the link's.
    return DestinoApertura{QUrl::fromLocalFile(real), {}};
}

}  // namespace

DestinoApertura direccion_correo(const QString& direccion)
{
    const QString d = direccion.trimmed();
    // In a mailto URL "?" and "&" introduce further fields such as a subject or a copy. Refusing
    // them, and line breaks, keeps the text to the address alone.
    if (d.contains(QLatin1Char('?')) || d.contains(QLatin1Char('&')) || d.contains(QLatin1Char('\n')) ||
        d.contains(QLatin1Char('\r')))
        return rechaza(QStringLiteral("La dirección de correo ") + d + QStringLiteral(" no es válida."));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded mode: every character is the address's own, "%" included, and is encoded as such.
    url.setPath(d, QUrl::DecodedMode);
    if (!url.isValid())
        return rechaza(QStringLiteral("La dirección de correo ") + d + QStringLiteral(" no es válida."));
    return DestinoApertura{url, {}};
}

DestinoApertura destino_apertura(const QString& fichero_o_direccion)
{
    const QString texto = fichero_o_direccion.trimmed();
    if (texto.isEmpty())
        return rechaza(QStringLiteral("No hay nada que abrir."));

    // A scheme has two letters or more: "C:" is a Windows drive, not a scheme.
    static const QRegularExpression con_esquema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const auto m = con_esquema.match(texto);
    if (!m.hasMatch()) {
        if (texto.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
            const QUrl url(QStringLiteral("http://") + texto, QUrl::StrictMode);
            if (url.isValid() && !url.host().isEmpty())
                return DestinoApertura{url, {}};
            return rechaza(QStringLiteral("La dirección ") + texto + QStringLiteral(" no es válida."));
        }
        return destino_fichero(texto, texto);
    }

    const QString esquema = m.captured(1).toLower();
    // The match ends just after the colon: for "mailto:ana@x" it ends at 7 and "ana@x" is passed
    // on.
    if (esquema == QLatin1String("mailto"))
        return direccion_correo(texto.mid(m.capturedEnd(0)));
    const QUrl url(texto, QUrl::StrictMode);
    if (esquema == QLatin1String("file")) {
        if (!url.isValid() || !url.isLocalFile())
            return rechaza(QStringLiteral("No existe el fichero ") + texto);
        return destino_fichero(url.toLocalFile(), texto);
    }
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        return rechaza(QStringLiteral("No se permite abrir la dirección ") + texto +
                       QStringLiteral(".\nSolo se abren direcciones http, https y mailto."));
    // A text such as "http:foto.png" has a scheme but no host, and is refused.
    if (!url.isValid() || url.host().isEmpty())
        return rechaza(QStringLiteral("La dirección ") + texto + QStringLiteral(" no es válida."));
    return DestinoApertura{url, {}};
}

// A blank text is ignored without a message; every other refusal or failure here is shown. The
// verb may be empty or "open" in any case, and another one, such as "print", is refused before the
// target is examined.
void abre_con_windows(const QString& fichero_o_direccion, const QString& verbo)
{
    if (fichero_o_direccion.trimmed().isEmpty())
        return;
    if (!verbo.isEmpty() && verbo.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
        mensaje(QStringLiteral("No se puede realizar la acción ") + verbo + QStringLiteral(" sobre ") +
                    fichero_o_direccion + QLatin1Char('.'),
                Icono::Exclamacion);
        return;
    }
    const DestinoApertura d = destino_apertura(fichero_o_direccion);
    if (!d.valido()) {
        mensaje(d.rechazo, Icono::Exclamacion);
        return;
    }
    // An empty opener counts as a failure to open and must be tested before the call.
    if (!abridor() || !abridor()(d.url))
        mensaje(QStringLiteral("No se pudo abrir ") + fichero_o_direccion.trimmed() + QLatin1Char('.'),
                Icono::Exclamacion);
}

AbridorDireccion instala_abridor(AbridorDireccion nuevo)
{
    AbridorDireccion viejo = std::move(abridor());
    abridor() = std::move(nuevo);
    return viejo;
}

// An empty list means that the message is refused. It cannot be confused with a blank message,
// which still gives "--utf8". A bad attachment or address refuses the whole message instead of
// being left out.
QStringList argumentos_xdg_email(const MensajeCorreo& mensaje)
{
    QStringList args{QStringLiteral("--utf8")};
    if (!mensaje.asunto.isEmpty())
        args << QStringLiteral("--subject") << mensaje.asunto;
    if (!mensaje.adjunto.isEmpty()) {
        const QFileInfo fi(mensaje.adjunto);
        if (!fi.isAbsolute() || !fi.isFile())
            return {};
        args << QStringLiteral("--attach") << fi.absoluteFilePath();
    }
    if (!mensaje.destinatario.trimmed().isEmpty()) {
        const DestinoApertura d = direccion_correo(mensaje.destinatario);
        if (!d.valido())
            return {};
        // Given as an encoded "mailto:" URL, an address that starts with "-" cannot be read as an
        // option.
        args << d.url.toString(QUrl::FullyEncoded);
    }
    return args;
}

bool abre_correo(const MensajeCorreo& mensaje)
{
    // Checked before any client is called, so a replacement client gets the same refusals as
    // `xdg-email`.
    if (argumentos_xdg_email(mensaje).isEmpty()) {
        tpv::mensaje(QStringLiteral("No se puede preparar el mensaje de correo."), Icono::Exclamacion);
        return false;
    }
    // With an empty client installed the result is false and no message is shown, unlike a client
    // that fails.
    if (!cliente_correo())
        return false;
    if (!cliente_correo()(mensaje)) {
        tpv::mensaje(QStringLiteral("No se pudo abrir el programa de correo (xdg-email)."), Icono::Exclamacion);
        return false;
    }
    return true;
}

// Returns the previous client so that the caller can put it back.
ClienteCorreo instala_cliente_correo(ClienteCorreo nuevo)
{
    ClienteCorreo viejo = std::move(cliente_correo());
    cliente_correo() = std::move(nuevo);
    return viejo;
}

}  // namespace tpv
