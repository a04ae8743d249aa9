// The offer rule: fixed price, discount and quantity deals, limited to a period of days or a
// weekday, with its message line, with and without tax, applied again as the quantity goes up
// and down; and the same rule over a company file (the customer's tariff, the article's tax,
// an offer since deleted).
#include "rules/maestros/ofertas.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <vector>

namespace tpv {
namespace {

// The builders below start from a default Oferta and set one kind of deal, so a case exercises a
// single rule at a time. The helpers that add a period, a weekday or a message take the offer by
// value and return the changed copy, which lets them nest: con_mensaje(en_dia(importe(5), 7),
// ...).
Oferta importe(double v)
{
    Oferta o;
    o.codigo = 1;
    o.importe = v;
    return o;
}
Oferta descuento(double v)
{
    Oferta o;
    o.codigo = 1;
    o.descuento = v;
    return o;
}
// Take n, pay m. With 3 and 2 on a price of 9 the unit comes to 9 * 2 / 3 = 6, for every unit of
// the line once the quantity reaches n: 4 units are all priced at 6, while 2 units stay at 9. If
// either number is 0 the price is left alone.
Oferta por_cantidades(double n, double m)
{
    Oferta o;
    o.codigo = 1;
    o.cantidad1 = n;
    o.cantidad2 = m;
    return o;
}
// Setting validez hands the decision to the two dates, and a weekday given as well is ignored: the
// March offer with dia 3 (Wednesday) still applies on Sunday 6 March. The two empty ends differ:
// no start leaves the period open backwards, no end means the offer never applies.
Oferta en_periodo(Oferta o, QDate desde, QDate hasta, int dia = 0)
{
    o.validez = true;
    o.desde = desde;
    o.hasta = hasta;
    o.dia_semana = dia;
    return o;
}
// Leaves validez as it is, so on an offer without a period the weekday alone decides. Days run
// from 1 for Monday to 7 for Sunday, as in QDate::dayOfWeek: 7 matches 6 March 2005 and 3 matches
// 2 March 2005.
Oferta en_dia(Oferta o, int dia)
{
    o.dia_semana = dia;
    return o;
}
Oferta con_mensaje(Oferta o, const char* texto)
{
    o.mensaje = true;
    o.texto_mensaje = QString::fromUtf8(texto);
    return o;
}

// Day first, then month, with the year fixed at 2005: dia(2, 3) is 2 March. The weekday cases
// depend on that year, so changing it would move their expected results.
QDate dia(int d, int m) { return QDate(2005, m, d); }
// 2005-03-02 is a Wednesday, 2005-03-06 a Sunday.

struct Caso {
    const char* que;
    // No value stands for a line without an offer, which must come out at its tariff price and not
    // in force.
    std::optional<Oferta> oferta;
    double tarifa;
    double cantidad;
    QDate fecha;
    double precio;
    // Says whether the offer applies on that date, not whether it altered the price: 3x2 with 2
    // units is in force and still charges 9.
    bool en_vigor;
    // This and the fields after it have defaults, so an ordinary case stops at en_vigor; one that
    // needs the tax or the decimals has to spell out the message too, hence the std::nullopt in
    // those rows.
    std::optional<QString> mensaje = std::nullopt;
    bool con_impuesto = false;
    double iva = 0;
    int decimales = 2;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Caso. Failures then show the case's description instead of a dump of its bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.que; }

class ReglaOferta : public ::testing::TestWithParam<Caso> {};

TEST_P(ReglaOferta, PricesTheLine)
{
    const Caso& c = GetParam();
    LineaOferta l;
    l.precio_tarifa = c.tarifa;
    l.cantidad = c.cantidad;
    l.fecha = c.fecha;
    l.con_impuesto = c.con_impuesto;
    l.iva = c.iva;
    l.decimales = c.decimales;
    const PrecioOferta r = aplica_oferta(c.oferta, l);
    EXPECT_DOUBLE_EQ(r.precio, c.precio);
    EXPECT_EQ(r.en_vigor, c.en_vigor);
    EXPECT_EQ(r.mensaje, c.mensaje);
    // The discount is already inside precio (10 % off 20 gives 18), so the result must carry none;
    // otherwise a caller applying both would take it off twice.
    EXPECT_EQ(r.descuento, 0.0);
}

// Both ends belong to the period: 20 becomes 18 on 1 and 31 March, and stays 20 on 28 February and
// 1 April.
const Oferta marzo = en_periodo(descuento(10), dia(1, 3), dia(31, 3));

// Expected prices follow one order: deal first, tax next, rounded to the line's decimals. 20 less
// 10 % is 18, and 18 * 1.21 = 21.78; a fixed price is taken before tax, so 5 gives 6.05. 10 * 2 /
// 3 = 6.666... gives 6.67 with two decimals, and 1000 * 2 / 3 gives 667 with none. An offer out of
// force still gets the tax: 20 * 1.21 = 24.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReglaOferta,
    ::testing::Values(
        Caso{"no offer: the tariff price", std::nullopt, 9, 1, dia(2, 3), 9, false},
        Caso{"a fixed price replaces any tariff price", importe(5), 12.5, 1, dia(2, 3), 5, true},
        Caso{"discount 10 on 20", descuento(10), 20, 1, dia(2, 3), 18, true},
        Caso{"3x2 on 9, 2 units keep the price", por_cantidades(3, 2), 9, 2, dia(2, 3), 9, true},
        Caso{"3x2 on 9, 3 units at 6", por_cantidades(3, 2), 9, 3, dia(2, 3), 6, true},
        Caso{"3x2 on 9, every one of 4 units at 6", por_cantidades(3, 2), 9, 4, dia(2, 3), 6, true},
        Caso{"3x2, back down to 1 unit: the ordinary price", por_cantidades(3, 2), 9, 1, dia(2, 3), 9, true},
        Caso{"a deal with M 0 changes nothing", por_cantidades(3, 0), 9, 5, dia(2, 3), 9, true},
        Caso{"a deal with N 0 changes nothing", por_cantidades(0, 2), 9, 5, dia(2, 3), 9, true},
        Caso{"3x2 on 10 rounds to the cent", por_cantidades(3, 2), 10, 3, dia(2, 3), 6.67, true},
        Caso{"3x2 on 1000 pesetas without decimals", por_cantidades(3, 2), 1000, 3, dia(2, 3), 667, true,
             std::nullopt, false, 0, 0},
        Caso{"period: its first day", marzo, 20, 1, dia(1, 3), 18, true},
        Caso{"period: its last day", marzo, 20, 1, dia(31, 3), 18, true},
        Caso{"period: the day after", marzo, 20, 1, dia(1, 4), 20, false},
        Caso{"period: the day before", marzo, 20, 1, dia(28, 2), 20, false},
        Caso{"period with a weekday: only the period counts",
             en_periodo(descuento(10), dia(1, 3), dia(31, 3), 3), 20, 1, dia(6, 3), 18, true},
        Caso{"period with an empty end never applies", en_periodo(descuento(10), dia(1, 3), QDate()), 20, 1,
             dia(2, 3), 20, false},
        Caso{"period with an empty start is open before its end", en_periodo(descuento(10), QDate(), dia(31, 3)),
             20, 1, QDate(1990, 1, 1), 18, true},
        Caso{"Sundays only, on a Sunday", en_dia(descuento(10), 7), 20, 1, dia(6, 3), 18, true},
        Caso{"Sundays only, on a Wednesday", en_dia(descuento(10), 7), 20, 1, dia(2, 3), 20, false},
        Caso{"Wednesdays only, on a Wednesday", en_dia(importe(5), 3), 20, 1, dia(2, 3), 5, true},
        Caso{"ticket: discount, then 21% tax", descuento(10), 20, 1, dia(2, 3), 21.78, true, std::nullopt, true,
             21},
        Caso{"ticket: a fixed price with tax", importe(5), 20, 1, dia(2, 3), 6.05, true, std::nullopt, true, 21},
        Caso{"ticket: 3x2 with tax", por_cantidades(3, 2), 9, 3, dia(2, 3), 7.26, true, std::nullopt, true, 21},
        Caso{"ticket: offer out of force, tariff with tax", marzo, 20, 1, dia(1, 4), 24.2, false, std::nullopt,
             true, 21},
        Caso{"the message line", con_mensaje(importe(5), "Oferta de primavera"), 9, 1, dia(2, 3), 5, true,
             QStringLiteral("Oferta de primavera")},
        Caso{"an offer out of force adds no message",
             con_mensaje(en_dia(importe(5), 7), "Oferta de primavera"), 9, 1, dia(2, 3), 9, false}));

// The same rule over a company file.
class OfertaEnEmpresa : public prueba::EmpresaAbierta {
protected:
    // The base SetUp goes first because the settings and rows that follow build on the state it
    // prepares. The codes used here (tax 1, offer 4, customer 7) are the ones the tests refer to,
    // so a new row must not take 99 as an offer or 8 as a tax type: their absence is part of the
    // tests.
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesEuros = 2;
        inserta_parte(QStringLiteral("Tipos de Impuestos"), 1, QStringLiteral("General"), {{QStringLiteral("IVA"), 21}});
        inserta_parte(QStringLiteral("Ofertas"), 4, QStringLiteral("Tres por dos en marzo"),
                      {{QStringLiteral("Cantidad 1"), 3},
                       {QStringLiteral("Cantidad 2"), 2},
                       {QStringLiteral("Validez"), true},
                       {QStringLiteral("Desde"), dia(1, 3)},
                       {QStringLiteral("Hasta"), dia(31, 3)},
                       {QStringLiteral("Mensaje Oferta"), true},
                       {QStringLiteral("Texto Mensaje"), QStringLiteral("Lleve 3, pague 2")}});
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Tarifa dos"), {{QStringLiteral("Tarifa"), 2}});
        articulo("CAMISA", 4, 1);
        articulo("BORRADA", 99, 1);  // its offer was deleted
        articulo("SINIVA", 4, 8);    // its tax type does not exist
    }
    // The two tariffs differ so that the result tells which one was read: under 3x2, PVP 1 gives 9
    // * 2 / 3 = 6 and PVP 2 gives 12 * 2 / 3 = 8.
    static void articulo(const char* ref, int oferta, int impuesto)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                                              {QStringLiteral("PVP 1"), 9},
                                              {QStringLiteral("PVP 2"), 12},
                                              {QStringLiteral("Oferta"), oferta},
                                              {QStringLiteral("Tipo Impuesto"), impuesto}});
    }
};

