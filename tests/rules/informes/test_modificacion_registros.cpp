// The bulk modification run without its window: each operation and price model on a few
// articles and agents, the list of every record with its value before and after, the euro models
// that refuse a second run, and a failure at any record leaving every record as it was.
#include "rules/informes/modificacion_registros.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

using Op = OperacionModificacion;

// Adds four articles and two component rows to the open company. B2 is inserted before A1 on
// purpose: a list that comes out as A1, B2, C3, D4 is therefore sorted by key and not by order of
// insertion.
class ModificacionRegistros : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // This override hides the base SetUp from the test framework, so it has to be called by
        // hand, ahead of the settings and rows laid on top of it.
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        // The expected texts and stored values rest on these two decimals: 12,255 becomes 12,26
        // and 11,5 is shown as 11,50 when rounding is on.
        vp().DecimalesEuros = 2;
        vp().DecimalesPesetas = 0;
        vp().RelacionMonedas = 166.386f;
        // A1 plain, B2 and C3 composite (C3 without component rows), D4 without a first price.
        inserta(QStringLiteral("Articulos"), {{"Referencia", "B2"}, {"Descripcion", "Lote"}, {"PVP 1", 20},
                                               {"Compuesto", true}, {"Ultimo Precio Compra", 8},
                                               {"Beneficio PVP 1", 50}});
        // A1 carries the numbers most cases start from: purchase price 10 with margin 25 gives
        // 12,50, and 1663,86 divided by 166,386 is exactly 10.
        inserta(QStringLiteral("Articulos"), {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}, {"PVP 1", 10},
                                               {"PVP 2", 1663.86}, {"Ultimo Precio Compra", 10},
                                               {"Beneficio PVP 1", 25}});
        // C3 leaves out its purchase price and margin. The stored default counts as 0, which is
        // why it is later listed with "0" before and gets 0,00 from its margin.
        inserta(QStringLiteral("Articulos"), {{"Referencia", "C3"}, {"Descripcion", "Caja"}, {"PVP 1", 7},
                                               {"Compuesto", true}});
        // The price is given as an invalid QVariant so that the field is stored as NULL. Leaving
        // the field out is not the same thing, as C3's purchase price shows.
        inserta(QStringLiteral("Articulos"), {{"Referencia", "D4"}, {"Descripcion", "Tuerca"}, {"PVP 1", QVariant()}});
        // The component row has a price of its own, 1,25, while article A1 costs 10. Only the
        // former leads to the composite price expected further down.
        inserta(QStringLiteral("Articulos Compuestos"),
                {{"Articulo", "B2"}, {"Linea", 1}, {"Referencia", "A1"}, {"Cantidad", 2}, {"Precio", 1.25}});
        // No article X exists, so its amount can only come from this row. Its 3 x 0,335 = 1,005
        // brings the total to half a cent, which makes the rounding visible.
        inserta(QStringLiteral("Articulos Compuestos"),
                {{"Articulo", "B2"}, {"Linea", 2}, {"Referencia", "X"}, {"Cantidad", 3}, {"Precio", 0.335}});
    }

    // Starts from a request on "PVP 1" that reads and writes the same field. It sets no selection,
    // and run like that it takes in all four articles; tests narrow it by changing the returned
    // copy.
    static PeticionModificacion articulos(Op op, const QString& operando, int modelo = 0)
    {
        PeticionModificacion p;
        p.tabla = QStringLiteral("Articulos");
        p.modelo = modelo;
        p.campo = QStringLiteral("PVP 1");
        p.operacion = op;
        p.operando = operando;
        p.campo_funcion = QStringLiteral("PVP 1");
        return p;
    }
    static ResultadoModificacion corre(const PeticionModificacion& p)
    {
        return modifica_registros(base_datos(), p, {});
    }
    // Reads the stored value back from the table, independently of the texts in the result. The
    // field name is put into the statement because a column cannot be a bound parameter; the
    // article code is bound. The QVariant is returned as it is so that a test can tell NULL from
    // 0.
    static QVariant pvp(const char* referencia, const char* campo = "PVP 1")
    {
        return primera_fila(QStringLiteral("SELECT \"%1\" AS v FROM \"Articulos\" WHERE \"Referencia\" = ?")
                                .arg(QString::fromUtf8(campo)),
                            {QString::fromUtf8(referencia)})
            .value(QStringLiteral("v"));
    }
    // Joins the key in column 0 with the new value in column 3, as in "A1=11,50". An empty value
    // leaves nothing after the sign, as in "D4=". It suits tables whose first column alone
    // identifies a record.
    static QStringList despues(const ResultadoModificacion& r)
    {
        QStringList d;
        for (const QStringList& f : r.filas.filas)
            d << f.value(0) + QLatin1Char('=') + f.value(3);
        return d;
    }
};

