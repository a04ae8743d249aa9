// Which records a print run prints (conditions, text search, all, in key order) and the run
// itself (copies in a row, a failing print skipped, stopping between documents).
#include "output/impresion_seleccion.h"

#include "base/error.h"
#include "data/conexion.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

using Numeros = std::vector<std::int32_t>;

// The condition and search tests both expect lists of these five record numbers, so adding or
// changing a row here shifts the expected results of both.
class SeleccionImpresion : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The rows go into the company that the base class prepares, so its SetUp has to run
        // before the first insert.
        EmpresaAbierta::SetUp();
        // Stored out of order: every result comes in key order.
        const struct {
            int numero;
            // A QVariant instead of a QDate, so that record 20 can be stored without a date; the
            // cases expect it to fail both a ">" condition on the date and a search for "-".
            QVariant fecha;
            const char* realizado;
            double comision;
            bool cierre;
        } filas[] = {
            {21, QDate(2005, 1, 2), "Zoe", 0, false},
            {3, QDate(2004, 12, 14), "García López", 2.5, false},
            {15, QDate(2004, 12, 14), "pedro garcia", 1250, false},
            {10, QDate(2004, 12, 15), "MARTA", 0, true},
            {20, QVariant(), "Ana", 10.5, false},
        };
        for (const auto& f : filas)
            inserta(Tabla, {{QStringLiteral("Numero"), f.numero},
                            {QStringLiteral("Fecha"), f.fecha},
                            {QStringLiteral("Realizado por"), QString::fromUtf8(f.realizado)},
                            {QStringLiteral("Comision"), f.comision},
                            {QStringLiteral("Cierre Caja"), f.cierre}});
    }
    const QString Tabla = QStringLiteral("Cabecera Facturas de Venta");
};

