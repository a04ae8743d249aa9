// Runs every test headless, with a QApplication, the program's own number format and its
// state reset before each test.
#include "support/entorno.h"
#include "rules/redondeo.h"
#include "rules/verificador.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Screenshots taken by hand (TPV_CAPTURAS) need the real display; everything else is headless.
    if (qEnvironmentVariableIsEmpty("TPV_CAPTURAS"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tpv::instala_reglas_sql();
    tpv::prueba::usa_coste_minimo(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tpv::prueba::EntornoGlobal);
    ::testing::UnitTest::GetInstance()->listeners().Append(new tpv::prueba::EstadoPorPrueba);
    return RUN_ALL_TESTS();
}
