// The invoice's line grid and line entry, driven through the grid's keys without the window: its
// columns, what each key does on each column (the editor, Enter, Esc, F12, the RE rate), lines
// added and removed, the article loader with the invoice's policy (barcodes, supplier
// references, tariffs, offers on the document's date, taxes by regime, the stock warning, the
// minimum sale), several articles chosen at once, and the rows of a delivery note shown inside an
// invoice, which take no edit.
#include "documents/lineas_factura.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/rejilla_lineas.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/operaciones/vista_factura.h"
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

namespace col = columna_factura;
using prueba::pulsa_intro;
using prueba::pulsa_tecla;
using prueba::teclea_texto;

TEST(ColumnasFactura, TitlesAndWidthsFollowTheSizesAndTheTaxNames)
{
    struct Caso {
        bool tallas;
        const char* impuesto1;
        const char* impuesto2;
        QStringList titulos;
        std::vector<int> anchos;
    };
    const Caso casos[] = {
        {false, "", "",
         {"Artículo", "Descripción", " ", " ", " ", "Cantidad", "Precio", "Dto.", "Importe", "IVA", "RE"},
         {1200, 2500, 2, 2, 2, 950, 950, 500, 1100, 400, 400}},
        {true, "IGIC", "REQ",
         {"Artículo", "Descripción", " ", "Talla", "Color", "Cantidad", "Precio", "Dto.", "Importe", "IGIC", "REQ"},
         {1200, 2500, 2, 600, 600, 800, 800, 400, 900, 400, 400}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tallas);
        vp().PreguntarTalla = c.tallas;
        escribe_ajuste(ajuste::TextoImpuesto1, c.impuesto1);
        escribe_ajuste(ajuste::TextoImpuesto2, c.impuesto2);
        const PoliticaLineas p = politica_lineas_factura();
        QStringList titulos;
        std::vector<int> anchos;
        for (const ColumnaLinea& columna : p.columnas) {
            titulos << columna.titulo;
            anchos.push_back(columna.ancho);
        }
        EXPECT_EQ(titulos, c.titulos);
        EXPECT_EQ(anchos, c.anchos);
        // Each stored column keeps its field; the amount is computed, never stored.
        EXPECT_EQ(p.columnas[col::Coste].campo, QStringLiteral("Coste"));
        EXPECT_EQ(p.columnas[col::Re].campo, QStringLiteral("RE"));
        EXPECT_TRUE(p.columnas[col::Importe].campo.isEmpty());
    }
    vp().PreguntarTalla = false;
}

