// The purchase documents' line grid and line entry, driven through the grid's keys without the
// window: the columns' keys, codes by article, barcode and supplier reference, the line a
// supplier's purchase gets (last purchase price, minimum purchase, discount group, tax regime,
// the document's currency), the quantity raised to the minimum, the totals asked when lines come
// and go, and the discount picker reading the supplier's group.
#include "documents/lineas_compra.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/rejilla_lineas.h"
#include "masters/tarifa_descuento.h"
#include "rejilla_prueba.h"
#include "ritmo_escaner.h"
#include "support/articulos_prueba.h"
#include "support/dialogos_guion.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tpv {
namespace {

namespace col = columna_compra;
using prueba::pulsa_intro;
using prueba::pulsa_tecla;
using prueba::teclea_texto;

// The articles of `EmpresaArticulos` and three bought ones:
//   "K1" "Kilo de harina": last purchase 3,00 (sale price 10,00 and an offer of 10 %, both
//        unused in purchases), "Minimo Comprar" 12, discount group 3, tax 2 (16/4), supplier
//        reference "PRV-K1";
//   "L2" "Levadura": last purchase 1,25, no minimum, discount group 1, tax 1 (21/5,2);
//   "M3" "Manteca": last purchase 2,00, tax 99 (does not exist), supplier reference "8400000000017"
//        (also an extra barcode of "A1").
// Discount table: besides "C37" 5 and "C00" 2, "C23" 8, "C01" 3; "C13" empty.
// Suppliers: 7 of group 2; customer 7 (group 4) is not the one asked.
class LineasCompra : public prueba::EmpresaArticulos {
protected:
    void SetUp() override
    {
        EmpresaArticulos::SetUp();
        vp().PreguntarTalla = false;
        vp().RelacionMonedas = 166.386f;
        const QString articulos = QStringLiteral("Articulos");
        const auto articulo = [&](const char* ref, const char* descripcion, int tipo, QVariantMap otros) {
            otros.insert(QStringLiteral("Referencia"), QString::fromUtf8(ref));
            otros.insert(QStringLiteral("Descripcion"), QString::fromUtf8(descripcion));
            otros.insert(QStringLiteral("Tipo Impuesto"), tipo);
            otros.insert(QStringLiteral("Stock"), 1);
            otros.insert(QStringLiteral("Stock Minimo"), 50);
            inserta(articulos, otros);
        };
        articulo("K1", "Kilo de harina", 2,
                 {{QStringLiteral("Ultimo Precio Compra"), 3},
                  {QStringLiteral("Precio Medio Compra"), 2.5},
                  {QStringLiteral("PVP 1"), 10},
                  {QStringLiteral("Oferta"), 4},
                  {QStringLiteral("Minimo Comprar"), 12},
                  {QStringLiteral("Minimo Vender"), 2},
                  {QStringLiteral("Tabla Descuento"), 3},
                  {QStringLiteral("Referencia Proveedor"), QStringLiteral("PRV-K1")}});
        articulo("L2", "Levadura", 1,
                 {{QStringLiteral("Ultimo Precio Compra"), 1.25}, {QStringLiteral("Tabla Descuento"), 1}});
        articulo("M3", "Manteca", 99,
                 {{QStringLiteral("Ultimo Precio Compra"), 2},
                  {QStringLiteral("Referencia Proveedor"), QStringLiteral("8400000000017")}});
        inserta_parte(QStringLiteral("Ofertas"), 4, QStringLiteral("Diez por ciento"), {{QStringLiteral("Descuento"), 10}});
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Tabla Descuentos\" SET \"C23\" = 8, \"C01\" = 3, "
                                             "\"C21\" = 11, \"C22\" = 12, \"C41\" = 41"));
        inserta_parte(QStringLiteral("Proveedores"), 7, QStringLiteral("Harinas del Sur"),
                      {{QStringLiteral("Tabla Descuento"), 2}});
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Cliente siete"), {{QStringLiteral("Tabla Descuento"), 4}});
        abre();
    }
    void TearDown() override
    {
        ventana.reset();
        escribe_ajuste(ajuste::UsarRefProveedor, QString());
        vp().PreguntarTalla = false;
        EmpresaArticulos::TearDown();
    }

    void abre()
    {
        ventana = std::make_unique<QWidget>();
        ventana->setWindowTitle(TipoAlbaranesCompraTitulo);
        auto* capa = new QVBoxLayout(ventana.get());
        rejilla = new RejillaLineas(politica_lineas_compra(), ventana.get());
        prontoPago = new QLineEdit(ventana.get());
        capa->addWidget(rejilla);
        capa->addWidget(prontoPago);
        entrada = new EntradaCompra(rejilla, ventana.get());
        QObject::connect(entrada, &EntradaCompra::totales_pedidos, [this] { ++totales; });
        QObject::connect(rejilla, &RejillaLineas::fin_lineas, [this](int) { prontoPago->setFocus(Qt::OtherFocusReason); });
        prueba::muestra_activa(*ventana, *rejilla);
    }

    ModeloLineas& m() const { return *rejilla->modelo(); }
    void escribe(const QString& texto)
    {
        teclea_texto(texto);
        pulsa_intro();
    }
    void en_celda(int fila, int columna)
    {
        rejilla->ir_a(fila, columna);
        rejilla->vista()->setFocus(Qt::OtherFocusReason);
    }
    // "code|description|cost|quantity|price|discount|IVA|RE" of a line.
    QString linea(int f) const
    {
        QStringList c;
        for (int k : {col::Articulo, col::Descripcion, col::Coste, col::Cantidad, col::Precio, col::Dto, col::Iva, col::Re})
            c << m().texto(f, k);
        return c.join(QLatin1Char('|'));
    }

    static inline const QString TipoAlbaranesCompraTitulo = QStringLiteral("Albaranes de Compra");
    prueba::GuionInstalado guion;
    std::unique_ptr<QWidget> ventana;
    RejillaLineas* rejilla = nullptr;
    QLineEdit* prontoPago = nullptr;
    EntradaCompra* entrada = nullptr;
    int totales = 0;
};

