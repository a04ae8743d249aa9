// A stored invoice or note read for showing: delivery notes opened out (heading, lines, discount
// row) in the invoice's currency, the rows folded back into the stored lines, the tickets list of
// a closing invoice, the receipts or collections with their sums, and the TOTAL shown equal to
// the one the engine keeps.
#include "rules/operaciones/vista_factura.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/numeros/conversiones.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales_compra.h"
#include "rules/documentos/totales.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <sqlite3.h>

namespace tpv {
namespace {

const QDateTime Ahora(QDate(2025, 3, 14), QTime(10, 30));

struct LineaNota {
    QString articulo;
    double cantidad, precio, iva, re = 0, descuento = 0, coste = 0;
};

class VistaFacturaPrueba : public prueba::EmpresaAbierta {
protected:
    // A document of `tipo` stored with its lines, its currency and its prompt-payment percent.
    static Documento guarda(const QString& tipo, std::int32_t numero, const std::vector<LineaNota>& lineas, int moneda = Euros,
                            double pp = 0, const QVariantMap& campos = {})
    {
        prueba::DocumentoPrueba p(tipo);
        p.numero(numero).fecha(QDate(2025, 2, 3)).moneda(moneda);
        for (const LineaNota& l : lineas)
            p.linea(l.articulo, l.cantidad, l.precio, l.iva);
        for (auto i = campos.begin(); i != campos.end(); ++i)
            p.campo(i.key(), i.value());
        Documento d = p.documento();
        d.cabecera.descuento_pp = pp;
        for (size_t i = 0; i < lineas.size(); ++i) {
            d.lineas[i].re = lineas[i].re;
            d.lineas[i].descuento = lineas[i].descuento;
            d.lineas[i].coste = lineas[i].coste;
        }
        AlmacenDocumentos(base_datos(), tipo).guarda(d, true, Ahora);
        return d;
    }
    static Documento nota(std::int32_t n, const std::vector<LineaNota>& lineas, int moneda = Euros, double pp = 0)
    {
        return guarda(TipoAlbaranesVenta, n, lineas, moneda, pp);
    }
    static VistaFactura vista(const QString& tipo, std::int32_t n)
    {
        const std::optional<VistaFactura> v = vista_factura(base_datos(), tipo, n);
        EXPECT_TRUE(v.has_value());
        return v.value_or(VistaFactura{});
    }
};

struct Fila {
    TipoFilaFactura tipo;
    std::int32_t albaran;
    QString articulo, descripcion;
    double cantidad, precio;
    bool operator==(const Fila&) const = default;
};

void PrintTo(const Fila& f, std::ostream* os)
{
    *os << "{" << int(f.tipo) << " " << f.albaran << " " << f.articulo.toStdString() << " | "
        << f.descripcion.toStdString() << " | " << f.cantidad << " x " << f.precio << "}";
}

std::vector<Fila> filas_de(const VistaFactura& v)
{
    std::vector<Fila> r;
    for (const FilaFactura& f : v.filas)
        r.push_back({f.tipo, f.albaran, f.linea.articulo, f.linea.descripcion, f.linea.cantidad, f.linea.precio});
    return r;
}

constexpr auto Cab = TipoFilaFactura::CabeceraAlbaran;
constexpr auto Alb = TipoFilaFactura::LineaAlbaran;
constexpr auto Dto = TipoFilaFactura::DtoPPAlbaran;
constexpr auto Lin = TipoFilaFactura::Linea;

TEST_F(VistaFacturaPrueba, DeliveryNotesOpenOutInStoredOrderAndFoldBackIntoTheirLines)
{
    nota(12, {{"A", 1, 100, 21}, {"B", 1, 50, 21}}, Euros, 2);
    nota(15, {{"C", 2, 10, 21}});
    guarda(TipoFacturasVenta, 1,
           {{"ALBARAN12", 0, 0, 0}, {"ALBARAN15", 0, 0, 0}, {"D", 1, 5, 21}, {"albaran12", 1, 1, 21}, {"ALBARAN", 0, 0, 0}});
    // A date that is no day (written by another program) is named as it stands.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Fecha\" = '10/03/2024' WHERE \"Numero\" = 15")
                              .arg(tipo_documento(TipoAlbaranesVenta).cabecera));