// The invoice's grid in a shown, active window, with the add-line button and the
// prompt-payment box the grid hands the focus to, and the invoice's line entry connected.
class LineasFactura : public prueba::EmpresaArticulos {
protected:
    void SetUp() override
    {
        EmpresaArticulos::SetUp();
        vp().PreguntarTalla = false;
        const QString articulos = QStringLiteral("Articulos");
        const auto articulo = [&](const char* ref, const char* descripcion, double pvp, int tipo, QVariantMap otros) {
            otros.insert(QStringLiteral("Referencia"), QString::fromUtf8(ref));
            otros.insert(QStringLiteral("Descripcion"), QString::fromUtf8(descripcion));
            otros.insert(QStringLiteral("Descripcion Corta"), QString::fromUtf8(descripcion).left(3));
            otros.insert(QStringLiteral("PVP 1"), pvp);
            otros.insert(QStringLiteral("Tipo Impuesto"), tipo);
            if (!otros.contains(QStringLiteral("Stock")))
                otros.insert(QStringLiteral("Stock"), 100);
            inserta(articulos, otros);
        };
        const auto oferta = [&](int codigo, QVariantMap otros) {
            inserta_parte(QStringLiteral("Ofertas"), codigo, QStringLiteral("Oferta %1").arg(codigo), otros);
        };
        oferta(4, {{QStringLiteral("Descuento"), 10}});
        oferta(5, {{QStringLiteral("Importe"), 5}});
        // A period in March 2004; its weekday (Monday) is not looked at.
        oferta(6, {{QStringLiteral("Descuento"), 50},
                   {QStringLiteral("Validez"), true},
                   {QStringLiteral("Desde"), QDate(2004, 3, 1)},
                   {QStringLiteral("Hasta"), QDate(2004, 3, 31)},
                   {QStringLiteral("Dia Semana"), 1}});
        oferta(7, {{QStringLiteral("Descuento"), 50}, {QStringLiteral("Dia Semana"), 1}});  // Mondays
        articulo("G8", "Galleta", 8, 2,
                 {{QStringLiteral("Oferta"), 4},
                  {QStringLiteral("Tabla Descuento"), 3},
                  {QStringLiteral("Ultimo Precio Compra"), 3},
                  {QStringLiteral("Precio Medio Compra"), 2},
                  {QStringLiteral("Referencia Proveedor"), QStringLiteral("PRV8")}});
        articulo("H9", "Helado", 8, 2, {{QStringLiteral("Oferta"), 5}});
        articulo("V1", "Vino", 10, 2, {{QStringLiteral("Oferta"), 6}});
        articulo("W2", "Whisky", 10, 2, {{QStringLiteral("Oferta"), 7}});
        articulo("S5", "Sal", 1, 2, {{QStringLiteral("Stock"), 5}, {QStringLiteral("Stock Minimo"), 5}});
        articulo("S6", "Sopa", 1, 2, {{QStringLiteral("Stock"), 6}, {QStringLiteral("Stock Minimo"), 5}});
        articulo("N5", "Nata", 1, 2,
                 {{QStringLiteral("Stock"), 5}, {QStringLiteral("Stock Minimo"), 5}, {QStringLiteral("No Avisar Stock"), true}});
        articulo("M6", "Miel", 1, 2, {{QStringLiteral("Minimo Vender"), 6}});
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Tabla Descuentos\" SET \"C03\" = 7"));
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
        ventana->setWindowTitle(TipoFacturasVenta);
        auto* capa = new QVBoxLayout(ventana.get());
        rejilla = new RejillaLineas(politica_lineas_factura(), ventana.get());
        boton = new QPushButton(QStringLiteral("Nuevo Artículo"), ventana.get());
        prontoPago = new QLineEdit(ventana.get());
        capa->addWidget(rejilla);
        capa->addWidget(boton);
        capa->addWidget(prontoPago);
        entrada = new EntradaFactura(rejilla, ventana.get());
        entrada->cargador()->pon_fecha(prueba::HoyPrueba);
        QObject::connect(entrada, &EntradaFactura::totales_pedidos, [this] { ++totales; });
        QObject::connect(rejilla, &RejillaLineas::fin_lineas, [this](int) {
            ++fines;
            prontoPago->setFocus(Qt::OtherFocusReason);
        });
        QObject::connect(rejilla, &RejillaLineas::intro_fin_linea,
                         [this](int) { boton->setFocus(Qt::OtherFocusReason); });
        prueba::muestra_activa(*ventana, *rejilla);
    }

    ModeloLineas& m() const { return *rejilla->modelo(); }
    // A code typed into the current cell and confirmed.
    void escribe(const QString& texto)
    {
        teclea_texto(texto);
        pulsa_intro();
    }
    // A number typed by a person into the current cell and confirmed.
    void escribe_a_mano(const QString& texto)
    {
        prueba::teclea_a_mano(texto);
        prueba::intro_a_mano();
    }
    // The quantity typed on line `fila` and confirmed.
    void cantidad(int fila, const QString& q)
    {
        rejilla->ir_a(fila, col::Cantidad);
        rejilla->vista()->setFocus(Qt::OtherFocusReason);
        escribe_a_mano(q);
    }
    // "code|description|cost|quantity|price|discount|IVA|RE" of a line.
    QString linea(int f) const
    {
        QStringList c;
        for (int k : {col::Articulo, col::Descripcion, col::Coste, col::Cantidad, col::Precio, col::Dto, col::Iva, col::Re})
            c << m().texto(f, k);
        return c.join(QLatin1Char('|'));
    }
    QStringList columna_de(int c) const
    {
        QStringList r;
        for (int f = 0; f < m().rowCount(); ++f)
            r << m().texto(f, c);
        return r;
    }
    QStringList descripciones() const { return columna_de(col::Descripcion); }
    void lineas_de_texto(const QStringList& textos)
    {
        while (m().rowCount() < textos.size())
            m().inserta_linea(m().rowCount());
        for (int f = 0; f < textos.size(); ++f)
            m().pon_texto(f, col::Descripcion, textos.at(f));
    }
    void doble_clic(int fila, int columna)
    {
        rejilla->ir_a(fila, columna);
        Q_EMIT rejilla->vista()->doubleClicked(m().index(fila, columna));
        QCoreApplication::processEvents();
    }

    prueba::GuionInstalado guion;
    std::unique_ptr<QWidget> ventana;
    RejillaLineas* rejilla = nullptr;
    QPushButton* boton = nullptr;
    QLineEdit* prontoPago = nullptr;
    EntradaFactura* entrada = nullptr;
    int totales = 0;
    int fines = 0;
};

