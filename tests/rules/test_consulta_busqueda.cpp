// The search listing built and read without a window: each mode on a small company, the rows in
// the list's order with their texts, every typed value bound, and names the catalogue or the file
// lack refused.
#include "rules/consulta_busqueda.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// Checks how a search request becomes a listing, against four customers stored afresh before every
// test. Each test starts from the same valid request and changes only what its case is about;
// construye_consulta turns that into SQL with its values kept apart, and lee_listado runs it and
// gives back rows of texts. Refusals are expected from the building step, before anything is read.
// The last test needs no rows: it looks at the columns, visible names and result positions derived
// from a table's name.
class ConsultaBusquedaPrueba : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesTotal = 2;
        vp().DecimalesEuros = 2;
        // Stored out of order on purpose: the listing by code must give 1, 2, 3, 10, which is
        // neither the insertion order (3, 1, 2, 10) nor the order of the codes as text (1, 10, 2,
        // 3).
        for (const auto& [codigo, nombre, poblacion] :
             {std::tuple{3, "Bar O'Neill", "Vigo"}, std::tuple{1, "Zapateria Luz", "Lugo"},
              std::tuple{2, "Ana 50% Moda", "Ourense"}, std::tuple{10, "Bar Central", "Vigo"}})
            inserta(QStringLiteral("Clientes"), {{"Codigo", codigo},
                                                 {"Razon Social", QString::fromUtf8(nombre)},
                                                 {"Poblacion", QString::fromUtf8(poblacion)}});
    }
    static PeticionBusqueda clientes()
    {
        // The mode and the form of search stay at their defaults, so tests that do not set them
        // rely on those defaults.
        PeticionBusqueda p;
        p.tabla = QStringLiteral("Clientes");
        p.campo1 = QStringLiteral("Codigo");
        p.campo2 = QStringLiteral("Razon Social");
        return p;
    }
    // The first column of every row of the listing.
    static QStringList codigos(const PeticionBusqueda& p, int orden = 0, bool descendente = false)
    {
        // Column 0 holds campo1, the code, so the codes alone show both which rows came and in
        // what order. An orden of 0 sorts by that column, 1 by campo2.
        QStringList r;
        for (const QStringList& fila : lee_listado(base_datos(), construye_consulta(base_datos(), p, orden, descendente)))
            r << fila.value(0);
        return r;
    }
};

