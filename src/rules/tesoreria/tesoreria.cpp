/*
 * Reads, walks through, writes and sums the rows of the treasury tables, receipts and payments
 * tied to documents as well as plain cash movements. A call names its table, `tabla_tesoreria_de`
 * turns the name into the `TablaTesoreria` that gives the field names, and the SQL is built from
 * that description. `valores_de` and `Lector` are the two halves of one mapping between a row and
 * a `MovimientoTesoreria`, so a field added to one belongs in the other too. Tables for which
 * `de_plazos()` is false have a "Causante" and none of the party, document, state or bank fields.
 * Writes go through an `Escritor` inside a transaction, and new numbers follow the table's
 * highest.
 */
#include "rules/tesoreria/tesoreria.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/consulta.h"
#include "data/texto_sql.h"
#include "data/escritor.h"
#include "data/intercalacion.h"
#include "data/lector_filas.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/documentos/tipos_documento.h"

#include <QVarLengthArray>

#include <algorithm>

namespace tpv {

namespace {

// Field names spelt the same in the tables that have them. The number, date, party and document
// fields are named by each `TablaTesoreria` instead. "Causante" is used just for tables without
// instalments, and "Orden" to "Estado" just for those with them.
const QString Moneda = QStringLiteral("Moneda");
const QString Importe = QStringLiteral("Importe");
const QString Caja = QStringLiteral("Caja");
const QString Descripcion = QStringLiteral("Descripcion");
const QString Observaciones = QStringLiteral("Observaciones");
const QString Orden = QStringLiteral("Orden");
const QString FechaLibramiento = QStringLiteral("Fecha Libramiento");
const QString LugarLibramiento = QStringLiteral("Lugar Libramiento");
const QString Clausulas = QStringLiteral("Clausulas");
const QString Estado = QStringLiteral("Estado");
const QString Causante = QStringLiteral("Causante");

// The catalogue's own description of the table, which the writer and the row reader need. A table
// the catalogue lacks ends in ErrorTesoreriaTabla, so callers use the reference without a check.
const Tabla& tabla_catalogo_de(const TablaTesoreria& t)
{
    const Tabla* c = catalogo().tabla(t.tabla);
    if (!c)
        throw ErrorTPV(ErrorTesoreriaTabla, QStringLiteral("No se encuentra la tabla \"%1\"").arg(t.tabla));
    return *c;
}

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

// The fields of a row of the table, in the catalogue's order, with their values.
ListaValores valores_de(const TablaTesoreria& t, const MovimientoTesoreria& m)
{
    ListaValores v{{t.numero, m.numero},
                   {t.fecha, m.fecha.isValid() ? QVariant(m.fecha) : QVariant()},
                   {Moneda, m.moneda},
                   {Importe, m.importe},
                   {Caja, m.caja},
                   {Descripcion, m.descripcion},
                   {Observaciones, m.observaciones}};
    // Room for the longest row: the 7 common fields, 7 more for an instalment and the 10 of the
    // bank, 24 in all.
    v.reserve(7 + 7 + campos_banco().size());
    if (!t.de_plazos()) {
        v.append({Causante, m.causante});
        return v;
    }
    v.append({t.tercero, m.tercero});
    v.append({t.referencia, m.documento});
    v.append({Orden, m.orden});
    v.append({FechaLibramiento, m.fecha_libramiento.isValid() ? QVariant(m.fecha_libramiento) : QVariant()});
    v.append({LugarLibramiento, m.lugar_libramiento});
    v.append({Clausulas, m.clausulas});
    static const QString Pagado = QString::fromLatin1(EstadoPagado), Pendiente = QString::fromLatin1(EstadoPendiente);
    v.append({Estado, m.pagado ? Pagado : Pendiente});
    // The bank's fields walked beside the map, both in its order, then written in the table's.
    const QStringList& banco = campos_banco();
    // Worked out once, as `campos_banco()` does not change while the program runs. `orden[0]` is
    // the index of the field whose name sorts first.
    static const std::vector<qsizetype> orden = orden_de_mapa(banco);
    // Starts as null values: a bank field missing from the map is written as NULL, which on an
    // update clears what the row held.
    QVarLengthArray<QVariant, 16> valores(banco.size());
    auto i = m.banco.cbegin();
    for (const qsizetype b : orden) {
        // Skips keys of the map that are not bank fields. Both sequences ascend, so the iterator
        // never has to go back, and a key passed here cannot match a later field.
        while (i != m.banco.cend() && i.key() < banco[b])
            ++i;
        if (i != m.banco.cend() && i.key() == banco[b])
            valores[b] = *i;
    }
    for (qsizetype b = 0; b < banco.size(); ++b)
        v.append({banco[b], std::move(valores[b])});
    return v;
}

// Reads the rows of a "SELECT *" of the table by field name: a field the file lacks reads empty.
class Lector {
public:
    Lector(const TablaTesoreria& t, const Sentencia& s) : t_(t), f_(s, tabla_catalogo_de(t)) {}