TEST_F(OfertaEnEmpresa, ReadsTheOfferAndTheArticlesTariffAndTax)
{
    const std::optional<Oferta> o = lee_oferta(base_datos(), 4);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->nombre, "Tres por dos en marzo");
    EXPECT_EQ(o->hasta, dia(31, 3));
    // A code with no row and the code 0 both give an empty optional, not an error, so an article
    // can keep the number of an offer that is gone.
    EXPECT_FALSE(lee_oferta(base_datos(), 99));
    EXPECT_FALSE(lee_oferta(base_datos(), 0));

    struct Fila {
        const char* articulo;
        int cliente;
        QDate fecha;
        double cantidad;
        bool con_impuesto;
        double precio;
        // Just whether a message comes back; its text is checked once, after the loop.
        bool mensaje;
    };
    // Worked through for customer 7: tariff 12, three for two gives 8, and with 21 % tax 8 * 1.21
    // = 9.68. With 2 units the price stays at 12 but the message is still returned, since the
    // offer is in force; on 1 April both the deal and the message are gone.
    const std::vector<Fila> filas{
        {"CAMISA", 0, dia(31, 3), 3, false, 6, true},         // no customer: tariff 1
        {"CAMISA", 7, dia(31, 3), 3, false, 8, true},         // the customer's tariff 2
        {"CAMISA", 7, dia(31, 3), 2, false, 12, true},        // below the deal's quantity
        {"CAMISA", 7, dia(31, 3), 3, true, 9.68, true},       // a ticket: with its 21%
        {"CAMISA", 7, dia(1, 4), 3, false, 12, false},        // after the period
        {"BORRADA", 7, dia(31, 3), 3, false, 12, false},      // an offer since deleted
        {"SINIVA", 7, dia(31, 3), 3, false, 8, true},         // without tax its type is not needed
    };
    for (const Fila& f : filas) {
        SCOPED_TRACE(std::string(f.articulo) + " " + f.fecha.toString(Qt::ISODate).toStdString());
        const PrecioOferta r =
            precio_con_oferta(base_datos(), QString::fromUtf8(f.articulo), f.cliente, f.fecha, f.cantidad, f.con_impuesto);
        EXPECT_DOUBLE_EQ(r.precio, f.precio);
        EXPECT_EQ(r.mensaje.has_value(), f.mensaje);
    }
    // One unit gets no reduction, yet the message is returned: it depends on the date, not on the
    // quantity, and so can invite the customer to take more.
    EXPECT_EQ(precio_con_oferta(base_datos(), QStringLiteral("CAMISA"), 0, dia(2, 3), 1, false).mensaje,
              QStringLiteral("Lleve 3, pague 2"));
}

