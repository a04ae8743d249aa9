// The size-and-colour line listing on a small company: sales lines of delivery notes, invoices,
// a serie B note and tickets (one in pesetas, one party not on file, a line whose header is gone,
// a sale and its return, an invoice line that stands for a delivery note), a quote and a purchase
// delivery note; the kinds ticked, each range, the family ranges, subtotals only, hostile and bad
// bounds.
#include "rules/informes/lineas_tallas.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/documentos/tipos_documento.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

using Filas = std::vector<QStringList>;

// Every test starts from the same open company, so all expected rows and sums follow from the
// lines written in SetUp. A test usually takes the request of ventas(), changes one thing in it,
// runs it through lista() and compares the texts given by filas_de() or lineas(). A line added to
// SetUp therefore shifts counts, sums and row positions in many tests at once.
class LineasTallasTest : public prueba::EmpresaAbierta {
protected:
    // The base class has to open the company first, because the inserts below write to it. The
    // public variables are set before any listing runs: they fix the decimals of each currency and
    // whether the serie B notes are read.
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // Currency 2 is the euro and currency 1 the peseta, each with its own decimals: a price of
        // 10 on the euro delivery note is listed as 10,00, while the 1000 of peseta invoice 7 is
        // listed as 1.000.
        vp().MonedaPrincipal = 2;
        vp().DecimalesEuros = 2;
        vp().DecimalesPesetas = 0;
        vp().DecimalesCantidades = 2;
        vp().ModoBActivo = true;
        // Two articles of family 1 and one of family 2 let a family range split them. The
        // apostrophe in B'2 would end a quoted literal early if a code were ever pasted into a
        // statement instead of being bound.
        articulo("A1", "Camisa", 1);
        articulo("B'2", "Pantalón", 1);
        articulo("C3", "Gorra", 2);
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Ana"));
        inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Luis"));
        inserta_parte(QStringLiteral("Proveedores"), 1, QStringLiteral("Textil"));

