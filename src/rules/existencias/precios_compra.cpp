#include "rules/existencias/precios_compra.h"

#include "base/variables.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/existencias/existencias.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <optional>

namespace tpv {

namespace {

const QString Articulos = QStringLiteral("Articulos");
const QString UltimoPrecio = QStringLiteral("Ultimo Precio Compra");
const QString PrecioMedio = QStringLiteral("Precio Medio Compra");
constexpr int Margenes = 9;

// A number kept in a single-precision field: the decimal it shows, as a later read gives it.
double simple(double x)
{
    return a_valor_sql(QVariant(static_cast<float>(x))).toDouble();
}

double cantidad_redondeada(double x)
{
    return redondea(x, vp().DecimalesCantidades);
}

bool mueve_precios(const LineaDocumento& l)
{
    return !l.articulo.trimmed().isEmpty() && !es_linea_albaran(l.articulo);
}

LineaStock linea_stock(const LineaDocumento& l)
{
    return {l.articulo, cantidad_redondeada(l.cantidad), l.talla, l.color};
}

std::vector<LineaStock> lineas_stock(const std::vector<LineaDocumento>& lineas)
{
    std::vector<LineaStock> r;
    r.reserve(lineas.size());
    for (const LineaDocumento& l : lineas)
        if (!es_linea_albaran(l.articulo))
            r.push_back(linea_stock(l));
    return r;
}

// The article's fields the prices read, and the statements that write them: the SQL built once
// per document from the fields the file has (and so prepared once on the connection), run per
// line.
class ArticulosCompra {
public:
    ArticulosCompra(QSqlDatabase db, const PreciosQueSiguen& p) : db_(std::move(db)), p_(p)
    {
        QStringList leidos{QStringLiteral("\"Stock\"")};
        leidos << (tiene_columna(db_, Articulos, PrecioMedio) ? nombre_sql(PrecioMedio) : QStringLiteral("0"));
        QStringList puestos;
        con_ultimo_ = p_.ultimo && tiene_columna(db_, Articulos, UltimoPrecio);
        if (con_ultimo_)
            puestos << nombre_sql(UltimoPrecio) + QStringLiteral(" = ?");
        for (int k = 1; k <= Margenes; ++k) {
            const QString margen = QStringLiteral("Beneficio PVP %1").arg(k);
            leidos << (tiene_columna(db_, Articulos, margen) ? nombre_sql(margen) : QStringLiteral("0"));
            const QString pvp = QStringLiteral("PVP %1").arg(k);
            if (p_.venta && tiene_columna(db_, Articulos, pvp)) {
                puestos << nombre_sql(pvp) + QStringLiteral(" = ?");
                pvps_.push_back(k);
            }
        }
        lee_ = QStringLiteral("SELECT %1 FROM %2 WHERE \"Referencia\" = ?").arg(leidos.join(QStringLiteral(", ")), nombre_sql(Articulos));
        if (!puestos.isEmpty())
            precios_ = QStringLiteral("UPDATE %1 SET %2 WHERE \"Referencia\" = ?")
                           .arg(nombre_sql(Articulos), puestos.join(QStringLiteral(", ")));
        if (p_.medio && tiene_columna(db_, Articulos, PrecioMedio))
            medio_ = QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"Referencia\" = ?").arg(nombre_sql(Articulos), nombre_sql(PrecioMedio));
    }

    struct Fila {
        double stock = 0;
        double medio = 0;
        double margen[Margenes] = {};
    };

    std::optional<Fila> lee(const QString& articulo) const
    {
        Sentencia s(db_, lee_);
        s.enlaza(0, articulo);
        if (!s.siguiente())
            return std::nullopt;
        Fila f;
        f.stock = s.real(0);
        f.medio = s.real(1);
        for (int k = 0; k < Margenes; ++k)
            f.margen[k] = s.real(2 + k);
        return f;
    }

    // The last price and the sale prices from net price `n`.
    void escribe_precios(const QString& articulo, const Fila& f, double n) const
    {
        if (precios_.isEmpty())
            return;
        Sentencia s(db_, precios_);
        int i = 0;
        if (con_ultimo_)
            s.enlaza(i++, n);
        for (int k : pvps_)
            s.enlaza(i++, QVariant(static_cast<float>(n + n * f.margen[k - 1] / 100)));
        s.enlaza(i, articulo);
        s.ejecuta();
    }

