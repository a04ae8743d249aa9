#include "rules/lineas_tallas.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/conversiones.h"
#include "rules/tipos_documento.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tpv {

namespace {

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

const QString Articulos = QStringLiteral("Articulos");
const QString Referencia = QStringLiteral("Referencia");

std::vector<CasillaTallas> casillas_ventas()
{
    return {{QStringLiteral("Presupuestos"), false, {TipoPresupuestosVenta}},
            {QStringLiteral("Facturas ProForma"), false, {TipoFacturasProForma}},
            {QStringLiteral("Pedidos de Clientes"), false, {TipoPedidosClientes}},
            {QStringLiteral("Albaranes"), true, {TipoAlbaranesVenta}},
            {QStringLiteral("Facturas"), true, {TipoFacturasVenta, TipoNotasVenta}},
            {QStringLiteral("Tickets"), true, {QString::fromLatin1(TipoTickets)}}};
}

std::vector<CasillaTallas> casillas_compras()
{
    return {{QStringLiteral("Pedidos a Proveedores"), false, {TipoPedidosProveedores}},
            {QStringLiteral("Albaranes de Compra"), true, {TipoAlbaranesCompra}},
            {QStringLiteral("Facturas de Compra"), true, {TipoFacturasCompra, TipoNotasCompra}}};
}

bool es_ventas(const QString& tipo)
{
    return tipo == QLatin1String("Ventas");
}

// ------------------------------------------------------------------ bounds

const char* const NombresFila[] = {"Cliente", "Artículo", "Fecha", "Talla", "Color"};

QString nombre_fila(const PeticionTallas& p, int fila)
{
    if (fila == RangoTercero && !es_ventas(p.tipo))
        return QStringLiteral("Proveedor");
    if (fila == RangoArticulo && !p.modelo.isEmpty())
        return p.modelo;
    return QString::fromUtf8(NombresFila[fila]);
}

[[noreturn]] void limite_malo(const PeticionTallas& p, int fila, bool desde, const char* falta)
{
    throw ErrorTPV(nerror::TipoNoCoincide, QStringLiteral("El límite \"%1\" de %2 %3.")
                                               .arg(desde ? QStringLiteral("Desde") : QStringLiteral("Hasta"),
                                                    nombre_fila(p, fila), QString::fromUtf8(falta)));
}

double numero_limite(const PeticionTallas& p, int fila, bool desde)
{
    const QString& t = desde ? p.rangos[fila].desde : p.rangos[fila].hasta;
    if (!es_numerico(t))
        limite_malo(p, fila, desde, "no es un número");
    return a_doble(t);
}

QDate fecha_limite(const PeticionTallas& p, bool desde)
{
    const std::optional<QDate> f = lee_fecha(desde ? p.rangos[RangoFecha].desde : p.rangos[RangoFecha].hasta);
    if (!f)
        limite_malo(p, RangoFecha, desde, "no es una fecha");
    return *f;
}

// A condition and the values it binds, in order.
struct Condiciones {
    QStringList textos;
    QVariantList valores;

    void entre(const QString& expresion, const QVariant& desde, const QVariant& hasta)
    {
        textos << expresion + QStringLiteral(" BETWEEN ? AND ?");
        valores << desde << hasta;
    }
    QString donde() const
    {
        return textos.isEmpty() ? QString() : QStringLiteral(" WHERE ") + textos.join(QStringLiteral(" AND "));
    }
};

// The article range on the alias `a`.
Condiciones condiciones_articulo(const PeticionTallas& p)
{
    Condiciones c;
    const RangoTallas& r = p.rangos[RangoArticulo];
    if (!r.activo)
        return c;
    if (p.modelo.isEmpty()) {
        c.entre(QStringLiteral("a.") + q(Referencia), r.desde, r.hasta);
        return c;
    }
    const Campo* campo = catalogo().tabla(Articulos)->campo(p.modelo);
    if (!campo)
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("Los artículos no tienen el campo \"%1\".").arg(p.modelo));
    c.entre(QStringLiteral("a.") + q(campo->nombre), numero_limite(p, RangoArticulo, true),
            numero_limite(p, RangoArticulo, false));
    return c;
}

// The line ranges on the aliases `l` (lines) and `h` (header), added to the article's.
void condiciones_lineas(const PeticionTallas& p, const TipoDocumento& t, Condiciones& c)
{
    const QString intercalacion = QStringLiteral(" COLLATE ") + QString::fromLatin1(NombreIntercalacion);
    for (const auto& [fila, campo] : {std::pair{RangoTalla, QStringLiteral("Talla")}, std::pair{RangoColor, QStringLiteral("Color")}}) {
        const RangoTallas& r = p.rangos[fila];
        if (r.activo)
            c.entre(QStringLiteral("COALESCE(l.%1, '')").arg(q(campo)) + intercalacion, r.desde, r.hasta);
    }
    if (p.rangos[RangoTercero].activo)
        c.entre(QStringLiteral("h.") + q(t.campo_tercero), numero_limite(p, RangoTercero, true),
                numero_limite(p, RangoTercero, false));
    if (p.rangos[RangoFecha].activo) {
        // Dates may be kept with a time: the last day counts whole.
        c.textos << QStringLiteral("h.%1 >= ? AND h.%1 < ?").arg(q(QStringLiteral("Fecha")));
        c.valores << texto_fecha_sql(fecha_limite(p, true)) << texto_fecha_sql(fecha_limite(p, false).addDays(1));
    }
}

