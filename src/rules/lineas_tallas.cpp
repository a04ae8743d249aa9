#include "rules/lineas_tallas.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/lectura_lineas.h"
#include "rules/conversiones.h"
#include "rules/tipos_documento.h"


#include <algorithm>
#include <cstdint>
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
    const double desde = numero_limite(p, RangoArticulo, true);  // the first bad bound is the one told
    c.entre(QStringLiteral("a.") + q(campo->nombre), desde, numero_limite(p, RangoArticulo, false));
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
    if (p.rangos[RangoTercero].activo) {
        const double desde = numero_limite(p, RangoTercero, true);
        c.entre(QStringLiteral("h.") + q(t.campo_tercero), desde, numero_limite(p, RangoTercero, false));
    }
    if (p.rangos[RangoFecha].activo) {
        // Dates may be kept with a time: the last day counts whole.
        c.textos << QStringLiteral("h.%1 >= ? AND h.%1 < ?").arg(q(QStringLiteral("Fecha")));
        c.valores << texto_fecha_sql(fecha_limite(p, true)) << texto_fecha_sql(fecha_limite(p, false).addDays(1));
    }
}

// ------------------------------------------------------------------ shared texts

QString de_utf8(std::string_view t)
{
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// Texts made once per distinct stored value, kept in one pool and named by their place in it:
// a million lines hold a few thousand distinct dates, sizes, parties, quantities and prices, and
// each row made from them shares the pool's texts.
class Textos {
public:
    Textos(const QSqlDatabase& db, const QString& tabla_tercero)
        : db_(db),
          sql_tercero_(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(q(QStringLiteral("Razon Social")), q(tabla_tercero), q(QStringLiteral("Codigo"))))
    {
        pool_.push_back(QString());  // 0: the empty text
    }

    const QString& operator[](std::int32_t i) const { return pool_[size_t(i)]; }
    std::int32_t nuevo(const QString& texto)
    {
        pool_.push_back(texto);
        return std::int32_t(pool_.size() - 1);
    }

    std::int32_t fecha(std::string_view almacenada)
    {
        return de(fechas_, almacenada, [&] { return formatea(de_valor_sql(de_utf8(almacenada), TipoCampo::Fecha)); });
    }
    std::int32_t talla(std::string_view almacenada)
    {
        if (almacenada.empty())  // most lines have no size or colour
            return 0;
        return de(tallas_, almacenada, [&] { return de_utf8(almacenada); });
    }
    std::int32_t cantidad(double c) { return de(cantidades_, c, [&] { return formatea(c, Cantidades); }); }
    std::int32_t precio(double p, int moneda)
    {
        return de(precios_[size_t(moneda)], p, [&] { return formatea(p, moneda); });
    }
    // The party's code and name, looked up once per code; a code not on file says so.
    std::int32_t tercero(qint64 codigo)
    {
        return de(terceros_, codigo, [&] {
            Sentencia s(db_, sql_tercero_);
            s.enlaza(0, codigo);
            const QString nombre = s.siguiente() ? formatea(s.valor(0)) : QStringLiteral(" ¡¡ NO EXISTE !! ");
            return QString::number(codigo) + QStringLiteral(" - ") + nombre;
        });
    }

private:
    template <typename Mapa, typename Clave, typename Hacer>
    std::int32_t de(Mapa& hechos, const Clave& clave, Hacer hacer)
    {
        auto it = hechos.find(clave);
        if (it == hechos.end())
            it = hechos.emplace(typename Mapa::key_type(clave), nuevo(hacer())).first;
        return it->second;
    }

    QSqlDatabase db_;
    QString sql_tercero_;
    std::vector<QString> pool_;
    PorTexto<std::int32_t> fechas_, tallas_;
    std::unordered_map<double, std::int32_t> cantidades_;
    std::array<std::unordered_map<double, std::int32_t>, 3> precios_;  // by currency: none, pesetas, euros
    std::unordered_map<qint64, std::int32_t> terceros_;
};

// ------------------------------------------------------------------ the lines of one kind

// The columns each kind's query gives, in order.
enum ColumnaLinea { CArticulo, CNumero, CLinea, CCantidad, CPrecio, CTalla, CColor, CCabecera, CFecha, CMoneda, CTercero, CFila };

QString sql_lineas(const TipoDocumento& t, const Condiciones& c)
{
    // A ticket keeps its price with tax; the listing shows it without.
    const QString precio = t.precios_con_impuestos
                               ? QStringLiteral("l.%1 / (1 + l.%2 / 100.0)").arg(q(QStringLiteral("Precio")), q(QStringLiteral("IVA")))
                               : QStringLiteral("l.") + q(QStringLiteral("Precio"));
    // A line whose header is gone still counts, with no date, party or currency.
    return QStringLiteral("SELECT l.%1, l.%2, l.%3, l.%4, %5, l.%6, l.%7, h.%2 IS NOT NULL, h.%8, h.%9, h.%10, l.rowid "
                          "FROM %11 AS l LEFT JOIN %12 AS h ON h.%2 = l.%2")
               .arg(q(QStringLiteral("Articulo")), q(QStringLiteral("Numero")), q(QStringLiteral("Linea")),
                    q(QStringLiteral("Cantidad")), precio, q(QStringLiteral("Talla")), q(QStringLiteral("Color")),
                    q(QStringLiteral("Fecha")), q(QStringLiteral("Moneda")))
               .arg(q(t.campo_tercero), q(t.lineas), q(t.cabecera)) +
           c.donde();
}

// A line read: where its row goes (its article's place, its kind's, newest document first, then
// its line) and its texts, by their place in the pool.
struct Linea {
    std::int32_t articulo;
    std::int32_t tipo;
    qint64 numero;
    qint64 linea;
    std::int32_t texto_numero, fecha, tercero, talla, color, cantidad, precio;

    bool operator<(const Linea& o) const
    {
        if (articulo != o.articulo)
            return articulo < o.articulo;
        if (tipo != o.tipo)
            return tipo < o.tipo;
        if (numero != o.numero)
            return numero > o.numero;
        return linea < o.linea;
    }
};

// The decimals of a price: those of its document's currency; none without a header.
int moneda_precio(const Sentencia& s)
{
    const qint64 moneda = s.entero(CCabecera) != 0 ? s.entero(CMoneda) : 0;
    return moneda == Pesetas || moneda == Euros ? int(moneda) : 0;
}

// The party as its code and name; a line whose header is gone has none.
std::int32_t texto_tercero(Textos& textos, const Sentencia& s, std::int32_t sin_codigo)
{
    if (s.entero(CCabecera) == 0)
        return 0;
    return s.es_nulo(CTercero) ? sin_codigo : textos.tercero(s.entero(CTercero));
}

// The kinds `p` reads, in order.
std::vector<const TipoDocumento*> tipos_leidos(const PeticionTallas& p)
{
    std::vector<const TipoDocumento*> r;
    const std::vector<CasillaTallas>& casillas = casillas_tallas(p.tipo);
    for (size_t i = 0; i < casillas.size(); ++i) {
        if (!p.documentos[i])
            continue;
        for (const QString& nombre : casillas[i].tipos) {
            const TipoDocumento& t = tipo_documento(nombre);
            if (!t.serie_b || vp().ModoBActivo)
                r.push_back(&t);
        }
    }
    return r;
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
    const std::vector<const TipoDocumento*> tipos = tipos_leidos(p);
    std::vector<Condiciones> condiciones(tipos.size());
    for (size_t k = 0; k < tipos.size(); ++k)
        condiciones_lineas(p, *tipos[k], condiciones[k]);

    ArticulosRango articulos(db, articulo.donde(), articulo.valores);
    // A narrow range has its articles' lines sought; any other is told apart here, line by line.
    if (!articulo.textos.isEmpty() && articulos.cuantos() <= ArticulosPorIndice)
        for (Condiciones& c : condiciones) {
            c.textos << QStringLiteral("l.%1 IN (SELECT a.%2 FROM %3 AS a%4)")
                            .arg(q(QStringLiteral("Articulo")), q(Referencia), q(Articulos), articulo.donde());
            c.valores << articulo.valores;
        }

    std::vector<QString> tablas;
    for (const TipoDocumento* t : tipos)
        tablas.push_back(t->lineas);
    AvanceLineas avance(db, tablas, progreso);

    const TipoDocumento* primero = tipos.empty() ? nullptr : tipos.front();
    Textos textos(db, primero ? primero->tabla_tercero : QStringLiteral("Clientes"));
    const std::int32_t sin_codigo = textos.nuevo(QStringLiteral(" -  ¡¡ NO EXISTE !! "));
    std::vector<double> sumas(size_t(articulos.cuantos()), 0.0);
    std::vector<bool> con_lineas(sumas.size(), false);
    std::vector<Linea> lineas;
    for (size_t k = 0; k < tipos.size(); ++k) {
        const TipoDocumento& t = *tipos[k];
        Sentencia s(db, sql_lineas(t, condiciones[k]));
        s.enlaza(condiciones[k].valores);
        // The lines of one document come together, and share its number, date and party.
        qint64 numero_previo = 0;
        std::int32_t texto_numero = -1, fecha = 0, tercero = 0;
        while (s.siguiente()) {
            avance.linea(s.entero(CFila));
            const int a = articulos.busca(s.texto_utf8(CArticulo));
            if (a < 0)
                continue;
            // A quantity counts as it is shown.
            const double c = redondea_como(s.real(CCantidad), Cantidades);
            sumas[size_t(a)] += c;
            r.cantidad += c;
            con_lineas[size_t(a)] = true;
            if (p.solo_subtotales)
                continue;
            const qint64 numero = s.entero(CNumero);
            if (numero != numero_previo || texto_numero < 0) {
                texto_numero = textos.nuevo(QString::number(numero));
                numero_previo = numero;
                fecha = s.entero(CCabecera) != 0 ? textos.fecha(s.texto_utf8(CFecha)) : 0;
                tercero = texto_tercero(textos, s, sin_codigo);
            }
            lineas.push_back({a, std::int32_t(k), numero, s.entero(CLinea), texto_numero, fecha, tercero,
                              textos.talla(s.texto_utf8(CTalla)), textos.talla(s.texto_utf8(CColor)), textos.cantidad(c),
                              textos.precio(s.real(CPrecio), moneda_precio(s))});
        }
        avance.tipo_leido();
    }

    std::stable_sort(lineas.begin(), lineas.end());
    r.lineas = int(lineas.size());
    r.filas.filas.reserve(lineas.size() + size_t(std::count(con_lineas.begin(), con_lineas.end(), true)));
    const auto fila = [&](std::initializer_list<std::reference_wrapper<const QString>> celdas) {
        QStringList f;
        f.reserve(qsizetype(celdas.size()));
        for (const QString& c : celdas)
            f.append(c);
        r.filas.filas.push_back(std::move(f));
    };
    const QString vacio;
    size_t i = 0;
    for (int a = 0; a < articulos.cuantos(); ++a) {
        for (; i < lineas.size() && lineas[i].articulo == a; ++i) {
            const Linea& l = lineas[i];
            fila({tipos[size_t(l.tipo)]->nombre, textos[l.texto_numero], textos[l.fecha], textos[l.tercero], articulos.texto(a),
                  textos[l.talla], textos[l.color], textos[l.cantidad], textos[l.precio]});
        }
        // A sale and its return add up to nothing: no subtotal then.
        const double suma = redondea_como(sumas[size_t(a)], Cantidades);
        if (con_lineas[size_t(a)] && suma != 0) {
            r.subtotales.push_back(int(r.filas.filas.size()));
            const QString cantidad = textos[textos.cantidad(suma)];  // the pool may grow
            fila({TextoSubtotalArticulo, vacio, vacio, vacio, articulos.texto(a), vacio, vacio, cantidad, vacio});
        }
    }
    r.suma = formatea(r.cantidad, Cantidades);
    r.contador = QStringLiteral("Documentos listados: ") + QString::number(r.lineas);
    avance.fin();
    return r;
}

}  // namespace tpv