TEST_F(LineasCompra, ThePriceHasNoPickerAndTheRecargoIsTypedAndStays)
{
    const PoliticaLineas p = politica_lineas_compra();
    const PoliticaLineas f = politica_lineas_factura();
    ASSERT_EQ(p.columnas.size(), 11u);
    for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(p.columnas[c].titulo, f.columnas[c].titulo);
        EXPECT_EQ(p.columnas[c].campo, f.columnas[c].campo);
        EXPECT_EQ(p.columnas[c].longitud, f.columnas[c].longitud);
        EXPECT_EQ(p.columnas[c].f12, f.columnas[c].f12);
    }
    EXPECT_FALSE(p.columnas[col::Precio].f4);
    EXPECT_TRUE(p.columnas[col::Precio].pista.isEmpty());
    EXPECT_EQ(p.columnas[col::Dto].pista, QStringLiteral("  F4 Buscar Descuentos "));
    EXPECT_EQ(p.columnas[col::Importe].pista, QStringLiteral("  F12 Terminar Introducción de Artículos "));

    // The recargo opens by a key; Enter confirms it and stays on it, adding no line.
    en_celda(0, col::Re);
    pulsa_tecla(Qt::Key_4, QStringLiteral("4"));
    ASSERT_TRUE(rejilla->editor_abierto());
    pulsa_intro();
    EXPECT_EQ(m().texto(0, col::Re), QStringLiteral("4"));
    EXPECT_EQ(rejilla->columna(), col::Re);
    EXPECT_EQ(m().rowCount(), 1);
    // F4 on the price opens nothing.
    en_celda(0, col::Precio);
    pulsa_tecla(Qt::Key_F4);
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

struct CasoCodigoCompra {
    const char* que;
    const char* codigo;
    bool ref_proveedor_ventas;  // "OpcionesTPV"/"UsarRefProveedor", the sales windows' setting
    const char* articulo;       // the code cell after; "" for an unknown code
};
void PrintTo(const CasoCodigoCompra& c, std::ostream* os) { *os << c.que; }

class CodigoCompra : public LineasCompra, public ::testing::WithParamInterface<CasoCodigoCompra> {};

