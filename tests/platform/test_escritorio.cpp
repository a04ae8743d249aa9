// Opening addresses and files: only web and mail addresses and pictures or HTML files that
// exist; everything else is refused with a message and nothing is launched.
#include "platform/escritorio.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"
#include "support/globales.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Each test gets a fresh temporary folder of sample targets, a scripted dialog service that
// collects the messages, and an opener that records the addresses it is handed instead of
// launching them. A test passes text to abre_con_windows and then checks both records: an accepted
// target leaves one address and no message, a refused one leaves one message and no address. Bare
// names such as logo.png are expected to resolve inside this folder. Both records grow with each
// call, so loops over several cases have to clear them.
class Apertura : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* n : {"foto.JPG", "logo.png", "documento.htm", "datos.MDB", "programa.sh"})
            crea(QString::fromUtf8(n));
        // With the execute bit set, the refusals of programa.sh and of the link to it concern a
        // file that could really be run.
        QFile::setPermissions(carpeta.fichero(QStringLiteral("programa.sh")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A folder whose name ends like a picture's: judging by the extension alone would accept
        // it.
        QDir(carpeta.ruta()).mkdir(QStringLiteral("carpeta.png"));
        // The link has a picture's name but leads to a script, so it is refused only if the target
        // is what gets judged.
        QFile::link(carpeta.fichero(QStringLiteral("programa.sh")), carpeta.fichero(QStringLiteral("enlace.png")));
    }
    // A fatal assertion here leaves only this helper; SetUp goes on with the next file, but
    // GoogleTest then skips the test body.
    void crea(const QString& nombre)
    {
        QFile f(carpeta.fichero(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    CarpetaTemporal carpeta;
    GuionInstalado guion;
    AbridorGrabado abridor;
    // The two references name the recorder's own members, so clearing abiertas empties its list
    // and setting respuesta changes what it answers. They must stay declared after abridor, since
    // members are initialised in order of declaration.
    QList<QUrl>& abiertas = abridor.abiertas;
    bool& respuesta = abridor.responde;
};

TEST_F(Apertura, AcceptedTargetsReachTheDesktop)
{
    const QString foto = carpeta.fichero(QStringLiteral("foto.JPG"));
    const struct {
        QString texto;
        QUrl url;
    } casos[] = {
        {QStringLiteral("http://www.tienda.example/catalogo?p=1"), QUrl(QStringLiteral("http://www.tienda.example/catalogo?p=1"))},
        {QStringLiteral("https://tienda.example"), QUrl(QStringLiteral("https://tienda.example"))},
        {QStringLiteral("HTTPS://tienda.example"), QUrl(QStringLiteral("https://tienda.example"))},
        {QStringLiteral("mailto:cliente@tienda.example"), QUrl(QStringLiteral("mailto:cliente@tienda.example"))},
        {QStringLiteral("  www.tienda.example "), QUrl(QStringLiteral("http://www.tienda.example"))},
        {foto, QUrl::fromLocalFile(foto)},
        {QStringLiteral("logo.png"), QUrl::fromLocalFile(carpeta.fichero(QStringLiteral("logo.png")))},
        {QStringLiteral("documento.htm"), QUrl::fromLocalFile(carpeta.fichero(QStringLiteral("documento.htm")))},
        {QUrl::fromLocalFile(foto).toString(), QUrl::fromLocalFile(foto)},
    };
    for (const auto& c : casos) {
        abiertas.clear();
        abre_con_windows(c.texto, QStringLiteral("open"));
        // This must be fatal, because the next line reads element 0.
        ASSERT_EQ(abiertas.size(), 1) << c.texto.toStdString();
        EXPECT_EQ(abiertas[0], c.url) << c.texto.toStdString();
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(Apertura, RefusedTargetsAreToldAndNothingIsLaunched)
{
    // The wording shows which way a text was taken. C:\Fotos\foto.jpg is reported as a missing
    // file, so its drive letter is not read as a scheme, while ftp: and smb: are reported as
    // addresses. For the link, the message gives the name that was typed, not the script behind
    // it.
    const struct {
        QString texto;
        const char* comienzo;  // how the message begins
    } casos[] = {
        {QStringLiteral("programa.sh"), "No se permite abrir el fichero programa.sh"},
        {carpeta.fichero(QStringLiteral("datos.MDB")), "No se permite abrir el fichero "},
        {QStringLiteral("enlace.png"), "No se permite abrir el fichero enlace.png"},  // a link to a program
        {QStringLiteral("carpeta.png"), "No se permite abrir el fichero carpeta.png"},
        {QStringLiteral("no_existe.png"), "No existe el fichero no_existe.png"},
        {QStringLiteral("C:\\Fotos\\foto.jpg"), "No existe el fichero C:\\Fotos\\foto.jpg"},
        {QStringLiteral("file:///bin/sh"), "No se permite abrir el fichero file:///bin/sh"},
        {QStringLiteral("ftp://tienda.example/x"), "No se permite abrir la dirección ftp://tienda.example/x"},
        {QStringLiteral("javascript:alert(1)"), "No se permite abrir la dirección javascript:alert(1)"},
        {QStringLiteral("smb://servidor/recurso"), "No se permite abrir la dirección smb://servidor/recurso"},
        {QStringLiteral("http://"), "La dirección http:// no es válida."},
    };
    for (const auto& c : casos) {
        guion->mostrados.clear();
        abre_con_windows(c.texto, QStringLiteral("open"));
        // The list is not cleared in this loop, so a launch in one case fails that case and the
        // ones after it.
        EXPECT_TRUE(abiertas.empty()) << c.texto.toStdString();
        ASSERT_EQ(guion->mostrados.size(), 1) << c.texto.toStdString();
        // Only the beginning is compared, since the message for datos.MDB goes on with the path of
        // a temporary folder.
        EXPECT_TRUE(guion->mostrados[0].texto.startsWith(QString::fromUtf8(c.comienzo)))
            << guion->mostrados[0].texto.toStdString();
        EXPECT_EQ(guion->mostrados[0].icono, Icono::Exclamacion);
    }
}

TEST_F(Apertura, AMailAddressIsEncodedAndCannotAddHeaders)
{
    // What the desktop receives for an address typed in a record.
    const struct {
        const char* direccion;
        // The typed text is encoded as it stands, not decoded first. In ana%40otra the percent
        // sign becomes %25, giving ana%2540otra, so the typed %40 cannot turn into a second @.
        // Likewise # becomes %23 and does not start a fragment, and é becomes its two UTF-8 bytes,
        // %C3%A9.
        const char* enviada;
    } aceptadas[] = {
        {"ventas@tienda.example", "mailto:ventas@tienda.example"},
        {" José Núñez <jose@tienda.example> ", "mailto:Jos%C3%A9%20N%C3%BA%C3%B1ez%20%3Cjose@tienda.example%3E"},
        {"ana%40otra@tienda.example", "mailto:ana%2540otra@tienda.example"},
        {"uno@tienda.example#dos", "mailto:uno@tienda.example%23dos"},
        {"", "mailto:"},  // a new message without a recipient
    };
    for (const auto& c : aceptadas) {
        // The address is built directly first and then sent through abre_con_windows, so that both
        // ways are held to the same URL.
        const DestinoApertura d = direccion_correo(QString::fromUtf8(c.direccion));
        ASSERT_TRUE(d.valido()) << c.direccion;
        EXPECT_EQ(QString::fromLatin1(d.url.toEncoded()), QString::fromUtf8(c.enviada));
        abiertas.clear();
        abre_con_windows(QStringLiteral("mailto:") + QString::fromUtf8(c.direccion));
        // For the empty address only the URL built above is checked; what abre_con_windows does
        // with a bare mailto: is not asserted.
        if (*c.direccion) {
            ASSERT_EQ(abiertas.size(), 1) << c.direccion;
            EXPECT_EQ(abiertas.at(0), d.url);
        }
    }
    // A subject, a body, more recipients or an attachment would be the address's own text.
    abiertas.clear();
    // In a mailto address ? starts the header fields and & separates them, and a line break could
    // begin a new header, so these are refused rather than encoded.
    for (const char* direccion : {"ventas@tienda.example?attach=/etc/passwd", "a@tienda.example&cc=b@tienda.example",
                                  "a@tienda.example?subject=Hola", "a@tienda.example\nBcc: b@tienda.example"}) {
        guion->mostrados.clear();
        EXPECT_FALSE(direccion_correo(QString::fromUtf8(direccion)).valido()) << direccion;
        // The scheme in capitals must lead to the same address check as the lower-case one.
        abre_con_windows(QStringLiteral("MAILTO:") + QString::fromUtf8(direccion));
        ASSERT_EQ(guion->mostrados.size(), 1) << direccion;
        EXPECT_TRUE(guion->mostrados.at(0).texto.startsWith(QStringLiteral("La dirección de correo ")));
        EXPECT_EQ(guion->mostrados.at(0).icono, Icono::Exclamacion);
    }
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(Apertura, EmptyTextOtherVerbsAndDesktopFailures)
{
    // Blank text is neither opened nor reported.
    abre_con_windows(QStringLiteral("   "));
    EXPECT_TRUE(abiertas.empty());
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // logo.png is accepted for opening, so the refusal here can only come from the verb.
    abre_con_windows(QStringLiteral("logo.png"), QStringLiteral("print"));
    EXPECT_TRUE(abiertas.empty());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se puede realizar la acción print sobre logo.png.")});

    // The recorder still notes the address when it answers false, hence one entry in abiertas
    // together with the failure message.
    respuesta = false;  // the desktop has no program for it
    guion->mostrados.clear();
    // Without a verb the call behaves as an opening.
    abre_con_windows(QStringLiteral("logo.png"));
    EXPECT_EQ(abiertas.size(), 1);
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se pudo abrir logo.png.")});
}

// ---- e-mail -------------------------------------------------------------------------------

TEST(CorreoXdg, TheArgumentsCarrySubjectAttachmentAndARecipientThatCannotPassAsAnOption)
{
    CarpetaTemporal carpeta;
    const QString adjunto = carpeta.fichero(QStringLiteral("factura_venta12.htm"));
    escribe_fichero(adjunto, "<html>");
    const QString asunto = QStringLiteral("Facturas de Venta nº 12");
    // The recipient, when there is one, comes last, after these options.
    const QStringList base{QStringLiteral("--utf8"), QStringLiteral("--subject"), asunto, QStringLiteral("--attach"), adjunto};
    const struct {
        QString destinatario;
        QString adjunto;
        // An empty list means that the message is refused as a whole; the faulty part is not
        // dropped to send the rest.
        QStringList argumentos;
    } casos[] = {
        {{}, adjunto, base},
        {QStringLiteral("ana@tienda.es"), adjunto, base + QStringList{QStringLiteral("mailto:ana@tienda.es")}},
        // A recipient that begins like an option is still only an address.
        {QStringLiteral("--body=x@y.es"), adjunto, base + QStringList{QStringLiteral("mailto:--body=x@y.es")}},
        // Nothing typed may add headers or files; the attachment must be a file that exists.
        {QStringLiteral("ana@tienda.es?attach=/etc/passwd"), adjunto, {}},
        {QStringLiteral("ana@tienda.es\nbcc:x@y.es"), adjunto, {}},
        {{}, QStringLiteral("factura_venta12.htm"), {}},
        {{}, carpeta.fichero(QStringLiteral("no-existe.htm")), {}},
        {{}, carpeta.ruta(), {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(argumentos_xdg_email({asunto, c.destinatario, c.adjunto}), c.argumentos)
            << c.destinatario.toStdString() << " / " << c.adjunto.toStdString();
}

TEST(CorreoXdg, AMessageThatCannotBeHandedOverNeverReachesTheClient)
{
    GuionInstalado guion;
    CorreoGrabado cliente;
    // A missing attachment stops the message before the client is called, and the operator is told
    // once.
    EXPECT_FALSE(abre_correo({QStringLiteral("Asunto"), {}, QStringLiteral("/no/existe.htm")}));
    EXPECT_TRUE(cliente.mensajes.isEmpty());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se puede preparar el mensaje de correo.")});
    // An empty attachment differs from a missing file: the message goes out without one, and
    // without a recipient too.
    EXPECT_TRUE(abre_correo({QStringLiteral("Asunto"), {}, {}}));
    ASSERT_EQ(cliente.mensajes.size(), 1);
    EXPECT_EQ(cliente.mensajes[0].asunto, QStringLiteral("Asunto"));
}

TEST(CorreoXdg, TheRealClientIsStartedByItsPathWithTheArgumentListAndNoShell)
{
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    // A stand-in for xdg-email, first on the path, that writes down each argument it gets.
    const QString bin = carpeta.fichero(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString programa = bin + QStringLiteral("/xdg-email");
    const QString salida = carpeta.fichero(QStringLiteral("argumentos.txt"));
    // The brackets show where each argument begins and ends, so a subject split at its spaces
    // would be noticed. The text is written under a temporary name and then moved, so the file the
    // test waits for is complete as soon as it exists.
    escribe_fichero(programa, "#!/bin/sh\nprintf '[%s]\\n' \"$@\" > \"$TPV_PRUEBA_SALIDA.tmp\"\nmv \"$TPV_PRUEBA_SALIDA.tmp\" \"$TPV_PRUEBA_SALIDA\"\n");
    QFile::setPermissions(programa, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The old path stays behind the new folder because the script still has to find mv.
    const auto ruta = usa_variable_entorno("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
    const auto destino = usa_variable_entorno("TPV_PRUEBA_SALIDA", QFile::encodeName(salida));
    const QString adjunto = carpeta.fichero(QStringLiteral("factura_venta12.htm"));
    escribe_fichero(adjunto, "<html>");

    // A shell would act on the semicolon, the $(...), the backquotes and the quotes; passed as a
    // list element, the subject must come out unchanged as one argument.
    const QString asunto = QStringLiteral("Facturas de Venta nº 12; $(touch x) `id` \"'");
    ASSERT_TRUE(abre_correo({asunto, {}, adjunto}));
    // A guard against a hang, not a measure of time.
    const QDeadlineTimer limite(10000);
    // The client runs as a separate process and may write its file after abre_correo has returned.
    // If the limit runs out, the open below fails the test.
    while (!QFile::exists(salida) && !limite.hasExpired())
        QThread::msleep(5);
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // With no recipient the list ends at the attachment, without a mailto: argument.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("[--utf8]\n[--subject]\n[") + asunto + QStringLiteral("]\n[--attach]\n[") + adjunto +
                  QStringLiteral("]\n"));
    // This file would be the trace of the touch command in the subject having been run.
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("x"))));
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

}  // namespace
