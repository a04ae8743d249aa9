// The main of the window tests: every test headless, with a QApplication, the program's own
// number format and its state reset before each test, the company's lock let go among it.
#include "support/entorno.h"
#include "companyfile/bloqueo.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Screenshots taken by hand (TPV_CAPTURAS) need the real display; everything else is headless.
    if (qEnvironmentVariableIsEmpty("TPV_CAPTURAS"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tpv::prueba::anade_reinicio(&tpv::suelta_bloqueo_empresa);
    return tpv::prueba::ejecuta_pruebas(argc, argv);
}
