#include "rules/operaciones/facturacion_ticket.h"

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
#include "rules/operaciones/tickets.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

namespace tpv {

namespace {

const QString Clientes = QStringLiteral("Clientes");
const QString Codigo = QStringLiteral("Codigo");
const QString Facturado = QStringLiteral("Facturado");
const QString DocumentoMarca = QStringLiteral("Documento");
const QString Observaciones = QStringLiteral("Observaciones");
const QString NoExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");

// The row of a catalogue table with that "Codigo", handed to `lee` with every field by name as
// the catalogue types it (a field an older file lacks reads empty); false when no row has it.
template <typename F>
bool lee_por_codigo(const QSqlDatabase& db, const QString& tabla, std::int32_t codigo, F&& lee)
{
    const Tabla* t = catalogo().tabla(tabla);
    if (!t)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla));
    Sentencia s(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(nombre_sql(tabla), nombre_sql(Codigo)));
    s.enlaza(0, codigo);
    if (!s.siguiente())
        return false;
    const LectorFilas f(s, *t);
    lee(f);
    return true;
}

std::optional<QString> nombre_de(const QSqlDatabase& db, const QString& tabla, std::int32_t codigo)
{
    std::optional<QString> r;
    lee_por_codigo(db, tabla, codigo, [&](const LectorFilas& f) { r = f.valor(QStringLiteral("Nombre")).toString(); });
    return r;
}

// What the invoice takes from its customer.
struct ClienteFactura {
    QVariantMap cabecera;  // the header fields copied from the record, by the header's names
    bool exento = false;
    int copias = 1;
};

std::optional<ClienteFactura> lee_cliente(const QSqlDatabase& db, std::int32_t codigo)
{
    ClienteFactura c;
    const bool existe = lee_por_codigo(db, Clientes, codigo, [&](const LectorFilas& f) {
        // Header field <- customer field.
        static const std::pair<const char*, const char*> Copiados[] = {
            {"Forma de Pago", "Forma de Pago"}, {"Razon Social", "Razon Social"}, {"Domicilio", "Domicilio"},
            {"Codigo Postal", "Codigo Postal"}, {"Poblacion", "Poblacion"},       {"Provincia", "Provincia"},
            {"Pais", "Pais"},                   {"Telefono", "Telefono 1"},
        };
        for (const auto& [cabecera, cliente] : Copiados)
            c.cabecera.insert(QString::fromLatin1(cabecera), f.valor(QString::fromLatin1(cliente)));
        c.exento = f.valor(QStringLiteral("Impuestos")).toString().trimmed().compare(QLatin1String("E"),
                                                                                    Qt::CaseInsensitive) == 0;
        const int copias = f.valor(QStringLiteral("Copias")).toInt();
        c.copias = copias > 0 ? copias : 1;
    });
    if (!existe)
        return std::nullopt;
    return c;
}

const TipoDocumento& tipo_tickets()
{
    return tipo_documento(QString::fromLatin1(TipoTickets));
}

// The counter-ticket of `ticket`: its header again (date and time are the save's), its lines
// with the quantities negated at the quantity decimals, and minus its total handed over.
Documento contraticket(const Documento& ticket, double total)
{
    Documento d;
    d.tipo = ticket.tipo;
    const CabeceraDocumento& t = ticket.cabecera;
    CabeceraDocumento& c = d.cabecera;
    c.moneda = t.moneda;
    c.tercero = t.tercero;
    c.caja = t.caja;
    c.dependiente = t.dependiente;
    c.descuento_pp = t.descuento_pp;
    for (const char* nombre : {"Cuenta", "Forma de Pago", "Observaciones"})
        c.otros.insert(QString::fromLatin1(nombre), campo(t, QString::fromLatin1(nombre)));
    c.otros.insert(QStringLiteral("Entrega"), -total);
    c.otros.insert(QStringLiteral("Aplazado"), false);
    const int decimales = vp().DecimalesCantidades;
    for (LineaDocumento l : ticket.lineas) {
        l.cantidad = -redondea(l.cantidad, decimales);
        d.lineas.push_back(std::move(l));
    }
    return d;
}

