// The article-line loader on the ticket's grid: codes scanned into the code cell and what the
// line then holds, accumulation of a repeated article, the offer's message line, scale labels,
// the party's tax regime, a refused article, a code that matches no article with its quick
// creation, the quantity check (minimum sale, the offer again, the stock warning), the display
// texts and the line deletion. Every scan goes through the grid's keys and the ticket's bridge,
// as at the counter, with the scripted dialog service.
#include "documents/cargador_lineas.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "documents/reglas_lineas.h"
#include "output/claves_dispositivos.h"
#include "rejilla_prueba.h"
#include "shell/ventana_principal.h"
#include "support/articulos_prueba.h"
#include "support/dialogos_guion.h"
#include "support/globales.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::HoyPrueba;
using prueba::pulsa_intro;
using prueba::teclea_texto;

// The ticket window's part: it hands the grid's events to the loader and counts the totals.
class ReglasPrueba : public ReglasLineas {
public:
    // Not owned. SetUp fills it in before it connects the bridge, because most overrides below
    // pass the call straight to it with no null check, so a grid event arriving earlier would
    // dereference null.
    CargadorLineas* cargador = nullptr;
    // Counts requests for totals from two routes, calcula_totales below and the loader's
    // totales_pedidos signal connected in SetUp. A test that checks it therefore sees their sum.
    int totales = 0;
    // Gives the text back as typed, so nothing on this side folds case or resolves a barcode. The
    // cases "a1" and "8400000000017" depend on the code behind it to reach "A1".
    QString referencia_articulo(const QString& texto) override { return texto; }
    bool carga_articulo(int fila, const QString& codigo) override { return cargador->carga_articulo(fila, codigo); }
    void busca_stock(int fila, const QString& cantidad) override { cargador->busca_stock(fila, cantidad); }
    bool comprueba_talla_color(int fila, int columna, const QString& texto) override
    {
        return cargador->comprueba_talla_color(fila, columna, texto);
    }
    // Adds nothing up: the tests only need to know how often totals were asked for.
    void calcula_totales() override { ++totales; }
    bool linea_en_rango(int fila) override { return cargador->comprueba_rango(fila); }
    bool articulo_acumulado() const override { return cargador->acumulado(); }
    bool es_articulo(const QString& codigo) override { return cargador->es_articulo(codigo); }
};

