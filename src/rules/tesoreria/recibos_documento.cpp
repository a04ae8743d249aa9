/*
 * Turns a document's payment method into treasury receipts and keeps them in step when the
 * document changes. plan_recibos reads the method and the party, has the total split into
 * instalments and returns receipts without writing them; escribe_recibos writes a list of them.
 * reescribe_recibos_pendientes uses both: it keeps the paid receipts, deletes the pending ones and
 * shares what is left over a new plan through reparte_pendientes. Payment methods and the
 * company's town are kept per thread beside their table's mark, and a changed mark forces a new
 * read.
 */
#include "rules/tesoreria/recibos_documento.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/marca_fichero.h"
#include "data/seleccion.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/tesoreria/dia_pago.h"
#include "rules/tesoreria/pago_tercero.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace tpv {

namespace {

const QString FormaDePago = QStringLiteral("Forma de Pago");

int moneda_de(const Documento& d)
{
    // A document with currency 0 counts as one in the principal currency; amounts and decimals
    // must go through here to agree on that.
    return d.cabecera.moneda != 0 ? d.cabecera.moneda : vp().MonedaPrincipal;
}

// What every receipt of the document shares: everything but its number, order, due date and
// amount; and the party's payment days.
MovimientoTesoreria modelo_recibo(QSqlDatabase db, const TipoDocumento& tipo, const Documento& d,
                                  std::optional<PagoTercero>* pago = nullptr)
{
    const CabeceraDocumento& c = d.cabecera;
    MovimientoTesoreria m;
    // Stands as the due date only where no schedule replaces it: plan_recibos overwrites it, while
    // the lone receipt reparte_pendientes makes from an empty plan keeps it.
    m.fecha = c.fecha;
    m.moneda = moneda_de(d);
    // Collections go to the receipts' till, payments to suppliers to the payments' one.
    m.caja = tipo.lado == LadoDocumento::Venta ? vp().CajaRecibos : vp().CajaPagos;
    m.descripcion = descripcion_recibo(tipo, c.numero, c.fecha);
    m.tercero = c.tercero;
    m.documento = c.numero;
    m.fecha_libramiento = c.fecha;
    m.lugar_libramiento = poblacion_empresa(db);
    m.clausulas = QStringLiteral(" ");
    const std::optional<PagoTercero> p = lee_pago_tercero(db, tipo.tabla_tercero, c.tercero);
    // The paid state and the bank fields are filled only for a party that was found; without one
    // the receipt keeps its defaults.
    if (p) {
        m.pagado = textos_iguales(vp().EstadoRecibos, QString::fromLatin1(EstadoPagado));
        m.banco = p->banco;
    }
    // Hands the party back to plan_recibos, which needs the payment days, so it is not looked up
    // twice.
    if (pago)
        *pago = p;
    return m;
}

double suma(const std::vector<MovimientoTesoreria>& filas, int decimales)
{
    double s = 0;
    // Rounded after each addition, so that comparisons with a rounded total are not upset by
    // binary residue.
    for (const MovimientoTesoreria& m : filas)
        s = redondea(s + m.importe, decimales);
    return s;
}

const QString TablaFormasPago = QStringLiteral("Formas de Pago");
const QString TablaEmpresa = QStringLiteral("Datos Empresa");

}  // namespace

