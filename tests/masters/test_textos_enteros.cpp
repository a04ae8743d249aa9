// Every text of the article grid windows and of the print-format designer is whole at 1280×800
// with the default font: the grids' captions (bold, as the current column shows its own), the
// texts of their rows, the windows' titles, and the designer's last column in sight.

#include "support/ficha_prueba.h"
#include "support/textos_cortados.h"

#include "base/variables.h"
#include "masters/formatos_impresion.h"
#include "masters/rejillas_articulos.h"
#include "rules/impresos/formatos_impresion.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <memory>

using namespace tpv;
using namespace tpv::prueba;

namespace {

const QString Articulo = QStringLiteral("INF000006");
const QString Descripcion = QStringLiteral("Camiseta infantil de algodón manga larga");  // 40 characters

class TextosEnteros : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesCantidades = 2;
        principal->resize(1280, 800);
        procesa();
    }
    // One row, with long texts, in each grid of the article.
    static void filas_de_rejillas()
    {
        inserta(QStringLiteral("Articulos"), {{"Referencia", Articulo}, {"Descripcion", Descripcion}, {"PVP 1", 1234.56}});
        inserta(QStringLiteral("Articulos por Tallas"),
                {{"Articulo", Articulo}, {"Linea", 1}, {"Talla", "10 años"}, {"Color", "Azul marino"}, {"Cantidad", 1234.5},
                 {"Precio Exacto", 1234.56}, {"Porcentaje Diferencia Precio", 12.5}, {"Importe Diferencia Precio", 123.45},
                 {"Notas", "Rebajas de verano en todas las tiendas"}});
        inserta(QStringLiteral("Articulos por Codigos de Barras"),
                {{"Articulo", Articulo}, {"Linea", 1}, {"Codigo Barras", "8437000000001"}, {"Descripcion", Descripcion},
                 {"Notas", "Caja de seis unidades para la tienda"}});
        inserta(QStringLiteral("Articulos Compuestos"), {{"Articulo", "LOTE"}, {"Linea", 1}, {"Referencia", Articulo},
                                                         {"Descripcion", Descripcion}, {"Cantidad", 1234.5}, {"Precio", 1234.56}});
    }
    // The grid window of the article with its members written, shown.
    static std::unique_ptr<QWidget> rejilla(const char* ventana, const QString& padre)
    {
        std::unique_ptr<QWidget> w(crea_ventana(QString::fromLatin1(ventana)));
        pon_miembro(w.get(), QStringLiteral("ArticuloPadre"), padre);
        pon_miembro(w.get(), QStringLiteral("DescripcionPadre"), Descripcion);
        w->show();
        procesa();
        return w;
    }
    // A format whose header band has a long colour name in its last column.
    static void formato_largo()
    {
        inserta(TablaFormatos,
                {{"Codigo", 1}, {"Descripcion", "Factura"}, {"Fichero", "Facturas de Venta"}, {"Alto", 29.7}});
        inserta(TablaElementos,
                {{"Codigo", 1}, {"Ubicacion", "Cabecera"}, {"Linea", 1}, {"Campo", "Nombre Cliente"}, {"Horizontal", 12.25},
                 {"Vertical", 1.5}, {"Fuente", "DejaVu Sans Mono"}, {"Tamaño", 10}, {"Color", "Blanco brillante"},
                 {"Fin Horizontal", 19.75}, {"Fin Vertical", 2.5}});
    }
    // Every column made current in turn: what the grid shows cut at any time.
    static QStringList cortados_en_cada_columna(QTableView* rejilla)
    {
        QStringList r;
        for (int c = 0; c < rejilla->model()->columnCount(); ++c) {
            rejilla->setCurrentIndex(rejilla->model()->index(0, c));
            procesa();
            for (const QString& t : textos_cortados(rejilla))
                if (!r.contains(t))
                    r << t;
        }
        return r;
    }
};

TEST_F(TextosEnteros, TheArticleGridWindowsShowTheirCaptionsRowsAndTitlesWhole)
{
    filas_de_rejillas();
    const struct {
        const char* ventana;
        QString padre;
    } casos[] = {{"frmArticulosTallas", Articulo}, {"frmArticulosCodigoBarras", Articulo}, {"frmArticulosCompuestos", QStringLiteral("LOTE")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QWidget> w = rejilla(c.ventana, c.padre);
        auto* v = qobject_cast<RejillaArticulo*>(w.get());
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->lineas(), 1);
        EXPECT_EQ(cortados_en_cada_columna(v->rejilla()), QStringList());
        EXPECT_EQ(titulo_cortado(v), QString());
        EXPECT_TRUE(v->screen()->availableGeometry().contains(v->frameGeometry()));
    }
}

TEST_F(TextosEnteros, TheDesignerShowsItsLastColumnAndTheLongestValuesWhole)
{
    formato_largo();
    auto* v = qobject_cast<frmFormatosImpresion*>(abre(QStringLiteral("frmFormatosImpresion")));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(titulo_cortado(v->parentWidget()), QString());
    RejillaElementos* r = v->gridCabecera();
    ASSERT_EQ(r->celda(0, r->columnCount() - 1), QStringLiteral("Blanco brillante"));
    // The window opens wide enough for every column of the grid, the last one included, to be in
    // sight without scrolling.
    EXPECT_LE(r->horizontalHeader()->length(), r->viewport()->width());
    EXPECT_EQ(cortados_en_cada_columna(r), QStringList());
}

// Not a check: with TPV_CAPTURAS naming a folder and a real display (Xvfb), the sizes grid, the
// extra barcodes and the designer, saved there for a look by eye
// (--gtest_also_run_disabled_tests --gtest_filter='*Screenshots*').
TEST_F(TextosEnteros, DISABLED_Screenshots)
{
    if (qEnvironmentVariableIsEmpty("TPV_CAPTURAS"))
        GTEST_SKIP();
    principal->showMaximized();
    filas_de_rejillas();
    formato_largo();
    for (const auto& [ventana, nombre] : {std::pair{"frmArticulosTallas", "fichas_tallas.png"},
                                          std::pair{"frmArticulosCodigoBarras", "fichas_codigos.png"}}) {
        std::unique_ptr<QWidget> w = rejilla(ventana, Articulo);
        captura_pantalla(QString::fromLatin1(nombre));
    }
    ASSERT_NE(abre(QStringLiteral("frmFormatosImpresion")), nullptr);
    captura_pantalla(QStringLiteral("fichas_formatos.png"));
}

}  // namespace