TEST_P(CodigoCompra, FindsTheArticleOrOffersToCreateIt)
{
    const CasoCodigoCompra& c = GetParam();
    escribe_ajuste(ajuste::UsarRefProveedor, c.ref_proveedor_ventas ? QStringLiteral("Si") : QStringLiteral("No"));
    const bool existe = *c.articulo != 0;
    if (!existe)
        guion->responde(Respuesta::No);
    escribe(QString::fromUtf8(c.codigo));
    EXPECT_EQ(m().texto(0, col::Articulo), QString::fromUtf8(c.articulo));
    if (existe) {
        EXPECT_TRUE(guion->mostrados.isEmpty()) << guion->textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(m().texto(0, col::Descripcion).isEmpty());
        EXPECT_EQ(rejilla->columna(), col::Cantidad);
    } else {
        EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("El artículo con referencia ") + QString::fromUtf8(c.codigo) +
                                               QStringLiteral(" no existe.\n¿Desea darlo de alta?")});
        EXPECT_EQ(linea(0), QStringLiteral("|||||||"));
        EXPECT_EQ(rejilla->columna(), col::Articulo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodigoCompra,
    ::testing::Values(CasoCodigoCompra{"the article's code", "K1", false, "K1"},
                      CasoCodigoCompra{"the code without case gives the stored one", "k1", false, "K1"},
                      CasoCodigoCompra{"an extra barcode", "777", false, "C3"},
                      CasoCodigoCompra{"an extra barcode before a supplier reference", "8400000000017", false, "A1"},
                      CasoCodigoCompra{"a supplier reference", "PRV-K1", false, "K1"},
                      CasoCodigoCompra{"a supplier reference without case", "prv-k1", false, "K1"},
                      CasoCodigoCompra{"a supplier reference whatever the sales setting", "PRV-K1", true, "K1"},
                      CasoCodigoCompra{"nothing has it", "XYZ", false, ""}));

struct CasoLineaCompra {
    const char* que;
    const char* codigo;
    ParteLinea parte;
    int moneda;        // the document's
    const char* linea;  // "code|description|cost|quantity|price|discount|IVA|RE"
};
void PrintTo(const CasoLineaCompra& c, std::ostream* os) { *os << c.que; }

class LineaCompra : public LineasCompra, public ::testing::WithParamInterface<CasoLineaCompra> {};

TEST_P(LineaCompra, FillsTheLineFromTheLastPurchase)
{
    const CasoLineaCompra& c = GetParam();
    entrada->cargador()->pon_parte(c.parte);
    entrada->cargador()->pon_moneda(c.moneda);
    m().pon_moneda(c.moneda);
    escribe(QString::fromUtf8(c.codigo));
    EXPECT_EQ(linea(0), QString::fromUtf8(c.linea));
    EXPECT_TRUE(guion->mostrados.isEmpty()) << guion->textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m().rowCount(), 1) << "no offer's line, no new line";
    EXPECT_EQ(totales, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineaCompra,
    ::testing::Values(
        CasoLineaCompra{"the last purchase price, never the sale price nor its offer; the minimum purchase; "
                        "supplier group 2 and article group 3 take C23",
                        "K1", {1, 2, QStringLiteral("I")}, 2, "K1|Kilo de harina|3,00|12,00|3,00|8,00|16|0"},
        CasoLineaCompra{"a supplier with recargo", "K1", {1, 2, QStringLiteral("R")}, 2,
                        "K1|Kilo de harina|3,00|12,00|3,00|8,00|16|4"},
        CasoLineaCompra{"an exempt supplier", "K1", {1, 2, QStringLiteral("E")}, 2,
                        "K1|Kilo de harina|3,00|12,00|3,00|8,00|0|0"},
        CasoLineaCompra{"no supplier: group 0 and C01; no minimum, quantity 1", "L2", {1, 0, QStringLiteral("I")}, 2,
                        "L2|Levadura|1,25|1,00|1,25|3,00|21|0"},
        CasoLineaCompra{"an empty cell of the table is no discount", "L2", {1, 1, QStringLiteral("I")}, 2,
                        "L2|Levadura|1,25|1,00|1,25|0,00|21|0"},
        CasoLineaCompra{"a document in pesetas is priced in pesetas", "K1", {1, 2, QStringLiteral("I")}, 1,
                        "K1|Kilo de harina|499|12,00|499|8,00|16|0"}));

