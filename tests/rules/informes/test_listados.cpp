// The listing engine on a small company: which rows each request lists (ranges of every type,
// hostile bounds, the stock models, order), the columns and cells it builds, the sums, the fourth
// range, the risk and ranking models, and calculated and totals columns equal to their one-record
// forms.
#include "rules/informes/listados.h"

#include "rules/maestros/campos_calculados.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/totales.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tpv {
namespace {

// Document listings need two names: the header table, which is queried, and the bare type name,
// which is used for totals, calculated columns and the counter's text. Plain tables leave the
// second one empty.
const QString Articulos = QStringLiteral("Articulos");
const QString Clientes = QStringLiteral("Clientes");
const QString CabFactura = QStringLiteral("Cabecera Facturas de Venta");
const QString Factura = QStringLiteral("Facturas de Venta");
const QString CabTicket = QStringLiteral("Cabecera Tickets de Venta");
const QString Ticket = QStringLiteral("Tickets de Venta");

// A text's width: 0.2 cm a character.
double mide(const QString& t)
{
    return 0.2 * double(t.size());
}

// Turns UTF-8 literals into the list type the results use, so accented titles and the "NO EXISTE"
// text compare equal to what the engine gives.
QStringList nombres(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* n : l)
        r.append(QString::fromUtf8(n));
    return r;
}

// All tests share this small company and go through the same steps: peticion() builds a request,
// the test alters it, lista() runs it, and claves(), titulos() or columna() pick out what is
// compared. The expected figures are worked out by hand from the rows in SetUp, so changing a
// quantity, price or date there touches many tests.
class Listados : public prueba::EmpresaAbierta {
protected:
    // The company must be open before anything is inserted, and the currency and decimals must be
    // set before the invoices, since factura() also stores each document's total.
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        VariablesPublicas& v = vp();
        v.MonedaPrincipal = 2;
        // The second currency and serie B start switched off. The tests that need them turn them
        // on themselves, so here amounts show one currency only.
        v.MonedaDual = false;
        v.DecimalesEuros = 2;
        v.DecimalesPesetas = 0;
        v.DecimalesCantidades = 2;
        v.DecimalesTotal = 2;
        v.RelacionMonedas = 166.386f;
        v.ModoBActivo = false;

        inserta_parte(QStringLiteral("Familias"), 1, QStringLiteral("Bebidas"));
        inserta_parte(QStringLiteral("Familias"), 2, QStringLiteral("Comida"));
        inserta_parte(QStringLiteral("Proveedores"), 1, QStringLiteral("Granja"), {{"NIF", "B111"}});
        // The stocks put each article in its own place for the stock models: A1 with 5 is below
        // its minimum of 10, B2 with 2.5 is above its maximum of 2, C3 with 0 is below 3, and D4
        // with 7 lies between 0 and 9. C3 also has family 9, which does not exist.
        articulo("A1", "Agua", 1, {{"Stock", 5}, {"Stock Minimo", 10}, {"Stock Maximo", 20}, {"PVP 1", 1.5},
                                   {"Proveedor 1", 1}, {"Fecha Caducidad", QDate(2024, 3, 1)}});
        articulo("B2", "Bollo", 2, {{"Stock", 2.5}, {"Stock Minimo", 1}, {"Stock Maximo", 2}, {"PVP 1", 1000},
                                    {"Fecha Caducidad", QDate(2024, 3, 31)}});
        articulo("C3", "Cafe", 9, {{"Stock", 0}, {"Stock Minimo", 3}, {"Stock Maximo", 9}, {"PVP 1", 2}});
        articulo("D4", "O'Brien", 1, {{"Stock", 7}, {"Stock Minimo", 0}, {"Stock Maximo", 9}, {"PVP 1", 1000.5}});

