// The stock service on a real company file: a document line moves the article, its components
// (at any depth) and its size and colour; missing size rows are created both ways, lines without
// size and colour leave the size rows alone, quantities keep their decimals, and a failure
// anywhere leaves every row as it was, inside or outside the caller's transaction.
#include "rules/existencias/existencias.h"

#include "base/error.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

#include <vector>

namespace tpv {
namespace {

// Used by the helper that inserts size rows. The SQL texts spell the table name out, so a change
// of name has to be made in both.
const QString Tallas = QStringLiteral("Articulos por Tallas");

// Fixture with a small stock file: plain articles, a composite, a composite that contains it, and
// an article that keeps no stock. The expected figures in the tests are worked out from the
// numbers inserted in SetUp.
class Stock : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // The stock of CAMISA is 10 while its size rows add up to 11. The two are moved
        // separately, and no test expects them to agree.
        articulo("CAMISA", 10);
        talla("CAMISA", 1, "M", "Rojo", 4);
        talla("CAMISA", 2, "L", "Azul", 6);
        talla("CAMISA", 3, "L", "Azul", 1);  // the same size and colour again: never moved
        articulo("SIMPLE", 5);
        articulo("A", 20);
        articulo("B", 10);
        articulo("KIT", 2, true);
        componente("KIT", 1, "A", 2);
        // A component with no article row, placed between two good ones, so that skipping it must
        // still let the loop reach B.
        componente("KIT", 2, "NOEXISTE", 1);
        componente("KIT", 3, "B", 0.5);
        articulo("CAJA", 1, true);
        // One CAJA takes two KIT and one A. Through the KIT it reaches A again, so a CAJA moves A
        // by 2 × 2 + 1 = 5 and B by 2 × 0.5 = 1.
        componente("CAJA", 1, "KIT", 2);
        componente("CAJA", 2, "A", 1);
        // "No Actualizar Stock" is set here, and it has to protect the size row below as well as
        // the article's own stock.
        articulo("FIJO", 7, false, true);
        talla("FIJO", 1, "M", "Rojo", 3);
    }

    static void articulo(const char* ref, double stock, bool compuesto = false, bool fijo = false)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                                              {QStringLiteral("Stock"), stock},
                                              {QStringLiteral("Compuesto"), compuesto},
                                              {QStringLiteral("No Actualizar Stock"), fijo}});
    }
    // Each row gets a note, so that a row created by the service can be told from one copied from
    // its neighbours.
    static void talla(const char* art, int linea, const char* t, const char* c, double cantidad)
    {
        inserta(Tallas, {{QStringLiteral("Articulo"), QString::fromUtf8(art)},
                         {QStringLiteral("Linea"), linea},
                         {QStringLiteral("Talla"), QString::fromUtf8(t)},
                         {QStringLiteral("Color"), QString::fromUtf8(c)},
                         {QStringLiteral("Cantidad"), cantidad},
                         {QStringLiteral("Notas"), QStringLiteral("nota")}});
    }
    // The quantity is the number of units of the component that go into one unit of the composite.
    static void componente(const char* art, int linea, const char* ref, double cantidad)
    {
        inserta(QStringLiteral("Articulos Compuestos"), {{QStringLiteral("Articulo"), QString::fromUtf8(art)},
                                                         {QStringLiteral("Linea"), linea},
                                                         {QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                                                         {QStringLiteral("Cantidad"), cantidad}});
    }
    // The tests compare this value with EXPECT_EQ, so a stock must be the exact double expected
    // and not merely close to it.
    static double stock(const char* ref)
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = ?"),
                           {QString::fromUtf8(ref)})
            .toDouble();
    }
    // The size rows of an article, "linea talla/color=cantidad" in "Linea" order.
    static QStringList tallas(const char* art)
    {
        QStringList r;
        QSqlQuery q = ejecuta(base_datos(),
                              QStringLiteral("SELECT \"Linea\", \"Talla\", \"Color\", \"Cantidad\" FROM \"Articulos por Tallas\" "
                                             "WHERE \"Articulo\" = ? ORDER BY \"Linea\""),
                              {QString::fromUtf8(art)});
        // Seventeen significant digits tell any two different doubles apart. A leftover such as
        // 0.30000000000000004 shows in the text, where the default format would print 0.3.
        while (q.next())
            r << QStringLiteral("%1 %2/%3=%4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                   QString::number(q.value(3).toDouble(), 'g', 17));
        return r;
    }
    // Every stock figure of the file: what must stay as it was after a failure.
    static QStringList estado()
    {
        QStringList r;
        // A fixed order is needed because two snapshots are compared entry by entry as lists.
        QSqlQuery q = ejecuta(base_datos(), QStringLiteral("SELECT \"Referencia\", \"Stock\" FROM \"Articulos\" ORDER BY 1"));
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble(), 'g', 17);
        QSqlQuery t = ejecuta(base_datos(), QStringLiteral("SELECT \"Articulo\", \"Linea\", \"Talla\", \"Color\", "
                                                           "\"Cantidad\" FROM \"Articulos por Tallas\" ORDER BY 1, 2"));
        while (t.next())
            r << QStringLiteral("%1 %2 %3/%4=%5").arg(t.value(0).toString(), t.value(1).toString(), t.value(2).toString(),
                                                      t.value(3).toString(), t.value(4).toString());
        return r;
    }
};

