// Ticket totals from the shown lines: amounts worked back from tax-inclusive prices to one base
// per rate in the order the rates appear, the prompt-payment discount taken off each base, the
// total as the totals engine keeps it (the net after every discount), and the change. Only the
// rates of lines in use have a row: the empty line at the end gives none.
#include "rules/documentos/totales_ticket.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/totales.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <random>

namespace tpv {
namespace {

const LineaTicket Vacia{};

struct Fila {
    QString base, tipo, cuota;
    bool operator==(const Fila&) const = default;
};

std::vector<Fila> filas(const TotalesTicket& t)
{
    std::vector<Fila> r;
    for (const BaseTicket& b : t.bases)
        r.push_back({b.texto_base, b.texto_tipo, b.texto_cuota});
    return r;
}

void PrintTo(const Fila& f, std::ostream* os)
{
    *os << "{" << f.base.toStdString() << " | " << f.tipo.toStdString() << " | " << f.cuota.toStdString() << "}";
}

struct Caso {
    const char* nombre;
    std::vector<LineaTicket> lineas;
    QString pronto_pago;
    std::vector<QString> importes;
    QString bruto, dtos, pp, neto;
    std::vector<Fila> bases;
    QString suma_bases, suma_iva, total;
};

TEST(TotalesTicket, BasesByRateAndTheTotalComeFromWhatIsShown)
{
    const std::vector<Caso> casos = {
        {"una linea y la fila vacia del final, que no da fila de base",
         {{"1", "11,60", "", "16"}, Vacia},
         "",
         {"11,60", "0,00"},
         "11,60", "0,00", "0,00", "11,60",
         {{"10,00", "16", "1,60"}},
         "10,00", "1,60", "11,60"},
        {"solo la fila vacia: ninguna base",
         {Vacia},
         "",
         {"0,00"},
         "0,00", "0,00", "0,00", "0,00",
         {},
         "0,00", "0,00", "0,00"},
        {"dos tipos en el orden en que aparecen; el tipo 0 comparte cubo con la fila vacia y queda fuera de la base",
         {{"2", "1,07", "", "7"}, {"1", "11,60", "", "16"}, {"3", "1", "", "0"}, {"1", "2,14", "", "7"}, Vacia},
         "",
         {"2,14", "11,60", "3,00", "2,14", "0,00"},
         "18,88", "0,00", "0,00", "18,88",
         {{"4,00", "7", "0,28"}, {"10,00", "16", "1,60"}, {"3,00", "0", "0,00"}},
         "14,00", "1,88", "18,88"},
        {"linea exenta con pronto pago",
         {{"1", "12,10", "", "21"}, {"2", "5", "", "0"}, Vacia},
         "10",
         {"12,10", "10,00", "0,00"},
         "22,10", "0,00", "2,21", "19,89",
         {{"9,00", "21", "1,89"}, {"9,00", "0", "0,00"}},
         "9,00", "1,89", "19,89"},
        {"descuento de pronto pago sobre cada base",
         {{"1", "11,60", "", "16"}},
         "10",
         {"11,60"},
         "11,60", "0,00", "1,16", "10,44",
         {{"9,00", "16", "1,44"}},
         "9,00", "1,44", "10,44"},
        {"descuento de linea y tipo con decimales",
         {{"2,5", "10", "10", "7,5"}},
         "",
         {"22,50"},
         "25,00", "2,50", "0,00", "22,50",
         {{"20,93", "7,5", "1,57"}},
         "20,93", "1,57", "22,50"},
        {"un abono da importes y bases negativos",
         {{"-2", "5,80", "", "16"}},
         "",
         {"-11,60"},
         "-11,60", "0,00", "0,00", "-11,60",
         {{"-10,00", "16", "-1,60"}},
         "-10,00", "-1,60", "-11,60"},
        {"texto que no es un numero cuenta como 0",
         {{"abc", "3", "-", "x"}},
         "",
         {"0,00"},
         "0,00", "0,00", "0,00", "0,00",
         {{"0,00", "0", "0,00"}},
         "0,00", "0,00", "0,00"},
        {"el total es el neto cobrado, aunque base y cuota mostradas sumen un centimo menos",
         {{"1", "1,00", "", "16"}},
         "3",
         {"1,00"},
         "1,00", "0,00", "0,03", "0,97",
         {{"0,83", "16", "0,13"}},
         "0,83", "0,13", "0,97"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TotalesTicket t = calcula_totales_ticket(c.lineas, c.pronto_pago, false);
        EXPECT_EQ(t.importes, c.importes);
        EXPECT_EQ(t.suma_bruto, c.bruto);
        EXPECT_EQ(t.dtos_lineales, c.dtos);
        EXPECT_EQ(t.importe_pronto_pago, c.pp);
        EXPECT_EQ(t.suma_neto, c.neto);
        EXPECT_EQ(filas(t), c.bases);
        EXPECT_EQ(t.suma_bases, c.suma_bases);
        EXPECT_EQ(t.suma_iva, c.suma_iva);
        EXPECT_EQ(t.texto_total, c.total);
    }
}

TEST(TotalesTicket, MoreThanTenDifferentRatesEachHaveTheirOwnBase)
{
    std::vector<LineaTicket> lineas;
    for (int tipo = 1; tipo <= 12; ++tipo)
        lineas.push_back({"1", QString::number(100 + tipo), "", QString::number(tipo)});
    const TotalesTicket t = calcula_totales_ticket(lineas, "", false);
    ASSERT_EQ(t.bases.size(), 12u);
    EXPECT_EQ(t.bases.back().texto_tipo, "12");
    EXPECT_EQ(t.bases.back().texto_base, "100,00");
    EXPECT_EQ(t.texto_total, "1.278,00");
}

TEST(TotalesTicket, TheTotalInTheOtherCurrencyAndThePrincipalCurrencysDecimals)
{
    vp().RelacionMonedas = 166.386f;
    // A ticket in euros shows pesetas beside its total.
    EXPECT_EQ(calcula_totales_ticket({{"1", "11,60", "", "16"}}, "", false).total_otra_moneda, "1.930");

    // A company whose principal currency is the peseta: amounts without decimals, the total with
    // the decimals of document totals, and euros beside it.
    vp().MonedaPrincipal = 1;
    vp().DecimalesPesetas = 0;
    vp().DecimalesTotal = 0;
    const TotalesTicket p = calcula_totales_ticket({{"1", "1930", "", "16"}}, "", true);
    EXPECT_EQ(p.importes.front(), "1.930");
    EXPECT_EQ(p.bases.front().texto_base, "1.664");
    EXPECT_EQ(p.bases.front().texto_cuota, "266");
    EXPECT_EQ(p.texto_total, "1.930");
    EXPECT_EQ(p.total_otra_moneda, "11,60");
}

TEST(TotalesTicket, TheChangeShowsInBothCurrenciesAndIsNoneWhenShortOrOnAccount)
{
    vp().RelacionMonedas = 166.386f;
    struct CasoCambio {
        const char* total;
        const char* entrega;
        bool a_cuenta;
        const char* cambio;
        const char* otra;
    };
    const CasoCambio casos[] = {
        {"11,60", "20,00", false, "8,40", "1.398"},
        {"11,60", "11,60", false, "0,00", "0"},
        {"11,60", "10,00", false, "0,00", "0"},  // short: no change, shown as an amount
        {"11,60", "50", true, "0,00", "0"},
        {"-11,60", "0", false, "11,60", "1.930"},
        {"1.250,00", "2.000", false, "750,00", "124.790"},
    };
    for (const CasoCambio& c : casos) {
        SCOPED_TRACE(c.total + std::string(" / ") + c.entrega);
        const CambioTicket r = calcula_cambio_ticket(c.total, c.entrega, c.a_cuenta, false);
        EXPECT_EQ(r.cambio, c.cambio);
        EXPECT_EQ(r.otra_moneda, c.otra);
    }
    EXPECT_EQ(calcula_cambio_ticket("1.930", "2.000", false, true).otra_moneda, "0,42");
    // In pesetas no change has no decimals, in euros beside it two.
    vp().DecimalesTotal = 0;
    const CambioTicket corto = calcula_cambio_ticket("1.930", "1.000", false, true);
    EXPECT_EQ(corto.cambio, "0");
    EXPECT_EQ(corto.otra_moneda, "0,00");
}

// What the window shows while selling and what the engine keeps once the ticket is stored are
// one computation: on tickets generated with quantities that have decimals, refunds, line and
// prompt-payment discounts, several rates (0 among them) and both currencies, the shown total,
// tax base and tax are the stored ticket's "Total Documento", "Base Imponible" and "Importe IVA".
class TicketsGenerados : public prueba::EmpresaAbierta {};

TEST_F(TicketsGenerados, TheWindowAndTheKeptTotalAgree)
{
    vp().MonedaPrincipal = 2;
    std::mt19937 azar(16);
    auto uno_de = [&azar](const auto& valores) { return valores[azar() % std::size(valores)]; };
    const double cantidades[] = {1, 1, 2, 3, 0.5, 1.25, 0.333, -1, 7};
    const double descuentos[] = {0, 0, 0, 5, 10, 12.5, 33.33};
    const double tipos[] = {21, 21, 10, 4, 0, 7.5};
    const double prontos[] = {0, 0, 0, 2, 3.5, 10};
    const int tickets = 300;
    std::vector<std::vector<LineaTicket>> mostradas(tickets + 1);
    std::vector<QString> pronto(tickets + 1);
    std::vector<bool> pesetas(tickets + 1);
    Transaccion tr(base_datos());
    for (int n = 1; n <= tickets; ++n) {
        pesetas[size_t(n)] = n % 10 == 0;
        const int moneda = pesetas[size_t(n)] ? 1 : 2;
        const double pp = uno_de(prontos);
        pronto[size_t(n)] = pp != 0 ? formatea(QVariant(pp), Descuento) : QString();
        inserta(QStringLiteral("Cabecera Tickets de Venta"),
                {{QStringLiteral("Numero"), n}, {QStringLiteral("Moneda"), moneda}, {QStringLiteral("Descuento PP"), pp}});
        const int lineas = 1 + int(azar() % 8);
        for (int f = 1; f <= lineas; ++f) {
            const double cantidad = uno_de(cantidades);
            const double precio = moneda == 1 ? double(1 + azar() % 50000) : double(1 + azar() % 30000) / 100.0;
            const double dto = uno_de(descuentos);
            const double iva = uno_de(tipos);
            inserta(QStringLiteral("Lineas Tickets de Venta"),
                    {{QStringLiteral("Numero"), n}, {QStringLiteral("Linea"), f}, {QStringLiteral("Articulo"), QStringLiteral("A")},
                     {QStringLiteral("Cantidad"), cantidad}, {QStringLiteral("Precio"), precio},
                     {QStringLiteral("Descuento"), dto}, {QStringLiteral("IVA"), iva}});
            mostradas[size_t(n)].push_back({formatea(QVariant(cantidad), Cantidades), formatea(QVariant(precio), moneda),
                                            dto != 0 ? formatea(QVariant(dto), Descuento) : QString(),
                                            formatea(QVariant(float(iva)))});
        }
        mostradas[size_t(n)].push_back(Vacia);  // the grid's empty row at the end
    }
    tr.confirma();
    guarda_totales_todos(base_datos());

    Sentencia s(base_datos(), QStringLiteral("SELECT \"Numero\", \"Total Documento\" FROM \"Cabecera Tickets de Venta\""));
    int vistos = 0;
    while (s.siguiente()) {
        const int n = int(s.entero(0));
        SCOPED_TRACE(n);
        ++vistos;
        const TotalesTicket t = calcula_totales_ticket(mostradas[size_t(n)], pronto[size_t(n)], pesetas[size_t(n)]);
        EXPECT_DOUBLE_EQ(t.total, s.real(1));
        const TotalesDocumento d = calcula_totales_documento(base_datos(), QStringLiteral("Tickets de Venta"), n);
        if (!pesetas[size_t(n)]) {
            // The principal currency is the ticket's: the texts are the stored ticket's components.
            EXPECT_EQ(t.suma_bases, texto_componente(d, QStringLiteral("Base Imponible")));
            EXPECT_EQ(t.suma_iva, texto_componente(d, QStringLiteral("Importe IVA")));
            EXPECT_EQ(t.suma_neto, texto_componente(d, QStringLiteral("Suma Neto")));
        }
        size_t gravados = 0;
        for (const BaseTicket& b : t.bases)
            gravados += b.tipo != 0;
        EXPECT_EQ(gravados, size_t(d.iva.size()));
    }
    EXPECT_EQ(vistos, tickets);
}

}  // namespace
}  // namespace tpv