        // Post codes are kept as numbers, so 8001 and 46 have lost their leading zeros and the
        // listing has to put them back. Carla has none, and no invoice either.
        inserta_parte(Clientes, 1, QStringLiteral("Ana"), {{"NIF", "11A"}, {"Codigo Postal", 8001}});
        inserta_parte(Clientes, 2, QStringLiteral("Bea"), {{"NIF", "22B"}, {"Codigo Postal", 46}});
        inserta_parte(Clientes, 3, QStringLiteral("Carla"), {{"NIF", "33C"}});
        // Invoices: 1 and 2 to Ana, 3 to Bea, 4 to a customer who does not exist.
        factura(1, 1, QDate(2024, 3, 1), {{"A1", 2, 10, 16}, {"B2", 1, 5.55, 7}}, true);
        // Invoice 2 sells 12 of B2 at 1.25, 15 before tax. With the other invoices the quantities
        // sold are A1 2 + 3 = 5, B2 1 + 12 = 13, C3 1 and D4 1, which the sales and ranking tests
        // expect.
        factura(2, 1, QDate(2024, 3, 2), {{"B2", 12, 1.25, 4}}, false);
        factura(3, 2, QDate(2024, 3, 3), {{"A1", 3, 0.5, 16}, {"C3", 1, 2.5, 16}}, false);
        factura(4, 7, QDate(2024, 3, 4), {{"D4", 1, 3, 16}}, false);
        inserta(QStringLiteral("Tickets en Facturas de Venta"),
                {{"Numero Factura", 2}, {"Numero Ticket", 5}});
        inserta(QStringLiteral("Tickets en Facturas de Venta"),
                {{"Numero Factura", 2}, {"Numero Ticket", 6}});
        inserta(CabTicket, {{"Numero", 1}, {"Fecha", QDate(2024, 3, 1)},
                            {"Hora", QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7))}, {"Moneda", 1}, {"Cliente", 1},
                            {"Forma de Pago", "Efectivo"}});
    }

    struct Linea {
        const char* articulo;
        double cantidad;
        double precio;
        double iva;
    };

    // The map is taken by value because the three main fields are added to it; they replace any
    // entry of the same name that the caller passed.
    static void articulo(const char* ref, const char* descripcion, int familia, QVariantMap otros)
    {
        otros.insert(QStringLiteral("Referencia"), QString::fromUtf8(ref));
        otros.insert(QStringLiteral("Descripcion"), QString::fromUtf8(descripcion));
        otros.insert(QStringLiteral("Familia"), familia);
        inserta(Articulos, otros);
    }

    static void factura(int numero, int cliente, const QDate& fecha, const std::vector<Linea>& lineas, bool cierre)
    {
        // Even-numbered invoices are marked as Facturado, so a yes/no range splits the four into 2
        // and 4 against 1 and 3.
        inserta(CabFactura, {{"Numero", numero}, {"Cliente", cliente}, {"Fecha", fecha}, {"Moneda", 2},
                             {"Cierre Caja", cierre}, {"Facturado", numero % 2 == 0}});
        // Lines are numbered from 1 in the order given. Each has a unit cost of 1, so an invoice's
        // cost equals its quantity: 3, 12, 4 and 1 for invoices 1 to 4.
        int n = 0;
        for (const Linea& l : lineas)
            inserta(QStringLiteral("Lineas Facturas de Venta"),
                    {{"Numero", numero}, {"Linea", ++n}, {"Articulo", QString::fromUtf8(l.articulo)},
                     {"Cantidad", l.cantidad}, {"Precio", l.precio}, {"IVA", l.iva}, {"Coste", 1}});
        // Called last, when the header and all its lines are in, because the total it stores has
        // to cover them.
        guarda_total_documento(base_datos(), Factura, numero);
    }

    // A request over `tabla` offering what the window offers, with `marcados` ticked.
    static PeticionListado peticion(const QString& tabla, const QString& tabla2, const QStringList& marcados)
    {
        PeticionListado p;
        p.tabla = tabla;
        p.tabla2 = tabla2;
        // Stored fields come first and calculated names after them, in the order the engine
        // offers, which is also the order of the columns.
        p.entradas = campos_listado(base_datos(), tabla) + calculados_listado(tabla, tabla2);
        // The ticks run parallel to the entries, one for one. A name in `marcados` that is not
        // offered ticks nothing and raises no error, so a misspelt one only shows as a missing
        // column.
        for (const QString& e : p.entradas)
            p.marcadas.append(marcados.contains(e));
        p.orden = p.entradas.first();
        return p;
    }

    static void actualiza(int cliente, double riesgo)
    {
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Riesgo\" = ? WHERE \"Codigo\" = ?"),
                {riesgo, cliente});
    }

    // Every run measures text with mide(), so column widths depend on the number of characters and
    // not on a font of the machine.
    static ResultadoListado lista(const PeticionListado& p) { return ejecuta_listado(base_datos(), p, mide); }

    // The keys are kept beside the rows, so this tells which records were listed even when the key
    // is not among the columns.
    static QStringList claves(const ResultadoListado& r)
    {
        QStringList k;
        for (const QVariant& v : r.filas.claves)
            k.append(v.toString());
        return k;
    }

    static QStringList titulos(const ResultadoListado& r)
    {
        QStringList t;
        for (const ColumnaListado& c : r.filas.columnas)
            t.append(c.titulo);
        return t;
    }

    // Finds a column by its title, because the engine may put the key in front and move the others
    // along. An unknown title gives an empty list, so callers that take first() or at() need the
    // title to be there.
    static QStringList columna(const ResultadoListado& r, const QString& titulo)
    {
        const int c = int(titulos(r).indexOf(titulo));
        QStringList v;
        if (c < 0)
            return v;
        for (const QStringList& f : r.filas.filas)
            v.append(f.at(c));
        return v;
    }
};

