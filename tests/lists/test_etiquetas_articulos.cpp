// The article labels window on a small company with sizes and colours: its set-up in both
// modes, the list of available articles from the ranges, moving rows between the two lists, the
// print of the rows (copies, stock counts, start position checked against the sheet) and of a
// purchase delivery note's lines with their sizes to a recording surface, and the end message
// that counts the labels whose barcode could not be the one asked.
#include "support/ficha_prueba.h"
#include "support/hojas_etiquetas.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "lists/etiquetas_articulos.h"
#include "platform/impresoras.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/etiquetas_banco/hoja_etiquetas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class EtiquetasArticulosVentana : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        vp().DecimalesCantidades = 2;
        vp().PreguntarTalla = true;
        registra_ventana_etiquetas_articulos();
        principal->actualiza_disponibles();
        struct A {
            const char* ref;
            const char* desc;
            double stock;
        };
        for (const A& a : {A{"A1", "Camisa", 3}, A{"A2", "Gorra", 0}, A{"A3", "Bufanda", 2.5}, A{"B1", "Zapato", 1},
                           A{"1234567890128", "Bota", 1}, A{"ab-1", "Cinta", 1}})
            inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(a.ref)},
                                                  {QStringLiteral("Descripcion"), QString::fromUtf8(a.desc)},
                                                  {QStringLiteral("PVP 1"), 10.0},
                                                  {QStringLiteral("Stock"), a.stock}});
        int n = 0;
        for (const auto& [talla, color] : {std::pair{"M", "Rojo"}, std::pair{"L", "Azul"}})
            inserta(QStringLiteral("Articulos por Tallas"), {{QStringLiteral("Articulo"), QStringLiteral("A1")},
                                                             {QStringLiteral("Linea"), ++n},
                                                             {QStringLiteral("Talla"), QString::fromLatin1(talla)},
                                                             {QStringLiteral("Color"), QString::fromLatin1(color)},
                                                             {QStringLiteral("Cantidad"), 2.0}});
        const TipoDocumento& t = tipo_documento(TipoAlbaranesCompra);
        inserta(t.cabecera, {{QStringLiteral("Numero"), 15}, {QStringLiteral("Proveedor"), 1}, {QStringLiteral("Moneda"), 2}});
        n = 0;
        for (const auto& [art, cantidad, talla, color] :
             {std::tuple{"A1", 2.0, "M", "Rojo"}, std::tuple{"ALBARAN3", 1.0, "", ""}, std::tuple{"A2", 1.0, "L", "Azul"}})
            inserta(t.lineas, {{QStringLiteral("Numero"), 15},
                               {QStringLiteral("Linea"), ++n},
                               {QStringLiteral("Articulo"), QString::fromLatin1(art)},
                               {QStringLiteral("Cantidad"), cantidad},
                               {QStringLiteral("Talla"), QString::fromLatin1(talla)},
                               {QStringLiteral("Color"), QString::fromLatin1(color)}});
    }

    frmEtiquetasArticulos* lista()
    {
        EXPECT_TRUE(principal->ejecuta_entrada(QStringLiteral("mnuLisEtiArticulos")));
        procesa();
        // A new instance each time: the newest child window.
        const QList<QMdiSubWindow*> hijas = principal->area()->subWindowList(QMdiArea::CreationOrder);
        auto* v = hijas.isEmpty() ? nullptr : qobject_cast<frmEtiquetasArticulos*>(hijas.last()->widget());
        EXPECT_NE(v, nullptr);
        return v;
    }
    frmEtiquetasArticulos* documento(const QString& tipo, const QVariant& numero)
    {
        QWidget* w = crea_ventana(QStringLiteral("frmEtiquetasArticulos"));
        escribe_miembros(w, {{QStringLiteral("tabla"), QStringLiteral("Articulos")},
                             {QStringLiteral("NombreDocumento"), tipo},
                             {QStringLiteral("NumeroDocumento"), numero}});
        principal->muestra_hija(w);
        procesa();
        return qobject_cast<frmEtiquetasArticulos*>(w);
    }
    static void rango(frmEtiquetasArticulos* v, const char* desde, const char* hasta)
    {
        v->bdCampo(1)->setText(QString::fromUtf8(desde));
        v->bdCampo(2)->setText(QString::fromUtf8(hasta));
        v->lista_articulos();
    }
    static QStringList columna(const QTableWidget* g, int c)
    {
        QStringList r;
        for (int f = 0; f < g->rowCount(); ++f)
            r << (g->item(f, c) ? g->item(f, c)->text() : QString());
        return r;
    }
    static QString botones(const frmEtiquetasArticulos* v)
    {
        QString r;
        for (const QPushButton* b : {v->btnAgregar(), v->btnAgregarTodos(), v->btnQuitar(), v->btnQuitarTodos()})
            r += b->isEnabled() ? QLatin1Char('+') : QLatin1Char('-');
        return r;
    }
    // The texts printed, each with where it went (cm, to 0.01), and the pages begun between them.
    struct Texto {
        QString texto;
        double x, y;
    };
    std::vector<Texto> textos(const char* empieza = "Ref: ") const
    {
        std::vector<Texto> r;
        for (const LlamadaImpresion& l : *impreso)
            if (l.tipo == LlamadaImpresion::Tipo::Texto && l.texto.startsWith(QString::fromUtf8(empieza)))
                r.push_back({l.texto, l.x, l.y});
        return r;
    }
    int cuenta(LlamadaImpresion::Tipo tipo) const
    {
        return int(std::count_if(impreso->begin(), impreso->end(), [tipo](const LlamadaImpresion& l) { return l.tipo == tipo; }));
    }
    QStringList refs() const
    {
        QStringList r;
        for (const Texto& t : textos())
            r << t.texto;
        return r;
    }

    std::shared_ptr<RegistroImpresion> impreso = std::make_shared<RegistroImpresion>();
    Restaura impresoras_ = sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>(QStringList{"Laser", "Tinta"}));
    Restaura superficie_ =
        sustituye(instala_fabrica_superficie, [r = impreso] { return std::make_unique<ImpresionGrabada>(r); });
};