TEST_F(ModificacionRegistros, EachOperationComputesTheNewValueFromTheStoredOne)
{
    struct Caso {
        Op op;
        const char* operando;
        bool redondear;
        // The field and operator count only for Op::Funcion. The other rows carry "PVP 1" and "+"
        // and their results show no trace of them.
        const char* funcion;
        const char* operador;
        double a1;           // stored in A1's "PVP 1" afterwards (was 10)
        const char* texto;   // its "(Despues)"
    } casos[] = {
        {Op::AumentaPorcentaje, "15", true, "PVP 1", "+", 11.5, "11,50"},
        {Op::AumentaPorcentaje, "15", false, "PVP 1", "+", 11.5, "11,5"},
        {Op::AumentaFijo, "2,255", true, "PVP 1", "+", 12.26, "12,26"},
        {Op::DisminuyePorcentaje, "10", true, "PVP 1", "+", 9, "9,00"},
        {Op::DisminuyeFijo, "0,5", false, "PVP 1", "+", 9.5, "9,5"},
        // A set value is read with the number rules and rounded as any other.
        {Op::EstableceFijo, "12,345", true, "PVP 1", "+", 12.35, "12,35"},
        {Op::EstableceFijo, "1.234,5", false, "PVP 1", "+", 1234.5, "1234,5"},
        {Op::Funcion, "3", true, "Ultimo Precio Compra", "*", 30, "30,00"},
        {Op::Funcion, "4", true, "PVP 1", "/", 2.5, "2,50"},
        {Op::Funcion, "1", false, "PVP 2", "-", 1662.86, "1662,86"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operando);
        // The cases share A1 and each one overwrites its price, so it goes back to 10 first.
        // Without this the second case would start from 11,5.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"PVP 1\" = 10 WHERE \"Referencia\" = 'A1'"));
        PeticionModificacion p = articulos(c.op, QString::fromUtf8(c.operando));
        // Rounding affects what is stored as well as what is shown: 10 + 2,255 is kept as 12.26.
        // Without it the text has no padding zeros, 11,5 instead of 11,50.
        p.redondear = c.redondear;
        // The function takes this field on the left and the operand on the right, and writes to
        // "PVP 1": 1663,86 - 1 = 1662,86 read from "PVP 2", 10 / 4 = 2,50 read from the price
        // itself.
        p.campo_funcion = QString::fromUtf8(c.funcion);
        p.operador = QString::fromUtf8(c.operador);
        // Codes beginning with "A" select A1 alone. D4 must stay out, because its empty price
        // would stop the runs that round.
        p.modo = ModoListado::Busqueda;
        p.campo_busqueda = QStringLiteral("Referencia");
        p.forma = FormaBusqueda::EmpiezaPor;
        p.texto = QStringLiteral("A");
        const ResultadoModificacion r = corre(p);
        // Has to be fatal, since the first row is indexed below.
        ASSERT_EQ(r.modificados, 1);
        EXPECT_NEAR(pvp("A1").toDouble(), c.a1, 1e-9);
        EXPECT_EQ(r.filas.filas[0], (QStringList{"A1", "Tornillo", "10", QString::fromUtf8(c.texto)}));
    }
}

