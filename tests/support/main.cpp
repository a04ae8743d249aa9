// Runs every test headless, with a QApplication and the program's own number format.
#include "support/entorno.h"
#include "rules/redondeo.h"
#include "rules/verificador.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tpv::instala_reglas_sql();
    tpv::prueba::usa_coste_minimo(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tpv::prueba::EntornoGlobal);
    return RUN_ALL_TESTS();
}