// One line to move. The direction is kept as the word "mas" or "menos", so the table also
// exercises the reading of those words.
struct Movimiento {
    const char* articulo;
    double cantidad;
    const char* talla;
    const char* color;
    const char* palabra;
};

// The movements are applied in order to the starting rows, and only then are the stocks and the
// size rows of one article checked.
struct CasoStock {
    const char* nombre;
    std::vector<Movimiento> movimientos;
    std::vector<std::pair<const char*, double>> stocks;  // articles whose "Stock" is checked
    const char* articulo_tallas;                          // article whose size rows are checked
    QStringList tallas;
};

TEST_F(Stock, LinesMoveTheArticleItsComponentsAndItsSizes)
{
    const QStringList camisa{"1 M/Rojo=4", "2 L/Azul=6", "3 L/Azul=1"};
    // Three KIT taken away leave it at 2 - 3 = -1, A at 20 - 3 × 2 = 14 and B at 10 - 3 × 0.5 =
    // 8.5. Stocks may go below zero. Adding 0.1 ten times in plain doubles ends at
    // 0.9999999999999999, so the case that expects exactly 1 fails if results are not brought back
    // to their decimal value.
    const CasoStock casos[] = {
        {"a sale takes from the article and its size",
         {{"CAMISA", 2, "M", "Rojo", "menos"}}, {{"CAMISA", 8}}, "CAMISA", {"1 M/Rojo=2", "2 L/Azul=6", "3 L/Azul=1"}},
        {"a purchase gives back; sizes match case aside",
         {{"CAMISA", 3, "m", "ROJO", "mas"}}, {{"CAMISA", 13}}, "CAMISA", {"1 M/Rojo=7", "2 L/Azul=6", "3 L/Azul=1"}},
        {"of two rows of one size and colour only the first moves",
         {{"CAMISA", 1, "L", "Azul", "menos"}}, {{"CAMISA", 9}}, "CAMISA", {"1 M/Rojo=4", "2 L/Azul=5", "3 L/Azul=1"}},
        {"taking a size the article lacks creates it below zero",
         {{"CAMISA", 2, "XL", "Verde", "menos"}}, {{"CAMISA", 8}}, "CAMISA", camisa + QStringList{"4 XL/Verde=-2"}},
        {"giving back a size the article lacks creates it",
         {{"CAMISA", 3, "S", "", "mas"}}, {{"CAMISA", 13}}, "CAMISA", camisa + QStringList{"4 S/=3"}},
        {"a sale and its deletion cancel out",
         {{"CAMISA", 2, "XL", "Verde", "menos"}, {"CAMISA", 2, "XL", "Verde", "mas"}}, {{"CAMISA", 10}}, "CAMISA",
         camisa + QStringList{"4 XL/Verde=0"}},
        {"without size and colour no size row is touched",
         {{"CAMISA", 4, "", "", "menos"}, {"SIMPLE", 2, "", "", "mas"}}, {{"CAMISA", 6}, {"SIMPLE", 7}}, "SIMPLE", {}},
        {"a negative quantity moves the other way",
         {{"CAMISA", -2, "M", "Rojo", "menos"}}, {{"CAMISA", 12}}, "CAMISA", {"1 M/Rojo=6", "2 L/Azul=6", "3 L/Azul=1"}},
        {"a composite moves its components; a missing one is skipped",
         {{"KIT", 3, "", "", "menos"}}, {{"KIT", -1}, {"A", 14}, {"B", 8.5}}, "KIT", {}},
        {"a composite inside a composite moves its own components",
         {{"CAJA", 1, "", "", "menos"}}, {{"CAJA", 0}, {"KIT", 0}, {"A", 15}, {"B", 9}}, "CAJA", {}},
        {"an article that keeps no stock moves nothing",
         {{"FIJO", 1, "M", "Rojo", "menos"}}, {{"FIJO", 7}}, "FIJO", {"1 M/Rojo=3"}},
        {"a code that is not an article moves nothing",
         {{"ALBARAN 12", 1, "M", "Rojo", "menos"}}, {{"CAMISA", 10}}, "ALBARAN 12", {}},
        {"ten additions of 0,1 give exactly 1",
         std::vector<Movimiento>(10, {"SIMPLE", 0.1, "U", "", "mas"}), {{"SIMPLE", 6}}, "SIMPLE", {"1 U/=1"}},
        {"decimals of a composite's units are kept",
         std::vector<Movimiento>(3, {"KIT", 0.1, "", "", "mas"}), {{"KIT", 2.3}, {"A", 20.6}, {"B", 10.15}}, "KIT", {}},
    };
    for (const CasoStock& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The movements of a case run inside this outer transaction, so one rollback at the end
        // undoes them all.
        Transaccion tr(base_datos());
        Existencias e(base_datos());
        for (const Movimiento& m : c.movimientos) {
            const std::optional<Sentido> s = sentido_de_palabra(QString::fromUtf8(m.palabra));
            // ASSERT and not EXPECT: a misspelt word in the table must stop the test before the
            // empty optional is dereferenced below.
            ASSERT_TRUE(s);
            e.mueve_linea({QString::fromUtf8(m.articulo), m.cantidad, QString::fromUtf8(m.talla),
                           QString::fromUtf8(m.color)},
                          *s);
        }
        for (const auto& [ref, esperado] : c.stocks)
            EXPECT_EQ(stock(ref), esperado) << ref;
        EXPECT_EQ(tallas(c.articulo_tallas), c.tallas);
        tr.deshaz();  // the next case starts from the same rows
    }
}

