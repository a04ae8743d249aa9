// The search listing built and read without a window: each mode on a small company, the rows in
// the list's order with their texts, every typed value bound, names the catalogue or the file
// lack refused, and the total each document shows.
#include "rules/busqueda/consulta_busqueda.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/busqueda/totales_busqueda.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

class ConsultaBusquedaPrueba : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesTotal = 2;
        vp().DecimalesEuros = 2;
        for (const auto& [codigo, nombre, poblacion] :
             {std::tuple{3, "Bar O'Neill", "Vigo"}, std::tuple{1, "Zapateria Luz", "Lugo"},
              std::tuple{2, "Ana 50% Moda", "Ourense"}, std::tuple{10, "Bar Central", "Vigo"}})
            inserta(QStringLiteral("Clientes"), {{"Codigo", codigo},
                                                 {"Razon Social", QString::fromUtf8(nombre)},
                                                 {"Poblacion", QString::fromUtf8(poblacion)}});
    }
    static PeticionBusqueda clientes()
    {
        PeticionBusqueda p;
        p.tabla = QStringLiteral("Clientes");
        p.campo1 = QStringLiteral("Codigo");
        p.campo2 = QStringLiteral("Razon Social");
        return p;
    }
    // The first column of every row of the listing.
    static QStringList codigos(const PeticionBusqueda& p, int orden = 0, bool descendente = false)
    {
        QStringList r;
        for (const QStringList& fila : lee_listado(base_datos(), construye_consulta(base_datos(), p, orden, descendente)))
            r << fila.value(0);
        return r;
    }
};

TEST_F(ConsultaBusquedaPrueba, EachModeListsItsRowsInTheListsOrder)
{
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
    PeticionBusqueda sinCondicion = busqueda("Razon Social", FormaBusqueda::Contiene, "nada");
    sinCondicion.con_condicion = false;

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

// A date field is listed and matched as the list shows it: a day as "dd-mm-yyyy", the empty date
// as nothing, and whatever else another program stored as it stands.
TEST_F(ConsultaBusquedaPrueba, DatesAreListedAndMatchedAsTheListShowsThem)
{
    const QString tabla = QStringLiteral("Recibos de Clientes");
    const struct {
        int numero;
        QVariant guardado;
        const char* mostrado;
    } recibos[] = {
        {1, QStringLiteral("2027-01-16"), "16-01-2027"},
        {2, QStringLiteral("2026-12-16"), "16-12-2026"},
        {3, QStringLiteral("2027-01-16T10:30:00"), "16-01-2027"},
        {4, QStringLiteral("2024-02-30"), "2024-02-30"},
        {5, QStringLiteral("10/03/2024"), "10/03/2024"},
        {6, QStringLiteral("16-01-2027"), "16-01-2027"},
        {7, QVariant(45000), "45000"},
        {8, QStringLiteral("1899-12-30"), ""},
        {9, QVariant(), ""},
    };
    for (const auto& r : recibos) {
        inserta(tabla, {{"Numero Recibo", r.numero}, {"Cliente", 3}});
        // Written as it stands, as a file filled by another program holds it.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Recibos de Clientes\" SET \"Vencimiento\" = ? WHERE \"Numero Recibo\" = ?"),
                {r.guardado, r.numero});
    }
    PeticionBusqueda p;
    p.tabla = tabla;
    p.campo1 = QStringLiteral("Numero Recibo");
    p.campo2 = QStringLiteral("Vencimiento");

    p.modo = ModoListado::Todos;
    const std::vector<QStringList> filas = lee_listado(base_datos(), construye_consulta(base_datos(), p));
    ASSERT_EQ(filas.size(), std::size(recibos));
    for (std::size_t i = 0; i < filas.size(); ++i)
        EXPECT_EQ(filas[i].value(1), QString::fromUtf8(recibos[i].mostrado)) << recibos[i].numero;

    auto busca = [&](FormaBusqueda forma, const char* texto) {
        PeticionBusqueda b = p;
        b.modo = ModoListado::Busqueda;
        b.campo_busqueda = QStringLiteral("Vencimiento");
        b.forma = forma;
        b.texto = QString::fromUtf8(texto);
        return codigos(b);
    };
    const struct {
        FormaBusqueda forma;
        const char* texto;
        QStringList esperado;
    } casos[] = {
        {FormaBusqueda::Contiene, "16-01", {"1", "3", "6"}},
        {FormaBusqueda::EmpiezaPor, "16-", {"1", "2", "3", "6"}},
        {FormaBusqueda::TerminaPor, "01-2027", {"1", "3", "6"}},
        {FormaBusqueda::Contiene, "2027-01", {}},  // the stored form is not what the list shows
        {FormaBusqueda::Contiene, "02-30", {"4"}},
        {FormaBusqueda::EmpiezaPor, "10/03", {"5"}},
        {FormaBusqueda::Contiene, "450", {"7"}},
        {FormaBusqueda::Contiene, "1899", {}},  // the empty date shows nothing
        {FormaBusqueda::Contiene, "10:30", {}},  // nor a time
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(busca(c.forma, c.texto), c.esperado);
    }

    // A range of dates still compares the days.
    p.modo = ModoListado::Seleccion;
    p.campo_seleccion = QStringLiteral("Vencimiento");
    p.desde = QStringLiteral("01-01-2027");
    p.hasta = QStringLiteral("31-01-2027");
    EXPECT_EQ(codigos(p), (QStringList{"1", "3"}));
}