TEST_F(ModificacionRegistros, TheListShowsEveryRecordInKeyOrderWithItsValueBeforeAndAfter)
{
    PeticionModificacion p = articulos(Op::AumentaPorcentaje, "0");
    p.redondear = false;
    // The purchase price is changed instead of "PVP 1", which shows that the third heading takes
    // the name of the chosen field. The operation and operand given to the helper are replaced as
    // well.
    p.campo = QStringLiteral("Ultimo Precio Compra");
    p.operacion = Op::AumentaFijo;
    p.operando = QStringLiteral("1");
    const ResultadoModificacion r = corre(p);
    ASSERT_EQ(r.filas.columnas.size(), 4);
    EXPECT_EQ(r.filas.columnas[0].titulo, QStringLiteral("Referencia"));
    EXPECT_EQ(r.filas.columnas[1].titulo, QStringLiteral("Descripcion"));
    EXPECT_EQ(r.filas.columnas[2].titulo, QStringLiteral("Ultimo Precio Compra (Antes)"));
    EXPECT_EQ(r.filas.columnas[3].titulo, QStringLiteral("(Despues)"));
    EXPECT_EQ(r.modificados, 4);
    ASSERT_EQ(r.filas.filas.size(), 4u);
    EXPECT_EQ(r.filas.filas[0], (QStringList{"A1", "Tornillo", "10", "11"}));
    EXPECT_EQ(r.filas.filas[1], (QStringList{"B2", "Lote", "8", "9"}));
    // A purchase price that was never given is listed as 0 and becomes 1. D4 is in the same state
    // and is covered by the two counts above.
    EXPECT_EQ(r.filas.filas[2], (QStringList{"C3", "Caja", "0", "1"}));
}

TEST_F(ModificacionRegistros, AnEmptyValueStaysEmptyWithoutRoundingAndStopsTheRunWithIt)
{
    PeticionModificacion p = articulos(Op::AumentaFijo, "1");
    p.redondear = false;
    const ResultadoModificacion r = corre(p);
    // NULL plus 1 stays NULL: D4 is listed with no value and still counts as a row, without
    // stopping the other three.
    EXPECT_EQ(despues(r), (QStringList{"A1=11", "B2=21", "C3=8", "D4="}));
    EXPECT_TRUE(pvp("D4").isNull());

    // The same request now rounds, and D4's empty price becomes an error. D4 comes last in key
    // order, so the three articles ahead of it would show whether a partial run had been kept.
    p.redondear = true;
    try {
        corre(p);
        FAIL() << "an empty value was rounded";
    } catch (const ErrorTPV& e) {
        // The message has to name the record, so that the user can find the article whose price is
        // empty.
        EXPECT_TRUE(e.descripcion().contains(QStringLiteral("D4"))) << e.descripcion().toStdString();
    }
    // The 11 comes from the first run; had the second one been kept in part, this would be 12.
    EXPECT_DOUBLE_EQ(pvp("A1").toDouble(), 11);  // the failed run changed nothing
}