    MovimientoTesoreria lee() const
    {
        MovimientoTesoreria m;
        m.numero = f_.valor(t_.numero).toInt();
        m.fecha = f_.valor(t_.fecha).toDate();
        m.moneda = f_.valor(Moneda).toInt();
        m.importe = f_.valor(Importe).toDouble();
        m.caja = f_.valor(Caja).toInt();
        m.descripcion = f_.valor(Descripcion).toString();
        m.observaciones = f_.valor(Observaciones).toString();
        if (!t_.de_plazos()) {
            m.causante = f_.valor(Causante).toString();
            return m;
        }
        // From here the fields exist only in tables with instalments. For the others the early
        // return leaves these members at their defaults.
        m.tercero = f_.valor(t_.tercero).toInt();
        m.documento = f_.valor(t_.referencia).toInt();
        m.orden = f_.valor(Orden).toInt();
        m.fecha_libramiento = f_.valor(FechaLibramiento).toDate();
        m.lugar_libramiento = f_.valor(LugarLibramiento).toString();
        m.clausulas = f_.valor(Clausulas).toString();
        // Any state that does not compare equal to `EstadoPagado`, an empty one included, reads as
        // pending, and `valores_de` then writes it back as `EstadoPendiente`.
        m.pagado = textos_iguales(f_.valor(Estado).toString(), QString::fromLatin1(EstadoPagado));
        for (const QString& b : campos_banco()) {
            const QVariant x = f_.valor(b);
            // Null bank fields stay out of the map. `valores_de` writes a missing key as NULL, so
            // a row keeps the same map through a write and a read, which matters when
            // `guarda_movimiento` compares two readings.
            if (!x.isNull())
                m.banco.insert(b, x);
        }
        return m;
    }

private:
    const TablaTesoreria& t_;
    LectorFilas f_;
};

// " WHERE ..." of the filter's conditions on the row alias `d`, their values appended.
QString condiciones(const TablaTesoreria& t, const FiltroTesoreria& f, QVariantList& valores, QStringList extra = {})
{
    // Each condition with a placeholder appends its value in the same step, which keeps the order
    // of `valores` equal to that of the question marks. A new condition must do both together.
    QStringList c;
    const auto igual = [&](const QString& campo, const QVariant& v) {
        c << QStringLiteral("d.") + q(campo) + QStringLiteral(" = ?");
        valores << v;
    };
    const auto compara = [&](const QString& campo, const char* op, const QVariant& v) {
        c << QStringLiteral("d.") + q(campo) + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" ?");
        valores << v;
    };
    if (f.fecha)
        igual(t.fecha, texto_fecha_sql(*f.fecha));
    if (f.desde_fecha)
        compara(t.fecha, ">=", texto_fecha_sql(*f.desde_fecha));
    if (f.hasta_fecha)
        // A date stored with a time of day still falls on its day.
        compara(t.fecha, "<", texto_fecha_sql(f.hasta_fecha->addDays(1)));
    if (f.desde_numero)
        compara(t.numero, ">=", *f.desde_numero);
    if (f.hasta_numero)
        compara(t.numero, "<=", *f.hasta_numero);
    if (f.caja)
        igual(Caja, *f.caja);
    // The party, document and state conditions are dropped without an error for a table that has
    // no such fields: there the filter gives the rows the other conditions allow.
    if (f.tercero && t.de_plazos())
        igual(t.tercero, *f.tercero);
    if (f.documento && t.de_plazos())
        igual(t.referencia, *f.documento);
    // Pending is asked as IS NOT rather than <>, because a NULL state compared with <> gives NULL
    // and the row would be lost. The state is a constant of the program, so it goes into the text
    // without a placeholder.
    if (f.pagado && t.de_plazos())
        c << QStringLiteral("d.") + q(Estado) + (*f.pagado ? QStringLiteral(" = '") : QStringLiteral(" IS NOT '")) +
                 QLatin1String(EstadoPagado) + QLatin1Char('\'');
    // The caller's conditions come last, so the values they need must be appended after this
    // function has returned.
    c += extra;
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

// Runs a query and maps its rows in the order the SQL gives them. `valores` must follow the order
// of the placeholders. No rows gives an empty vector.
std::vector<MovimientoTesoreria> lee_filas(QSqlDatabase db, const TablaTesoreria& t, const QString& sql,
                                           const QVariantList& valores)
{
    std::vector<MovimientoTesoreria> r;
    Sentencia s(db, sql);
    s.enlaza(valores);
    const Lector lector(t, s);
    while (s.siguiente())
        r.push_back(lector.lee());
    return r;
}

// The first column of the first row as a number. Two cases give nullopt: no row at all, and a
// NULL, which is what MAX or MIN returns, in a row of its own, when no row qualifies.
std::optional<std::int32_t> numero_de(QSqlDatabase db, const QString& sql, const QVariantList& valores = {})
{
    Sentencia s(db, sql);
    s.enlaza(valores);
    if (!s.siguiente() || s.es_nulo(0))
        return std::nullopt;
    return static_cast<std::int32_t>(s.entero(0));
}

// The query for the lowest or highest number, optionally only among those on one side of a bound
// value. The key lists everything the text varies by; a new parameter that alters the SQL has to
// join it.
const QString& sql_extremo(const TablaTesoreria& t, const char* funcion, const char* condicion = nullptr)
{
    return texto_sql(std::make_tuple(t.tabla, t.numero, funcion, condicion), [&] {
        QString sql = QStringLiteral("SELECT %1(%2) FROM %3").arg(QLatin1String(funcion), q(t.numero), q(t.tabla));
        if (condicion)
            sql += QStringLiteral(" WHERE ") + q(t.numero) + QLatin1Char(' ') + QLatin1String(condicion) + QStringLiteral(" ?");
        return sql;
    });
}

// One more than the highest number, so gaps left by deleted rows are not filled: with 1, 2 and 7
// stored it gives 8, and 1 for an empty table. Nothing is reserved; the number holds only as long
// as no other row takes it.
std::int32_t siguiente_libre(QSqlDatabase db, const TablaTesoreria& t)
{
    return numero_de(db, sql_extremo(t, "MAX")).value_or(0) + 1;
}

}  // namespace

// The bank fields of an instalment, in the order they are written. This list drives both the
// reading and the writing of `MovimientoTesoreria::banco`.
const QStringList& campos_banco()
{
    static const QStringList c{QStringLiteral("Banco"),      QStringLiteral("Domicilio Banco"),
                               QStringLiteral("Codigo Postal Banco"), QStringLiteral("Poblacion Banco"),
                               QStringLiteral("Provincia Banco"),     QStringLiteral("Pais Banco"),
                               QStringLiteral("Entidad"),    QStringLiteral("Sucursal"),
                               QStringLiteral("DC"),         QStringLiteral("Cuenta")};
    return c;
}

// The indices of `campos` arranged by ascending name, the order in which a map keyed by those
// names is walked. For `campos_banco()` it gives 0, 2, 9, 8, 1, 6, 5, 3, 4, 7: "Banco", "Codigo
// Postal Banco", "Cuenta", "DC", "Domicilio Banco" and so on.
std::vector<qsizetype> orden_de_mapa(const QStringList& campos)
{
    std::vector<qsizetype> r(static_cast<std::size_t>(campos.size()));
    for (qsizetype i = 0; i < campos.size(); ++i)
        r[static_cast<std::size_t>(i)] = i;
    std::stable_sort(r.begin(), r.end(), [&](qsizetype a, qsizetype b) { return campos[a] < campos[b]; });
    return r;
}

// The entry check of the functions that take a table name: a name that is not a treasury table
// throws ErrorTesoreriaTabla before any SQL is built from it.
const TablaTesoreria& tabla_tesoreria_de(const QString& tabla)
{
    const TablaTesoreria* t = tabla_tesoreria(tabla);
    if (!t)
        throw ErrorTPV(ErrorTesoreriaTabla, QStringLiteral("\"%1\" no es una tabla de tesorería").arg(tabla));
    return *t;
}

// ---------------------------------------------------------------- reading and navigation

std::optional<MovimientoTesoreria> lee_movimiento(QSqlDatabase db, const QString& tabla, std::int32_t numero)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    auto filas = lee_filas(db, t, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(q(t.tabla), q(t.numero)), {numero});
    if (filas.empty())
        return std::nullopt;
    return filas.front();
}