// The lines saved before are moved against the document's direction, then the new ones along it,
// so only the difference remains.
TEST_F(Stock, ADocumentUndoesItsSavedLinesAndAppliesTheNewOnes)
{
    const LineaStock camisa2{QStringLiteral("CAMISA"), 2, QStringLiteral("M"), QStringLiteral("Rojo")};
    const LineaStock camisa3{QStringLiteral("CAMISA"), 3, QStringLiteral("M"), QStringLiteral("Rojo")};
    const LineaStock simple1{QStringLiteral("SIMPLE"), 1, {}, {}};
    // CAMISA starts at 10 and its first size row at 4. A sale changed from 2 to 3 gives 10 + 2 - 3
    // = 9 and 4 + 2 - 3 = 3. A purchase with the same change runs the other way, to 10 - 2 + 3 =
    // 11 and 4 - 2 + 3 = 5.
    const struct {
        const char* tipo;
        std::vector<LineaStock> antes, despues;
        double camisa, simple;
        const char* talla;
    } casos[] = {
        {"Facturas de Venta", {}, {camisa2, simple1}, 8, 4, "1 M/Rojo=2"},             // a new sale
        {"Facturas de Venta", {camisa2}, {camisa3, simple1}, 9, 4, "1 M/Rojo=3"},      // a sale changed
        {"Tickets de Venta", {camisa2, simple1}, {}, 12, 6, "1 M/Rojo=6"},             // a sale deleted
        {"Albaranes de Compra", {camisa2}, {camisa3}, 11, 5, "1 M/Rojo=5"},            // a purchase changed
        {"Pedidos de Clientes", {camisa2}, {camisa3, simple1}, 10, 5, "1 M/Rojo=4"},  // moves nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        Transaccion tr(base_datos());
        Existencias(base_datos()).mueve_documento(QString::fromUtf8(c.tipo), c.antes, c.despues);
        EXPECT_EQ(stock("CAMISA"), c.camisa);
        EXPECT_EQ(stock("SIMPLE"), c.simple);
        // QStringList::value gives an empty text for a missing position, so a lost row fails the
        // comparison and does not end the program.
        EXPECT_EQ(tallas("CAMISA").value(0), QString::fromUtf8(c.talla));
        tr.deshaz();
    }
}