// Which records a request lists, and in which order: every range type with its bounds as values,
// hostile text, numbers typed with thousands separators, the stock models.
TEST_F(Listados, RangesModelsAndOrderSelectTheRecords)
{
    // `fila` is the place in the request's ranges, so one case can fill two of them.
    struct Rango {
        int fila;
        const char* campo;
        const char* desde;
        const char* hasta;
    };
    struct Caso {
        const char* que;
        QString tabla;
        int modelo;
        std::vector<Rango> rangos;
        const char* orden;
        QStringList esperado;
    };
    // A dot groups thousands and a comma marks decimals: 1.000 to 2.000 takes the prices 1000 and
    // 1000.5, and an upper bound of 1.000,4 leaves the second out. Text from "b" to "c" takes
    // Bollo but not Cafe, which sorts after "c". Two ranges on Stock must both hold: 0 to 6 and 3
    // to 9 leave only A1 with 5. Yes is accepted as Si or as -1.
    const std::vector<Caso> casos = {
        {"no range", Articulos, 0, {}, "Referencia", nombres({"A1", "B2", "C3", "D4"})},
        {"order by description", Articulos, 0, {}, "Descripcion", nombres({"A1", "B2", "C3", "D4"})},
        {"order by stock", Articulos, 0, {}, "Stock", nombres({"C3", "B2", "A1", "D4"})},
        {"whole-number range", Articulos, 0, {{0, "Familia", "1", "1"}}, "Referencia", nombres({"A1", "D4"})},
        {"text range", Articulos, 0, {{0, "Descripcion", "b", "c"}}, "Referencia", nombres({"B2"})},
        {"text bound with a quote", Articulos, 0, {{0, "Descripcion", "O'Brien", "O'Brien"}}, "Referencia",
         nombres({"D4"})},
        {"text bound that reads as SQL", Articulos, 0, {{0, "Descripcion", "x' OR '1'='1", "zzz"}}, "Referencia", {}},
        {"number bound that reads as SQL", Articulos, 0, {{0, "Familia", "0) OR (1=1", "0"}}, "Referencia", {}},
        {"thousands separator", Articulos, 0, {{0, "PVP 1", "1.000", "2.000"}}, "Referencia", nombres({"B2", "D4"})},
        {"decimal bound", Articulos, 0, {{0, "PVP 1", "1,5", "1.000,4"}}, "Referencia", nombres({"A1", "B2", "C3"})},
        {"date range, last day included", Articulos, 0, {{0, "Fecha Caducidad", "01-03-2024", "31-03-2024"}},
         "Referencia", nombres({"A1", "B2"})},
        {"two ranges on one field", Articulos, 0, {{0, "Stock", "0", "6"}, {1, "Stock", "3", "9"}}, "Referencia",
         nombres({"A1"})},
        {"below minimum", Articulos, 8105, {{0, "Familia", "0", "99"}}, "Referencia", nombres({"A1", "C3"})},
        {"below minimum by supplier", Articulos, 8106, {}, "Referencia", nombres({"A1", "C3"})},
        {"above maximum", Articulos, 8107, {{0, "Familia", "0", "99"}}, "Referencia", nombres({"B2"})},
        {"yes/no bound No", CabFactura, 0, {{0, "Facturado", "No", "No"}}, "Numero", nombres({"1", "3"})},
        {"yes/no bound -1", CabFactura, 0, {{0, "Cierre Caja", "-1", "-1"}}, "Numero", nombres({"1"})},
        {"yes/no bound Si", CabFactura, 0, {{0, "Facturado", "Si", "Si"}}, "Numero", nombres({"2", "4"})},
    };
    for (const Caso& c : casos) {
        const bool doc = c.tabla == CabFactura;
        // Only documents take a second name. The columns ticked do not matter here, since the
        // cases compare keys; they are just enough for a valid listing.
        PeticionListado p = peticion(c.tabla, doc ? Factura : QString(),
                                     doc ? nombres({"Fecha"}) : nombres({"Referencia", "Descripcion"}));
        p.modelo = c.modelo;
        p.orden = QString::fromUtf8(c.orden);
        for (const Rango& r : c.rangos)
            p.rangos[size_t(r.fila)] = {true, QString::fromUtf8(r.campo), QString::fromUtf8(r.desde),
                                        QString::fromUtf8(r.hasta)};
        const ResultadoListado res = lista(p);
        EXPECT_EQ(claves(res), c.esperado) << c.que;
        // The counter uses the document type's name for documents and the table's name otherwise,
        // followed by the number of rows, also when there are none.
        EXPECT_EQ(res.contador, (doc ? Factura : c.tabla) + QStringLiteral(" listados: ") +
                                        QString::number(c.esperado.size()))
            << c.que;
    }
}

// A whole table listed in its key's order whatever the order its rows are kept in: rowids the
// reverse of the keys, and rowids far apart.
TEST_F(Listados, WholeTableInKeyOrderWhateverTheOrderRowsAreKeptIn)
{
    struct Caso {
        const char* que;
        std::vector<std::pair<const char*, qint64>> filas;  // article, its rowid
    };
    // The new rowids must be free when each row is moved, since a rowid is unique in its table.
    // The second case starts from 11 to 14, which the first one left, and none of its targets is
    // among them.
    const std::vector<Caso> casos = {
        {"rowids the reverse of the keys", {{"A1", 14}, {"B2", 13}, {"C3", 12}, {"D4", 11}}},
        {"rowids far apart", {{"A1", 9000000000LL}, {"B2", 5}, {"C3", 70000}, {"D4", 1}}},
    };
    for (const Caso& c : casos) {
        for (const auto& [ref, fila] : c.filas)
            ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET rowid = ? WHERE \"Referencia\" = ?"),
                    {fila, QString::fromUtf8(ref)});
        PeticionListado p = peticion(Articulos, {}, nombres({"Referencia", "Descripcion", "Stock Vendido"}));
        // Stock Vendido is asked for as well, so the test also sees that each calculated figure
        // lands on its own article: 5, 13, 1 and 1 would show at once if rows and figures were
        // paired by position in the table.
        const ResultadoListado r = lista(p);
        EXPECT_EQ(claves(r), nombres({"A1", "B2", "C3", "D4"})) << c.que;
        EXPECT_EQ(columna(r, QStringLiteral("Descripcion")), nombres({"Agua", "Bollo", "Cafe", "O'Brien"})) << c.que;
        EXPECT_EQ(columna(r, QStringLiteral("Stock Vendido")), nombres({"5,00", "13,00", "1,00", "1,00"})) << c.que;
    }
}

// Names cannot be bound as values, so a table, field or order that is not in the catalogue has to
// end the run. Each case changes one thing in a request that would otherwise list all the
// articles.
TEST_F(Listados, NamesOutsideTheCatalogueAndBadDatesEndTheRun)
{
    struct Caso {
        const char* que;
        std::function<void(PeticionListado&)> cambia;
    };
    const std::vector<Caso> casos = {
        {"unknown table", [](PeticionListado& p) { p.tabla = QStringLiteral("Articulos\" --"); }},
        {"unknown range field", [](PeticionListado& p) { p.rangos[0] = {true, "Stock\" OR 1=1 --", "0", "1"}; }},
        {"unknown order field", [](PeticionListado& p) { p.orden = QStringLiteral("Referencia; DROP TABLE x"); }},
        {"unknown ticked entry",
         [](PeticionListado& p) {
             // Entry and tick are added together, because the two lists must keep the same length;
             // only then is it the unknown name that gets refused.
             p.entradas.append("Nada");
             p.marcadas.append(true);
         }},
        {"nothing ticked", [](PeticionListado& p) { p.marcadas.fill(false); }},
        {"a date bound that is no date", [](PeticionListado& p) { p.rangos[1] = {true, "Fecha Caducidad", "ayer", "1-1-2024"}; }},
    };
    for (const Caso& c : casos) {
        PeticionListado p = peticion(Articulos, {}, nombres({"Referencia"}));
        c.cambia(p);
        try {
            lista(p);
            // Reached only if the run ended without an error. It records the failure and lets the
            // remaining cases go on.
            ADD_FAILURE() << c.que;
        } catch (const ErrorTPV& e) {
            EXPECT_FALSE(e.descripcion().isEmpty()) << c.que;
            // The text must be the program's own message about the request, not an error passed on
            // from the database, hence no mention of SQL in it.
            EXPECT_FALSE(e.descripcion().contains(QLatin1String("SQL"))) << c.que;
        }
    }
    EXPECT_EQ(filas(Articulos), 4);
}

