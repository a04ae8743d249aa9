#include "rules/informes/lineas_tallas.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/lectura_lineas.h"
#include "rules/documentos/tipos_documento.h"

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

// The size and colour ranges on the alias `l` (lines), added to the article's.
void condiciones_lineas(const PeticionTallas& p, Condiciones& c)
{
    const QString intercalacion = QStringLiteral(" COLLATE ") + QString::fromLatin1(NombreIntercalacion);
    for (const auto& [fila, campo] : {std::pair{RangoTalla, QStringLiteral("Talla")}, std::pair{RangoColor, QStringLiteral("Color")}}) {
        const RangoTallas& r = p.rangos[fila];
        if (r.activo)
            c.entre(QStringLiteral("COALESCE(l.%1, '')").arg(q(campo)) + intercalacion, r.desde, r.hasta);
    }
}

// The party and date ranges on the alias `h` (a header of `t`).
Condiciones condiciones_cabecera(const PeticionTallas& p, const TipoDocumento& t)
{
    Condiciones c;
    if (p.rangos[RangoTercero].activo) {
        const double desde = numero_limite(p, RangoTercero, true);
        c.entre(QStringLiteral("h.") + q(t.campo_tercero), desde, numero_limite(p, RangoTercero, false));
    }
    if (p.rangos[RangoFecha].activo) {
        // Dates may be kept with a time: the last day counts whole.
        c.textos << QStringLiteral("h.%1 >= ? AND h.%1 < ?").arg(q(QStringLiteral("Fecha")));
        c.valores << texto_fecha_sql(fecha_limite(p, true)) << texto_fecha_sql(fecha_limite(p, false).addDays(1));
    }
    return c;
}