// The invoice of `ticket` for `cliente`, dated `fecha`, with the number `numero`.
Documento factura(const Documento& ticket, std::int32_t numero, std::int32_t cliente, const ClienteFactura& datos,
                  const QDate& fecha)
{
    Documento d;
    d.tipo = TipoFacturasVenta;
    const CabeceraDocumento& t = ticket.cabecera;
    CabeceraDocumento& c = d.cabecera;
    c.numero = numero;
    c.fecha = fecha;
    c.moneda = t.moneda;
    c.tercero = cliente;
    c.descuento_pp = t.descuento_pp;
    c.otros = datos.cabecera;
    c.otros.insert(Observaciones, campo(t, Observaciones));
    c.otros.insert(QStringLiteral("Representante"), 0);
    c.otros.insert(QStringLiteral("Comision"), 0.0);
    c.otros.insert(QStringLiteral("Aplicar Comision"), QStringLiteral("Total"));
    c.otros.insert(QStringLiteral("Fecha Caducidad"), QVariant(FechaVacia));
    c.otros.insert(QStringLiteral("Realizado por"), QString());
    c.otros.insert(QStringLiteral("Notas"), QString());
    c.otros.insert(QStringLiteral("Transportista"), QString());
    c.otros.insert(QStringLiteral("Tipo Portes"), QStringLiteral("D"));
    c.otros.insert(QStringLiteral("Gastos"), 0.0);
    c.otros.insert(QStringLiteral("Portes"), 0.0);
    // The ticket's prices include its IVA (never its RE: a ticket carries none); the invoice's
    // exclude it, at the decimals of the currency they are in.
    const int decimales = decimales_moneda(t.moneda);
    for (LineaDocumento l : ticket.lineas) {
        l.precio = redondea(l.precio / (1 + l.iva / 100), decimales);
        if (datos.exento)
            l.iva = l.re = 0;
        l.otros.clear();
        d.lineas.push_back(std::move(l));
    }
    return d;
}

// The ticket is invoiced already: marked, or listed by an invoice.
void comprueba_no_facturado(const AlmacenDocumentos& tickets, const Documento& ticket)
{
    const std::int32_t n = ticket.cabecera.numero;
    const std::optional<std::int32_t> incluyente = tickets.incluido_en(n);
    if (!ticket.cabecera.facturado && !incluyente)
        return;
    QString donde = campo(ticket.cabecera, DocumentoMarca).toString().trimmed();
    if (donde.isEmpty() && incluyente)
        donde = marca_factura_ticket(*incluyente);
    QString texto = QStringLiteral("El ticket nº %1 ya está facturado").arg(n);
    if (!donde.isEmpty())
        texto += QStringLiteral(" (%1)").arg(donde);
    throw ErrorTPV(ErrorFacturaTicketFacturado, texto + QLatin1Char('.'));
}

void marca(const QSqlDatabase& db, std::int32_t ticket, const QString& documento)
{
    const TipoDocumento& t = tipo_tickets();
    Escritor(db, t.cabecera).actualiza(QVariantMap{{t.campo_numero, ticket}},
                                       ListaValores{{Facturado, true}, {DocumentoMarca, documento}});
}

void enlaza(const QSqlDatabase& db, std::int32_t factura, std::int32_t ticket)
{
    const EnlaceInclusion& e = *tipo_tickets().guarda.enlace;
    Escritor(db, e.tabla).inserta(ListaValores{{e.campo_incluyente, factura}, {e.campo_documento, ticket}});
}

}  // namespace

QString marca_factura_ticket(std::int32_t numero_factura)
{
    return QStringLiteral("En Factura nº %1").arg(numero_factura);
}