        cabecera("Albaranes de Venta", 5, QDate(2004, 3, 1), 1);
        // Sales quantities by article, over the lines below: A1 has 2 + 1.5 + 1 + 1 + 1 = 6.5, B'2
        // has 1 + 2 = 3 and C3 has 1 - 1 = 0. Together they give the 9,50 that several tests
        // expect.
        linea("Albaranes de Venta", 5, 1, "A1", 2, 10, 21, "10", "Rojo");
        linea("Albaranes de Venta", 5, 2, "B'2", 1, 20, 21, "3", "Azul");
        cabecera("Facturas de Venta", 7, QDate(2004, 3, 31), 2, 1);
        linea("Facturas de Venta", 7, 1, "A1", 1.5, 1000, 16, "19", "Rojo");
        // ALBARAN5 is not an article but a reference to delivery note 5, whose own lines are
        // already listed. The line appears in no expected row and its quantity is not in the sums;
        // counting it would count that sale twice.
        linea("Facturas de Venta", 7, 2, "ALBARAN5", 1, 40, 0);
        // No customer 9 was inserted, so this invoice shows the code followed by the "NO EXISTE"
        // text instead of a name. The line itself must still be listed and summed.
        cabecera("Facturas de Venta", 8, QDate(2004, 4, 1), 9);
        linea("Facturas de Venta", 8, 1, "A1", 1, 12.5, 21, "2", "Verde");
        cabecera("Notas de Venta", 3, QDate(2004, 3, 15), 1);
        linea("Notas de Venta", 3, 1, "A1", 1, 9, 21, "1", "Rojo");
        cabecera("Tickets de Venta", 11, QDate(2004, 3, 10), 1);
        // A ticket's price has the tax inside, and the listing shows it without: 11.6 / 1.16 = 10,
        // listed as 10,00. The prices of the other kinds are listed as they stand.
        linea("Tickets de Venta", 11, 1, "A1", 1, 11.6, 16, "", "");
        linea("Tickets de Venta", 11, 2, "C3", 1, 5, 21);
        // The return cancels the sale of the line above, so C3 adds up to zero: its two lines are
        // listed but it gets no subtotal row.
        linea("Tickets de Venta", 11, 3, "C3", -1, 5, 21);
        // With no header there is no date, customer or currency. The line is listed only while no
        // range asks for a date or a customer, with those cells blank and the price in whole
        // units: 5 / 1.21 = 4.13 is shown as 4.
        linea("Tickets de Venta", 12, 1, "B'2", 2, 5, 21, "", "");  // its header is gone
        cabecera("Presupuestos de Venta", 1, QDate(2004, 2, 1), 2);
        // This quantity of 9, and the 3 of the purchase note below, must stay out of the usual
        // sales listing. They differ from the sales quantities, so either one slipping in shows up
        // in the sum.
        linea("Presupuestos de Venta", 1, 1, "A1", 9, 10, 21, "10", "Rojo");
        cabecera("Albaranes de Compra", 4, QDate(2004, 3, 2), 1);
        linea("Albaranes de Compra", 4, 1, "A1", 3, 6, 21, "10", "Rojo");
    }
    void TearDown() override
    {
        // The public variables are shared by the whole program, so they go back to their defaults
        // here; otherwise serie B and these decimals would carry over into the next test that
        // runs.
        vp() = {};
        EmpresaAbierta::TearDown();
    }

    static void articulo(const char* referencia, const char* descripcion, int familia)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(referencia)},
                                              {QStringLiteral("Descripcion"), QString::fromUtf8(descripcion)},
                                              {QStringLiteral("Familia"), familia}});
    }
    static void cabecera(const char* tipo, int numero, const QDate& fecha, int tercero, int moneda = 2)
    {
        // The document type supplies both the header table's name and the name of its party field,
        // so one helper writes sales with a customer and purchases with a supplier.
        const TipoDocumento& t = tipo_documento(QString::fromUtf8(tipo));
        inserta(t.cabecera, {{QStringLiteral("Numero"), numero},
                 {QStringLiteral("Fecha"), fecha},
                 {t.campo_tercero, tercero},
                 {QStringLiteral("Moneda"), moneda}});
    }
    // A line; a null size or colour is left out of the row.
    static void linea(const char* tipo, int numero, int n, const char* articulo, double cantidad, double precio,
                      double iva, const char* talla = nullptr, const char* color = nullptr)
    {
        QVariantMap v{{QStringLiteral("Numero"), numero},    {QStringLiteral("Linea"), n},
                      {QStringLiteral("Articulo"), QString::fromUtf8(articulo)},
                      {QStringLiteral("Cantidad"), cantidad}, {QStringLiteral("Precio"), precio},
                      {QStringLiteral("IVA"), iva}};
        if (talla)
            v.insert(QStringLiteral("Talla"), QString::fromUtf8(talla));
        if (color)
            v.insert(QStringLiteral("Color"), QString::fromUtf8(color));
        inserta(QStringLiteral("Lineas ") + QString::fromUtf8(tipo), v);
    }

    // Sets a field of what another program may have written: a text that reads as no number
    // stays a text, a real number in a whole number's field stays real. `donde` names the rows.
    static void pon(const char* tabla, const char* campo, const QVariant& valor, const char* donde, const QVariant& clave)
    {
        // Table and field names cannot be bound, so they go in quoted by a single arg() call,
        // while the two values are bound in the order of their marks: new value first, then the
        // key. Every row whose `donde` equals the key is changed, so callers mark their row with a
        // size used nowhere else.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE \"%3\" = ?")
                                  .arg(QString::fromUtf8(tabla), QString::fromUtf8(campo), QString::fromUtf8(donde)),
                {valor, clave});
    }

    // The request most cases start from: the last three boxes ticked, which for sales are delivery
    // notes, invoices and tickets. The invoices' box also brings the serie B notes when that mode
    // is on, and the first box, left off here, is the quotes'.
    static PeticionTallas ventas()
    {
        PeticionTallas p;
        p.tipo = QStringLiteral("Ventas");
        p.documentos = {false, false, false, true, true, true};
        return p;
    }
    static ResultadoTallas lista(const PeticionTallas& p, const std::function<void(int)>& progreso = {})
    {
        return lista_tallas_colores(base_datos(), p, progreso);
    }
    // Every row's texts, in order.
    static Filas filas_de(const ResultadoTallas& r)
    {
        Filas f;
        for (int i = 0; i < r.filas.cuenta(); ++i)
            f.push_back(r.filas.celdas(i));
        return f;
    }
    // "kind number size" of each line row, in order.
    static QStringList lineas(const ResultadoTallas& r)
    {
        // Subtotal rows are skipped, so only document lines remain. A line without a size leaves
        // its text ending in a blank, as in "Tickets de Venta 11 ", and the expected lists must
        // keep that blank.
        QStringList l;
        for (const QStringList& f : filas_de(r))
            if (f[0] != TextoSubtotalArticulo)
                l << f[0] + QLatin1Char(' ') + f[1] + QLatin1Char(' ') + f[5];
        return l;
    }
};

