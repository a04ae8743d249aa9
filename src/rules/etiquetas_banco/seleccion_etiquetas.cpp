#include "rules/etiquetas_banco/seleccion_etiquetas.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/nombres.h"
#include "data/valores.h"
#include "rules/documentos/tipos_documento.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tpv {

namespace {

const QString Articulos = QStringLiteral("Articulos");
const QString Tallas = QStringLiteral("Articulos por Tallas");

// A field of the table, as the file spells it, ready for the query's text.
QString campo(QSqlDatabase db, const QString& tabla, const QString& nombre)
{
    return nombre_sql(campo_fichero(db, tabla, nombre));
}

QString tabla(const QString& nombre)
{
    return nombre_sql(tabla_catalogo(nombre).nombre);
}

// A count of labels from a stock or a quantity: its whole part, at least 1, at most the most a
// row holds.
int cantidad_de(double valor)
{
    const double entero = std::floor(valor);
    if (!(entero >= 1))
        return 1;
    return int(std::min<double>(entero, MaximoCantidad));
}

}  // namespace

std::vector<FilaEtiquetas> articulos_etiquetas(QSqlDatabase db, const RangosEtiquetas& p)
{
    std::vector<FilaEtiquetas> filas;
    const QString descripcion = campo(db, Articulos, QStringLiteral("Descripcion"));
    const QString referencia = campo(db, Articulos, QStringLiteral("Referencia"));
    QString sql;
    QVariantList valores{p.desde, p.hasta};
    if (!p.tallas) {
        const QString busqueda = campo(db, Articulos, p.campo == QLatin1String("Referencia Proveedor")
                                                          ? QStringLiteral("Referencia Proveedor")
                                                          : QStringLiteral("Referencia"));
        // By code the code orders alone: a second key the same as the first would have the
        // engine sort the whole range again for it.
        sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 >= ? AND %1 <= ? ORDER BY %1")
                  .arg(busqueda, descripcion, campo(db, Articulos, QStringLiteral("Stock")), tabla(Articulos));
        if (busqueda != referencia)
            sql += QStringLiteral(", ") + referencia;
        // A range can hold every article: read by place and type, without a QVariant each value.
        Sentencia q(db, sql);
        q.enlaza(valores);
        while (q.siguiente()) {
            FilaEtiquetas f;
            f.codigo = de_utf8(q.texto_utf8(0));
            f.descripcion = de_utf8(q.texto_utf8(1));
            if (p.stock)
                f.cantidad = cantidad_de(q.real(2));
            filas.push_back(std::move(f));
        }
        return filas;
    }
    // By size and colour the rows are the article's, found by its code; the description is the
    // article's of that code (a row whose article is gone shows none).
    const QString articulo = campo(db, Tallas, QStringLiteral("Articulo"));
    const QString talla = campo(db, Tallas, QStringLiteral("Talla"));
    const QString color = campo(db, Tallas, QStringLiteral("Color"));
    QString donde = QStringLiteral("t.%1 >= ? AND t.%1 <= ?").arg(articulo);
    const auto rango = [&](const QString& f, const QString& desde, const QString& hasta) {
        if (desde.isEmpty() && hasta.isEmpty())
            return;
        // A row without a size or colour stands for the empty text; the comparison stays the file's.
        donde += QStringLiteral(" AND COALESCE(t.%1, '') COLLATE %2 >= ? AND COALESCE(t.%1, '') COLLATE %2 <= ?")
                     .arg(f, QLatin1String(NombreIntercalacion));
        valores << desde << hasta;
    };
    rango(talla, p.talla_desde, p.talla_hasta);
    rango(color, p.color_desde, p.color_hasta);
    sql = QStringLiteral("SELECT t.%1, a.%2, t.%3, t.%4, t.%5 FROM %6 AS t LEFT JOIN %7 AS a ON a.%8 = t.%1 "
                         "WHERE %9 ORDER BY t.%1, t.%10")
              .arg(articulo, descripcion, talla, color, campo(db, Tallas, QStringLiteral("Cantidad")), tabla(Tallas),
                   tabla(Articulos), referencia, donde)
              .arg(campo(db, Tallas, QStringLiteral("Linea")));
    Sentencia q(db, sql);
    q.enlaza(valores);
    while (q.siguiente()) {
        FilaEtiquetas f;
        f.codigo = de_utf8(q.texto_utf8(0));
        f.descripcion = de_utf8(q.texto_utf8(1));
        f.talla = de_utf8(q.texto_utf8(2));
        f.color = de_utf8(q.texto_utf8(3));
        if (p.stock)
            f.cantidad = cantidad_de(q.real(4));
        filas.push_back(std::move(f));
    }
    return filas;
}

