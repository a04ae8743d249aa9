// Which components a composite may take: never itself, nor an article that contains it at any
// depth; stored compositions that already loop end the walk.

#include "support/empresa_prueba.h"

#include "data/conexion.h"
#include "rules/maestros/composicion.h"

using namespace tpv;
using namespace tpv::prueba;

namespace {

class Composicion : public EmpresaAbierta {};

TEST_F(Composicion, ACycleIsFoundAtAnyDepth)
{
    // K contains L, L contains M; X and Y contain each other.
    const QList<QStringList> filas = {{"K", "L"}, {"L", "M"}, {"X", "Y"}, {"Y", "X"}, {"K", ""}};
    int linea = 0;
    for (const QStringList& f : filas)
        inserta(QStringLiteral("Articulos Compuestos"),
                {{QStringLiteral("Articulo"), f[0]}, {QStringLiteral("Linea"), ++linea}, {QStringLiteral("Referencia"), f[1]}});
    struct Caso {
        const char* compuesto;
        const char* componente;
        bool ciclo;
    };
    const Caso casos[] = {
        {"M", "M", true},  {"M", "m", true},  {"M", "K", true},  {"M", "L", true}, {"L", "K", true},
        {"K", "M", false}, {"K", "Q", false}, {"Q", "X", false}, {"X", "Y", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.compuesto) + " <- " + c.componente);
        EXPECT_EQ(forma_ciclo(base_datos(), QString::fromLatin1(c.compuesto), QString::fromLatin1(c.componente)), c.ciclo);
    }
    EXPECT_EQ(componentes_en_ciclo(base_datos(), QStringLiteral("M"), {"Q", "", "K", "M"}), QStringList({"K", "M"}));
}

}  // namespace
