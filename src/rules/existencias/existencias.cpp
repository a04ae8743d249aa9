/*
 * Moves article stock for the lines of documents: the article itself, its components and its size
 * and colour row. Each public move opens a Transaccion, hands the work to private methods that
 * open none, and calls confirma last, so an exception leaves before anything is confirmed. The
 * workers read a row, compute the new figure in C++ and write it back by rowid. Every new figure
 * is first rounded to the decimals its operands show, then fitted to its column by para_campo.
 * Composites recurse through mueve_componentes, which carries the path of rows being moved to
 * detect a cycle.
 */
#include "rules/existencias/existencias.h"

#include "rules/numeros/decimal.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/tipos_documento.h"

#include "base/error.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/escritor.h"

#include <algorithm>
#include <cmath>

namespace tpv {

namespace {

// Significant digits of a double as the operator sees it.
constexpr int CifrasDoble = 15;

// The decimals of `x` as the operator sees it (0,1 has one, whatever the binary value holds).
int decimales(double x)
{
    // Callers count the decimals before exacto tests the result, so an infinity or NaN has to be
    // survivable here.
    if (x == 0 || !std::isfinite(x))
        return 0;
    return static_cast<int>(detalle::decimal_de(x, CifrasDoble).fraccion.size());
}

[[noreturn]] void desborda()
{
    throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("Desbordamiento al mover el stock"));
}

// Rounds a computed result to the given number of decimals, the last step of both suma and
// producto.
double exacto(double valor, int decimales_)
{
    // Two finite operands can still give an infinite result, which must not reach the rounding or
    // a stored stock.
    if (!std::isfinite(valor))
        desborda();
    // The decimals of a product add up and can pass what a double shows: 8 + 9 = 17 is cut to 15.
    return redondea(valor, std::min(decimales_, CifrasDoble));
}

// a + b (or a - b) at the decimals of its operands: no binary drift piles up row after row.
double suma(double a, double b, Sentido s)
{
    // The operand with more decimals decides: 1.25 - 0.5 is rounded to 2 places, and 0.1 + 0.2 to
    // 1, which turns 0.30000000000000004 into 0.3.
    return exacto(s == Sentido::Mas ? a + b : a - b, std::max(decimales(a), decimales(b)));
}

// A product needs the decimals of both factors together: 0.25 * 1.5 is kept at 2 + 1 = 3 places,
// 0.375, with nothing lost.
double producto(double a, double b)
{
    return exacto(a * b, decimales(a) + decimales(b));
}

// A stored number: NULL reads as 0; anything that is not a number is a failure.
double numero(const QVariant& v, const char* campo)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text such as "inf" converts with ok set, so being finite is tested separately.
    if (!ok || !std::isfinite(d))
        throw ErrorTPV(nerror::TipoNoCoincide,
                       QStringLiteral("El campo \"%1\" no contiene un número: %2").arg(QString::fromUtf8(campo), v.toString()));
    return d;
}

// A new stock as its column keeps it, refused as every write of that field is: beyond the
// range of the field's type, with the field's name (data/escritor.h).
QVariant para_campo(const QString& tabla, const QString& campo, double valor)
{
    const Tabla* t = catalogo().tabla(tabla);
    const Campo* c = t ? t->campo(campo) : nullptr;
    if (!c)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("El campo \"%1\" no existe en la tabla \"%2\"").arg(campo, tabla));
    return valor_para_campo(*c, valor);
}

// Reads a yes/no column: NULL and 0 are false, any other whole number, 1 or -1 alike, is true.
bool marca(const QVariant& v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

// lee_articulo reads these columns by position, so their order must match the fields of Articulo.
const QString SqlArticulo = QStringLiteral(
    "SELECT rowid, \"Stock\", \"Compuesto\", \"No Actualizar Stock\" FROM \"Articulos\" WHERE \"Referencia\" = ? LIMIT 1");
const QString SqlEscribeStock = QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = ? WHERE rowid = ?");
const QString SqlComponentes = QStringLiteral(
    "SELECT \"Referencia\", \"Cantidad\" FROM \"Articulos Compuestos\" WHERE \"Articulo\" = ? ORDER BY \"Linea\", rowid");
// A stored NULL size or colour counts as the empty one; the column's own comparison (case and
// accents aside) is kept.
const QString SqlTalla = QStringLiteral(
    "SELECT rowid, \"Cantidad\" FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?1 "
    "AND (\"Talla\" = ?2 OR (\"Talla\" IS NULL AND ?2 = '')) AND (\"Color\" = ?3 OR (\"Color\" IS NULL AND ?3 = '')) "
    "ORDER BY \"Linea\", rowid LIMIT 1");
const QString SqlEscribeTalla = QStringLiteral("UPDATE \"Articulos por Tallas\" SET \"Cantidad\" = ? WHERE rowid = ?");
const QString SqlNuevaTalla = QStringLiteral(
    "INSERT INTO \"Articulos por Tallas\" (\"Articulo\", \"Linea\", \"Talla\", \"Color\", \"Cantidad\", \"Notas\") "
    "VALUES (?, ?, ?, ?, ?, '')");
const QString SqlUltimaLinea = QStringLiteral("SELECT MAX(\"Linea\") FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?");

}  // namespace