TEST_F(ModificacionRegistros, RangesAndSearchesChooseTheRecords)
{
    struct Caso {
        const char* nombre;
        ModoListado modo;
        // Both ranges must hold together. In the first case A1 to C3 admits three articles, then 8
        // to 20 drops C3 at 7 and keeps B2, which lies exactly on the upper bound.
        std::array<RangoModificacion, 2> rangos;
        FormaBusqueda forma;
        const char* texto;
        QStringList elegidos;
    } casos[] = {
        {"two ranges, both bounds inside", ModoListado::Seleccion,
         {RangoModificacion{true, "Referencia", "A1", "C3"}, RangoModificacion{true, "PVP 1", "8", "20"}},
         FormaBusqueda::Contiene, "", {"A1", "B2"}},
        {"a range of thousands as the window shows it", ModoListado::Seleccion,
         {RangoModificacion{true, "PVP 2", "1.000", "2.000"}, RangoModificacion{}}, FormaBusqueda::Contiene, "",
         {"A1"}},
        {"no line ticked", ModoListado::Seleccion, {}, FormaBusqueda::Contiene, "", {"A1", "B2", "C3", "D4"}},
        {"ends with", ModoListado::Busqueda, {}, FormaBusqueda::TerminaPor, "a", {"C3", "D4"}},
        {"contains nothing", ModoListado::Busqueda, {}, FormaBusqueda::Contiene, "", {"A1", "B2", "C3", "D4"}},
        {"a quote is a letter", ModoListado::Busqueda, {}, FormaBusqueda::Contiene, "'", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PeticionModificacion p = articulos(Op::AumentaPorcentaje, "0");
        p.redondear = false;
        // Adding 0 % to a field no case selects by leaves the data fit for the next case, and
        // without rounding an empty value cannot stop the run.
        p.campo = QStringLiteral("Stock Minimo");
        p.modo = c.modo;
        p.rangos = c.rangos;
        p.campo_busqueda = QStringLiteral("Descripcion");
        p.forma = c.forma;
        p.texto = QString::fromUtf8(c.texto);
        QStringList elegidos;
        // The loop binds to a data member of the temporary result, which keeps the whole result
        // alive until the loop ends.
        for (const QStringList& f : corre(p).filas.filas)
            elegidos << f.value(0);
        EXPECT_EQ(elegidos, c.elegidos);
    }
}

TEST_F(ModificacionRegistros, CompositePricesComeFromTheirComponentRows)
{
    // The model sets the price by itself, so the empty operand is accepted here, although the
    // plain operations refuse it.
    const ResultadoModificacion r = corre(articulos(Op::EstableceFijo, "", modelo_modificacion::Compuestos));
    // 2 x 1,25 + 3 x 0,335 = 3,505 -> 3,51; no component rows -> 0; A1 and D4 are not composite.
    EXPECT_EQ(despues(r), (QStringList{"B2=3,51", "C3=0,00"}));
    EXPECT_DOUBLE_EQ(pvp("B2").toDouble(), 3.51);
    EXPECT_DOUBLE_EQ(pvp("C3").toDouble(), 0);
    // A1 is a component of B2 but not composite itself, so its price must not move.
    EXPECT_DOUBLE_EQ(pvp("A1").toDouble(), 10);
}

TEST_F(ModificacionRegistros, PricesFromMarginsWriteOnlyTheChosenPrice)
{
    const ResultadoModificacion r = corre(articulos(Op::EstableceFijo, "", modelo_modificacion::Beneficios));
    // Purchase price plus margin: 10 + 25 % = 12,50 and 8 + 50 % = 12,00. D4's empty price does no
    // harm here, because the new value does not start from it.
    EXPECT_EQ(despues(r), (QStringList{"A1=12,50", "B2=12,00", "C3=0,00", "D4=0,00"}));
    EXPECT_DOUBLE_EQ(pvp("A1").toDouble(), 12.5);
    // The two fields the price is worked out from must come through the run unchanged.
    EXPECT_DOUBLE_EQ(pvp("A1", "Ultimo Precio Compra").toDouble(), 10);
    EXPECT_DOUBLE_EQ(pvp("A1", "Beneficio PVP 1").toDouble(), 25);
}

TEST_F(ModificacionRegistros, EuroModelsDivideByTheConfiguredRateOnceOnly)
{
    // A rate other than the usual one proves that the setting is read: with 166,386 the result
    // would be 10,00 instead of 8,32.
    vp().RelacionMonedas = 200.0f;
    PeticionModificacion p = articulos(Op::AumentaPorcentaje, "50", modelo_modificacion::ArticulosEuros);
    p.campo = QStringLiteral("PVP 2");
    p.campo_funcion = QStringLiteral("PVP 2");
    p.modo = ModoListado::Busqueda;
    p.campo_busqueda = QStringLiteral("Referencia");
    p.texto = QStringLiteral("A1");
    // The question takes a table and a field but no record, so converting A1 alone marks "PVP 2"
    // for the whole table. Before the run there is no mark; afterwards the answer is the day it
    // was made.
    EXPECT_FALSE(precios_en_euros(base_datos(), p.tabla, p.campo));
    const ResultadoModificacion r = corre(p);
    EXPECT_EQ(despues(r), (QStringList{"A1=8,32"}));  // 1663,86 / 200, whatever operation was chosen
    EXPECT_DOUBLE_EQ(pvp("A1", "PVP 2").toDouble(), 8.32);
    EXPECT_EQ(precios_en_euros(base_datos(), p.tabla, p.campo), QDate::currentDate());

    // A second run on those prices, or one reading them, is refused with nothing written.
    for (const char* funcion : {"PVP 2", "PVP 3"}) {
        PeticionModificacion otra = p;
        // The loop value is the field written, while the field read stays "PVP 2". The first pass
        // would divide the same prices again; the second would fill "PVP 3" from prices already in
        // euros.
        otra.campo = QString::fromUtf8(funcion);
        otra.campo_funcion = QStringLiteral("PVP 2");
        EXPECT_THROW(corre(otra), ErrorTPV);
    }
    // A second division would have left 8,32 / 200, that is 0,04.
    EXPECT_DOUBLE_EQ(pvp("A1", "PVP 2").toDouble(), 8.32);
    // Another price is not marked.
    p.campo = p.campo_funcion = QStringLiteral("PVP 1");
    EXPECT_NO_THROW(corre(p));
    EXPECT_DOUBLE_EQ(pvp("A1").toDouble(), 0.05);
}

TEST_F(ModificacionRegistros, ComponentPricesToEurosRoundToEuroDecimals)
{
    PeticionModificacion p;
    p.tabla = QStringLiteral("Articulos Compuestos");
    p.modelo = modelo_modificacion::ComponentesEuros;
    p.campo = p.campo_funcion = QStringLiteral("Precio");
    // Rounding is switched off and the result still has the euro decimals: 500 / 166,386 = 3,00506
    // is listed as 3,01. The value before keeps its plain form, "500".
    p.redondear = false;
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos Compuestos\" SET \"Precio\" = 500"));
    const ResultadoModificacion r = corre(p);
    // Both rows belong to B2, so the line number takes the place of the description to tell them
    // apart.
    EXPECT_EQ(r.filas.columnas[1].titulo, QStringLiteral("Linea"));
    ASSERT_EQ(r.filas.filas.size(), 2u);
    EXPECT_EQ(r.filas.filas[0], (QStringList{"B2", "1", "500", "3,01"}));
    EXPECT_THROW(corre(p), ErrorTPV);
}