class Cargador : public prueba::EmpresaArticulos {
protected:
    // Builds the counter's chain in dependency order: the company's data, the window, the grid,
    // the loader on that grid, then the bridge that joins them. The same BanderasLinea goes to the
    // grid's policy, the loader and the bridge, so a flag raised by one is seen by the others.
    void SetUp() override
    {
        EmpresaArticulos::SetUp();
        ventana = std::make_unique<QWidget>();
        // The size and colour refusals are expected under this same title further down.
        ventana->setWindowTitle(QStringLiteral("Tickets de Venta"));
        auto* capa = new QVBoxLayout(ventana.get());
        rejilla = new RejillaLineas(politica_lineas_ticket(&banderas), ventana.get());
        capa->addWidget(rejilla);
        cargador = new CargadorLineas(rejilla, {}, {}, &banderas, ventana.get());
        // The expected prices and offers are literals, so the loader is given the fixture's day
        // instead of being left with whatever date it starts with.
        cargador->pon_fecha(HoyPrueba);
        // Has to come before conecta_reglas_ticket, since from then on a grid event can end in an
        // override that uses this pointer.
        reglas.cargador = cargador;
        conecta_reglas_ticket(rejilla, &reglas, &banderas);
        // Keeps each pair of texts as one entry, "Agua | PVP: 1,21 eu.", so a test can check both
        // the wording and how many times it was shown.
        QObject::connect(cargador, &CargadorLineas::textos_articulo,
                         [this](const QString& a, const QString& b) { textos << a + QStringLiteral(" | ") + b; });
        QObject::connect(cargador, &CargadorLineas::totales_pedidos, [this] { ++reglas.totales; });
        // The key helpers send to QApplication::focusWidget() and assert that there is one. The
        // window must therefore be shown, active and focused on the table, with those events run,
        // before the first scan.
        ventana->show();
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana.get());
        rejilla->vista()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes while the company's data is still there, and takes the grid with it as
        // its child. The raw pointer rejilla is not valid after this.
        ventana.reset();
        EmpresaArticulos::TearDown();
    }

    // A code typed or scanned into the current cell, then Enter.
    void escanea(const QString& codigo)
    {
        // Each key goes to whatever has the focus at that moment: the table at first, then the
        // editor once a key has opened it. Consecutive calls need no cursor movement between them,
        // because each starts in the cell where the previous Enter left off.
        teclea_texto(codigo);
        pulsa_intro();
    }
    // Every line as "code|description|quantity|price|discount|tax".
    QStringList lineas() const
    {
        // Reads the model's texts as they stand, without formatting, so a quantity written
        // directly shows as "3" and one set by the loader as "1,00". Size and colour are not part
        // of the result.
        QStringList r;
        const ModeloLineas& m = *rejilla->modelo();
        for (int f = 0; f < m.rowCount(); ++f) {
            QStringList c;
            for (int col : {columna_ticket::Articulo, columna_ticket::Descripcion, columna_ticket::Cantidad,
                            columna_ticket::Precio, columna_ticket::Dto, columna_ticket::Iva})
                c << m.texto(f, col);
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so a dialog
    // raised at either end still meets the script.
    prueba::GuionInstalado guion;
    // The grid's policy, the loader and the bridge hold its address. It is declared before the
    // window, so it is destroyed after it.
    BanderasLinea banderas;
    ReglasPrueba reglas;
    std::unique_ptr<QWidget> ventana;
    RejillaLineas* rejilla = nullptr;
    CargadorLineas* cargador = nullptr;
    QStringList textos;
};

// The empty entry line as lineas() writes it: six empty columns joined by five bars.
const QString Vacia = QStringLiteral("|||||");

// One run of scans on a fresh grid. The two switches are applied before the first code, and the
// expected lines must match in number and order as well as in text.
struct CasoEscaneo {
    const char* que;
    QStringList codigos;
    QStringList lineas;  // every line afterwards, the empty entry line included
    bool balanza = false;
    bool no_acumular = false;
};
// Lets googletest name the failing case by its description; without it the struct would be printed
// as raw bytes.
void PrintTo(const CasoEscaneo& c, std::ostream* os) { *os << c.que; }

// Cargador is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class Escaneo : public Cargador, public ::testing::WithParamInterface<CasoEscaneo> {};

TEST_P(Escaneo, FillsTheLines)
{
    const CasoEscaneo& c = GetParam();
    // The loader was already built in SetUp, so these settings count only because they are looked
    // up when a code is scanned.
    if (c.balanza)
        etiquetas_balanza();
    if (c.no_acumular)
        escribe_ajuste(ajuste::NoAcumularCantidades, QStringLiteral("Si"));
    for (const QString& codigo : c.codigos)
        escanea(codigo);
    EXPECT_EQ(lineas(), c.lineas);
    // No case here may raise a dialog. If one does, its texts are printed, which usually tells the
    // reason sooner than the difference in lines.
    EXPECT_TRUE(guion->mostrados.isEmpty()) << guion->textos().join(QLatin1Char('\n')).toStdString();
}

// "B2" costs 11,60. Three for the price of two makes 11,60 x 2 / 3 = 7,73 each, and the fourth
// scan must leave 7,73; applying the offer to the already reduced price would give 5,15. "F6"
// enters with 0,50, so two scans make 1,00 and not 2,00. Lines from scale labels stay apart
// because each carries its own price, 1,50 and 2,50, and the plain code "31" enters at 9,68 beside
// its label's 1,50.
INSTANTIATE_TEST_SUITE_P(
    Cases, Escaneo,
    ::testing::Values(
        CasoEscaneo{"an article code", {"A1"}, {"A1|Agu|1,00|1,21|0,00|21", Vacia}},
        CasoEscaneo{"typed without case", {"a1"}, {"A1|Agu|1,00|1,21|0,00|21", Vacia}},
        CasoEscaneo{"an extra barcode gives its article's code", {"8400000000017"}, {"A1|Agu|1,00|1,21|0,00|21", Vacia}},
        CasoEscaneo{"a shared barcode: the lower article, with its offer's message line",
                    {"777"},
                    {"C3|Caf|1,00|10,89|2,00|21", "|Oferta del café||||", Vacia}},
        CasoEscaneo{"a repeated article adds to its first line", {"A1", "B2", "A1"},
                    {"A1|Agu|2,00|1,21|0,00|21", "B2|Bol|1,00|11,60|2,00|16", Vacia}},
        CasoEscaneo{"NoAcumularCantidades: every scan its own line", {"A1", "A1"},
                    {"A1|Agu|1,00|1,21|0,00|21", "A1|Agu|1,00|1,21|0,00|21", Vacia}, false, true},
        CasoEscaneo{"3 for 2 reached by accumulation, and not applied twice", {"B2", "B2", "B2", "B2"},
                    {"B2|Bol|4,00|7,73|2,00|16", Vacia}},
        CasoEscaneo{"a minimum sale quantity accumulates in its steps", {"F6", "F6"},
                    {"F6|Fru|1,00|2,42|2,00|21", Vacia}},
        CasoEscaneo{"the message line is added once, not on an accumulation", {"C3", "C3"},
                    {"C3|Caf|2,00|10,89|2,00|21", "|Oferta del café||||", Vacia}},
        CasoEscaneo{"a scale label: its article at its price", {"2300000001500"},
                    {"23|Pes|1,00|1,50|2,00|21", Vacia}, true},
        CasoEscaneo{"two labels of one article are two lines", {"2300000001500", "2300000002500"},
                    {"23|Pes|1,00|1,50|2,00|21", "23|Pes|1,00|2,50|2,00|21", Vacia}, true},
        CasoEscaneo{"a scale article's plain code never adds to its label's line", {"3100000001500", "31"},
                    {"31|Que|1,00|1,50|2,00|21", "31|Que|1,00|9,68|2,00|21", Vacia}, true},
        CasoEscaneo{"labels off: the label is no code", {"A1"}, {"A1|Agu|1,00|1,21|0,00|21", Vacia}, false}));

TEST_F(Cargador, ShowsTheArticlesTextsAndChoosesTheNextCell)
{
    escanea(QStringLiteral("A1"));
    EXPECT_EQ(textos, QStringList{QStringLiteral("Agua | PVP: 1,21 eu.")});
    // One scan asks for the totals exactly once, counting both routes.
    EXPECT_EQ(reglas.totales, 1);
    EXPECT_EQ(rejilla->fila(), 1) << "a new line at the end";
    EXPECT_EQ(rejilla->columna(), columna_ticket::Articulo);
    // An article that asks its price and lets its description be edited: no new line, the
    // description first.
    escanea(QStringLiteral("P7"));
    // "P7" took the entry line that "A1" had left at row 1. No further line is added while its
    // description and price are still to be confirmed.
    EXPECT_EQ(rejilla->modelo()->rowCount(), 2);
    EXPECT_EQ(rejilla->fila(), 1);
    EXPECT_EQ(rejilla->columna(), columna_ticket::Descripcion);
    // The shared flags and the loader's own state must agree, since the grid's policy is given
    // only the shared ones.
    EXPECT_TRUE(banderas.preguntar_precio);
    EXPECT_TRUE(banderas.modificar_descripcion);
    EXPECT_TRUE(cargador->estado().preguntar_precio);
}

TEST(TextoPrecio, MarksTheCurrencyAndTheOtherOne)
{
    // There is no fixture here, so the test sets the global currency values it depends on.
    // Currency 2 is written "eu." and 1 "pts.".
    vp().MonedaPrincipal = 2;
    vp().MonedaDual = false;
    EXPECT_EQ(CargadorLineas::texto_precio(1.21, 2), QStringLiteral("PVP: 1,21 eu."));
    vp().MonedaDual = true;
    // With two currencies the other amount follows in brackets, converted at 166,386: 1,21 x
    // 166,386 = 201,3, shown as 201. The next check goes the other way: 200 / 166,386 = 1,20.
    EXPECT_EQ(CargadorLineas::texto_precio(1.21, 2), QStringLiteral("1,21 eu. (201 pts.)"));
    EXPECT_EQ(CargadorLineas::texto_precio(200, 1), QStringLiteral("200,00 pts. (1,20 eu.)"));
}

TEST_F(Cargador, ALineOfADocumentKeptInTheOtherCurrencyIsPricedInIt)
{
    // A stored document keeps the currency it was typed in: the article's price (kept in euros)
    // enters a pesetas document converted, and its text says pesetas.
    vp().MonedaPrincipal = 2;
    vp().MonedaDual = false;
    // The expected 201 comes from here: 1,21 x 166,386 = 201,3, and with no peseta decimals the
    // line holds 201.
    vp().RelacionMonedas = 166.386f;
    vp().DecimalesPesetas = 0;
    // The grid's model and the loader each keep a currency of their own, so both must be told, and
    // before the scan that prices the line.
    rejilla->modelo()->pon_moneda(1);
    cargador->pon_moneda(1);
    escanea(QStringLiteral("A1"));
    EXPECT_EQ(lineas().first(), QStringLiteral("A1|Agu|1,00|201|0,00|21"));
    ASSERT_EQ(textos.size(), 1);
    // Only the start and the end are checked, which leaves open whether the text shows decimals
    // after 201.
    EXPECT_TRUE(textos.first().startsWith(QStringLiteral("Agua | PVP: 201"))) << textos.first().toStdString();
    EXPECT_TRUE(textos.first().endsWith(QStringLiteral(" pts."))) << textos.first().toStdString();
}

TEST_F(Cargador, AnExemptCustomerPaysNoTax)
{
    // Set before the scan, because the party decides how the line is priced. The same "A1" that
    // otherwise enters at 1,21 with no discount and 21 tax now gets 4,00, 5,00 and 0.
    cargador->pon_parte({4, 3, QStringLiteral("E")});
    escanea(QStringLiteral("A1"));
    EXPECT_EQ(lineas().first(), QStringLiteral("A1|Agu|1,00|4,00|5,00|0"));
}

TEST_F(Cargador, AnArticleWithoutItsTaxTypeIsRefusedAndLeavesNoLine)
{
    escanea(QStringLiteral("E5"));
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_TRUE(guion->textos().first().contains(QStringLiteral("El tipo de impuesto 99 del artículo E5 no existe.")))
        << guion->textos().first().toStdString();
    // The code just typed must be gone too: a refused article leaves the entry line fully empty,
    // and as nothing was sold no totals are asked for.
    EXPECT_EQ(lineas(), QStringList{Vacia});
    EXPECT_EQ(reglas.totales, 0);
}

TEST_F(Cargador, AQuantityTypedBeforehandIsKeptOrAddedToTheEarlierLine)
{
    escanea(QStringLiteral("A1"));
    // Written straight into the model, so the cursor stays on the code cell and the next scan
    // lands on this line.
    rejilla->modelo()->pon_texto(1, columna_ticket::Cantidad, QStringLiteral("3"));
    escanea(QStringLiteral("B2"));
    // Three units already meet the offer, so the line enters at 11,60 x 2 / 3 = 7,73. The quantity
    // stays "3" because the loader keeps the text it finds.
    EXPECT_EQ(lineas().at(1), QStringLiteral("B2|Bol|3|7,73|2,00|16")) << "3 for 2 priced at the first entry";
    rejilla->modelo()->pon_texto(2, columna_ticket::Cantidad, QStringLiteral("4"));
    escanea(QStringLiteral("A1"));
    // The 4 waiting on the entry line joins the 1 of the first line, giving 5,00. The entry line
    // is then emptied, quantity included, or the next article would inherit the 4.
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("A1|Agu|5,00|1,21|0,00|21"),
                                     QStringLiteral("B2|Bol|3|7,73|2,00|16"), Vacia}));
}

