/*
 * Keeps sales tickets, each one header row plus its line rows, and reads, numbers, navigates,
 * saves and deletes them without a window. A save checks the ticket against the stored one, writes
 * the header, replaces the lines, hands the stock service the lines before and after, reads the
 * result back and keeps the total computed from it. A delete passes the same service the stored
 * lines with nothing after them. Both run in one transaction, so a refusal or failure before
 * `confirma` leaves nothing written. The guards answer with an empty text when the action is
 * allowed and with the operator's message when it is not.
 */
#include "rules/tickets.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "rules/existencias.h"
#include "rules/linea_articulo.h"
#include "rules/redondeo.h"
#include "rules/totales.h"

#include <limits>

namespace tpv {

namespace {

// These two names serve the `Escritor` objects only; the SELECT and DELETE statements spell the
// table names out again, so a change of name has to be made in both.
const QString Cabecera = QStringLiteral("Cabecera Tickets de Venta");
const QString Lineas = QStringLiteral("Lineas Tickets de Venta");

const QString TextoNoModificable = QStringLiteral("Imposible modificar un ticket ya facturado.");
const QString TextoNoEliminable = QStringLiteral("Imposible eliminar un ticket ya facturado.");
// Given by `motivo_no_aplazable` and also thrown by `guarda_ticket`, when a save would turn a
// closed ticket back into a deferred one.
const QString TextoNoAplazable = QStringLiteral("Imposible aplazar un ticket cerrado.");

// The fields of rows read with "SELECT *", found by name once per statement and read by place in
// every row: an older file that lacks a field reads it as empty. `campo` below is the place of
// the field in the list given.
class Fila {
public:
    // Needs a statement but no current row: it can be built before the first `siguiente()`, as for
    // the ticket lines. It keeps a reference to the statement and reads whatever row that is on,
    // so it must not outlive it.
    Fila(const Sentencia& s, const QStringList& campos) : s_(s), pos_(s.posiciones(campos)) {}
    QVariant valor(int campo) const
    {
        // A negative place marks a field the file lacks. The readers below turn it into an empty
        // text, 0 or false instead of asking the statement for a column that is not there.
        const int i = pos_[campo];
        return i < 0 ? QVariant() : s_.valor(i);
    }
    QString texto(int campo) const { return valor(campo).toString(); }
    double numero(int campo) const { return pos_[campo] < 0 ? 0.0 : s_.real(pos_[campo]); }
    std::int32_t entero(int campo) const { return pos_[campo] < 0 ? 0 : static_cast<std::int32_t>(s_.entero(pos_[campo])); }
    // Any value other than 0 is true, so files that store true as 1 or as -1 read alike.
    bool booleano(int campo) const { return entero(campo) != 0; }
    // A stored date or date-time: its date part (invalid for the empty date) and its time.
    QDateTime momento(int campo) const
    {
        const QVariant v = de_valor_sql(valor(campo), TipoCampo::Fecha);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime();
        // A bare date is given midnight, so callers can take `.date()` or `.time()` without asking
        // which form was stored.
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        return QDateTime(QDate(), QTime(0, 0));
    }

private:
    const Sentencia& s_;
    // One place per name, in the order of the list given to the constructor; negative where the
    // statement has no such field.
    QList<int> pos_;
};

// MIN and MAX over no rows still return one row, holding NULL. Without this test an empty table,
// or a ticket with no neighbour, would come out as ticket 0 instead of as none.
std::optional<std::int32_t> numero_de(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return static_cast<std::int32_t>(v.toLongLong());
}

// The closing invoice that lists the ticket (the first row), if any.
std::optional<std::int32_t> factura_que_incluye(QSqlDatabase db, std::int32_t numero)
{
    Sentencia s(db, QStringLiteral("SELECT \"Numero Factura\" FROM \"Tickets en Facturas de Venta\" "
                                   "WHERE \"Numero Ticket\" = ? ORDER BY rowid LIMIT 1"));
    s.enlaza(0, numero);
    if (!s.siguiente())
        return std::nullopt;
    return static_cast<std::int32_t>(s.valor(0).toLongLong());
}

// Also false when the ticket is not stored or the flag is NULL, so a false answer does not prove
// that the ticket exists.
bool marcado_facturado(QSqlDatabase db, std::int32_t numero)
{
    Sentencia s(db, QStringLiteral("SELECT \"Facturado\" FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" = ?"));
    s.enlaza(0, numero);
    return s.siguiente() && s.valor(0).toLongLong() != 0;
}

// What the stock service moves for stored lines: the quantities with the company's quantity
// decimals, as the operator saw them.
std::vector<LineaStock> lineas_stock(const std::vector<LineaTicketGuardada>& lineas)
{
    std::vector<LineaStock> r;
    r.reserve(lineas.size());
    // The lines before and after a save both pass through this rounding, so a line left unchanged
    // shows the stock service the same quantity on both sides.
    for (const LineaTicketGuardada& l : lineas)
        r.push_back({l.articulo, redondea(l.cantidad, vp().DecimalesCantidades), l.talla, l.color});
    return r;
}

// The ticket's total as the engine gives it for the stored ticket, from the header and lines as
// they read back: a ticket brings in no delivery note, so the engine's in-memory form needs no
// other row.
double total_guardado(const Ticket& t)
{
    CabeceraTotales c;
    c.moneda = t.cabecera.moneda;
    c.descuento_pp = t.cabecera.descuento_pp;
    QList<LineaTotales> lineas;
    lineas.reserve(static_cast<qsizetype>(t.lineas.size()));
    // The values go in by position: article, quantity, price, discount, IVA, RE. The numeric ones
    // could be swapped without an error from the compiler, so keep this order in step with
    // `LineaTotales`.
    for (const LineaTicketGuardada& l : t.lineas)
        lineas.append({l.articulo, l.cantidad, l.precio, l.descuento, l.iva, 0.0});  // "RE" is written 0
    return totales_de_lineas(QString::fromLatin1(TipoTickets), c, lineas).total;
}

// Both texts must be blank after trimming. A line with a description and no article is kept; one
// with a quantity or price but neither text counts as empty.
bool fila_vacia(const LineaTicketGuardada& l)
{
    return l.articulo.trimmed().isEmpty() && l.descripcion.trimmed().isEmpty();
}

// Every line's size and colour is one its article has.
void comprueba_tallas(QSqlDatabase db, const std::vector<LineaTicketGuardada>& lineas)
{
    // Stops at the first line that fails. The message carries the line's own number, which can
    // differ from its place in the vector because blank rows have already been dropped.
    for (const LineaTicketGuardada& l : lineas) {
        const QString motivo = motivo_talla_color(db, l.articulo, l.talla, l.color);
        if (!motivo.isEmpty())
            throw ErrorTPV(ErrorTicketTalla, QStringLiteral("Línea %1: %2").arg(QString::number(l.linea), motivo));
    }
}

// Opens no transaction of its own; the caller's must be open for header, lines and stock to stand
// or fall together.
void escribe_cabecera(QSqlDatabase db, const CabeceraTicket& c, bool nuevo)
{
    ListaValores v{{QStringLiteral("Numero"), c.numero},
                   {QStringLiteral("Fecha"), c.fecha},
                   // A time of day is kept on the empty date, as every time field of the file.
                   {QStringLiteral("Hora"), QDateTime(FechaVacia, c.hora)},
                   {QStringLiteral("Moneda"), c.moneda},
                   {QStringLiteral("Cliente"), c.cliente},
                   {QStringLiteral("Caja"), c.caja},
                   {QStringLiteral("Dependiente"), c.dependiente},
                   {QStringLiteral("Cuenta"), c.cuenta},
                   {QStringLiteral("Forma de Pago"), c.forma_pago},
                   {QStringLiteral("Entrega"), c.entrega},
                   {QStringLiteral("Observaciones"), QString()},
                   {QStringLiteral("Descuento PP"), c.descuento_pp},
                   {QStringLiteral("Aplazado"), c.aplazado}};
    Escritor e(db, Cabecera);
    if (nuevo) {
        // The flag is written only on insertion, as false. An update leaves it out, so saving a
        // ticket does not alter the stored mark whatever `c.facturado` holds.
        v.append({QStringLiteral("Facturado"), false});
        e.inserta(v);
    } else {
        e.actualiza(QVariantMap{{QStringLiteral("Numero"), c.numero}}, v);
    }
}

// Only inserts. When a ticket is rewritten its old lines must already have been removed with
// `borra_lineas`, or both sets would be stored under the same number.
void escribe_lineas(QSqlDatabase db, std::int32_t numero, const std::vector<LineaTicketGuardada>& lineas)
{
    Escritor e(db, Lineas);
    for (const LineaTicketGuardada& l : lineas)
        e.inserta(ListaValores{{QStringLiteral("Numero"), numero},
                               {QStringLiteral("Linea"), l.linea},
                               {QStringLiteral("Articulo"), l.articulo},
                               {QStringLiteral("Descripcion"), l.descripcion},
                               {QStringLiteral("Coste"), l.coste},
                               {QStringLiteral("Talla"), l.talla},
                               {QStringLiteral("Color"), l.color},
                               {QStringLiteral("Cantidad"), l.cantidad},
                               {QStringLiteral("Precio"), l.precio},
                               {QStringLiteral("Descuento"), l.descuento},
                               {QStringLiteral("IVA"), l.iva},
                               {QStringLiteral("RE"), 0.0}});
}

void borra_lineas(QSqlDatabase db, std::int32_t numero)
{
    Sentencia s(db, QStringLiteral("DELETE FROM \"Lineas Tickets de Venta\" WHERE \"Numero\" = ?"));
    s.enlaza(0, numero);
    s.ejecuta();
}

}  // namespace

// ---------------------------------------------------------------- reading

std::optional<Ticket> lee_ticket(QSqlDatabase db, std::int32_t numero)
{
    // The names are indexes into `CamposCabecera`, so the enum and the list must keep the same
    // order; a field added to one goes in the same place in the other. The line enum and
    // `CamposLinea` below are tied in the same way.
    enum { Numero, Fecha, Hora, Moneda, Cliente, Caja, Dependiente, Cuenta, FormaPago, Entrega, DescuentoPP, Aplazado,
           Facturado };
    static const QStringList CamposCabecera{
        QStringLiteral("Numero"),      QStringLiteral("Fecha"),        QStringLiteral("Hora"),
        QStringLiteral("Moneda"),      QStringLiteral("Cliente"),      QStringLiteral("Caja"),
        QStringLiteral("Dependiente"), QStringLiteral("Cuenta"),       QStringLiteral("Forma de Pago"),
        QStringLiteral("Entrega"),     QStringLiteral("Descuento PP"), QStringLiteral("Aplazado"),
        QStringLiteral("Facturado")};
    Ticket t;
    {
        // The inner block ends the header statement before the one for the lines is opened.
        Sentencia s(db, QStringLiteral("SELECT * FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" = ?"));
        s.enlaza(0, numero);
        // The header decides whether a ticket exists: lines stored under a number without a header
        // are not returned.
        if (!s.siguiente())
            return std::nullopt;
        const Fila f(s, CamposCabecera);
        CabeceraTicket& c = t.cabecera;
        c.numero = f.entero(Numero);
        c.fecha = f.momento(Fecha).date();
        // Only the time part counts here, since "Hora" is stored as a time on the empty date; the
        // day comes from "Fecha".
        c.hora = f.momento(Hora).time();
        c.moneda = f.entero(Moneda);
        c.cliente = f.entero(Cliente);
        c.caja = f.entero(Caja);
        c.dependiente = f.entero(Dependiente);
        c.cuenta = f.booleano(Cuenta);
        c.forma_pago = f.texto(FormaPago);
        c.entrega = f.numero(Entrega);
        c.descuento_pp = f.numero(DescuentoPP);
        c.aplazado = f.booleano(Aplazado);
        c.facturado = f.booleano(Facturado);
    }
    enum { Linea, Articulo, Descripcion, Coste, Talla, Color, Cantidad, Precio, Descuento, Iva };
    static const QStringList CamposLinea{
        QStringLiteral("Linea"),  QStringLiteral("Articulo"), QStringLiteral("Descripcion"), QStringLiteral("Coste"),
        QStringLiteral("Talla"),  QStringLiteral("Color"),    QStringLiteral("Cantidad"),    QStringLiteral("Precio"),
        QStringLiteral("Descuento"), QStringLiteral("IVA")};
    // Line numbers may have gaps, because blank rows are not stored and the others keep their
    // number. A ticket without lines gives an empty vector, not a failure.
    Sentencia s(db, QStringLiteral("SELECT * FROM \"Lineas Tickets de Venta\" WHERE \"Numero\" = ? ORDER BY \"Linea\""));
    s.enlaza(0, numero);
    const Fila f(s, CamposLinea);
    while (s.siguiente()) {
        LineaTicketGuardada l;
        l.linea = f.entero(Linea);
        l.articulo = f.texto(Articulo);
        l.descripcion = f.texto(Descripcion);
        l.coste = f.numero(Coste);
        l.talla = f.texto(Talla);
        l.color = f.texto(Color);
        l.cantidad = f.numero(Cantidad);
        l.precio = f.numero(Precio);
        l.descuento = f.numero(Descuento);
        l.iva = f.numero(Iva);
        t.lineas.push_back(std::move(l));
    }
    return t;
}

bool existe_ticket(QSqlDatabase db, std::int32_t numero)
{
    Sentencia s(db, QStringLiteral("SELECT 1 FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" = ?"));
    s.enlaza(0, numero);
    return s.siguiente();
}

// One more than the highest number, not the first gap: with tickets 1, 2 and 57 it gives 58. An
// empty table gives 1, and so does a highest number below 0, which is raised to 0 first.
std::int32_t siguiente_numero_ticket(QSqlDatabase db)
{
    const std::optional<std::int32_t> ultimo = ultimo_ticket(db);
    if (!ultimo)
        return 1;
    // Adding 1 to the largest 32-bit number would overflow, which is undefined for signed
    // integers, so it is refused before the sum.
    if (*ultimo == std::numeric_limits<std::int32_t>::max())
        throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("No quedan números de ticket libres"));
    return std::max(*ultimo, 0) + 1;
}

std::optional<std::int32_t> primer_ticket(QSqlDatabase db)
{
    Sentencia s(db, QStringLiteral("SELECT MIN(\"Numero\") FROM \"Cabecera Tickets de Venta\""));
    return s.siguiente() ? numero_de(s.valor(0)) : std::nullopt;
}

std::optional<std::int32_t> ultimo_ticket(QSqlDatabase db)
{
    Sentencia s(db, QStringLiteral("SELECT MAX(\"Numero\") FROM \"Cabecera Tickets de Venta\""));
    return s.siguiente() ? numero_de(s.valor(0)) : std::nullopt;
}

// `numero` need not be stored. With tickets 3, 5 and 9, the one before 9 is 5, the one before 7 is
// also 5, and 3 has none.
std::optional<std::int32_t> ticket_anterior(QSqlDatabase db, std::int32_t numero)
{
    Sentencia s(db, QStringLiteral("SELECT MAX(\"Numero\") FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" < ?"));
    s.enlaza(0, numero);
    return s.siguiente() ? numero_de(s.valor(0)) : std::nullopt;
}

std::optional<std::int32_t> ticket_siguiente(QSqlDatabase db, std::int32_t numero)
{
    Sentencia s(db, QStringLiteral("SELECT MIN(\"Numero\") FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" > ?"));
    s.enlaza(0, numero);
    return s.siguiente() ? numero_de(s.valor(0)) : std::nullopt;
}

// ---------------------------------------------------------------- guards

QString motivo_no_modificable(QSqlDatabase db, std::int32_t numero)
{
    // Either sign is enough: the flag on the header or a row in the closing invoice's list. The
    // second test asks whether a row was found, not whether its invoice number is other than 0.
    if (marcado_facturado(db, numero) || factura_que_incluye(db, numero))
        return TextoNoModificable;
    return {};
}

// Looks for the listing invoice before the flag, because only the listing lets the message name
// the invoice that has to be deleted first.
QString motivo_no_eliminable(QSqlDatabase db, std::int32_t numero)
{
    if (const std::optional<std::int32_t> factura = factura_que_incluye(db, numero)) {
        Sentencia s(db, QStringLiteral("SELECT \"Fecha\" FROM \"Cabecera Facturas de Venta\" WHERE \"Numero\" = ?"));
        s.enlaza(0, *factura);
        QString fecha;
        // The date only completes the message. When the invoice header is not stored or its date
        // is empty, the text leaves the date blank and the refusal still stands.
        if (s.siguiente()) {
            const QVariant v = de_valor_sql(s.valor(0), TipoCampo::Fecha);
            const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            if (!es_fecha_vacia(d))
                fecha = d.toString(QStringLiteral("dd-MM-yyyy"));
        }
        return QStringLiteral("Este ticket está incluído en la factura de venta nº ") + QString::number(*factura) +
               QLatin1Char('\n') + QStringLiteral("correspondiente a un cierre de caja del día ") + fecha +
               QLatin1Char('.') + QLatin1Char('\n') +
               QStringLiteral("Para poder eliminar este ticket ha de eliminar primero dicha factura.");
    }
    if (marcado_facturado(db, numero))
        return TextoNoEliminable;
    return {};
}

// Refuses only a stored ticket whose "Aplazado" is 0 or NULL. A ticket that is not stored, such as
// one still being typed, gets an empty text.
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
    // Rows with neither article nor description are not stored; the others keep their row.
    Ticket t;
    // The work is done on a copy, so a save that throws leaves the caller's ticket as it was,
    // number and lines included.
    t.cabecera = ticket.cabecera;
    for (std::size_t i = 0; i < ticket.lineas.size(); ++i) {
        LineaTicketGuardada l = ticket.lineas[i];
        if (l.linea <= 0)
            l.linea = static_cast<int>(i) + 1;
        if (!fila_vacia(l))
            t.lineas.push_back(std::move(l));
    }
    CabeceraTicket& c = t.cabecera;
    // Cuts the time to whole seconds: 12:30:45.678 becomes 12:30:45.
    const QTime hora = QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second());

    // Opened before the number is chosen and the stored ticket is read, so those checks and the
    // writes that rely on them belong to one transaction.
    Transaccion tr(db);
    ResultadoGuardado r;
    // Stays empty for a new ticket, which has moved no stock yet.
    std::vector<LineaStock> antes;
    if (nuevo) {
        if (c.numero <= 0 || existe_ticket(db, c.numero)) {
            // Reports a change only when the caller asked for a positive number. If 12 is taken
            // and the last ticket is 40, the ticket becomes 41 and this is true; a request with 0
            // also gets 41, but with this false.
            r.numero_cambiado = c.numero > 0;
            c.numero = siguiente_numero_ticket(db);
        }
        c.fecha = ahora.date();
        c.hora = hora;
        c.facturado = false;
    } else {
        const std::optional<Ticket> guardado = lee_ticket(db, c.numero);
        if (!guardado)
            throw ErrorTPV(ErrorTicketNoExiste, QStringLiteral("El ticket nº %1 ya no existe.").arg(c.numero));
        const QString motivo = motivo_no_modificable(db, c.numero);
        if (!motivo.isEmpty())
            throw ErrorTPV(ErrorTicketFacturado, motivo);
        // Compares the whole ticket with the copy the caller read earlier. Without `como_se_leyo`
        // the check is skipped and this save overwrites whatever is stored.
        if (como_se_leyo && *como_se_leyo != *guardado)
            throw ErrorTPV(ErrorTicketCambiado,
                           QStringLiteral("El ticket nº %1 ha sido modificado en otro puesto. Vuelva a mostrarlo "
                                          "antes de cambiarlo.")
                               .arg(c.numero));
        const CabeceraTicket& g = guardado->cabecera;
        // The change goes one way: a deferred ticket may be closed by a save, a closed one may not
        // be deferred again.
        if (!g.aplazado && c.aplazado)
            throw ErrorTPV(ErrorTicketCerrado, TextoNoAplazable);
        c.moneda = g.moneda;  // its amounts stay in the currency they were typed in
        // Tests the stored state, not the new one, so a ticket saved again as deferred also takes
        // the date and time of this save.
        if (g.aplazado) {
            // A deferred ticket is a sale not yet made: it is dated by the save that makes it.
            c.fecha = ahora.date();
            c.hora = hora;
        } else {
            // A closed ticket keeps its stored date, time and till, whatever the caller sends.
            c.fecha = g.fecha;
            c.hora = g.hora;
            c.caja = g.caja;
        }
        c.facturado = g.facturado;
        // Taken from the ticket as stored now, since those are the quantities to be replaced, not
        // from the caller's earlier copy.
        antes = lineas_stock(guardado->lineas);
    }
    r.numero = c.numero;

    comprueba_tallas(db, t.lineas);
    escribe_cabecera(db, c, nuevo);
    // The lines are replaced as a set: deleting them first means that lines removed or renumbered
    // by the operator leave nothing behind.
    if (!nuevo)
        borra_lineas(db, c.numero);
    escribe_lineas(db, c.numero, t.lineas);
    // Both states go in one call: a line changed from 2 units to 5 appears with 2 in the first
    // list and 5 in the second.
    Existencias(db).mueve_documento(QString::fromLatin1(TipoTickets), antes, lineas_stock(t.lineas));
    // What was stored, as a later read gives it (single-precision fields hold 7 digits), so that
    // the caller can compare it with the stored ticket before its next save; the kept total from
    // those same values.
    std::optional<Ticket> guardado = lee_ticket(db, c.numero);
    // The read back finds the header because it was written above in this same transaction, so
    // `guardado` holds a ticket here.
    guarda_total_documento(db, QString::fromLatin1(TipoTickets), c.numero, total_guardado(*guardado));
    tr.confirma();

    // Done only after the commit. The caller receives the final number, date and lines, without
    // the blank rows, and can pass a copy of this as `como_se_leyo` in its next save.
    ticket = std::move(*guardado);
    return r;
}

std::optional<std::int32_t> elimina_ticket(QSqlDatabase db, std::int32_t numero)
{
    Transaccion tr(db);
    const std::optional<Ticket> guardado = lee_ticket(db, numero);
    if (!guardado)
        throw ErrorTPV(ErrorTicketNoExiste, QStringLiteral("El ticket nº %1 ya no existe.").arg(numero));
    const QString motivo = motivo_no_eliminable(db, numero);
    if (!motivo.isEmpty())
        throw ErrorTPV(ErrorTicketFacturado, motivo);
    // The empty second list tells the stock service that nothing of the ticket remains. The lines
    // come from the ticket read above, before they are deleted.
    Existencias(db).mueve_documento(QString::fromLatin1(TipoTickets), lineas_stock(guardado->lineas), {});
    borra_lineas(db, numero);
    Sentencia s(db, QStringLiteral("DELETE FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" = ?"));
    s.enlaza(0, numero);
    s.ejecuta();
    // Looked up after the deletion, so `primer_ticket` cannot return the ticket just removed. With
    // 3, 5 and 9 stored, deleting 5 gives 3 and deleting 3 gives 5; deleting the only ticket gives
    // none.
    std::optional<std::int32_t> siguiente = ticket_anterior(db, numero);
    if (!siguiente)
        siguiente = primer_ticket(db);
    tr.confirma();
    return siguiente;
}

// ---------------------------------------------------------------- deferred tickets

std::vector<TicketAplazado> tickets_aplazados(QSqlDatabase db)
{
    // The condition is the partial index's own, word for word, so that the engine reads the
    // deferred tickets from it.
    Sentencia s(db, QStringLiteral("SELECT t.\"Numero\", t.\"Fecha\", t.\"Hora\", t.\"Cliente\", c.\"Razon Social\" "
                                   "FROM \"Cabecera Tickets de Venta\" AS t "
                                   "LEFT JOIN \"Clientes\" AS c ON c.\"Codigo\" = t.\"Cliente\" "
                                   "WHERE t.\"Aplazado\" <> 0 ORDER BY t.\"Numero\""));
    std::vector<TicketAplazado> r;
    static const QStringList Campos{QStringLiteral("Fecha"), QStringLiteral("Hora")};
    // Used for the two dates only. Its indexes 0 and 1 are places in `Campos`, whereas the 0, 3
    // and 4 given to `s.valor` below are columns of the SELECT.
    const Fila f(s, Campos);
    while (s.siguiente()) {
        TicketAplazado a;
        a.numero = static_cast<std::int32_t>(s.valor(0).toLongLong());
        a.fecha = f.momento(0).date();
        a.hora = f.momento(1).time();
        a.cliente = static_cast<std::int32_t>(s.valor(3).toLongLong());
        // The LEFT JOIN keeps a ticket whose customer is not stored; its name is then empty.
        a.nombre_cliente = s.valor(4).toString();
        r.push_back(std::move(a));
    }
    return r;
}

}  // namespace tpv

namespace tpv {

// No value means the customer is not stored. For a stored one, fields without a usable value leave
// the defaults of `CondicionesCliente` in place.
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
    // Only tariffs 1 to 9 are taken; a stored 0, NULL or 12 leaves the default tariff.
    if (tarifa >= 1 && tarifa <= 9)
        c.tarifa = tarifa;
    c.grupo_descuento = q.value(1).toInt();
    const QString impuestos = q.value(2).toString();
    // An empty tax text does not replace the default either, unlike the discount group and
    // "Descuento PP", which are copied as they come, NULL as 0.
    if (!impuestos.isEmpty())
        c.impuestos = impuestos;
    c.descuento_pp = q.value(3).toDouble();
    return c;
}

}  // namespace tpv