// The rates open on their text with Enter in a purchase: a code scanned right after is the next
// line, and the rate stays.
TEST_F(LineasCompra, AScanIntoARateOpenOnItsTextIsTheNextLine)
{
    int fila = 0;
    for (int columna : {int(col::Iva), int(col::Re)}) {
        SCOPED_TRACE(columna);
        en_celda(fila, col::Articulo);
        escribe(QStringLiteral("L2"));
        en_celda(fila, columna);
        const QString antes = linea(fila);
        pulsa_intro();
        ASSERT_TRUE(rejilla->editor_abierto());
        ASSERT_EQ(rejilla->editor()->text(), m().texto(fila, columna));
        escribe(QStringLiteral("K1"));
        EXPECT_EQ(linea(fila), antes);
        EXPECT_EQ(m().texto(fila + 1, col::Articulo), QStringLiteral("K1"));
        EXPECT_EQ(rejilla->fila(), fila + 1);
        fila = m().rowCount() - 1;
        if (!m().vacia(fila))
            m().inserta_linea(++fila);
    }
    EXPECT_TRUE(guion->textos().isEmpty()) << guion->textos().join('\n').toStdString();
}

// Short codes of four to seven digits read as numbers: the pace of the keys tells a scan from a
// person's typing, in the quantity and the price, after Enter on them and after the colour.
class RitmoCompra : public LineasCompra, public ::testing::WithParamInterface<int> {};

TEST_P(RitmoCompra, AShortCodeAtAScannersPaceIsTheNextLineAndAPersonsNumberIsTheNumber)
{
    vp().PreguntarTalla = true;
    vp().DecimalesCantidades = GetParam();
    abre();
    const prueba::BancoRitmo b = prueba::banco_en_rejilla(rejilla, col::Articulo, col::Cantidad, col::Precio,
                                                          QStringLiteral("Ultimo Precio Compra"), guion.operator->(),
                                                          [this](const QString& t) { escribe(t); });
    prueba::recorre_casos_ritmo(b, GetParam());
}

INSTANTIATE_TEST_SUITE_P(QuantityDecimals, RitmoCompra, ::testing::Values(2, 0));

TEST_F(LineasCompra, AnArticleWhoseTaxTypeDoesNotExistIsRefusedAsInASale)
{
    entrada->cargador()->pon_parte({1, 0, QStringLiteral("R")});
    escribe(QStringLiteral("M3"));
    EXPECT_TRUE(guion->textos().join(QLatin1Char('\n')).contains(QStringLiteral("El tipo de impuesto 99 del artículo M3 no existe.")))
        << guion->textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m().texto(0, col::Articulo), QString()) << "no code kept without its tax";
    EXPECT_EQ(m().texto(0, col::Iva), QString());
}

