/*
 * Stores and reads counter tickets by translating between the flat Ticket the callers use and the
 * generic Documento that the shared document store handles. Reads, guards, saves and deletions
 * build a store for the ticket type, with the ticket's own save rule attached, and pass the call
 * on; nothing is kept between calls. A save turns the ticket into a document, lets the store write
 * it and turns the result back into the caller's ticket. Two functions query the database directly
 * instead: the check on whether a ticket may be deferred, and the customer's sale conditions.
 */
#include "rules/operaciones/tickets.h"

#include "base/error.h"
#include "data/consulta.h"

namespace tpv {

namespace {

const QString TextoNoAplazable = QStringLiteral("Imposible aplazar un ticket cerrado.");

const QString Cuenta = QStringLiteral("Cuenta");
const QString CampoFormaPago = QStringLiteral("Forma de Pago");
const QString Entrega = QStringLiteral("Entrega");
const QString Aplazado = QStringLiteral("Aplazado");

}  // namespace

AlmacenDocumentos almacen_tickets(QSqlDatabase db)
{
    AlmacenDocumentos a(std::move(db), tipo_documento(QString::fromLatin1(TipoTickets)));
    ReglasGuardado r;
    // Compares the stored ticket with the one about to replace it. Stored closed and new deferred
    // throws; stored closed and new closed gives false; stored deferred gives true, whether the
    // new one is closed or still deferred.
    r.sella_como_nuevo = [](const Documento& guardado, const Documento& nuevo) {
        const bool estaba_aplazado = campo(guardado.cabecera, Aplazado).toBool();
        if (!estaba_aplazado && campo(nuevo.cabecera, Aplazado).toBool())
            throw ErrorTPV(ErrorTicketCerrado, TextoNoAplazable);
        return estaba_aplazado;
    };
    a.pon_reglas(std::move(r));
    return a;
}

namespace {

AlmacenDocumentos almacen(QSqlDatabase db)
{
    return almacen_tickets(std::move(db));
}

}  // namespace

// Must mirror ticket_de: a field added to one and not the other is lost on the way through a save,
// since guarda_ticket rebuilds the caller's ticket from the document.
Documento documento_de(const Ticket& t)
{
    Documento d;
    d.tipo = QString::fromLatin1(TipoTickets);
    const CabeceraTicket& c = t.cabecera;
    CabeceraDocumento& h = d.cabecera;
    h.numero = c.numero;
    h.fecha = c.fecha;
    h.hora = c.hora;
    h.moneda = c.moneda;
    h.tercero = c.cliente;
    h.caja = c.caja;
    h.dependiente = c.dependiente;
    h.descuento_pp = c.descuento_pp;
    h.facturado = c.facturado;
    // A ticket has no remarks of its own: every save writes them empty.
    h.otros = QVariantMap{{Cuenta, c.cuenta},   {CampoFormaPago, c.forma_pago},           {Entrega, c.entrega},
                          {Aplazado, c.aplazado}, {QStringLiteral("Observaciones"), QString()}};
    d.lineas = t.lineas;
    return d;
}

// Takes over just the fields a Ticket has, so anything else among the document's by-name values is
// dropped here. A null by-name value reads as false, empty text or 0.
Ticket ticket_de(const Documento& d)
{
    Ticket t;
    const CabeceraDocumento& h = d.cabecera;
    CabeceraTicket& c = t.cabecera;
    c.numero = h.numero;
    c.fecha = h.fecha;
    c.hora = h.hora;
    c.moneda = h.moneda;
    c.cliente = h.tercero;
    c.caja = h.caja;
    c.dependiente = h.dependiente;
    c.cuenta = campo(h, Cuenta).toBool();
    c.forma_pago = campo(h, CampoFormaPago).toString();
    c.entrega = campo(h, Entrega).toDouble();
    c.descuento_pp = h.descuento_pp;
    c.aplazado = campo(h, Aplazado).toBool();
    c.facturado = h.facturado;
    t.lineas = d.lineas;
    return t;
}

// ---------------------------------------------------------------- reading

std::optional<Ticket> lee_ticket(QSqlDatabase db, std::int32_t numero)
{
    const std::optional<Documento> d = almacen(std::move(db)).lee(numero);
    if (!d)
        return std::nullopt;
    return ticket_de(*d);
}

bool existe_ticket(QSqlDatabase db, std::int32_t numero)
{
    return almacen(std::move(db)).existe(numero);
}

std::int32_t siguiente_numero_ticket(QSqlDatabase db)
{
    return almacen(std::move(db)).siguiente_numero();
}

std::optional<std::int32_t> primer_ticket(QSqlDatabase db)
{
    return almacen(std::move(db)).primero();
}

std::optional<std::int32_t> ultimo_ticket(QSqlDatabase db)
{
    return almacen(std::move(db)).ultimo();
}

std::optional<std::int32_t> ticket_anterior(QSqlDatabase db, std::int32_t numero)
{
    return almacen(std::move(db)).anterior(numero);
}

std::optional<std::int32_t> ticket_siguiente(QSqlDatabase db, std::int32_t numero)
{
    return almacen(std::move(db)).siguiente(numero);
}

// ---------------------------------------------------------------- guards

QString motivo_no_modificable(QSqlDatabase db, std::int32_t numero)
{
    return almacen(std::move(db)).motivo_no_modificable(numero);
}

QString motivo_no_eliminable(QSqlDatabase db, std::int32_t numero)
{
    return almacen(std::move(db)).motivo_no_eliminable(numero);
}

// Gives the same text the save rule throws, so a caller can ask before trying. A number with no
// row gives an empty reason, as does a deferred ticket; a null "Aplazado" reads as 0 and counts as
// closed.
QString motivo_no_aplazable(QSqlDatabase db, std::int32_t numero)
{
    Sentencia s(db, QStringLiteral("SELECT \"Aplazado\" FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" = ?"));
    s.enlaza(0, numero);
    if (s.siguiente() && s.valor(0).toLongLong() == 0)
        return TextoNoAplazable;
    return {};
}

// ---------------------------------------------------------------- writing

ResultadoGuardado guarda_ticket(QSqlDatabase db, Ticket& ticket, bool nuevo, const QDateTime& ahora,
                                const std::optional<Ticket>& como_se_leyo)
{
    Documento d = documento_de(ticket);
    // The ticket as it was read goes through the same conversion as the new one, so both reach the
    // store in the same form; without it the store gets an empty optional.
    std::optional<Documento> leido;
    if (como_se_leyo)
        leido = documento_de(*como_se_leyo);
    const ResultadoGuardado r = almacen(std::move(db)).guarda(d, nuevo, ahora, leido);
    // Reached only when the save did not throw, so a refused save leaves the caller's ticket as it
    // was.
    ticket = ticket_de(d);
    return r;
}

std::optional<std::int32_t> elimina_ticket(QSqlDatabase db, std::int32_t numero)
{
    return almacen(std::move(db)).elimina(numero);
}


}  // namespace tpv

namespace tpv {

std::optional<CondicionesCliente> condiciones_cliente(QSqlDatabase db, std::int32_t cliente)
{
    QSqlQuery q = ejecuta(db,
                          QStringLiteral("SELECT \"Tarifa\", \"Tabla Descuento\", \"Impuestos\", \"Descuento PP\" "
                                         "FROM \"Clientes\" WHERE \"Codigo\" = ?"),
                          {cliente});
    if (!q.next())
        return std::nullopt;
    CondicionesCliente c;
    const int tarifa = q.value(0).toInt();
    // A tariff outside 1 to 9, such as 0 from a null field or 12, leaves the default of
    // CondicionesCliente in place.
    if (tarifa >= 1 && tarifa <= 9)
        c.tarifa = tarifa;
    c.grupo_descuento = q.value(1).toInt();
    const QString impuestos = q.value(2).toString();
    // Empty or null tax text also keeps the default, whereas a null discount group or
    // prompt-payment discount becomes 0.
    if (!impuestos.isEmpty())
        c.impuestos = impuestos;
    c.descuento_pp = q.value(3).toDouble();
    return c;
}

}  // namespace tpv