TEST_F(Cargador, WarnsWhenTheSaleLeavesTheStockBelowItsMinimum)
{
    // "A1": stock 5, minimum 2.
    rejilla->modelo()->pon_texto(0, columna_ticket::Cantidad, QStringLiteral("3"));
    escanea(QStringLiteral("A1"));
    // Stock 5 less 3 leaves 2, which equals the minimum; the warning needs less than that.
    EXPECT_TRUE(guion->mostrados.isEmpty()) << "exactly at the minimum";
    rejilla->modelo()->pon_texto(1, columna_ticket::Cantidad, QStringLiteral("4"));
    escanea(QStringLiteral("A1"));  // the 4 typed are added to the first line
    // 3 + 4 = 7 is more than the stock of 5, yet no warning is expected, because the code was
    // added to an earlier line.
    EXPECT_EQ(lineas().first(), QStringLiteral("A1|Agu|7,00|1,21|0,00|21"));
    ASSERT_EQ(guion->mostrados.size(), 0) << "an accumulation gives no warning";
    // With accumulation off the same scan makes a line of its own. Its 4 units leave 5 - 4 = 1,
    // below the minimum of 2, so the warning now appears.
    escribe_ajuste(ajuste::NoAcumularCantidades, QStringLiteral("Si"));
    rejilla->modelo()->pon_texto(1, columna_ticket::Cantidad, QStringLiteral("4"));
    escanea(QStringLiteral("A1"));
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("Stock inferior al mínimo."));
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Artículo A1 - Agua"));
    EXPECT_EQ(guion->mostrados[0].icono, Icono::Informacion);
}