// The full listing with no range, cell by cell. The other tests check fewer cells, so a change of
// format or of order is best read from the table here.
TEST_F(LineasTallasTest, SalesOfTheUsualKindsArticleByArticleWithSubtotals)
{
    QList<int> avance;
    const ResultadoTallas r = lista(ventas(), [&](int p) { avance << p; });
    const QString sub = TextoSubtotalArticulo;
    // Rows go by article, then by kind, then with the higher document number first, which is why
    // invoice 8 comes before invoice 7, and last by line number. An article's subtotal follows its
    // own lines; the one of C3 is missing because 1 - 1 = 0.
    const Filas esperadas = {
        {"Albaranes de Venta", "5", "01-03-2004", "1 - Ana", "A1 - Camisa", "10", "Rojo", "2,00", "10,00"},
        {"Facturas de Venta", "8", "01-04-2004", "9 -  ¡¡ NO EXISTE !! ", "A1 - Camisa", "2", "Verde", "1,00", "12,50"},
        {"Facturas de Venta", "7", "31-03-2004", "2 - Luis", "A1 - Camisa", "19", "Rojo", "1,50", "1.000"},
        {"Notas de Venta", "3", "15-03-2004", "1 - Ana", "A1 - Camisa", "1", "Rojo", "1,00", "9,00"},
        {"Tickets de Venta", "11", "10-03-2004", "1 - Ana", "A1 - Camisa", "", "", "1,00", "10,00"},
        {sub, "", "", "", "A1 - Camisa", "", "", "6,50", ""},
        {"Albaranes de Venta", "5", "01-03-2004", "1 - Ana", "B'2 - Pantalón", "3", "Azul", "1,00", "20,00"},
        {"Tickets de Venta", "12", "", "", "B'2 - Pantalón", "", "", "2,00", "4"},
        {sub, "", "", "", "B'2 - Pantalón", "", "", "3,00", ""},
        {"Tickets de Venta", "11", "10-03-2004", "1 - Ana", "C3 - Gorra", "", "", "1,00", "4,13"},
        {"Tickets de Venta", "11", "10-03-2004", "1 - Ana", "C3 - Gorra", "", "", "-1,00", "4,13"},
    };
    EXPECT_EQ(filas_de(r), esperadas);
    // These are positions in the row list, counted from 0: the five lines of A1 fill rows 0 to 4,
    // its subtotal is row 5, the two lines of B'2 are rows 6 and 7, and their subtotal is row 8.
    EXPECT_EQ(r.subtotales, (std::vector<int>{5, 8}));
    EXPECT_EQ(r.lineas, 9);
    EXPECT_EQ(r.suma, QStringLiteral("9,50"));
    // The text speaks of documents but the number counts listed lines: ticket 11 alone counts
    // three times. Subtotal rows are left out, so 11 rows give 9.
    EXPECT_EQ(r.contador, QStringLiteral("Documentos listados: 9"));
    ASSERT_EQ(r.filas.columnas.size(), 9);
    EXPECT_EQ(r.filas.columnas[3].titulo, QStringLiteral("Cliente"));
    EXPECT_EQ(avance.front(), 0);
    EXPECT_EQ(avance.back(), 100);
    // Progress may repeat a value but must not go back; with the two checks above it runs from
    // exactly 0 to exactly 100.
    EXPECT_TRUE(std::is_sorted(avance.begin(), avance.end()));

    // Again, unchanged: the same rows in the same order.
    EXPECT_EQ(filas_de(lista(ventas())), esperadas);
}

