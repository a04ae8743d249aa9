// At 1024 x 768 the article labels window and the four bulk modification windows: each lies
// whole in the work area or opens maximised, its close button in sight, shows its labels and
// the choices of its lists whole, and every control and toolbar button in sight without the
// area scrolling to it. The article window, as opened and maximised, shows every control of
// every page in sight, and so do the six receipt and payment windows.
#include "support/ficha_prueba.h"
#include "support/textos_cortados.h"

#include "base/variables.h"
#include "lists/etiquetas_articulos.h"
#include "lists/modificacion_registros.h"
#include "shell/ventana_principal.h"
#include "stats/pestanas_estadisticas.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>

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

TEST_F(PantallaPequena, TheArticleWindowShowsEveryControlOfEveryPageWholeAsOpenedAndMaximised)
{
    // Amounts in two currencies: the widest the price rows take.
    vp().MonedaDual = true;
    registra_pestanas_estadisticas();
    const QRect interior = principal->area()->viewport()->rect();
    QWidget* v = principal->abre_ventana(QStringLiteral("frmArticulos"));
    ASSERT_NE(v, nullptr);
    procesa();
    auto* marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    ASSERT_NE(marco, nullptr);
    auto* paginas = v->findChild<QTabWidget*>(QStringLiteral("tabFichero"));
    ASSERT_NE(paginas, nullptr);
    EXPECT_TRUE(marco->isMaximized() || interior.contains(marco->geometry()));
    for (const bool maximizada : {false, true}) {
        if (maximizada) {
            marco->showMaximized();
            procesa();
        }
        for (int p = 0; p < paginas->count(); ++p) {
            SCOPED_TRACE(std::string(maximizada ? "maximised, " : "as opened, ") + paginas->tabText(p).toStdString());
            // The statistics pages wait for a record to be enabled: shown all the same.
            paginas->setTabEnabled(p, true);
            paginas->setCurrentIndex(p);
            procesa();
            // Maximised, the page "Varios" made the window wider than the area, which scrolled
            // to the name of "T. Impuesto:" past its right edge.
            EXPECT_EQ(controles_cortados(v), QStringList());
            EXPECT_EQ(controles_fuera(v), QStringList()) << "the window needs " << v->minimumSizeHint().width() << " px";
            EXPECT_FALSE(principal->area()->horizontalScrollBar()->isVisible());
        }
    }
    marco->close();
    procesa();
}

TEST_F(PantallaPequena, TheReceiptAndPaymentWindowsShowEveryControlWholeAsOpenedAndMaximised)
{
    // Amounts in two currencies: the widest the amount row takes.
    vp().MonedaDual = true;
    vp().ModoBActivo = true;
    const QRect interior = principal->area()->viewport()->rect();
    for (const char* tabla : {"Recibos de Clientes", "Cobros de Notas de Venta", "Pagos a Proveedores",
                              "Pagos a Representantes", "Pagos a Dependientes", "Pagos de Notas de Compra"}) {
        QWidget* v = principal->abre_ventana(QStringLiteral("frmRecibosPagos"),
                                             {{QStringLiteral("NombreDocumento"), QString::fromUtf8(tabla)}});
        ASSERT_NE(v, nullptr) << tabla;
        procesa();
        auto* marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
        ASSERT_NE(marco, nullptr) << tabla;
        EXPECT_TRUE(marco->isMaximized() || interior.contains(marco->geometry())) << tabla;
        for (const bool maximizada : {false, true}) {
            SCOPED_TRACE(std::string(maximizada ? "maximised, " : "as opened, ") + tabla);
            if (maximizada) {
                marco->showMaximized();
                procesa();
            }
            // Maximised, the frame "Banco" beside the general fields made the window 1055 px
            // wide: the area scrolled to its right half.
            EXPECT_EQ(controles_cortados(v), QStringList());
            EXPECT_EQ(controles_fuera(v), QStringList()) << "the window needs " << v->minimumSizeHint().width() << " px";
            EXPECT_EQ(botones_ocultos(v), QStringList());
            EXPECT_FALSE(principal->area()->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(principal->area()->verticalScrollBar()->isVisible());
            captura_pantalla(QStringLiteral("%1%2.png").arg(QString::fromUtf8(tabla), maximizada ? QStringLiteral(" maximizada") : QString()));
        }
        marco->close();
        procesa();
    }
}

}  // namespace
