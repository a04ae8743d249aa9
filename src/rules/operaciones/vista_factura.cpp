/*
 * Turns a stored invoice or note into the rows, tickets, receipts and sums a window shows, and
 * folds the grid's rows back into lines to store. The delivery notes named by the lines are
 * gathered first and read in bulk, then each is opened out where its line stood. Totals come after
 * the rows and notes, because they are computed from both, and the pending amount comes last,
 * because it needs the total. Row amounts are converted to the document's currency, while the
 * notes handed to the totals keep their own. The database is only read; folding back works on
 * memory alone.
 */
#include "rules/operaciones/vista_factura.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/fecha_guardada.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/tipos_documento.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace tpv {

namespace {

// The quoted column of the file's table, or NULL when an older file lacks it.
QString columna(const QSqlDatabase& db, const QString& tabla, const QString& campo, const QString& alias = {})
{
    // A missing column becomes the literal NULL instead of being left out, so the result keeps its
    // column positions and callers can read by index.
    const QString c = columna_real(db, tabla, campo);
    if (c.isEmpty())
        return QStringLiteral("NULL");
    return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + nombre_sql(c);
}

QString columnas_sql(const QSqlDatabase& db, const QString& tabla, const QStringList& campos, const QString& alias = {})
{
    // Gives one entry per name in the order of `campos`; the readers below count on that when they
    // take values by position.
    QStringList r;
    for (const QString& c : campos)
        r << columna(db, tabla, c, alias);
    return r.join(QStringLiteral(", "));
}

// "?, ?, ?" for `n` values.
QString marcas(qsizetype n)
{
    // Zero values would give an empty text; `lee_albaranes` returns before building its query when
    // it has no numbers.
    QStringList r;
    for (qsizetype i = 0; i < n; ++i)
        r << QStringLiteral("?");
    return r.join(QStringLiteral(", "));
}

// The day of a stored date or date-time, read without making a local time of it.
QDate fecha_de(const QVariant& v)
{
    // The data layer may hand back a date or a date-time, so both are accepted; anything else,
    // null included, comes out as an invalid QDate.
    const QVariant x = de_valor_sql(v, TipoCampo::Fecha);
    if (x.typeId() == QMetaType::QDate)
        return x.toDate();
    return x.typeId() == QMetaType::QDateTime ? x.toDateTime().date() : QDate();
}

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A delivery note as read for showing: its header figures and its lines as stored, in its own
// currency.
struct Albaran {
    QString fecha;  // as the lists show it
    CabeceraTotales cabecera;
    std::vector<LineaDocumento> lineas;
};

// The order is fixed by `lee_albaranes`, which reads these by index: 0 finds the note, 1 to 10
// fill the line. Moving or inserting a name here means changing the indexes there.
const QStringList CamposLinea{QStringLiteral("Numero"),   QStringLiteral("Articulo"), QStringLiteral("Descripcion"),
                              QStringLiteral("Coste"),    QStringLiteral("Talla"),    QStringLiteral("Color"),
                              QStringLiteral("Cantidad"), QStringLiteral("Precio"),   QStringLiteral("Descuento"),
                              QStringLiteral("IVA"),      QStringLiteral("RE")};

// The delivery notes `numeros` of type `tipo` that still exist, with their lines in "Linea"
// order: one query for the headers and one for every line.
QHash<std::int32_t, Albaran> lee_albaranes(const QSqlDatabase& db, const QString& tipo, const QList<std::int32_t>& numeros)
{
    QHash<std::int32_t, Albaran> r;
    // An unknown type or a header table absent from the file gives an empty result, not an error;
    // the invoice's headings are then shown without being opened.
    const TipoDocumento* t = busca_tipo_documento(tipo);
    if (numeros.isEmpty() || !t || columnas(db, t->cabecera).isEmpty())
        return r;
    // The same values are bound to both queries, so headers and lines are asked for exactly the
    // same notes.
    QVariantList valores;
    for (std::int32_t n : numeros)
        valores << n;
    const QString clave = nombre_sql(t->campo_numero);
    {
        // Result columns: 0 the note's number, 1 date, 2 currency, 3 prompt-payment discount. The
        // braces end this statement before the lines are queried.
        Sentencia s(db, QStringLiteral("SELECT ") + clave + QStringLiteral(", ") +
                            columnas_sql(db, t->cabecera,
                                         {QStringLiteral("Fecha"), QStringLiteral("Moneda"), QStringLiteral("Descuento PP")}) +
                            QStringLiteral(" FROM ") + nombre_sql(t->cabecera) + QStringLiteral(" WHERE ") + clave +
                            QStringLiteral(" IN (") + marcas(numeros.size()) + QLatin1Char(')'));
        s.enlaza(valores);
        while (s.siguiente()) {
            Albaran a;
            a.fecha = texto_fecha_guardada(s.valor(1));
            a.cabecera.moneda = static_cast<int>(s.entero(2));
            a.cabecera.descuento_pp = s.real(3);
            r.insert(static_cast<std::int32_t>(s.entero(0)), a);
        }
    }
    // Without a usable lines table the notes are still returned, with headers and no lines, so
    // they count as existing.
    if (r.isEmpty() || !tiene_columna(db, t->lineas, t->campo_numero))
        return r;
    // A table without "Linea" is sorted by note alone; the order of lines within a note is then
    // whatever the database returns.
    const QString orden = tiene_columna(db, t->lineas, QStringLiteral("Linea"))
                              ? QStringLiteral(", ") + nombre_sql(QStringLiteral("Linea"))
                              : QString();
    Sentencia s(db, QStringLiteral("SELECT ") + columnas_sql(db, t->lineas, CamposLinea) + QStringLiteral(" FROM ") +
                        nombre_sql(t->lineas) + QStringLiteral(" WHERE ") + clave + QStringLiteral(" IN (") +
                        marcas(numeros.size()) + QStringLiteral(") ORDER BY ") + clave + orden);
    s.enlaza(valores);
    while (s.siguiente()) {
        // The header decides whether a note exists: lines left behind by a deleted header find no
        // entry and are skipped.
        auto a = r.find(static_cast<std::int32_t>(s.entero(0)));
        if (a == r.end())
            continue;
        LineaDocumento l;
        l.articulo = texto(s.valor(1));
        l.descripcion = texto(s.valor(2));
        l.coste = s.real(3);
        l.talla = texto(s.valor(4));
        l.color = texto(s.valor(5));
        l.cantidad = s.real(6);
        l.precio = s.real(7);
        l.descuento = s.real(8);
        l.iva = s.real(9);
        l.re = s.real(10);
        // Numbered by order of reading, not by the stored "Linea", which is not selected: the
        // third row read for a note gets 3 even if the stored numbers have gaps.
        l.linea = static_cast<int>(a->lineas.size()) + 1;
        a->lineas.push_back(std::move(l));
    }
    return r;
}

AlbaranTotales totales_albaran(std::int32_t numero, const Albaran& a)
{
    // Nothing is converted here: header and lines stay in the note's own currency, unlike the grid
    // rows made from the same note.
    AlbaranTotales t;
    t.numero = numero;
    t.cabecera = a.cabecera;
    for (const LineaDocumento& l : a.lineas)
        t.lineas.append(linea_totales(l));
    return t;
}

// The rows of one delivery note of type `tipo` taken in, after its heading: its lines and its
// discount, in the invoice's currency `moneda`.
void abre_albaran(std::vector<FilaFactura>& filas, FilaFactura& cabecera, const Albaran& a, const QString& tipo,
                  int moneda)
{
    // `cabecera` arrives with its note number and place already set. The heading text is added
    // only when the note has lines; otherwise the heading is pushed with its description still
    // blank.
    const std::int32_t n = cabecera.albaran;
    if (!a.lineas.empty())
        cabecera.linea.descripcion = QStringLiteral("Albarán nº ") + QString::number(n) + QStringLiteral(" del ") + a.fecha;
    filas.push_back(cabecera);
    for (const LineaDocumento& l : a.lineas) {
        FilaFactura f;
        f.tipo = TipoFilaFactura::LineaAlbaran;
        f.albaran = n;
        f.linea = l;
        // Rows of a note have no place of their own among the invoice's lines, so they carry 0;
        // only the heading keeps the stored line's number.
        f.linea.linea = 0;
        // Only the amounts per unit are converted; quantity, discount and tax rates do not depend
        // on the currency.
        f.linea.coste = convierte(l.coste, a.cabecera.moneda, moneda);
        f.linea.precio = convierte(l.precio, a.cabecera.moneda, moneda);
        filas.push_back(std::move(f));
    }
    if (a.cabecera.descuento_pp == 0)
        return;
    // The discount is worked out from the unconverted lines and only its results are converted, so
    // it does not pick up the rounding of each converted price.
    QList<LineaTotales> lineas;
    for (const LineaDocumento& l : a.lineas)
        lineas.append(linea_totales(l));
    const TotalesDocumento t = totales_de_lineas(tipo, a.cabecera, lineas);
    FilaFactura f;
    f.tipo = TipoFilaFactura::DtoPPAlbaran;
    f.albaran = n;
    f.linea.descripcion = QStringLiteral("Dto. PP: ") + formatea(QVariant(t.porcentaje_dto_pp), Descuento) +
                          QStringLiteral("% s/ ") +
                          formatea(QVariant(convierte(t.suma_bruto, a.cabecera.moneda, moneda)), moneda);
    // The negative quantity makes the row subtract. With a gross sum of 150,00 and 2% in the
    // invoice's own currency, the price is 3,00 and the row is worth -3,00.
    f.linea.cantidad = -1;
    f.linea.precio = convierte(t.importe_dto_pp, a.cabecera.moneda, moneda);
    filas.push_back(std::move(f));
}

// The tickets list of closing invoice `numero`, from the link table joined to the tickets'
// headers, in ticket order; amounts in currency `moneda`.
std::vector<FilaTicketFactura> lee_tickets(const QSqlDatabase& db, const TipoDocumento& tipo, std::int32_t numero,
                                           int moneda)
{
    std::vector<FilaTicketFactura> r;
    // The link table is taken from the tickets' own type description. If there is no link, it
    // belongs to another including type, or its table is absent, the list is empty.
    const std::optional<EnlaceInclusion> enlace = tipo_documento(QString::fromLatin1(TipoTickets)).guarda.enlace;
    if (!enlace || enlace->tipo_incluyente != tipo.nombre || columnas(db, enlace->tabla).isEmpty())
        return r;
    const TipoDocumento& tickets = tipo_documento(QString::fromLatin1(TipoTickets));
    const QString cab = tickets.cabecera;
    const QString clave = QStringLiteral("h.") + nombre_sql(tickets.campo_numero);
    // The LEFT JOIN keeps links whose ticket has been deleted. Column 0 comes from the link and is
    // there even then; column 1 is the header's key, so a null there means the ticket is gone.
    // Columns 2 to 6 are date, currency, on account, amount given and kept total.
    Sentencia s(db, QStringLiteral("SELECT e.") + nombre_sql(enlace->campo_documento) + QStringLiteral(", ") + clave +
                        QStringLiteral(", ") +
                        columnas_sql(db, cab,
                                     {QStringLiteral("Fecha"), QStringLiteral("Moneda"), QStringLiteral("Cuenta"),
                                      QStringLiteral("Entrega"), QLatin1String(CampoTotalDocumento)},
                                     QStringLiteral("h")) +
                        QStringLiteral(" FROM ") + nombre_sql(enlace->tabla) + QStringLiteral(" AS e LEFT JOIN ") +
                        nombre_sql(cab) + QStringLiteral(" AS h ON ") + clave + QStringLiteral(" = e.") +
                        nombre_sql(enlace->campo_documento) + QStringLiteral(" WHERE e.") +
                        nombre_sql(enlace->campo_incluyente) + QStringLiteral(" = ? ORDER BY e.") +
                        nombre_sql(enlace->campo_documento));
    s.enlaza(0, numero);
    // Holds positions in `r`, not pointers, because adding rows may move them. Each is noted
    // before its row is pushed, so the current size is that row's index.
    QList<qsizetype> sinTotal;  // tickets whose header keeps no total (written by another program)
    while (s.siguiente()) {
        FilaTicketFactura f;
        f.ticket = static_cast<std::int32_t>(s.entero(0));
        f.numero = QString::number(f.ticket);
        if (!s.es_nulo(1)) {
            // A closing invoice lists hundreds of tickets: their days, kept as ISO text, are read
            // in place, and anything else as the data layer reads a date.
            QDate dia = s.es_texto(2) ? dia_iso_utf8(s.texto_utf8(2)) : QDate();
            if (!dia.isValid())
                dia = fecha_de(s.valor(2));
            f.fecha = formatea(QVariant(dia));
            // The order of the cases matters: on account wins over a kept total, so a ticket of
            // 50,00 with 20,00 handed over shows 20,00. The amount is converted from the ticket's
            // own currency.
            const int suya = static_cast<int>(s.entero(3));
            if (s.entero(4) != 0)
                f.importe = convierte(s.real(5), suya, moneda);
            else if (!s.es_nulo(6))
                f.importe = convierte(s.real(6), suya, moneda);
            else
                sinTotal.append(static_cast<qsizetype>(r.size()));
        }
        r.push_back(f);
    }
    for (qsizetype i : sinTotal) {
        // The computed total comes with its own currency, which is the one to convert from.
        const TotalesDocumento t = calcula_totales_documento(db, tickets.nombre, r[size_t(i)].ticket);
        r[size_t(i)].importe = convierte(t.total, t.moneda, moneda);
    }
    // Formatted in a last pass because some amounts are known only after the loop above; a ticket
    // that is gone keeps 0 and is shown as zero.
    for (FilaTicketFactura& f : r)
        f.total = formatea(QVariant(f.importe), moneda);
    return r;
}

}  // namespace