TEST_F(Cargador, TheQuantityTypedIsRaisedToTheMinimumRepricedAndWarned)
{
    escanea(QStringLiteral("F6"));
    escanea(QStringLiteral("B2"));
    escanea(QStringLiteral("A1"));
    // Types at a person's pace on purpose. The untimed keys used by escanea pass for a scanner's,
    // and digits arriving that way in a quantity cell can be taken for an article's code.
    const auto cantidad = [&](int fila, const QString& q) {
        rejilla->ir_a(fila, columna_ticket::Cantidad);
        prueba::teclea_a_mano(q);
        prueba::intro_a_mano();
    };
    cantidad(0, QStringLiteral("0,2"));
    EXPECT_EQ(lineas().at(0), QStringLiteral("F6|Fru|0,50|2,42|2,00|21")) << "raised to the minimum sale";
    // Raising to the minimum must not touch negative quantities: -1 is below 0,50 as well, but
    // turning it into 0,50 would make a sale out of a refund.
    cantidad(0, QStringLiteral("-1"));
    EXPECT_EQ(lineas().at(0), QStringLiteral("F6|Fru|-1,00|2,42|2,00|21")) << "a refund stays";
    cantidad(1, QStringLiteral("3"));
    EXPECT_EQ(lineas().at(1), QStringLiteral("B2|Bol|3,00|7,73|2,00|16")) << "the offer at its quantity";
    // The price returns to 11,60 because it is worked out again from the article; one derived from
    // the line's own 7,73 could not get back.
    cantidad(1, QStringLiteral("1"));
    EXPECT_EQ(lineas().at(1), QStringLiteral("B2|Bol|1,00|11,60|2,00|16")) << "and back below it";
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // "A1" has a stock of 5 and a minimum of 2, so 4 leaves 1 and warns. The four earlier changes
    // were all silent.
    cantidad(2, QStringLiteral("4"));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Stock inferior al mínimo.")});
}

