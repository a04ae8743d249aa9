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
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <algorithm>

namespace tpv {

namespace {

// Codes bound in one statement: well under the engine's limit of bound values.
constexpr int CodigosPorConsulta = 500;

struct ArticuloEtiqueta {
    QString descripcion;
    double pvp[9] = {};
    float iva = 0;
};

// A code as the file compares it (case and accents aside), so that a code asked finds the
// article the file's own seek would find.
QByteArray clave(const QString& codigo)
{
    QByteArray r;
    for (const char32_t c : codigo.toUcs4()) {
        const std::uint32_t p = peso_caracter(c);
        r.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
    return r;
}

// The articles of `codigos` codes, bound one by one.
QString sql_articulos(BusquedaEtiqueta busqueda, int codigos)
{
    const QString campo = nombre_sql(busqueda == BusquedaEtiqueta::Referencia ? QStringLiteral("Referencia")
                                                                               : QStringLiteral("Referencia Proveedor"));
    QStringList columnas{QStringLiteral("a.") + campo, QStringLiteral("a.") + nombre_sql(QStringLiteral("Descripcion"))};
    for (int n = 1; n <= 9; ++n)
        columnas << QStringLiteral("a.") + nombre_sql(QStringLiteral("PVP %1").arg(n));
    columnas << QStringLiteral("t.") + nombre_sql(QStringLiteral("IVA"));
    QStringList marcas;
    for (int k = 0; k < codigos; ++k)
        marcas << QStringLiteral("?");
    return QStringLiteral("SELECT %1 FROM %2 AS a LEFT JOIN %3 AS t ON t.%4 = a.%5 WHERE a.%6 IN (%7) ORDER BY a.%6, a.%8")
        .arg(columnas.join(QStringLiteral(", ")), nombre_sql(QStringLiteral("Articulos")),
             nombre_sql(QStringLiteral("Tipos de Impuestos")), nombre_sql(QStringLiteral("Codigo")),
             nombre_sql(QStringLiteral("Tipo Impuesto")), campo, marcas.join(QStringLiteral(", ")),
             nombre_sql(QStringLiteral("Referencia")));
}

// One row of the statements above, as the label keeps it.
ArticuloEtiqueta articulo_de(const Sentencia& q)
{
    ArticuloEtiqueta a;
    a.descripcion = de_utf8(q.texto_utf8(1));
    for (int n = 0; n < 9; ++n)
        a.pvp[n] = q.real(2 + n);
    a.iva = static_cast<float>(q.real(11));
    return a;
}

// The articles of the codes, by code; the first row of a code wins (ordered by "Referencia").
QHash<QByteArray, ArticuloEtiqueta> lee_articulos(const std::vector<PeticionEtiqueta>& etiquetas, BusquedaEtiqueta busqueda)
{
    QStringList codigos;
    QSet<QByteArray> pedidos;
    pedidos.reserve(static_cast<qsizetype>(etiquetas.size()));
    for (const PeticionEtiqueta& p : etiquetas) {
        QByteArray llave = clave(p.codigo);
        if (!pedidos.contains(llave)) {
            pedidos.insert(std::move(llave));
            codigos << p.codigo;
        }
    }
    QHash<QByteArray, ArticuloEtiqueta> r;
    r.reserve(codigos.size());
    const QSqlDatabase db = base_datos();
    // Every full run of codes is the same statement, kept prepared; the rows are read by place
    // and type, without a QVariant for each value.
    for (qsizetype desde = 0; desde < codigos.size(); desde += CodigosPorConsulta) {
        const qsizetype cuantos = std::min<qsizetype>(CodigosPorConsulta, codigos.size() - desde);
        Sentencia q(db, sql_articulos(busqueda, static_cast<int>(cuantos)));
        for (qsizetype k = 0; k < cuantos; ++k)
            q.enlaza(static_cast<int>(k), codigos.at(desde + k));
        while (q.siguiente()) {
            QByteArray llave = clave(de_utf8(q.texto_utf8(0)));
            if (!r.contains(llave))
                r.insert(std::move(llave), articulo_de(q));
        }
    }
    return r;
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
        const float p = static_cast<float>(a->pvp[0]);
        const float conIva = p + a->iva * p / 100;
        importe = redondea_como(conIva, principal);
    } else if (a) {
        const int n = o.precio.mid(4).toInt();
        if (n >= 1 && n <= 9)
            importe = a->pvp[n - 1];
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
    const QHash<QByteArray, ArticuloEtiqueta> articulos = lee_articulos(etiquetas, opciones.busqueda);
    std::vector<TextosEtiqueta> r;
    r.reserve(etiquetas.size());
    for (const PeticionEtiqueta& p : etiquetas) {
        const auto i = articulos.constFind(clave(p.codigo));
        const ArticuloEtiqueta* a = i == articulos.constEnd() ? nullptr : &*i;
        TextosEtiqueta t;
        t.codigo = p.codigo;
        t.encontrado = a != nullptr;
        if (a)
            t.descripcion = a->descripcion;
        t.precio = precio(a, opciones);
        t.con_talla_color = opciones.talla_color;
        if (opciones.talla_color)
            t.talla_color = p.talla + QStringLiteral("   ") + p.color;
        r.push_back(t);
    }
    return r;
}

}  // namespace tpv