TEST_F(ModificacionRegistros, AFailureAtAnyRecordLeavesEveryRecordAsItWas)
{
    // Halfway: B2's new value is beyond what a real field keeps, after A1's was written.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"PVP 1\" = 9000000000000 WHERE \"Referencia\" = 'B2'"));
    // A1 goes first and its 5000000000010 fits; B2 would reach 14000000000000 and fails. The check
    // below therefore tests that a value already written is undone.
    EXPECT_THROW(corre(articulos(Op::AumentaFijo, "5000000000000")), ErrorTPV);
    EXPECT_DOUBLE_EQ(pvp("A1").toDouble(), 10);

    // A division by zero, an operand that is no number, a field the catalogue does not offer.
    PeticionModificacion p = articulos(Op::Funcion, "0");
    p.operador = QStringLiteral("/");
    EXPECT_THROW(corre(p), ErrorTPV);
    for (const char* operando : {"", "abc"})
        EXPECT_THROW(corre(articulos(Op::AumentaFijo, QString::fromUtf8(operando))), ErrorTPV);
    // These are refused for the price model even though "Stock Minimo" is a real field that the
    // general model accepts. The name with a quote in it must be turned down before it can become
    // part of a statement.
    for (const char* campo : {"Referencia", "Compuesto", "Nada\" = 0; --", "Stock Minimo"}) {
        PeticionModificacion q = articulos(Op::EstableceFijo, "1", modelo_modificacion::Tarifas);
        q.campo = QString::fromUtf8(campo);
        EXPECT_THROW(corre(q), ErrorTPV) << campo;
    }
    PeticionModificacion q = articulos(Op::EstableceFijo, "1");
    q.modo = ModoListado::Seleccion;
    // A ticked range with an empty lower bound is an error; it is not read as a range open on that
    // side.
    q.rangos[0] = {true, QStringLiteral("PVP 1"), QStringLiteral(""), QStringLiteral("5")};
    EXPECT_THROW(corre(q), ErrorTPV);
    EXPECT_DOUBLE_EQ(pvp("A1").toDouble(), 10);
    // This is the amount the test itself stored, not the 20 from the fixture.
    EXPECT_DOUBLE_EQ(pvp("B2").toDouble(), 9000000000000);
}