std::optional<QString> descripcion_por_proveedor(QSqlDatabase db, const QString& referencia)
{
    const QString proveedor = campo(db, Articulos, QStringLiteral("Referencia Proveedor"));
    QSqlQuery q = ejecuta(db,
                          QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %3, %4 LIMIT 1")
                              .arg(campo(db, Articulos, QStringLiteral("Descripcion")), tabla(Articulos), proveedor,
                                   campo(db, Articulos, QStringLiteral("Referencia"))),
                          {referencia});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

std::vector<LineaEtiquetas> lineas_documento_etiquetas(QSqlDatabase db, const QString& tipo, int numero)
{
    std::vector<LineaEtiquetas> lineas;
    const TipoDocumento* t = busca_tipo_documento(tipo);
    if (!t || t->lado != LadoDocumento::Compra)
        return lineas;
    const QString& tl = t->lineas;
    // Only lines of stored articles give labels: the join leaves out the others in one read.
    const QString sql = QStringLiteral("SELECT a.%1, l.%2, l.%3, l.%4 FROM %5 AS l JOIN %6 AS a ON a.%1 = l.%7 "
                                       "WHERE l.%8 = ? ORDER BY l.%9")
                            .arg(campo(db, Articulos, QStringLiteral("Referencia")), campo(db, tl, QStringLiteral("Talla")),
                                 campo(db, tl, QStringLiteral("Color")), campo(db, tl, QStringLiteral("Cantidad")), tabla(tl),
                                 tabla(Articulos), campo(db, tl, QStringLiteral("Articulo")),
                                 campo(db, tl, QStringLiteral("Numero")), campo(db, tl, QStringLiteral("Linea")));
    QSqlQuery q = ejecuta(db, sql, {numero});
    // The quantity counts as the document shows it, at the quantity decimals: 2.999 shown as
    // 3,00 gives 3 labels, 2.75 gives 2.
    const double escala = std::pow(10.0, vp().DecimalesCantidades);
    while (q.next()) {
        const double mostrada = std::round(q.value(3).toDouble() * escala) / escala;
        const double entera = std::floor(mostrada + 1e-9);
        if (!(entera >= 1))
            continue;
        LineaEtiquetas l;
        l.articulo = q.value(0).toString();
        l.talla = q.value(1).toString();
        l.color = q.value(2).toString();
        l.cantidad = int(std::min<double>(entera, MaximoCantidad));
        lineas.push_back(std::move(l));
    }
    return lineas;
}

QString titulo_documento_etiquetas(const QString& tipo, const QString& numero)
{
    static const std::pair<QString, QString> frases[] = {
        {TipoAlbaranesCompra, QStringLiteral("del Albarán de Compra")},
        {TipoPedidosProveedores, QStringLiteral("del Pedido a Proveedor")},
        {TipoFacturasCompra, QStringLiteral("de la Factura de Compra")},
        {TipoNotasCompra, QStringLiteral("de la Nota de Compra")},
    };
    QString frase;
    for (const auto& [t, f] : frases)
        if (t == tipo)
            frase = f;
    return QStringLiteral("Etiquetas ") + frase + QStringLiteral(" número ") + numero;
}

std::vector<PeticionEtiqueta> etiquetas_de_filas(const std::vector<FilaEtiquetas>& filas, int copias, bool stock,
                                               bool con_tallas)
{
    std::vector<PeticionEtiqueta> r;
    if (copias < 1)
        return r;
    for (const FilaEtiquetas& f : filas) {
        const int n = (stock ? std::max(1, f.cantidad) : 1) * copias;
        const PeticionEtiqueta e{f.codigo, con_tallas ? f.talla : QString(), con_tallas ? f.color : QString()};
        r.insert(r.end(), size_t(n), e);
    }
    return r;
}

std::vector<PeticionEtiqueta> etiquetas_de_lineas(const std::vector<LineaEtiquetas>& lineas, int copias, bool con_tallas)
{
    std::vector<PeticionEtiqueta> r;
    if (copias < 1)
        return r;
    for (const LineaEtiquetas& l : lineas) {
        if (l.cantidad < 1)
            continue;
        const PeticionEtiqueta e{l.articulo, con_tallas ? l.talla : QString(), con_tallas ? l.color : QString()};
        r.insert(r.end(), size_t(l.cantidad) * size_t(copias), e);
    }
    return r;
}

}  // namespace tpv