    const VistaFactura v = vista(TipoFacturasVenta, 1);
    const std::vector<Fila> esperadas = {
        {Cab, 12, "", "Albarán nº 12 del 03-02-2025", 0, 0},
        {Alb, 12, "A", "Artículo A", 1, 100},
        {Alb, 12, "B", "Artículo B", 1, 50},
        {Dto, 12, "", "Dto. PP: 2,00% s/ 150,00", -1, 3},
        {Cab, 15, "", "Albarán nº 15 del 10/03/2024", 0, 0},
        {Alb, 15, "C", "Artículo C", 2, 10},
        {Lin, 0, "D", "Artículo D", 1, 5},
        {Lin, 0, "albaran12", "Artículo albaran12", 1, 1},  // another capitalisation: a plain line
        {Cab, 0, "", "", 0, 0},                             // note 0 does not exist: an empty row
    };
    EXPECT_EQ(filas_de(v), esperadas);
    EXPECT_TRUE(v.filas[0].negrita());
    EXPECT_FALSE(v.filas[1].negrita());
    EXPECT_EQ(v.totales.importes[3], "-3,00");
    EXPECT_EQ(v.totales.importe_pronto_pago, "3,00");
    EXPECT_EQ(v.totales.suma_bruto, "176,00");
    EXPECT_EQ(v.totales.total, calcula_totales_documento(base_datos(), TipoFacturasVenta, 1).total);
    EXPECT_EQ(v.totales.total, v.documento.cabecera.total);

    // Saved again as shown, the rows give back exactly the stored lines.
    EXPECT_EQ(lineas_a_guardar(v.filas, v.documento.lineas), v.documento.lineas);

    // Note 15 taken out (its heading and its rows) and a line typed at the end: the other notes
    // keep their stored lines, every line numbered by its place.
    std::vector<FilaFactura> editadas;
    for (const FilaFactura& f : v.filas)
        if (f.albaran != 15)
            editadas.push_back(f);
    FilaFactura nueva;
    nueva.linea.articulo = QStringLiteral("E");
    nueva.linea.cantidad = 2;
    editadas.push_back(nueva);
    editadas.push_back(FilaFactura{});  // the empty row waiting to be filled is not stored
    const std::vector<LineaDocumento> guardar = lineas_a_guardar(editadas, v.documento.lineas);
    QStringList articulos;
    for (const LineaDocumento& l : guardar)
        articulos << QStringLiteral("%1:%2").arg(l.linea).arg(l.articulo);
    EXPECT_EQ(articulos, (QStringList{"1:ALBARAN12", "2:D", "3:albaran12", "4:ALBARAN", "5:E"}));
    EXPECT_EQ(guardar[0], v.documento.lineas[0]);