TEST_F(LineasFactura, TypingOnACellOpensTheEditorByColumn)
{
    m().pon_texto(0, col::Cantidad, QStringLiteral("2,00"));
    m().pon_texto(0, col::Re, QStringLiteral("4"));
    struct Caso {
        int columna;
        int tecla;
        const char* texto;
        bool abierto;
        const char* editor;  // its text when open
    } casos[] = {
        {col::Cantidad, Qt::Key_7, "7", true, "7"},
        {col::Cantidad, Qt::Key_Plus, "+", true, "2,00"},  // refused by the filter: the cell's text
        {col::Cantidad, Qt::Key_X, "x", true, "x"},         // a scanned code's first letter
        {col::Precio, Qt::Key_Period, ".", true, ","},
        {col::Dto, Qt::Key_Minus, "-", true, "-"},
        {col::Articulo, Qt::Key_A, "a", true, "a"},
        {col::Re, Qt::Key_5, "5", false, ""},       // only a double click opens the recargo
        {col::Importe, Qt::Key_5, "5", false, ""},  // computed
        {col::Coste, Qt::Key_5, "5", false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        rejilla->ir_a(0, c.columna);
        rejilla->vista()->setFocus(Qt::OtherFocusReason);
        pulsa_tecla(c.tecla, QString::fromUtf8(c.texto));
        EXPECT_EQ(rejilla->editor_abierto(), c.abierto);
        if (c.abierto) {
            EXPECT_EQ(rejilla->editor()->text(), QString::fromUtf8(c.editor));
            pulsa_tecla(Qt::Key_Escape);
        }
    }
    EXPECT_EQ(m().texto(0, col::Re), QStringLiteral("4"));
    // In the editor of a decimal cell: "." is ",", a second "," is refused, "-" passes.
    rejilla->ir_a(0, col::Precio);
    rejilla->vista()->setFocus(Qt::OtherFocusReason);
    teclea_texto(QStringLiteral("-1.5,2"));
    EXPECT_EQ(rejilla->editor()->text(), QStringLiteral("-1,52"));
}

TEST_F(LineasFactura, EnterConfirmsAndMovesOnByColumn)
{
    struct Caso {
        const char* que;
        int desde;
        QStringList teclas;  // typed before each Enter ("" an Enter alone)
        int hasta;
        bool editor_abierto;
    } casos[] = {
        {"the hidden cost moves right", col::Coste, {""}, col::Talla, false},
        {"the amount moves right", col::Importe, {""}, col::Iva, false},
        {"a filled cell opens on its text, then moves on", col::Descripcion, {"", ""}, col::Cantidad, false},
        {"the quantity typed, then the price", col::Cantidad, {"7"}, col::Precio, false},
        {"the discount to the amount", col::Dto, {"5"}, col::Importe, false},
        {"the IVA rate to the recargo", col::Iva, {"16"}, col::Re, false},
    };
    m().pon_texto(0, col::Descripcion, QStringLiteral("Portes"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        rejilla->ir_a(0, c.desde);
        rejilla->vista()->setFocus(Qt::OtherFocusReason);
        for (const QString& t : c.teclas)
            escribe_a_mano(t);
        EXPECT_EQ(rejilla->columna(), c.hasta);
        EXPECT_EQ(rejilla->editor_abierto(), c.editor_abierto);
    }
    EXPECT_EQ(linea(0), QStringLiteral("|Portes||7,00||5,00|16|"));
    EXPECT_EQ(m().texto(0, col::Descripcion), QStringLiteral("Portes")) << "an Enter on its text keeps it";
    // Enter on the recargo hands the focus to the add-line button; the cell stays.
    rejilla->ir_a(0, col::Re);
    rejilla->vista()->setFocus(Qt::OtherFocusReason);
    pulsa_intro();
    EXPECT_TRUE(boton->hasFocus());
    EXPECT_EQ(rejilla->columna(), col::Re);
}

TEST_F(LineasFactura, WithSizesTheDescriptionMovesOnToTheSize)
{
    vp().PreguntarTalla = true;
    abre();
    rejilla->ir_a(0, col::Descripcion);
    escribe(QStringLiteral("Caja"));
    EXPECT_EQ(rejilla->columna(), col::Talla);
}

TEST_F(LineasFactura, TheRecargoOpensOnlyByDoubleClickAndEscKeepsTheCell)
{
    m().pon_texto(0, col::Re, QStringLiteral("4"));
    doble_clic(0, col::Importe);
    EXPECT_FALSE(rejilla->editor_abierto());
    doble_clic(0, col::Re);
    ASSERT_TRUE(rejilla->editor_abierto());
    EXPECT_EQ(rejilla->editor()->text(), QStringLiteral("4"));
    teclea_texto(QStringLiteral(",5"));
    pulsa_tecla(Qt::Key_Escape);
    EXPECT_EQ(m().texto(0, col::Re), QStringLiteral("4")) << "Esc drops the edit";
    doble_clic(0, col::Re);
    // Typed by a person after the rate: at a scanner's pace it would be a code.
    prueba::teclea_a_mano(QStringLiteral(",5"));
    const int antes = totales;
    prueba::intro_a_mano();
    EXPECT_EQ(m().texto(0, col::Re), QStringLiteral("4,5"));
    EXPECT_EQ(totales, antes + 1);
}

TEST_F(LineasFactura, F12EndsLineEntryOnlyFromItsColumns)
{
    struct Caso {
        int columna;
        bool editor;  // F12 pressed in the editor after typing "3"
        bool sale;
    } casos[] = {
        {col::Cantidad, true, true},   {col::Cantidad, false, true}, {col::Descripcion, false, true},
        {col::Importe, false, true},   {col::Re, false, true},       {col::Articulo, true, false},
        {col::Articulo, false, false}, {col::Precio, true, false},   {col::Dto, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.columna << " " << c.editor);
        fines = 0;
        rejilla->ir_a(0, c.columna);
        rejilla->vista()->setFocus(Qt::OtherFocusReason);
        if (c.editor)
            teclea_texto(QStringLiteral("3"));
        pulsa_tecla(Qt::Key_F12);
        EXPECT_EQ(fines, c.sale ? 1 : 0);
        EXPECT_EQ(prontoPago->hasFocus(), c.sale);
        if (c.sale && c.editor) {
            EXPECT_FALSE(rejilla->editor_abierto());
            EXPECT_EQ(m().texto(0, c.columna), QStringLiteral("3,00")) << "written back first";
        }
        if (rejilla->editor_abierto())
            pulsa_tecla(Qt::Key_Escape);
    }
}

TEST_F(LineasFactura, LinesAreAddedBelowTheCurrentOneAndRemovedWhereTheyStand)
{
    const QStringList cinco{"L1", "L2", "L3", "L4", "L5"};
    lineas_de_texto(cinco);
    rejilla->ir_a(1, col::Cantidad);
    EXPECT_TRUE(rejilla->nueva_linea(false));
    EXPECT_EQ(descripciones(), (QStringList{"L1", "L2", "", "L3", "L4", "L5"}));
    EXPECT_EQ(rejilla->fila(), 2);
    EXPECT_EQ(rejilla->columna(), col::Articulo);
    EXPECT_FALSE(rejilla->nueva_linea(false)) << "an empty line is not followed by another";

    struct Caso {
        int fila;
        QStringList quedan;
        int actual;
    } casos[] = {
        {2, {"L1", "L2", "L4", "L5"}, 2},
        {4, {"L1", "L2", "L3", "L4"}, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        m().vacia_todo();
        lineas_de_texto(cinco);
        rejilla->ir_a(c.fila, col::Precio);
        const int antes = totales;
        rejilla->elimina_linea();
        EXPECT_EQ(descripciones(), c.quedan);
        EXPECT_EQ(rejilla->fila(), c.actual);
        EXPECT_EQ(totales, antes + 1) << "the totals follow";
    }
    m().vacia_todo();
    lineas_de_texto({"Solo"});
    rejilla->ir_a(0, col::Descripcion);
    rejilla->elimina_linea();
    EXPECT_EQ(descripciones(), QStringList{""}) << "the only line is emptied";
}

// The invoice's grid is the ticket's: after a size and colour the quantity takes a scan as the
// next line's article, and a number no field keeps is refused where it is typed.
TEST_F(LineasFactura, AScanIntoTheQuantityAfterTheSizeIsTheNextLine)
{
    vp().PreguntarTalla = true;
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("CAM1")},
                                          {QStringLiteral("Descripcion"), QStringLiteral("Camisa")},
                                          {QStringLiteral("PVP 1"), 10},
                                          {QStringLiteral("Stock"), 10},
                                          {QStringLiteral("Tipo Impuesto"), 2}});
    inserta(QStringLiteral("Articulos por Tallas"), {{QStringLiteral("Articulo"), QStringLiteral("CAM1")},
                                                     {QStringLiteral("Linea"), 1},
                                                     {QStringLiteral("Talla"), QStringLiteral("M")},
                                                     {QStringLiteral("Color"), QStringLiteral("Rojo")}});
    inserta(QStringLiteral("Articulos por Codigos de Barras"), {{QStringLiteral("Articulo"), QStringLiteral("H9")},
                                                                {QStringLiteral("Linea"), 1},
                                                                {QStringLiteral("Codigo Barras"), QStringLiteral("8412345678905")}});
    abre();
    for (const char* t : {"CAM1", "M", "Rojo"})
        escribe(QString::fromUtf8(t));
    ASSERT_EQ(rejilla->columna(), col::Cantidad);
    escribe(QStringLiteral("8412345678905"));
    EXPECT_EQ(columna_de(col::Articulo), (QStringList{"CAM1", "H9"}));
    EXPECT_EQ(columna_de(col::Cantidad), (QStringList{"1,00", "1,00"}));
    EXPECT_EQ(m().texto(0, col::Talla) + m().texto(0, col::Color), QStringLiteral("MRojo"));
    EXPECT_EQ(rejilla->fila(), 1);
    EXPECT_EQ(rejilla->columna(), col::Cantidad);
    // Not an article: asked, and left where it was typed.
    guion->responde(Respuesta::No);
    escribe(QStringLiteral("ZZ9"));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("El artículo con referencia ZZ9 no existe.\n¿Desea darlo de alta?")});
    ASSERT_TRUE(rejilla->editor_abierto());
    EXPECT_EQ(rejilla->editor()->text(), QStringLiteral("ZZ9"));
    EXPECT_EQ(rejilla->fila(), 1);
    EXPECT_EQ(columna_de(col::Articulo), (QStringList{"CAM1", "H9"}));
    pulsa_tecla(Qt::Key_Escape);
    // A price whose amount leaves the range is refused with the amount's field.
    guion->mostrados.clear();
    rejilla->ir_a(1, col::Cantidad);
    rejilla->vista()->setFocus(Qt::OtherFocusReason);
    const QString precio = m().texto(1, col::Precio);
    escribe_a_mano(QStringLiteral("9999999"));
    guion->mostrados.clear();  // the stock warning of so many
    escribe_a_mano(QStringLiteral("9999999"));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("El campo \"Importe\" admite números entre "
                                                          "-9.999.999.999.999,99 y 9.999.999.999.999,99")});
    EXPECT_EQ(rejilla->columna(), col::Precio);
    EXPECT_EQ(m().texto(1, col::Precio), precio);
    EXPECT_EQ(m().texto(1, col::Cantidad), QStringLiteral("9.999.999,00"));
}

