#include "rules/lineas_tallas.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/conversiones.h"
#include "rules/lectura_lineas.h"
#include "rules/tipos_documento.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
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
            {TipoFacturasProForma, false, {TipoFacturasProForma}},
            {TipoPedidosClientes, false, {TipoPedidosClientes}},
            {QStringLiteral("Albaranes"), true, {TipoAlbaranesVenta}},
            {QStringLiteral("Facturas"), true, {TipoFacturasVenta, TipoNotasVenta}},
            {QStringLiteral("Tickets"), true, {QString::fromLatin1(TipoTickets)}}};
}

std::vector<CasillaTallas> casillas_compras()
{
    return {{TipoPedidosProveedores, false, {TipoPedidosProveedores}},
            {TipoAlbaranesCompra, true, {TipoAlbaranesCompra}},
            {TipoFacturasCompra, true, {TipoFacturasCompra, TipoNotasCompra}}};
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
    // The pool, for the rows made from it once the reading is over.
    std::vector<QString> suelta() { return std::move(pool_); }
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
    template <typename Tabla, typename Clave, typename Hacer>
    std::int32_t de(Tabla& hechos, const Clave& clave, Hacer hacer)
    {
        return hechos.busca(clave, [&] { return nuevo(hacer()); });
    }

    QSqlDatabase db_;
    QString sql_tercero_;
    std::vector<QString> pool_;
    TablaPlana<std::string> fechas_, tallas_;
    TablaPlana<double> cantidades_;
    std::array<TablaPlana<double>, 3> precios_;  // by currency: none, pesetas, euros
    TablaPlana<qint64> terceros_;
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

// A document met while reading, once for its lines: its kind (its place among those read), its
// number, and its date and party by their place in the pool. A line's price takes the decimals
// of its document's currency.
struct Documento {
    qint64 numero;
    std::int32_t fecha, tercero;
    std::int16_t tipo;
    std::int8_t moneda;
};

// A row of the list in its compact form: a line read (its document, its article's place, its
// line number, and its other texts by their place in the pool), or an article's subtotal.
struct Linea {
    std::int32_t documento;  // a subtotal row has none
    std::int32_t articulo;
    std::int32_t linea;
    std::int32_t talla, color, cantidad, precio;

    static constexpr std::int32_t Subtotal = -1;
};

// Each document's rank in the order its lines are listed within an article: by kind in the
// order read, newest document first; a document met twice (its lines not kept together) ranks
// once, so that its lines stay together.
std::vector<std::int32_t> rangos(const std::vector<Documento>& documentos)
{
    std::vector<std::int32_t> orden(documentos.size());
    std::iota(orden.begin(), orden.end(), 0);
    const auto antes = [&](std::int32_t x, std::int32_t y) {
        const Documento& a = documentos[size_t(x)];
        const Documento& b = documentos[size_t(y)];
        return a.tipo != b.tipo ? a.tipo < b.tipo : a.numero > b.numero;
    };
    std::sort(orden.begin(), orden.end(), antes);
    std::vector<std::int32_t> rango(documentos.size());
    std::int32_t r = 0;
    for (size_t i = 0; i < orden.size(); ++i) {
        if (i > 0 && antes(orden[i - 1], orden[i]))
            ++r;
        rango[size_t(orden[i])] = r;
    }
    return rango;
}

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

// The rows of the list, each cell's text made when it is asked for from the compact rows and
// the shared texts.
class FilasTallas : public OrigenFilas {
public:
    FilasTallas(std::vector<Linea> lineas, std::vector<std::int32_t> orden, std::vector<Documento> documentos,
                std::vector<QString> textos, TextosArticulos articulos, QStringList tipos)
        : lineas_(std::move(lineas)), orden_(std::move(orden)), documentos_(std::move(documentos)), textos_(std::move(textos)),
          articulos_(std::move(articulos)), tipos_(std::move(tipos))
    {
    }

    int filas() const override { return int(orden_.size()); }
    QString celda(int fila, int columna) const override
    {
        const Linea& l = lineas_[size_t(orden_[size_t(fila)])];
        if (l.documento == Linea::Subtotal && columna < 4)
            return columna == 0 ? TextoSubtotalArticulo : QString();
        const Documento& d = documentos_[size_t(l.documento == Linea::Subtotal ? 0 : l.documento)];
        switch (columna) {
        case 0: return tipos_.at(d.tipo);
        case 1: return QString::number(d.numero);
        case 2: return textos_[size_t(d.fecha)];
        case 3: return textos_[size_t(d.tercero)];
        case 4: return articulos_[size_t(l.articulo)];
        case 5: return textos_[size_t(l.talla)];
        case 6: return textos_[size_t(l.color)];
        case 7: return textos_[size_t(l.cantidad)];
        case 8: return textos_[size_t(l.precio)];
        default: return {};
        }
    }

private:
    std::vector<Linea> lineas_;
    std::vector<std::int32_t> orden_;  // row -> line
    std::vector<Documento> documentos_;
    std::vector<QString> textos_;
    TextosArticulos articulos_;
    QStringList tipos_;
};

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
    // "Documento" holds the longest kind's name ("Presupuestos de Venta", "Pedidos a Proveedores")
    // whole, in the list's Courier 9 on screen, in print and in the text file's characters.
    return {{QStringLiteral("Documento"), 2500},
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

    // Progress follows the lines as they are kept, weighed by each kind's size.
    std::vector<QString> tablas;
    for (const TipoDocumento* t : tipos)
        tablas.push_back(t->lineas);
    AvanceLineas avance(db, tablas, progreso);

    const TipoDocumento* primero = tipos.empty() ? nullptr : tipos.front();
    Textos textos(db, primero ? primero->tabla_tercero : QStringLiteral("Clientes"));
    const std::int32_t sin_codigo = textos.nuevo(QStringLiteral(" -  ¡¡ NO EXISTE !! "));
    std::vector<double> sumas(size_t(articulos.cuantos()), 0.0);
    std::vector<bool> con_lineas(sumas.size(), false);
    std::vector<std::int32_t> por_articulo(sumas.size(), 0);  // lines kept, by article
    std::vector<Documento> documentos;
    std::vector<Linea> lineas;
    // Every line of the file is a row unless a range narrows them: room for them all at once.
    if (!p.solo_subtotales && articulo.textos.isEmpty())
        lineas.reserve(size_t(avance.total()) + sumas.size());  // and the subtotals
    for (size_t k = 0; k < tipos.size(); ++k) {
        const TipoDocumento& t = *tipos[k];
        Sentencia s(db, sql_lineas(t, condiciones[k]));
        s.enlaza(condiciones[k].valores);
        // The lines of one document come together, and share its number, date and party.
        qint64 numero_previo = 0;
        bool leida = false;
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
            if (numero != numero_previo || !leida) {
                leida = true;
                numero_previo = numero;
                const std::int32_t fecha = s.entero(CCabecera) != 0 ? textos.fecha(s.texto_utf8(CFecha)) : 0;
                documentos.push_back({numero, fecha, texto_tercero(textos, s, sin_codigo), std::int16_t(k),
                                      std::int8_t(moneda_precio(s))});
            }
            ++por_articulo[size_t(a)];
            lineas.push_back({std::int32_t(documentos.size() - 1), a, std::int32_t(s.entero(CLinea)),
                              textos.talla(s.texto_utf8(CTalla)), textos.talla(s.texto_utf8(CColor)), textos.cantidad(c),
                              textos.precio(s.real(CPrecio), documentos.back().moneda)});
        }
        avance.tipo_leido();
    }

    r.lineas = int(lineas.size());
    // A sale and its return add up to nothing: no subtotal then.
    std::vector<std::int32_t> subtotal(sumas.size(), -1);  // the subtotal's quantity, by article
    for (size_t a = 0; a < sumas.size(); ++a) {
        const double suma = redondea_como(sumas[a], Cantidades);
        if (con_lineas[a] && suma != 0)
            subtotal[a] = textos.cantidad(suma);
    }
    // The subtotal rows join the lines, after them.
    for (size_t a = 0; a < sumas.size(); ++a)
        if (subtotal[a] >= 0)
            lineas.push_back({Linea::Subtotal, std::int32_t(a), 0, 0, 0, subtotal[a], 0});
    // The rows article by article, as places among the lines: each article's lines (put where
    // they go in one pass, in the order read), then its subtotal; then the lines of each article,
    // a few, put in their order.
    std::vector<std::int32_t> inicio(sumas.size() + 1, 0);
    for (size_t a = 0; a < sumas.size(); ++a)
        inicio[a + 1] = inicio[a] + por_articulo[a] + (subtotal[a] >= 0 ? 1 : 0);
    std::vector<std::int32_t> orden(lineas.size());
    {
        std::vector<std::int32_t> sitio(inicio.begin(), inicio.end() - 1);
        for (size_t i = 0; i < lineas.size(); ++i)
            orden[size_t(sitio[size_t(lineas[i].articulo)]++)] = std::int32_t(i);
    }
    const std::vector<std::int32_t> rango = rangos(documentos);
    const auto antes = [&](std::int32_t i, std::int32_t j) {
        const Linea& x = lineas[size_t(i)];
        const Linea& y = lineas[size_t(j)];
        const std::int32_t rx = rango[size_t(x.documento)], ry = rango[size_t(y.documento)];
        return rx != ry ? rx < ry : x.linea < y.linea;
    };
    for (size_t a = 0; a < sumas.size(); ++a) {
        const auto desde = orden.begin() + inicio[a];
        std::stable_sort(desde, desde + por_articulo[a], antes);
        if (subtotal[a] >= 0)
            r.subtotales.push_back(inicio[a + 1] - 1);
    }
    QStringList nombres;
    for (const TipoDocumento* t : tipos)
        nombres << t->nombre;
    r.filas.origen = std::make_shared<FilasTallas>(std::move(lineas), std::move(orden), std::move(documentos), textos.suelta(), articulos.suelta(), std::move(nombres));
    r.suma = formatea(r.cantidad, Cantidades);
    r.contador = QStringLiteral("Documentos listados: ") + QString::number(r.lineas);
    avance.fin();
    return r;
}

}  // namespace tpv
