/*
 * Turns a listing request into columns, rows, sums and a counter. The ticked names are sorted into
 * stored fields, totals components and calculated values; the stored fields are read first, then
 * the names of associated records and the calculated values are fetched in sets, and the cells are
 * made last, row by row. Rows that fail the fourth range or the risk test are dropped before they
 * touch a width, a sum or the counter. The fields read, the cells of a row and the list's columns
 * share one order, stored ones first, so positions must be kept in step.
 */
#include "rules/informes/listados.h"

#include "rules/maestros/campos_calculados.h"
#include "rules/maestros/codigos_ninguno.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/lectura_lineas.h"
#include "rules/impresos/textos_salida.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include "base/error.h"
#include "base/formato_numerico.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace tpv {


namespace {

const QString Suma = QStringLiteral("Suma");
// This and the next two are the kinds `tipo_campo_calculado` returns; they must be spelt as in its
// table, or amounts and quantities would stop being summed.
const QString Importe = QStringLiteral("importe");
const QString Cantidad = QStringLiteral("cantidad");
const QString Fecha = QStringLiteral("fecha");
const QString TicketsIncluidos = QStringLiteral("Tickets Incluidos");
const QString SaldoActual = QStringLiteral("Saldo Actual");
const QString Riesgo = QStringLiteral("Riesgo");
const QString CabeceraTickets = QStringLiteral("Cabecera Tickets de Venta");
const QString ArticulosPorTallas = QStringLiteral("Articulos por Tallas");

// Marked as not returning, so a caller may go on after it without a value, as `valor_limite` does
// with its date.
[[noreturn]] void falla(const QString& texto)
{
    throw ErrorTPV(nerror::ArgumentoNoValido, texto);
}

// The stored fields whose columns are summed.
bool es_sumable(const QString& campo)
{
    // Matched by the exact field name in any table, so a field of another table with one of these
    // names is summed too.
    static const QSet<QString> s = {
        "Stock",  "Stock Minimo", "Stock Maximo", "Stock Optimo", "PVP 1", "PVP 2", "PVP 3",
        "PVP 4",  "PVP 5",        "PVP 6",        "PVP 7",        "PVP 8", "PVP 9", "Ultimo Precio Compra",
        "Riesgo", "Precio Hora",  "Horas",        "Precio",       "Importe", "Entrega"};
    return s.contains(campo);
}

// Summed stored fields that hold quantities, not money: they keep the decimals of quantities in
// their cells and their sum, and never take the second currency.
bool es_cantidad_guardada(const QString& campo)
{
    // Each of these names is also in `es_sumable`. One added only here would have no effect,
    // because the listing asks this question just for summed fields.
    static const QSet<QString> s = {"Stock", "Stock Minimo", "Stock Maximo", "Stock Optimo", "Horas"};
    return s.contains(campo);
}

// Every document type but the tickets: their listings always begin with the document number.
bool lista_numero_siempre(const QString& tipo)
{
    // A ticket listing shows its number only when it is ticked or when a calculated column needs
    // it.
    if (tipo == QLatin1String(TipoTickets))
        return false;
    const std::vector<TipoDocumento>& tipos = tabla_tipos_documento();
    return std::any_of(tipos.begin(), tipos.end(), [&](const TipoDocumento& t) { return t.nombre == tipo; });
}

// Numeric fields that identify a record: they would go to the right by their type, but are read as
// labels.
bool alineada_izquierda_por_nombre(const QString& campo)
{
    static const QSet<QString> s = {"Codigo",      "Numero",       "Numero Recibo", "Numero Ingreso",
                                    "Numero Gasto", "Numero Pago", "Numero Cobro"};
    return s.contains(campo);
}

// A code field shown with the name of the record it points to.
struct Asociado {
    QString tabla;
    QString campo;
};

// No result means that the field is shown as it is stored. The table matters for two fields only,
// which are tested before the general lookup.
std::optional<Asociado> asociado(const QString& campo, const QString& tabla)
{
    static const QHash<QString, Asociado> a = {
        {"Familia", {"Familias", "Nombre"}},
        {"Tipo Impuesto", {"Tipos de Impuestos", "Nombre"}},
        {"Proveedor", {"Proveedores", "Razon Social"}},
        {"Proveedor 1", {"Proveedores", "Razon Social"}},
        {"Proveedor 2", {"Proveedores", "Razon Social"}},
        {"Proveedor 3", {"Proveedores", "Razon Social"}},
        {"Oferta", {"Ofertas", "Nombre"}},
        {"Zona", {"Zonas", "Nombre"}},
        {"Representante", {"Representantes", "Nombre"}},
        {"Forma de Pago", {"Formas de Pago", "Nombre"}},
        {"Cliente", {"Clientes", "Razon Social"}},
        {"Dependiente", {"Dependientes", "Nombre"}},
        {"Caja", {"Cajas", "Nombre"}},
        {"Articulo", {"Articulos", "Descripcion"}},
    };
    if (campo == QLatin1String("Forma de Pago") && tabla == CabeceraTickets)
        return std::nullopt;  // the ticket keeps the payment form's text itself
    // In any other table "Articulo" is shown by its code alone.
    if (campo == QLatin1String("Articulo") && tabla != ArticulosPorTallas)
        return std::nullopt;
    const auto it = a.constFind(campo);
    return it == a.cend() ? std::nullopt : std::optional<Asociado>(*it);
}

// Codes compared as the company file compares them (text without case; numbers by value).
QString texto_codigo(const QVariant& v)
{
    // Whole numbers are written without decimals, so 7 and 7.0 both give "7" and meet in one
    // entry. The totals pass writes its document numbers the same way to find its rows.
    if (es_numero(v))
        return QString::number(v.toLongLong());
    return v.toString();
}

// Two codes that `compara_texto` holds equal are one entry of the map, so a code typed in other
// capitals still finds its record.
struct MenorTexto {
    bool operator()(const QString& a, const QString& b) const { return compara_texto(a, b) < 0; }
};

struct NombreAsociado {
    QString nombre;
    QString nif;
};
using NombresAsociados = std::map<QString, NombreAsociado, MenorTexto>;

// The names of the records of `a.tabla` whose keys are `codigos`: one query per few hundred
// codes, never one per row.
NombresAsociados lee_asociados(QSqlDatabase db, const Asociado& a, const QList<QVariant>& codigos, bool con_nif)
{
    NombresAsociados r;
    const Tabla* t = catalogo().tabla(a.tabla);
    // The key is the first field the catalogue gives for the table.
    if (!t || t->campos.isEmpty() || !tiene_columna(db, a.tabla, t->campos.first().nombre))
        return r;  // every code shows as missing
    const QString clave = nombre_sql(t->campos.first().nombre);
    // A column the file lacks is replaced by NULL, so the key, the name and the NIF stay at places
    // 0, 1 and 2 and a missing name reads as an empty text.
    const bool hay_nombre = tiene_columna(db, a.tabla, a.campo);
    con_nif = con_nif && tiene_columna(db, a.tabla, QStringLiteral("NIF"));
    const QString campos = clave + QStringLiteral(", ") + (hay_nombre ? nombre_sql(a.campo) : QStringLiteral("NULL")) +
                           QStringLiteral(", ") + (con_nif ? nombre_sql(QStringLiteral("NIF")) : QStringLiteral("NULL"));
    // SQLite limits how many values one statement may bind. With 1200 codes the loop asks for 500,
    // 500 and 200; with none it asks nothing.
    constexpr int Tanda = 500;
    for (qsizetype desde = 0; desde < codigos.size(); desde += Tanda) {
        const qsizetype n = std::min<qsizetype>(Tanda, codigos.size() - desde);
        // The loop runs only while a code is left, so n is at least 1 and the list of marks is
        // never empty: three codes give "?,?,?".
        QString marcas = QStringLiteral("?");
        marcas.reserve(int(2 * n));
        for (qsizetype i = 1; i < n; ++i)
            marcas += QStringLiteral(",?");
        Sentencia s(db, QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + nombre_sql(a.tabla) +
                            QStringLiteral(" WHERE ") + clave + QStringLiteral(" IN (") + marcas + QStringLiteral(")"));
        for (qsizetype i = 0; i < n; ++i)
            s.enlaza(int(i), codigos.at(desde + i));
        // `emplace` keeps the first record when two keys compare equal.
        while (s.siguiente())
            r.emplace(texto_codigo(s.valor(0)), NombreAsociado{s.valor(1).toString(), s.valor(2).toString()});
    }
    return r;
}

// One column of the query.
struct CampoConsulta {
    // Points into the catalogue and is not owned; it stays good when the list of fields grows or
    // moves.
    const Campo* campo = nullptr;
    int columna = -1;  // its column in the list; -1 for a field read but not shown
    std::optional<Asociado> asociado;
    bool cero_ninguno = false;  // its 0 names no record (`cero_es_ninguno`)
    NombresAsociados nombres;
    bool suma = false;
    bool cantidad = false;  // a summed quantity
};

// One totals component or calculated column.
struct Calculada {
    QString nombre;
    QString tipo;      // tipo_campo_calculado
    bool componente = false;
    // Set when the columns are made, once the number of stored columns is known.
    int columna = -1;
    std::vector<QString> valores;  // by the row's key, the display text as the set form gives it
    std::vector<double> cifras;    // components and figures' fields: by the row's key, the figure as its text reads
    std::function<QString(double)> forma;  // a figure's field: its text (`valores` is then unused)
};

// A bound of a range over a stored field, as the value the field's type compares with.
QVariant valor_limite(const Campo& c, const QString& texto, bool superior)
{
    // The stored form decides the form of the bound: a number bound as text, or the reverse, would
    // not compare by value in the query.
    switch (c.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return texto;
    case TipoCampo::Fecha: {
        QDate d;
        // The error of the conversion is replaced by one that names the field and the text typed.
        try {
            d = a_fecha(texto);
        } catch (const ErrorTPV&) {
            falla(QStringLiteral("El límite \"%1\" de \"%2\" no es una fecha correcta").arg(texto, c.nombre));
        }
        // Dates are kept as ISO text; a moment within the last day still belongs to it.
        const QString dia = d.toString(QStringLiteral("yyyy-MM-dd"));
        // Texts compare from the left, and a bare day sorts before every moment within it. That
        // suits the lower bound, but as the upper one it would leave out all that happened after
        // midnight, hence the time added.
        return superior ? dia + QStringLiteral("T23:59:59") : dia;
    }
    case TipoCampo::Booleano: {
        // Kept as 0/1: "Si", "-1" or any non-zero number is yes.
        const QString t = texto.trimmed();
        // The words are tested first, so "Si" never reaches the numeric conversion.
        const bool si = t.compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0 ||
                        t.compare(QStringLiteral("Sí"), Qt::CaseInsensitive) == 0 || a_doble(t) != 0;
        return si ? 1 : 0;
    }
    default:
        return a_doble(texto);
    }
}

// Requires the field both in the catalogue and in the company file, and gives back the catalogue's
// entry. The names that go into the SQL text are thus spelt by the catalogue, never taken from the
// request.
const Campo& campo_de(const Tabla& t, const QSqlDatabase& db, const QString& nombre)
{
    const Campo* c = t.campo(nombre);
    if (!c || !tiene_columna(db, t.nombre, c->nombre))
        falla(QStringLiteral("El campo \"%1\" no existe en la tabla \"%2\"").arg(nombre, t.nombre));
    return *c;
}

QString texto_hora(const QVariant& v)
{
    // Stays invalid for null or for any type other than the three below, and then the cell is
    // empty. A date without a time counts as midnight, "00:00:00".
    QTime h;
    if (v.typeId() == QMetaType::QDateTime)
        h = v.toDateTime().time();
    else if (v.typeId() == QMetaType::QTime)
        h = v.toTime();
    else if (v.typeId() == QMetaType::QDate)
        h = QTime(0, 0);
    return h.isValid() ? h.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// The second currency appears only here, for stored and calculated amounts and for their sums
// alike.
QString texto_importe(double x, bool dual)
{
    return dual ? importe_dual(QVariant(x)) : formatea(QVariant(x), vp().MonedaPrincipal);
}

// The ranking texts: a fixed-width whole part, so that sorting the texts sorts the numbers.
QString rellena(double x, int enteros, int decimales)
{
    // With 9 and 2, 1234.5 gives "000001234", the decimal sign and "50"; with 8 and -1, 12 gives
    // "00000012".
    const double r = decimales > 0 ? x : std::round(x);
    QString t = QString::number(std::fabs(r), 'f', decimales < 0 ? 6 : decimales);
    // `QString::number` writes a point whatever the regional settings, so the split is on a point,
    // and the program's own decimal sign is put in later. A whole part longer than `enteros` is
    // kept in full.
    QString parte_entera = t.section(QLatin1Char('.'), 0, 0).rightJustified(enteros, QLatin1Char('0'));
    QString fraccion = t.section(QLatin1Char('.'), 1);
    if (decimales < 0) {
        // quantities: the fraction only when there is one, trailing zeros dropped
        while (fraccion.endsWith(QLatin1Char('0')))
            fraccion.chop(1);
    }
    // The sign goes before the zeros: padded together with the digits it would end up in the
    // middle.
    QString s = (r < 0 ? QStringLiteral("-") : QString()) + parte_entera;
    if (!fraccion.isEmpty())
        s += formato_numerico().decimal + fraccion;
    return s;
}

// Widens columns to their cells. Measuring every cell of a long list in the list's font costs more
// than reading the list, so each character's width is measured once, and a text whose
// characters added up cannot reach the column's width is not measured whole: a text is never
// wider than its characters' advances one after another (kerning and ligatures only narrow it).
class Medidor {
public:
    // Keeps a reference, so the measuring function has to outlive this object.
    explicit Medidor(const MideTexto& mide) : mide_(mide) {}

    double caracter(QChar c)
    {
        const char16_t u = c.unicode();
        // Characters with a code below 592 have a direct place, which costs no hash lookup; the
        // others go to the hash. A negative width means not measured yet.
        if (u < Directos) {
            double& w = directos_[u];
            if (w < 0)
                w = mide_(QString(c));
            return w;
        }
        const auto it = otros_.constFind(u);
        if (it != otros_.cend())
            return *it;
        const double w = mide_(QString(c));
        otros_.insert(u, w);
        return w;
    }

    void ensancha(ColumnaListado& col, const QString& texto)
    {
        if (texto.isEmpty())
            return;
        // The upper limit of the text's width. In a long list most of the characters have been
        // measured before, so this is a sum of known figures.
        double cota = 0;
        for (QChar c : texto)
            cota += caracter(c);
        // Both widths pass through `ancho_columna`, so like is compared with like: a column 80
        // wide skips a text whose limit comes to 75, and measures whole one whose limit comes to
        // 90.
        if (ancho_columna(cota) <= col.ancho)
            return;
        // The limit may be too high, so the real measure can still leave the width as it was. A
        // column never gets narrower.
        col.ancho = std::max(col.ancho, ancho_columna(mide_(texto)));
    }

private:
    static constexpr char16_t Directos = 0x250;
    const MideTexto& mide_;
    std::array<double, Directos> directos_ = [] {
        std::array<double, Directos> a{};
        a.fill(-1);
        return a;
    }();
    QHash<char16_t, double> otros_;
};

// Both bounds belong to the range; with the bounds swapped nothing passes.
bool dentro(double v, double desde, double hasta)
{
    return desde <= v && v <= hasta;
}

// Every row of `t` in the order of its key's index, as `lee` makes it from a statement whose
// first column is the rowid and `columnas` follow: the rowids in the index's order read from the
// index alone, then the rows as the table keeps them, each put at its rowid's place. A row written
// between the two reads goes last; one deleted between them is not listed.
template <typename Lee>
std::vector<QVariantList> en_orden_de_indice(QSqlDatabase db, const Tabla& t, const Campo& clave, const QString& columnas, Lee lee)
{
    const QString tabla = nombre_sql(t.nombre);
    std::vector<qint64> filas;
    {
        // The index holds both the key and the rowid, so this read need not touch the table's
        // rows.
        Sentencia s(db, QStringLiteral("SELECT rowid FROM ") + tabla + QStringLiteral(" ORDER BY ") + nombre_sql(clave.nombre));
        while (s.siguiente())
            filas.push_back(s.entero(0));
    }
    // An empty list marks a place still free, so `lee` must never return an empty row. It cannot
    // here, because the key is always among the fields read.
    std::vector<QVariantList> r(filas.size());  // a place no row came to stays empty
    std::vector<QVariantList> nuevas;
    LugaresNumero lugares;
    lugares.pon(filas);
    Sentencia s(db, QStringLiteral("SELECT rowid, ") + columnas + QStringLiteral(" FROM ") + tabla);
    while (s.siguiente()) {
        // The place of the rowid in the index's order; a negative one means that the first read
        // did not see the row.
        const std::int32_t i = lugares.de(s.entero(0));
        if (i < 0) {
            nuevas.push_back(lee(s));
            continue;
        }
        r[size_t(i)] = lee(s);
    }
    // Closes the gaps without changing the order of the rows that remain. It must come before the
    // new rows are added at the end.
    r.erase(std::remove_if(r.begin(), r.end(), [](const QVariantList& f) { return f.isEmpty(); }), r.end());
    for (QVariantList& f : nuevas)
        r.push_back(std::move(f));
    return r;
}

}  // namespace

// The first three ranges act inside the query, on stored fields. The fourth acts in memory on a
// calculated column, whose value exists only after the rows have been read. The connection is used
// for reading alone, and a request that makes no sense throws ErrorTPV.
ResultadoListado ejecuta_listado(QSqlDatabase db, const PeticionListado& p, const MideTexto& mide,
                                 const std::function<void(int)>& progreso)
{
    const Tabla* tabla = catalogo().tabla(p.tabla);
    if (!tabla || tabla->campos.isEmpty() || columnas(db, p.tabla).isEmpty())
        falla(QStringLiteral("La tabla \"%1\" no existe en el fichero de la empresa").arg(p.tabla));
    const int moneda = vp().MonedaPrincipal;
    const bool documento = !p.tabla2.isEmpty();
    // These four models are ranked by a calculated column, so the field of the query's ORDER BY is
    // not marked as the list's order.
    const bool ranking = p.modelo >= 8901 && p.modelo <= 8904;
    const bool riesgo = p.modelo == 8202 || p.modelo == 8302;

    // ---- what is listed
    const QStringList guardados = campos_listado(db, p.tabla);
    const QStringList calculados = calculados_listado(p.tabla, p.tabla2);
    QStringList marcados;
    QList<Calculada> calc;
    for (int i = 0; i < p.entradas.size(); ++i) {
        // `entradas` and `marcadas` go in parallel; an entry without a mark counts as not ticked.
        if (i >= p.marcadas.size() || !p.marcadas.at(i))
            continue;
        const QString& n = p.entradas.at(i);
        // The order of these tests settles names with two meanings. In a document listing a
        // component wins over a stored field of the same name. A name both stored and calculated
        // is told by its position, as stored fields come first: with 20 of them, entry 5 is the
        // stored one and entry 25 the calculated one.
        if (documento && es_componente_total(n)) {
            calc.append({n, tipo_campo_calculado(n), true});
        } else if (guardados.contains(n) && (i < guardados.size() || !calculados.contains(n))) {
            // A stored field ticked twice gives one column.
            if (!marcados.contains(n))
                marcados.append(n);
        } else if (calculados.contains(n)) {
            calc.append({n, tipo_campo_calculado(n), false});
        } else {
            falla(QStringLiteral("El campo \"%1\" no existe en la tabla \"%2\"").arg(n, p.tabla));
        }
    }
    const Campo& clave = campo_de(*tabla, db, tabla->campos.first().nombre);
    QStringList seleccion;
    // Calculated values are found by key, so any of them brings the key in as the first column,
    // ticked or not.
    if (lista_numero_siempre(p.tabla2) || !calc.isEmpty())
        seleccion.append(clave.nombre);
    for (const QString& n : marcados)
        if (!seleccion.contains(n))
            seleccion.append(n);
    if (seleccion.isEmpty())
        falla(QStringLiteral("No hay ningún campo marcado para listar"));

    // ---- the query
    QList<CampoConsulta> campos;
    QString sql_columnas;  // the fields read, in order
    // Adds the field to the SQL text and to `campos` in one step, so that a field's place in the
    // list is also its place in the row read.
    const auto lee = [&](const QString& n, bool visible) {
        CampoConsulta c;
        c.campo = &campo_de(*tabla, db, n);
        if (visible)
            c.columna = int(campos.size());
        if (campos.size() > 0)
            sql_columnas += QStringLiteral(", ");
        sql_columnas += nombre_sql(c.campo->nombre);
        campos.append(std::move(c));
    };
    for (const QString& n : seleccion)
        lee(n, true);
    // Taken before the hidden fields are added. The loops that make columns and cells stop here,
    // so a hidden field must never be read before a visible one.
    const int columnas_guardadas = int(campos.size());
    // Read besides what is shown: the key, which each row opens, and the risk limit the risk
    // models compare with.
    int pos_clave = int(seleccion.indexOf(clave.nombre));
    if (pos_clave < 0) {
        pos_clave = int(campos.size());
        lee(clave.nombre, false);
    }
    // Stays at -1 when the table has no such field; that is reported later, when a balance has to
    // be compared with it.
    int pos_riesgo = int(seleccion.indexOf(Riesgo));
    if (riesgo && pos_riesgo < 0 && tabla->campo(Riesgo)) {
        pos_riesgo = int(campos.size());
        lee(Riesgo, false);
    }
    QString sql = QStringLiteral("SELECT ") + sql_columnas + QStringLiteral(" FROM ") + nombre_sql(tabla->nombre);
    QStringList condiciones;
    QVariantList valores;
    for (int k = 0; k < 3; ++k) {
        const RangoListado& r = p.rangos.at(size_t(k));
        if (!r.activo)
            continue;
        const Campo& c = campo_de(*tabla, db, r.campo);
        condiciones.append(nombre_sql(c.nombre) + QStringLiteral(" BETWEEN ? AND ?"));
        // The lower bound goes first, as BETWEEN expects, and the pairs follow the order of the
        // conditions, since values are bound by position.
        valores << valor_limite(c, r.desde, false) << valor_limite(c, r.hasta, true);
    }
    // These models compare two columns of the same row, so they bind no value. The comparison is
    // strict: an article exactly at its limit is not listed, nor is one with either figure null.
    if (p.modelo == 8105 || p.modelo == 8106 || p.modelo == 8107) {
        const QString stock = nombre_sql(campo_de(*tabla, db, QStringLiteral("Stock")).nombre);
        const QString limite = nombre_sql(
                campo_de(*tabla, db, p.modelo == 8107 ? QStringLiteral("Stock Maximo") : QStringLiteral("Stock Minimo"))
                        .nombre);
        condiciones.append(stock + (p.modelo == 8107 ? QStringLiteral(" > ") : QStringLiteral(" < ")) + limite);
    }
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    // Without a chosen order the key is used.
    const Campo& orden = p.orden.isEmpty() ? clave : campo_de(*tabla, db, p.orden);
    sql += QStringLiteral(" ORDER BY ") + nombre_sql(orden.nombre);
    if (&orden != &clave && orden.nombre != clave.nombre)
        sql += QStringLiteral(", ") + nombre_sql(clave.nombre);  // ties keep one order

    // A whole table in the order of its own key reads that order from the key's index alone and
    // the rows as the table keeps them, each put in its place: going through the index would seek
    // the table once for every row.
    const Indice* indice = tabla->clave();
    // All of this is needed for the two-step read to give the query's result: no condition,
    // because it reads the whole table; the key as the order; and an index on the key alone
    // without a condition of its own, since a partial index need not hold every row.
    const bool por_indice = condiciones.isEmpty() && orden.nombre == clave.nombre && indice &&
                            (indice->unico || indice->primario) && indice->condicion.isEmpty() &&
                            indice->campos == QStringList{clave.nombre};
    std::vector<QVariantList> registros;
    {
        const int n = int(campos.size());
        // `desde` skips what precedes the fields: 1 when the statement starts with the rowid, 0
        // for the plain query.
        const auto lee_fila = [&](const Sentencia& s, int desde) {
            QVariantList fila;
            fila.reserve(n);
            for (int i = 0; i < n; ++i)
                fila.append(de_valor_sql(s.valor(desde + i), campos.at(i).campo->tipo));
            return fila;
        };
        if (por_indice) {
            registros = en_orden_de_indice(db, *tabla, clave, sql_columnas, [&](const Sentencia& s) { return lee_fila(s, 1); });
        } else {
            Sentencia s(db, sql);
            s.enlaza(valores);
            while (s.siguiente())
                registros.push_back(lee_fila(s, 0));
        }
    }

    // ---- columns
    ResultadoListado res;
    FilasListado& f = res.filas;
    const auto titulo = [&](const QString& t, bool derecha, bool suma) {
        ColumnaListado c;
        c.titulo = t;
        // A column starts as wide as its title and then grows with its cells.
        c.ancho = ancho_columna(mide(t));
        c.derecha = derecha;
        c.suma = suma;
        f.columnas.append(c);
    };
    for (int i = 0; i < columnas_guardadas; ++i) {
        CampoConsulta& c = campos[i];
        const QString& n = c.campo->nombre;
        const TipoCampo t = c.campo->tipo;
        bool derecha = !(t == TipoCampo::Booleano || t == TipoCampo::Texto || t == TipoCampo::Memo ||
                         t == TipoCampo::Fecha);
        if (alineada_izquierda_por_nombre(n))
            derecha = false;
        // With names shown, a numeric code becomes a text such as "12 - " and the name, so its
        // column turns to the left. Without this option `asociado` stays empty and the bare code
        // is listed.
        if (p.asociados) {
            static const QSet<QString> izquierda = {"Familia", "Tipo Impuesto", "Proveedor", "Proveedor 1",
                                                    "Proveedor 2", "Proveedor 3", "Oferta", "Zona",
                                                    "Representante", "Cliente", "Dependiente", "Caja", "Articulo"};
            if (izquierda.contains(n) || (n == QLatin1String("Forma de Pago") && p.tabla != CabeceraTickets))
                derecha = false;
            c.asociado = asociado(n, p.tabla);
            c.cero_ninguno = cero_es_ninguno(p.tabla, n);
        }
        c.suma = es_sumable(n);
        c.cantidad = c.suma && es_cantidad_guardada(n);
        titulo(n, derecha, c.suma);
        // If the order field is not among the visible columns, no column is marked.
        if (n == orden.nombre && !ranking) {
            f.columnas.last().icono = 1;
            res.columna_orden = i;
        }
    }
    for (Calculada& c : calc) {
        c.columna = int(f.columnas.size());
        const bool suma = c.componente || c.tipo == Importe || c.tipo == Cantidad;
        // Components go to the right even though their kind may be empty.
        titulo(c.nombre, c.componente || c.tipo != Fecha, suma);
        const bool columna_ranking = (p.modelo == 8901 && c.nombre == QLatin1String("Stock Vendido")) ||
                                     (p.modelo == 8904 && c.nombre == QLatin1String("Stock Comprado")) ||
                                     ((p.modelo == 8902 || p.modelo == 8903) &&
                                      c.nombre == QLatin1String("Importe Total Facturas"));
        // The rows are not sorted here; they stay in the query's order, and the result only tells
        // which column ranks them and in which direction.
        if (columna_ranking) {
            f.columnas.last().icono = 2;
            res.columna_orden = c.columna;
            res.descendente = true;
            res.ordenada = true;
        }
    }

    // ---- names and values in sets
    for (CampoConsulta& c : campos) {
        if (!c.asociado)
            continue;
        // The field's place, found from its address; `campos` must not grow inside this loop.
        const int i = int(&c - campos.data());
        // Repeated codes are asked for once: 10,000 rows with 40 suppliers look up 40 codes.
        QSet<QString> vistos;
        QList<QVariant> codigos;
        for (const QVariantList& r : registros) {
            const QVariant& v = r.at(i);
            if (v.isNull())
                continue;
            const QString k = texto_codigo(v);
            if (!vistos.contains(k)) {
                vistos.insert(k);
                codigos.append(v);
            }
        }
        // The same two cases in which the cell below shows the NIF; both conditions have to change
        // together.
        const bool con_nif = (p.modelo == 8501 && c.campo->nombre == QLatin1String("Cliente")) ||
                             (p.modelo == 8601 && c.campo->nombre == QLatin1String("Proveedor"));
        c.nombres = lee_asociados(db, *c.asociado, codigos, con_nif);
    }
    // Each row's key among the distinct keys listed, and each calculated value by that place.
    std::vector<std::int32_t> clave_fila;
    if (!calc.isEmpty()) {
        QHash<QString, std::int32_t> listadas;
        listadas.reserve(qsizetype(registros.size()));
        clave_fila.reserve(registros.size());
        for (const QVariantList& r : registros) {
            const QString k = texto_codigo(r.at(pos_clave));
            auto it = listadas.constFind(k);
            // The size is taken before the insertion, so places run from 0 without gaps: keys A,
            // B, A give 0, 1, 0.
            if (it == listadas.cend())
                it = listadas.insert(k, std::int32_t(listadas.size()));
            clave_fila.push_back(*it);
        }
        for (Calculada& c : calc) {
            if (c.componente)
                c.cifras.resize(size_t(listadas.size()), 0.0);
            else
                c.valores.resize(size_t(listadas.size()));
        }
        // Every calculated column in one call, so that the passes they share run once; the
        // totals components in one pass of the totals engine.
        QList<Calculada*> componentes, calculadas;
        // `nombres` and `calculadas` are filled together, because the results are matched to their
        // columns by position. The pointers hold because `calc` no longer grows.
        QStringList nombres;
        for (Calculada& c : calc) {
            if (c.componente) {
                componentes.append(&c);
            } else {
                calculadas.append(&c);
                nombres.append(c.nombre);
            }
        }
        if (!calculadas.isEmpty()) {
            const QList<ValoresCampo> valores = valores_campos_por_clave(db, p.tabla, nombres);
            for (qsizetype i = 0; i < calculadas.size(); ++i) {
                const ValoresCampo& v = valores.at(i);
                Calculada& c = *calculadas.at(i);
                // When the values come as figures, the column changes to `cifras` and keeps the
                // function that writes them; having `forma` is what tells the two cases apart
                // later.
                if (v.con_cifras()) {
                    c.forma = v.forma;
                    c.valores.clear();
                    c.cifras.resize(size_t(listadas.size()), 0.0);
                    for (auto it = listadas.cbegin(); it != listadas.cend(); ++it)
                        c.cifras[size_t(*it)] = v.cifra(it.key());
                    continue;
                }
                for (auto it = listadas.cbegin(); it != listadas.cend(); ++it)
                    c.valores[size_t(*it)] = v.de(it.key());
            }
        }
        if (!componentes.isEmpty())
            recorre_totales(db, p.tabla2, [&](std::int32_t numero, const TotalesDocumento& t) {
                // The pass gives documents by number, listed or not, and those not listed are
                // ignored. A listed document it does not give keeps its 0.
                const auto it = listadas.constFind(QString::number(numero));
                if (it == listadas.cend())
                    return;
                for (Calculada* c : componentes)
                    c->cifras[size_t(*it)] = cifra_componente(t, c->nombre);
            });
    }

    // ---- rows
    Medidor medidor(mide);
    const RangoListado& cuarto = p.rangos[3];
    // The texts are converted once, and not at all when there is no row to compare.
    std::optional<std::pair<double, double>> limites_cuarto;  // its bounds as figures, read at the first row
    const int n_columnas = int(f.columnas.size());
    std::vector<double> sumas(size_t(n_columnas), 0.0);
    QString articulo_anterior;
    const int total = int(registros.size());
    int ultimo_progreso = -1;
    std::vector<double> cifras(size_t(n_columnas), 0.0);
    for (int r = 0; r < total; ++r) {
        if (progreso) {
            // Multiplied in 64 bits, because a 32-bit product would overflow past some 21 million
            // rows. Of 400 rows, row 6 gives 600 / 400 = 1; the call is made only when the figure
            // changes.
            const int pct = int(qint64(r) * 100 / std::max(1, total));
            if (pct != ultimo_progreso)
                progreso(ultimo_progreso = pct);
        }
        const QVariantList& reg = registros[size_t(r)];
        QStringList celdas;
        celdas.reserve(n_columnas);
        // The array is reused, so figures of the previous row must not remain.
        std::fill(cifras.begin(), cifras.end(), 0.0);
        for (int i = 0; i < columnas_guardadas; ++i) {
            const CampoConsulta& c = campos.at(i);
            const QVariant& v = reg.at(i);
            const QString& n = c.campo->nombre;
            QString texto;
            if (c.suma) {
                const double x = v.toDouble();
                if (c.cantidad) {
                    // The figure summed is rounded like the cell, so the sum agrees with what is
                    // seen. With two decimals, 1.004 twice shows 1.00 and 1.00 and sums 2.00,
                    // where unrounded figures would give 2.01.
                    cifras[size_t(i)] = redondea_como(x, Cantidades);
                    texto = formatea(QVariant(x), Cantidades);
                } else {
                    cifras[size_t(i)] = redondea_como(x, moneda);
                    texto = texto_importe(x, p.dual);
                }
            } else if (c.asociado) {
                // A 0 that means none names nothing.
                if (!v.isNull() && !(c.cero_ninguno && es_numero(v) && v.toLongLong() == 0)) {
                    // A code without a record is still listed, with the text for a missing one in
                    // place of its name.
                    const auto it = c.nombres.find(texto_codigo(v));
                    const bool existe = it != c.nombres.end();
                    // These two models show the name and the NIF without the code; a missing
                    // record leaves the NIF blank.
                    if ((p.modelo == 8501 && n == QLatin1String("Cliente")) ||
                        (p.modelo == 8601 && n == QLatin1String("Proveedor")))
                        texto = (existe ? it->second.nombre : TextoNoExiste) + QStringLiteral(".NIF:") +
                                (existe ? it->second.nif : QString());
                    else
                        texto = formatea(v) + QStringLiteral(" - ") + (existe ? it->second.nombre : TextoNoExiste);
                }
            } else if (n == QLatin1String("Codigo Postal") || n == QLatin1String("Codigo Postal Banco")) {
                texto = formatea(v, CodigoPostal);
            } else if (n == QLatin1String("Hora")) {
                texto = texto_hora(v);
            } else if (n == QLatin1String("Moneda")) {
                // Any value but 1, null included, reads as euros.
                texto = v.toInt() == 1 ? QStringLiteral("Pesetas") : QStringLiteral("Euros");
            } else {
                texto = formatea_campo(v, c.campo->tipo);
            }
            if (p.tabla == ArticulosPorTallas && n == QLatin1String("Articulo")) {
                // In a run of equal articles only the first cell keeps its text: A, A, B, A gives
                // A, blank, B, A.
                if (texto == articulo_anterior)
                    texto.clear();
                else
                    articulo_anterior = texto;
            }
            celdas.append(texto);
        }
        bool queda = true;
        for (const Calculada& c : calc) {
            // Rows with the same key share one place, and so one value.
            const std::size_t k = size_t(clave_fila[size_t(r)]);
            const bool figura = c.componente || c.forma;
            // For a figure `valores` is empty, so it must not be indexed.
            const QString& bruto = figura ? QString() : c.valores[k];
            QString texto;
            double cifra = 0;
            if (c.componente || c.tipo == Importe) {
                // Rounded before use, so the range, the risk test and the sum all work on the
                // amount as shown.
                cifra = redondea_como(figura ? c.cifras[k] : a_doble(bruto), moneda);
                texto = texto_importe(cifra, p.dual);
                // The padded text is in the main currency alone and replaces the one just made,
                // even when both currencies were asked for.
                if ((p.modelo == 8902 || p.modelo == 8903) && c.nombre == QLatin1String("Importe Total Facturas"))
                    texto = rellena(cifra, 9, 2);
            } else {
                if (c.tipo == Cantidad)
                    cifra = c.forma ? c.cifras[k] : a_doble(bruto);
                if (c.tipo == Cantidad && ((p.modelo == 8901 && c.nombre == QLatin1String("Stock Vendido")) ||
                                           (p.modelo == 8904 && c.nombre == QLatin1String("Stock Comprado"))))
                    texto = rellena(cifra, 8, -1);
                else
                    texto = c.forma ? c.forma(c.cifras[k]) : bruto;
            }
            // The range acts through its own column, so it needs that column among the ticked
            // ones.
            if (cuarto.activo && cuarto.campo == c.nombre) {
                if (c.componente || c.tipo == Importe || c.tipo == Cantidad) {
                    if (!limites_cuarto)
                        limites_cuarto.emplace(a_doble(cuarto.desde), a_doble(cuarto.hasta));
                    queda = dentro(cifra, limites_cuarto->first, limites_cuarto->second);
                } else if (c.nombre == TicketsIncluidos) {
                    queda = compara_texto(cuarto.desde, texto) <= 0 && compara_texto(texto, cuarto.hasta) <= 0;
                } else if (c.tipo == Fecha) {
                    try {
                        const QDate d = a_fecha(texto);
                        queda = a_fecha(cuarto.desde) <= d && d <= a_fecha(cuarto.hasta);
                    } catch (const ErrorTPV&) {
                        falla(QStringLiteral("Los límites de \"%1\" han de ser fechas").arg(c.nombre));
                    }
                }
            }
            // Strictly above the limit: a balance of 500 with a limit of 500 is not listed. A null
            // limit counts as 0.
            if (queda && riesgo && c.nombre == SaldoActual) {
                if (pos_riesgo < 0)
                    falla(QStringLiteral("La tabla \"%1\" no tiene el campo \"Riesgo\"").arg(p.tabla));
                queda = cifra > reg.at(pos_riesgo).toDouble();
            }
            // Leaves `celdas` incomplete, which does no harm because the whole row is skipped just
            // below.
            if (!queda)
                break;
            cifras[size_t(c.columna)] = cifra;
            celdas.append(texto);
        }
        if (!queda)
            continue;
        // Reached only by rows that stay, which have one cell for each column.
        for (int i = 0; i < n_columnas; ++i) {
            ColumnaListado& col = f.columnas[i];
            const QString& t = celdas.at(i);
            medidor.ensancha(col, t);
            if (col.suma)
                sumas[size_t(i)] += cifras[size_t(i)];
        }
        // Rows and keys grow together, so row i opens the record with key i. The cells are moved,
        // so they cannot be used after this.
        f.filas.push_back(std::move(celdas));
        f.claves.push_back(reg.at(pos_clave));
    }
    // Sent even when there are no rows, so whoever watches the progress sees it end.
    if (progreso)
        progreso(100);

    // ---- counter and sums
    res.contador = (documento ? p.tabla2 : p.tabla) + QStringLiteral(" listados: ") +
                   formatea(QVariant(qlonglong(f.filas.size())));
    if (p.sumas) {
        // A column without a sum gets empty texts, so both lists keep one entry per column.
        for (int i = 0; i < n_columnas; ++i) {
            ColumnaListado& col = f.columnas[i];
            if (!col.suma) {
                res.guiones.append(QString());
                res.sumas.append(QString());
                continue;
            }
            // The limit on `i` matters: after the visible fields, `campos` may hold the hidden key
            // or risk limit, at a place that in the list belongs to a calculated column.
            const bool cantidad = (i < columnas_guardadas && campos.at(i).cantidad) ||
                                  tipo_campo_calculado(col.titulo) == Cantidad;
            // Twice as many dashes when the sum shows two currencies; a quantity never does.
            const QString guiones(p.dual && !cantidad ? 30 : 15, QLatin1Char('-'));
            col.ancho = std::max(col.ancho, ancho_columna(mide(guiones)));
            res.guiones.append(guiones);
            const double s = sumas[size_t(i)];
            // Made from the added figures, not from the cells, so the padded ranking texts do not
            // affect it.
            res.sumas.append(cantidad ? formatea(QVariant(s), Cantidades) : texto_importe(s, p.dual));
        }
    }
    return res;
}

}  // namespace tpv
