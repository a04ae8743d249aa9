#include "rules/etiquetas_banco/etiquetas_articulos.h"

#include "base/variables.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <cstring>
#include <optional>

namespace tpv {

namespace {

// Codes bound in one statement: well under the engine's limit of bound values.
constexpr int CodigosPorConsulta = 500;

struct ArticuloEtiqueta {
    QString descripcion;
    double importe = 0;  // the price the label prints, before any tax is added
    float iva = 0;
};

// A code as the file compares it (case and accents aside): each character's weight, so that
// codes the file holds equal have one key, and a code asked finds the article the file's own
// seek would find. Room for every weight taken once: a run makes one for each row it reads.
void pon_peso(QByteArray& r, qsizetype& n, char32_t c)
{
    const std::uint32_t p = peso_caracter(c);
    std::memcpy(r.data() + n, &p, sizeof p);
    n += sizeof p;
}

QByteArray clave(QStringView codigo)
{
    QByteArray r(codigo.size() * 4, Qt::Uninitialized);  // a character is at most one weight
    qsizetype n = 0;
    for (qsizetype i = 0; i < codigo.size();)
        pon_peso(r, n, detalle::lee_utf16(codigo, i));
    r.truncate(n);
    return r;
}

QByteArray clave(std::string_view utf8)
{
    QByteArray r(static_cast<qsizetype>(utf8.size()) * 4, Qt::Uninitialized);
    qsizetype n = 0;
    auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* fin = p + utf8.size();
    while (p < fin)
        pon_peso(r, n, detalle::lee_utf8(p, fin));
    r.truncate(n);
    return r;
}

// The price field a label prints: "PVP 1" for the price with tax.
int campo_precio(const OpcionesTextosEtiqueta& o)
{
    if (o.precio == PrecioConIva)
        return 1;
    const int n = o.precio.mid(4).toInt();
    return n >= 1 && n <= 9 ? n : 0;
}

// The columns every read below gives: the code, the description, the price field the label
// prints (NULL when none) and the tax type's rate.
QString columnas_articulo(const QString& campo, int precio)
{
    return QStringLiteral("a.%1, a.%2, %3, t.%4")
        .arg(campo, nombre_sql(QStringLiteral("Descripcion")),
             precio > 0 ? QStringLiteral("a.") + nombre_sql(QStringLiteral("PVP %1").arg(precio)) : QStringLiteral("NULL"),
             nombre_sql(QStringLiteral("IVA")));
}

QString desde_articulos()
{
    return QStringLiteral(" FROM %1 AS a LEFT JOIN %2 AS t ON t.%3 = a.%4 ")
        .arg(nombre_sql(QStringLiteral("Articulos")), nombre_sql(QStringLiteral("Tipos de Impuestos")),
             nombre_sql(QStringLiteral("Codigo")), nombre_sql(QStringLiteral("Tipo Impuesto")));
}

// The articles of `codigos` supplier references, bound one by one.
QString sql_por_proveedor(int precio, int codigos)
{
    const QString campo = nombre_sql(QStringLiteral("Referencia Proveedor"));
    QStringList marcas;
    for (int k = 0; k < codigos; ++k)
        marcas << QStringLiteral("?");
    return QStringLiteral("SELECT ") + columnas_articulo(campo, precio) + desde_articulos() +
           QStringLiteral("WHERE a.%1 IN (%2) ORDER BY a.%1, a.%3")
               .arg(campo, marcas.join(QStringLiteral(", ")), nombre_sql(QStringLiteral("Referencia")));
}

// The articles from a code on, in code order.
const QString& sql_desde_codigo(int precio)
{
    thread_local QString textos[10];
    QString& t = textos[precio];
    if (t.isEmpty()) {
        const QString campo = nombre_sql(QStringLiteral("Referencia"));
        t = QStringLiteral("SELECT ") + columnas_articulo(campo, precio) + desde_articulos() +
            QStringLiteral("WHERE a.%1 >= ? ORDER BY a.%1").arg(campo);
    }
    return t;
}

// One row of the statements above, as the label keeps it.
ArticuloEtiqueta articulo_de(const Sentencia& q)
{
    ArticuloEtiqueta a;
    a.descripcion = de_utf8(q.texto_utf8(1));
    a.importe = q.real(2);
    a.iva = static_cast<float>(q.real(3));
    return a;
}

// The codes a run asks for, each once: its code as first asked, and where its article goes.
struct Pedido {
    QString codigo;
    std::optional<ArticuloEtiqueta> articulo;
};

// The articles of the codes asked, `pedidos` in the file's order of their codes. A run of labels asks for the codes of a range far more often than for scattered ones:
// the articles are read in code order from the first code asked, one row after another while
// each row read is the next code asked (a code the file lacks passed over), and sought again from
// the next code asked only where the file holds an article not asked between them. A range of
// codes costs one read of its rows; scattered codes a seek each, as a look-up of each would.
void por_codigo(const QSqlDatabase& db, std::vector<Pedido>& pedidos, int precio)
{
    Sentencia q(db, sql_desde_codigo(precio));
    std::size_t i = 0;
    while (i < pedidos.size()) {
        q.reinicia();
        q.enlaza_texto(0, pedidos[i].codigo);
        bool sigue = q.siguiente();
        if (!sigue)
            break;  // no article from this code on: none of the codes left is stored
        while (sigue) {
            const std::string_view codigo = q.texto_utf8(0);
            int c = -1;
            while (i < pedidos.size() && (c = compara_texto(codigo, pedidos[i].codigo)) > 0)
                ++i;  // not stored
            if (c != 0)
                break;  // an article not asked (or none left to ask): seek the next code asked
            pedidos[i].articulo = articulo_de(q);
            ++i;
            sigue = i < pedidos.size() && q.siguiente();
        }
    }
}

// The same by supplier reference, which several articles may share (the first by "Referencia"
// wins): the codes bound in runs, each row's code found among those asked by its key.
void por_proveedor(const QSqlDatabase& db, std::vector<Pedido>& pedidos, const QHash<QByteArray, std::size_t>& lugares,
                   int precio)
{
    for (std::size_t desde = 0; desde < pedidos.size(); desde += CodigosPorConsulta) {
        const std::size_t cuantos = std::min<std::size_t>(CodigosPorConsulta, pedidos.size() - desde);
        Sentencia q(db, sql_por_proveedor(precio, static_cast<int>(cuantos)));
        for (std::size_t k = 0; k < cuantos; ++k)
            q.enlaza_texto(static_cast<int>(k), pedidos[desde + k].codigo);
        while (q.siguiente()) {
            const auto l = lugares.constFind(clave(q.texto_utf8(0)));
            if (l != lugares.constEnd() && !pedidos[*l].articulo)
                pedidos[*l].articulo = articulo_de(q);
        }
    }
}

// The amount in the other currency, as the label appends it.
QString dual(double importe)
{
    const int principal = vp().MonedaPrincipal;
    if (principal == Pesetas)
        return formatea(convierte(importe, Pesetas, Euros), Euros) + QStringLiteral(" euros)");
    return formatea(convierte(importe, Euros, Pesetas), Pesetas) + QStringLiteral(" pts.)");
}

QString precio(const ArticuloEtiqueta* a, const OpcionesTextosEtiqueta& o)
{
    const int principal = vp().MonedaPrincipal;
    double importe = 0;
    if (a && o.precio == PrecioConIva) {
        // The tax added in single precision, as the price and the rate are kept.
        const float p = static_cast<float>(a->importe);
        const float conIva = p + a->iva * p / 100;
        importe = redondea_como(conIva, principal);
    } else if (a) {
        importe = a->importe;
    }
    QString texto = formatea(importe, principal);
    if (o.dual)
        texto += QStringLiteral(".  (") + dual(importe);
    return texto;
}

}  // namespace

std::vector<TextosEtiqueta> textos_etiquetas(const std::vector<PeticionEtiqueta>& etiquetas,
                                             const OpcionesTextosEtiqueta& opciones)
{
    // Each code once (codes the file holds equal, one): the place of each label's among them.
    std::vector<Pedido> pedidos;
    std::vector<std::size_t> de_etiqueta(etiquetas.size());
    const QSqlDatabase db = base_datos();
    const int campo = campo_precio(opciones);
    if (opciones.busqueda == BusquedaEtiqueta::Referencia) {
        // In the file's order, the first asked first among equal codes. Those of a range come in
        // it already: one look at each next one finds that.
        std::vector<std::size_t> orden(etiquetas.size());
        for (std::size_t k = 0; k < orden.size(); ++k)
            orden[k] = k;
        bool ordenados = true;
        for (std::size_t k = 0; k + 1 < etiquetas.size() && ordenados; ++k)
            ordenados = compara_texto(etiquetas[k].codigo, etiquetas[k + 1].codigo) <= 0;
        if (!ordenados)
            std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
                return compara_texto(etiquetas[a].codigo, etiquetas[b].codigo) < 0;
            });
        for (const std::size_t k : orden) {
            if (pedidos.empty() || !textos_iguales(pedidos.back().codigo, etiquetas[k].codigo))
                pedidos.push_back({etiquetas[k].codigo, std::nullopt});
            de_etiqueta[k] = pedidos.size() - 1;
        }
        por_codigo(db, pedidos, campo);
    } else {
        QHash<QByteArray, std::size_t> lugares;
        lugares.reserve(static_cast<qsizetype>(etiquetas.size()));
        for (std::size_t k = 0; k < etiquetas.size(); ++k) {
            const QByteArray llave = clave(QStringView(etiquetas[k].codigo));
            const auto l = lugares.constFind(llave);
            if (l != lugares.constEnd()) {
                de_etiqueta[k] = *l;
                continue;
            }
            de_etiqueta[k] = pedidos.size();
            lugares.insert(llave, pedidos.size());
            pedidos.push_back({etiquetas[k].codigo, std::nullopt});
        }
        por_proveedor(db, pedidos, lugares, campo);
    }
    std::vector<TextosEtiqueta> r;
    r.reserve(etiquetas.size());
    for (std::size_t k = 0; k < etiquetas.size(); ++k) {
        const PeticionEtiqueta& p = etiquetas[k];
        const std::optional<ArticuloEtiqueta>& a = pedidos[de_etiqueta[k]].articulo;
        TextosEtiqueta t;
        t.codigo = p.codigo;
        t.encontrado = a.has_value();
        if (a)
            t.descripcion = a->descripcion;
        t.precio = precio(a ? &*a : nullptr, opciones);
        t.con_talla_color = opciones.talla_color;
        if (opciones.talla_color)
            t.talla_color = p.talla + QStringLiteral("   ") + p.color;
        r.push_back(std::move(t));
    }
    return r;
}

}  // namespace tpv