bool existe_movimiento(QSqlDatabase db, const QString& tabla, std::int32_t numero)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    const QString& sql = texto_sql(std::make_pair(t.tabla, t.numero), [&] {
        return QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?").arg(q(t.tabla), q(t.numero));
    });
    return numero_de(db, sql, {numero}).has_value();
}

// Goes from a receipt back to its document: the type is the first whose treasury table is this
// one, the number is read from the row, and the header is then looked up. It gives nullopt when
// the row is missing, names no document, or names one that is no longer stored.
std::optional<DocumentoMovimiento> documento_de_movimiento(QSqlDatabase db, const QString& tabla,
                                                           std::int32_t numero)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    if (!t.de_plazos())
        return std::nullopt;
    const TipoDocumento* tipo = nullptr;
    for (const TipoDocumento& d : tabla_tipos_documento())
        if (d.tabla_tesoreria.compare(t.tabla, Qt::CaseInsensitive) == 0) {
            tipo = &d;
            break;
        }
    if (!tipo)
        return std::nullopt;
    const std::optional<std::int32_t> documento =
        numero_de(db, QStringLiteral("SELECT %2 FROM %1 WHERE %3 = ?").arg(q(t.tabla), q(t.referencia), q(t.numero)),
                  {numero});
    // A document number of 0 counts as no document, the same as NULL.
    if (!documento || *documento == 0)
        return std::nullopt;
    const bool guardado =
        numero_de(db, QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?").arg(q(tipo->cabecera), q(tipo->campo_numero)),
                  {*documento})
            .has_value();
    if (!guardado)
        return std::nullopt;
    return DocumentoMovimiento{tipo->nombre, tipo->texto_el(), *documento};
}