TEST_F(Listados, ColumnsTakeTitleWidthAlignmentSumTagAndOrderArrow)
{
    // Familia is an ordinary stored code, Stock and PVP 1 are summed figures, and the last two
    // names are calculated, so each way of building a column appears once in a single run.
    PeticionListado p = peticion(Articulos, {}, nombres({"Descripcion", "Familia", "Stock", "PVP 1", "Fecha Caducidad",
                                                        "Stock Vendido", "Fecha Ultima Venta"}));
    p.orden = QStringLiteral("Familia");
    const ResultadoListado r = lista(p);
    // A calculated column puts the key first.
    EXPECT_EQ(titulos(r), nombres({"Referencia", "Descripcion", "Familia", "Stock", "PVP 1", "Fecha Caducidad",
                                   "Stock Vendido", "Fecha Ultima Venta"}));
    struct Esperado {
        bool derecha, suma;
        int icono;
    };
    // In column order, with the added Referencia first. Figures are aligned right and summed;
    // texts, dates and codes shown with their name are neither. Only Familia, the order field, has
    // the arrow, with 1 for ascending.
    const Esperado e[] = {{false, false, 0}, {false, false, 0}, {false, false, 1}, {true, true, 0},
                          {true, true, 0},   {false, false, 0}, {true, true, 0},   {false, false, 0}};
    for (int i = 0; i < r.filas.columnas.size(); ++i) {
        const ColumnaListado& c = r.filas.columnas.at(i);
        EXPECT_EQ(c.derecha, e[i].derecha) << qPrintable(c.titulo);
        EXPECT_EQ(c.suma, e[i].suma) << qPrintable(c.titulo);
        EXPECT_EQ(c.icono, e[i].icono) << qPrintable(c.titulo);
    }
    // Familia is the second name ticked, but the key put in front moves it to index 2. The index
    // must follow the final columns, not the ticks.
    EXPECT_EQ(r.columna_orden, 2);
    EXPECT_FALSE(r.ordenada);
    // The widest of the title and the cells, (cm + 0,5) x 567: "9 -  ¡¡ NO EXISTE !! " is 21 characters.
    EXPECT_EQ(r.filas.columnas.at(2).ancho, ancho_columna(0.2 * 21));
    // The title Referencia has 10 characters and the codes below it only 2, so here the title
    // decides the width.
    EXPECT_EQ(r.filas.columnas.at(0).ancho, ancho_columna(0.2 * 10));
    // The bare formula: (1.5 + 0.5) x 567 = 1134.
    EXPECT_EQ(ancho_columna(1.5), 1134);

    // A document listing begins with its number even unticked; a ticket listing only when asked.
    EXPECT_EQ(titulos(lista(peticion(CabFactura, Factura, nombres({"Fecha"})))), nombres({"Numero", "Fecha"}));
    EXPECT_EQ(titulos(lista(peticion(CabTicket, Ticket, nombres({"Fecha"})))), nombres({"Fecha"}));
    // The total has to be worked out for each ticket, so its number comes in as the first column;
    // the date alone, in the line above, does not bring it.
    EXPECT_EQ(titulos(lista(peticion(CabTicket, Ticket, nombres({"Fecha", "Total"})))),
              nombres({"Numero", "Fecha", "Total"}));
}