    // A heading no stored line matches (a note added on screen) becomes its line.
    EXPECT_EQ(lineas_a_guardar({editadas[0]}).front().articulo, "ALBARAN12");
}

TEST_F(VistaFacturaPrueba, ANoteInPesetasIsShownAndTotalledInTheInvoicesCurrency)
{
    nota(20, {{"A", 2, 1000, 21, 0, 0, 500}}, Pesetas, 10);
    nota(21, {{"B", 3, 7.5, 10, 1.4}}, Euros, 0);
    guarda(TipoFacturasVenta, 2, {{"ALBARAN20", 0, 0, 0}, {"ALBARAN21", 0, 0, 0}, {"C", 1, 9.99, 21}});

    const VistaFactura v = vista(TipoFacturasVenta, 2);
    ASSERT_EQ(v.filas.size(), 6u);
    EXPECT_DOUBLE_EQ(v.filas[1].linea.precio, 6.01);  // 1.000 pts
    EXPECT_DOUBLE_EQ(v.filas[1].linea.coste, 3.01);   // 500 pts
    EXPECT_EQ(v.filas[2].linea.descripcion, "Dto. PP: 10,00% s/ 12,02");  // 2.000 pts
    EXPECT_DOUBLE_EQ(v.filas[2].linea.precio, 1.2);                       // 200 pts
    EXPECT_DOUBLE_EQ(v.filas[4].linea.precio, 7.5);
    EXPECT_EQ(v.totales.bases.size(), 2u);
    EXPECT_EQ(v.albaranes.size(), 2);
    EXPECT_EQ(v.totales.total, calcula_totales_documento(base_datos(), TipoFacturasVenta, 2).total);
    EXPECT_EQ(v.totales.total, v.documento.cabecera.total);
}

// A purchase invoice takes its purchase delivery notes in as a sales invoice does: each note's
// rows in the invoice's currency, whichever way the currencies go, and the screen totals (with
// the stored notes, or from the rows shown alone) equal to the total kept.
TEST_F(VistaFacturaPrueba, APurchaseInvoicesNotesInTheOtherCurrencyAreTotalledInItsOwn)
{
    // A note of 3 x its price at 10 % with a prompt-payment discount of 10 %, and the invoice's
    // own line of 10,00 EUR (1.664 pts) at 21 %; the note's discount comes off every base alike.
    const struct {
        int moneda_factura, moneda_nota;
        double precio_nota;
        double precio_mostrado;  // the note's price in the invoice's currency
        double precio_propio;
        const char* total;
    } casos[] = {
        {Euros, Pesetas, 1000, 6.01, 10, "29,88"},
        {Pesetas, Euros, 7.5, 1248, 1664, "5.708,00"},
    };
    std::int32_t n = 40;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.moneda_factura);
        ++n;
        guarda(TipoAlbaranesCompra, n, {{"A", 3, c.precio_nota, 10}}, c.moneda_nota, 10);
        guarda(TipoFacturasCompra, n, {{QStringLiteral("ALBARAN%1").arg(n), 0, 0, 0}, {"C", 1, c.precio_propio, 21}},
               c.moneda_factura);
        const VistaFactura v = vista(TipoFacturasCompra, n);
        ASSERT_EQ(v.filas.size(), 4u);
        EXPECT_EQ(v.filas[1].tipo, Alb);
        EXPECT_DOUBLE_EQ(v.filas[1].linea.precio, c.precio_mostrado);
        EXPECT_EQ(v.filas[2].tipo, Dto);
        const double guardado = calcula_totales_documento(base_datos(), TipoFacturasCompra, n).total;
        EXPECT_EQ(v.totales.total, guardado);
        EXPECT_EQ(v.totales.texto_total, QString::fromUtf8(c.total));
        CabeceraTotales cabecera = cabecera_totales(v.documento.cabecera);
        cabecera.comision = 50;  // a purchase pays no commission, whatever the header holds
        EXPECT_EQ(calcula_totales_compra(TipoFacturasCompra, v.filas, cabecera, v.albaranes).total, guardado);
        EXPECT_EQ(calcula_totales_compra(TipoFacturasCompra, v.filas, cabecera).total, guardado)
            << "from the rows shown alone";
        EXPECT_EQ(calcula_totales_compra(TipoFacturasCompra, v.filas, cabecera).comision, 0);
    }
}

TEST_F(VistaFacturaPrueba, ClosingInvoiceListsItsTicketsWithWhatWasHandedOverOnAccount)
{
    inserta("Cabecera Tickets de Venta", {{"Numero", 5}, {"Fecha", QDate(2025, 3, 1)}, {"Moneda", 2}, {"Cuenta", false},
                                          {"Entrega", 50}, {"Total Documento", 12.5}});
    inserta("Cabecera Tickets de Venta", {{"Numero", 6}, {"Fecha", QDate(2025, 3, 2)}, {"Moneda", 2}, {"Cuenta", true},
                                          {"Entrega", 20}, {"Total Documento", 30}});
    inserta("Cabecera Tickets de Venta", {{"Numero", 8}, {"Fecha", QDate(2025, 3, 3)}, {"Moneda", 1}, {"Cuenta", false}});
    inserta("Lineas Tickets de Venta", {{"Numero", 8}, {"Linea", 1}, {"Articulo", "A"}, {"Cantidad", 1},
                                        {"Precio", 1000}, {"IVA", 21}});
    // A day kept with its time, as another program may have written it.
    inserta("Cabecera Tickets de Venta", {{"Numero", 10}, {"Fecha", QDateTime(QDate(2025, 3, 4), QTime(10, 30))},
                                          {"Moneda", 2}, {"Cuenta", false}, {"Total Documento", 1}});
    for (int t : {8, 5, 6, 7, 10})
        inserta("Tickets en Facturas de Venta", {{"Numero Factura", 3}, {"Numero Ticket", t}});
    inserta("Tickets en Facturas de Venta", {{"Numero Factura", 4}, {"Numero Ticket", 9}});
    guarda(TipoFacturasVenta, 3, {{"A", 1, 62.5, 0}}, Euros, 0, {{"Cierre Caja", true}});

    QList<QStringList> tickets;
    for (const FilaTicketFactura& f : vista(TipoFacturasVenta, 3).tickets)
        tickets.append({f.numero, f.fecha, f.total});
    const QList<QStringList> esperados = {
        {"5", "01-03-2025", "12,50"},
        {"6", "02-03-2025", "20,00"},  // on account: what was handed over
        {"7", "", "0,00"},             // gone
        {"8", "03-03-2025", "6,01"},   // in pesetas, keeping no total: the engine's, converted
        {"10", "04-03-2025", "1,00"},
    };
    EXPECT_EQ(tickets, esperados);

    // The same invoice without the cash-close mark lists none.
    guarda(TipoFacturasVenta, 4, {{"A", 1, 1, 0}});
    EXPECT_TRUE(vista(TipoFacturasVenta, 4).tickets.empty());
}

