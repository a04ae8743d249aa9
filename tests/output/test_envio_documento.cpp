// The shown record's page opened in the browser and attached to a new message of the mail
// client, through fakes of the desktop and of the mail client.
#include "output/envio_documento.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "output/html_documento.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <utime.h>

namespace tpv {
namespace {

// Runs the page writer, the browser view and the mail sending against a test company's database,
// with fakes standing for the desktop, the mail client and the dialogs. SetUp leaves one page
// format and one record for each of four document kinds. The tests then call the real functions
// with the temporary folder as data folder, and compare the files written there with what the
// fakes recorded. GoogleTest builds a new fixture for each test, so rows and recordings don't
// carry over from one test to the next.
class EnvioDocumento : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // One page format per kind, each showing its record's number and "Realizado por" or
        // "Concepto".
        const struct {
            int codigo;
            const char* fichero;
            const char* campo;
        } formatos[] = {{1, "Facturas de Venta", "Realizado por"},
                        {2, "Albaranes de Venta", "Realizado por"},
                        {3, "Recibos de Clientes", "Fecha"},
                        {4, "Tickets de Venta", "Fecha"}};
        for (const auto& f : formatos) {
            inserta(QStringLiteral("Formatos Impresion Documentos"),
                    {{"Codigo", f.codigo}, {"Descripcion", "Prueba"}, {"Fichero", f.fichero}, {"Alto", 29},
                     {"Alto Cabecera", 8}, {"Alto Pie", 5}});
            int linea = 0;
            for (const char* campo : {"Numero", f.campo})
                inserta(QStringLiteral("Campos Impresion Documentos"),
                        {{"Codigo", f.codigo}, {"Ubicacion", "Cabecera"}, {"Linea", ++linea},
                         {"Campo", campo}, {"Horizontal", 2}, {"Vertical", linea}, {"Fuente", "Arial"},
                         {"Tamaño", 10}, {"Color", "Negro"}});
        }
        // The ampersand and angle brackets make the page depend on HTML escaping, which the
        // browser test looks for.
        inserta(QStringLiteral("Cabecera Facturas de Venta"), {{"Numero", 12}, {"Realizado por", "Ana & <Luis>"}});
        inserta(QStringLiteral("Cabecera Albaranes de Venta"), {{"Numero", 7}, {"Realizado por", "Marta"}});
        inserta(QStringLiteral("Recibos de Clientes"), {{"Numero", 3}});
        inserta(QStringLiteral("Cabecera Tickets de Venta"), {{"Numero", 5}});
    }

    // The page as the writer makes it, written elsewhere.
    QByteArray pagina(int formato, int numero)
    {
        // A folder apart, so that writing the expected page can't overwrite the one under test,
        // which may have the same file name. If the page can't be opened the result is an empty
        // array, which won't match a page with content.
        const QString otra = carpeta.fichero(QStringLiteral("esperada"));
        QDir().mkpath(otra);
        QFile f(genera_documento_html(base_datos(), formato, numero, otra));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Gives the path alone and creates nothing; a test that needs the folder beforehand makes it
    // itself.
    QString correo() const { return carpeta.fichero(QStringLiteral("Correo")); }

    prueba::GuionInstalado guion;
    prueba::AbridorGrabado abridor;
    prueba::CorreoGrabado cliente;
};

TEST_F(EnvioDocumento, WebWritesThePageInTheDataFolderAndOpensIt)
{
    ASSERT_TRUE(vista_web_documento(base_datos(), 1, QStringLiteral("12"), carpeta.ruta()));
    const QString ruta = carpeta.fichero(QStringLiteral("factura_venta12.htm"));
    // Comparing the whole list also proves that there was a single opening. The canonical path
    // resolves symbolic links, so the address is expected in that form.
    ASSERT_EQ(abridor.abiertas, (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(ruta).canonicalFilePath())}));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, pagina(1, 12));
    // The comparison above has the same writer on both sides and would pass with unescaped text
    // too; this one checks the escaped bytes themselves.
    EXPECT_TRUE(bytes.contains("Ana &amp; &lt;Luis&gt;"));
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_TRUE(cliente.mensajes.isEmpty());
}