TEST_F(Stock, WhatTheLineMovesIsToldToTheCaller)
{
    Existencias e(base_datos());
    // The result tells whether the line moved anything. It is false both for an article that keeps
    // no stock and for a code with no article, and neither case counts as an error.
    EXPECT_TRUE(e.mueve_linea({QStringLiteral("SIMPLE"), 1, {}, {}}, Sentido::Menos));
    EXPECT_FALSE(e.mueve_linea({QStringLiteral("FIJO"), 1, {}, {}}, Sentido::Menos));
    EXPECT_FALSE(e.mueve_linea({QStringLiteral("ALBARAN 12"), 1, {}, {}}, Sentido::Menos));
    EXPECT_FALSE(en_transaccion(base_datos()));  // alone, each call is its own committed transaction
    // 5 - 1 = 4: only the first of the three calls reached this article.
    EXPECT_EQ(stock("SIMPLE"), 4);
}

TEST_F(Stock, ACreatedRowStartsCleanAfterTheLastLine)
{
    Existencias e(base_datos());
    // An article without size rows starts numbering at 1.
    EXPECT_EQ(e.siguiente_linea_talla(QStringLiteral("SIMPLE")), 1);
    talla("SIMPLE", 7, "M", "", 1);
    talla("SIMPLE", 2, "L", "", 1);
    EXPECT_EQ(e.siguiente_linea_talla(QStringLiteral("SIMPLE")), 8);

    // Called on its own, without a document line, to look at the size row it creates. SIMPLE has
    // only M and L, so S does not exist yet.
    e.mueve_talla(QStringLiteral("SIMPLE"), 2, QStringLiteral("S"), QStringLiteral("Negro"), Sentido::Mas);
    // Reads the whole row by field name. "S" belongs to the created row alone, so no other
    // condition is needed. The check inside is EXPECT because the ASSERT macros return no value
    // and cannot be used in a lambda that returns a map.
    const QVariantMap fila = [] {
        QSqlQuery q = ejecuta(base_datos(), QStringLiteral("SELECT * FROM \"Articulos por Tallas\" WHERE \"Talla\" = 'S'"));
        EXPECT_TRUE(q.next());
        QVariantMap m;
        for (int i = 0; i < q.record().count(); ++i)
            m.insert(q.record().fieldName(i), q.value(i));
        return m;
    }();
    EXPECT_EQ(fila.value("Linea").toInt(), 8);
    EXPECT_EQ(fila.value("Cantidad").toDouble(), 2);
    // The other rows of the article carry "nota". The new one must not inherit it.
    EXPECT_EQ(fila.value("Notas").toString(), QString());
    for (const char* precio : {"Precio Exacto", "Porcentaje Diferencia Precio", "Importe Diferencia Precio"})
        EXPECT_EQ(fila.value(QString::fromUtf8(precio)).toDouble(), 0) << precio;
}

TEST_F(Stock, ASingleValueCountsAsTheDecimalStored)
{
    // Single-precision fields hold the decimal written: earlier versions wrote the 7 digits a
    // single shows (0,1 and 0,3), and so does any value typed now.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos por Tallas\" SET \"Cantidad\" = ? WHERE \"Articulo\" = 'CAMISA' "
                                         "AND \"Linea\" = 1"),
            {0.1});
    // A KIT now takes 0.3 of A in place of 2, so the component's quantity has a decimal that a
    // double cannot hold exactly.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos Compuestos\" SET \"Cantidad\" = ? WHERE \"Articulo\" = 'KIT' "
                                         "AND \"Linea\" = 1"),
            {0.3});
    Existencias e(base_datos());
    // In plain doubles 0.1 + 0.2 gives 0.30000000000000004, which the 17 digits checked below
    // would show.
    e.mueve_talla(QStringLiteral("CAMISA"), 0.2, QStringLiteral("M"), QStringLiteral("Rojo"), Sentido::Mas);
    // Three KIT take 3 × 0.3 = 0.9 of A, which leaves 20 - 0.9 = 19.1. The component that has no
    // article is skipped here too.
    e.mueve_compuesto(QStringLiteral("KIT"), 3, Sentido::Menos);
    EXPECT_EQ(tallas("CAMISA").value(0), QStringLiteral("1 M/Rojo=0.29999999999999999"));  // 0,3 as a double holds it
    EXPECT_EQ(stock("A"), 19.1);
    EXPECT_EQ(stock("KIT"), 2);  // the composite's own stock is the caller's line
}