// What the operator typed never stands in the SQL text: the same query whatever was typed.
TEST_F(ConsultaBusquedaPrueba, TypedValuesAreBoundNotWritten)
{
    PeticionBusqueda p = clientes();
    p.campo_busqueda = QStringLiteral("Razon Social");
    p.texto = QStringLiteral("x' OR 1=1 --");
    const ConsultaBusqueda a = construye_consulta(base_datos(), p);
    p.texto = QStringLiteral("Central");
    const ConsultaBusqueda b = construye_consulta(base_datos(), p);
    EXPECT_EQ(a.sql, b.sql);
    EXPECT_FALSE(a.sql.contains(QStringLiteral("OR 1=1")));
    EXPECT_TRUE(lee_listado(base_datos(), a).empty());
    ASSERT_EQ(lee_listado(base_datos(), b).size(), 1u);
    EXPECT_EQ(lee_listado(base_datos(), b).front().value(1), QStringLiteral("Bar Central"));
}

TEST_F(ConsultaBusquedaPrueba, NamesAndBoundsThatDoNotFitAreRefused)
{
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
    EXPECT_EQ(cabeceras, (QStringList{"Numero", "Fecha", "Cliente", "Total"}));
    EXPECT_TRUE(c.columnas.last().derecha);
    EXPECT_EQ(nombre_visible_tabla(tipo_documento(TipoTickets).cabecera), QString::fromUtf8(TipoTickets));
    EXPECT_EQ(nombre_visible_tabla(QStringLiteral("Clientes")), QStringLiteral("Clientes"));
    EXPECT_EQ(columna_resultado2(TablaTelefonos), 3);
    EXPECT_EQ(columna_resultado2(QStringLiteral("Clientes")), 1);
}

// ---------------------------------------------------------------- totals

class TotalesDocumentos : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesTotal = 2;
    }
    static void cabecera(const QString& tipo, int numero, int moneda, double dpp = 0, double gastos = 0)
    {
        QVariantMap v{{"Numero", numero}, {"Moneda", moneda}, {"Descuento PP", dpp}};
        if (tipo != QLatin1String(TipoTickets))
            v.insert(QStringLiteral("Gastos"), gastos);
        inserta(QStringLiteral("Cabecera ") + tipo, v);
    }
    static void linea(const QString& tipo, int numero, int n, const QString& articulo, double cantidad, double precio,
                      double descuento, double iva, double re = 0)
    {
        inserta(QStringLiteral("Lineas ") + tipo, {{"Numero", numero},
                                                    {"Linea", n},
                                                    {"Articulo", articulo},
                                                    {"Cantidad", cantidad},
                                                    {"Precio", precio},
                                                    {"Descuento", descuento},
                                                    {"IVA", iva},
                                                    {"RE", re}});
    }
    // The total the search list shows for the document, among every header of its type.
    static QString total(const QString& tipo, int numero)
    {
        PeticionBusqueda p;
        p.tabla = QStringLiteral("Cabecera ") + tipo;
        p.campo1 = QStringLiteral("Numero");
        p.campo2 = QStringLiteral("Fecha");
        p.con_condicion = false;
        for (const QStringList& fila : lee_listado(base_datos(), construye_consulta(base_datos(), p)))
            if (fila.value(0) == QString::number(numero))
                return fila.value(3);
        return QStringLiteral("(no listado)");
    }
};

