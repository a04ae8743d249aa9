// The main of the tests of the layers without windows (base, data, rules): no widget, no
// display, only Qt Core; the state reset before each test as in every test program.
#include "support/entorno.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tpv::prueba::ejecuta_pruebas(argc, argv);
}