TEST_F(LineasTallasTest, OnlyTheKindsTickedAndTheNotesOnlyWithSerieB)
{
    struct Caso {
        const char* tipo;
        std::array<bool, 6> documentos;
        bool serie_b;
        QStringList lineas;
        const char* suma;
    };
    // The flags are positional. Index 4 alone brings sales invoices, plus notes when serie B is
    // on: 1 + 1.5 + 1 = 3,50 with them and 2,50 without. The same flags mean other things for
    // purchases, and a type that is neither sales nor purchases lists nothing even with every box
    // ticked.
    const Caso casos[] = {
        {"Ventas", {false, false, false, false, true, false}, true, {"Facturas de Venta 8 2", "Facturas de Venta 7 19", "Notas de Venta 3 1"}, "3,50"},
        {"Ventas", {false, false, false, false, true, false}, false, {"Facturas de Venta 8 2", "Facturas de Venta 7 19"}, "2,50"},
        {"Ventas", {true, false, false, false, false, false}, true, {"Presupuestos de Venta 1 10"}, "9,00"},
        {"Ventas", {false, true, true, false, false, false}, true, {}, "0,00"},
        {"Compras", {false, true, true, false, false, false}, true, {"Albaranes de Compra 4 10"}, "3,00"},
        // The hidden boxes of the purchases read nothing.
        {"Compras", {false, false, false, true, true, true}, true, {}, "0,00"},
        {"Otro", {true, true, true, true, true, true}, true, {}, "0,00"},
    };
    for (const Caso& c : casos) {
        // Set again for each case, because the listing reads this mode when it runs and the case
        // before may have left it the other way.
        vp().ModoBActivo = c.serie_b;
        PeticionTallas p;
        p.tipo = QString::fromUtf8(c.tipo);
        p.documentos = c.documentos;
        const ResultadoTallas r = lista(p);
        SCOPED_TRACE(::testing::Message() << c.tipo << " serie B " << c.serie_b << " " << c.suma);
        EXPECT_EQ(lineas(r), c.lineas);
        EXPECT_EQ(r.suma, QString::fromUtf8(c.suma));
        // With subtotals dropped by lineas(), the length of the expected list is also the counter,
        // so an empty case must say 0 rather than leave the text out.
        EXPECT_EQ(r.contador, QStringLiteral("Documentos listados: %1").arg(c.lineas.size()));
    }
}

TEST_F(LineasTallasTest, EachRangeBothBoundsIncludedAndEveryBoundComparedAsData)
{
    struct Caso {
        const char* nombre;
        int fila;
        const char* desde;
        const char* hasta;
        QStringList lineas;
    };
    // Text bounds ignore case and compare character by character. From "b" to "C" takes B'2 but
    // not C3, which sorts after "C"; sizes "1" to "2" take 1, 10, 19 and 2 but not 3. Customer and
    // date ranges both drop ticket 12, which has no header to compare. The last case starts with a
    // quote, which sorts before letters, and ends after them, so as plain text it takes all nine
    // lines.
    const Caso casos[] = {
        {"customer", RangoTercero, "1", "1",
         {"Albaranes de Venta 5 10", "Notas de Venta 3 1", "Tickets de Venta 11 ", "Albaranes de Venta 5 3",
          "Tickets de Venta 11 ", "Tickets de Venta 11 "}},
        {"article as text", RangoArticulo, "b", "C", {"Albaranes de Venta 5 3", "Tickets de Venta 12 "}},
        {"article with an apostrophe", RangoArticulo, "B'2", "b'2", {"Albaranes de Venta 5 3", "Tickets de Venta 12 "}},
        {"the first and last day", RangoFecha, "01-03-2004", "31-03-2004",
         {"Albaranes de Venta 5 10", "Facturas de Venta 7 19", "Notas de Venta 3 1", "Tickets de Venta 11 ",
          "Albaranes de Venta 5 3", "Tickets de Venta 11 ", "Tickets de Venta 11 "}},
        {"sizes compared as text", RangoTalla, "1", "2",
         {"Albaranes de Venta 5 10", "Facturas de Venta 8 2", "Facturas de Venta 7 19", "Notas de Venta 3 1"}},
        {"only the lines without a size", RangoTalla, "", "",
         {"Tickets de Venta 11 ", "Tickets de Venta 12 ", "Tickets de Venta 11 ", "Tickets de Venta 11 "}},
        {"colour in any case", RangoColor, "ROJO", "rojo",
         {"Albaranes de Venta 5 10", "Facturas de Venta 7 19", "Notas de Venta 3 1"}},
        {"a hostile size", RangoTalla, "' OR 1=1 --", "' OR 1=1 --", {}},
        {"a hostile article", RangoArticulo, "\" OR \"\"=\"", "zzz'); DROP TABLE Articulos; --",
         {"Albaranes de Venta 5 10", "Facturas de Venta 8 2", "Facturas de Venta 7 19", "Notas de Venta 3 1",
          "Tickets de Venta 11 ", "Albaranes de Venta 5 3", "Tickets de Venta 12 ", "Tickets de Venta 11 ",
          "Tickets de Venta 11 "}},
    };
    for (const Caso& c : casos) {
        PeticionTallas p = ventas();
        p.rangos[c.fila] = {true, QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)};
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(lineas(lista(p)), c.lineas);
    }
    // One of the bounds above spells a statement that drops this table; the three articles still
    // being there shows it was only compared.
    EXPECT_EQ(filas(QStringLiteral("Articulos")), 3);

    // A row unticked keeps its bounds but does not count.
    PeticionTallas p = ventas();
    p.rangos[RangoTalla] = {false, QStringLiteral("x"), QStringLiteral("x")};
    EXPECT_EQ(lista(p).lineas, 9);
}