TEST_F(Stock, AFailureHalfWayLeavesEverythingAsItWas)
{
    // A stored cycle (the grid refuses one; an older file or another program may hold it) and a
    // stock that is not a number: both are found after some rows have already moved.
    articulo("BUCLE1", 0, true);
    articulo("BUCLE2", 0, true);
    // The order of the components matters: A and B come before the line that closes the cycle, so
    // there are movements to undo when the failure appears.
    componente("BUCLE1", 1, "A", 1);
    componente("BUCLE1", 2, "BUCLE2", 1);
    componente("BUCLE2", 1, "B", 1);
    componente("BUCLE2", 2, "BUCLE1", 1);
    articulo("ROTO", 0);
    // Written with plain SQL because the helper only takes a number. SQLite keeps text in a
    // numeric column when it cannot convert it.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = 'abc' WHERE \"Referencia\" = 'ROTO'"));
    articulo("KIT2", 0, true);
    componente("KIT2", 1, "A", 1);
    componente("KIT2", 2, "ROTO", 1);
    // A stock beyond what the program stores, as another program may have left it.
    articulo("ENORME", 0);
    // Close to the largest double. Taking -1.7e308 from it would give 3.4e308, which no double can
    // hold.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = 1.7e308 WHERE \"Referencia\" = 'ENORME'"));
    // Results past the range every real field keeps, found as a write of that field would.
    talla("CAMISA", 4, "XXL", "Negro", -9999999999999);
    // One unit more makes 10,000,000,000,000, just past the upper end of 9,999,999,999,999.99.
    articulo("TOPE", 9999999999999);

    // Lines that succeed before the failing one: one creates a size row, one moves a plain article
    // and one moves a composite. All three kinds of change have to be undone.
    const std::vector<LineaStock> antes{{QStringLiteral("CAMISA"), 2, QStringLiteral("XL"), {}},
                                        {QStringLiteral("SIMPLE"), 1, {}, {}},
                                        {QStringLiteral("KIT"), 1, {}, {}}};
    // The failing line with the error number it must raise. For KIT with 6e12 the composite itself
    // stays in range and the component A, needing 2 × 6e12 = 1.2e13, is what overflows.
    struct Caso {
        const char* nombre;
        LineaStock fallida;
        int numero;
        const char* campo = nullptr;  // the field the message names
    } casos[] = {
        {"a composite that contains itself", {QStringLiteral("BUCLE1"), 1, QStringLiteral("M"), {}}, nerror::ArgumentoNoValido},
        {"a component whose stock is not a number", {QStringLiteral("KIT2"), 1, {}, {}}, nerror::TipoNoCoincide},
        {"a stock that is not a number", {QStringLiteral("ROTO"), 1, {}, {}}, nerror::TipoNoCoincide},
        {"a stock beyond any number", {QStringLiteral("ENORME"), -1.7e308, {}, {}}, nerror::Desbordamiento},
        {"a stock past its field's range", {QStringLiteral("SIMPLE"), -1e13, {}, {}}, nerror::Desbordamiento, "Stock"},
        {"one past the end of the range", {QStringLiteral("TOPE"), -1, {}, {}}, nerror::Desbordamiento, "Stock"},
        {"a component past the range", {QStringLiteral("KIT"), 6e12, {}, {}}, nerror::Desbordamiento, "Stock"},
        {"a size past the range", {QStringLiteral("CAMISA"), 10, QStringLiteral("XXL"), QStringLiteral("Negro")},
         nerror::Desbordamiento, "Cantidad"},
    };
    // Taken after the damaged rows are stored, so they are part of the state that every failure
    // must return to.
    const QStringList inicial = estado();
    Existencias e(base_datos());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<LineaStock> lineas = antes;
        lineas.push_back(c.fallida);
        // A good line after the failing one. Its article must also end where it began.
        lineas.push_back({QStringLiteral("B"), 1, {}, {}});
        // A try block, not EXPECT_THROW, because the number and the text of the error are examined
        // as well.
        try {
            e.mueve_lineas(lineas, Sentido::Menos);
            ADD_FAILURE() << "no failure";
        } catch (const ErrorTPV& err) {
            EXPECT_EQ(err.numero(), c.numero);
            if (c.campo)
                EXPECT_TRUE(err.descripcion().startsWith(
                    QStringLiteral("El campo \"%1\" admite números entre -9.999.999.999.999,99").arg(QString::fromUtf8(c.campo))))
                    << err.descripcion().toStdString();
        }
        EXPECT_EQ(estado(), inicial);
        // The failed call must also close the transaction it opened, or the next case would run
        // inside it.
        EXPECT_FALSE(en_transaccion(base_datos()));

        // Inside the document's own transaction: the call undoes its own part and tells the
        // caller, whose earlier work stays until it rolls the whole document back.
        {
            Transaccion documento(base_datos());
            // This call succeeds, and the snapshot after it is what the failing call must leave in
            // place: it may undo its own movements but not these.
            e.mueve_lineas(antes, Sentido::Menos);
            const QStringList movido = estado();
            EXPECT_THROW(e.mueve_linea(c.fallida, Sentido::Menos), ErrorTPV);
            EXPECT_TRUE(en_transaccion(base_datos()));
            EXPECT_EQ(estado(), movido);
        }
        // The block ends without confirming the transaction, and leaving the scope is enough to
        // roll back the document.
        EXPECT_EQ(estado(), inicial);
    }

    // The range's own ends are kept.
    e.mueve_linea({QStringLiteral("SIMPLE"), -9999999999994.99, {}, {}}, Sentido::Menos);
    EXPECT_EQ(stock("SIMPLE"), 9999999999999.99);
    e.mueve_linea({QStringLiteral("CAMISA"), 0.99, QStringLiteral("XXL"), QStringLiteral("Negro")}, Sentido::Menos);
    EXPECT_EQ(tallas("CAMISA").last(), QStringLiteral("4 XXL/Negro=") + QString::number(-9999999999999.99, 'g', 17));
}