// Prices, offers and rates are read as the decimals stored, so a half cent goes up as it does on
// paper: a single-precision reading (2,05 as 2,0499999) took it down.
TEST_F(OfertaEnEmpresa, AHalfCentRoundsOnTheStoredDecimal)
{
    inserta_parte(QStringLiteral("Tipos de Impuestos"), 2, QStringLiteral("Reducido"), {{QStringLiteral("IVA"), 10}});
    inserta_parte(QStringLiteral("Ofertas"), 5, QStringLiteral("Mitad de precio"), {{QStringLiteral("Descuento"), 50}});
    inserta_parte(QStringLiteral("Ofertas"), 6, QStringLiteral("Precio fijo"), {{QStringLiteral("Importe"), 0.45}});
    struct Fila {
        const char* que;
        double pvp;
        int oferta;
        bool con_impuesto;
        double precio;
    };
    // Each row lands exactly on half a cent in decimal: 2.05 * 0.5 = 1.025 gives 1.03, 4.35 * 1.10
    // = 4.785 gives 4.79, and 0.45 * 1.10 = 0.495 gives 0.50. Offer 0 in the second row means
    // none, and the 9 in the third is replaced by the fixed price.
    const Fila filas[] = {
        {"2,05 less 50 %", 2.05, 5, false, 1.03},
        {"4,35 plus 10 % tax", 4.35, 0, true, 4.79},
        {"a fixed price of 0,45 plus 10 % tax", 9, 6, true, 0.50},
    };
    int n = 0;
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.que);
        // A new reference for each row, MEDIO1 to MEDIO3, so that each price is looked up on its
        // own article.
        const QString ref = QStringLiteral("MEDIO%1").arg(++n);
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), ref},
                                              {QStringLiteral("PVP 1"), f.pvp},
                                              {QStringLiteral("Oferta"), f.oferta},
                                              {QStringLiteral("Tipo Impuesto"), 2}});
        // Customer 0 selects tariff 1, the one price these articles are given. The date has no
        // effect, as offers 5 and 6 have neither period nor weekday.
        EXPECT_DOUBLE_EQ(precio_con_oferta(base_datos(), ref, 0, dia(2, 3), 1, f.con_impuesto).precio, f.precio);
    }
}

TEST_F(OfertaEnEmpresa, RefusesAMissingArticleOrTaxType)
{
    EXPECT_THROW(precio_con_oferta(base_datos(), QStringLiteral("NOEXISTE"), 0, dia(2, 3), 1, false), ErrorTPV);
    // Written out instead of EXPECT_THROW because the text of the error is checked as well;
    // ADD_FAILURE runs just when the call returns normally.
    try {
        // Asking for the price with tax is what makes the tax type necessary. The same article
        // priced without tax gives 8 in the test above, although type 8 does not exist.
        precio_con_oferta(base_datos(), QStringLiteral("SINIVA"), 0, dia(2, 3), 1, true);
        ADD_FAILURE() << "an unknown tax type was accepted";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.descripcion(), "El tipo de impuesto 8 del artículo SINIVA no existe.");
    }
}

}  // namespace
}  // namespace tpv