TEST_F(EtiquetasArticulosVentana, SetsUpItsListsOptionsAndPrinterAndHidesSizesWhenTheCompanyHasNone)
{
    struct Caso {
        bool tallas;
        int moneda;
        const char* dual;
    };
    for (const Caso& c : {Caso{true, 2, "&Precios en Euros y Pesetas"}, Caso{false, 1, "&Precios en Pesetas y Euros"}}) {
        SCOPED_TRACE(c.tallas);
        vp().PreguntarTalla = c.tallas;
        vp().MonedaPrincipal = std::int16_t(c.moneda);
        // From the menu, and as a window opened by name with no document.
        frmEtiquetasArticulos* v = c.tallas ? lista() : documento(QString(), QString());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->windowTitle(), "Etiquetas de Artículos");
        for (int i : {0, 3, 4})
            EXPECT_EQ(v->bdCampo(i)->text(), "1");
        EXPECT_EQ(v->bdCampo(1)->maxLength(), 13);
        EXPECT_EQ(v->comCampoBusqueda()->currentText(), "Referencia");
        EXPECT_EQ(v->comPVP2()->count(), 10);
        EXPECT_EQ(v->comPVP3()->currentText(), "PVP1 con IVA");
        EXPECT_EQ(v->comPVP3()->itemText(9), "PVP 9");
        EXPECT_EQ(v->comTamano()->currentText(), "24");
        EXPECT_TRUE(v->optModelo(2)->isChecked());
        EXPECT_TRUE(v->optEAN13()->isChecked());
        EXPECT_FALSE(v->chkStock()->isChecked());
        EXPECT_EQ(v->chkDual()->text(), QString::fromUtf8(c.dual));
        EXPECT_EQ(v->comImpresora()->count(), 3);  // and the PDF file
        EXPECT_TRUE(v->btnPropiedades()->isEnabled());
        EXPECT_EQ(botones(v), "----");
        for (int i = 5; i <= 8; ++i)
            EXPECT_EQ(v->bdCampo(i)->isHidden(), !c.tallas) << i;
        EXPECT_EQ(v->chkTallaColor()->isHidden(), !c.tallas);
        const QTableWidget* g = v->gridAlbaranesDisponibles();
        ASSERT_EQ(g->columnCount(), 5);
        EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Ref.");
        EXPECT_EQ(g->horizontalHeaderItem(4)->text(), "Cant.");
        EXPECT_EQ(g->horizontalHeaderItem(2)->text(), c.tallas ? "Talla" : " ");
        EXPECT_EQ(g->isColumnHidden(3), !c.tallas);
    }
}

