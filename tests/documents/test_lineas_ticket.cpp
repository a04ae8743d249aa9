// The ticket's line grid: its columns as the company's options and settings lay them out, the
// rules it calls when a cell is left (article loading, stock check, totals, the next line), and
// the totals shown in the grid and the tax-bases grid.
#include "documents/reglas_lineas.h"
#include "documents/rejilla_bases.h"
#include "documents/rejilla_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "shell/medidas.h"

#include <QHeaderView>
#include <QLineEdit>
#include <functional>

namespace tpv {
namespace {

namespace col = columna_ticket;

// The settings are written before the grid is made, since its policy is built with them in place;
// each case writes all three, so nothing carries over from the one before.
TEST(ColumnasTicket, TitlesAndWidthsFollowTheSizesAndTheTax)
{
    struct Caso {
        bool tallas;
        const char* mostrar_iva;
        const char* impuesto;
        QStringList titulos;
        // A 2 marks a hidden column, whose width must match exactly; any other figure is a lower
        // limit. With sizes on, the article column drops from 1400 to 1200, and size and colour
        // take 600 each.
        std::vector<int> anchos;  // fifteenths of a pixel, as given
    };
    const Caso casos[] = {
        {false, "", "",
         {"Artículo", "Descripción", " ", " ", " ", "Cantidad", "Precio", "Dto.", "Importe", "IVA"},
         {1400, 2700, 2, 2, 2, 800, 900, 500, 1000, 2}},
        {true, "Si", "IGIC",
         {"Artículo", "Descripción", " ", "Talla", "Color", "Cantidad", "Precio", "Dto.", "Importe", "IGIC"},
         {1200, 2500, 2, 600, 600, 800, 800, 500, 900, 400}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tallas);
        vp().PreguntarTalla = c.tallas;
        escribe_ajuste(ajuste::MostrarIVA, c.mostrar_iva);
        escribe_ajuste(ajuste::TextoImpuesto1, c.impuesto);
        BanderasLinea banderas;
        RejillaLineas rejilla(politica_lineas_ticket(&banderas));
        QStringList titulos;
        const QFontMetrics medidas(rejilla.vista()->font());
        for (int i = 0; i < col::Total; ++i) {
            SCOPED_TRACE(i);
            // Added before the width checks, which read titulos.last() as the title of this same
            // column.
            titulos << rejilla.modelo()->headerData(i, Qt::Horizontal).toString();
            // Hidden columns keep their width; a shown one is as wide as given, or as its title needs.
            const int visto = rejilla.vista()->horizontalHeader()->sectionSize(i);
            if (c.anchos[size_t(i)] == 2) {
                EXPECT_EQ(visto, px(2));
            } else {
                EXPECT_GE(visto, px(c.anchos[size_t(i)]));
                EXPECT_GT(visto, medidas.horizontalAdvance(titulos.last()));
            }
        }
        EXPECT_EQ(titulos, c.titulos);
        // The article column shows a 13-digit barcode whole.
        EXPECT_GT(rejilla.vista()->horizontalHeader()->sectionSize(col::Articulo),
                  medidas.horizontalAdvance(QStringLiteral("8412345678905")));
        const ModeloLineas& m = *rejilla.modelo();
        // The mask drops the vertical bits, so a vertical flag in the role's value cannot upset
        // the comparison.
        EXPECT_EQ(m.data(m.index(0, col::Descripcion), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                  Qt::AlignLeft);
        EXPECT_EQ(m.data(m.index(0, col::Precio), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
    }
}

// Rules that record what they are asked and load an article by filling its line.
class ReglasAnotadas : public ReglasLineas {
public:
    // The grid comes as a reference to the fixture's pointer, not as a copy: these rules are
    // constructed before abre() runs, and each later use must see the grid open at that moment.
    ReglasAnotadas(RejillaLineas*& rejilla, BanderasLinea& banderas) : rejilla_(rejilla), banderas_(banderas) {}
    QString referencia_articulo(const QString& texto) override
    {
        llamadas << "referencia " + texto;
        return texto.startsWith("PR") ? "A" + texto.mid(2) : texto;
    }
    bool carga_articulo(int fila, const QString& codigo) override
    {
        llamadas << QStringLiteral("carga %1 %2").arg(fila).arg(codigo);
        // The call is recorded before the refusal, so a failed load still appears in llamadas,
        // while the line and the flags stay as they were.
        if (codigo == "NOEXISTE")
            return false;
        ModeloLineas& m = *rejilla_->modelo();
        m.pon_texto(fila, col::Descripcion, "Pan");
        m.pon_texto(fila, col::Cantidad, "1,00");
        m.pon_texto(fila, col::Precio, "1,16");
        m.pon_texto(fila, col::Iva, "16");
        // The flags object is the one handed to conecta_reglas_ticket, so what the load writes
        // here already describes this article when Enter picks the next cell.
        banderas_.preguntar_precio = pide_precio;
        banderas_.pide_talla = pide_talla;
        // This moves the current cell while the load is still running; Enter then advances from
        // Dto, so the price case expects to end in Importe on the same line.
        if (pide_precio)
            rejilla_->ir_a(fila, col::Dto);  // the window leaves the cell before the price current
        return true;
    }
    void busca_stock(int fila, const QString& cantidad) override
    {
        llamadas << QStringLiteral("stock %1 %2").arg(fila).arg(cantidad);
    }
    bool comprueba_talla_color(int fila, int columna, const QString& texto) override
    {
        llamadas << QStringLiteral("talla %1 %2 %3").arg(fila).arg(columna).arg(texto);
        return !texto.startsWith("MAL");
    }
    void calcula_totales() override { llamadas << "totales"; }
    // This answer and the next two leave nothing in llamadas, so the expected lists hold only
    // references, loads, stock, sizes and totals.
    bool linea_en_rango(int) override { return true; }
    bool articulo_acumulado() const override { return false; }
    bool es_articulo(const QString& codigo) override { return codigo != "NOEXISTE"; }

    bool pide_precio = false;
    bool pide_talla = false;
    QStringList llamadas;

private:
    RejillaLineas*& rejilla_;
    BanderasLinea& banderas_;
};

class LineasTicket : public prueba::RejillaPrueba {
protected:
    // abre() has to come first, because the rules are connected to the grid it leaves in rejilla.
    // A test that needs no rules calls abre() alone.
    void abre_con_reglas()
    {
        abre();
        conecta_reglas_ticket(rejilla, &reglas, &banderas);
    }
    ReglasAnotadas reglas{rejilla, banderas};
};

TEST_F(LineasTicket, EnterOnACodeLoadsTheArticleAndOpensTheNextLine)
{
    struct Caso {
        const char* nombre;
        bool tallas, pide_precio, ref_proveedor;
        QString teclas;
        int tecla_final;
        QStringList llamadas;
        QString codigo;  // the cell afterwards
        // Row count, then the current row and column once the key has been handled: 2, 1, Articulo
        // means a line was added and entered; 1, 0, Descripcion that the cell moved within the
        // only line.
        int filas, fila, columna;
    };
    // The calls are compared in order: the supplier's reference is turned into the code before the
    // load, and the totals come last. PR9 gives A9, which is also what the cell keeps.
    const Caso casos[] = {
        {"articulo cargado: linea nueva al final", false, false, false, "A1", Qt::Key_Return,
         {"carga 0 A1", "totales"}, "A1", 2, 1, col::Articulo},
        {"con tallas: sigue en la linea", true, false, false, "A1", Qt::Key_Return,
         {"carga 0 A1", "totales"}, "A1", 1, 0, col::Descripcion},
        {"precio preguntado: avanza desde la celda en que queda", false, true, false, "A1", Qt::Key_Return,
         {"carga 0 A1", "totales"}, "A1", 1, 0, col::Importe},
        {"no cargado: ni totales ni linea", false, false, false, "NOEXISTE", Qt::Key_Return,
         {"carga 0 NOEXISTE"}, "NOEXISTE", 1, 0, col::Descripcion},
        {"Esc no carga", false, false, false, "A1", Qt::Key_Escape, {}, "", 1, 0, col::Articulo},
        {"referencia del proveedor", false, false, true, "PR9", Qt::Key_Return,
         {"referencia PR9", "carga 0 A9", "totales"}, "A9", 2, 1, col::Articulo},
        {"referencia con Esc: la celda no cambia", false, false, true, "PR9", Qt::Key_Escape,
         {}, "", 1, 0, col::Articulo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vp().PreguntarTalla = c.tallas;
        escribe_ajuste(ajuste::UsarRefProveedor, c.ref_proveedor ? "Si" : "No");
        // Assigned in place, because the rules hold a reference to this object; without it, the
        // flags a load set in one case would still be on in the next.
        banderas = {};
        reglas.pide_precio = c.pide_precio;
        reglas.pide_talla = c.tallas;
        reglas.llamadas.clear();
        abre_con_reglas();
        teclea(c.teclas);
        if (c.tecla_final == Qt::Key_Return)
            intro();
        else
            pulsa(Qt::Key_Escape, QString(QChar(27)));
        EXPECT_EQ(reglas.llamadas, c.llamadas);
        EXPECT_EQ(celda(0, col::Articulo), c.codigo);
        EXPECT_EQ(rejilla->modelo()->rowCount(), c.filas);
        EXPECT_EQ(rejilla->fila(), c.fila);
        EXPECT_EQ(rejilla->columna(), c.columna);
        EXPECT_FALSE(rejilla->avanzar());
    }
}

TEST_F(LineasTicket, ACodeReadAllAtOnceArrivesWhole)
{
    abre_con_reglas();
    // The scanner types at full speed: no event runs between its keys.
    for (QChar c : QStringLiteral("8412345678905")) {
        // The character code serves as the key code because Qt::Key_0 to Qt::Key_9 equal the codes
        // of their digits; a lower-case letter would not match its key.
        QKeyEvent e(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        // sendEvent delivers at once, without the event queue. The focus widget is asked for again
        // at every key, as the first one can open an editor that takes the focus from the view.
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    }
    QKeyEvent fin(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(QApplication::focusWidget(), &fin);
    QCoreApplication::processEvents();
    EXPECT_EQ(reglas.llamadas, (QStringList{"carga 0 8412345678905", "totales"}));
    EXPECT_EQ(rejilla->fila(), 1);
}

TEST_F(LineasTicket, QuantityPriceAndLinesAskForStockAndTotals)
{
    abre_con_reglas();
    lineas({{"A1", "Pan", "", "", "", "1,00", "1,16", "", "", "16"}});
    // Typed by a person: the rules know every code as an article.
    rejilla->ir_a(0, col::Cantidad);
    prueba::teclea_a_mano("3");
    prueba::intro_a_mano();
    rejilla->ir_a(0, col::Dto);
    prueba::teclea_a_mano("5");
    prueba::intro_a_mano();
    rejilla->ir_a(0, col::Descripcion);
    teclea("x");  // not editable: nothing
    rejilla->repite_linea();
    // The quantity gives the stock question, with the text as typed, 3 and not 3,00, and then
    // totals; the discount gives totals alone, the description nothing, and the repeated line the
    // third totals.
    EXPECT_EQ(reglas.llamadas, (QStringList{"stock 0 3", "totales", "totales", "totales"}));
}

TEST_F(LineasTicket, EnterGoesThroughSizeAndColourOnlyForAnArticleThatHasThem)
{
    vp().PreguntarTalla = true;
    abre_con_reglas();
    for (const bool tallas : {true, false}) {
        SCOPED_TRACE(tallas);
        // The flag is changed with the grid already open, and the next Enter has to follow it.
        // With sizes the cell goes from description to size and from size to colour; without them
        // both steps end in the quantity.
        banderas.pide_talla = tallas;
        // Enter from the description (an article whose description is typed) goes to the size
        // only for an article with sizes; Enter on its size to its colour.
        banderas.modificar_descripcion = true;
        lineas({{"A1", "Pan", "", "", "", "1,00", "1,16", "", "", "16"}});
        rejilla->ir_a(0, col::Descripcion);
        teclea("x");
        intro();
        EXPECT_EQ(rejilla->columna(), tallas ? col::Talla : col::Cantidad);
        rejilla->ir_a(0, col::Talla);
        teclea("M");
        intro();
        EXPECT_EQ(rejilla->columna(), tallas ? col::Color : col::Cantidad);
    }
}

TEST_F(LineasTicket, ARefusedSizeStaysToBeCorrectedAndNothingFollows)
{
    abre_con_reglas();
    banderas.pide_talla = true;
    const struct {
        const char* como;
        // One way of leaving the cell, called after MALA is typed. Those that return a result also
        // check that it is false, so the grid has to report that it stayed.
        std::function<void()> deja;
    } casos[] = {
        {"Enter", [] { intro(); }},
        {"Down", [] { pulsa(Qt::Key_Down); }},
        {"Up", [] { pulsa(Qt::Key_Up); }},
        {"another cell", [this] { rejilla->ir_a(1, col::Cantidad); }},
        {"a new line", [this] { EXPECT_FALSE(rejilla->nueva_linea(true)); }},
        {"closing it", [this] { EXPECT_FALSE(rejilla->cierra_editor(true)); }},
        {"the focus elsewhere", [this] { boton->setFocus(Qt::TabFocusReason); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // The second line gives Down and the move to another cell somewhere to go; without it they
        // could stay put for want of a target rather than because of the refusal.
        lineas({{"A1", "Pan", "", "S", "Rojo", "1,00", "1,16", "", "", "16"},
                {"A2", "Sal", "", "", "", "1,00", "1,07", "", "", "7"}});
        rejilla->ir_a(0, col::Talla);
        reglas.llamadas.clear();
        teclea("MALA");
        c.deja();
        // Anything put off to the event loop has to run before the checks, or a second question or
        // a late move would go unseen.
        QCoreApplication::processEvents();
        // The one entry is row 0, column 3 and the typed text; any more would mean that the rule
        // was asked twice or that totals followed a refused value.
        EXPECT_EQ(reglas.llamadas, QStringList{"talla 0 3 MALA"});
        EXPECT_EQ(celda(0, col::Talla), "S") << "the refused size is not kept";
        EXPECT_EQ(rejilla->modelo()->rowCount(), 2);
        EXPECT_TRUE(rejilla->editor_abierto());
        EXPECT_EQ(QApplication::focusWidget(), rejilla->editor());
        EXPECT_EQ(rejilla->fila(), 0);
        EXPECT_EQ(rejilla->columna(), col::Talla);
        EXPECT_EQ(rejilla->editor()->text(), "MALA");
        EXPECT_EQ(rejilla->editor()->selectedText(), "MALA") << "typing replaces it";
        // Corrected, it is kept and Enter moves on to the colour.
        teclea("M");
        intro();
        EXPECT_EQ(celda(0, col::Talla), "M");
        EXPECT_FALSE(rejilla->editor_abierto());
        EXPECT_EQ(rejilla->columna(), col::Color);
        // Esc leaves the cell as it was without asking.
        reglas.llamadas.clear();
        rejilla->ir_a(0, col::Talla);
        teclea("MALA");
        pulsa(Qt::Key_Escape, QString(QChar(27)));
        EXPECT_EQ(reglas.llamadas, QStringList{});
        EXPECT_EQ(celda(0, col::Talla), "M");
    }
}

TEST_F(LineasTicket, TotalsShowInTheGridAndInTheBases)
{
    abre();
    RejillaBases bases;
    EXPECT_EQ(bases.filas(), 1);
    QStringList titulos;
    for (int c = 0; c < 5; ++c)
        titulos << bases.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"B. Imponible", "%IVA", "Importe", "%RE", "Importe"}));

    lineas({{"A1", "Pan", "", "", "", "1,00", "11,60", "", "", "16"}, {"A2", "Sal", "", "", "", "2,00", "1,07", "", "", "7"}, {}});
    const TotalesTicket t = recalcula_ticket(*rejilla->modelo(), bases, "", false);
    EXPECT_EQ(columna(col::Importe), (QStringList{"11,60", "2,14", "0,00"}));
    QStringList filas;
    // The third and fourth cells are joined without a space, so the expected texts also prove the
    // %RE cell blank: anything in it would follow 1,60 directly.
    for (int f = 0; f < bases.filas(); ++f)
        filas << bases.texto(f, 0) + " " + bases.texto(f, 1) + " " + bases.texto(f, 2) + bases.texto(f, 3);
    // Prices include the tax: 11,60 / 1,16 = 10,00 with 1,60 of tax, and 2 x 1,07 = 2,14, which is
    // 2,00 with 0,14. Together they make the 13,74 of the total.
    EXPECT_EQ(filas, (QStringList{"10,00 16 1,60", "2,00 7 0,14"}));  // the empty line gives no row
    EXPECT_EQ(t.texto_total, "13,74");
}

TEST_F(LineasTicket, SavedLinesGoToTheirGridRowAndComeBackTheSame)
{
    abre();
    auto guardada = [](int n, const char* art, double coste, const char* talla, double cantidad, double precio,
                       double dto, double iva) {
        LineaTicketGuardada l;
        l.linea = n;
        l.articulo = QString::fromUtf8(art);
        l.descripcion = l.articulo + QStringLiteral(" descripción");
        l.coste = coste;
        l.talla = QString::fromUtf8(talla);
        l.color = l.talla.isEmpty() ? QString() : QStringLiteral("Rojo");
        l.cantidad = cantidad;
        l.precio = precio;
        l.descuento = dto;
        l.iva = iva;
        return l;
    };
    const struct {
        int moneda;
        std::vector<LineaTicketGuardada> lineas;
        QStringList precios;
    } casos[] = {
        // A gap between stored lines stays an empty line, and is not stored again.
        {2, {guardada(1, "A1", 1.25, "", 2, 11.6, 10, 16), guardada(3, "T", 4.5, "M", -1, 20, 0, 21)},
         {"11,60", "", "20,00"}},
        {1, {guardada(1, "P", 600, "", 3, 1000, 5, 7)}, {"1.000"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.moneda);
        // What was on the grid before goes.
        lineas({{"X", "Otra"}, {"Y", "Otra"}, {"Z", "Otra"}, {"W", "Otra"}});
        pon_lineas_guardadas(*rejilla->modelo(), c.lineas, c.moneda);
        // Comparing the whole column also checks the row count: the four old rows are more than
        // the three or one expected, so a leftover one would show.
        EXPECT_EQ(columna(col::Precio), c.precios);
        EXPECT_EQ(lineas_guardadas(*rejilla->modelo()), c.lineas);
    }
}

}  // namespace
}  // namespace tpv