QStringList FilaReciboFactura::textos() const
{
    // Must stay in step with `columnas_recibos`: titles and texts are paired by position only.
    return {numero, vencimiento, importe, estado, banco, domicilio_banco, entidad, sucursal, dc, cuenta};
}

const QStringList& columnas_recibos()
{
    // Static, so the reference returned stays valid after the call.
    static const QStringList c{QStringLiteral("Num."),  QStringLiteral("Vencimiento"),     QStringLiteral("Importe"),
                               QStringLiteral("Estado"), QStringLiteral("Banco"), QStringLiteral("Domicilio Banco"),
                               QStringLiteral("Ent."),   QStringLiteral("Suc."),  QStringLiteral("DC"),
                               QStringLiteral("Cuenta")};
    return c;
}

const QStringList& columnas_tickets()
{
    static const QStringList c{QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Total")};
    return c;
}

FilaReciboFactura fila_recibo(const MovimientoTesoreria& m)
{
    FilaReciboFactura f;
    const int moneda = moneda_documento(m.moneda);
    f.numero_recibo = m.numero;
    f.moneda = moneda;
    // Rounded before it is formatted and kept, so that the sums add exactly what the list shows:
    // with two decimals, 10,004 counts as 10,00.
    f.valor = redondea(m.importe, decimales_moneda(moneda));
    f.numero = QString::number(m.numero);
    f.vencimiento = formatea(QVariant(m.fecha));
    f.importe = formatea(QVariant(f.valor), moneda);
    // `suma_filas` later recognises a paid row by this text, so both must use the same constant.
    f.estado = QString::fromLatin1(m.pagado ? EstadoPagado : EstadoPendiente);
    // A receipt without one of these bank fields gives a null value, which `texto` turns into an
    // empty cell.
    f.banco = texto(m.banco.value(QStringLiteral("Banco")));
    f.domicilio_banco = texto(m.banco.value(QStringLiteral("Domicilio Banco")));
    f.entidad = texto(m.banco.value(QStringLiteral("Entidad")));
    f.sucursal = texto(m.banco.value(QStringLiteral("Sucursal")));
    f.dc = texto(m.banco.value(QStringLiteral("DC")));
    f.cuenta = texto(m.banco.value(QStringLiteral("Cuenta")));
    return f;
}

namespace {

// The sums of the rows; the pending amount is the total less every row listed, or with
// `solo_pagados` less the paid ones only.
SumaRecibos suma_filas(const std::vector<FilaReciboFactura>& filas, double total, int moneda, bool solo_pagados)
{
    const int m = moneda_documento(moneda);
    const int decimales = decimales_moneda(m);
    SumaRecibos s;
    // What is taken off the total. For a total of 100 with rows of 60 paid and 40 unpaid, the
    // pending amount is 0, or 40 with `solo_pagados`. Rows above the total make it negative.
    double cubierto = 0;
    for (const FilaReciboFactura& f : filas) {
        s.suma += f.valor;
        if (!solo_pagados || textos_iguales(f.estado, QString::fromLatin1(EstadoPagado)))
            cubierto += f.valor;
    }
    // Rounding after the additions removes the binary residue of adding doubles, such as 0,1 +
    // 0,2, which would otherwise stay in the stored figures.
    s.suma = redondea(s.suma, decimales);
    s.pendiente = redondea(total - cubierto, decimales);
    s.texto_suma = formatea(QVariant(s.suma), m);
    s.texto_pendiente = formatea(QVariant(s.pendiente), m);
    return s;
}

}  // namespace

SumaRecibos suma_recibos(const std::vector<FilaReciboFactura>& filas, double total, int moneda)
{
    return suma_filas(filas, total, moneda, false);
}

SumaRecibos suma_pagos(const std::vector<FilaReciboFactura>& filas, double total, int moneda)
{
    return suma_filas(filas, total, moneda, true);
}

VistaFactura vista_factura(QSqlDatabase db, const Documento& documento)
{
    const TipoDocumento& tipo = tipo_documento(documento.tipo);
    VistaFactura v;
    v.documento = documento;
    const int moneda = moneda_documento(documento.cabecera.moneda);

    // The delivery notes its lines take in, each read once however many lines name it.
    QList<std::int32_t> numeros;
    if (tipo.incluye_albaranes)
        for (const LineaDocumento& l : documento.lineas)
            if (es_linea_albaran(l.articulo)) {
                const std::int32_t n = numero_albaran_linea(l.articulo);
                if (!numeros.contains(n))
                    numeros.append(n);
            }
    const QHash<std::int32_t, Albaran> albaranes = lee_albaranes(db, tipo.albaran_lineas, numeros);
    // Walks `numeros` and not the hash, whose order is arbitrary, so the notes follow their first
    // appearance in the lines. Those no longer stored are left out and add nothing to the totals.
    for (std::int32_t n : numeros)
        if (albaranes.contains(n))
            v.albaranes.append(totales_albaran(n, albaranes.value(n)));

    for (const LineaDocumento& l : documento.lineas) {
        FilaFactura f;
        f.linea = l;
        if (!tipo.incluye_albaranes || !es_linea_albaran(l.articulo)) {
            v.filas.push_back(std::move(f));
            continue;
        }
        f.tipo = TipoFilaFactura::CabeceraAlbaran;
        f.albaran = numero_albaran_linea(l.articulo);
        // The heading starts blank and keeps only the line's place and note number. If the note is
        // gone it stays as a single row without text, yet `lineas_a_guardar` can still turn it
        // back into its line.
        f.linea = LineaDocumento{};
        f.linea.linea = l.linea;
        const auto a = albaranes.constFind(f.albaran);
        if (a == albaranes.cend())
            v.filas.push_back(std::move(f));
        else
            abre_albaran(v.filas, f, *a, tipo.albaran_lineas, moneda);
    }

    // The link table is queried only for sales invoices whose header has "Cierre Caja" set; for
    // the rest the list stays empty.
    if (tipo.nombre == TipoFacturasVenta && campo(documento.cabecera, QStringLiteral("Cierre Caja")).toBool())
        v.tickets = lee_tickets(db, tipo, documento.cabecera.numero, moneda);
    // A type with no treasury table has no receipts, and its pending amount is then the whole
    // total. `recibos` is filled in the order of `movimientos`, so equal indexes are the same
    // receipt.
    if (!tipo.tabla_tesoreria.isEmpty()) {
        v.movimientos = recibos_documento(db, tipo.tabla_tesoreria, documento.cabecera.numero);
        for (const MovimientoTesoreria& m : v.movimientos)
            v.recibos.push_back(fila_recibo(m));
    }

    v.totales = calcula_totales_factura(tipo.nombre, v.filas, cabecera_totales(documento.cabecera), v.albaranes);
    // On the sales side every listed receipt counts as covering the total, paid or not; on the
    // purchase side only paid ones do.
    v.suma = tipo.lado == LadoDocumento::Compra ? suma_pagos(v.recibos, v.totales.total, moneda)
                                                : suma_recibos(v.recibos, v.totales.total, moneda);
    return v;
}

std::optional<VistaFactura> vista_factura(QSqlDatabase db, const QString& tipo, std::int32_t numero)
{
    const std::optional<Documento> d = AlmacenDocumentos(db, tipo).lee(numero);
    if (!d)
        return std::nullopt;
    return vista_factura(db, *d);
}

std::vector<LineaDocumento> lineas_a_guardar(const std::vector<FilaFactura>& filas,
                                             const std::vector<LineaDocumento>& guardadas)
{
    std::vector<LineaDocumento> r;
    // Each stored line can be claimed once, so two headings of the same note take two different
    // stored lines, in order, instead of both copying the first.
    std::vector<bool> usada(guardadas.size(), false);
    int linea = 0;
    for (const FilaFactura& f : filas) {
        if (f.de_albaran())
            continue;
        // Counted before the test for empty rows, so an empty row leaves a gap: a line, an empty
        // row and a line are stored as 1 and 3. Rows belonging to a note are skipped earlier and
        // use up no number.
        ++linea;
        if (f.tipo == TipoFilaFactura::Linea) {
            // Article and description decide alone: a row with just a quantity or a price is
            // dropped too.
            if (f.linea.articulo.isEmpty() && f.linea.descripcion.isEmpty())
                continue;
            r.push_back(f.linea);
            r.back().linea = linea;
            continue;
        }
        LineaDocumento l;
        // The code used when no stored line matches. The search compares note numbers, not texts,
        // so a match replaces this with the stored line, its code spelled as it was.
        l.articulo = QStringLiteral("ALBARAN") + QString::number(f.albaran);
        for (size_t i = 0; i < guardadas.size(); ++i)
            if (!usada[i] && es_linea_albaran(guardadas[i].articulo) &&
                numero_albaran_linea(guardadas[i].articulo) == f.albaran) {
                usada[i] = true;
                l = guardadas[i];
                break;
            }
        // Set after the copy, because a stored line brings its old number with it.
        l.linea = linea;
        r.push_back(std::move(l));
    }
    return r;
}

}  // namespace tpv