ResultadoFacturaTicket factura_ticket(QSqlDatabase db, std::int32_t numero_ticket, std::int32_t cliente,
                                      const QDateTime& ahora)
{
    // The write lock is taken first, so that what is checked below is what the writes find: no
    // other till can invoice the ticket, nor take one of the numbers, in between.
    Transaccion tr(db);
    AlmacenDocumentos tickets = almacen_tickets(db);
    const std::optional<Documento> ticket = tickets.lee(numero_ticket);
    if (!ticket)
        throw ErrorTPV(ErrorFacturaTicketSinTicket,
                       QStringLiteral("No se han encontrado el ticket num. %1").arg(numero_ticket));
    comprueba_no_facturado(tickets, *ticket);
    if (campo(ticket->cabecera, QStringLiteral("Aplazado")).toBool())
        throw ErrorTPV(ErrorFacturaTicketAplazado,
                       QStringLiteral("El ticket nº %1 está aplazado: termínelo antes de facturarlo.").arg(numero_ticket));
    const std::optional<ClienteFactura> datos = lee_cliente(db, cliente);
    if (!datos)
        throw ErrorTPV(ErrorFacturaTicketSinCliente, QStringLiteral("El cliente %1 no existe.").arg(cliente));

    const double total_ticket = calcula_totales_documento(db, ticket->tipo, numero_ticket).total;
    const QDate hoy = ahora.date();
    ResultadoFacturaTicket r;
    r.copias = datos->copias;

    // Neither document moves stock: the ticket's sale already did.
    OpcionesGuardado sin_stock;
    sin_stock.mueve_stock = false;
    Documento contra = contraticket(*ticket, total_ticket);
    r.numero_contraticket = tickets.guarda(contra, true, sin_stock, ahora).numero;

    // The invoice lists the ticket as taken in, so that the store moves no stock for it when it
    // is saved again or deleted, and its deletion releases the ticket.
    AlmacenDocumentos facturas(db, TipoFacturasVenta);
    r.numero_factura = facturas.siguiente_numero();
    enlaza(db, r.numero_factura, numero_ticket);
    Documento f = factura(*ticket, r.numero_factura, cliente, *datos, hoy);
    facturas.guarda(f, true, sin_stock, ahora);
    r.total = f.cabecera.total;

    const QString marca_texto = marca_factura_ticket(r.numero_factura);
    marca(db, numero_ticket, marca_texto);
    marca(db, r.numero_contraticket, marca_texto);

    // The receipt is the invoice's own total, as the store kept it.
    MovimientoTesoreria recibo;
    recibo.fecha = hoy;
    recibo.importe = r.total;
    recibo.orden = 1;
    recibo.tercero = cliente;
    recibo.caja = ticket->cabecera.caja;
    recibo.moneda = ticket->cabecera.moneda;
    recibo.lugar_libramiento = poblacion_empresa(db);
    recibo.fecha_libramiento = hoy;
    recibo.clausulas = QStringLiteral(" ");
    recibo.pagado = true;
    for (const QString& b : campos_banco())
        recibo.banco.insert(b, QString());
    r.numero_recibo = escribe_recibos(db, facturas.tipo(), r.numero_factura, {recibo}).front().numero;

    tr.confirma();
    return r;
}

std::optional<ResumenTicket> resumen_ticket(QSqlDatabase db, std::int32_t numero_ticket)
{
    const std::optional<Documento> t = almacen_tickets(db).lee(numero_ticket);
    if (!t)
        return std::nullopt;
    ResumenTicket r;
    const CabeceraDocumento& c = t->cabecera;
    r.fecha = c.fecha;
    r.hora = c.hora;
    r.caja = c.caja;
    r.nombre_caja = nombre_de(db, QStringLiteral("Cajas"), c.caja);
    r.dependiente = c.dependiente;
    r.nombre_dependiente = nombre_de(db, QStringLiteral("Dependientes"), c.dependiente);
    r.moneda = c.moneda;
    r.total = calcula_totales_documento(db, t->tipo, numero_ticket).total;
    return r;
}

QString texto_resumen_ticket(const std::optional<ResumenTicket>& resumen)
{
    if (!resumen)
        return NoExiste;
    const ResumenTicket& r = *resumen;
    const auto con_codigo = [](std::int32_t codigo, const std::optional<QString>& nombre) {
        return QString::number(codigo) + QStringLiteral(" - ") + nombre.value_or(NoExiste);
    };
    return QStringList{QStringLiteral("Fecha: ") + formatea(r.fecha) + QStringLiteral("  Hora: ") +
                           r.hora.toString(QStringLiteral("HH:mm:ss")),
                       QStringLiteral("Caja: ") + con_codigo(r.caja, r.nombre_caja),
                       QStringLiteral("Dependiente: ") + con_codigo(r.dependiente, r.nombre_dependiente),
                       QStringLiteral("Importe: ") + formatea(r.total, r.moneda)}
        .join(QLatin1Char('\n'));
}

}  // namespace tpv
