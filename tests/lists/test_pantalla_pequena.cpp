// At 1024 x 768 the article labels window and the four bulk modification windows: each lies
// whole in the work area or opens maximised, its close button in sight, shows its labels and
// the choices of its lists whole, and every control and toolbar button in sight without the
// area scrolling to it.
#include "support/ficha_prueba.h"
#include "support/textos_cortados.h"

#include "base/variables.h"
#include "lists/etiquetas_articulos.h"
#include "lists/modificacion_registros.h"
#include "shell/ventana_principal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class PantallaPequena : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        registra_ventana_etiquetas_articulos();
        registra_ventana_modificar();
        principal->resize(1024, 768);
        procesa();
    }
};

TEST_F(PantallaPequena, TheLabelAndBulkModificationWindowsOpenWholeOrMaximisedWithTheirTextsWhole)
{
    // The widest the windows take: sizes and colours asked, amounts in two currencies.
    vp().PreguntarTalla = true;
    vp().MonedaDual = true;
    const QRect interior = principal->area()->viewport()->rect();
    const struct {
        const char* ventana;
        const char* tabla;
    } casos[] = {{"frmEtiquetasArticulos", "Articulos"}, {"frmModificar", "Articulos"}, {"frmModificar", "Clientes"},
                 {"frmModificar", "Proveedores"}, {"frmModificar", "Representantes"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.tabla);
        QWidget* v = principal->abre_ventana(QString::fromLatin1(c.ventana), {{QStringLiteral("tabla"), QString::fromLatin1(c.tabla)}});
        ASSERT_NE(v, nullptr);
        procesa();
        auto* marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
        ASSERT_NE(marco, nullptr);
        EXPECT_TRUE(marco->isMaximized() || interior.contains(marco->geometry()));
        EXPECT_EQ(controles_cortados(v), QStringList());
        // Maximised, "Etiquetas de Artículos" left "Copias:", "Papel ...", "Imprimir" and
        // "Salir" past the right edge, for the area's scroll bar to reach.
        EXPECT_EQ(controles_fuera(v), QStringList()) << "the window needs " << v->minimumSizeHint().width() << " px";
        EXPECT_EQ(botones_ocultos(v), QStringList());
        marco->close();
        procesa();
    }
}

}  // namespace