TEST_F(EtiquetasArticulosVentana, TheRangeFillsTheAvailableListAndRowsMoveBetweenTheLists)
{
    frmEtiquetasArticulos* v = lista();
    ASSERT_NE(v, nullptr);
    // Both ends are required, "Desde:" first.
    v->lista_articulos();
    EXPECT_EQ(g().textos(), QStringList{"Desde. Campo a rellenar obligatorio."});
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    QTableWidget* d = v->gridAlbaranesDisponibles();
    QTableWidget* s = v->gridAlbaranesSeleccionados();
    rango(v, "A1", "A3");
    EXPECT_EQ(columna(d, 0), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(columna(d, 1), (QStringList{"Camisa", "Gorra", "Bufanda"}));
    EXPECT_EQ(columna(d, 4), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(botones(v), "++--");
    // The last row moves; the new last row becomes current.
    v->btnAgregar()->click();
    EXPECT_EQ(columna(s, 0), QStringList{"A3"});
    EXPECT_EQ(d->currentRow(), 1);
    EXPECT_EQ(botones(v), "++++");
    v->agrega_todos();
    EXPECT_EQ(columna(s, 0), (QStringList{"A3", "A1", "A2"}));
    EXPECT_EQ(d->rowCount(), 0);
    EXPECT_EQ(botones(v), "--++");
    // A row moved back goes to the end; a refill keeps the list to print.
    s->setCurrentCell(0, 0);
    v->btnQuitar()->click();
    EXPECT_EQ(columna(d, 0), QStringList{"A3"});
    EXPECT_EQ(columna(s, 0), (QStringList{"A1", "A2"}));
    EXPECT_EQ(s->currentRow(), 0);
    v->chkStock()->setChecked(true);
    rango(v, "A1", "A3");
    EXPECT_EQ(columna(d, 4), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(columna(s, 0), (QStringList{"A1", "A2"}));
    // Copies below 1: F5 leaves the list as it was; F10 empties it and the ranges.
    v->bdCampo(0)->setText(QStringLiteral("0"));
    rango(v, "B1", "B1");
    EXPECT_EQ(columna(d, 0), (QStringList{"A1", "A2", "A3"}));
    v->limpia_lista();
    EXPECT_EQ(d->rowCount(), 0);
    EXPECT_TRUE(v->bdCampo(1)->text().isEmpty());
    EXPECT_EQ(columna(s, 0), (QStringList{"A1", "A2"}));
    v->quita_todos();
    EXPECT_EQ(columna(d, 0), (QStringList{"A1", "A2"}));
    EXPECT_EQ(botones(v), "++--");

    // By size and colour the rows are the article's sizes.
    v->bdCampo(0)->setText(QStringLiteral("1"));
    v->chkTallaColor()->setChecked(true);
    v->chkStock()->setChecked(false);
    rango(v, "A1", "A1");
    EXPECT_EQ(columna(d, 2), (QStringList{"M", "L"}));
    EXPECT_EQ(columna(d, 3), (QStringList{"Rojo", "Azul"}));

    // Leaving a code box shows the article's description; an empty box names nothing.
    enfoca(v->bdCampo(1));
    v->bdCampo(1)->setText(QStringLiteral("A2"));
    tab();
    EXPECT_EQ(v->etiNombre(1)->text(), "Gorra");
    enfoca(v->bdCampo(1));
    v->bdCampo(1)->clear();
    tab();
    EXPECT_EQ(v->etiNombre(1)->text(), "");
}

TEST_F(EtiquetasArticulosVentana, PrintsTheRowsCopiesTimesFromTheStartCellOnNewPagesAfterTheLast)
{
    frmEtiquetasArticulos* v = lista();
    ASSERT_NE(v, nullptr);
    v->optModelo(4)->setChecked(true);
    rango(v, "A1", "A2");
    v->agrega_todos();
    // An empty list or no copies: nothing at all.
    v->bdCampo(0)->setText(QStringLiteral("0"));
    v->imprime();
    EXPECT_TRUE(impreso->empty());
    // Two copies of each, by stock three of A1 (6) and one of A2 (2), from the last cell of the
    // default sheet (3 × 8 of 70 × 35 mm from a 9 mm top margin): the second label on a new page.
    v->bdCampo(0)->setText(QStringLiteral("2"));
    v->chkStock()->setChecked(true);
    v->gridAlbaranesSeleccionados()->item(0, 4)->setText(QStringLiteral("3"));
    v->bdCampo(3)->setText(QStringLiteral("8"));
    v->bdCampo(4)->setText(QStringLiteral("3"));
    v->imprime();
    const auto t = textos();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(refs(), QStringList(6, "Ref: A1") + QStringList(2, "Ref: A2"));
    EXPECT_NEAR(t[0].x, 14.1, 0.01);
    EXPECT_NEAR(t[1].x, 0.1, 0.01);
    EXPECT_NEAR(t[2].x, 7.1, 0.01);
    EXPECT_NEAR(t[7].x, 0.1, 0.01);
    EXPECT_GT(t[0].y, t[1].y + 20);
    EXPECT_GT(t[7].y, t[1].y + 3);
    EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::NuevaPagina), 1);
    EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::Fin), 1);
    EXPECT_TRUE(g().textos().isEmpty());

    // A start outside the sheet is refused with the sheet's message and prints nothing.
    impreso->clear();
    for (const auto& [fila, columna] : {std::pair{"9", "1"}, std::pair{"1", "4"}, std::pair{"0", "1"}}) {
        g().mostrados.clear();
        v->bdCampo(3)->setText(QString::fromLatin1(fila));
        v->bdCampo(4)->setText(QString::fromLatin1(columna));
        v->imprime();
        EXPECT_EQ(g().textos().size(), 1) << fila << " " << columna;
        EXPECT_TRUE(impreso->empty());
    }
    // The sheet read afresh: two labels across when they are 90 mm wide.
    escribe_ajuste(QStringLiteral("Etiquetas"), QStringLiteral("EtiTamañoEtiAncho"), QStringLiteral("90"));
    v->bdCampo(3)->setText(QStringLiteral("1"));
    v->bdCampo(4)->setText(QStringLiteral("2"));
    v->bdCampo(0)->setText(QStringLiteral("1"));
    v->imprime();
    ASSERT_EQ(textos().size(), 4u);
    EXPECT_NEAR(textos()[0].x, 9.1, 0.01);
    EXPECT_NEAR(textos()[1].x, 0.1, 0.01);
}