TEST_F(ModificacionRegistros, AnEmptySelectionListsOnlyTheHeadings)
{
    inserta_parte(QStringLiteral("Representantes"), 1, QStringLiteral("Ana"), {{"Comision", 5}});
    PeticionModificacion p;
    p.tabla = QStringLiteral("Representantes");
    p.campo = QStringLiteral("Comision");
    p.operacion = Op::AumentaFijo;
    p.operando = QStringLiteral("1");
    p.modo = ModoListado::Busqueda;
    p.campo_busqueda = QStringLiteral("Nombre");
    p.texto = QStringLiteral("Zoe");
    const ResultadoModificacion r = corre(p);
    EXPECT_EQ(r.modificados, 0);
    EXPECT_TRUE(r.filas.filas.empty());
    // The headings are built even when no record is chosen, so the list still has its four
    // columns.
    ASSERT_EQ(r.filas.columnas.size(), 4);
    EXPECT_TRUE(r.filas.columnas[0].derecha == false);  // "Codigo" stays left
    EXPECT_EQ(fila(QStringLiteral("Representantes"), 1).value(QStringLiteral("Comision")).toDouble(), 5);
}

TEST_F(ModificacionRegistros, TheFieldListsComeFromTheCatalogue)
{
    const QStringList tarifas = campos_modificables(QStringLiteral("Articulos"), modelo_modificacion::Tarifas);
    EXPECT_EQ(tarifas.size(), 9);
    EXPECT_EQ(tarifas.first(), QStringLiteral("PVP 1"));
    // The purchase price is an amount too, but it is not among the nine fields of the price model;
    // the general list, asked for with 0, does include it.
    EXPECT_FALSE(tarifas.contains(QStringLiteral("Ultimo Precio Compra")));
    const QStringList todos = campos_modificables(QStringLiteral("Articulos"), 0);
    EXPECT_TRUE(todos.contains(QStringLiteral("Ultimo Precio Compra")));
    EXPECT_TRUE(todos.contains(QStringLiteral("Familia")));
    EXPECT_FALSE(todos.contains(QStringLiteral("Referencia")));
    EXPECT_FALSE(todos.contains(QStringLiteral("Compuesto")));
    EXPECT_EQ(campos_modificables(QStringLiteral("Articulos Compuestos"), modelo_modificacion::ComponentesEuros),
              (QStringList{"Linea", "Cantidad", "Precio"}));
    // The fields to select by do include the key, unlike the fields to modify, where "Referencia"
    // is left out.
    EXPECT_EQ(campos_seleccion_modificacion(QStringLiteral("Clientes")).first(), QStringLiteral("Codigo"));
}

}  // namespace
}  // namespace tpv