TEST_F(LineasTallasTest, FamilyRangesOverTheArticlesFamilyAsNumbers)
{
    // With a model set, the article row ranges over that field of the article instead of its code.
    // The bounds are then numbers: 2 to 2 takes only C3, and 1 to 1,5, typed with a decimal comma,
    // takes A1 and B'2 of family 1.
    PeticionTallas p = ventas();
    p.modelo = QStringLiteral("Familia");
    p.rangos[RangoArticulo] = {true, QStringLiteral("2"), QStringLiteral("2")};
    EXPECT_EQ(lineas(lista(p)), (QStringList{"Tickets de Venta 11 ", "Tickets de Venta 11 "}));
    p.rangos[RangoArticulo] = {true, QStringLiteral("1"), QStringLiteral("1,5")};
    const ResultadoTallas r = lista(p);
    EXPECT_EQ(r.subtotales.size(), 2u);
    EXPECT_EQ(r.suma, QStringLiteral("9,50"));
}

// Leaving the lines out must not change what is summed. The subtotals move up to rows 0 and 1, the
// total stays 9,50, and the counter falls to 0 because it counts only lines shown. C3, adding up
// to zero, leaves no trace.
TEST_F(LineasTallasTest, OnlySubtotalsKeepTheSums)
{
    PeticionTallas p = ventas();
    p.solo_subtotales = true;
    const ResultadoTallas r = lista(p);
    const Filas esperadas = {{TextoSubtotalArticulo, "", "", "", "A1 - Camisa", "", "", "6,50", ""},
                             {TextoSubtotalArticulo, "", "", "", "B'2 - Pantalón", "", "", "3,00", ""}};
    EXPECT_EQ(filas_de(r), esperadas);
    EXPECT_EQ(r.subtotales, (std::vector<int>{0, 1}));
    EXPECT_EQ(r.suma, QStringLiteral("9,50"));
    EXPECT_EQ(r.contador, QStringLiteral("Documentos listados: 0"));
}

TEST_F(LineasTallasTest, QuantitiesKeepTheirDecimalsAndCountAsShown)
{
    vp().DecimalesCantidades = 3;
    // C3 now has 1 - 1 + 0.1254. With three decimals the line shows 0,125, and the subtotal
    // appears because the sum is no longer zero. The two older lines come first, so the new one is
    // row 2 and the subtotal row 3.
    linea("Tickets de Venta", 11, 4, "C3", 0.1254, 5, 21);
    PeticionTallas p = ventas();
    p.rangos[RangoArticulo] = {true, QStringLiteral("C3"), QStringLiteral("C3")};
    const ResultadoTallas r = lista(p);
    const Filas f = filas_de(r);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[2][7], QStringLiteral("0,125"));
    EXPECT_EQ(f[3][7], QStringLiteral("0,125"));
    EXPECT_EQ(r.suma, QStringLiteral("0,125"));
}