TEST_F(VistaFacturaPrueba, ReceiptsOfAnInvoiceAndCollectionsOfANoteWithTheirSums)
{
    const auto recibo = [](const QString& tabla, std::int32_t documento, double importe, bool pagado, int moneda = Euros) {
        MovimientoTesoreria m;
        m.documento = documento;
        m.fecha = QDate(2025, 4, 5);
        m.moneda = moneda;
        m.importe = importe;
        m.pagado = pagado;
        m.banco = {{"Banco", "Banco Uno"}, {"Entidad", "2100"}, {"Sucursal", "0001"}, {"DC", "12"}, {"Cuenta", "1234567890"}};
        guarda_movimiento(base_datos(), tabla, m, true);
    };
    guarda(TipoFacturasVenta, 1, {{"A", 1, 100, 21}});
    recibo("Recibos de Clientes", 1, 60.5, true);
    recibo("Recibos de Clientes", 1, 30.004, false);
    recibo("Recibos de Clientes", 2, 99, false);
    guarda(TipoNotasVenta, 1, {{"A", 1, 1000, 0}}, Pesetas);
    recibo("Cobros de Notas de Venta", 1, 400, false, Pesetas);

    const VistaFactura f = vista(TipoFacturasVenta, 1);
    ASSERT_EQ(f.recibos.size(), 2u);
    EXPECT_EQ(f.recibos[0].textos(), (QStringList{"1", "05-04-2025", "60,50", "Pagado", "Banco Uno", "", "2100", "0001",
                                                  "12", "1234567890"}));
    EXPECT_EQ(f.recibos[1].importe, "30,00");
    EXPECT_EQ(f.recibos[1].estado, "Pendiente");
    EXPECT_EQ(columnas_recibos().size(), f.recibos[0].textos().size());
    EXPECT_EQ(f.suma.texto_suma, "90,50");
    EXPECT_EQ(f.suma.texto_pendiente, "30,50");  // 121,00 less the receipts

    const VistaFactura n = vista(TipoNotasVenta, 1);
    ASSERT_EQ(n.recibos.size(), 1u);
    EXPECT_EQ(n.recibos[0].importe, "400");
    EXPECT_EQ(n.suma.texto_pendiente, "600");
    EXPECT_TRUE(n.tickets.empty());

    // A document without receipts: its whole total is pending.
    EXPECT_EQ(suma_recibos({}, 121, Euros).texto_pendiente, "121,00");

    // A purchase invoice's payments: "Pte. Pago:" is what is still unpaid, the total less the
    // payments made, however many are listed.
    guarda(TipoFacturasCompra, 1, {{"A", 1, 100, 21}});
    recibo("Pagos a Proveedores", 1, 60.5, true);
    recibo("Pagos a Proveedores", 1, 60.5, false);
    const VistaFactura p = vista(TipoFacturasCompra, 1);
    ASSERT_EQ(p.recibos.size(), 2u);
    EXPECT_EQ(p.suma.texto_suma, "121,00");
    EXPECT_EQ(p.suma.texto_pendiente, "60,50");
    const struct {
        std::vector<bool> pagados;
        const char* suma;
        const char* pendiente;
    } casos[] = {
        {{}, "0,00", "121,00"},
        {{false, false}, "80,00", "121,00"},  // a proposal: nothing paid yet
        {{true, false}, "80,00", "81,00"},
        {{true, true}, "80,00", "41,00"},
    };
    for (const auto& c : casos) {
        std::vector<FilaReciboFactura> filas;
        for (bool pagado : c.pagados) {
            MovimientoTesoreria m;
            m.moneda = Euros;
            m.importe = 40;
            m.pagado = pagado;
            filas.push_back(fila_recibo(m));
        }
        const SumaRecibos s = suma_pagos(filas, 121, Euros);
        EXPECT_EQ(s.texto_suma, QString::fromUtf8(c.suma)) << c.pagados.size();
        EXPECT_EQ(s.texto_pendiente, QString::fromUtf8(c.pendiente)) << c.pagados.size();
    }
}

// How many statements the connection runs while `f` runs.
int sentencias(const std::function<void()>& f)
{
    int n = 0;
    sqlite3* h = manejador_sqlite(base_datos());
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT,
        [](unsigned, void* cuenta, void*, void*) {
            ++*static_cast<int*>(cuenta);
            return 0;
        },
        &n);
    f();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return n;
}

