/*
 * Gathers a till's pending tickets and its paid treasury movements of one day into a `CierreCaja`,
 * and turns those tickets into one closing invoice per payment group. `lee` is the shared reader:
 * it fills the till, the tickets and the movements, then works out the available cash. It opens no
 * transaction itself, so `lee_cierre` and `escribe_cierre` each open one before calling it. Beside
 * the public figures it builds the amounts per rate pair, which the invoices need and `lee_cierre`
 * drops. When writing, the order matters: link rows, then the invoice with its receipt, then the
 * marks on the tickets, and one commit for both groups.
 */
#include "rules/caja/cierre_caja.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "data/lector_filas.h"
#include "data/valores.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/tesoreria/recibos_documento.h"
#include "rules/numeros/redondeo.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/impresos/textos_salida.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <map>
#include <set>
#include <utility>

namespace tpv {

namespace {

const QString Numero = QStringLiteral("Numero");
const QString Codigo = QStringLiteral("Codigo");
const QString Facturado = QStringLiteral("Facturado");
const QString DocumentoMarca = QStringLiteral("Documento");

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

const TipoDocumento& tipo_tickets()
{
    return tipo_documento(QString::fromLatin1(TipoTickets));
}

int decimales_principal()
{
    return decimales_moneda(vp().MonedaPrincipal);
}

// One kind of treasury movement: its table, its texts, where it goes in the available cash.
struct Clase {
    const char* tabla;
    const char* texto;
    const char* cuenta;
    const char* prefijo;  // of the party in the description; nullptr: "Causante: "
    // The sign of the kind in `lee`: true adds its sum to the available cash, false takes it off.
    bool suma;
    // Kinds with this set are not queried unless the close was read with `serie_b` on.
    bool serie_b;
};

// By `ClaseMovimiento`.
const Clase Clases[ClasesMovimiento] = {
    {"Recibos de Clientes", "Recibo de Cliente", " Recibos Clientes:", "Cliente: ", true, false},
    {"Ingresos", "Ingreso", " Ingresos:", nullptr, true, false},
    {"Cobros de Notas de Venta", "Cobro Nota de Venta", " Cobros Notas:", "Cliente: ", true, true},
    {"Pagos a Proveedores", "Pago a Proveedor", " Pagos Prov.:", "Prov.: ", false, false},
    {"Pagos a Representantes", "Pago a Representante", " Pagos Repr.:", "Repr.: ", false, false},
    {"Pagos a Dependientes", "Pago a Dependiente", " Pagos Dep.:", "Cam.: ", false, false},
    {"Gastos", "Gasto", " Gastos:", nullptr, false, false},
    {"Pagos de Notas de Compra", "Pago Nota de Compra", " Pagos Notas:", "Prov.: ", false, true},
};

// The enum value is the index, with no range check, so the rows of `Clases` must stay in the order
// of `ClaseMovimiento`; a kind inserted in one and not in the other would shift the table, text
// and sign of those after it.
const Clase& clase_de(ClaseMovimiento c)
{
    return Clases[static_cast<int>(c)];
}

// What a group's closing invoice takes from the lines of its tickets, per IVA and RE rate pair:
// the tax-included amount and the cost, in the principal currency, not rounded.
struct Tramo {
    // Stays tax included while it adds up; `factura_grupo` takes the tax off once per rate pair.
    double importe = 0;
    double coste = 0;
};
using Tramos = std::map<std::pair<double, double>, Tramo>;

// The close as read, with what the closing invoices need of the tickets' lines.
struct Lectura {
    CierreCaja cierre;
    // `Efectivo` is index 0 and `Tarjeta` index 1. Deferred tickets put nothing here.
    Tramos tramos[2];  // by `GrupoPago`
};

// " WHERE ..." of the till's tickets not invoiced (marked or listed by a closing invoice), on
// the header alias `h`; the till is the one value.
QString condicion_pendientes()
{
    // The ticket type must have its inclusion link set, since it is dereferenced here and again in
    // `escribe_cierre`.
    const EnlaceInclusion& e = *tipo_tickets().guarda.enlace;
    // Either sign is enough to leave a ticket out: the flag on its header or a row in the link
    // table. The text holds a single placeholder, so both queries that append it bind the till at
    // position 0.
    return QStringLiteral(" WHERE h.%1 = ? AND h.%2 = 0 AND NOT EXISTS (SELECT 1 FROM %3 AS e WHERE e.%4 = h.%5)")
        .arg(q(QStringLiteral("Caja")), q(Facturado), q(e.tabla), q(e.campo_documento), q(Numero));
}

// The lines of the tickets the condition selects, by ticket number, in "Linea" order: one query.
std::map<std::int32_t, QList<LineaDocumento>> lineas_pendientes(const QSqlDatabase& db, std::int32_t caja)
{
    const TipoDocumento& t = tipo_tickets();
    // The subquery repeats the pending condition instead of listing ticket numbers, so one bound
    // value is enough however many tickets there are. The condition does not look at "Aplazado",
    // so the lines of deferred tickets come too; `lee_tickets` needs them for the totals it lists.
    Sentencia s(db, QStringLiteral("SELECT l.* FROM %1 AS l WHERE l.%2 IN (SELECT h.%2 FROM %3 AS h")
                        .arg(q(t.lineas), q(Numero), q(t.cabecera)) +
                        condicion_pendientes() + QStringLiteral(") ORDER BY l.%1, l.%2").arg(q(Numero), q(QStringLiteral("Linea"))));
    s.enlaza(0, caja);
    // The numbers passed to `f` in the loop are positions in this list, not in the `SELECT l.*`,
    // so the list and the reads have to change together.
    const LectorFilas f(s, QStringList{Numero, QStringLiteral("Articulo"), QStringLiteral("Cantidad"),
                                       QStringLiteral("Precio"), QStringLiteral("Descuento"), QStringLiteral("IVA"),
                                       QStringLiteral("RE"), QStringLiteral("Coste")});
    std::map<std::int32_t, QList<LineaDocumento>> r;
    while (s.siguiente()) {
        LineaDocumento l;
        l.articulo = f.texto(1);
        l.cantidad = f.real(2);
        l.precio = f.real(3);
        l.descuento = f.real(4);
        l.iva = f.real(5);
        l.re = f.real(6);
        l.coste = f.real(7);
        // The first line of a ticket creates its list. A ticket without lines gets no entry at
        // all, which `lee_tickets` has to allow for.
        r[std::int32_t(f.entero(0))].append(std::move(l));
    }
    return r;
}

// The cost is not passed on, because the engine's line has no place for it; `lee_tickets` adds up
// costs on its own.
LineaTotales linea_totales(const LineaDocumento& l)
{
    return LineaTotales{l.articulo, l.cantidad, l.precio, l.descuento, l.iva, l.re};
}

// Reads the tickets of the close, with their figures and the rate pairs of their lines.
void lee_tickets(const QSqlDatabase& db, Lectura& r)
{
    CierreCaja& c = r.cierre;
    const TipoDocumento& t = tipo_tickets();
    // The lines are loaded whole before the headers are walked, so each ticket is a lookup in the
    // map. Both queries use the same pending condition and run in the caller's transaction, so
    // they speak of the same tickets.
    const std::map<std::int32_t, QList<LineaDocumento>> lineas = lineas_pendientes(db, c.caja);
    const Tabla* tabla = catalogo().tabla(t.cabecera);
    Sentencia s(db, QStringLiteral("SELECT h.* FROM %1 AS h").arg(q(t.cabecera)) + condicion_pendientes() +
                        QStringLiteral(" ORDER BY h.%1").arg(q(Numero)));
    s.enlaza(0, c.caja);
    const LectorFilas f(s, *tabla);
    const int principal = vp().MonedaPrincipal;
    const int dp = decimales_principal();
    // A named empty list lets `ls` be a plain reference in both cases; a temporary in the
    // conditional would force a copy of the lines found.
    static const QList<LineaDocumento> ninguna;
    while (s.siguiente()) {
        TicketCierre k;
        k.numero = std::int32_t(f.valor(Numero).toLongLong());
        k.fecha = momento_guardado(f.valor(QStringLiteral("Fecha"))).date();
        k.hora = momento_guardado(f.valor(QStringLiteral("Hora"))).time();
        k.moneda = int(f.valor(QStringLiteral("Moneda")).toLongLong());
        k.cuenta = f.valor(QStringLiteral("Cuenta")).toBool();
        k.aplazado = f.valor(QStringLiteral("Aplazado")).toBool();
        k.forma_pago = f.valor(QStringLiteral("Forma de Pago")).toString();
        k.grupo = grupo_pago(k.forma_pago);

        const auto it = lineas.find(k.numero);
        const QList<LineaDocumento>& ls = it != lineas.end() ? it->second : ninguna;
        CabeceraTotales cab;
        cab.moneda = k.moneda;
        cab.descuento_pp = f.valor(QStringLiteral("Descuento PP")).toDouble();
        QList<LineaTotales> lt;
        lt.reserve(ls.size());
        // Adds up in the ticket's own currency and is converted once, after the loop.
        double coste = 0;
        for (const LineaDocumento& l : ls) {
            lt.append(linea_totales(l));
            coste += l.cantidad * l.coste;
        }
        const TotalesDocumento tot = totales_de_lineas(t.nombre, cab, lt);
        k.total = cifra_principal(tot.total, k.moneda, TotalDocumento);
        // What was handed over is kept in the ticket's currency: compared and added in the
        // principal one.
        k.entrega = cifra_principal(f.valor(QStringLiteral("Entrega")).toDouble(), k.moneda, principal);
        // The condition covers both tests before the choice is made. With a total of 50: 20 handed
        // over counts 20, 60 handed over counts 50, and on account 0 handed over counts 0 and 60
        // counts 60.
        k.importe = k.cuenta || k.entrega < k.total ? k.entrega : k.total;
        k.coste = cifra_principal(coste, k.moneda, principal);
        // A deferred ticket leaves here with its own figures filled in, before the rate pairs and
        // the sums are touched. Moving this test further down would put sales not yet made into
        // the closing invoice.
        if (k.aplazado) {
            c.aplazados.push_back(std::move(k));
            continue;
        }

        // The rate pairs of its lines: each line's net (tax included) less its share of the
        // ticket's prompt-payment discount, as the engine takes it off.
        const double antes = tot.suma_bruto - tot.dtos_lineales;
        // The discount as a fraction of what it was taken from, so each line bears it in
        // proportion. With 200 before the discount and 10 taken off, the fraction is 0.05 and a
        // line of 40 counts 38. A ticket without lines, or whose lines cancel out, gives 0 here
        // and no division takes place.
        const double parte = antes != 0 ? tot.importe_dto_pp / antes : 0.0;
        // Used as a bare factor so that the amounts per rate pair are not rounded ticket by
        // ticket; `factura_grupo` rounds them once.
        const double factor = factor_moneda(k.moneda, principal);
        Tramos& tramos = r.tramos[static_cast<int>(k.grupo)];
        for (const LineaDocumento& l : ls) {
            // The key is the pair of rates exactly as read, so lines of different tickets merge
            // when both rates are equal. A pair not met before starts at zero.
            Tramo& x = tramos[{l.iva, l.re}];
            x.importe += importe_linea(linea_totales(l), k.moneda).neto * (1.0 - parte) * factor;
            x.coste += l.cantidad * l.coste * factor;
        }

        // The sum takes the money counted, while the rate pairs above took the lines in full. A
        // ticket of 50 with 20 handed over adds 20 here and 50 there, so the receipt of a closing
        // invoice can be lower than the invoice's total.
        SumaCierre& suma = k.grupo == GrupoPago::Efectivo ? c.efectivo : c.tarjeta;
        ++suma.cuenta;
        suma.importe += k.importe;
        (k.grupo == GrupoPago::Efectivo ? c.coste_efectivo : c.coste_tarjeta) += k.coste;
        // `k` is moved from, so this has to stay the last use of it in the loop.
        c.tickets.push_back(std::move(k));
    }
    // Rounded once after the loop, which clears the small residues that adding doubles leaves
    // behind.
    c.efectivo.importe = redondea(c.efectivo.importe, dp);
    c.tarjeta.importe = redondea(c.tarjeta.importe, dp);
    c.coste_efectivo = redondea(c.coste_efectivo, dp);
    c.coste_tarjeta = redondea(c.coste_tarjeta, dp);
}

// The names of the parties `codigos` of table `tabla` (its name field `campo`): one query.
std::map<std::int32_t, QString> nombres(const QSqlDatabase& db, const QString& tabla, const QString& campo,
                                        const std::set<std::int32_t>& codigos)
{
    std::map<std::int32_t, QString> r;
    // Without codes there is nothing to look up, and the query below would be built with an empty
    // IN list.
    if (codigos.empty())
        return r;
    // Placeholders and values grow in the same loop, so their numbers agree. The set holds no
    // repeats, so many movements of one party cost one placeholder. Codes that are not stored
    // simply get no entry in the result, and the caller shows its own text for them.
    QStringList marcas;
    QVariantList valores;
    for (std::int32_t c : codigos) {
        marcas << QStringLiteral("?");
        valores << c;
    }
    Sentencia s(db, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                        .arg(q(Codigo), q(campo), q(tabla), marcas.join(QLatin1Char(','))));
    s.enlaza(valores);
    while (s.siguiente())
        r[std::int32_t(s.entero(0))] = formatea(s.valor(1));
    return r;
}

void lee_movimientos(const QSqlDatabase& db, CierreCaja& c)
{
    // One filter serves all the kinds: the close day, the till and paid movements.
    FiltroTesoreria filtro;
    filtro.fecha = c.fecha;
    filtro.caja = c.caja;
    filtro.pagado = true;
    const int dp = decimales_principal();
    for (int i = 0; i < ClasesMovimiento; ++i) {
        const auto clase = static_cast<ClaseMovimiento>(i);
        const Clase& k = Clases[i];
        // A skipped kind keeps a count and an amount of 0 in `c.sumas`, so `lee` can run over all
        // the kinds without asking again.
        if (k.serie_b && !c.serie_b)
            continue;
        const TablaTesoreria& t = tabla_tesoreria_de(QString::fromUtf8(k.tabla));
        const std::vector<MovimientoTesoreria> filas = movimientos(db, t.tabla, filtro);
        std::map<std::int32_t, QString> partes;
        if (k.prefijo) {
            // The codes are collected before any row is built, so the names take one query per
            // kind instead of one per movement.
            std::set<std::int32_t> codigos;
            for (const MovimientoTesoreria& m : filas)
                codigos.insert(m.tercero);
            partes = nombres(db, t.tabla_tercero, t.nombre_tercero, codigos);
        }
        SumaCierre& suma = c.sumas[i];
        for (const MovimientoTesoreria& m : filas) {
            MovimientoCierre x;
            x.clase = clase;
            x.numero = m.numero;
            x.fecha = m.fecha;
            x.moneda = m.moneda;
            x.importe = redondea(m.importe, decimales_moneda(m.moneda));
            x.principal = importe_tesoreria_principal(m.importe, m.moneda);
            x.tercero = m.tercero;
            if (k.prefijo) {
                const auto it = partes.find(m.tercero);
                x.descripcion = QString::fromUtf8(k.prefijo) + QString::number(m.tercero) + QStringLiteral(" - ") +
                                (it != partes.end() ? it->second : TextoNoExiste);
            } else {
                x.descripcion = QStringLiteral("Causante: ") + m.causante;
            }
            // The card customer's receipt (the card closing invoice's) is money that never
            // went into the till.
            x.en_suma = !(clase == ClaseMovimiento::ReciboCliente && m.tercero == vp().ClienteTarjeta);
            // The count takes in each row listed, the amount leaves out those with `en_suma`
            // false. Receipts of 100 from a customer and 300 from the card customer give a count
            // of 2 and an amount of 100.
            ++suma.cuenta;
            if (x.en_suma)
                suma.importe += x.principal;
            c.movimientos.push_back(std::move(x));
        }
        suma.importe = redondea(suma.importe, dp);
    }
}

void lee_caja(const QSqlDatabase& db, CierreCaja& c)
{
    Sentencia s(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(q(QStringLiteral("Cajas")), q(Codigo)));
    s.enlaza(0, c.caja);
    // An unknown till is no failure: the close is still read, with this text as its name and an
    // initial balance of 0.
    QString nombre = TextoNoExiste;
    if (s.siguiente()) {
        const LectorFilas f(s, QStringList{QStringLiteral("Nombre"), QStringLiteral("Saldo Inicial")});
        nombre = f.texto(0);
        c.saldo_inicial = redondea(f.real(1), decimales_principal());
    }
    c.texto_caja = QString::number(c.caja) + QStringLiteral(" - ") + nombre;
}

Lectura lee(const QSqlDatabase& db, std::int32_t caja, const QDate& fecha)
{
    Lectura r;
    CierreCaja& c = r.cierre;
    c.caja = caja;
    c.fecha = fecha;
    // Must be set before `lee_movimientos`, which reads it to decide which kinds to query. Being
    // kept in the close, it also tells later which mode the figures were read in.
    c.serie_b = vp().ModoBActivo;
    lee_caja(db, c);
    lee_tickets(db, r);
    lee_movimientos(db, c);
    // Starts from the cash side alone; `c.tarjeta` is left out on purpose. An initial balance of
    // 100, cash tickets of 250, receipts of 40 and expenses of 30 give 100 + 250 + 40 - 30 = 360.
    double total = c.saldo_inicial + c.efectivo.importe;
    for (int i = 0; i < ClasesMovimiento; ++i)
        total += Clases[i].suma ? c.sumas[i].importe : -c.sumas[i].importe;
    c.total_disponible = redondea(total, decimales_principal());
    return r;
}

// ---------------------------------------------------------------- the closing

// What a closing invoice copies of its customer, by the header's field names; empty texts and 0
// when no customer has the code.
QVariantMap datos_cliente(const QSqlDatabase& db, std::int32_t cliente)
{
    // Each field is put in with its default first, so the invoice header gets the same set of
    // fields whether or not the customer exists.
    QVariantMap r{{QStringLiteral("Razon Social"), QString()}, {QStringLiteral("Domicilio"), QString()},
                  {QStringLiteral("Codigo Postal"), 0},        {QStringLiteral("Poblacion"), QString()},
                  {QStringLiteral("Provincia"), QString()},    {QStringLiteral("Pais"), QString()},
                  {QStringLiteral("Telefono"), QString()},     {QStringLiteral("Representante"), 0},
                  {QStringLiteral("Comision"), 0.0},           {QStringLiteral("Forma de Pago"), 0}};
    // The left join keeps a customer whose agent is missing. The agent's commission gets an alias
    // of its own so that it can be told apart from the columns of `c.*`.
    Sentencia s(db, QStringLiteral("SELECT c.*, r.%1 AS %2 FROM %3 AS c LEFT JOIN %4 AS r ON r.%5 = c.%6 WHERE c.%5 = ?")
                        .arg(q(QStringLiteral("Comision")), q(QStringLiteral("Comision Representante")),
                             q(QStringLiteral("Clientes")), q(QStringLiteral("Representantes")), q(Codigo),
                             q(QStringLiteral("Representante"))));
    s.enlaza(0, cliente);
    if (!s.siguiente())
        return r;
    // Header field <- customer field.
    static const std::pair<const char*, const char*> Copiados[] = {
        {"Razon Social", "Razon Social"}, {"Domicilio", "Domicilio"}, {"Poblacion", "Poblacion"},
        {"Provincia", "Provincia"},       {"Pais", "Pais"},           {"Telefono", "Telefono 1"},
    };
    // The fields are asked for in the order they are read below: first those of `Copiados`, then
    // the four added after them. A new pair in `Copiados` moves the later positions by itself, but
    // a change among those four has to be made in both places.
    QStringList campos;
    for (const auto& [cabecera, campo] : Copiados)
        campos << QString::fromLatin1(campo);
    campos << QStringLiteral("Codigo Postal") << QStringLiteral("Representante") << QStringLiteral("Forma de Pago")
           << QStringLiteral("Comision Representante");
    const LectorFilas f(s, campos);
    int i = 0;
    for (const auto& [cabecera, campo] : Copiados)
        r.insert(QString::fromLatin1(cabecera), f.texto(i++));
    // Read as text and turned into a number, to match the numeric default set for the field above.
    r.insert(QStringLiteral("Codigo Postal"), a_largo(f.texto(i++)));
    r.insert(QStringLiteral("Representante"), a_largo(f.texto(i++)));
    r.insert(QStringLiteral("Forma de Pago"), a_largo(f.texto(i++)));
    r.insert(QStringLiteral("Comision"), f.real(i++));
    return r;
}

QString texto_grupo(GrupoPago g)
{
    return g == GrupoPago::Efectivo ? QStringLiteral("Tickets en Efectivo ") : QStringLiteral("Tickets de Tarjeta ");
}

// The closing invoice of one group, in memory.
Documento factura_grupo(const QSqlDatabase& db, GrupoPago g, std::int32_t cliente, const Tramos& tramos,
                        const QDate& fecha)
{
    // Nothing is written here and the number is left unset; `escribe_cierre` fills it in with the
    // one it has already linked the tickets to.
    Documento d;
    d.tipo = TipoFacturasVenta;
    CabeceraDocumento& c = d.cabecera;
    c.fecha = fecha;
    c.moneda = vp().MonedaPrincipal;
    c.tercero = cliente;
    // This replaces the whole map, so the inserts that follow have to come after it or they would
    // be lost.
    c.otros = datos_cliente(db, cliente);
    c.otros.insert(QStringLiteral("Cierre Caja"), true);
    c.otros.insert(QStringLiteral("Observaciones"), QString());
    c.otros.insert(QStringLiteral("Aplicar Comision"), QStringLiteral("Total"));
    c.otros.insert(QStringLiteral("Fecha Caducidad"), QVariant(FechaVacia));
    c.otros.insert(QStringLiteral("Realizado por"), QString());
    c.otros.insert(QStringLiteral("Notas"), QString());
    c.otros.insert(QStringLiteral("Transportista"), QString());
    c.otros.insert(QStringLiteral("Tipo Portes"), QStringLiteral("D"));
    c.otros.insert(QStringLiteral("Gastos"), 0.0);
    c.otros.insert(QStringLiteral("Portes"), 0.0);
    const int dp = decimales_principal();
    const QString descripcion = texto_grupo(g) + formatea(QVariant(fecha));
    // The map runs in ascending IVA, then RE.
    for (const auto& [tipos, x] : tramos) {
        LineaDocumento l;
        l.articulo = QString();
        l.descripcion = descripcion;
        // With a quantity of 1, the price and the cost each carry the whole amount of the rate
        // pair.
        l.cantidad = 1;
        // IVA and RE both apply to the same base, so their rates are added before dividing: 126.20
        // at 21 and 5.2 gives 126.20 / 1.262 = 100. The rounding can cost a little: at two
        // decimals, 10 at 21 and 0 gives 8.26, and 8.26 x 1.21 is 9.9946, so the invoice need not
        // come back to the exact amount taken.
        l.precio = redondea(x.importe / (1.0 + (tipos.first + tipos.second) / 100.0), dp);
        l.iva = tipos.first;
        l.re = tipos.second;
        l.coste = redondea(x.coste, dp);
        d.lineas.push_back(std::move(l));
    }
    return d;
}

// A failure of the engine told in Spanish: the engine's own text is English.
template <typename F>
auto en_espanol(const QString& texto, F&& f)
{
    try {
        return f();
    } catch (const ErrorTPV& e) {
        // Errors with another number, such as `ErrorCierreSinTickets`, pass through unchanged, so
        // callers can still tell them apart. By the time this runs, the transaction opened inside
        // `f` has been unwound.
        if (e.numero() != nerror::BaseDatos)
            throw;
        throw ErrorTPV(nerror::BaseDatos, texto);
    }
}

}  // namespace

// ---------------------------------------------------------------- cash and card

GrupoPago grupo_pago(const QString& forma_pago)
{
    // The comparison is exact and case-sensitive: "efectivo" or "Efectivo " with a trailing space
    // goes to the card group.
    return forma_pago == QLatin1String("Efectivo") ? GrupoPago::Efectivo : GrupoPago::Tarjeta;
}

QString nombre_grupo(GrupoPago grupo)
{
    return grupo == GrupoPago::Efectivo ? QStringLiteral("Efectivo") : QStringLiteral("Tarjeta");
}

QString tabla_movimiento(ClaseMovimiento clase)
{
    return QString::fromUtf8(clase_de(clase).tabla);
}

QString texto_movimiento(ClaseMovimiento clase)
{
    return QString::fromUtf8(clase_de(clase).texto);
}

QString texto_cuenta_movimiento(ClaseMovimiento clase)
{
    return QString::fromUtf8(clase_de(clase).cuenta);
}

bool suma_al_disponible(ClaseMovimiento clase)
{
    return clase_de(clase).suma;
}

bool es_serie_b(ClaseMovimiento clase)
{
    return clase_de(clase).serie_b;
}

QString texto_cuenta_tickets(GrupoPago grupo)
{
    return grupo == GrupoPago::Efectivo ? QStringLiteral(" Tickets Efectivo:") : QStringLiteral(" Tickets Tarjeta:");
}

// ---------------------------------------------------------------- the close as data

CierreCaja lee_cierre(QSqlDatabase db, std::int32_t caja, const QDate& fecha)
{
    // One transaction, so that every section is read from the same state of the file: a ticket
    // saved meanwhile is in all of the figures or in none.
    return en_espanol(QStringLiteral("No se ha podido leer el cierre de caja."), [&] {
        Transaccion tr(db);
        Lectura r = lee(db, caja, fecha);
        tr.confirma();
        // A member of a local is not moved by a plain return, so the move is spelled out to avoid
        // copying the lists. The rate pairs in `r` are discarded.
        return std::move(r.cierre);
    });
}

QString texto_importe_cierre(double importe, bool dual)
{
    return dual ? importe_dual(importe) : formatea(QVariant(importe), int(vp().MonedaPrincipal));
}

QString descripcion_ticket_cierre(const TicketCierre& t)
{
    const QString hora = QStringLiteral("Hora: ") + t.hora.toString(QStringLiteral("HH:mm:ss"));
    return t.aplazado ? QStringLiteral("APLAZADO. ") + hora : hora;
}

// ---------------------------------------------------------------- earlier close

std::optional<std::int32_t> cierre_anterior(QSqlDatabase db, const QDate& fecha)
{
    const QString f = q(QStringLiteral("Fecha"));
    // A date stored with a time of day still falls on its day.
    const QVariant v = valor_unico(db,
                                   QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 >= ? AND %3 < ? AND %4 <> 0")
                                       .arg(q(Numero), q(tipo_documento(TipoFacturasVenta).cabecera), f,
                                            q(QStringLiteral("Cierre Caja"))),
                                   {texto_fecha_sql(fecha), texto_fecha_sql(fecha.addDays(1))});
    // MAX over no rows still returns one row, holding NULL, and that is how a day without a close
    // shows up.
    if (v.isNull())
        return std::nullopt;
    return std::int32_t(v.toLongLong());
}

QString aviso_cierre_anterior(const QDate& fecha, std::int32_t factura)
{
    return QStringLiteral("Ya existe un cierre de caja con fecha ") + formatea(QVariant(fecha)) +
           QStringLiteral("\nen la factura de venta nº ") + formatea(QVariant(factura));
}

// ---------------------------------------------------------------- the "Destacado" mark

double total_destacado(QSqlDatabase db, std::int32_t ticket)
{
    // Asked of the database each time, because a `CierreCaja` keeps no ticket lines to work it out
    // from.
    return a_doble(componente_total(db, QString::fromLatin1(TipoTickets), ticket, QStringLiteral("Total Destacado")));
}

bool alterna_destacado(QSqlDatabase db, CierreCaja& cierre, std::int32_t ticket)
{
    // Looks through the pending tickets and not the deferred ones, so the number of a deferred
    // ticket returns false and changes nothing.
    for (TicketCierre& t : cierre.tickets) {
        if (t.numero != ticket)
            continue;
        if (t.destacado) {
            t.destacado = false;
            t.importe_destacado = 0;
            return false;
        }
        // Worked out before the flag is set: if the query throws, the ticket stays unmarked
        // instead of marked with an amount of 0.
        t.importe_destacado = total_destacado(db, ticket);
        t.destacado = true;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the closing

QString marca_cierre(std::int32_t factura)
{
    return QStringLiteral("En Factura nº %1").arg(factura);
}

namespace {

ResultadoCierre escribe_cierre(QSqlDatabase db, std::int32_t caja, const QDate& fecha)
{
    // The write lock first: what is read below is what the writes find, and no till can save a
    // ticket, invoice one, or take a number in between.
    Transaccion tr(db);
    Lectura l = lee(db, caja, fecha);
    ResultadoCierre r;
    // Moves out the close alone; `l.tramos` stays in place and is used for the invoice lines
    // below.
    r.cierre = std::move(l.cierre);
    const CierreCaja& c = r.cierre;
    // Checked before anything is written. Deferred tickets are not in this list, so a till that
    // has nothing else ends here too.
    if (c.tickets.empty())
        throw ErrorTPV(ErrorCierreSinTickets, QStringLiteral("No existe ningún ticket pendiente de facturar."));

    const TipoDocumento& tt = tipo_tickets();
    const EnlaceInclusion& enlace = *tt.guarda.enlace;
    AlmacenDocumentos facturas(db, TipoFacturasVenta);
    const QString lugar = poblacion_empresa(db);
    // Shared by both groups; the loop replaces just the receipt in it.
    OpcionesGuardado opciones;
    opciones.mueve_stock = false;  // the tickets moved it
    opciones.recibos = RecibosGuardado::Propios;
    // The company's ticket customers, as the tickets took them: the close never stops on them.
    opciones.comprueba_tercero = false;

    // The order fixes the numbering: the card invoice asks for its number after the cash invoice
    // has been stored.
    for (const GrupoPago g : {GrupoPago::Efectivo, GrupoPago::Tarjeta}) {
        FacturaCierre fc;
        fc.grupo = g;
        for (const TicketCierre& t : c.tickets)
            if (t.grupo == g)
                fc.tickets.push_back(t.numero);
        if (fc.tickets.empty())
            continue;
        // The money counted for the group, not the invoice's total; it becomes the amount of the
        // receipt.
        fc.importe = c.suma(g).importe;
        const std::int32_t cliente = g == GrupoPago::Efectivo ? vp().ClienteTickets : vp().ClienteTarjeta;

        // The links first, so that the store knows the invoice takes its tickets in and moves
        // no stock for its lines now or when it is saved again or deleted.
        fc.factura = facturas.siguiente_numero();
        Escritor enlaces(db, enlace.tabla);
        for (std::int32_t t : fc.tickets)
            enlaces.inserta(ListaValores{{enlace.campo_incluyente, fc.factura}, {enlace.campo_documento, t}});

        Documento d = factura_grupo(db, g, cliente, l.tramos[static_cast<int>(g)], fecha);
        // Has to be the number the link rows already carry, or the invoice would be stored apart
        // from its tickets.
        d.cabecera.numero = fc.factura;

        MovimientoTesoreria recibo;
        recibo.fecha = fecha;
        recibo.fecha_libramiento = fecha;
        recibo.importe = fc.importe;
        recibo.moneda = vp().MonedaPrincipal;
        recibo.orden = 1;
        recibo.tercero = cliente;
        recibo.caja = caja;
        recibo.lugar_libramiento = lugar;
        // Tickets without lines leave no rate pairs and so an invoice without lines. The receipt
        // then builds the same text that a line would have had.
        recibo.descripcion = d.lineas.empty() ? texto_grupo(g) + formatea(QVariant(fecha)) : d.lineas.front().descripcion;
        recibo.pagado = true;
        // Each bank field goes in as an empty text, so the receipt has all the fields of
        // `campos_banco`.
        for (const QString& b : campos_banco())
            recibo.banco.insert(b, QString());
        // Assigned, not appended: the card invoice must not carry the cash receipt along.
        opciones.recibos_propios = {recibo};
        const ResultadoGuardado guardado = facturas.guarda(d, true, opciones);
        // The link rows were written with the number asked for beforehand. If the store used
        // another one, throwing here, ahead of the commit, undoes those rows with the rest.
        if (guardado.numero != fc.factura)
            throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No se ha podido numerar la factura de cierre."));
        // Read after saving, since `factura_grupo` leaves the total unset.
        fc.total = d.cabecera.total;
        fc.recibo = guardado.recibos.empty() ? 0 : guardado.recibos.front().numero;

        // The marks of every ticket taken in, by the links just written: one statement.
        Sentencia marca(db, QStringLiteral("UPDATE %1 SET %2 = 1, %3 = ? WHERE %4 IN (SELECT %5 FROM %6 WHERE %7 = ?)")
                                .arg(q(tt.cabecera), q(Facturado), q(DocumentoMarca), q(Numero),
                                     q(enlace.campo_documento), q(enlace.tabla), q(enlace.campo_incluyente)));
        // The values follow the placeholders: first the mark text of the SET, then the invoice
        // number of the subquery.
        marca.enlaza({marca_cierre(fc.factura), fc.factura});
        marca.ejecuta();
        r.facturas.push_back(std::move(fc));
    }
    // The one commit for both groups: a failure in the card invoice also takes back the cash
    // invoice, its receipt and its marks.
    tr.confirma();
    return r;
}

}  // namespace

ResultadoCierre factura_cierre(QSqlDatabase db, std::int32_t caja, const QDate& fecha)
{
    return en_espanol(QStringLiteral("No se han podido escribir las facturas del cierre de caja: no se ha guardado "
                                     "ninguna."),
                      [&] { return escribe_cierre(db, caja, fecha); });
}

// Works from the result alone, without the database, and gives one text per invoice in the order
// they were written.
QStringList mensajes_cierre(const ResultadoCierre& resultado)
{
    QStringList r;
    for (const FacturaCierre& f : resultado.facturas)
        r << QStringLiteral("Se ha generado correctamente la factura nº ") + formatea(QVariant(f.factura)) +
                 QStringLiteral("\ncomo cierre de caja de los ") +
                 (f.grupo == GrupoPago::Efectivo ? QStringLiteral("Tickets en Efectivo.")
                                                 : QStringLiteral("Tickets de Tarjeta."));
    return r;
}

}  // namespace tpv