TEST_F(Cargador, ACodeThatMatchesNoArticleAnsweredNoLeavesTheLineEmptyButItsQuantity)
{
    rejilla->modelo()->pon_texto(0, columna_ticket::Cantidad, QStringLiteral("2"));
    // The answer is queued before the scan, because the question is asked while the Enter is still
    // being handled.
    guion->responde(Respuesta::No);
    escanea(QStringLiteral("XYZ"));
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto,
              QStringLiteral("El artículo con referencia XYZ no existe.\n¿Desea darlo de alta?"));
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Artículos"));
    EXPECT_EQ(guion->mostrados[0].botones, Botones::SiNo);
    // Only the code is removed. The quantity of 2 stays for the next code, and the cursor remains
    // on the code cell so it can be scanned at once.
    EXPECT_EQ(lineas(), QStringList{QStringLiteral("||2|||")});
    EXPECT_FALSE(cargador->alta_pendiente());
    EXPECT_EQ(rejilla->columna(), columna_ticket::Articulo);
    // A barcode of an article that does not exist offers the code scanned.
    guion->responde(Respuesta::No);
    escanea(QStringLiteral("999"));
    EXPECT_EQ(guion->mostrados.last().texto,
              QStringLiteral("El artículo con referencia 999 no existe.\n¿Desea darlo de alta?"));
}