TEST_F(TotalesDocumentos, FollowTheTotalsRule)
{
    const QString factura = TipoFacturasVenta;
    const QString albaran = TipoAlbaranesVenta;
    vp().DecimalesPesetas = 0;

    // 3 x 10 less 10 %, 2 % prompt payment, 5 of expenses, IVA 16: 26,46 + 5 + 4,23.
    cabecera(factura, 1, 2, 2, 5);
    linea(factura, 1, 1, "A", 3, 10, 10, 16);
    // A ticket: prices include tax.
    cabecera(QString::fromUtf8(TipoTickets), 1, 2);
    linea(QString::fromUtf8(TipoTickets), 1, 1, "A", 2, 5.80, 0, 16);
    // Delivery note 12 (200 gross, 10 of line discounts, IVA 21 and 10) brought in by an
    // "ALBARAN" line, whose own quantity and price count nothing; the invoice's 4 % applies.
    cabecera(albaran, 12, 2);
    linea(albaran, 12, 1, "A", 1, 100, 0, 21);
    linea(albaran, 12, 2, "B", 2, 50, 10, 10);
    cabecera(factura, 2, 2, 4);
    linea(factura, 2, 1, "ALBARAN12", 1, 999, 0, 0);
    linea(factura, 2, 2, "C", 1, 10, 0, 21);
    // A note with a prompt-payment discount of its own: it stands, the invoice's 50 % does not.
    cabecera(albaran, 13, 2, 10);
    linea(albaran, 13, 1, "A", 1, 100, 0, 21);
    cabecera(factura, 3, 2, 50);
    linea(factura, 3, 1, "ALBARAN13", 1, 0, 0, 0);
    // An invoice in pesetas, shown in euros: 10 x 166 = 1.660 pesetas.
    cabecera(factura, 4, 1);
    linea(factura, 4, 1, "A", 10, 166.386, 0, 0);
    // A note that does not exist adds nothing.
    cabecera(factura, 5, 2);
    linea(factura, 5, 1, "ALBARAN99", 1, 50, 0, 0);
    linea(factura, 5, 2, "A", 1, 7, 0, 0);

    EXPECT_EQ(total(factura, 1), QStringLiteral("35,69"));
    EXPECT_EQ(total(QString::fromUtf8(TipoTickets), 1), QStringLiteral("11,60"));
    EXPECT_EQ(total(factura, 2), QStringLiteral("222,82"));  // 210 - 10 - 8 + 32,1 x 0,96
    EXPECT_EQ(total(factura, 3), QStringLiteral("108,90"));  // 100 - 10 + 21 x 0,9
    EXPECT_EQ(total(factura, 4), QStringLiteral("9,98"));
    EXPECT_EQ(total(factura, 5), QStringLiteral("7,00"));

    vp().MonedaPrincipal = 1;
    EXPECT_EQ(total(factura, 4), QStringLiteral("1.660,00"));
    vp().MonedaPrincipal = 0;
    EXPECT_EQ(total(factura, 1), QString());
}

// A ticket includes no delivery note: a line whose article begins "ALBARAN" is a sale like any
// other, and the purchase note of that number counts nothing.
TEST_F(TotalesDocumentos, ATicketIncludesNoDeliveryNotes)
{
    const QString ticket = QString::fromUtf8(TipoTickets);
    cabecera(QStringLiteral("Albaranes de Compra"), 12, 2);
    linea(QStringLiteral("Albaranes de Compra"), 12, 1, "A", 4, 25, 0, 21);
    cabecera(ticket, 1, 2);
    linea(ticket, 1, 1, "ALBARAN12", 1, 5, 0, 21);
    linea(ticket, 1, 2, "A", 2, 5.80, 0, 16);
    EXPECT_EQ(total(ticket, 1), QStringLiteral("16,60"));
    EXPECT_EQ(tipo_albaran_incluido(ticket), QString());
}

// The totals' SQL holds no value: decimals, currencies and exchange rate are
// all bound, so its text is the same whatever they are (and is prepared once per connection).
TEST_F(TotalesDocumentos, TheSqlTextHoldsNoValues)
{
    const QString factura = TipoFacturasVenta;
    cabecera(factura, 1, 1);
    linea(factura, 1, 1, "A", 10, 166.386, 0, 0);
    auto texto = [&](QVariantList& valores) {
        return sql_total_cabecera(base_datos(), factura, QStringLiteral("h"), valores);
    };
    QVariantList antes, despues;
    const QString sql = texto(antes);
    vp().DecimalesPesetas = 3;
    vp().DecimalesEuros = 4;
    vp().DecimalesCantidades = 1;
    vp().DecimalesDescuento = 5;
    vp().RelacionMonedas = 200.5f;
    vp().MonedaPrincipal = 1;
    EXPECT_EQ(texto(despues), sql);
    EXPECT_NE(despues, antes);
    EXPECT_FALSE(sql.contains(QStringLiteral("166")));
    // And the values do reach the total: 10 x 166,386 pesetas at three decimals.
    EXPECT_EQ(total(factura, 1), QStringLiteral("1.663,86"));
}

TEST_F(TotalesDocumentos, PurchaseIncludesPurchaseDeliveryNotes)
{
    const QString factura = QStringLiteral("Facturas de Compra");
    cabecera(QStringLiteral("Albaranes de Compra"), 12, 2);
    linea(QStringLiteral("Albaranes de Compra"), 12, 1, "A", 4, 25, 0, 21, 5.2);
    cabecera(QStringLiteral("Albaranes de Venta"), 12, 2);
    linea(QStringLiteral("Albaranes de Venta"), 12, 1, "A", 1, 1, 0, 0);
    cabecera(factura, 1, 2);
    linea(factura, 1, 1, "Albaran12", 1, 0, 0, 0);
    EXPECT_EQ(total(factura, 1), QStringLiteral("126,20"));  // 100 + 21 + 5,2
}

}  // namespace
}  // namespace tpv