    void escribe_medio(const QString& articulo, double medio) const
    {
        if (medio_.isEmpty())
            return;
        Sentencia s(db_, medio_);
        s.enlaza(0, QVariant(static_cast<float>(medio)));
        s.enlaza(1, articulo);
        s.ejecuta();
    }

    bool sigue_medio() const { return !medio_.isEmpty(); }

private:
    QSqlDatabase db_;
    PreciosQueSiguen p_;
    QString lee_;
    QString precios_;
    QString medio_;
    std::vector<int> pvps_;
    bool con_ultimo_ = false;
};

}  // namespace

PreciosQueSiguen precios_que_siguen(CaminoCompra camino, const QString& tipo_documento)
{
    PreciosQueSiguen p;
    const TipoDocumento* t = busca_tipo_documento(tipo_documento);
    if (!t || t->lado != LadoDocumento::Compra || sentido_documento(tipo_documento) != Sentido::Mas)
        return p;
    p.medio = true;
    switch (camino) {
    case CaminoCompra::GuardadoDocumento:
    case CaminoCompra::RecepcionPedido:
        p.ultimo = true;
        break;
    case CaminoCompra::Conversion:
        p.ultimo = t->nombre == TipoAlbaranesCompra || t->nombre == TipoFacturasCompra;
        break;
    case CaminoCompra::FacturacionProveedor:
        p.ultimo = false;
        break;
    }
    p.venta = p.ultimo && vp().ActualizarPVP;
    return p;
}

double precio_neto_compra(const LineaDocumento& l, int moneda)
{
    return convierte(l.precio - l.precio * l.descuento / 100, moneda, vp().MonedaPrincipal);
}

double media_tras_entrada(double s, double q, double m, double n)
{
    if (s == 0)
        return 0;
    if (m == 0)
        return simple(n);
    return simple((cantidad_redondeada(s - q) * m + n * cantidad_redondeada(q)) / s);
}

double media_antes_de_entrada(double s, double q, double a, double n)
{
    const double previo = cantidad_redondeada(s - q);
    if (s == 0 || previo == 0)
        return 0;
    const double m = (a * s - n * cantidad_redondeada(q)) / previo;
    // The average after the line keeps 7 digits, so many averages before it lead to the one
    // stored: the plainest of them (fewest digits) is taken, the one the stored average came
    // from when it was a price, and one that the line takes again exactly to the stored average,
    // so that saving the same lines again leaves it where it was.
    for (int cifras = 1; cifras < 7; ++cifras) {
        const double candidata = QString::number(m, 'g', cifras).toDouble();
        if (media_tras_entrada(s, q, candidata, n) == a)
            return candidata;
    }
    return simple(m);
}

void mueve_documento_compra(QSqlDatabase db, const QString& tipo, CaminoCompra camino,
                            const std::vector<LineaDocumento>& antes, int moneda_antes,
                            const std::vector<LineaDocumento>& despues, int moneda_despues)
{
    const PreciosQueSiguen p = precios_que_siguen(camino, tipo);
    Existencias stock(db);
    if (!p.alguno()) {
        stock.mueve_documento(tipo, lineas_stock(antes), lineas_stock(despues));
        return;
    }
    const Sentido entra = *sentido_documento(tipo);
    const ArticulosCompra articulos(db, p);
    Transaccion tr(db);
    // The stored lines from the last: each finds the stock and average it left.
    for (auto l = antes.rbegin(); l != antes.rend(); ++l) {
        if (!mueve_precios(*l))
            continue;
        const LineaStock ls = linea_stock(*l);
        const std::optional<ArticulosCompra::Fila> f = articulos.sigue_medio() ? articulos.lee(l->articulo) : std::nullopt;
        // Given back first, so that an article kept out of stock keeps its average.
        if (stock.mueve_linea(ls, contrario(entra)) && f)
            articulos.escribe_medio(l->articulo,
                                    media_antes_de_entrada(f->stock, ls.cantidad, f->medio, precio_neto_compra(*l, moneda_antes)));
    }
    for (const LineaDocumento& l : despues) {
        if (!mueve_precios(l))
            continue;
        const LineaStock ls = linea_stock(l);
        const bool movida = stock.mueve_linea(ls, entra);
        const std::optional<ArticulosCompra::Fila> f = articulos.lee(l.articulo);
        if (!f)
            continue;
        const double n = precio_neto_compra(l, moneda_despues);
        articulos.escribe_precios(l.articulo, *f, n);
        if (movida)
            articulos.escribe_medio(l.articulo, media_tras_entrada(f->stock, ls.cantidad, f->medio, n));
    }
    tr.confirma();
}

}  // namespace tpv