std::optional<FormaPago> lee_forma_pago(QSqlDatabase db, std::int32_t codigo)
{
    // "Numero Pagos", then "Dias Pago k" for every k, then "Porcentaje Pago k".
    thread_local const LecturaCampos lectura = [] {
        QStringList campos{QStringLiteral("Numero Pagos")};
        for (int k = 1; k <= MaximoPagos; ++k)
            campos << QStringLiteral("Dias Pago %1").arg(k);
        for (int k = 1; k <= MaximoPagos; ++k)
            campos << QStringLiteral("Porcentaje Pago %1").arg(k);
        return LecturaCampos(TablaFormasPago, campos, QStringLiteral("WHERE t.\"Codigo\" = ?"));
    }();
    // The methods read, kept while their table is as it was: a run of invoices reads each once.
    // The mark is taken before the read, so that a write after it makes the next one differ.
    thread_local struct {
        std::optional<MarcaTabla> marca;
        std::unordered_map<std::int32_t, std::optional<FormaPago>> formas;
    } leidas;
    const MarcaTabla marca = marca_tabla(db, TablaFormasPago);
    // On a thread's first call the stored mark is empty, so it differs and takes this branch too.
    // All methods are dropped together, since the mark belongs to the table and not to a row.
    if (leidas.marca != marca) {
        leidas.formas.clear();
        leidas.marca = marca;
    } else if (const auto it = leidas.formas.find(codigo); it != leidas.formas.end()) {
        return it->second;
    }
    std::optional<FormaPago> r;
    FormaPago forma;
    if (lectura.lee(db, {codigo}, [&forma](const FilaLeida& fila) {
            forma.numero_pagos = std::clamp(static_cast<int>(fila.entero(0)), 0, MaximoPagos);
            for (int k = 0; k < MaximoPagos; ++k) {
                forma.dias[std::size_t(k)] = static_cast<int>(fila.entero(1 + k));
                // Column 0 is the number of payments, 1 to 12 the days and 13 to 24 the
                // percentages. For k = 2, the third instalment, days come from column 3 and the
                // percentage from column 15. The order must follow the field list built above.
                forma.porcentajes[std::size_t(k)] = fila.real(1 + MaximoPagos + k);
            }
        }))
        r = forma;
    constexpr std::size_t MaximoGuardadas = 1024;
    // A full store is emptied whole instead of dropping its oldest entry; the cost is only reading
    // some methods again.
    if (leidas.formas.size() >= MaximoGuardadas)
        leidas.formas.clear();
    // A code that does not exist is kept as well, as an empty optional, so asking again does not
    // repeat the query.
    leidas.formas.emplace(codigo, r);
    return r;
}

QString poblacion_empresa(QSqlDatabase db)
{
    // A file without the field reads it as empty.
    thread_local const LecturaCampos lectura(TablaEmpresa, {QStringLiteral("Poblacion")},
                                             QStringLiteral("ORDER BY t.rowid LIMIT 1"));
    // Kept while the table is as it was, as the payment methods are.
    thread_local std::optional<std::pair<MarcaTabla, QString>> leida;
    // As with the methods, the mark precedes the read, so a write during it makes the next call
    // read again.
    const MarcaTabla marca = marca_tabla(db, TablaEmpresa);
    if (leida && leida->first == marca)
        return leida->second;
    QString r;
    // Without a row the callback does not run and the town stays empty, and that empty text is
    // kept like any other.
    lectura.lee(db, {}, [&r](const FilaLeida& fila) { r = fila.texto(0); });
    leida.emplace(marca, r);
    return r;
}

QString descripcion_recibo(const TipoDocumento& tipo, std::int32_t numero, const QDate& fecha, const QString& nombre)
{
    const QString accion = tipo.lado == LadoDocumento::Venta ? QStringLiteral("Cobro ") : QStringLiteral("Pago ");
    const QString documento =
        !nombre.isEmpty() ? nombre : tipo.serie_b ? QStringLiteral("Nota") : QStringLiteral("Factura");
    // Put together in one text: every receipt a save writes has one.
    const QString dia = formatea(fecha);
    QString r;
    // The 20 covers the fixed pieces and the longest number: 4 characters for " nº ", 5 for " del
    // " and up to 11 for a 32-bit integer with its sign.
    r.reserve(accion.size() + documento.size() + dia.size() + 20);
    r.append(accion).append(documento).append(QStringLiteral(" nº ")).append(QString::number(numero));
    r.append(QStringLiteral(" del ")).append(dia);
    return r;
}

// Builds the receipts a document should have, in schedule order, and writes nothing. The list is
// empty when the document type has no treasury table, its payment method is blank, not a number or
// unknown, or the method has no instalments.
std::vector<MovimientoTesoreria> plan_recibos(QSqlDatabase db, const Documento& documento, double total)
{
    const TipoDocumento& tipo = tipo_documento(documento.tipo);
    if (tipo.tabla_tesoreria.isEmpty())
        return {};
    bool es_numero = false;
    // The field is free text: blank or non-numeric content leaves es_numero false and ends the
    // plan below.
    const std::int32_t codigo = campo(documento.cabecera, FormaDePago).toString().trimmed().toInt(&es_numero);
    if (!es_numero)
        return {};
    const std::optional<FormaPago> forma = lee_forma_pago(db, codigo);
    if (!forma || forma->numero_pagos == 0)
        return {};

    std::optional<PagoTercero> pago;
    const MovimientoTesoreria modelo = modelo_recibo(db, tipo, documento, &pago);
    const auto ajuste = [](const QDate& vence, int dia1, int dia2) {
        return ajusta_dia_pago(vence, std::int16_t(dia1), std::int16_t(dia2));
    };
    const std::vector<Plazo> plazos =
        calcula_plazos(*forma, documento.cabecera.fecha, total, decimales_moneda(modelo.moneda),
                       pago ? pago->dia_pago1 : 0, pago ? pago->dia_pago2 : 0, ajuste);
    // Asked once and then counted up locally: if 51 is next, three instalments get 51, 52 and 53.
    // Nothing is reserved here, so the numbers hold only while no other receipt is written first.
    std::int32_t numero = siguiente_numero_tesoreria(db, tipo.tabla_tesoreria);
    std::vector<MovimientoTesoreria> r;
    r.reserve(plazos.size());
    for (const Plazo& p : plazos) {
        MovimientoTesoreria m = modelo;
        m.numero = numero++;
        // Orders run from 1 in schedule order; reparte_pendientes relies on them to match planned
        // receipts with those already collected.
        m.orden = int(r.size()) + 1;
        m.fecha = p.vencimiento;
        m.importe = p.importe;
        // The state is the company's `EstadoRecibos`, but an instalment that falls due after the
        // document's date cannot have been collected with it: it waits (a direct debit, a
        // payment at 30 days) whatever the company's state.
        if (p.vencimiento > documento.cabecera.fecha)
            m.pagado = false;
        r.push_back(std::move(m));
    }
    return r;
}