std::int32_t siguiente_numero_tesoreria(QSqlDatabase db, const QString& tabla)
{
    return siguiente_libre(db, tabla_tesoreria_de(tabla));
}

std::optional<std::int32_t> primer_movimiento(QSqlDatabase db, const QString& tabla)
{
    return numero_de(db, sql_extremo(tabla_tesoreria_de(tabla), "MIN"));
}

std::optional<std::int32_t> ultimo_movimiento(QSqlDatabase db, const QString& tabla)
{
    return numero_de(db, sql_extremo(tabla_tesoreria_de(tabla), "MAX"));
}

// The bound is strict and `numero` itself need not be stored, so this also finds the neighbour of
// a row just deleted, as `elimina_movimiento` does.
std::optional<std::int32_t> movimiento_anterior(QSqlDatabase db, const QString& tabla, std::int32_t numero)
{
    return numero_de(db, sql_extremo(tabla_tesoreria_de(tabla), "MAX", "<"), {numero});
}

std::optional<std::int32_t> movimiento_siguiente(QSqlDatabase db, const QString& tabla, std::int32_t numero)
{
    return numero_de(db, sql_extremo(tabla_tesoreria_de(tabla), "MIN", ">"), {numero});
}

// ---------------------------------------------------------------- writing

std::int32_t guarda_movimiento(QSqlDatabase db, const QString& tabla, MovimientoTesoreria& m, bool nuevo,
                               const std::optional<MovimientoTesoreria>& como_se_leyo, bool numero_libre)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    // Works on a copy, so that a failure leaves the caller's `m` with the number it came with.
    MovimientoTesoreria fila = m;
    // It writes one row by one statement, which the engine writes whole or not at all: inside a
    // transaction already open (a document's save writing its receipts) no savepoint of its own.
    std::optional<Transaccion> tr;
    // Opened before the stored row is read back, so that the comparison and the update belong to
    // the same transaction.
    if (!en_transaccion(db))
        tr.emplace(db);
    Escritor escritor(db, tabla_catalogo_de(t));
    if (!nuevo && como_se_leyo) {
        const std::optional<MovimientoTesoreria> guardado = lee_movimiento(db, tabla, fila.numero);
        // A row deleted meanwhile passes this test, as there is nothing to compare; the update
        // below then touches no row and throws ErrorTesoreriaNoExiste. Without `como_se_leyo` the
        // row is overwritten unchecked.
        if (guardado && *guardado != *como_se_leyo)
            throw ErrorTPV(ErrorTesoreriaCambiado,
                           QStringLiteral("El registro nº %1 de \"%2\" ha sido modificado desde otro puesto")
                               .arg(fila.numero)
                               .arg(t.tabla));
    }
    if (nuevo) {
        // The proposed number is kept when positive and free. If 12 was proposed but is now taken
        // and the highest is 15, the row gets 16. `numero_libre` skips the lookup only; a number
        // of 0 or less is still replaced.
        if (fila.numero <= 0 || (!numero_libre && existe_movimiento(db, tabla, fila.numero)))
            fila.numero = siguiente_libre(db, t);
        escritor.inserta(valores_de(t, fila));
    } else if (escritor.actualiza(QVariantMap{{t.numero, fila.numero}}, valores_de(t, fila)) == 0) {
        throw ErrorTPV(ErrorTesoreriaNoExiste,
                       QStringLiteral("El registro nº %1 de \"%2\" ya no existe").arg(fila.numero).arg(t.tabla));
    }
    if (tr)
        tr->confirma();
    m.numero = fila.numero;
    return m.numero;
}