TEST_F(Listados, CellsShowNamesOfCodesAndTheirOwnForms)
{
    PeticionListado p = peticion(Articulos, {}, nombres({"Referencia", "Familia", "Proveedor 1", "Proveedor 2", "Stock"}));
    ResultadoListado r = lista(p);
    // A code is shown with its name, and family 9, which has no record, keeps the code and says so
    // instead of leaving the cell blank.
    EXPECT_EQ(columna(r, "Familia"),
              nombres({"1 - Bebidas", "2 - Comida", "9 -  ¡¡ NO EXISTE !! ", "1 - Bebidas"}));
    EXPECT_EQ(columna(r, "Proveedor 1").first(), QStringLiteral("1 - Granja"));
    // A supplier 0 is none: it names nothing.
    EXPECT_EQ(columna(r, "Proveedor 2").first(), QString());
    // Stored quantities keep their decimals.
    EXPECT_EQ(columna(r, "Stock"), nombres({"5,00", "2,50", "0,00", "7,00"}));
    // Without the associated names the cells hold the bare code, and the column is then aligned
    // right like a number.
    p.asociados = false;
    r = lista(p);
    EXPECT_EQ(columna(r, "Familia"), nombres({"1", "2", "9", "1"}));
    EXPECT_TRUE(r.filas.columnas.at(1).derecha);

    r = lista(peticion(Clientes, {}, nombres({"Codigo", "Codigo Postal"})));
    EXPECT_EQ(columna(r, "Codigo Postal"), nombres({"08001", "00046", "00000"}));

    // A customer's zone or agent 0 is none, as an article's family 0; a missing one is said so.
    inserta_parte(QStringLiteral("Zonas"), 1, QStringLiteral("Centro"));
    inserta_parte(QStringLiteral("Representantes"), 4, QStringLiteral("Luis"));
    // This gives Ana zone 1 and agent 2, and Bea zone 3 and agent 4. Only zone 1 and agent 4
    // exist, so each column has one name found and one missing. The next update sets both codes of
    // Carla to 0.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Zona\" = \"Codigo\" * 2 - 1, \"Representante\" = "
                                         "\"Codigo\" * 2"));
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Zona\" = 0, \"Representante\" = 0 WHERE \"Codigo\" = 3"));
    r = lista(peticion(Clientes, {}, nombres({"Codigo", "Zona", "Representante"})));
    EXPECT_EQ(columna(r, "Zona"), nombres({"1 - Centro", "3 -  ¡¡ NO EXISTE !! ", ""}));
    EXPECT_EQ(columna(r, "Representante"), nombres({"2 -  ¡¡ NO EXISTE !! ", "4 - Luis", ""}));

    // One row with the special forms together: only the time out of a full date and time, currency
    // 1 as its name, the customer with its name, and a text left as it is.
    r = lista(peticion(CabTicket, Ticket, nombres({"Numero", "Hora", "Moneda", "Cliente", "Forma de Pago"})));
    EXPECT_EQ(r.filas.filas.at(0), nombres({"1", "09:05:07", "Pesetas", "1 - Ana", "Efectivo"}));

    // The book of issued invoices names the customer with its tax number.
    PeticionListado libro = peticion(CabFactura, Factura, nombres({"Numero", "Cliente"}));
    // This model changes the customer's cell: the name and tax number replace the code. For the
    // unknown customer 7 the missing text takes the name's place and the number stays empty.
    libro.modelo = 8501;
    EXPECT_EQ(columna(lista(libro), "Cliente"),
              nombres({"Ana.NIF:11A", "Ana.NIF:11A", "Bea.NIF:22B", " ¡¡ NO EXISTE !! .NIF:"}));
}

TEST_F(Listados, SizeTableShowsTheArticleOncePerRun)
{
    // A1 returns after B2 on purpose of the run rule: the article is blanked only while it repeats
    // the row just above, not whenever it was seen before.
    const char* filas[][2] = {{"A1", "S"}, {"A1", "M"}, {"A1", "L"}, {"B2", "S"}, {"A1", "XL"}};
    int linea = 0;
    for (const auto& f : filas)
        inserta(QStringLiteral("Articulos por Tallas"),
                {{"Articulo", f[0]}, {"Linea", ++linea}, {"Talla", f[1]}, {"Cantidad", 1}});
    PeticionListado p = peticion(QStringLiteral("Articulos por Tallas"), {}, nombres({"Articulo", "Talla"}));
    // Ordering by the line number keeps the rows as written above. Ordered by article, the last A1
    // would join the first three and there would be a single run.
    p.orden = QStringLiteral("Linea");
    EXPECT_EQ(columna(lista(p), "Articulo"), nombres({"A1 - Agua", "", "", "B2 - Bollo", "A1 - Agua"}));
    p.asociados = false;
    EXPECT_EQ(columna(lista(p), "Articulo"), nombres({"A1", "", "", "B2", "A1"}));
}

TEST_F(Listados, SumsAndDashesWithAndWithoutTwoCurrencies)
{
    PeticionListado p = peticion(Articulos, {}, nombres({"Referencia", "Stock", "PVP 1"}));
    p.sumas = true;
    ResultadoListado r = lista(p);
    // Columns that are not summed keep an empty text, so dashes and sums have one entry per column
    // and can be read by column index.
    EXPECT_EQ(r.guiones, QStringList({"", QString(15, '-'), QString(15, '-')}));
    // Stock adds 5 + 2.5 + 0 + 7 = 14.5, and the prices add 1.5 + 1000 + 2 + 1000.5 = 2004.
    EXPECT_EQ(r.sumas, nombres({"", "14,50", "2.004,00"}));
    // The column is at least as wide as its dashes.
    EXPECT_GE(r.filas.columnas.at(1).ancho, ancho_columna(0.2 * 15));

    // The program's setting and the request's own option are both turned on for this run. Only the
    // price is an amount: its cells and sum gain a second figure in brackets and its dashes double
    // to 30, while the stock keeps one figure and 15.
    vp().MonedaDual = true;
    p.dual = true;
    r = lista(p);
    EXPECT_EQ(r.guiones, QStringList({"", QString(15, '-'), QString(30, '-')}));
    EXPECT_EQ(r.sumas.at(1), QStringLiteral("14,50"));
    EXPECT_TRUE(r.sumas.at(2).startsWith(QLatin1String("2.004,00 ("))) << qPrintable(r.sumas.at(2));
    EXPECT_TRUE(columna(r, "PVP 1").first().startsWith(QLatin1String("1,50 (")));

    p.sumas = false;
    r = lista(p);
    EXPECT_TRUE(r.guiones.isEmpty());
    EXPECT_TRUE(r.sumas.isEmpty());

    // No rows: zero sums under the summed columns.
    p.sumas = true;
    // No stock reaches 100, so the listing is empty, yet the sums must still have their entries,
    // with zeros where something would have been added.
    p.rangos[0] = {true, "Stock", "100", "200"};
    r = lista(p);
    EXPECT_TRUE(r.filas.filas.empty());
    EXPECT_EQ(r.contador, QStringLiteral("Articulos listados: 0"));
    EXPECT_EQ(r.sumas.at(1), QStringLiteral("0,00"));
}