// Shares what is still owed among the planned receipts whose order no collected one has taken.
// With a total of 100 planned as 33.33, 33.33 and 33.34 and the first collected at 40, 60 is left:
// the second gets 60 × 33.33 / 66.67, rounded to 30.00, and the third the remaining 30.00.
std::vector<MovimientoTesoreria> reparte_pendientes(const std::vector<MovimientoTesoreria>& plan,
                                                    const std::vector<MovimientoTesoreria>& cobrados,
                                                    const MovimientoTesoreria& modelo, double total, int decimales)
{
    // The collected amounts must already be in the document's currency, since they are subtracted
    // as they come.
    const double pendiente = redondea(total - suma(cobrados, decimales), decimales);
    if (pendiente <= 0)
        return {};
    std::set<int> ocupados;
    int ultimo_orden = 0;
    for (const MovimientoTesoreria& m : cobrados) {
        ocupados.insert(m.orden);
        // The highest order is sought in both lists, because a collected receipt may have an order
        // beyond the present plan.
        ultimo_orden = std::max(ultimo_orden, m.orden);
    }
    std::vector<MovimientoTesoreria> libres;
    for (const MovimientoTesoreria& m : plan) {
        ultimo_orden = std::max(ultimo_orden, m.orden);
        if (!ocupados.count(m.orden))
            libres.push_back(m);
    }
    // Each planned instalment is already collected, or there is no plan, yet money is still owed:
    // one extra receipt carries it. With orders 1 and 2 collected it becomes order 3, copied from
    // the last planned receipt, due date included, or from the model when the plan is empty.
    if (libres.empty()) {
        MovimientoTesoreria m = plan.empty() ? modelo : plan.back();
        m.orden = ultimo_orden + 1;
        m.importe = pendiente;
        // The planned number is dropped; reescribe_recibos_pendientes puts a freed one in its
        // place when it has one.
        m.numero = 0;
        return {m};
    }
    // Each free instalment keeps its share of what the schedule gives them all; with nothing
    // to share out (instalments of 0 %) the last one takes it all.
    const double repartible = suma(libres, decimales);
    std::vector<double> porcentajes;
    porcentajes.reserve(libres.size());
    for (const MovimientoTesoreria& m : libres)
        porcentajes.push_back(repartible > 0 ? m.importe * 100 / repartible : 0.0);
    // The last free receipt takes the rest, so rounding in the percentages cannot make the sum
    // differ from what is owed.
    const std::vector<double> importes = reparte_plazos(pendiente, porcentajes, decimales);
    for (std::size_t i = 0; i < libres.size(); ++i) {
        libres[i].importe = importes[i];
        libres[i].numero = 0;
    }
    return libres;
}

