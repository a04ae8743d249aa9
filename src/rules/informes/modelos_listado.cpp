/*
 * Holds a table of numbered report presets and turns one of them into the settings of a listings
 * window for a given day. The table is built on first use and only read after that. modelo_informe
 * looks the number up, works out the bounds that are not fixed text, composes the title and copies
 * the rest into a ModeloInforme that the caller owns. Titles, field names and bounds stay as UTF-8
 * literals until that copy. A number with no entry gives nullopt, and modelos_informe lists the
 * numbers from the same table.
 */
#include "rules/informes/modelos_listado.h"

#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"

#include <algorithm>
#include <vector>

namespace tpv {

namespace {

// A bound that the window computes when it opens.
enum class Cota { Fija, Hoy, Ayer, PrimeroMes, UltimoMes, TarjetaMasUno };

// One selection row as the table stores it. The two sides are independent: with Fija a side takes
// its text, with any other Cota it is computed and the text is ignored. Model 8110 mixes both,
// from the written 01-01-1990 to a computed yesterday. The pointers are not owned, so they must
// point to text that lives as long as the table, such as literals.
struct RangoFijo {
    int fila;
    const char* campo;
    const char* desde;
    const char* hasta;
    // Each fixed bound must fit in this length: 99 in 2, 999999 in 6, Pendiente in 15.
    int largo;
    Cota cota_desde = Cota::Fija;
    Cota cota_hasta = Cota::Fija;
};

// How a title is made: as written, or from the window's document type.
enum class Titulo { Fijo, Pendientes, Beneficio };

// One model. Either tabla or tabla2 is filled, never both, and modelo_informe finds the table to
// list from whichever it is. The field lists are copied into the entry.
struct Preset {
    int numero;
    QString tabla;   // empty for a document type's listing: its header table
    QString tabla2;  // the document type listed, or empty
    // Read only when forma is Fijo; the other two forms compose the title and leave this empty.
    const char* titulo;
    Titulo forma;
    std::vector<const char*> marcados;
    std::vector<RangoFijo> rangos;
    const char* orden;   // "" not set (the rankings)
    bool sumas;
};

// The field lists shared by several models.
const std::vector<const char*> CamposPendientesVenta{"Numero", "Fecha", "Cliente", "Facturado", "Total"};
const std::vector<const char*> CamposPendientesCompra{"Numero", "Fecha", "Proveedor", "Facturado", "Total"};
const std::vector<const char*> CamposBeneficio{"Numero", "Fecha", "Cliente", "Suma Neto", "Coste", "Beneficio"};
// Serves customers (8201) and suppliers (8301) alike, as do CamposRiesgo, CamposGrandes and
// CamposFormaPago, so a name changed here changes the models of both tables.
const std::vector<const char*> CamposDeudores{"Codigo", "Razon Social", "Poblacion", "Telefono 1", "Saldo Actual"};
const std::vector<const char*> CamposRiesgo{"Codigo", "Razon Social", "Poblacion", "Telefono 1", "Riesgo", "Saldo Actual"};
const std::vector<const char*> CamposGrandes{"Codigo", "Razon Social", "Poblacion", "Telefono 1", "Saldo Actual",
                                             "Importe Total Facturas"};
const std::vector<const char*> CamposFormaPago{"Codigo", "Razon Social", "Poblacion", "Telefono 1", "Forma de Pago"};
const std::vector<const char*> CamposRecibos{"Numero Recibo", "Importe", "Cliente", "Factura", "Vencimiento", "Estado"};
const std::vector<const char*> CamposPagos{"Numero Pago", "Importe", "Proveedor", "Factura", "Vencimiento", "Estado"};
// Has no RE columns, so it cannot come from con_desglose, which would add three of them.
const std::vector<const char*> CamposDesgloseTicket{"Numero",  "Fecha",   "Cliente", "Base 4%", "Base 7%",
                                                    "Base 16%", "IVA 4%", "IVA 7%",  "IVA 16%", "Total"};
const std::vector<const char*> CamposDesglose{"Base 4%", "Base 7%", "Base 16%", "IVA 4%", "IVA 7%", "IVA 16%",
                                              "RE 0.5%", "RE 1%",   "RE 4%",    "Total"};
// Makes the breakdown list of the issued invoices (8510, with Cliente) and of the received ones
// (8605, with Proveedor): 3 + 10 = 13 names, the last ten in the same order for both. Only the
// pointer is stored, so tercero must be a literal.
std::vector<const char*> con_desglose(const char* tercero)
{
    std::vector<const char*> v{"Numero", "Fecha", tercero};
    v.insert(v.end(), CamposDesglose.begin(), CamposDesglose.end());
    return v;
}

// From 0 to 99 spans the numbers that fit in a box of two characters, so the row starts switched
// on and the operator only has to narrow it.
const RangoFijo FamiliaTodas{0, "Familia", "0", "99", 2};
const RangoFijo FormaPagoTodas{0, "Forma de Pago", "0", "99", 2};
// On row 3 because the balance is a calculated name. Starting at 1 puts zero and negative balances
// outside the range.
const RangoFijo SaldoPositivo{3, "Saldo Actual", "1", "999999999", 9};
const RangoFijo GrandesFacturas{3, "Importe Total Facturas", "3005", "999999999", 9};
// Equal bounds turn a range into an exact match; EstadoPendiente works the same way.
const RangoFijo NoFacturado{0, "Facturado", "No", "No", 2};
const RangoFijo FechaHoy{0, "Fecha", "", "", 10, Cota::Hoy, Cota::Hoy};
// Covers the whole month of the opening day. The month has no leading zero, so a bound takes 9 or
// 10 characters, as in 01-3-2026 and 31-12-2026.
const RangoFijo VencimientoMes{0, "Vencimiento", "", "", 10, Cota::PrimeroMes, Cota::UltimoMes};
const RangoFijo EstadoPendiente{0, "Estado", "Pendiente", "Pendiente", 15};
// An amount from 1 upwards on row 3, so that records at zero fall outside the rankings and the
// pending invoices. The range keeps the pointer it is given, so campo must be a literal.
RangoFijo desde_uno(const char* campo) { return {3, campo, "1", "999999999", 9}; }

const char* const Art = "Articulos";
const char* const Cli = "Clientes";
const char* const Pro = "Proveedores";

// Keep the entries sorted and their numbers unique: modelos_informe promises increasing order but
// takes the numbers as they stand here, and busca stops at the first match, so a repeated number
// would never be reached.
const std::vector<Preset>& presets()
{
    // Built once, on the first call, and constant afterwards, which is what lets busca return
    // pointers into it. The entries copy the shared lists above, so the first call must come after
    // this file's static objects are initialised.
    static const std::vector<Preset> p{
        // ---- articles and stock
        {8101, Art, "", "Inventario valorado por coste promedio", Titulo::Fijo,
         {"Referencia", "Descripcion", "Ubicacion", "Stock", "Coste Promedio", "Valor Promedio"}, {}, "Referencia", true},
        {8102, Art, "", "Inventario valorado por último precio coste", Titulo::Fijo,
         {"Referencia", "Descripcion", "Stock", "Ultimo Precio Compra", "Valor Ultimo"}, {}, "Referencia", true},
        {8103, Art, "", "Ubicación de Artículos", Titulo::Fijo,
         {"Referencia", "Descripcion", "Ubicacion", "Stock", "PVP 1", "PVP 2", "Ultimo Precio Compra"}, {}, "Ubicacion",
         false},
        {8104, Art, "", "Tarifas de Precios", Titulo::Fijo,
         {"Referencia", "Descripcion", "Ubicacion", "Stock", "PVP 1", "PVP 2", "PVP 3", "PVP 4", "PVP 5", "PVP 6"}, {},
         "Referencia", false},
        {8105, Art, "", "Artículos bajo mínimo por Familia", Titulo::Fijo,
         {"Referencia", "Descripcion", "Familia", "Stock", "Stock Minimo", "Ultimo Precio Compra"}, {FamiliaTodas},
         "Referencia", false},
        {8106, Art, "", "Artículos bajo mínimo por Proveedor", Titulo::Fijo,
         {"Referencia", "Descripcion", "Proveedor 1", "Stock", "Stock Minimo", "Ultimo Precio Compra"},
         {{0, "Proveedor 1", "0", "999999", 6}}, "Referencia", false},
        {8107, Art, "", "Artículos sobre máximo por Familia", Titulo::Fijo,
         {"Referencia", "Descripcion", "Familia", "Stock", "Stock Maximo", "PVP 1", "PVP 2", "PVP 3"}, {FamiliaTodas},
         "Referencia", false},
        {8108, Art, "", "Beneficio de Artículos por Familia", Titulo::Fijo,
         {"Referencia", "Descripcion", "Familia", "Beneficio Actual"}, {FamiliaTodas}, "Referencia", true},
        {8110, Art, "", "Artículos Caducados", Titulo::Fijo,
         {"Referencia", "Descripcion", "Stock", "Ultimo Precio Compra", "Valor Ultimo"},
         {{0, "Fecha Caducidad", "01-01-1990", "", 10, Cota::Fija, Cota::Ayer}}, "Referencia", true},
        {8111, Art, "", "Precios TPV", Titulo::Fijo,
         {"Referencia", "Descripcion", "Ubicacion", "Stock", "PVP 1", "PVP1 con IVA"}, {}, "Referencia", false},
        {8112, "Articulos por Tallas", "", "Detalle de Artículos por Talla y Color", Titulo::Fijo,
         {"Articulo", "Talla", "Color", "Cantidad", "Notas"}, {}, "Articulo", false},
        // ---- customers and their tickets
        {8201, Cli, "", "Clientes Deudores", Titulo::Fijo, CamposDeudores, {SaldoPositivo}, "Codigo", true},
        {8202, Cli, "", "Clientes que superan su Riesgo Máximo", Titulo::Fijo, CamposRiesgo, {}, "Codigo", false},
        {8203, Cli, "", "Grandes Clientes", Titulo::Fijo, CamposGrandes, {GrandesFacturas}, "Codigo", false},
        {8204, Cli, "", "Tarifas de Clientes", Titulo::Fijo,
         {"Codigo", "Razon Social", "Poblacion", "Telefono 1", "Tarifa"}, {{0, "Tarifa", "1", "9", 1}}, "Tarifa", false},
        {8205, Cli, "", "Clientes por Forma de Pago", Titulo::Fijo, CamposFormaPago, {FormaPagoTodas}, "Forma de Pago",
         false},
        {8206, Cli, "", "Clientes por Zona", Titulo::Fijo,
         {"Codigo", "Razon Social", "Poblacion", "Telefono 1", "Zona"}, {{0, "Zona", "0", "99", 2}}, "Zona", false},
        {8207, {}, TipoTickets, "Tickets de Clientes", Titulo::Fijo,
         {"Numero", "Fecha", "Cliente", "Total", "Total Cobrado", "Pendiente Cobro"},
         {{0, "Cliente", "", "999999", 6, Cota::TarjetaMasUno, Cota::Fija}}, "Numero", true},
        {8208, {}, TipoTickets, "Tickets con desglose de IVA", Titulo::Fijo, CamposDesgloseTicket, {}, "Numero", true},
        // ---- suppliers
        {8301, Pro, "", "Proveedores Acreedores", Titulo::Fijo, CamposDeudores, {SaldoPositivo}, "Codigo", true},
        {8302, Pro, "", "Proveedores que hemos superado su Riesgo", Titulo::Fijo, CamposRiesgo, {}, "Codigo", false},
        {8303, Pro, "", "Grandes Proveedores", Titulo::Fijo, CamposGrandes, {GrandesFacturas}, "Codigo", false},
        {8304, Pro, "", "Proveedores por Forma de Pago", Titulo::Fijo, CamposFormaPago, {FormaPagoTodas},
         "Forma de Pago", false},
        // ---- shop assistants
        {8402, "Dependientes", "", "Situación de Dependientes", Titulo::Fijo,
         {"Codigo", "Nombre", "Saldo Actual", "Importe Total Tickets", "Importe Total Pagos"}, {}, "Codigo", true},
        // ---- sales documents
        {8501, {}, TipoFacturasVenta, "Libro de Facturas Emitidas", Titulo::Fijo,
         {"Numero", "Fecha", "Cliente", "Base Imponible", "Importe IVA", "Importe RE", "Total"}, {}, "Numero", true},
        {8502, {}, TipoPresupuestosVenta, "", Titulo::Pendientes,
         CamposPendientesVenta, {NoFacturado}, "Numero", true},
        {8503, {}, TipoFacturasProForma, "", Titulo::Pendientes, CamposPendientesVenta,
         {NoFacturado}, "Numero", true},
        {8504, {}, TipoPedidosClientes, "", Titulo::Pendientes, CamposPendientesVenta,
         {NoFacturado}, "Numero", true},
        {8505, {}, TipoAlbaranesVenta, "", Titulo::Pendientes, CamposPendientesVenta,
         {NoFacturado}, "Numero", true},
        {8506, {}, TipoFacturasVenta, "Facturas Pendientes de Cobro", Titulo::Fijo,
         {"Numero", "Fecha", "Cliente", "Total", "Total Cobrado", "Pendiente Cobro"}, {desde_uno("Pendiente Cobro")},
         "Numero", true},
        {8507, {}, TipoAlbaranesVenta, "", Titulo::Beneficio, CamposBeneficio, {},
         "Numero", true},
        {8508, {}, TipoFacturasVenta, "", Titulo::Beneficio, CamposBeneficio, {}, "Numero", true},
        {8509, {}, TipoNotasVenta, "", Titulo::Beneficio, CamposBeneficio, {}, "Numero",
         true},
        {8510, {}, TipoFacturasVenta, "Facturas Emitidas con desglose de IVA y RE", Titulo::Fijo, con_desglose("Cliente"), {},
         "Numero", true},
        // ---- purchase documents
        {8601, {}, TipoFacturasCompra, "Libro de Facturas Recibidas", Titulo::Fijo,
         {"Numero", "Fecha", "Proveedor", "Base Imponible", "Importe IVA", "Total"}, {}, "Numero", true},
        {8602, {}, TipoPedidosProveedores, "", Titulo::Pendientes,
         CamposPendientesCompra, {NoFacturado}, "Numero", true},
        {8603, {}, TipoAlbaranesCompra, "", Titulo::Pendientes, CamposPendientesCompra,
         {NoFacturado}, "Numero", true},
        {8604, {}, TipoFacturasCompra, "Facturas de Compra Pendientes de Pago", Titulo::Fijo,
         {"Numero", "Fecha", "Proveedor", "Total", "Total Pagado", "Pendiente Pago"}, {desde_uno("Pendiente Pago")},
         "Numero", true},
        {8605, {}, TipoFacturasCompra, "Facturas Recibidas con desglose de IVA y RE", Titulo::Fijo, con_desglose("Proveedor"),
         {}, "Numero", true},
        // ---- tills, receipts and payments
        {8701, "Cajas", "", "Situación de Cajas", Titulo::Fijo, {"Codigo", "Nombre", "Saldo Actual"}, {}, "Codigo",
         true},
        {8702, "Recibos de Clientes", "", "Recibos de Clientes Mensual", Titulo::Fijo, CamposRecibos,
         {VencimientoMes}, "Vencimiento", true},
        {8703, "Recibos de Clientes", "", "Recibos de Clientes Pendientes", Titulo::Fijo, CamposRecibos,
         {EstadoPendiente}, "Vencimiento", true},
        {8704, "Pagos a Proveedores", "", "Pagos a Proveedores Mensual", Titulo::Fijo, CamposPagos, {VencimientoMes},
         "Vencimiento", true},
        {8705, "Pagos a Proveedores", "", "Pagos a Proveedores Pendientes", Titulo::Fijo, CamposPagos,
         {EstadoPendiente}, "Vencimiento", true},
        // ---- tickets and cash closes
        {8801, {}, TipoTickets, "Tickets en Efectivo", Titulo::Fijo,
         {"Numero", "Fecha", "Hora", "Cliente", "Forma de Pago", "Total", "Pendiente Cobro"},
         {FechaHoy, {1, "Forma de Pago", "Efectivo", "Efectivo", 10}}, "Numero", true},
        {8802, {}, TipoTickets, "Tickets por Dependiente", Titulo::Fijo,
         {"Numero", "Fecha", "Hora", "Cliente", "Dependiente", "Total"},
         {FechaHoy, {1, "Dependiente", "0", "999999", 6}}, "Numero", true},
        {8803, {}, TipoTickets, "Tickets por Caja", Titulo::Fijo, {"Numero", "Fecha", "Hora", "Cliente", "Caja", "Total"},
         {FechaHoy, {1, "Caja", "0", "99", 2}}, "Numero", true},
        {8804, {}, TipoTickets, "Tickets de Tarjeta", Titulo::Fijo,
         {"Numero", "Fecha", "Hora", "Cliente", "Forma de Pago", "Total", "Pendiente Cobro"},
         {FechaHoy, {1, "Forma de Pago", "Tarjeta", "Tarjeta", 10}}, "Numero", true},
        {8805, {}, TipoFacturasVenta, "Histórico de Cierres de Caja", Titulo::Fijo,
         {"Numero", "Fecha", "Cliente", "Total", "Tickets Incluidos"}, {{0, "Cierre Caja", "-1", "-1", 2}}, "Numero",
         true},
        // ---- rankings: the order is the run's sort, not the operator's
        {8901, Art, "", "Artículos más Vendidos", Titulo::Fijo,
         {"Referencia", "Descripcion", "Stock", "Stock Vendido", "Importe Total Ventas"}, {desde_uno("Stock Vendido")},
         "", true},
        {8902, Cli, "", "Clientes que más compran", Titulo::Fijo,
         {"Codigo", "Razon Social", "Nº Total Facturas", "Importe Total Facturas"},
         {desde_uno("Importe Total Facturas")}, "", true},
        {8903, Pro, "", "Proveedores a los que más se compra", Titulo::Fijo,
         {"Codigo", "Razon Social", "Nº Total Facturas", "Importe Total Facturas"},
         {desde_uno("Importe Total Facturas")}, "", true},
        {8904, Art, "", "Artículos más Comprados", Titulo::Fijo,
         {"Referencia", "Descripcion", "Stock", "Stock Comprado", "Importe Total Compras"},
         {desde_uno("Stock Comprado")}, "", true},
    };
    return p;
}

// Gives the text of one bound. Only Fija reads the fija argument and only TarjetaMasUno reads
// tarjeta, so the caller passes both every time. hoy must be a valid date: an invalid QDate has
// month, year and days of 0, and the month would run from 01-0-0 to 0-0-0.
QString cota(Cota c, const char* fija, QDate hoy, std::int32_t tarjeta)
{
    const QString m = QString::number(hoy.month());
    const QString y = QString::number(hoy.year());
    switch (c) {
    case Cota::Fija: return QString::fromUtf8(fija);
    case Cota::Hoy: return formatea(QVariant(hoy));
    // Crosses month and year ends: on 1 January 2026 it gives 31 December 2025.
    case Cota::Ayer: return formatea(QVariant(hoy.addDays(-1)));
    // The month's bounds are written with plain digits: "01-3-2026" to "31-3-2026".
    case Cota::PrimeroMes: return QStringLiteral("01-") + m + QLatin1Char('-') + y;
    // The day count follows leap years: 28 for February 2026, 29 for February 2028.
    case Cota::UltimoMes:
        return QString::number(hoy.daysInMonth()) + QLatin1Char('-') + m + QLatin1Char('-') + y;
    // Widened before adding, so the largest 32-bit code, 2147483647, gives 2147483648 and does not
    // overflow. With card customer 5, model 8207 starts at 6.
    case Cota::TarjetaMasUno: return QString::number(qint64(tarjeta) + 1);
    }
    // Reached only by a value with no case above; a new Cota without one would give an empty
    // bound.
    return {};
}

// The pointer goes into the static table: it stays valid after the call and must not be deleted.
// Null means that the number has no preset.
const Preset* busca(int numero)
{
    const auto& p = presets();
    const auto it = std::find_if(p.begin(), p.end(), [numero](const Preset& x) { return x.numero == numero; });
    return it == p.end() ? nullptr : &*it;
}

}  // namespace

const QList<int>& modelos_informe()
{
    static const QList<int> numeros = [] {
        QList<int> n;
        for (const Preset& p : presets())
            n << p.numero;
        return n;
    }();
    return numeros;
}

// The tabla2 argument only feeds the composed titles. The result's table and type come from the
// preset, so the caller must pass a type that agrees with the number; for a fixed title the
// argument has no effect.
std::optional<ModeloInforme> modelo_informe(int numero, const QString& tabla2, QDate hoy,
                                            std::int32_t cliente_tarjeta)
{
    const Preset* p = busca(numero);
    if (!p)
        return std::nullopt;
    ModeloInforme m;
    m.numero = p->numero;
    // A document model leaves its table empty, and only then is its type looked up for the header
    // table.
    m.tabla = p->tabla.isEmpty() ? tipo_documento(p->tabla2).cabecera : p->tabla;
    m.tabla2 = p->tabla2;
    switch (p->forma) {
    case Titulo::Fijo: m.titulo = QString::fromUtf8(p->titulo); break;
    case Titulo::Pendientes: m.titulo = tabla2 + QStringLiteral(" Pendientes"); break;
    case Titulo::Beneficio:
        // Keeps what comes before the first space: a type "Albaranes de Venta" gives "Beneficio
        // obtenido en Albaranes". A type with no space is used whole.
        m.titulo = QStringLiteral("Beneficio obtenido en ") + tabla2.section(QLatin1Char(' '), 0, 0);
        break;
    }
    for (const char* c : p->marcados)
        m.marcados << QString::fromUtf8(c);
    // Both sides are computed from the same hoy, so a range cannot straddle a change of day while
    // it is being made.
    for (const RangoFijo& r : p->rangos)
        m.rangos << RangoInforme{r.fila, QString::fromUtf8(r.campo), cota(r.cota_desde, r.desde, hoy, cliente_tarjeta),
                                cota(r.cota_hasta, r.hasta, hoy, cliente_tarjeta), r.largo};
    m.orden = QString::fromUtf8(p->orden);
    m.sumas = p->sumas;
    // These are the four presets with an empty orden. The lock goes by number and not by that
    // empty text, so a ranking added outside this range would need the test widened.
    m.orden_bloqueado = numero >= 8901 && numero <= 8904;
    if (numero == 8112) {
        m.campos_ocultos = true;
        m.titulo_seleccion = QStringLiteral("Selección de Artículos por Talla y Color");
    }
    return m;
}

// Takes the document type from the preset, so the caller needs only the number. Models of a plain
// table pass an empty type, which goes unread because their titles are all fixed.
std::optional<ModeloInforme> modelo_informe(int numero, QDate hoy, std::int32_t cliente_tarjeta)
{
    const Preset* p = busca(numero);
    return p ? modelo_informe(numero, p->tabla2, hoy, cliente_tarjeta) : std::nullopt;
}

}  // namespace tpv