TEST_F(Cargador, ACodeThatMatchesNoArticleAnsweredYesOpensTheArticleWindow)
{
    frmTPV principal;
    principal.preguntar_al_cerrar = false;
    // Both results are kept in named variables so that they last until the test ends; a discarded
    // temporary would be destroyed at the end of its own statement.
    const auto raiz = prueba::usa_ventana_raiz(&principal);
    // A bare widget is registered under the article window's name, so the test needs only the
    // AltaRapida property through which the scanned code is handed over.
    const auto registro = prueba::registra_ventana_prueba(QStringLiteral("frmArticulos"), [] {
        auto* w = new QWidget;
        w->setProperty("AltaRapida", QString());
        return w;
    });
    QWidget* abierta = nullptr;
    QObject::connect(cargador, &CargadorLineas::alta_abierta, [&](QWidget* w, const QString& codigo) {
        abierta = w;
        EXPECT_EQ(codigo, QStringLiteral("XYZ"));
    });
    guion->responde(Respuesta::Si);
    escanea(QStringLiteral("XYZ"));
    ASSERT_NE(abierta, nullptr);
    EXPECT_EQ(abierta->property("AltaRapida").toString(), QStringLiteral("XYZ"));
    EXPECT_EQ(principal.area()->subWindowList().size(), 1);
    EXPECT_TRUE(cargador->alta_pendiente());
    // Unlike the "No" answer, the code stays on the line while its article is being created.
    EXPECT_EQ(lineas(), QStringList{QStringLiteral("XYZ|||||")});
    // The pending state was still set after the scan had finished; this call is what ends it.
    cargador->limpia_alta_pendiente();
    EXPECT_FALSE(cargador->alta_pendiente());
}