// Writes the receipts for document `numero`, all or none, and returns them with the document
// number, order and description filled in. The list is taken by value, so the caller's copy stays
// as it was unless it is moved in.
std::vector<MovimientoTesoreria> escribe_recibos(QSqlDatabase db, const TipoDocumento& tipo, std::int32_t numero,
                                                 std::vector<MovimientoTesoreria> recibos, bool numeros_libres)
{
    if (recibos.empty())
        return recibos;
    if (tipo.tabla_tesoreria.isEmpty())
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("Los documentos de tipo \"%1\" no tienen recibos").arg(tipo.nombre));
    // Inside the caller's transaction, which rolls back whatever a failure leaves half written,
    // no savepoint of its own.
    std::optional<Transaccion> tr;
    // From here on an empty `tr` means that the caller owns the transaction, which also decides
    // below whether free numbers can be relied on.
    if (!en_transaccion(db))
        tr.emplace(db);
    for (std::size_t i = 0; i < recibos.size(); ++i) {
        MovimientoTesoreria& m = recibos[i];
        m.documento = numero;
        // An order already set is kept: receipts from reparte_pendientes may start at 2 when the
        // first is collected.
        if (m.orden <= 0)
            m.orden = int(i) + 1;
        // The description names the document's own date, so it takes fecha_libramiento; m.fecha is
        // the due date by now.
        if (m.descripcion.isEmpty())
            m.descripcion = descripcion_recibo(tipo, numero, m.fecha_libramiento);
        // Numbers found free count only inside the caller's transaction.
        guarda_movimiento(db, tipo.tabla_tesoreria, m, true, std::nullopt, numeros_libres && !tr);
    }
    // Reached only when every receipt was written, as an exception leaves before it. The caller's
    // own transaction is left for the caller to confirm.
    if (tr)
        tr->confirma();
    return recibos;
}

// Brings a saved document's receipts into line with its new total: paid ones stay as stored,
// pending ones are deleted and made again. Returns the new pending receipts, not the paid ones.
std::vector<MovimientoTesoreria> reescribe_recibos_pendientes(QSqlDatabase db, const TipoDocumento& tipo,
                                                              const Documento& despues, double total)
{
    if (tipo.tabla_tesoreria.isEmpty())
        return {};
    const std::int32_t numero = despues.cabecera.numero;
    const std::vector<MovimientoTesoreria> guardados = recibos_documento(db, tipo.tabla_tesoreria, numero);
    // A document that had no receipts gets none here, even if its payment method would now give
    // some.
    if (guardados.empty())
        return {};
    const int moneda = moneda_de(despues);
    const int decimales = decimales_moneda(moneda);
    std::vector<MovimientoTesoreria> cobrados;
    std::vector<std::int32_t> libres;
    for (const MovimientoTesoreria& m : guardados) {
        if (m.pagado) {
            // Only this copy is converted, to compare and subtract in the document's currency; the
            // stored receipt keeps its own currency and amount. A receipt with currency 0 is taken
            // to be in the document's.
            MovimientoTesoreria c = m;
            if (c.moneda != 0 && c.moneda != moneda)
                c.importe = convierte(c.importe, c.moneda, moneda);
            cobrados.push_back(std::move(c));
        } else {
            libres.push_back(m.numero);
        }
    }
    const double cobrado = suma(cobrados, decimales);
    // Checked before the transaction opens and before any receipt is deleted, so the error leaves
    // the file's receipts untouched. Collecting exactly the new total is allowed and leaves
    // nothing pending.
    if (cobrado > redondea(total, decimales)) {
        const QString lo = tipo.lado == LadoDocumento::Venta ? QStringLiteral("Lo cobrado") : QStringLiteral("Lo pagado");
        throw ErrorTPV(ErrorRecibosCobrados,
                       QStringLiteral("%1 de %2 nº %3 (%4) supera su nuevo total (%5). No se ha guardado ningún cambio.")
                           .arg(lo, tipo.texto_el(), QString::number(numero), formatea(cobrado, moneda),
                                formatea(redondea(total, decimales), moneda)));
    }
    // Deletions and new receipts must stand or fall together, otherwise a failure halfway would
    // lose the pending ones.
    Transaccion tr(db);
    for (std::int32_t n : libres)
        elimina_movimiento(db, tipo.tabla_tesoreria, n);
    // The model is built separately because the plan may come back empty, for instance when the
    // payment method was cleared, and what is owed still needs a receipt to be copied from.
    std::vector<MovimientoTesoreria> nuevos =
        reparte_pendientes(plan_recibos(db, despues, total), cobrados, modelo_recibo(db, tipo, despues), total, decimales);
    // Freed numbers are used again from the lowest up. If 12 and 10 were deleted and three
    // receipts are needed, the first takes 10, the second 12 and the third keeps 0; spare numbers
    // are simply left unused.
    std::sort(libres.begin(), libres.end());
    for (std::size_t i = 0; i < nuevos.size() && i < libres.size(); ++i)
        nuevos[i].numero = libres[i];
    // Called inside the transaction opened above and without numeros_libres, so the numbers are
    // not declared free to the writer.
    nuevos = escribe_recibos(db, tipo, numero, std::move(nuevos));
    tr.confirma();
    return nuevos;
}

}  // namespace tpv