// Enter on a number cell opens its editor on the cell's text; a code scanned right after is the
// next line, whichever cell it was, and the cell keeps what it held.
TEST_F(LineasFactura, AScanIntoACellOpenOnItsTextIsTheNextLine)
{
    for (const char* ref : {"TIJ001", "BAR1"})
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                                              {QStringLiteral("Descripcion"), QStringLiteral("Tijeras")},
                                              {QStringLiteral("PVP 1"), 4},
                                              {QStringLiteral("Stock"), 50},
                                              {QStringLiteral("Tipo Impuesto"), 2}});
    inserta(QStringLiteral("Articulos por Codigos de Barras"), {{QStringLiteral("Articulo"), QStringLiteral("BAR1")},
                                                                {QStringLiteral("Linea"), 1},
                                                                {QStringLiteral("Codigo Barras"), QStringLiteral("8412345678905")}});
    abre();
    const struct {
        int columna;
        const char* escaneado;
        const char* articulo;
    } casos[] = {{col::Cantidad, "TIJ001", "TIJ001"}, {col::Cantidad, "8412345678905", "BAR1"},
                 {col::Precio, "TIJ001", "TIJ001"},   {col::Precio, "8412345678905", "BAR1"},
                 {col::Dto, "TIJ001", "TIJ001"},      {col::Dto, "8412345678905", "BAR1"},
                 {col::Iva, "TIJ001", "TIJ001"},      {col::Iva, "8412345678905", "BAR1"}};
    int fila = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.columna) + " " + c.escaneado);
        rejilla->ir_a(fila, col::Articulo);
        rejilla->vista()->setFocus(Qt::OtherFocusReason);
        escribe(QStringLiteral("N5"));
        ASSERT_EQ(rejilla->columna(), col::Cantidad);
        rejilla->ir_a(fila, c.columna);
        const QString antes = linea(fila);
        pulsa_intro();
        ASSERT_TRUE(rejilla->editor_abierto());
        ASSERT_EQ(rejilla->editor()->text(), m().texto(fila, c.columna));
        ASSERT_FALSE(rejilla->editor()->text().isEmpty());
        escribe(QString::fromUtf8(c.escaneado));
        EXPECT_TRUE(guion->textos().isEmpty()) << guion->textos().join('\n').toStdString();
        EXPECT_EQ(linea(fila), antes);
        EXPECT_EQ(m().texto(fila + 1, col::Articulo), QString::fromUtf8(c.articulo));
        EXPECT_EQ(m().texto(fila + 1, col::Cantidad), QStringLiteral("1,00"));
        EXPECT_EQ(rejilla->fila(), fila + 1);
        fila = m().rowCount() - 1;
        if (!m().vacia(fila))
            m().inserta_linea(++fila);
    }
}