std::optional<std::int32_t> elimina_movimiento(QSqlDatabase db, const QString& tabla, std::int32_t numero)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    Transaccion tr(db);
    if (Escritor(db, tabla_catalogo_de(t)).borra(QVariantMap{{t.numero, numero}}) == 0)
        throw ErrorTPV(ErrorTesoreriaNoExiste,
                       QStringLiteral("El registro nº %1 de \"%2\" ya no existe").arg(numero).arg(t.tabla));
    // Returns the row to show next: the one before the deleted one or, failing that, the first
    // left. With 3, 5 and 8 stored, deleting 5 gives 3 and deleting 3 gives 5; deleting the last
    // remaining row gives nullopt.
    std::optional<std::int32_t> siguiente = movimiento_anterior(db, tabla, numero);
    if (!siguiente)
        siguiente = primer_movimiento(db, tabla);
    tr.confirma();
    return siguiente;
}

// ---------------------------------------------------------------- the receipts of a document

std::vector<MovimientoTesoreria> recibos_documento(QSqlDatabase db, const QString& tabla, std::int32_t documento)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    if (!t.de_plazos())
        return {};
    // The row number settles the order between receipts that share the same "Orden".
    return lee_filas(db, t,
                     QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3, %4")
                         .arg(q(t.tabla), q(t.referencia), q(Orden), q(t.numero)),
                     {documento});
}

// Writes one row per instalment, each a copy of `modelo` except for number, document, order, due
// date and amount; party, currency, state and bank are therefore the model's. With 41 the highest
// number, three instalments become 42, 43 and 44, with "Orden" 1 to 3.
std::vector<MovimientoTesoreria> crea_recibos(QSqlDatabase db, const QString& tabla, std::int32_t documento,
                                              const MovimientoTesoreria& modelo, const std::vector<Plazo>& plazos)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    if (!t.de_plazos())
        throw ErrorTPV(ErrorTesoreriaTabla, QStringLiteral("\"%1\" no guarda plazos de documentos").arg(t.tabla));
    std::vector<MovimientoTesoreria> r;
    r.reserve(plazos.size());
    Transaccion tr(db);
    Escritor escritor(db, tabla_catalogo_de(t));
    // Looked up once, inside the transaction, and then counted on in memory for the remaining
    // rows.
    std::int32_t numero = siguiente_libre(db, t);
    int orden = 0;
    for (const Plazo& p : plazos) {
        MovimientoTesoreria m = modelo;
        m.numero = numero++;
        m.documento = documento;
        m.orden = ++orden;
        m.fecha = p.vencimiento;
        m.importe = p.importe;
        escritor.inserta(valores_de(t, m));
        r.push_back(std::move(m));
    }
    tr.confirma();
    return r;
}

// Deletes by document number alone, so paid receipts go together with pending ones. Returns how
// many rows went, 0 for a table without instalments.
int elimina_recibos_documento(QSqlDatabase db, const QString& tabla, std::int32_t documento)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    if (!t.de_plazos())
        return 0;
    Transaccion tr(db);
    const int n = Escritor(db, tabla_catalogo_de(t)).borra(QVariantMap{{t.referencia, documento}});
    tr.confirma();
    return n;
}