// ------------------------------------------------------------------ shared texts

struct HashTexto {
    using is_transparent = void;
    size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
};

// Texts made once per distinct stored value, handed out as shared copies.
template <typename Hacer>
const QString& texto_de(std::unordered_map<std::string, QString, HashTexto, std::equal_to<>>& hechos, std::string_view clave,
                        Hacer hacer)
{
    auto it = hechos.find(clave);
    if (it == hechos.end())
        it = hechos.emplace(std::string(clave), hacer()).first;
    return it->second;
}

using TextosHechos = std::unordered_map<std::string, QString, HashTexto, std::equal_to<>>;

QString de_utf8(std::string_view t)
{
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

struct Textos {
    TextosHechos fechas, tallas;
    QHash<qint64, QString> terceros;
    QHash<double, QString> cantidades;

    const QString& fecha(std::string_view almacenada)
    {
        return texto_de(fechas, almacenada, [&] { return formatea(de_valor_sql(de_utf8(almacenada), TipoCampo::Fecha)); });
    }
    const QString& talla(std::string_view almacenada)
    {
        return texto_de(tallas, almacenada, [&] { return de_utf8(almacenada); });
    }
    const QString& cantidad(double c)
    {
        auto it = cantidades.find(c);
        if (it == cantidades.end())
            it = cantidades.insert(c, formatea(c, Cantidades));
        return *it;
    }
};

// ------------------------------------------------------------------ the lines of one kind

// The columns each kind's query gives, in order.
enum ColumnaLinea { CRef, CNumero, CCantidad, CPrecio, CTalla, CColor, CCabecera, CFecha, CMoneda, CTercero, CHayTercero, CNombre };

QString sql_lineas(const TipoDocumento& t, const Condiciones& c)
{
    // A ticket keeps its price with tax; the listing shows it without.
    const QString precio = t.precios_con_impuestos
                               ? QStringLiteral("l.%1 / (1 + l.%2 / 100.0)").arg(q(QStringLiteral("Precio")), q(QStringLiteral("IVA")))
                               : QStringLiteral("l.") + q(QStringLiteral("Precio"));
    const QString numero = q(QStringLiteral("Numero"));
    // The articles in code order drive the lines by their article index; a line whose header is
    // gone still counts, with no date, party or currency.
    return QStringLiteral("SELECT a.%1, l.%2, l.%3, %4, l.%5, l.%6, h.%2 IS NOT NULL, h.%7, h.%8, h.%9, p.%10 IS NOT NULL, p.%11 "
                          "FROM %12 AS a CROSS JOIN %13 AS l ON l.%14 = a.%1 LEFT JOIN %15 AS h ON h.%2 = l.%2 "
                          "LEFT JOIN %16 AS p ON p.%10 = h.%9")
               .arg(q(Referencia), numero, q(QStringLiteral("Cantidad")), precio, q(QStringLiteral("Talla")),
                    q(QStringLiteral("Color")), q(QStringLiteral("Fecha")), q(QStringLiteral("Moneda")), q(t.campo_tercero))
               .arg(q(QStringLiteral("Codigo")), q(QStringLiteral("Razon Social")), q(Articulos), q(t.lineas),
                    q(QStringLiteral("Articulo")), q(t.cabecera), q(t.tabla_tercero)) +
           c.donde() + QStringLiteral(" ORDER BY a.%1, l.%2 DESC, l.%3").arg(q(Referencia), numero, q(QStringLiteral("Linea")));
}

// One kind's lines, read along with the articles: its query is ordered as the article query, so
// the lines of the current article are those at its head.
struct LineasTipo {
    QString nombre;
    std::unique_ptr<Sentencia> s;
    bool hay = false;

    void avanza() { hay = s->siguiente(); }
    bool del_articulo(std::string_view referencia) const { return hay && s->texto_utf8(CRef) == referencia; }
};

// The decimals of a price: those of its document's currency; none without a header.
int moneda_precio(const Sentencia& s)
{
    const qint64 moneda = s.entero(CCabecera) != 0 ? s.entero(CMoneda) : 0;
    return moneda == Pesetas || moneda == Euros ? int(moneda) : 0;
}

// The party as its code and name; a line whose header is gone has none.
QString texto_tercero(Textos& textos, const Sentencia& s)
{
    if (s.entero(CCabecera) == 0)
        return {};
    if (s.es_nulo(CTercero))
        return QStringLiteral(" -  ¡¡ NO EXISTE !! ");
    const qint64 codigo = s.entero(CTercero);
    auto it = textos.terceros.find(codigo);
    if (it == textos.terceros.end()) {
        const QString nombre = s.entero(CHayTercero) != 0 ? formatea(s.valor(CNombre)) : QStringLiteral(" ¡¡ NO EXISTE !! ");
        it = textos.terceros.insert(codigo, formatea(s.valor(CTercero)) + QStringLiteral(" - ") + nombre);
    }
    return *it;
}

}  // namespace