// ------------------------------------------------------------------ shared texts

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
    // The slot of a price `precio` is soon asked for, asked for from memory now: a million lines
    // hold thousands of distinct prices.
    void anticipa_precio(double p, int moneda) const { precios_[size_t(moneda)].anticipa(p); }
    // The party's code and name, looked up once per code by one statement; a code not on file
    // says so.
    std::int32_t tercero(qint64 codigo)
    {
        return de(terceros_, codigo, [&] {
            if (!nombre_)
                nombre_ = std::make_unique<Sentencia>(db_, sql_tercero_);
            nombre_->enlaza(0, codigo);
            const QString nombre = nombre_->siguiente() ? formatea(nombre_->valor(0)) : QStringLiteral(" ¡¡ NO EXISTE !! ");
            nombre_->reinicia();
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
    std::unique_ptr<Sentencia> nombre_;
    std::vector<QString> pool_;
    TablaPlana<std::string> fechas_, tallas_;
    TablaPlana<double> cantidades_;
    std::array<TablaPlana<double>, 3> precios_;  // by currency: none, pesetas, euros
    TablaPlana<qint64> terceros_;
};

// ------------------------------------------------------------------ the lines of one kind

// The columns of each kind's lines, in order.
enum ColumnaLinea { CArticulo, CNumero, CLinea, CCantidad, CPrecio, CIva, CTalla, CColor, CFila };

// One kind's lines as the file keeps them, without their header, with the fields of a ticket's
// price (see `Importes`); with bounds on the headers (`cabecera`, on the alias `h`) only the
// lines of the headers within them, sought through the headers' indexes.
QString sql_lineas(const TipoDocumento& t, const Condiciones& lineas, const Condiciones& cabecera)
{
    Condiciones c = lineas;
    if (!cabecera.textos.isEmpty()) {
        c.textos << QStringLiteral("l.%1 IN (SELECT h.%1 FROM %2 AS h%3)").arg(q(QStringLiteral("Numero")), q(t.cabecera), cabecera.donde());
        c.valores << cabecera.valores;
    }
    return QStringLiteral("SELECT l.%1, l.%2, l.%3, l.%4, l.%5, l.%6, l.%7, l.%8, l.rowid FROM %9 AS l")
               .arg(q(QStringLiteral("Articulo")), q(QStringLiteral("Numero")), q(QStringLiteral("Linea")),
                    q(QStringLiteral("Cantidad")), q(QStringLiteral("Precio")), q(QStringLiteral("IVA")),
                    q(QStringLiteral("Talla")), q(QStringLiteral("Color")), q(t.lineas)) +
           c.donde();
}

// The values the lines' query binds, in order: those of `sql_lineas`.
QVariantList valores_lineas(const Condiciones& lineas, const Condiciones& cabecera)
{
    return lineas.valores + cabecera.valores;
}

// The columns of each kind's headers, in order; the last tells whether it meets the bounds.
enum ColumnaCabecera { HNumero, HFecha, HMoneda, HTercero, HLista };

QString sql_cabeceras(const TipoDocumento& t, const Condiciones& c, const QString& donde)
{
    const QString lista = c.textos.isEmpty() ? QStringLiteral("1") : c.textos.join(QStringLiteral(" AND "));
    return QStringLiteral("SELECT h.%1, h.%2, h.%3, h.%4, (%5) FROM %6 AS h")
               .arg(q(QStringLiteral("Numero")), q(QStringLiteral("Fecha")), q(QStringLiteral("Moneda")), q(t.campo_tercero),
                    lista, q(t.cabecera)) +
           donde;
}

// A document's header as its lines need it: its date by its place among the shared texts, its
// party's code, the currency whose decimals its prices take, and whether its lines are listed.
struct Cabecera {
    qint64 tercero = 0;
    std::int32_t fecha = 0;
    std::int8_t moneda = 0;
    bool existe = false;       // a line whose header is gone has no date, party or currency
    bool sin_tercero = false;  // no party kept
    bool lista = false;
};

// One kind's headers (see `Cabeceras`): with bounds only those within them are read; a line of
// any other is not read (see `sql_lineas`), or is found with none and left out, as every bound
// compares a field of the header, which is then NULL.
Cabeceras<Cabecera> lee_cabeceras(const QSqlDatabase& db, const TipoDocumento& t, const Condiciones& c, bool buscadas,
                                  Textos& textos)
{
    Cabecera sin;
    sin.lista = c.textos.isEmpty();
    ConsultaCabeceras consulta;
    consulta.todas = sql_cabeceras(t, c, c.donde());
    consulta.valores_todas = c.valores + c.valores;
    consulta.una = sql_cabeceras(t, c, QStringLiteral(" WHERE h.%1 = ?").arg(q(QStringLiteral("Numero"))));
    consulta.valores_una = c.valores;
    return Cabeceras<Cabecera>(db, consulta, sin, buscadas, [&textos](const Sentencia& s) {
        Cabecera h;
        h.existe = true;
        h.lista = s.entero(HLista) != 0;
        if (!h.lista)
            return h;
        h.fecha = textos.fecha(s.texto_utf8(HFecha));
        const qint64 moneda = s.entero(HMoneda);
        h.moneda = std::int8_t(moneda == Pesetas || moneda == Euros ? moneda : 0);
        h.sin_tercero = s.es_nulo(HTercero);
        h.tercero = s.entero(HTercero);
        return h;
    });
}

// A document met while reading, once for its lines: its kind (its place among those read), its
// number, its date and party by their place in the pool, the currency whose decimals its
// prices take, and the place of its first line among the lines read (its lines follow it up to
// the next document's first).
struct Documento {
    qint64 numero;
    std::int32_t fecha, tercero;
    std::int32_t primera;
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

// A line read, taken some lines later (see `Adelanto`).
struct LineaLeida {
    std::string codigo;
    size_t clave = 0;  // the code's hash
    Cabecera cabecera;
    qint64 numero = 0;
    std::int32_t articulo = -1;  // its place, once looked at
    std::int32_t linea = 0, talla = 0, color = 0;
    double cantidad = 0, precio = 0;  // the quantity as shown, the price as worked out
};

// The rows of the list, each cell's text made when it is asked for from the compact rows and
// the shared texts.
class FilasTallas : public OrigenFilas {
public:
    FilasTallas(VectorFilas<Linea> lineas, VectorFilas<std::int32_t> orden, VectorFilas<Documento> documentos,
                std::vector<QString> textos, TextosArticulos articulos, QStringList tipos)
        : lineas_(std::move(lineas)), orden_(std::move(orden)), documentos_(std::move(documentos)), textos_(std::move(textos)),
          articulos_(std::move(articulos)), tipos_(std::move(tipos))
    {
    }

    int filas() const override { return int(orden_.size()); }
    QString celda(int fila, int columna) const override
    {
        const Linea& l = lineas_[size_t(orden_[size_t(fila)])];
        if (columna < 4) {
            if (l.documento == Linea::Subtotal)
                return columna == 0 ? TextoSubtotalArticulo : QString();
            const Documento& d = documentos_[size_t(l.documento)];
            switch (columna) {
            case 0: return tipos_.at(d.tipo);
            case 1: return QString::number(d.numero);
            case 2: return textos_[size_t(d.fecha)];
            default: return textos_[size_t(d.tercero)];
            }
        }
        switch (columna) {
        case 4: return articulos_[size_t(l.articulo)];
        case 5: return textos_[size_t(l.talla)];
        case 6: return textos_[size_t(l.color)];
        case 7: return textos_[size_t(l.cantidad)];
        case 8: return textos_[size_t(l.precio)];
        default: return {};
        }
    }

private:
    VectorFilas<Linea> lineas_;
    VectorFilas<std::int32_t> orden_;  // row -> line
    VectorFilas<Documento> documentos_;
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
        condiciones[k] = condiciones_cabecera(p, *tipos[k]);

    ArticulosRango articulos(db, articulo.donde(), articulo.valores);
    // A narrow range has its articles' lines sought, and their headers; any other is told apart
    // here, line by line.
    const bool buscadas = !articulo.textos.isEmpty() && articulos.cuantos() <= ArticulosPorIndice;
    Condiciones lineas_leidas;
    condiciones_lineas(p, lineas_leidas);
    if (buscadas) {
        lineas_leidas.textos << QStringLiteral("l.%1 IN (SELECT a.%2 FROM %3 AS a%4)")
                                    .arg(q(QStringLiteral("Articulo")), q(Referencia), q(Articulos), articulo.donde());
        lineas_leidas.valores << articulo.valores;
    }

    // Progress follows the lines as they are kept, weighed by each kind's size.
    std::vector<QString> tablas;
    for (const TipoDocumento* t : tipos)
        tablas.push_back(t->lineas);
    AvanceLineas avance(db, tablas, progreso);

    const TipoDocumento* primero = tipos.empty() ? nullptr : tipos.front();
    Textos textos(db, primero ? primero->tabla_tercero : QStringLiteral("Clientes"));
    const std::int32_t sin_codigo = textos.nuevo(QStringLiteral(" -  ¡¡ NO EXISTE !! "));
    // By article, what its lines add up to as they are read: all of it at one place, as the lines
    // meet the articles out of any order.
    struct PorArticulo {
        double suma = 0;
        std::int32_t lineas = 0;  // lines kept
        bool con_lineas = false;
    };
    std::vector<PorArticulo> por_articulo(size_t(articulos.cuantos()));
    VectorFilas<Documento> documentos;
    VectorFilas<Linea> lineas;
    // Every line of the file is a row unless a range narrows them: room for them all at once.
    if (!p.solo_subtotales && articulo.textos.isEmpty())
        lineas.reserve(size_t(avance.total()) + por_articulo.size());  // and the subtotals
    for (size_t k = 0; k < tipos.size(); ++k) {
        const TipoDocumento& t = *tipos[k];
        Cabeceras<Cabecera> cabeceras = lee_cabeceras(db, t, condiciones[k], buscadas, textos);
        if (!p.solo_subtotales)
            documentos.reserve(documentos.size() + cabeceras.cuantas());
        Sentencia s(db, sql_lineas(t, lineas_leidas, condiciones[k]));
        s.enlaza(valores_lineas(lineas_leidas, condiciones[k]));
        Importes importes(db, t, {CCantidad, CPrecio, -1, CIva, CFila});  // no discount: the price alone
        // The lines of one document come together, and share its number, date and party.
        qint64 numero_previo = 0;
        std::int32_t documento = -1;
        const auto toma = [&](const LineaLeida& x) {
            const int a = x.articulo;
            if (a < 0)
                return;
            PorArticulo& pa = por_articulo[size_t(a)];
            pa.suma += x.cantidad;
            r.cantidad += x.cantidad;
            pa.con_lineas = true;
            if (p.solo_subtotales)
                return;
            if (documento < 0 || x.numero != numero_previo) {
                const Cabecera& c = x.cabecera;
                const std::int32_t tercero = !c.existe ? 0 : c.sin_tercero ? sin_codigo : textos.tercero(c.tercero);
                documentos.push_back({x.numero, c.fecha, tercero, std::int32_t(lineas.size()), std::int16_t(k), c.moneda});
                documento = std::int32_t(documentos.size() - 1);
                numero_previo = x.numero;
            }
            ++pa.lineas;
            lineas.push_back({documento, a, x.linea, x.talla, x.color, textos.cantidad(x.cantidad),
                              textos.precio(x.precio, documentos.back().moneda)});
        };
        lee_lineas<LineaLeida>(s, {CArticulo, CNumero, CFila}, cabeceras, articulos, avance, [&](LineaLeida& x) {
            // A quantity counts as it is shown.
            x.cantidad = redondea_como(s.real(CCantidad), Cantidades);
            if (p.solo_subtotales)
                return;
            x.linea = std::int32_t(s.entero(CLinea));
            x.talla = textos.talla(s.texto_utf8(CTalla));
            x.color = textos.talla(s.texto_utf8(CColor));
            // A ticket keeps its price with tax; the listing shows it without.
            x.precio = importes.precio(s);
        }, toma, [&](LineaLeida& x) {
            // Its article's place, and what it adds to, asked for from memory now.
            x.articulo = articulos.busca(x.codigo, x.clave);
            if (x.articulo < 0)
                return;
            __builtin_prefetch(&por_articulo[size_t(x.articulo)]);
            if (!p.solo_subtotales)
                textos.anticipa_precio(x.precio, x.cabecera.moneda);
        });
        avance.tipo_leido();
    }

    r.lineas = int(lineas.size());
    // A sale and its return add up to nothing: no subtotal then.
    std::vector<std::int32_t> subtotal(por_articulo.size(), -1);  // the subtotal's quantity, by article
    for (size_t a = 0; a < por_articulo.size(); ++a) {
        const double suma = redondea_como(por_articulo[a].suma, Cantidades);
        if (por_articulo[a].con_lineas && suma != 0)
            subtotal[a] = textos.cantidad(suma);
    }
    // The rows article by article, as places among the lines: each article's lines, then its
    // subtotal (which join the lines, after them). Going through the documents in the order their
    // lines take within an article puts each article's lines in that order; the lines of one
    // document in their line order, which they are read in but for a file written otherwise.
    std::vector<std::int32_t> inicio(por_articulo.size() + 1, 0);
    for (size_t a = 0; a < por_articulo.size(); ++a)
        inicio[a + 1] = inicio[a] + por_articulo[a].lineas + (subtotal[a] >= 0 ? 1 : 0);
    VectorFilas<std::int32_t> orden(size_t(inicio.back()));
    std::vector<std::int32_t> rango(documentos.size());  // equal for the entries of one document
    {
        const std::vector<std::int32_t> en_orden = documentos_en_orden(documentos);
        std::vector<std::int32_t> sitio(inicio.begin(), inicio.end() - 1);
        std::int32_t r_actual = -1;
        for (size_t j = 0; j < en_orden.size(); ++j) {
            const Documento& d = documentos[size_t(en_orden[j])];
            if (j == 0 || d.numero != documentos[size_t(en_orden[j - 1])].numero || d.tipo != documentos[size_t(en_orden[j - 1])].tipo)
                ++r_actual;
            rango[size_t(en_orden[j])] = r_actual;
            const size_t ultima = size_t(en_orden[j]) + 1 < documentos.size() ? size_t(documentos[size_t(en_orden[j]) + 1].primera) : lineas.size();
            for (size_t i = size_t(d.primera); i < ultima; ++i)
                orden[size_t(sitio[size_t(lineas[i].articulo)]++)] = std::int32_t(i);
        }
    }
    const auto antes = [&](std::int32_t i, std::int32_t j) {
        const Linea& x = lineas[size_t(i)];
        const Linea& y = lineas[size_t(j)];
        const std::int32_t rx = rango[size_t(x.documento)], ry = rango[size_t(y.documento)];
        return rx != ry ? rx < ry : x.linea < y.linea;
    };
    for (size_t a = 0; a < por_articulo.size(); ++a) {
        const auto desde = orden.begin() + inicio[a], hasta = desde + por_articulo[a].lineas;
        if (!std::is_sorted(desde, hasta, antes))
            std::stable_sort(desde, hasta, antes);
        if (subtotal[a] >= 0) {
            orden[size_t(inicio[a + 1] - 1)] = std::int32_t(lineas.size());
            lineas.push_back({Linea::Subtotal, std::int32_t(a), 0, 0, 0, subtotal[a], 0});
            r.subtotales.push_back(inicio[a + 1] - 1);
        }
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
