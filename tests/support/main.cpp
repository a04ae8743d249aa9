// Runs every test headless, with a QApplication, the program's own number format and its
// state reset before each test.
#include "support/entorno.h"
#include "rules/redondeo.h"
#include "rules/verificador.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Screenshots taken by hand (TPV_CAPTURAS) need the real display; everything else is headless,
    // on one screen of 1280×800, the smallest the program is made for, so that what fits there
    // is what a test sees fit.
    QTemporaryDir pantalla;
    if (qEnvironmentVariableIsEmpty("TPV_CAPTURAS")) {
        const QString config = pantalla.filePath(QStringLiteral("pantalla.json"));
        QFile f(config);
        if (pantalla.isValid() && f.open(QIODevice::WriteOnly)) {
            f.write(R"({"screens": [{"name": "1280x800", "x": 0, "y": 0, "width": 1280, "height": 800,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    tpv::instala_reglas_sql();
    tpv::prueba::usa_coste_minimo(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tpv::prueba::EntornoGlobal);
    ::testing::UnitTest::GetInstance()->listeners().Append(new tpv::prueba::EstadoPorPrueba);
    return RUN_ALL_TESTS();
}