TEST_F(ConsultaBusquedaPrueba, EachModeListsItsRowsInTheListsOrder)
{
    // The mode is left alone: a condition on one field is what a request does by default.
    auto busqueda = [](const char* campo, FormaBusqueda forma, const char* texto) {
        PeticionBusqueda p = clientes();
        p.campo_busqueda = QString::fromUtf8(campo);
        p.forma = forma;
        p.texto = QString::fromUtf8(texto);
        return p;
    };
    auto seleccion = [](const char* campo, const char* desde, const char* hasta) {
        PeticionBusqueda p = clientes();
        p.modo = ModoListado::Seleccion;
        p.campo_seleccion = QString::fromUtf8(campo);
        p.desde = QString::fromUtf8(desde);
        p.hasta = QString::fromUtf8(hasta);
        return p;
    };
    PeticionBusqueda todos = clientes();
    todos.modo = ModoListado::Todos;
    // No customer's name contains "nada", so getting all four rows proves the condition was
    // skipped, not merely matched.
    PeticionBusqueda sinCondicion = busqueda("Razon Social", FormaBusqueda::Contiene, "nada");
    sinCondicion.con_condicion = false;

    // Ranges include both ends, and a numeric field compares as a number: from 3 to 10 gives 3 and
    // 10, where as text "3" comes after "10" and nothing would fit. Matching ignores case, so
    // "ZAP" finds Zapateria. "b*r" must find nothing; taken as a wildcard it would bring both
    // Bars.
    const struct {
        const char* caso;
        PeticionBusqueda peticion;
        int orden;
        bool descendente;
        QStringList esperado;
    } casos[] = {
        {"todos", todos, 0, false, {"1", "2", "3", "10"}},
        {"todos, por nombre", todos, 1, false, {"2", "10", "3", "1"}},
        {"todos, por nombre desde el último", todos, 1, true, {"1", "3", "10", "2"}},
        {"sin condición", sinCondicion, 0, false, {"1", "2", "3", "10"}},
        {"contiene", busqueda("Razon Social", FormaBusqueda::Contiene, "bar"), 0, false, {"3", "10"}},
        {"empieza por", busqueda("Razon Social", FormaBusqueda::EmpiezaPor, "ZAP"), 0, false, {"1"}},
        {"termina por", busqueda("Poblacion", FormaBusqueda::TerminaPor, "go"), 0, false, {"1", "3", "10"}},
        {"la comilla es un carácter", busqueda("Razon Social", FormaBusqueda::Contiene, "o'n"), 0, false, {"3"}},
        {"el % es un carácter", busqueda("Razon Social", FormaBusqueda::Contiene, "50%"), 0, false, {"2"}},
        {"un comodín es un carácter", busqueda("Razon Social", FormaBusqueda::Contiene, "b*r"), 0, false, {}},
        {"rango de números", seleccion("Codigo", "2", "3"), 0, false, {"2", "3"}},
        {"rango por valor, no por texto", seleccion("Codigo", "3", "10"), 0, false, {"3", "10"}},
        {"rango de textos", seleccion("Poblacion", "Lugo", "Ourense"), 0, false, {"1", "2"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(codigos(c.peticion, c.orden, c.descendente), c.esperado);
    }
}

// What the operator typed never stands in the SQL text: the same query whatever was typed.
TEST_F(ConsultaBusquedaPrueba, TypedValuesAreBoundNotWritten)
{
    PeticionBusqueda p = clientes();
    p.campo_busqueda = QStringLiteral("Razon Social");
    // Written into the SQL, the quote would end the literal and OR 1=1 would bring every row;
    // bound, it is a text that no name contains.
    p.texto = QStringLiteral("x' OR 1=1 --");
    const ConsultaBusqueda a = construye_consulta(base_datos(), p);
    p.texto = QStringLiteral("Central");
    const ConsultaBusqueda b = construye_consulta(base_datos(), p);
    EXPECT_EQ(a.sql, b.sql);
    EXPECT_FALSE(a.sql.contains(QStringLiteral("OR 1=1")));
    EXPECT_TRUE(lee_listado(base_datos(), a).empty());
    // Must stop the test here, since front() on an empty listing is undefined.
    ASSERT_EQ(lee_listado(base_datos(), b).size(), 1u);
    EXPECT_EQ(lee_listado(base_datos(), b).front().value(1), QStringLiteral("Bar Central"));
}

TEST_F(ConsultaBusquedaPrueba, NamesAndBoundsThatDoNotFitAreRefused)
{
    // Each case spoils one thing in a request that is otherwise valid, so the refusal can come
    // from nothing else.
    auto con = [](auto cambia) {
        PeticionBusqueda p = clientes();
        cambia(p);
        return p;
    };
    const struct {
        const char* caso;
        PeticionBusqueda peticion;
    } casos[] = {
        {"tabla", con([](PeticionBusqueda& p) { p.tabla = QStringLiteral("Clientes; DROP TABLE x"); })},
        {"campo de la lista", con([](PeticionBusqueda& p) { p.campo2 = QStringLiteral("Nombre\" FROM x --"); })},
        {"campo de búsqueda", con([](PeticionBusqueda& p) { p.campo_busqueda = QStringLiteral("Inventado"); })},
        {"cota que no es número", con([](PeticionBusqueda& p) {
             p.modo = ModoListado::Seleccion;
             p.campo_seleccion = QStringLiteral("Codigo");
             // Only the lower bound is wrong; Codigo is numeric, so "uno" cannot be turned into a
             // value to bind.
             p.desde = QStringLiteral("uno");
             p.hasta = QStringLiteral("9");
         })},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_THROW(construye_consulta(base_datos(), c.peticion), ErrorTPV);
    }
}

TEST_F(ConsultaBusquedaPrueba, ColumnsFollowTheTable)
{
    const ColumnasBusqueda c = columnas_busqueda(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Numero"),
                                                 QStringLiteral("Fecha"));
    QStringList cabeceras;
    for (const ColumnaLista& l : c.columnas)
        cabeceras << l.cabecera;
    // The two fields asked for come first, then the ones this table adds by itself.
    EXPECT_EQ(cabeceras, (QStringList{"Numero", "Fecha", "Cliente", "Total"}));
    EXPECT_TRUE(c.columnas.last().derecha);
    EXPECT_EQ(nombre_visible_tabla(QStringLiteral("Cabecera Tickets de Venta")), QStringLiteral("Tickets de Venta"));
    EXPECT_EQ(nombre_visible_tabla(QStringLiteral("Clientes")), QStringLiteral("Clientes"));
    // Positions count from 0: for most tables the second result is campo2, at 1, but the telephone
    // table takes it from column 3.
    EXPECT_EQ(columna_resultado2(TablaTelefonos), 3);
    EXPECT_EQ(columna_resultado2(QStringLiteral("Clientes")), 1);
}

}  // namespace
}  // namespace tpv