// Common A4 sheets whose labels fill the page exactly: their last row and column are cells to
// start from, and a sheet's worth of labels takes one page.
TEST_F(EtiquetasArticulosVentana, OnCommonSheetsTheLastRowIsACellAndAFullSheetTakesOnePage)
{
    frmEtiquetasArticulos* v = lista();
    ASSERT_NE(v, nullptr);
    v->optModelo(4)->setChecked(true);
    rango(v, "A1", "A1");
    v->agrega_todos();
    for (const HojaComun* hoja : {&hoja_24(), &hoja_16(), &hoja_65()}) {
        SCOPED_TRACE(hoja->nombre);
        guarda_hoja(hoja->textos);
        const HojaEtiquetas h = lee_hoja_etiquetas();
        // From the last cell: two labels, the second at the top left of a new page.
        impreso->clear();
        g().mostrados.clear();
        v->bdCampo(0)->setText(QStringLiteral("2"));
        v->bdCampo(3)->setText(QString::number(hoja->filas));
        v->bdCampo(4)->setText(QString::number(hoja->columnas));
        v->imprime();
        EXPECT_EQ(g().textos(), QStringList());
        ASSERT_EQ(textos().size(), 2u);
        EXPECT_NEAR(textos()[0].x, h.interior(hoja->filas, hoja->columnas).left(), 1e-6);
        EXPECT_NEAR(textos()[0].y, h.interior(hoja->filas, hoja->columnas).top(), 1e-6);
        EXPECT_NEAR(textos()[1].y, h.interior(1, 1).top(), 1e-6);
        EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::NuevaPagina), 1);
        // One row further is refused with the sheet's own count.
        impreso->clear();
        v->bdCampo(3)->setText(QString::number(hoja->filas + 1));
        v->bdCampo(4)->setText(QStringLiteral("1"));
        v->imprime();
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("La fila ha de estar entre 1 y %1.").arg(hoja->filas)});
        EXPECT_TRUE(impreso->empty());
        // A whole sheet from the top left: one page, its last label in the last cell.
        impreso->clear();
        g().mostrados.clear();
        const int n = hoja->columnas * hoja->filas;
        v->bdCampo(0)->setText(QString::number(n));
        v->bdCampo(3)->setText(QStringLiteral("1"));
        v->imprime();
        EXPECT_EQ(g().textos(), QStringList());
        ASSERT_EQ(textos().size(), size_t(n));
        EXPECT_NEAR(textos().back().y, h.interior(hoja->filas, hoja->columnas).top(), 1e-6);
        EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::NuevaPagina), 0);
        EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::Fin), 1);
    }
}