// Short codes of four to seven digits read as numbers: the pace of the keys tells a scan from a
// person's typing, in the quantity and the price, after Enter on them and after the colour.
class RitmoFactura : public LineasFactura, public ::testing::WithParamInterface<int> {};

TEST_P(RitmoFactura, AShortCodeAtAScannersPaceIsTheNextLineAndAPersonsNumberIsTheNumber)
{
    vp().PreguntarTalla = true;
    vp().DecimalesCantidades = GetParam();
    abre();
    const prueba::BancoRitmo b = prueba::banco_en_rejilla(rejilla, col::Articulo, col::Cantidad, col::Precio,
                                                          QStringLiteral("PVP 1"), guion.operator->(),
                                                          [this](const QString& t) { escribe(t); });
    prueba::recorre_casos_ritmo(b, GetParam());
}

INSTANTIATE_TEST_SUITE_P(QuantityDecimals, RitmoFactura, ::testing::Values(2, 0));

TEST_F(LineasFactura, AnEmptyCodeConfirmedMovesToTheDescriptionForATextLine)
{
    pulsa_intro();
    pulsa_intro();
    EXPECT_EQ(rejilla->columna(), col::Descripcion);
    escribe(QStringLiteral("Portes a cargo del cliente"));
    EXPECT_EQ(rejilla->columna(), col::Cantidad);
    EXPECT_TRUE(guion->mostrados.isEmpty());
    const std::vector<FilaFactura> filas = filas_factura(m());
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].tipo, TipoFilaFactura::Linea);
    EXPECT_EQ(filas[0].linea.descripcion, QStringLiteral("Portes a cargo del cliente"));
    EXPECT_TRUE(filas[0].linea.articulo.isEmpty());
}