TEST(TipoDeTabla, AHeaderTableGivesItsTypeAndAnyOtherTableIsItsOwnType)
{
    // The last case has nothing after the prefix: cutting it would leave an empty type, so the
    // name is expected back unchanged.
    const struct {
        const char* tabla;
        const char* tipo;
    } casos[] = {
        {"Cabecera Facturas de Venta", "Facturas de Venta"},
        {"Cabecera Tickets de Venta", "Tickets de Venta"},
        {"Recibos de Clientes", "Recibos de Clientes"},
        {"Ingresos", "Ingresos"},
        {"Cabecera ", "Cabecera "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(tipo_de_tabla(QString::fromUtf8(c.tabla)), QString::fromUtf8(c.tipo)) << c.tabla;
}

TEST_F(SeleccionImpresion, ConditionsReadTheirValueAsTheFieldsKindAndJoinWithAndOrOr)
{
    using C = CondicionSeleccion;
    // "2,4" is read as 2.4, so 2.5, 10.5 and 1250 pass, while the point in "1.250" groups
    // thousands. A value that cannot be read empties the whole result even under Or: "Numero >=
    // 10" alone would give four records, but with "Fecha = no" beside it none comes back.
    const struct {
        std::vector<C> condiciones;
        // True joins the conditions with Or. ">= 10" and "<= 20" give 10, 15 and 20 under And, but
        // all five records under Or, since 3 meets the second and 21 the first.
        bool con_o;
        Numeros esperados;
    } casos[] = {
        {{}, false, {3, 10, 15, 20, 21}},
        {{{"Numero", ">=", "10"}, {"Numero", "<=", "20"}}, false, {10, 15, 20}},
        {{{"Numero", ">=", "10"}, {"Numero", "<=", "20"}}, true, {3, 10, 15, 20, 21}},
        {{{"Numero", "<", "10"}}, true, {3}},
        {{{"Numero", "<>", "15"}}, false, {3, 10, 20, 21}},
        // Texts compare as the database compares them: capitals and accents alike.
        {{{"Realizado por", "=", "garcia lopez"}}, false, {3}},
        {{{"Realizado por", "<>", "marta"}}, false, {3, 15, 20, 21}},
        {{{"Realizado por", "=", "O'Brien\"; DROP"}}, false, {}},
        // Dates typed day first, with either separator and a short year.
        {{{"Fecha", "=", "14-12-2004"}}, false, {3, 15}},
        {{{"Fecha", ">", "14/12/04"}}, false, {10, 21}},
        {{{"Comision", ">", "2,4"}}, false, {3, 15, 20}},
        {{{"Comision", "=", "1.250"}}, false, {15}},
        // A value that is not of the field's kind selects nothing.
        {{{"Numero", "=", "abc"}}, false, {}},
        {{{"Numero", "=", ""}}, false, {}},
        {{{"Fecha", "=", ""}}, false, {}},
        {{{"Fecha", "=", "32-12-2004"}}, false, {}},
        {{{"Numero", ">=", "10"}, {"Fecha", "=", "no"}}, true, {}},
        // Only names the file has and the offered operators reach the query.
        {{{"Nada", "=", "1"}}, false, {}},
        {{{"Numero\" OR 1=1 --", "=", "1"}}, false, {}},
        {{{"Numero", "LIKE", "1"}}, false, {}},
    };
    for (const auto& c : casos) {
        QStringList texto;
        // The conditions are spelled out only for the failure message, because the cases carry no
        // name of their own.
        for (const C& x : c.condiciones)
            texto << x.campo + QLatin1Char(' ') + x.operador + QLatin1Char(' ') + x.valor;
        EXPECT_EQ(registros_seleccion(base_datos(), Tabla, c.condiciones, c.con_o), c.esperados)
            << texto.join(c.con_o ? QStringLiteral(" O ") : QStringLiteral(" Y ")).toStdString();
    }
    // Some conditions above carry quotes and SQL words in their names and values; the table must
    // still hold its five rows after them.
    EXPECT_EQ(filas(Tabla), 5);
}

TEST_F(SeleccionImpresion, ATableOutsideTheCatalogueOrMissingFromTheFileReadsNothing)
{
    EXPECT_EQ(registros_seleccion(base_datos(), QStringLiteral("Cabecera Facturas de Venta; DROP")), Numeros{});
    // From here the name is the same kind of header table as before but nothing stands behind it
    // in the file, and both entry points must answer with an empty list instead of throwing.
    prueba::quita_tabla(prueba::ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Cabecera Notas de Venta"));
    EXPECT_EQ(registros_seleccion(base_datos(), QStringLiteral("Cabecera Notas de Venta")), Numeros{});
    // An empty text matches every record of a table that exists, so the empty result here comes
    // from the missing table and not from the text.
    EXPECT_EQ(registros_busqueda(base_datos(), QStringLiteral("Cabecera Notas de Venta"), QStringLiteral("Numero"),
                                 {}, ModoBusqueda::Contiene, false),
              Numeros{});
}

TEST_F(SeleccionImpresion, ASearchComparesTheShownValueWithTheTypedText)
{
    const ModoBusqueda E = ModoBusqueda::EmpiezaPor, C = ModoBusqueda::Contiene, T = ModoBusqueda::TerminaPor;
    // The comparison is made on text even for numbers: "1" as a beginning finds 10 and 15 but not
    // 21. The last case shows that an unknown field gives nothing, although an empty text matches
    // everything in the other fields.
    const struct {
        const char* campo;
        const char* texto;
        ModoBusqueda modo;
        bool mayusculas;
        Numeros esperados;
    } casos[] = {
        {"Realizado por", "GARC", E, false, {3}},
        {"Realizado por", "garc", E, true, {}},
        {"Realizado por", "Garc", E, true, {3}},
        // Capitals are alike without "Mayus/Minus", accents never.
        {"Realizado por", "garcia", C, false, {15}},
        {"Realizado por", "MARTA", C, false, {10}},
        {"Realizado por", "rta", C, false, {10}},
        {"Realizado por", "a", C, false, {3, 10, 15, 20}},
        {"Realizado por", "ana", T, false, {20}},
        {"Realizado por", "MARTAS", T, false, {}},
        {"Realizado por", "XYZ", C, false, {}},
        // Dates day first, whole amounts grouped, yes/no fields "Si" or "No"; an empty field
        // is the empty text.
        {"Fecha", "14-12", E, false, {3, 15}},
        {"Fecha", "2005", T, false, {21}},
        {"Fecha", "-", C, false, {3, 10, 15, 21}},
        {"Comision", "1.250", C, false, {15}},
        {"Comision", "2,5", E, false, {3}},
        {"Cierre Caja", "si", E, false, {10}},
        {"Numero", "1", E, false, {10, 15}},
        // An empty text matches every record in every mode.
        {"Realizado por", "", E, true, {3, 10, 15, 20, 21}},
        {"Fecha", "", C, false, {3, 10, 15, 20, 21}},
        {"Realizado por", "", T, false, {3, 10, 15, 20, 21}},
        {"Nada", "", C, false, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(registros_busqueda(base_datos(), Tabla, QString::fromUtf8(c.campo), QString::fromUtf8(c.texto), c.modo,
                                     c.mayusculas),
                  c.esperados)
            << c.campo << " / " << c.texto << " / " << int(c.modo) << " / " << c.mayusculas;
}

TEST(CopiasImpresion, AnEmptyBoxOrZeroMeansOneCopy)
{
    const struct {
        const char* texto;
        int copias;
    } casos[] = {{"", 1}, {"0", 1}, {"00", 1}, {"1", 1}, {"3", 3}, {"12", 12}, {"99", 99}};
    for (const auto& c : casos)
        EXPECT_EQ(copias_de_texto(QString::fromUtf8(c.texto)), c.copias) << c.texto;
}

TEST(RunDeImpresion, EachRecordIsPrintedItsCopiesInARowAndAFailingPrintIsSkipped)
{
    Numeros impresos;
    bool fallado = false;
    QStringList avances;
    // Two records of three copies make six documents. The fourth, the first copy of record 2,
    // throws and is not tried again, so 2 is listed twice; the result is still 6 because it counts
    // the documents gone through, not those printed.
    const int hechas = imprime_registros(
        {1, 2}, 3,
        [&](std::int32_t n) {
            // The flag lets only the first attempt at record 2 fail, which shows that the run goes
            // on with the other copies of the same record.
            if (n == 2 && !fallado) {
                fallado = true;
                throw ErrorTPV(482, QStringLiteral("Error de impresora"));
            }
            impresos.push_back(n);
        },
        [&](int h, int total) {
            // Receives the documents done so far, before each one and once more at the end, hence
            // seven steps for six documents. Returning true lets the run continue.
            avances << QStringLiteral("%1/%2").arg(h).arg(total);
            return true;
        });
    EXPECT_EQ(impresos, (Numeros{1, 1, 1, 2, 2}));
    EXPECT_EQ(hechas, 6);
    EXPECT_EQ(avances, (QStringList{"0/6", "1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
}

TEST(RunDeImpresion, StoppingBetweenDocumentsPrintsNothingMore)
{
    const Numeros todos{7, 7, 8, 8, 9, 9};
    // 0 stops before the first document, because the callback is asked with h = 0 before anything
    // is printed; 1 stops between the two copies of 7; 4 stops between records 8 and 9.
    for (int parar : {0, 1, 4}) {
        Numeros impresos;
        const int hechas = imprime_registros(
            {7, 8, 9}, 2, [&](std::int32_t n) { impresos.push_back(n); }, [&](int h, int) { return h < parar; });
        EXPECT_EQ(hechas, parar);
        EXPECT_EQ(impresos, Numeros(todos.begin(), todos.begin() + parar));
    }
    Numeros impresos;
    // Zero copies still print the record once, and the progress callback may be left out.
    EXPECT_EQ(imprime_registros({5}, 0, [&](std::int32_t n) { impresos.push_back(n); }), 1);
    EXPECT_EQ(impresos, Numeros{5});
}

}  // namespace
}  // namespace tpv