// The code is matched whatever its case and shown as the article's own record writes it. The sum
// becomes 1 - 1 + 2 = 2, so C3 now has a subtotal. Both the full listing and the one sought by
// article must agree.
TEST_F(LineasTallasTest, ALineKeepingTheCodeInAnotherCaseCountsForItsArticle)
{
    linea("Tickets de Venta", 11, 4, "c3", 2, 5, 21);
    for (const bool rango : {false, true}) {
        PeticionTallas p = ventas();
        p.rangos[RangoArticulo] = {rango, QStringLiteral("C3"), QStringLiteral("C3")};
        const Filas f = filas_de(lista(p));
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f.back(), (QStringList{TextoSubtotalArticulo, "", "", "", "C3 - Gorra", "", "", "2,00", ""}))
            << rango;
    }
}

TEST_F(LineasTallasTest, LongCodesSizesAndColoursAreToldApartAsShortOnes)
{
    // Past twenty bytes a text is kept apart from its slot: it must still match as a short one.
    articulo("CAMISETA-ALGODÓN-ÑANDÚ-XL", "Larga", 1);
    // The two codes differ only in their last letter, and the two sizes used below only in their
    // last digit, so comparing just the beginning of a text would merge them. One line also writes
    // the code in small letters, accents included, and must still join the first article.
    articulo("CAMISETA-ALGODÓN-ÑANDÚ-XS", "Otra", 1);
    linea("Tickets de Venta", 11, 4, "CAMISETA-ALGODÓN-ÑANDÚ-XL", 1, 5, 21, "Única extra grande 2004", "Azul marino oscuro mate");
    linea("Tickets de Venta", 11, 5, "camiseta-algodón-ñandú-xl", 2, 5, 21, "Única extra grande 2004", "Azul");
    linea("Tickets de Venta", 11, 6, "CAMISETA-ALGODÓN-ÑANDÚ-XS", 4, 5, 21, "Única extra grande 2005", "Azul");
    for (const bool rango : {false, true}) {
        PeticionTallas p = ventas();
        p.rangos[RangoArticulo] = {rango, QStringLiteral("CAMISETA"), QStringLiteral("CAMISETA-ZZ")};
        Filas f = filas_de(lista(p));
        // Without the range every article is listed. These two come last, since "C3" sorts before
        // "CA", so their three lines and two subtotals are the final five rows and the rest is cut
        // off.
        if (!rango)
            f.erase(f.begin(), f.end() - 5);
        const QString larga = QStringLiteral("CAMISETA-ALGODÓN-ÑANDÚ-XL - Larga"), otra = QStringLiteral("CAMISETA-ALGODÓN-ÑANDÚ-XS - Otra");
        const Filas esperadas = {
            {"Tickets de Venta", "11", "10-03-2004", "1 - Ana", larga, "Única extra grande 2004", "Azul marino oscuro mate", "1,00", "4,13"},
            {"Tickets de Venta", "11", "10-03-2004", "1 - Ana", larga, "Única extra grande 2004", "Azul", "2,00", "4,13"},
            {TextoSubtotalArticulo, "", "", "", larga, "", "", "3,00", ""},
            {"Tickets de Venta", "11", "10-03-2004", "1 - Ana", otra, "Única extra grande 2005", "Azul", "4,00", "4,13"},
            {TextoSubtotalArticulo, "", "", "", otra, "", "", "4,00", ""},
        };
        EXPECT_EQ(f, esperadas) << rango;
    }
}