struct CasoArticulo {
    const char* que;
    const char* codigo;
    ParteLinea parte;
    QDate fecha;
    const char* linea;  // "code|description|cost|quantity|price|discount|IVA|RE"
};
void PrintTo(const CasoArticulo& c, std::ostream* os) { *os << c.que; }

class ArticuloFactura : public LineasFactura, public ::testing::WithParamInterface<CasoArticulo> {};

TEST_P(ArticuloFactura, FillsTheLine)
{
    const CasoArticulo& c = GetParam();
    entrada->cargador()->pon_parte(c.parte);
    if (c.fecha.isValid())
        entrada->cargador()->pon_fecha(c.fecha);
    escribe(QString::fromUtf8(c.codigo));
    EXPECT_EQ(linea(0), QString::fromUtf8(c.linea));
    EXPECT_TRUE(guion->mostrados.isEmpty()) << guion->textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rejilla->fila(), 0) << "no new line after an article";
    EXPECT_EQ(rejilla->columna(), col::Cantidad);
    EXPECT_EQ(totales, 1);
}

// An ordinary customer of discount group 0: an article of group 0 takes "C00", 2 %.
const ParteLinea Ordinario{1, 0, QStringLiteral("I")};

INSTANTIATE_TEST_SUITE_P(
    Cases, ArticuloFactura,
    ::testing::Values(
        CasoArticulo{"its full description, the last purchase price as cost, the offer's 10 % in a price without "
                     "tax, the discount of C03 (customer group 0, article group 3)",
                     "G8", Ordinario, {},
                     "G8|Galleta|3,00|1,00|7,20|7,00|16|0"},
        CasoArticulo{"an extra barcode gives its article's code", "8400000000017", Ordinario, {},
                     "A1|Agua|0,00|1,00|1,00|0,00|21|0"},
        CasoArticulo{"tariff 4", "A1", {4, 0, QStringLiteral("I")}, {}, "A1|Agua|0,00|1,00|4,00|0,00|21|0"},
        CasoArticulo{"tariff 0 prices with tariff 1", "A1", {0, 0, QStringLiteral("I")}, {},
                     "A1|Agua|0,00|1,00|1,00|0,00|21|0"},
        CasoArticulo{"tariff 10 prices with tariff 1", "A1", {10, 0, QStringLiteral("I")}, {},
                     "A1|Agua|0,00|1,00|1,00|0,00|21|0"},
        CasoArticulo{"customer group 3, article group 7: C37", "A1", {1, 3, QStringLiteral("I")}, {},
                     "A1|Agua|0,00|1,00|1,00|5,00|21|0"},
        CasoArticulo{"an exempt customer pays neither tax", "H9", {1, 0, QStringLiteral("E")}, {},
                     "H9|Helado|0,00|1,00|5,00|2,00|0|0"},
        CasoArticulo{"a customer with recargo", "H9", {1, 0, QStringLiteral("R")}, {},
                     "H9|Helado|0,00|1,00|5,00|2,00|16|4"},
        CasoArticulo{"the last day of the offer's period", "V1", Ordinario, QDate(2004, 3, 31),
                     "V1|Vino|0,00|1,00|5,00|2,00|16|0"},
        CasoArticulo{"the day after the period", "V1", Ordinario, QDate(2004, 4, 1),
                     "V1|Vino|0,00|1,00|10,00|2,00|16|0"},
        CasoArticulo{"a Monday offer on a Monday", "W2", Ordinario, QDate(2004, 3, 29),
                     "W2|Whisky|0,00|1,00|5,00|2,00|16|0"},
        CasoArticulo{"a Monday offer on a Tuesday", "W2", Ordinario, QDate(2004, 3, 30),
                     "W2|Whisky|0,00|1,00|10,00|2,00|16|0"},
        CasoArticulo{"the minimum sale is the starting quantity", "M6", Ordinario, {},
                     "M6|Miel|0,00|6,00|1,00|2,00|16|0"},
        CasoArticulo{"stock 6 over a minimum of 5: no warning", "S6", Ordinario, {}, "S6|Sopa|0,00|1,00|1,00|2,00|16|0"},
        CasoArticulo{"no stock warning for the article", "N5", Ordinario, {}, "N5|Nata|0,00|1,00|1,00|2,00|16|0"},
        CasoArticulo{"an article that asks its price and its description still goes on to the quantity", "P7",
                     Ordinario, {}, "P7|Pan|0,00|1,00|1,00|2,00|21|0"}));

