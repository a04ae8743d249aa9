/*
 * Runs two command-line tools for tests: one turns a PDF page into a grey picture, the other turns
 * picture files into lists of decoded symbols. Each step looks its tool up first, starts it with
 * QProcess and blocks until it ends. When a step fails it adds a failure to the running test and
 * returns an empty value, so the test goes on and the caller must check the result.
 */
#include "support/escaner.h"

#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tpv::prueba {

QString programa_necesario(const QString& programa, const QString& paquete)
{
    const QString ruta = QStandardPaths::findExecutable(programa);
    if (ruta.isEmpty())
        ADD_FAILURE() << programa.toStdString() << " is not installed: the package " << paquete.toStdString()
                      << " (in tpv.sh's list, installed by ./tpv.sh pruebas) is needed";
    return ruta;
}

QImage pagina_pdf(const QString& pdf, int pagina, int ppp)
{
    const QString pdftoppm = programa_necesario(QStringLiteral("pdftoppm"), QStringLiteral("poppler-utils"));
    if (pdftoppm.isEmpty())
        return {};
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("pagina"));
    QProcess p;
    p.start(pdftoppm, {QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-gray"), QStringLiteral("-png"),
                       QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                       QStringLiteral("-singlefile"), pdf, base});
    // waitForFinished is also false when the program never started, so this one test covers a
    // failed start, a minute's timeout, a crash and an error code.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm could not render page " << pagina << " of " << pdf.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    // With -singlefile pdftoppm adds only ".png" to the base name, no page number. The picture is
    // read here in full, because `dir` deletes its folder when the function returns.
    QImageReader lector(base + QStringLiteral(".png"));
    lector.setAllocationLimit(0);  // a whole page at print resolution is above the reader's default limit
    QImage img = lector.read();
    if (img.isNull())
        ADD_FAILURE() << "the page rendered cannot be read: " << lector.errorString().toStdString();
    return img;
}

std::optional<std::vector<std::vector<SimboloLeido>>> lee_con_zbar(const QStringList& imagenes)
{
    const QString zbarimg = programa_necesario(QStringLiteral("zbarimg"), QStringLiteral("zbar-tools"));
    if (zbarimg.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(zbarimg, QStringList{QStringLiteral("--xml"), QStringLiteral("--quiet"), QStringLiteral("--nodbus")} + imagenes);
    // 4: some picture held no barcode, which the caller sees as an empty list.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
        (p.exitCode() != 0 && p.exitCode() != 4)) {
        ADD_FAILURE() << "zbarimg failed: " << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<std::vector<SimboloLeido>> r;
    // A match is either a source (group 1) or a symbol (groups 2 and 3). In document order,
    // source, symbol, symbol, source gives a list of two and an empty one.
    static const QRegularExpression marca(
        QStringLiteral("<source href='([^']*)'>|<symbol type='([^']+)'[^>]*><data><!\\[CDATA\\[(.*?)\\]\\]></data>"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto i = marca.globalMatch(xml); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        // An empty href leaves group 1 empty too, so the matched text itself decides.
        if (!m.captured(1).isEmpty() || m.captured(0).startsWith(QLatin1String("<source")))
            r.emplace_back();
        else if (!r.empty())
            r.back().push_back({m.captured(2), m.captured(3)});
    }
    // Callers pair lists with pictures by position, so a differing count is refused whole.
    if (r.size() != size_t(imagenes.size())) {
        ADD_FAILURE() << "zbarimg answered for " << r.size() << " of " << imagenes.size() << " pictures:\n"
                      << xml.toStdString();
        return std::nullopt;
    }
    return r;
}

}  // namespace tpv::prueba