TEST_F(LineasTallasTest, EachLineFindsTheHeaderOfItsNumberAsKeptWithOrWithoutBounds)
{
    // Numbers that are no whole number: a text and a real one, each with its header; and a line
    // keeping a text number whose header is gone.
    const char* cabeceras = "Cabecera Tickets de Venta";
    const char* lineas = "Lineas Tickets de Venta";
    cabecera("Tickets de Venta", 90, QDate(2004, 3, 12), 2);
    // cabecera() and linea() take whole numbers only, so header and line are first written as 90
    // and then changed. The line is found by its size, unique to it, rather than by the number
    // being replaced.
    pon(cabeceras, "Numero", QStringLiteral("T9"), "Numero", 90);
    linea("Tickets de Venta", 90, 1, "C3", 3, 12.1, 21, "T");
    pon(lineas, "Numero", QStringLiteral("T9"), "Talla", QStringLiteral("T"));
    cabecera("Tickets de Venta", 91, QDate(2004, 5, 1), 1, 1);
    pon(cabeceras, "Numero", 13.5, "Numero", 91);
    linea("Tickets de Venta", 91, 1, "C3", 4, 121, 21, "R");
    pon(lineas, "Numero", 13.5, "Talla", QStringLiteral("R"));
    linea("Tickets de Venta", 92, 1, "C3", 5, 12.1, 21, "N");
    pon(lineas, "Numero", QStringLiteral("T10"), "Talla", QStringLiteral("N"));
    const QString gorra = QStringLiteral("C3 - Gorra");
    // A text number is shown as 0 and 13.5 as 14, yet each line must still find its header by the
    // value as kept. The prices tell the currency found: 12.1 / 1.21 is 10,00 in euros, 121 / 1.21
    // is 100 in pesetas, and the line with no header shows 10 without decimals.
    const QStringList t9{"Tickets de Venta", "0", "12-03-2004", "2 - Luis", gorra, "T", "", "3,00", "10,00"};
    const QStringList real{"Tickets de Venta", "14", "01-05-2004", "1 - Ana", gorra, "R", "", "4,00", "100"};
    const QStringList sin{"Tickets de Venta", "0", "", "", gorra, "N", "", "5,00", "10"};
    const QStringList once{"Tickets de Venta", "11", "10-03-2004", "1 - Ana", gorra, "", "", "1,00", "4,13"};
    const QStringList once_vuelta{"Tickets de Venta", "11", "10-03-2004", "1 - Ana", gorra, "", "", "-1,00", "4,13"};
    struct Caso {
        const char* nombre;
        int fila;  // -1: no range
        const char* desde;
        const char* hasta;
        Filas lineas;  // the rows of C3, its subtotal left out
    };
    // Once a date or a customer is asked for, the line without a header can no longer be listed.
    // The real number's header is dated 1 May, outside March, and only the header numbered T9
    // belongs to customer 2.
    const Caso casos[] = {
        {"no bound", -1, "", "", {real, once, once_vuelta, t9, sin}},
        {"a date bound", RangoFecha, "01-03-2004", "31-03-2004", {once, once_vuelta, t9}},
        {"a customer bound", RangoTercero, "2", "2", {t9}},
    };
    for (const Caso& c : casos) {
        // Every article's lines, and the few of one article sought by it.
        for (const bool articulo : {false, true}) {
            PeticionTallas p = ventas();
            if (c.fila >= 0)
                p.rangos[c.fila] = {true, QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)};
            if (articulo)
                p.rangos[RangoArticulo] = {true, QStringLiteral("C3"), QStringLiteral("C3")};
            Filas f;
            for (const QStringList& fila : filas_de(lista(p)))
                if (fila[4] == gorra && fila[0] != TextoSubtotalArticulo)
                    f.push_back(fila);
            SCOPED_TRACE(::testing::Message() << c.nombre << (articulo ? ", one article" : ""));
            EXPECT_EQ(f, c.lineas);
        }
    }
}

// The sizes P, I, X, Z, V and F name one odd row each, so the expected list can be read against
// the inserts. Each row must be listed with some price; none may end the run.
TEST_F(LineasTallasTest, ATicketPriceFieldHoldingTextIsWorkedOutAsTheEngineDoes)
{
    // The engine takes a text's leading number, for a ticket's price worked out with its tax as for
    // any other kind's price read as it stands.
    const char* lineas = "Lineas Tickets de Venta";
    linea("Tickets de Venta", 11, 4, "C3", 1, 12.1, 21, "P");
    pon(lineas, "Precio", QStringLiteral("12.1 €"), "Talla", QStringLiteral("P"));
    linea("Tickets de Venta", 11, 5, "C3", 1, 12.1, 21, "I");
    pon(lineas, "IVA", QStringLiteral("21 %"), "Talla", QStringLiteral("I"));
    linea("Tickets de Venta", 11, 6, "C3", 1, 12.1, 21, "X");
    pon(lineas, "Precio", QStringLiteral("ninguno"), "Talla", QStringLiteral("X"));
    linea("Tickets de Venta", 11, 7, "C3", 1, 12.1, -100, "Z");  // a division by zero: no price
    linea("Tickets de Venta", 11, 8, "C3", 1, 12.1, 21, "V");
    pon(lineas, "Precio", QVariant(), "Talla", QStringLiteral("V"));
    linea("Facturas de Venta", 8, 2, "C3", 1, 12.5, 21, "F");
    pon("Lineas Facturas de Venta", "Precio", QStringLiteral("12.5 €"), "Talla", QStringLiteral("F"));
    PeticionTallas p = ventas();
    // The sizes written by SetUp are digits or empty and sort before "A", so this range leaves
    // only the lines added in this test.
    p.rangos[RangoTalla] = {true, QStringLiteral("A"), QStringLiteral("Z")};
    QStringList precios;
    for (const QStringList& f : filas_de(lista(p)))
        if (f[0] != TextoSubtotalArticulo && f[4] == QStringLiteral("C3 - Gorra"))
            precios << f[5] + QLatin1Char(' ') + f[8];
    EXPECT_EQ(precios, (QStringList{"F 12,50", "P 10,00", "I 10,00", "X 0,00", "Z 0,00", "V 0,00"}));
}