TEST_F(LineasFactura, TheQuantityOfferAppliesFromItsQuantityAndTheMinimumSaleIsKept)
{
    // "B2": 10,00 with 3 for 2; "M6": minimum sale 6.
    escribe(QStringLiteral("B2"));
    EXPECT_EQ(linea(0), QStringLiteral("B2|Bollo|0,00|1,00|10,00|2,00|16|0"));
    cantidad(0, QStringLiteral("3"));
    EXPECT_EQ(m().texto(0, col::Precio), QStringLiteral("6,67"));
    EXPECT_EQ(rejilla->columna(), col::Precio);
    cantidad(0, QStringLiteral("1"));
    EXPECT_EQ(m().texto(0, col::Precio), QStringLiteral("10,00")) << "below the deal the ordinary price comes back";
    rejilla->ir_a(0, col::Articulo);
    rejilla->abre_editor(0);
    rejilla->editor()->selectAll();
    escribe(QStringLiteral("M6"));
    cantidad(0, QStringLiteral("2"));
    EXPECT_EQ(m().texto(0, col::Cantidad), QStringLiteral("6,00"));
    EXPECT_TRUE(guion->mostrados.isEmpty()) << guion->textos().join(QLatin1Char('\n')).toStdString();
}

TEST_F(LineasFactura, EscOnTheQuantityChecksAndPricesNothing)
{
    escribe(QStringLiteral("B2"));
    cantidad(0, QStringLiteral("3"));
    ASSERT_EQ(m().texto(0, col::Precio), QStringLiteral("6,67"));
    const int antes = totales;
    rejilla->ir_a(0, col::Cantidad);
    rejilla->vista()->setFocus(Qt::OtherFocusReason);
    teclea_texto(QStringLiteral("1"));
    pulsa_tecla(Qt::Key_Escape);
    EXPECT_EQ(m().texto(0, col::Cantidad), QStringLiteral("3,00"));
    EXPECT_EQ(m().texto(0, col::Precio), QStringLiteral("6,67")) << "the quantity dropped prices nothing";
    EXPECT_EQ(totales, antes);
}

TEST_F(LineasFactura, AScaleLabelIsNoCodeInAnInvoice)
{
    // Labels on, as the till reads them: "23" + price 1,50. Their price includes tax, which an
    // invoice's prices never do.
    etiquetas_balanza();
    guion->responde(Respuesta::No);
    escribe(QStringLiteral("2300000001500"));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("El artículo con referencia 2300000001500 no existe.\n"
                                                          "¿Desea darlo de alta?")});
    EXPECT_EQ(linea(0), QStringLiteral("|||||||"));
}

TEST_F(LineasFactura, WarnsWhenTheSaleLeavesTheStockBelowItsMinimum)
{
    escribe(QStringLiteral("S5"));  // 5 - 1 is below 5
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("Stock inferior al mínimo."));
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Artículo S5 - Sal"));
    EXPECT_EQ(guion->mostrados[0].icono, Icono::Informacion);
    guion->mostrados.clear();
    rejilla->ir_a(0, col::Articulo);
    rejilla->abre_editor(0);
    rejilla->editor()->selectAll();
    escribe(QStringLiteral("S6"));
    EXPECT_TRUE(guion->mostrados.isEmpty());
    cantidad(0, QStringLiteral("2"));  // 6 - 2
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Stock inferior al mínimo.")});
}

TEST_F(LineasFactura, AnArticleWithoutItsTaxTypeIsRefused)
{
    escribe(QStringLiteral("E5"));
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_TRUE(guion->textos().first().contains(QStringLiteral("El tipo de impuesto 99 del artículo E5 no existe.")));
    EXPECT_EQ(linea(0), QStringLiteral("|||||||"));
    EXPECT_EQ(totales, 0);
}

TEST_F(LineasFactura, TheOffersMessageLineGoesRightBelowTheArticle)
{
    escribe(QStringLiteral("C3"));
    ASSERT_EQ(m().rowCount(), 2);
    EXPECT_EQ(linea(1), QStringLiteral("|Oferta del café||||||"));
    EXPECT_EQ(rejilla->fila(), 0);
    EXPECT_EQ(m().texto(0, col::Precio), QStringLiteral("9,00")) << "10,00 less its 10 %";
}

TEST_F(LineasFactura, ASupplierReferenceIsReadOnlyWithItsSetting)
{
    escribe_ajuste(ajuste::UsarRefProveedor, QStringLiteral("Si"));
    escribe(QStringLiteral("PRV8"));
    EXPECT_EQ(m().texto(0, col::Articulo), QStringLiteral("G8"));
    EXPECT_EQ(m().texto(0, col::Descripcion), QStringLiteral("Galleta"));

    escribe_ajuste(ajuste::UsarRefProveedor, QStringLiteral("No"));
    m().vacia_todo();
    rejilla->ir_a(0, col::Articulo);
    rejilla->vista()->setFocus(Qt::OtherFocusReason);
    guion->responde(Respuesta::No);
    escribe(QStringLiteral("PRV8"));
    EXPECT_EQ(guion->textos(),
              QStringList{QStringLiteral("El artículo con referencia PRV8 no existe.\n¿Desea darlo de alta?")});
    EXPECT_EQ(linea(0), QStringLiteral("|||||||"));
    EXPECT_EQ(rejilla->columna(), col::Articulo);
}