TEST_F(EtiquetasArticulosVentana, OnAPurchaseDocumentItLabelsItsLinesWithTheirSizes)
{
    frmEtiquetasArticulos* v = documento(TipoAlbaranesCompra, 15);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->cargado());
    EXPECT_EQ(v->etiCampo(2)->text(), "Etiquetas del Albarán de Compra número 15");
    EXPECT_TRUE(v->etiCampo(2)->font().bold());
    EXPECT_FALSE(v->etiCampo(2)->isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{v->bdCampo(1), v->bdCampo(2), v->btnBuscar(1), v->comCampoBusqueda(),
                                                      v->gridAlbaranesDisponibles(), v->gridAlbaranesSeleccionados(),
                                                      v->btnAgregar(), v->toolLista(), v->chkStock(), v->bdCampo(5)})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{v->chkTallaColor(), v->btnImprimir(), v->bdCampo(0), v->bdCampo(3),
                                                      v->comImpresora(), v->optModelo(1)})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // F5 lists nothing and asks for nothing.
    v->lista_articulos();
    EXPECT_TRUE(g().textos().isEmpty());

    // Two of A1 and one of A2; the line of a delivery note gives none. Copies 2, sizes asked.
    v->optModelo(3)->setChecked(true);
    v->chkTallaColor()->setChecked(true);
    v->bdCampo(0)->setText(QStringLiteral("2"));
    v->imprime();
    EXPECT_EQ(refs(), QStringList(4, "Ref: A1") + QStringList(2, "Ref: A2"));
    QStringList tallas;
    for (const Texto& t : textos("M ") )
        tallas << t.texto;
    for (const Texto& t : textos("L "))
        tallas << t.texto;
    EXPECT_EQ(tallas, QStringList(4, "M   Rojo") + QStringList(2, "L   Azul"));
    EXPECT_EQ(textos("PVP: ").size(), 6u);
    EXPECT_TRUE(g().textos().isEmpty());
    // Without sizes the same labels have no size line.
    impreso->clear();
    v->chkTallaColor()->setChecked(false);
    v->imprime();
    EXPECT_EQ(textos().size(), 6u);
    EXPECT_TRUE(textos("M ").empty());

    // A purchase note number 7 names itself; a document without lines prints nothing.
    impreso->clear();
    frmEtiquetasArticulos* n = documento(TipoNotasCompra, 7);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->etiCampo(2)->text(), "Etiquetas de la Nota de Compra número 7");
    n->imprime();
    EXPECT_TRUE(impreso->empty());
}

TEST_F(EtiquetasArticulosVentana, TheEndMessageCountsLabelsWithoutBarsOrWithCode39ForEan13)
{
    frmEtiquetasArticulos* v = lista();
    ASSERT_NE(v, nullptr);
    rango(v, "1", "C");
    ASSERT_EQ(columna(v->gridAlbaranesDisponibles(), 0), (QStringList{"1234567890128", "A1", "A2", "A3", "ab-1", "B1"}));
    v->agrega_todos();
    struct Caso {
        int modelo;
        bool ean13;
        QStringList mensajes;
    };
    const Caso casos[] = {
        // EAN-13 asked: the real one prints; five others fall back to Code 39, and one in lower case gets no bars.
        {1, true, {"De 6 etiquetas impresas, 1 etiqueta sin código de barras, porque su código no se puede representar en barras, "
                   "y 4 etiquetas con Code 39 en lugar de EAN 13, porque su código no es un EAN 13 válido."}},
        {2, false, {"De 6 etiquetas impresas, 1 etiqueta sin código de barras, porque su código no se puede representar en barras."}},
        // No barcode on the label: nothing to count, no message.
        {4, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        g().mostrados.clear();
        impreso->clear();
        v->optModelo(c.modelo)->setChecked(true);
        (c.ean13 ? v->optEAN13() : v->opt3OF9())->setChecked(true);
        v->imprime();
        EXPECT_EQ(refs().size(), 6);
        EXPECT_EQ(g().textos(), c.mensajes);
    }
}

// Run by hand under Xvfb with TPV_CAPTURAS set to a folder, to look at the window.
TEST_F(EtiquetasArticulosVentana, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    principal->resize(1280, 800);
    principal->show();
    frmEtiquetasArticulos* v = lista();
    ASSERT_NE(v, nullptr);
    v->chkStock()->setChecked(true);
    rango(v, "1", "C");
    v->gridAlbaranesDisponibles()->setCurrentCell(1, 0);
    v->agrega();
    v->agrega();
    procesa();
    v->window()->grab().save(carpeta + QStringLiteral("/etiquetas_articulos.png"));
    frmEtiquetasArticulos* d = documento(TipoAlbaranesCompra, 15);
    ASSERT_NE(d, nullptr);
    procesa();
    d->window()->grab().save(carpeta + QStringLiteral("/etiquetas_articulos_documento.png"));
}

}  // namespace
