#pragma once
// Printed labels read back as the shop reads them: a PDF page rendered by poppler (`pdftoppm`)
// and the barcodes of pictures decoded by ZBar (`zbarimg`, Debian's zbar-tools). The test command
// installs both (tpv.sh); a test that does not find one fails and names it, rather than passing
// with nothing checked.

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tpv::prueba {

// The program's path on PATH; empty, with a failure of the running test naming the package,
// when it is not installed.
QString programa_necesario(const QString& programa, const QString& paquete);

// Page `pagina` (from 1) of a PDF rendered in grey at `ppp` dots per inch; a null picture, with a
// failure added, when it cannot be rendered.
QImage pagina_pdf(const QString& pdf, int pagina, int ppp);

struct SimboloLeido {
    QString tipo;   // as ZBar names it: "EAN-13", "CODE-39"
    QString texto;  // what the bars say
    QString linea() const { return tipo + QLatin1Char(':') + texto; }  // as zbarimg prints it
};

// What zbarimg reads in each picture file, in the order given: one list per picture, empty when
// it reads nothing there. nullopt, with a failure added, when zbarimg cannot run.
std::optional<std::vector<std::vector<SimboloLeido>>> lee_con_zbar(const QStringList& imagenes);

}  // namespace tpv::prueba