TEST_F(LineasCompra, AQuantityBelowTheMinimumPurchaseIsRaisedSilently)
{
    struct Caso {
        const char* codigo;
        const char* tecleada;
        const char* queda;
    } casos[] = {
        {"K1", "5", "12,00"}, {"K1", "12", "12,00"}, {"K1", "20", "20,00"}, {"K1", "-3", "12,00"}, {"K1", "", "12,00"},
        {"L2", "0,5", "0,50"}, {"L2", "-2", "-2,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.codigo << " " << c.tecleada);
        m().vacia_todo();
        en_celda(0, col::Articulo);
        escribe(QString::fromUtf8(c.codigo));
        const QString precio = m().texto(0, col::Precio);
        const int antes = totales;
        en_celda(0, col::Cantidad);
        rejilla->abre_editor(0);
        rejilla->editor()->clear();
        prueba::teclea_a_mano(QString::fromUtf8(c.tecleada));
        prueba::intro_a_mano();
        EXPECT_EQ(m().texto(0, col::Cantidad), QString::fromUtf8(c.queda));
        EXPECT_EQ(m().texto(0, col::Precio), precio) << "priced again by nothing";
        EXPECT_EQ(totales, antes + 1);
    }
    EXPECT_TRUE(guion->mostrados.isEmpty()) << "no message, no stock warning: "
                                            << guion->textos().join(QLatin1Char('\n')).toStdString();
}

TEST_F(LineasCompra, AQuantityTypedBeforeTheCodeIsKeptAboveTheMinimum)
{
    for (const auto& [antes, queda] : {std::pair{"20", "20,00"}, std::pair{"3", "12,00"}}) {
        SCOPED_TRACE(antes);
        m().vacia_todo();
        m().pon_valor(0, col::Cantidad, QString::fromUtf8(antes).toDouble());
        en_celda(0, col::Articulo);
        escribe(QStringLiteral("K1"));
        EXPECT_EQ(m().texto(0, col::Cantidad), QString::fromUtf8(queda));
    }
}

TEST_F(LineasCompra, TheSameArticleTwiceGivesTwoLines)
{
    escribe(QStringLiteral("L2"));
    ASSERT_TRUE(rejilla->nueva_linea(false));
    m().pon_texto(1, col::Articulo, QStringLiteral("L2"));
    ASSERT_TRUE(entrada->carga_articulo(1, QStringLiteral("L2")));
    EXPECT_EQ(m().rowCount(), 2);
    EXPECT_EQ(m().texto(0, col::Cantidad), QStringLiteral("1,00"));
    EXPECT_EQ(m().texto(1, col::Cantidad), QStringLiteral("1,00"));
}

TEST_F(LineasCompra, LinesAddedOrDeletedAskForTheTotals)
{
    escribe(QStringLiteral("L2"));
    // A quantity still being typed when a line is added is confirmed, and totalled, first; the
    // empty line itself adds nothing.
    en_celda(0, col::Cantidad);
    teclea_texto(QStringLiteral("4"));
    int antes = totales;
    ASSERT_TRUE(rejilla->nueva_linea(false));
    EXPECT_EQ(m().texto(0, col::Cantidad), QStringLiteral("4,00"));
    EXPECT_EQ(totales, antes + 1);
    antes = totales;
    rejilla->ir_a(0, col::Precio);
    rejilla->elimina_linea();
    EXPECT_EQ(totales, antes + 1);
    antes = totales;
    entrada->cargador()->elimina_linea(0);
    EXPECT_EQ(totales, antes + 1) << "the only line emptied";
}

TEST_F(LineasCompra, TheDiscountPickerOffersTheSuppliersGroup)
{
    escribe(QStringLiteral("L2"));
    QStringList ofrecidos;
    QString resaltado;
    guion->en_modal([&](QDialog& d) {
        auto* p = qobject_cast<frmTarifaDescuento*>(&d);
        EXPECT_NE(p, nullptr);
        if (!p)
            return int(QDialog::Rejected);
        p->carga();
        p->carga_lista();
        for (int f = 0; f < p->filas(); ++f)
            ofrecidos << p->celda(f, 1);
        resaltado = p->celda(p->fila_resaltada(), 0);
        p->elige();
        return int(QDialog::Accepted);
    });
    en_celda(0, col::Dto);
    rejilla->abre_editor(32);
    const std::optional<EleccionRejilla> e =
        elige_en_rejilla(*rejilla, 0, col::Dto, parte_selector_compra(7, QStringLiteral("I")), ventana.get());
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(ofrecidos.mid(0, 2), (QStringList{"11,00", "12,00"})) << "C21 and C22: supplier 7's group, not customer 7's";
    EXPECT_EQ(resaltado, QStringLiteral("1")) << "the article's own group";
    EXPECT_EQ(rejilla->editor()->text(), QStringLiteral("11,00"));
}

TEST_F(LineasCompra, ASizeChosenSetsNoPriceOnAPurchaseLine)
{
    escribe(QStringLiteral("L2"));
    guion->en_modal([&](QDialog& d) {
        auto* p = qobject_cast<frmTarifaDescuento*>(&d);
        EXPECT_NE(p, nullptr);
        if (!p)
            return int(QDialog::Rejected);
        p->Eleccion = true;
        p->Resultado1 = QStringLiteral("M");
        p->Resultado2 = QStringLiteral("Rojo");
        p->Resultado3 = QStringLiteral("9,99");
        return int(QDialog::Accepted);
    });
    en_celda(0, col::Talla);
    rejilla->abre_editor(32);
    const std::optional<EleccionRejilla> e =
        elige_en_rejilla(*rejilla, 0, col::Talla, parte_selector_compra(7, QStringLiteral("I")), ventana.get());
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->precio.isEmpty());
    EXPECT_EQ(m().texto(0, col::Color), QStringLiteral("Rojo"));
    EXPECT_EQ(m().texto(0, col::Precio), QStringLiteral("1,25"));
}

}  // namespace
}  // namespace tpv