TEST_F(LineasTallasTest, ADocumentsLinesComeInLineOrderWhereverTheFileKeepsThem)
{
    // Written after the others: lines before a document's first, and a ticket's last line kept
    // after another ticket's, apart from its other lines.
    linea("Tickets de Venta", 11, 0, "C3", 7, 5, 21, "a");
    linea("Albaranes de Venta", 5, 3, "C3", 1, 5, 21, "b");
    linea("Tickets de Venta", 12, 2, "C3", 9, 5, 21, "d");
    linea("Tickets de Venta", 11, 4, "C3", 8, 5, 21, "c");
    linea("Albaranes de Venta", 5, 0, "C3", 1, 5, 21, "e");
    PeticionTallas p = ventas();
    p.rangos[RangoArticulo] = {true, QStringLiteral("C3"), QStringLiteral("C3")};
    for (const bool articulo : {false, true}) {
        // Only the tick changes between the two turns; the bounds stay in the request, so the
        // first turn also shows that an unticked range is ignored.
        p.rangos[RangoArticulo].activo = articulo;
        QStringList l;
        for (const QStringList& f : filas_de(lista(p)))
            if (f[4] == QStringLiteral("C3 - Gorra") && f[0] != TextoSubtotalArticulo)
                l << f[1] + QLatin1Char(' ') + f[5] + QLatin1Char(' ') + f[7];
        EXPECT_EQ(l, (QStringList{"5 e 1,00", "5 b 1,00", "12 d 9,00", "11 a 7,00", "11  1,00", "11  -1,00", "11 c 8,00"}))
            << articulo;
    }
}

TEST_F(LineasTallasTest, BoundsThatDoNotReadAsTheirRowNeedsListNothing)
{
    struct Caso {
        const char* modelo;
        int fila;
        const char* desde;
        const char* hasta;
        const char* texto;
    };
    // An empty bound is refused for numbers and dates, though it is a good bound for a size. With
    // both bounds empty the first one is named, and with a model set the message names the model's
    // field, not the article. A model that is no field of the articles is refused before its
    // bounds matter.
    const Caso casos[] = {
        {"", RangoTercero, "", "5", "El límite \"Desde\" de Cliente no es un número."},
        {"", RangoTercero, "", "", "El límite \"Desde\" de Cliente no es un número."},
        {"Familia", RangoArticulo, "x", "y", "El límite \"Desde\" de Familia no es un número."},
        {"", RangoFecha, "01-03-2004", "abc", "El límite \"Hasta\" de Fecha no es una fecha."},
        {"", RangoFecha, "", "31-03-2004", "El límite \"Desde\" de Fecha no es una fecha."},
        {"Familia", RangoArticulo, "1", "", "El límite \"Hasta\" de Familia no es un número."},
        {"Nada", RangoArticulo, "1", "2", "Los artículos no tienen el campo \"Nada\"."},
    };
    for (const Caso& c : casos) {
        PeticionTallas p = ventas();
        p.modelo = QString::fromUtf8(c.modelo);
        p.rangos[c.fila] = {true, QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)};
        QString texto;
        EXPECT_NE(prueba::error_de([&] { lista(p); }, &texto), 0) << c.texto;
        EXPECT_EQ(texto, QString::fromUtf8(c.texto));
    }
}

}  // namespace
}  // namespace tpv