TEST(SentidoStock, TheWordsAndEachDocumentTypeGiveTheirDirection)
{
    EXPECT_EQ(sentido_de_palabra(QStringLiteral("mas")), Sentido::Mas);
    EXPECT_EQ(sentido_de_palabra(QStringLiteral("MENOS")), Sentido::Menos);
    // Case is ignored, but an accent or a trailing space is not. An unknown word gives no
    // direction at all, so the caller has to decide, and nothing is moved by default.
    for (const char* otra : {"", "más", "suma", "mas "})
        EXPECT_EQ(sentido_de_palabra(QString::fromUtf8(otra)), std::nullopt) << otra;

    // The direction in which a new document of each type moves stock. No value means that the type
    // leaves stock alone.
    struct Caso {
        const char* tipo;
        std::optional<Sentido> aplica;
    } casos[] = {
        {"Tickets de Venta", Sentido::Menos},   {"Albaranes de Venta", Sentido::Menos},
        {"Facturas de Venta", Sentido::Menos},  {"Notas de Venta", Sentido::Menos},
        {"Albaranes de Compra", Sentido::Mas},  {"Facturas de Compra", Sentido::Mas},
        {"Notas de Compra", Sentido::Mas},      {"Presupuestos de Venta", std::nullopt},
        {"Facturas ProForma", std::nullopt},    {"Pedidos de Clientes", std::nullopt},
        {"Pedidos a Proveedores", std::nullopt},
    };
    for (const Caso& c : casos) {
        const QString tipo = QString::fromUtf8(c.tipo);
        EXPECT_EQ(sentido_documento(tipo), c.aplica) << c.tipo;
        // The second argument asks for the direction that undoes the document. A type that moves
        // nothing has nothing to undo, so it gives no value here either.
        EXPECT_EQ(sentido_documento(tipo, true), c.aplica ? std::optional(contrario(*c.aplica)) : std::nullopt) << c.tipo;
    }
}

}  // namespace
}  // namespace tpv