TEST_F(LineasFactura, SeveralArticlesChosenAtOnceGoBelowEachOtherInOrder)
{
    // What the article search does with several codes: each on a new line below the one before.
    const QStringList codigos{"C3", "A1", "B2"};
    for (int i = 0; i < codigos.size(); ++i) {
        if (i > 0)
            ASSERT_TRUE(rejilla->nueva_linea(false));
        m().pon_texto(rejilla->fila(), col::Articulo, codigos[i]);
        ASSERT_TRUE(entrada->carga_articulo(rejilla->fila(), codigos[i]));
    }
    EXPECT_EQ(descripciones(), (QStringList{"Cafe", "Agua", "Bollo", "Oferta del café"}))
        << "the offer's message line ends below the articles chosen after it";
}

TEST_F(LineasFactura, ADeliveryNotesRowsAreShownOnlyAndComeBackWithTheirKind)
{
    LineaDocumento propia;
    propia.articulo = QStringLiteral("A1");
    propia.descripcion = QStringLiteral("Agua");
    propia.cantidad = 2;
    propia.precio = 1;
    propia.iva = 21;
    LineaDocumento cabecera;
    cabecera.descripcion = QStringLiteral("Albarán nº 12 del 01-03-2005");
    LineaDocumento del_albaran = propia;
    del_albaran.articulo = QStringLiteral("B2");
    del_albaran.descripcion = QStringLiteral("Bollo");
    del_albaran.re = 4;
    LineaDocumento dto;
    dto.descripcion = QStringLiteral("Dto. PP: 2,00% s/ 20,00");
    dto.cantidad = -1;
    dto.precio = 0.4;
    LineaDocumento texto;
    texto.descripcion = QStringLiteral("Gracias");
    const std::vector<FilaFactura> filas{{TipoFilaFactura::Linea, 0, propia},
                                         {TipoFilaFactura::CabeceraAlbaran, 12, cabecera},
                                         {TipoFilaFactura::LineaAlbaran, 12, del_albaran},
                                         {TipoFilaFactura::DtoPPAlbaran, 12, dto},
                                         {TipoFilaFactura::Linea, 0, texto}};
    pon_filas_factura(m(), filas, 2);
    EXPECT_EQ(descripciones(), (QStringList{"Agua", cabecera.descripcion, "Bollo", dto.descripcion, "Gracias"}));
    EXPECT_TRUE(m().texto(1, col::Articulo).isEmpty());
    EXPECT_TRUE(m().data(m().index(1, col::Descripcion), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m().data(m().index(2, col::Descripcion), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m().texto(3, col::Cantidad), QStringLiteral("-1,00"));
    EXPECT_EQ(m().texto(2, col::Re), QStringLiteral("4"));

    // No key, double click or F4 opens an editor on them, and no line command acts there.
    for (int f : {1, 2, 3}) {
        SCOPED_TRACE(f);
        for (int c : {col::Articulo, col::Cantidad, col::Precio}) {
            rejilla->ir_a(f, c);
            rejilla->vista()->setFocus(Qt::OtherFocusReason);
            pulsa_tecla(Qt::Key_5, QStringLiteral("5"));
            pulsa_tecla(Qt::Key_F4);
            pulsa_intro();
            doble_clic(f, c);
            EXPECT_FALSE(rejilla->editor_abierto());
        }
        rejilla->elimina_linea();
        EXPECT_EQ(m().rowCount(), 5);
    }
    // A new line asked on them goes to the end, as a line.
    rejilla->ir_a(2, col::Articulo);
    ASSERT_TRUE(rejilla->nueva_linea(false));
    EXPECT_EQ(rejilla->fila(), 5);
    EXPECT_FALSE(m().fija(5));
    m().elimina_linea(5);

    // The rows come back as they were given, each with its kind and its delivery note.
    const std::vector<FilaFactura> vueltas = filas_factura(m());
    ASSERT_EQ(vueltas.size(), filas.size());
    for (size_t i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(i);
        FilaFactura esperada = filas[i];
        esperada.linea.linea = int(i) + 1;
        EXPECT_EQ(vueltas[i], esperada);
    }
    // The screen totals read them, and their amounts come back into "Importe", a heading's too.
    CabeceraTotales totales_cabecera;
    totales_cabecera.moneda = 2;
    muestra_importes_factura(m(), calcula_totales_factura(TipoFacturasVenta, vueltas, totales_cabecera).importes);
    EXPECT_EQ(columna_de(col::Importe), (QStringList{"2,00", "0,00", "2,00", "-0,40", "0,00"}));
    // Stored: the invoice's own lines, and the heading as the line it came from.
    LineaDocumento guardada;
    guardada.linea = 2;
    guardada.articulo = QStringLiteral("ALBARAN12");
    guardada.descripcion = QStringLiteral("Albarán 12");
    const std::vector<LineaDocumento> lineas = lineas_a_guardar(vueltas, {guardada});
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[0].articulo, QStringLiteral("A1"));
    EXPECT_EQ(lineas[1], guardada);
    EXPECT_EQ(lineas[2].descripcion, QStringLiteral("Gracias"));
}

}  // namespace
}  // namespace tpv