std::optional<Sentido> sentido_de_palabra(const QString& palabra)
{
    if (palabra.compare(QLatin1String("mas"), Qt::CaseInsensitive) == 0)
        return Sentido::Mas;
    if (palabra.compare(QLatin1String("menos"), Qt::CaseInsensitive) == 0)
        return Sentido::Menos;
    return std::nullopt;
}

Sentido contrario(Sentido s)
{
    return s == Sentido::Mas ? Sentido::Menos : Sentido::Mas;
}

// Takes the direction from the sign of sentido_stock: negative is Menos, positive Mas, and rows
// with 0 are passed over. A type at -1 therefore gives Menos, or Mas when reversa is set.
std::optional<Sentido> sentido_documento(const QString& tipo, bool reversa)
{
    std::optional<Sentido> s;
    for (const TipoDocumento& t : tabla_tipos_documento())
        if (t.sentido_stock != 0 && t.nombre.compare(tipo, Qt::CaseInsensitive) == 0)
            s = t.sentido_stock < 0 ? Sentido::Menos : Sentido::Mas;
    // A type without a direction stays without one when reversed.
    if (s && reversa)
        s = contrario(*s);
    return s;
}

struct Existencias::Articulo {
    // The rowid, used both to write the row back and to recognise the article in a composite's
    // path.
    qint64 fila = 0;
    double stock = 0;
    bool compuesto = false;
    bool no_actualizar = false;
};

Existencias::Existencias(QSqlDatabase db) : db_(std::move(db)) {}

std::optional<Existencias::Articulo> Existencias::lee_articulo(const QString& codigo)
{
    Sentencia s(db_, SqlArticulo);
    s.enlaza(0, codigo);
    if (!s.siguiente())
        return std::nullopt;
    // Stock is converted before the flags are looked at, so a value that is not a number fails
    // even for an article marked not to be updated.
    return Articulo{s.valor(0).toLongLong(), numero(s.valor(1), "Stock"), marca(s.valor(2)), marca(s.valor(3))};
}

void Existencias::escribe_stock(qint64 fila, double stock)
{
    static const QString Tabla = QStringLiteral("Articulos"), Campo = QStringLiteral("Stock");
    // Converted first, so a figure out of range throws before the update is prepared.
    const QVariant valor = para_campo(Tabla, Campo, stock);
    Sentencia s(db_, SqlEscribeStock);
    s.enlaza({valor, fila});
    s.ejecuta();
}

bool Existencias::mueve_linea(const LineaStock& linea, Sentido sentido)
{
    Transaccion tr(db_);
    const bool movida = mueve_una(linea, sentido);
    tr.confirma();
    return movida;
}

void Existencias::mueve_lineas(const std::vector<LineaStock>& lineas, Sentido sentido)
{
    Transaccion tr(db_);
    for (const LineaStock& l : lineas)
        mueve_una(l, sentido);
    tr.confirma();
}

void Existencias::mueve_documento(const QString& tipo, const std::vector<LineaStock>& antes,
                                  const std::vector<LineaStock>& despues)
{
    const std::optional<Sentido> aplica = sentido_documento(tipo);
    if (!aplica)
        return;
    Transaccion tr(db_);
    // Reversing first lets each new line start from the stock as it was without the document. For
    // a type that takes stock, 10 in stock with a stored line of 3 and a new line of 5 goes 10,
    // 13, 8.
    for (const LineaStock& l : antes)
        mueve_una(l, contrario(*aplica));
    for (const LineaStock& l : despues)
        mueve_una(l, *aplica);
    tr.confirma();
}