const std::vector<CasillaTallas>& casillas_tallas(const QString& tipo)
{
    static const std::vector<CasillaTallas> ventas = casillas_ventas(), compras = casillas_compras(), ninguna;
    if (es_ventas(tipo))
        return ventas;
    if (tipo == QLatin1String("Compras"))
        return compras;
    return ninguna;
}

QList<ColumnaListado> columnas_tallas(const QString& tipo)
{
    const bool ventas = es_ventas(tipo);
    return {{QStringLiteral("Documento"), 1800},
            {QStringLiteral("Num."), 700, true},
            {QStringLiteral("Fecha"), 1250},
            {ventas ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), ventas ? 1800 : 2000},
            {QStringLiteral("Artículo"), 2000},
            {QStringLiteral("Talla"), 900},
            {QStringLiteral("Color"), 1000},
            {QStringLiteral("Cant."), 800, true},
            {QStringLiteral("Precio"), 1000, true}};
}

ResultadoTallas lista_tallas_colores(QSqlDatabase db, const PeticionTallas& p, const std::function<void(int)>& progreso)
{
    ResultadoTallas r;
    r.filas.columnas = columnas_tallas(p.tipo);

    // Every bound is read before anything runs, so that a bad one lists nothing.
    const Condiciones articulo = condiciones_articulo(p);
    const std::vector<CasillaTallas>& casillas = casillas_tallas(p.tipo);
    std::vector<LineasTipo> tipos;
    for (size_t i = 0; i < casillas.size(); ++i) {
        if (!p.documentos[i])
            continue;
        for (const QString& nombre : casillas[i].tipos) {
            const TipoDocumento& t = tipo_documento(nombre);
            if (t.serie_b && !vp().ModoBActivo)
                continue;
            Condiciones c = articulo;
            condiciones_lineas(p, t, c);
            LineasTipo l{t.nombre, std::make_unique<Sentencia>(db, sql_lineas(t, c)), false};
            l.s->enlaza(c.valores);
            tipos.push_back(std::move(l));
        }
    }

    const QString condicion = articulo.donde();
    const qint64 total =
        valor_unico(db, QStringLiteral("SELECT COUNT(*) FROM %1 AS a").arg(q(Articulos)) + condicion, articulo.valores).toLongLong();
    Sentencia articulos(db, QStringLiteral("SELECT a.%1, a.%2 FROM %3 AS a").arg(q(Referencia), q(QStringLiteral("Descripcion")), q(Articulos)) +
                                condicion + QStringLiteral(" ORDER BY a.%1").arg(q(Referencia)));
    articulos.enlaza(articulo.valores);
    for (LineasTipo& l : tipos)
        l.avanza();

    Textos textos;
    qint64 visto = 0;
    int ultimo = -1;
    while (articulos.siguiente()) {
        if (progreso) {
            const int ahora = int(visto * 100 / std::max<qint64>(total, 1));
            if (ahora != ultimo)
                progreso(ultimo = ahora);
        }
        ++visto;
        const std::string_view referencia = articulos.texto_utf8(0);
        bool con_lineas = false;
        for (const LineasTipo& l : tipos)
            con_lineas = con_lineas || l.del_articulo(referencia);
        if (!con_lineas)
            continue;
        const QString texto_articulo = de_utf8(referencia) + QStringLiteral(" - ") + formatea(articulos.valor(1));
        double suma = 0;
        for (LineasTipo& l : tipos) {
            for (; l.del_articulo(referencia); l.avanza()) {
                const Sentencia& s = *l.s;
                // A quantity counts as it is shown.
                const double c = redondea_como(s.real(CCantidad), Cantidades);
                const QString& cantidad = textos.cantidad(c);
                suma += c;
                r.cantidad += c;
                if (p.solo_subtotales)
                    continue;
                const bool cabecera = s.entero(CCabecera) != 0;
                r.filas.filas.push_back({l.nombre, QString::number(s.entero(CNumero)),
                                         cabecera ? textos.fecha(s.texto_utf8(CFecha)) : QString(), texto_tercero(textos, s),
                                         texto_articulo, textos.talla(s.texto_utf8(CTalla)), textos.talla(s.texto_utf8(CColor)),
                                         cantidad, formatea(s.real(CPrecio), moneda_precio(s))});
                ++r.lineas;
            }
        }
        // A sale and its return add up to nothing: no subtotal then.
        if (redondea_como(suma, Cantidades) != 0) {
            r.subtotales.push_back(int(r.filas.filas.size()));
            r.filas.filas.push_back({TextoSubtotalArticulo, QString(), QString(), QString(), texto_articulo, QString(),
                                     QString(), textos.cantidad(redondea_como(suma, Cantidades)), QString()});
        }
    }
    if (progreso && total > 0)
        progreso(100);
    r.suma = formatea(r.cantidad, Cantidades);
    r.contador = QStringLiteral("Documentos listados: ") + QString::number(r.lineas);
    return r;
}

}  // namespace tpv