// Every calculated name of a table, and every totals component of a document type, gives in the
// listing what its one-record form gives for that record.
TEST_F(Listados, CalculatedAndTotalsColumnsEqualTheirOneRecordForms)
{
    struct Caso {
        QString tabla, tabla2;
    };
    // One table of each sort: articles, customers and families with calculated names only, and two
    // kinds of document that also offer totals components. Each must offer at least one name, or
    // the loops below would pass without comparing anything.
    const Caso casos[] = {{Articulos, {}}, {Clientes, {}}, {QStringLiteral("Familias"), {}}, {CabFactura, Factura},
                          {CabTicket, Ticket}};
    for (const Caso& c : casos) {
        const QStringList calc = calculados_listado(c.tabla, c.tabla2);
        ASSERT_FALSE(calc.isEmpty()) << qPrintable(c.tabla);
        const ResultadoListado r = lista(peticion(c.tabla, c.tabla2, calc));
        const QStringList t = titulos(r);
        for (size_t f = 0; f < r.filas.filas.size(); ++f) {
            // The one-record forms are asked with the key kept for the row, so a figure placed on
            // the wrong row fails as surely as a wrong figure.
            const QVariant clave = r.filas.claves.at(f);
            for (const QString& n : calc) {
                const int col = int(t.indexOf(n));
                ASSERT_GE(col, 0) << qPrintable(n);
                QString esperado;
                // Totals components exist only for documents, and come from the stored type name
                // and number; all the rest goes through the calculated fields with the table and
                // key. Sending a name to the wrong one would compare unrelated things.
                if (!c.tabla2.isEmpty() && es_componente_total(n))
                    esperado = componente_total(base_datos(), c.tabla2, clave.toInt(), n);
                else
                    esperado = valor_campo_calculado(base_datos(), c.tabla, clave, n);
                // Amounts are shown again with the principal currency's decimals.
                if (es_componente_total(n) || tipo_campo_calculado(n) == QLatin1String("importe"))
                    EXPECT_DOUBLE_EQ(a_doble(r.filas.filas.at(f).at(col)), a_doble(esperado))
                        << qPrintable(c.tabla) << " " << qPrintable(clave.toString()) << " " << qPrintable(n);
                else
                    EXPECT_EQ(r.filas.filas.at(f).at(col), esperado)
                        << qPrintable(c.tabla) << " " << qPrintable(clave.toString()) << " " << qPrintable(n);
            }
        }
    }
    // A figure really computed, not zeros everywhere: invoice 1 is 2 x 10 + 5,55.
    const ResultadoListado r = lista(peticion(CabFactura, Factura, nombres({"Suma Bruto", "Tickets Incluidos"})));
    EXPECT_EQ(columna(r, "Suma Bruto").first(), QStringLiteral("25,55"));
    // Invoice 2 has tickets 5 and 6 linked to it in SetUp. The cell is a list of numbers joined by
    // a comma, not the decimal 5.6.
    EXPECT_EQ(columna(r, "Tickets Incluidos").at(1), QStringLiteral("5,6"));
}

// The fourth range: amounts compared as typed, quantities, dates, the text of included tickets;
// a row it drops counts neither in the sums nor in the counter.
TEST_F(Listados, FourthRangeDropsRowsOutsideItsBounds)
{
    struct Caso {
        const char* campo;
        const char* desde;
        const char* hasta;
        QStringList esperado;
    };
    // Totals: 1 -> 25,55 + VAT 3,59 = 29,14 (20 x 16% = 3,2; 5,55 x 7% = 0,39); 2 -> 15 + 0,60 = 15,60;
    // 3 -> 4 + 0,64 = 4,64; 4 -> 3 + 0,48 = 3,48.
    const std::vector<Caso> casos = {
        {"Suma Bruto", "1,5", "3,5", nombres({"4"})},
        {"Suma Bruto", "3,5", "3,99", nombres({})},
        {"Suma Bruto", "4", "30", nombres({"1", "2", "3"})},
        {"Total", "15,6", "15,6", nombres({"2"})},
        {"Pendiente Cobro", "4,6", "4,7", nombres({"3"})},
        {"Tickets Incluidos", "5", "5,9", nombres({"2"})},
        {"Fecha", "01-03-2024", "02-03-2024", nombres({"1", "2", "3", "4"})},  // a stored field: no filter
        {"Coste", "3", "4", nombres({"1", "3"})},
    };
    for (const Caso& c : casos) {
        PeticionListado p = peticion(CabFactura, Factura,
                                     nombres({"Suma Bruto", "Total", "Pendiente Cobro", "Tickets Incluidos", "Coste"}));
        p.sumas = true;
        // Index 3 is the fourth range. It is checked against figures worked out for each row,
        // unlike the first three, which range over stored fields.
        p.rangos[3] = {true, QString::fromUtf8(c.campo), QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)};
        const ResultadoListado r = lista(p);
        EXPECT_EQ(claves(r), c.esperado) << c.campo << " " << c.desde;
        EXPECT_EQ(r.contador, QStringLiteral("Facturas de Venta listados: %1").arg(c.esperado.size())) << c.campo;
        // The expected sum is added up from the cells that were listed, so a dropped row whose
        // amount had already been added would show as a difference. With no rows both sides are
        // zero.
        double suma = 0;
        for (const QString& t : columna(r, "Suma Bruto"))
            suma += a_doble(t);
        EXPECT_DOUBLE_EQ(a_doble(r.sumas.at(int(titulos(r).indexOf("Suma Bruto")))), suma) << c.campo;
    }
    // A calculated name that is not ticked filters nothing.
    PeticionListado p = peticion(CabFactura, Factura, nombres({"Total"}));
    p.rangos[3] = {true, "Coste", "100", "200"};
    EXPECT_EQ(lista(p).filas.filas.size(), 4u);

    // Quantities and dates of the articles.
    PeticionListado a = peticion(Articulos, {}, nombres({"Stock Vendido", "Fecha Ultima Venta"}));
    // A1 has sold exactly 5, so the upper bound is included; B2 with 13 and the other two with 1
    // are out.
    a.rangos[3] = {true, "Stock Vendido", "4,5", "5"};
    EXPECT_EQ(claves(lista(a)), nombres({"A1"}));
    // Last sales: A1 and C3 on 3 March with invoice 3, B2 on 2 March with invoice 2, D4 on 4 March
    // with invoice 4, one day past the range.
    a.rangos[3] = {true, "Fecha Ultima Venta", "02-03-2024", "03-03-2024"};
    EXPECT_EQ(claves(lista(a)), nombres({"A1", "B2", "C3"}));
}