bool Existencias::mueve_una(const LineaStock& linea, Sentido sentido)
{
    const std::optional<Articulo> a = lee_articulo(linea.articulo);
    // Leaving here also keeps the components and the size row untouched.
    if (!a || a->no_actualizar)
        return false;
    escribe_stock(a->fila, suma(a->stock, linea.cantidad, sentido));
    if (a->compuesto) {
        // The path starts with the composite's own row, so one that lists itself directly is
        // caught too.
        std::vector<qint64> camino{a->fila};
        mueve_componentes(linea.articulo, linea.cantidad, sentido, camino);
    }
    mueve_talla_en(linea.articulo, linea.cantidad, linea.talla, linea.color, sentido);
    return true;
}

void Existencias::mueve_talla(const QString& articulo, double cantidad, const QString& talla, const QString& color,
                              Sentido sentido)
{
    Transaccion tr(db_);
    mueve_talla_en(articulo, cantidad, talla, color, sentido);
    tr.confirma();
}

void Existencias::mueve_talla_en(const QString& articulo, double cantidad, const QString& talla,
                                 const QString& color, Sentido sentido)
{
    if (talla.isEmpty() && color.isEmpty())
        return;
    // 0 stands for no row found; stock then stays 0 and the sum below gives the first quantity of
    // a new row.
    qint64 fila = 0;
    double stock = 0;
    {
        // The inner block ends this read before the same table is written.
        Sentencia s(db_, SqlTalla);
        s.enlaza({articulo, talla, color});
        if (s.siguiente()) {
            fila = s.valor(0).toLongLong();
            stock = numero(s.valor(1), "Cantidad");
        }
    }
    static const QString Tabla = QStringLiteral("Articulos por Tallas"), Campo = QStringLiteral("Cantidad");
    const QVariant nuevo = para_campo(Tabla, Campo, suma(stock, cantidad, sentido));
    if (fila != 0) {
        Sentencia s(db_, SqlEscribeTalla);
        s.enlaza({nuevo, fila});
        s.ejecuta();
        return;
    }
    const int linea = siguiente_linea_talla(articulo);
    Sentencia s(db_, SqlNuevaTalla);
    s.enlaza({articulo, linea, talla, color, nuevo});
    s.ejecuta();
}

void Existencias::mueve_compuesto(const QString& articulo, double cantidad, Sentido sentido)
{
    Transaccion tr(db_);
    const std::optional<Articulo> a = lee_articulo(articulo);
    // Only the flag is needed from the row; the article's own stock is left alone.
    if (a && a->compuesto) {
        std::vector<qint64> camino{a->fila};
        mueve_componentes(articulo, cantidad, sentido, camino);
    }
    tr.confirma();
}

// Moves the components one level down and calls itself for those that are composite, passing on
// the quantity already multiplied. With 2 units of B per composite and 3 of C per B, moving 4
// composites moves 8 of B and 24 of C.
void Existencias::mueve_componentes(const QString& articulo, double cantidad, Sentido sentido,
                                    std::vector<qint64>& camino)
{
    // The rows first, whole: a component that is composite reads its own rows meanwhile.
    std::vector<std::pair<QString, double>> componentes;
    {
        Sentencia s(db_, SqlComponentes);
        s.enlaza(0, articulo);
        while (s.siguiente())
            componentes.emplace_back(s.valor(0).toString(), numero(s.valor(1), "Cantidad"));
    }
    for (const auto& [codigo, unidades] : componentes) {
        // Read at its turn, not with the list, because the same component may appear twice or
        // deeper down and its stock may have just changed.
        const std::optional<Articulo> c = lee_articulo(codigo);
        if (!c)
            continue;
        // Rows are compared instead of codes, so two spellings that find the same article count as
        // one. Only the current path is searched: a component reached through two separate
        // branches is legitimate and moves twice.
        if (std::find(camino.begin(), camino.end(), c->fila) != camino.end())
            throw ErrorTPV(nerror::ArgumentoNoValido,
                           QStringLiteral("El artículo compuesto %1 se contiene a sí mismo a través del componente %2; "
                                          "no se ha movido el stock")
                               .arg(articulo, codigo));
        const double movidas = producto(unidades, cantidad);
        escribe_stock(c->fila, suma(c->stock, movidas, sentido));
        if (c->compuesto) {
            camino.push_back(c->fila);
            mueve_componentes(codigo, movidas, sentido, camino);
            // Removed once its branch is finished, so that a sibling may contain the same article.
            camino.pop_back();
        }
    }
}

int Existencias::siguiente_linea_talla(const QString& articulo)
{
    Sentencia s(db_, SqlUltimaLinea);
    s.enlaza(0, articulo);
    // MAX returns a row even when the article has no size rows, holding NULL, hence the second
    // test.
    if (!s.siguiente() || s.es_nulo(0))
        return 1;
    return static_cast<int>(s.valor(0).toLongLong()) + 1;
}

}  // namespace tpv