TEST_F(Cargador, WithSizesAskedOnlyAnArticleThatHasThemTakesItsSizeAndOnlyOneItHas)
{
    // Asking for sizes is switched on for the whole company, so the test must show that articles
    // without sizes still pass straight to the next line.
    vp().PreguntarTalla = true;
    // "B2" is kept in M red and in L without colour; "A1" and "F6" have no sizes.
    int n = 0;
    for (const auto& [talla, color] : {std::pair{"M", "Rojo"}, {"L", ""}})
        inserta(QStringLiteral("Articulos por Tallas"), {{QStringLiteral("Articulo"), QStringLiteral("B2")},
                                                        {QStringLiteral("Linea"), ++n},
                                                        {QStringLiteral("Talla"), QString::fromUtf8(talla)},
                                                        {QStringLiteral("Color"), QString::fromUtf8(color)}});
    // Needed because lineas() leaves these two columns out.
    const auto talla_y_color = [&](int fila) {
        return rejilla->modelo()->texto(fila, columna_ticket::Talla) + QLatin1Char('/') +
               rejilla->modelo()->texto(fila, columna_ticket::Color);
    };
    // Articles without sizes: each scan its own line, no size taken from the next code.
    escanea(QStringLiteral("A1"));
    escanea(QStringLiteral("F6"));
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("A1|Agu|1,00|1,21|0,00|21"),
                                     QStringLiteral("F6|Fru|0,50|2,42|2,00|21"), Vacia}));
    EXPECT_EQ(talla_y_color(0), QStringLiteral("/"));
    EXPECT_FALSE(banderas.pide_talla);
    // An article with sizes: its size next, on its own line.
    escanea(QStringLiteral("B2"));
    // "B2" stays on the last line and no entry line follows it yet, so the next text typed is read
    // as its size and not as a code.
    EXPECT_EQ(rejilla->modelo()->rowCount(), 3);
    EXPECT_EQ(rejilla->fila(), 2);
    EXPECT_EQ(rejilla->columna(), columna_ticket::Talla);
    EXPECT_TRUE(banderas.pide_talla);
    // The steps depend on their order, each starting in the cell where the previous one ended.
    // "XL" is refused and the cursor stays on the size; "M" moves it to the colour; "Azul" is
    // refused without losing the "M"; "Rojo" completes the pair and moves on to the quantity.
    const struct {
        const char* tecleado;
        QString mensaje;  // empty: taken
        QString queda;    // size/colour of the line afterwards
        int columna;      // current afterwards
    } pasos[] = {
        {"XL", "El artículo B2 no tiene la talla XL.", "/", columna_ticket::Talla},
        {"M", "", "M/", columna_ticket::Color},
        {"Azul", "El artículo B2 no tiene la talla M en el color Azul.", "M/", columna_ticket::Color},
        {"Rojo", "", "M/Rojo", columna_ticket::Cantidad},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.tecleado);
        // Cleared at each step, so the texts compared below belong to this step alone.
        guion->mostrados.clear();
        if (!rejilla->editor_abierto())
            rejilla->abre_editor(0);
        // After a refusal the editor still holds the rejected text. Selecting it makes the next
        // keys replace it; otherwise "M" typed after "XL" would read "XLM".
        rejilla->editor()->selectAll();
        escanea(QString::fromUtf8(p.tecleado));
        EXPECT_EQ(guion->textos(), p.mensaje.isEmpty() ? QStringList{} : QStringList{p.mensaje});
        if (!p.mensaje.isEmpty()) {
            EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Tickets de Venta"));
            EXPECT_TRUE(rejilla->editor_abierto()) << "kept for correction";
            EXPECT_EQ(rejilla->editor()->text(), QString::fromUtf8(p.tecleado));
        }
        EXPECT_EQ(talla_y_color(2), p.queda);
        EXPECT_EQ(rejilla->fila(), 2);
        EXPECT_EQ(rejilla->columna(), p.columna);
    }
    // A size typed on a line whose article has none is refused as well.
    rejilla->ir_a(0, columna_ticket::Talla);
    guion->mostrados.clear();
    escanea(QStringLiteral("AGU001"));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("El artículo A1 no tiene tallas ni colores.")});
    EXPECT_EQ(talla_y_color(0), QStringLiteral("/"));
    EXPECT_FALSE(banderas.pide_talla) << "the flags follow the line whose size is typed";
}

TEST_F(Cargador, DeletesALineAndMakesTheLastOneCurrent)
{
    for (const char* c : {"A1", "B2", "F6"})
        escanea(QString::fromUtf8(c));
    // The three scans have already asked for totals, so the deletion is measured against this
    // value.
    const int totales = reglas.totales;
    cargador->elimina_linea(1);
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("A1|Agu|1,00|1,21|0,00|21"),
                                     QStringLiteral("F6|Fru|0,50|2,42|2,00|21"), Vacia}));
    // Four lines became three, so row 2 is the empty entry line, ready for the next scan.
    EXPECT_EQ(rejilla->fila(), 2);
    EXPECT_EQ(rejilla->columna(), columna_ticket::Articulo);
    EXPECT_EQ(reglas.totales, totales + 1);
    cargador->pon_cerrado(true);
    cargador->elimina_linea(0);
    EXPECT_EQ(lineas().size(), 3) << "a closed ticket keeps its lines";
    cargador->pon_cerrado(false);
    // Three calls meet three lines, "A1", "F6" and the empty one. Two of them are removed, and the
    // third call finds a single line, which is emptied and kept so that the grid still has an
    // entry line.
    cargador->elimina_linea(-1);
    cargador->elimina_linea(-1);
    cargador->elimina_linea(-1);
    EXPECT_EQ(lineas(), QStringList{Vacia}) << "the only line left is emptied";
}

}  // namespace
}  // namespace tpv