TEST_F(Listados, RiskModelsListOnlyBalancesAboveTheLimit)
{
    // Ana owes invoices 1 and 2; Bea invoice 3; Carla nothing.
    const auto saldo = [](int c) { return a_doble(valor_campo_calculado(base_datos(), Clientes, c, "Saldo Actual")); };
    // The case of a balance equal to the limit needs a real balance. If Ana owed nothing, the
    // checks below would say little, so the test stops here.
    ASSERT_GT(saldo(1), 0);
    actualiza(1, saldo(1));         // equal: not listed
    actualiza(2, saldo(2) - 0.01);  // above by a cent: listed
    actualiza(3, -1);               // nothing owed, limit below zero: listed
    // The limit is compared whether or not its column is ticked. Ticking it may change the columns
    // but not the customers listed.
    for (bool con_riesgo : {true, false}) {
        PeticionListado p = peticion(Clientes, {}, con_riesgo ? nombres({"Codigo", "Riesgo", "Saldo Actual"})
                                                              : nombres({"Codigo", "Saldo Actual"}));
        p.modelo = 8202;
        p.sumas = true;
        const ResultadoListado r = lista(p);
        EXPECT_EQ(claves(r), nombres({"2", "3"})) << con_riesgo;
        EXPECT_EQ(r.contador, QStringLiteral("Clientes listados: 2"));
        // Ana is dropped by the model, and her balance must not stay in the sum. Saldo Actual is
        // the last column in both requests, which is why last() finds its sum.
        EXPECT_DOUBLE_EQ(a_doble(r.sumas.last()), saldo(2) + saldo(3));
    }
}

TEST_F(Listados, RankingsPadTheirFigureAndSortDescending)
{
    PeticionListado p = peticion(Articulos, {}, nombres({"Referencia", "Descripcion", "Stock Vendido"}));
    p.modelo = 8901;
    p.sumas = true;
    ResultadoListado r = lista(p);
    // Sold: A1 2 + 3, B2 1 + 12, C3 1, D4 1.
    EXPECT_EQ(columna(r, "Stock Vendido"), nombres({"00000005", "00000013", "00000001", "00000001"}));
    EXPECT_EQ(r.columna_orden, 2);
    // The rows above still come in article order, 5 before 13. The ranking is told to the caller
    // by the column, the direction and the ordered mark, with arrow 2 for descending where an
    // ascending listing has 1.
    EXPECT_TRUE(r.descendente);
    EXPECT_TRUE(r.ordenada);
    EXPECT_EQ(r.filas.columnas.at(2).icono, 2);
    EXPECT_EQ(r.filas.columnas.at(0).icono, 0);
    // The sum is shown as a normal quantity, without the zeros of its cells: 5 + 13 + 1 + 1 = 20.
    EXPECT_EQ(r.sumas.at(2), QStringLiteral("20,00"));
    // The progress goes up to 100 and never back.
    std::vector<int> pasos;
    ejecuta_listado(base_datos(), p, mide, [&pasos](int v) { pasos.push_back(v); });
    ASSERT_FALSE(pasos.empty());
    EXPECT_TRUE(std::is_sorted(pasos.begin(), pasos.end()));
    EXPECT_EQ(pasos.back(), 100);

    PeticionListado c = peticion(Clientes, {}, nombres({"Codigo", "Importe Total Facturas"}));
    c.modelo = 8902;
    r = lista(c);
    const QStringList importes = columna(r, "Importe Total Facturas");
    ASSERT_EQ(importes.size(), 3);
    // Amounts take twelve characters: nine digits, the comma and two decimals. Carla has no
    // invoices and still gets the full width, or her cell would not sort with the others.
    EXPECT_EQ(importes.at(2), QStringLiteral("000000000,00"));
    EXPECT_EQ(importes.at(0).size(), 12);
    // Read back as a number, the padded text must give the same amount as the one-record form; the
    // zeros in front are only for sorting.
    EXPECT_DOUBLE_EQ(a_doble(importes.at(0)), a_doble(valor_campo_calculado(base_datos(), Clientes, 1, "Importe Total Facturas")));
    EXPECT_GT(importes.at(0), importes.at(1));  // text order is number order
}

// A run reads on the caller's connection: its calculated columns see the lines that connection
// has written and not yet committed, each column alike.
TEST_F(Listados, CalculatedColumnsSeeTheCallersUncommittedWork)
{
    QSqlDatabase db = base_datos();
    ASSERT_TRUE(db.transaction());
    // Ticket 2 exists only inside this transaction. Its price has the 16% inside: 2.32 / 1.16 = 2,
    // so 4 units add 8 to C3.
    inserta(CabTicket, {{"Numero", 2}, {"Fecha", QDate(2024, 3, 5)}, {"Moneda", 2}});
    inserta(QStringLiteral("Lineas Tickets de Venta"),
            {{"Numero", 2}, {"Linea", 1}, {"Articulo", "C3"}, {"Cantidad", 4}, {"Precio", 2.32}, {"IVA", 16}});
    const ResultadoListado r =
        lista(peticion(Articulos, {}, nombres({"Referencia", "Stock Vendido", "Importe Total Ventas", "Beneficio Actual"})));
    // Undone before the checks, because an ASSERT that fails leaves the test at once and would
    // leave the transaction open.
    db.rollback();
    // C3: invoice 3 sold 1 at 2,50; the open ticket 4 at 2,32 with its 16% in the price.
    ASSERT_EQ(claves(r).indexOf(QStringLiteral("C3")), 2);
    EXPECT_EQ(columna(r, "Stock Vendido").at(2), QStringLiteral("5,00"));
    // The invoice's 1 x 2.50 and the open ticket's 4 x 2 make 10.50. The profit below is the same
    // figure: the unit cost kept on the invoice line is not taken off it.
    EXPECT_EQ(columna(r, "Importe Total Ventas").at(2), QStringLiteral("10,50"));
    EXPECT_EQ(columna(r, "Beneficio Actual").at(2), QStringLiteral("10,50"));
}