TEST_F(EnvioDocumento, EMailAttachesThePageOfTheRecordUnderItsSubject)
{
    const struct {
        const char* tabla;
        int formato;
        const char* codigo;
        const char* asunto;
        const char* fichero;
        int numero;
    } casos[] = {
        {"Cabecera Albaranes de Venta", 2, "7", "Albaranes de Venta nº 7", "albaran_venta7.htm", 7},
        {"Recibos de Clientes", 3, "3", "Recibos de Clientes nº 3", "recibo_clientes3.htm", 3},
        // The subject carries the number as the window gave it, the file as a whole number.
        {"Cabecera Tickets de Venta", 4, "0005", "Tickets de Venta nº 0005", "ticket_venta5.htm", 5},
        {"Cabecera Facturas de Venta", 1, "12", "Facturas de Venta nº 12", "factura_venta12.htm", 12},
    };
    for (const auto& c : casos) {
        // The fakes accumulate over the loop. Without clearing them, the count of 1 and the calls
        // to first() would refer to earlier cases.
        cliente.mensajes.clear();
        cliente.adjuntos.clear();
        ASSERT_TRUE(correo_documento(base_datos(), QString::fromUtf8(c.tabla), c.formato, QString::fromUtf8(c.codigo),
                                     carpeta.ruta()))
            << c.tabla;
        ASSERT_EQ(cliente.mensajes.size(), 1) << c.tabla;
        const MensajeCorreo& m = cliente.mensajes.first();
        EXPECT_EQ(m.asunto, QString::fromUtf8(c.asunto));
        EXPECT_EQ(m.destinatario, QString());
        const QFileInfo adjunto(m.adjunto);
        EXPECT_TRUE(adjunto.isAbsolute());
        EXPECT_EQ(adjunto.fileName(), QString::fromUtf8(c.fichero));
        // The first absolutePath() drops the file name and the second the sending folder:
        // Correo/envio-x/recibo_clientes3.htm gives Correo/envio-x, then Correo.
        EXPECT_EQ(QFileInfo(adjunto.absolutePath()).absolutePath(), correo());
        EXPECT_TRUE(adjunto.dir().dirName().startsWith(QLatin1String("envio-")));
        EXPECT_EQ(cliente.adjuntos.first(), pagina(c.formato, c.numero)) << c.tabla;
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_TRUE(abridor.abiertas.isEmpty());
}

TEST_F(EnvioDocumento, EachSendingHasAFolderOfItsOwnSoALaterPageLeavesTheFirstOne)
{
    ASSERT_TRUE(correo_documento(base_datos(), QStringLiteral("Cabecera Albaranes de Venta"), 2, QStringLiteral("7"),
                                 carpeta.ruta()));
    // Changes the record between the two sendings, so that the pages differ: "Marta" in the first,
    // "Pedro" in the second.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Venta\" SET \"Realizado por\" = ? WHERE \"Numero\" = 7"),
            {QStringLiteral("Pedro")});
    ASSERT_TRUE(correo_documento(base_datos(), QStringLiteral("Cabecera Albaranes de Venta"), 2, QStringLiteral("7"),
                                 carpeta.ruta()));
    ASSERT_EQ(cliente.mensajes.size(), 2);
    EXPECT_NE(cliente.mensajes[0].adjunto, cliente.mensajes[1].adjunto);
    // Read from disk after the second sending and compared with the bytes recorded at the first.
    // Both attachments have the same file name, so in a shared folder the second would have
    // replaced it.
    QFile primero(cliente.mensajes[0].adjunto);
    ASSERT_TRUE(primero.open(QIODevice::ReadOnly));
    EXPECT_EQ(primero.readAll(), cliente.adjuntos[0]);
    EXPECT_TRUE(cliente.adjuntos[0].contains("Marta"));
    EXPECT_TRUE(cliente.adjuntos[1].contains("Pedro"));
    // The folders are the user's alone.
    EXPECT_EQ(QFileInfo(QFileInfo(cliente.mensajes[1].adjunto).absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(EnvioDocumento, SendingFoldersOlderThanAWeekGoWhenANewOneIsMade)
{
    QDir().mkpath(correo() + QStringLiteral("/envio-viejo"));
    QDir().mkpath(correo() + QStringLiteral("/envio-reciente"));
    QDir().mkpath(correo() + QStringLiteral("/otra-vieja"));
    // Written before the folders are aged, since creating a file in a folder renews its
    // modification time. It also makes the old folder one that isn't empty when it has to go.
    prueba::escribe_fichero(correo() + QStringLiteral("/envio-viejo/factura_venta1.htm"), "x");
    // Sets both access and modification times back by whole days. A failed ASSERT_EQ in here
    // leaves the lambda, not the test, which goes on with the failure recorded.
    const auto envejece = [](const QString& ruta, int dias) {
        const time_t t = time(nullptr) - dias * 24 * 3600;
        const utimbuf u{t, t};
        ASSERT_EQ(utime(QFile::encodeName(ruta).constData(), &u), 0);
    };
    // Eight and six days fall on either side of the week. The 30-day folder lacks the "envio-"
    // prefix and must stay, so age alone isn't enough to remove one.
    envejece(correo() + QStringLiteral("/envio-viejo"), 8);
    envejece(correo() + QStringLiteral("/envio-reciente"), 6);
    envejece(correo() + QStringLiteral("/otra-vieja"), 30);
    const QString nueva = carpeta_envio(carpeta.ruta());
    ASSERT_FALSE(nueva.isEmpty());
    // The new folder's name isn't known beforehand, so it is taken out of the list before
    // comparing. entryList sorts by name by default, which fixes the order expected.
    QStringList quedan = QDir(correo()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    quedan.removeAll(QFileInfo(nueva).fileName());
    EXPECT_EQ(quedan, (QStringList{QStringLiteral("envio-reciente"), QStringLiteral("otra-vieja")}));
    EXPECT_TRUE(QDir(nueva).isEmpty());
}

TEST_F(EnvioDocumento, ARecordNumberThatIsNoNumberOrAMissingFormatWritesNothingAndSaysSo)
{
    const auto antes = prueba::foto_carpeta(carpeta.ruta());
    EXPECT_FALSE(vista_web_documento(base_datos(), 1, QStringLiteral("12a"), carpeta.ruta()));
    EXPECT_FALSE(correo_documento(base_datos(), QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral(""),
                                  carpeta.ruta()));
    // Compared before the calls with format 99, so it covers just the two refused numbers.
    EXPECT_EQ(prueba::foto_carpeta(carpeta.ruta()), antes);
    EXPECT_FALSE(vista_web_documento(base_datos(), 99, QStringLiteral("12"), carpeta.ruta()));
    EXPECT_FALSE(correo_documento(base_datos(), QStringLiteral("Cabecera Facturas de Venta"), 99, QStringLiteral("12"),
                                  carpeta.ruta()));
    // Messages are recorded in the order of the calls: 0 and 1 come from the refused numbers, 2
    // and 3 from the missing format.
    ASSERT_EQ(guion->mostrados.size(), 4);
    for (int i : {0, 1})
        EXPECT_TRUE(guion->mostrados[i].texto.startsWith(QStringLiteral("Se ha producido el error nº 13."))) << i;
    for (int i : {2, 3})
        EXPECT_TRUE(guion->mostrados[i].texto.contains(QStringLiteral("No se ha podido escribir la página del documento 12")))
            << guion->mostrados[i].texto.toStdString();
    EXPECT_TRUE(abridor.abiertas.isEmpty());
    EXPECT_TRUE(cliente.mensajes.isEmpty());
    // No sending folder is left behind for a page that was not written.
    EXPECT_TRUE(QDir(correo()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(EnvioDocumento, AMailClientThatCannotStartIsTold)
{
    cliente.responde = false;
    EXPECT_FALSE(correo_documento(base_datos(), QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral("12"),
                                  carpeta.ruta()));
    // The whole list is compared, so a second dialog would fail the test as well.
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se pudo abrir el programa de correo (xdg-email).")});
}

}  // namespace
}  // namespace tpv