TEST_F(VistaFacturaPrueba, ShowingTakesTheSameQueriesForTwoNotesAndTicketsAsForTwelve)
{
    const auto factura = [](std::int32_t numero, int cuantos) {
        std::vector<LineaNota> lineas{{"A", 1, 10, 21}};
        for (int i = 1; i <= cuantos; ++i) {
            const std::int32_t n = numero * 100 + i;
            nota(n, {{"B", 1, 5, 21}, {"C", 2, 3, 10}}, i % 2 ? Euros : Pesetas, i % 3 ? 0.0 : 2.0);
            lineas.push_back({QStringLiteral("ALBARAN%1").arg(n), 0, 0, 0});
            inserta("Cabecera Tickets de Venta", {{"Numero", n}, {"Fecha", QDate(2025, 3, 1)}, {"Moneda", 2},
                                                  {"Cuenta", i % 2 == 0}, {"Entrega", 5}, {"Total Documento", 4}});
            inserta("Tickets en Facturas de Venta", {{"Numero Factura", numero}, {"Numero Ticket", n}});
            MovimientoTesoreria m;
            m.documento = numero;
            m.fecha = QDate(2025, 4, 5);
            m.moneda = Euros;
            m.importe = 1;
            guarda_movimiento(base_datos(), QStringLiteral("Recibos de Clientes"), m, true);
        }
        guarda(TipoFacturasVenta, numero, lineas, Euros, 0, {{"Cierre Caja", true}});
    };
    factura(1, 2);
    factura(2, 12);
    const auto muestra = [](std::int32_t n) {
        return [n] {
            const VistaFactura v = vista(TipoFacturasVenta, n);
            EXPECT_EQ(v.albaranes.size(), n == 1 ? 2 : 12);
            EXPECT_EQ(v.tickets.size(), n == 1 ? 2u : 12u);
        };
    };
    muestra(1)();  // column lists read once per connection
    muestra(2)();
    EXPECT_EQ(sentencias(muestra(1)), sentencias(muestra(2)));
    EXPECT_LE(sentencias(muestra(2)), 8);
}

TEST_F(VistaFacturaPrueba, TheTotalShownIsTheTotalKeptForAnyMixOfNotesCurrenciesAndDiscounts)
{
    std::mt19937 azar(29);
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const double ivas[] = {0, 4, 10, 21};
    const double res[] = {0, 0.5, 1.4, 5.2};
    const auto lineas = [&](int moneda) {
        std::vector<LineaNota> r;
        for (int i = entre(0, 3); i > 0; --i) {
            const int k = entre(0, 3);
            const double precio = moneda == Pesetas ? entre(1, 30000) : entre(1, 20000) / 100.0;
            r.push_back({QStringLiteral("A%1").arg(entre(1, 5)), entre(-2, 40) / 4.0, precio, ivas[k],
                         entre(0, 1) ? res[k] : 0.0, entre(0, 3) == 0 ? 5.0 : 0.0});
        }
        return r;
    };
    std::int32_t albaran = 100;
    for (std::int32_t factura = 1; factura <= 25; ++factura) {
        SCOPED_TRACE(factura);
        std::vector<LineaNota> suyas;
        for (int i = entre(0, 3); i > 0; --i) {
            const int moneda = entre(0, 1) ? Pesetas : Euros;
            nota(++albaran, lineas(moneda), moneda, entre(0, 2) ? 0.0 : entre(1, 60) / 10.0);
            suyas.push_back({QStringLiteral("ALBARAN%1").arg(albaran), 0, 0, 0});
        }
        for (const LineaNota& l : lineas(Euros))
            suyas.insert(suyas.begin() + entre(0, int(suyas.size())), l);
        const int moneda = entre(0, 4) ? Euros : Pesetas;
        guarda(TipoFacturasVenta, factura, suyas, moneda, entre(0, 1) ? 0.0 : entre(1, 80) / 10.0,
               {{"Gastos", entre(0, 500) / 100.0}, {"Portes", entre(0, 1) * 3.5}});
        const VistaFactura v = vista(TipoFacturasVenta, factura);
        EXPECT_EQ(v.totales.total, calcula_totales_documento(base_datos(), TipoFacturasVenta, factura).total);
        EXPECT_EQ(v.totales.total, v.documento.cabecera.total);
        EXPECT_EQ(lineas_a_guardar(v.filas, v.documento.lineas), v.documento.lineas);
    }
}

}  // namespace
}  // namespace tpv