TEST(ListadosNombres, OfferedNamesAndKinds)
{
    // This test opens no company, so it starts from default variables instead of what an earlier
    // test may have set; each case then chooses the serie B mode.
    vp() = {};
    struct Caso {
        const char* tabla;
        const char* tabla2;
        bool serie_b;
        int cuantos;
        const char* ultimo;
    };
    // Serie B adds four names to customers, cash registers and articles. For Cajas they include
    // the last one, so the final name changes too; for the other two the final name stays. A table
    // with no calculated names gives an empty list rather than an error.
    const Caso casos[] = {
        {"Clientes", "", false, 12, "Importe Primera Factura"},
        {"Clientes", "", true, 16, "Importe Primera Factura"},
        {"Cajas", "", false, 15, "Importe Total Gastos"},
        {"Cajas", "", true, 19, "Importe Total Pagos Notas Compra"},
        {"Dependientes", "", true, 9, "Importe Primer Ticket"},
        {"Articulos", "", false, 12, "Valor Promedio"},
        {"Articulos", "", true, 16, "Valor Promedio"},
        {"Ofertas", "", true, 0, ""},
        {"Cabecera Facturas de Venta", "Facturas de Venta", true, 24, "Tickets Incluidos"},
        {"Cabecera Tickets de Venta", "Tickets de Venta", true, 16, "Pendiente Cobro"},
        {"Cabecera Albaranes de Compra", "Albaranes de Compra", true, 10, "Total"},
    };
    for (const Caso& c : casos) {
        vp().ModoBActivo = c.serie_b;
        const QStringList n = calculados_listado(QString::fromUtf8(c.tabla), QString::fromUtf8(c.tabla2));
        EXPECT_EQ(n.size(), c.cuantos) << c.tabla << c.serie_b;
        // For the empty list this asks for index -1, and value() then gives an empty text, which
        // is what the case without names expects.
        EXPECT_EQ(n.value(n.size() - 1), QString::fromUtf8(c.ultimo)) << c.tabla;
    }
    // Names are matched exactly: small letters, or "No" written for "Nº", give no kind. Totals
    // components give none either, which is why the comparison of columns tests for them apart.
    // Tickets Incluidos counts as "fecha" although it holds a list of numbers.
    const std::pair<const char*, const char*> tipos[] = {
        {"Saldo Actual", "importe"},   {"RE 0.5%", "importe"},     {"Nº Total Facturas", "cantidad"},
        {"Stock Vendido", "cantidad"}, {"Tickets Incluidos", "fecha"}, {"Fecha Primer Ticket", "fecha"},
        {"Suma Bruto", ""},            {"Total", ""},              {"Importe Dto. PP", ""},
        {"Ultimo Precio Compra", ""},  {"No Total Facturas", ""},   {"saldo actual", ""},
    };
    for (const auto& [nombre, tipo] : tipos)
        EXPECT_EQ(tipo_campo_calculado(QString::fromUtf8(nombre)), QString::fromUtf8(tipo)) << nombre;
}

TEST_F(Listados, StoredFieldsOfferedAndTheirRangeBoxes)
{
    const QStringList factura = campos_listado(base_datos(), CabFactura);
    EXPECT_EQ(factura.first(), QStringLiteral("Numero"));
    // Gastos and Portes are held back for the invoice header only: the same name Portes is still
    // offered for customers. The line number of the size table is not offered either, though a
    // listing may be ordered by it.
    EXPECT_FALSE(factura.contains("Gastos"));
    EXPECT_FALSE(factura.contains("Portes"));
    EXPECT_TRUE(campos_listado(base_datos(), Clientes).contains("Portes"));
    EXPECT_FALSE(campos_listado(base_datos(), QStringLiteral("Articulos por Tallas")).contains("Linea"));

    struct Caso {
        QString tabla;
        const char* campo;
        TipoCampoRango tipo;
        int longitud;
    };
    // The length follows the type for yes/no, dates and numbers: 2 for Si or No, 10 for a date
    // such as 01-03-2024, and 9 for whole and decimal numbers alike. For texts it depends on the
    // field, 13 for the article code and 0 for the remarks.
    const Caso casos[] = {
        {CabFactura, "Facturado", TipoCampoRango::SiNo, 2},   {CabFactura, "Fecha", TipoCampoRango::Fecha, 10},
        {CabFactura, "Cliente", TipoCampoRango::Entero, 9},   {Articulos, "Stock", TipoCampoRango::Decimal, 9},
        {Articulos, "Referencia", TipoCampoRango::Texto, 13}, {CabFactura, "Observaciones", TipoCampoRango::Texto, 0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(tipo_campo_rango(base_datos(), c.tabla, c.campo), c.tipo) << c.campo;
        EXPECT_EQ(longitud_campo(base_datos(), c.tabla, c.campo), c.longitud) << c.campo;
    }
    // A field the table does not have raises the program's error instead of returning a length, so
    // it cannot be mistaken for the 0 of a text field.
    EXPECT_THROW(longitud_campo(base_datos(), Articulos, "Nada"), ErrorTPV);
}

}  // namespace
}  // namespace tpv