// ---------------------------------------------------------------- rows and sums

std::vector<MovimientoTesoreria> movimientos(QSqlDatabase db, const QString& tabla, const FiltroTesoreria& filtro)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    QVariantList valores;
    const QString sql = QStringLiteral("SELECT * FROM %1 AS d").arg(q(t.tabla)) + condiciones(t, filtro, valores) +
                        QStringLiteral(" ORDER BY d.") + q(t.numero);
    return lee_filas(db, t, sql, valores);
}

// Rounds before converting because the two steps do not commute: converting the unrounded amount
// could differ in the last decimal. Gives 0 when the principal currency is neither pesetas nor
// euros.
double importe_tesoreria_principal(double importe, int moneda)
{
    const int principal = vp().MonedaPrincipal;
    if (principal != Pesetas && principal != Euros)
        return 0.0;
    // The row's amount as its own currency keeps it, then through the one conversion.
    return convierte(convierte(importe, moneda, moneda), moneda, principal);
}

// Groups either by a field of the row itself or, with `campo_tercero`, by the table that field of
// the party points to. The result is keyed by the group's value as text, and a group without rows
// has no entry. Rows are added here rather than by SQL because each is converted and rounded on
// its own.
QHash<QString, SumaTesoreria> sumas_tesoreria(QSqlDatabase db, const QString& tabla, const GrupoTesoreria& grupo,
                                              const FiltroTesoreria& filtro)
{
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    // Field names enter the SQL only as the catalogue declares them.
    const auto sin_grupo = [&t](const QString& campo) {
        return ErrorTPV(ErrorTesoreriaTabla, QStringLiteral("\"%1\" no se agrupa por \"%2\"").arg(t.tabla, campo));
    };
    QString clave = QStringLiteral("d.") + q(grupo.campo);
    QString uniones;
    if (grupo.campo_tercero.isEmpty()) {
        if (!tabla_catalogo_de(t).campo(grupo.campo))
            throw sin_grupo(grupo.campo);
    } else {
        // Through the party record to the table its field points to: a row whose party or group
        // is not stored belongs to no group.
        const Tabla* partes = catalogo().tabla(t.tabla_tercero);
        const Tabla* grupos = catalogo().tabla(grupo.tabla_grupo);
        if (!partes || !grupos || !partes->clave() || !grupos->clave() || !partes->campo(grupo.campo_tercero))
            throw sin_grupo(grupo.campo_tercero);
        // The joins use the first field of each key. Being inner joins, they leave out the rows
        // with no match.
        const QString clave_parte = q(partes->clave()->campos.first());
        const QString clave_grupo = q(grupos->clave()->campos.first());
        uniones = QStringLiteral(" JOIN %1 AS p ON p.%2 = d.%3 JOIN %4 AS g ON g.%5 = p.%6")
                      .arg(q(partes->nombre), clave_parte, q(t.tercero), q(grupos->nombre), clave_grupo,
                           q(grupo.campo_tercero));
        clave = QStringLiteral("g.") + clave_grupo;
    }
    QVariantList valores;
    QStringList extra;
    if (grupo.clave)
        extra << clave + QStringLiteral(" = ?");
    QString sql = QStringLiteral("SELECT %1, d.%2, d.%3 FROM %4 AS d").arg(clave, q(Importe), q(Moneda), q(t.tabla)) +
                  uniones + condiciones(t, filtro, valores, extra);
    // Appended after the filter's values because `condiciones` puts the group's condition at the
    // end of the WHERE.
    if (grupo.clave)
        valores << *grupo.clave;
    QHash<QString, SumaTesoreria> r;
    Sentencia s(db, sql);
    s.enlaza(valores);
    while (s.siguiente()) {
        // The first row of a group creates its entry. `importe` adds the amounts as stored,
        // whatever their currency, so it is a sum of money only when the rows share one;
        // `principal` can be compared between groups.
        SumaTesoreria& x = r[s.valor(0).toString()];
        const double importe = s.real(1);
        ++x.filas;
        x.importe += importe;
        x.principal += importe_tesoreria_principal(importe, int(s.entero(2)));
    }
    return r;
}

}  // namespace tpv
