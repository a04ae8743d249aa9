#include "rules/informes/ventas_compras.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/documentos/lectura_lineas.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/impresos/textos_salida.h"
#include "rules/documentos/tipos_documento.h"

#include <QVariantList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>

namespace tpv {

namespace {

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

[[noreturn]] void rechaza(const QString& texto)
{
    throw ErrorTPV(ErrorVentasLimite, texto);
}

// A typed code bound as the whole number it must be; `que` names it in the refusal.
qint64 codigo_limite(const QString& texto, const QString& que)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        rechaza(QStringLiteral("\"%1\" no es un %2 válido.").arg(texto, que));
    return v;
}

QDate fecha_limite(const QString& texto)
{
    const std::optional<QDate> d = lee_fecha(texto);
    if (!d || !d->isValid())
        rechaza(QStringLiteral("\"%1\" no es una fecha válida.").arg(texto));
    return *d;
}

// The kinds read, in their order within an article.
std::vector<const TipoDocumento*> tipos_leidos(bool venta)
{
    std::vector<const TipoDocumento*> r;
    if (venta)
        r.push_back(&tipo_documento(QString::fromLatin1(TipoTickets)));
    r.push_back(&tipo_documento(venta ? TipoAlbaranesVenta : TipoAlbaranesCompra));
    r.push_back(&tipo_documento(venta ? TipoFacturasVenta : TipoFacturasCompra));
    if (vp().ModoBActivo)
        r.push_back(&tipo_documento(venta ? TipoNotasVenta : TipoNotasCompra));
    return r;
}

// The article field a family-like range runs over, from the catalogue; a text field compares as
// text, every other as a whole number.
struct CampoArticulo {
    QString nombre;
    bool texto = true;
};

CampoArticulo campo_articulo(const QString& modelo)
{
    if (modelo.isEmpty())
        return {QStringLiteral("Referencia"), true};
    const Tabla* a = catalogo().tabla(QStringLiteral("Articulos"));
    const Campo* c = a ? a->campo(modelo) : nullptr;
    if (!c)
        rechaza(QStringLiteral("Los artículos no tienen el campo \"%1\".").arg(modelo));
    return {c->nombre, c->tipo == TipoCampo::Texto || c->tipo == TipoCampo::Memo};
}

// Where the bounds go: the article range on the articles read (alias `a`), the party and date
// ranges on each kind's headers (`h`).
struct Limites {
    QString articulo;  // "" or " WHERE ..."
    QVariantList valores_articulo;
    QString cabeceras;  // " AND ..." each
    QVariantList valores_cabeceras;
};

// Every bound checked and typed before anything is read, so that a bad one lists nothing.
Limites limites(const PeticionVentas& p)
{
    const bool venta = es_informe_ventas(p.tipo);
    Limites l;
    if (p.articulo.activo) {
        const CampoArticulo ca = campo_articulo(p.modelo);
        l.articulo = QStringLiteral(" WHERE a.%1 BETWEEN ? AND ?").arg(q(ca.nombre));
        if (ca.texto) {
            l.valores_articulo << p.articulo.desde << p.articulo.hasta;
        } else {
            const QString que = QStringLiteral("código de ") + ca.nombre.toLower();
            l.valores_articulo << codigo_limite(p.articulo.desde, que) << codigo_limite(p.articulo.hasta, que);
        }
    }
    if (p.tercero.activo) {
        const QString que = venta ? QStringLiteral("código de cliente") : QStringLiteral("código de proveedor");
        l.cabeceras += QStringLiteral(" AND h.%1 BETWEEN ? AND ?").arg(q(venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor")));
        l.valores_cabeceras << codigo_limite(p.tercero.desde, que) << codigo_limite(p.tercero.hasta, que);
    }
    if (p.fecha.activo) {
        // Both days whole, whether the header keeps a time or not.
        l.cabeceras += QStringLiteral(" AND h.\"Fecha\" >= ? AND h.\"Fecha\" < ?");
        l.valores_cabeceras << texto_fecha_sql(fecha_limite(p.fecha.desde))
                         << texto_fecha_sql(fecha_limite(p.fecha.hasta).addDays(1));
    }
    return l;
}

// Columns of each kind's lines, in order.
enum { CArt, CNum, CCan, CPre, CCos, CDes, CIva, CFila };

// One kind's lines as the file keeps them, without their header, with the fields of their price
// and amount (see `Importes`); `condiciones` on them alone, then with bounds on the headers
// (`cabeceras`, " AND ..." on the alias `h`) only the lines of the headers within them, sought
// through the headers' indexes (a month's lines, not the file's).
QString sql_lineas(const TipoDocumento& t, const QString& condiciones, const QString& cabeceras)
{
    QString sql = QStringLiteral("SELECT l.\"Articulo\", l.\"Numero\", l.\"Cantidad\", l.\"Precio\", l.\"Coste\", l.\"Descuento\", "
                                 "l.\"IVA\", l.rowid FROM %1 AS l WHERE 1")
                      .arg(q(t.lineas));
    sql += condiciones;
    if (!cabeceras.isEmpty())
        sql += QStringLiteral(" AND l.\"Numero\" IN (SELECT h.\"Numero\" FROM %1 AS h WHERE 1%2)").arg(q(t.cabecera), cabeceras);
    const EnlaceInclusion& enlace = *tipo_documento(QString::fromLatin1(TipoTickets)).guarda.enlace;
    if (t.nombre == enlace.tipo_incluyente) {
        // An invoice that took tickets in: its lines are those tickets' sales.
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 AS E WHERE E.%2 = l.\"Numero\")")
                   .arg(q(enlace.tabla), q(enlace.campo_incluyente));
    }
    return sql;
}

// Columns of each kind's headers, in order; the last tells whether the header's lines are listed.
enum { HNum, HFec, HTer, HMon, HLista };

// One kind's headers with, for each, whether it meets `condiciones` (on the alias `h`) and is no
// counter-ticket; `donde` narrows the headers read (" WHERE ..."), the rest are read whole.
QString sql_cabeceras(const TipoDocumento& t, bool venta, const QString& condiciones, const QString& donde)
{
    QString lista = QStringLiteral("1") + condiciones;
    if (t.guarda.enlace) {
        // The counter-ticket of an invoiced ticket: marked, listed by no invoice.
        const EnlaceInclusion& enlace = *t.guarda.enlace;
        lista += QStringLiteral(" AND NOT (IFNULL(h.%1, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM %2 AS E WHERE E.%3 = h.\"Numero\"))")
                     .arg(q(t.guarda.marca), q(enlace.tabla), q(enlace.campo_documento));
    }
    return QStringLiteral("SELECT h.\"Numero\", h.\"Fecha\", h.%1, h.\"Moneda\", (%2) FROM %3 AS h")
               .arg(q(venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor")), lista, q(t.cabecera)) +
           donde;
}

// A document met while reading, once for its lines: its kind (its place among those read), its
// number, its date and party by their place among the shared texts, its currency, and the place
// of its first line among the lines read (its lines follow it up to the next document's first).
struct Documento {
    qint64 numero;
    std::int32_t fecha, tercero;
    std::int32_t primera;
    std::int16_t tipo;
    std::int8_t moneda;
};

// "dd-mm-yyyy" of a stored ISO date ("yyyy-MM-dd", with or without a time); "" for none.
QString fecha_mostrada(std::string_view iso)
{
    if (iso.size() < 10)
        return {};
    QString r(10, Qt::Uninitialized);
    const char* s = iso.data();
    const char orden[] = {s[8], s[9], '-', s[5], s[6], '-', s[0], s[1], s[2], s[3]};
    for (int i = 0; i < 10; ++i)
        r[i] = QLatin1Char(orden[i]);
    return r;
}

// Texts made once per distinct date and party and named by their place in one pool: a million
// lines hold a few thousand of them, and the rows made from them share the pool's texts.
class Textos {
public:
    Textos() { nuevo(QString()); }  // 0: the empty text

    std::vector<QString> suelta() { return std::move(pool_); }
    std::int32_t nuevo(QString texto)
    {
        pool_.push_back(std::move(texto));
        return std::int32_t(pool_.size() - 1);
    }
    // Headers come mostly in date order: one date follows itself many times.
    std::int32_t fecha(std::string_view iso)
    {
        if (iso != ultima_fecha_) {
            ultima_fecha_.assign(iso);
            ultimo_texto_ = fechas_.busca(iso, [&] { return nuevo(fecha_mostrada(iso)); });
        }
        return ultimo_texto_;
    }
    template <typename Hacer>
    std::int32_t tercero(qint64 codigo, Hacer hacer)
    {
        return terceros_.busca(codigo, [&] { return nuevo(hacer()); });
    }

private:
    std::vector<QString> pool_;
    TablaPlana<std::string> fechas_;
    std::string ultima_fecha_ = std::string(1, '\0');  // none yet: no stored date is this
    std::int32_t ultimo_texto_ = 0;
    TablaPlana<qint64> terceros_;
};

// A document's header as its lines need it: whether they are listed, the date by its place
// among the shared texts, the party's code and the currency.
struct Cabecera {
    qint64 tercero = 0;
    std::int32_t fecha = 0;
    std::int8_t moneda = 0;
    bool sin_tercero = true;  // no party kept
    bool lista = false;
};

// One kind's headers (see `Cabeceras`): with bounds only those within them are read; a line of
// any other is not read (see `sql_lineas`), or is found with none and left out, as every bound
// compares a field of the header, which is then NULL.
Cabeceras<Cabecera> lee_cabeceras(const QSqlDatabase& db, const TipoDocumento& t, bool venta, const Limites& limite, bool buscadas,
                                  int principal, Textos& textos)
{
    const QString& condiciones = limite.cabeceras;
    const QVariantList& valores = limite.valores_cabeceras;
    Cabecera sin;
    sin.lista = condiciones.isEmpty();
    sin.fecha = textos.fecha({});
    sin.moneda = std::int8_t(principal);
    ConsultaCabeceras consulta;
    consulta.todas = sql_cabeceras(t, venta, condiciones, condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE 1") + condiciones);
    consulta.valores_todas = condiciones.isEmpty() ? valores : valores + valores;
    consulta.una = sql_cabeceras(t, venta, condiciones, QStringLiteral(" WHERE h.\"Numero\" = ?"));
    consulta.valores_una = valores;
    return Cabeceras<Cabecera>(db, consulta, sin, buscadas, [&textos, principal](const Sentencia& s) {
        Cabecera c;
        c.lista = s.entero(HLista) != 0;
        if (!c.lista)
            return c;
        c.fecha = textos.fecha(s.texto_utf8(HFec));
        c.sin_tercero = s.es_nulo(HTer);
        c.tercero = s.entero(HTer);
        const qint64 moneda = s.entero(HMon);
        c.moneda = std::int8_t(moneda == 1 || moneda == 2 ? moneda : principal);
        return c;
    });
}

// A line read, taken some lines later (see `Adelanto`).
struct LineaLeida {
    std::string codigo;
    size_t clave = 0;  // the code's hash
    Cabecera cabecera;
    qint64 numero = 0;
    double cantidad = 0, precio = 0, importe = 0, coste = 0;  // as read
};

// A line in its compact form: its document and article by their place among those read, and its
// values rounded as shown (the unit price as kept). Its cost amount and margin follow from them
// and are worked out when they are asked for, and every number is written out then: a million
// lines hold hundreds of thousands of distinct amounts, and a table of their texts would cost
// more to fill than the view ever asks for.
struct Linea {
    std::int32_t documento;
    std::int32_t articulo;
    double cantidad, precio, importe, coste;  // coste: the unit cost
};

// An article's subtotal, its sums in the principal currency.
struct Subtotal {
    std::int32_t articulo;
    double cantidad, importe, coste, beneficio;
};

// The cost amount and margin of a line of a document kept in the currency `m`, rounded to it.
double importe_coste(const Linea& l, int m)
{
    return redondea_como(l.cantidad * l.coste, m);
}
double beneficio(const Linea& l, int m, double coste)
{
    return redondea_como(l.importe - coste, m);
}
double beneficio(const Linea& l, int m)
{
    return beneficio(l, m, importe_coste(l, m));
}

// The rows of the report, each cell's text made when it is asked for.
class FilasVentas : public OrigenFilas {
public:
    FilasVentas(bool venta, int principal, VectorFilas<Linea> lineas, std::vector<Subtotal> subtotales, VectorFilas<std::int32_t> orden,
                VectorFilas<Documento> documentos, std::vector<QString> textos, TextosArticulos articulos, QStringList tipos)
        : venta_(venta), principal_(principal), lineas_(std::move(lineas)), subtotales_(std::move(subtotales)), orden_(std::move(orden)),
          documentos_(std::move(documentos)), textos_(std::move(textos)), articulos_(std::move(articulos)), tipos_(std::move(tipos))
    {
    }

    int filas() const override { return int(orden_.size()); }
    QString celda(int fila, int columna) const override
    {
        const std::int32_t i = orden_[size_t(fila)];
        if (i < 0)
            return celda_subtotal(subtotales_[size_t(-1 - i)], columna);
        const Linea& l = lineas_[size_t(i)];
        const Documento& d = documentos_[size_t(l.documento)];
        const int m = d.moneda;
        switch (columna) {
        case 0: return tipos_.at(d.tipo);
        case 1: return QString::number(d.numero);
        case 2: return textos_[size_t(d.fecha)];
        case 3: return textos_[size_t(d.tercero)];
        case 4: return articulos_[size_t(l.articulo)];
        case 5: return formatea(l.cantidad, Cantidades);
        case 6: return formatea(l.precio, m);
        case 7: return formatea(l.importe, m);
        }
        if (!venta_)
            return {};
        switch (columna) {
        case 8: return formatea(l.coste, m);
        case 9: return formatea(importe_coste(l, m), m);
        case 10: return formatea(beneficio(l, m), m);
        default: return {};
        }
    }
    QVariant clave(int fila) const override
    {
        const std::int32_t i = orden_[size_t(fila)];
        if (i < 0)
            return {};
        const Documento& d = documentos_[size_t(lineas_[size_t(i)].documento)];
        return QVariantList{tipos_.at(d.tipo), d.numero};
    }

private:
    QString celda_subtotal(const Subtotal& s, int columna) const
    {
        switch (columna) {
        case 0: return TextoSubtotalArticulo;
        case 4: return articulos_[size_t(s.articulo)];
        case 5: return formatea(s.cantidad, Cantidades);
        case 7: return formatea(s.importe, principal_);
        case 9: return venta_ ? formatea(s.coste, principal_) : QString();
        case 10: return venta_ ? formatea(s.beneficio, principal_) : QString();
        default: return {};
        }
    }

    bool venta_;
    int principal_;
    VectorFilas<Linea> lineas_;
    std::vector<Subtotal> subtotales_;
    VectorFilas<std::int32_t> orden_;  // row -> a line, or a subtotal k as -1 - k
    VectorFilas<Documento> documentos_;
    std::vector<QString> textos_;
    TextosArticulos articulos_;
    QStringList tipos_;
};

struct Sumas {
    double cantidad = 0, importe = 0, coste = 0, beneficio = 0;
    void suma(const Sumas& o)
    {
        cantidad += o.cantidad;
        importe += o.importe;
        coste += o.coste;
        beneficio += o.beneficio;
    }
};

}  // namespace

bool es_informe_ventas(const QString& tipo)
{
    return tipo == QLatin1String("Ventas");
}

QList<ColumnaListado> columnas_ventas_compras(const QString& tipo)
{
    const bool venta = es_informe_ventas(tipo);
    // Eleven columns of 25 cm in all: a printed page holds them turned on its side.
    QList<ColumnaListado> c{
        {QStringLiteral("Documento"), 1800, false},
        {QStringLiteral("Numero"), 900, true},
        {QStringLiteral("Fecha"), 1200, false},
        {venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), 2000, false},
        {QStringLiteral("Artículo"), 2000, false},
        {QStringLiteral("Cant."), 800, true},
        {QStringLiteral("Precio"), 1000, true},
        {QStringLiteral("Importe"), 1000, true},
    };
    if (venta) {
        c.append({QStringLiteral("Pr. Coste"), 1200, true});
        c.append({QStringLiteral("Im. Coste"), 1200, true});
        c.append({QStringLiteral("Beneficio"), 1200, true});
    }
    return c;
}

ResultadoVentas ventas_compras(QSqlDatabase db, const PeticionVentas& p, const std::function<void(int)>& progreso)
{
    const bool venta = es_informe_ventas(p.tipo);
    const Limites limite = limites(p);
    const std::vector<const TipoDocumento*> tipos = tipos_leidos(venta);
    const int principal = vp().MonedaPrincipal == 1 ? 1 : 2;

    ResultadoVentas r;
    r.filas.columnas = columnas_ventas_compras(p.tipo);

    ArticulosRango articulos(db, limite.articulo, limite.valores_articulo);
    // A narrow range has its articles' lines sought, and their headers; any other is told apart
    // here, line by line.
    QString condiciones;
    QVariantList valores;
    const bool buscadas = !limite.articulo.isEmpty() && articulos.cuantos() <= ArticulosPorIndice;
    if (buscadas) {
        condiciones = QStringLiteral(" AND l.\"Articulo\" IN (SELECT a.\"Referencia\" FROM \"Articulos\" AS a%1)").arg(limite.articulo);
        valores = limite.valores_articulo;
    }

    std::vector<QString> tablas;
    for (const TipoDocumento* t : tipos)
        tablas.push_back(t->lineas);
    AvanceLineas avance(db, tablas, progreso);

    const QString guion = QStringLiteral(" - ");
    Textos textos;
    const std::int32_t sin_tercero = textos.nuevo(guion + TextoNoExiste);
    Sentencia nombre(db, QStringLiteral("SELECT \"Razon Social\" FROM %1 WHERE \"Codigo\" = ?")
                             .arg(q(venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"))));
    const auto texto_tercero = [&](qint64 codigo) {
        return textos.tercero(codigo, [&] {
            nombre.enlaza(0, codigo);
            QString t = QString::number(codigo) + guion + (nombre.siguiente() ? de_utf8(nombre.texto_utf8(0)) : TextoNoExiste);
            nombre.reinicia();
            return t;
        });
    };

    VectorFilas<Documento> documentos;
    VectorFilas<Linea> lineas;  // in the order read
    // Every line of the file is a row unless a range narrows them: room for them all at once, as
    // growing a vector of a million rows touches twice their memory.
    if (limite.articulo.isEmpty() && limite.cabeceras.isEmpty())
        lineas.reserve(size_t(avance.total()));
    std::vector<std::int32_t> por_articulo(size_t(articulos.cuantos()), 0);  // lines kept, by article
    for (size_t k = 0; k < tipos.size(); ++k) {
        Cabeceras<Cabecera> cabeceras = lee_cabeceras(db, *tipos[k], venta, limite, buscadas, principal, textos);
        documentos.reserve(documentos.size() + cabeceras.cuantas());
        Sentencia s(db, sql_lineas(*tipos[k], condiciones, limite.cabeceras));
        s.enlaza(valores + limite.valores_cabeceras);
        Importes importes(db, *tipos[k], {CCan, CPre, CDes, CIva, CFila});
        // The lines of one document come together, and share its number, date, party and currency.
        qint64 numero_previo = 0;
        std::int32_t documento = -1;
        const auto toma = [&](const LineaLeida& x) {
            const int a = articulos.busca(x.codigo, x.clave);
            if (a < 0)
                return;
            if (documento < 0 || x.numero != numero_previo) {
                const Cabecera& c = x.cabecera;
                documentos.push_back({x.numero, c.fecha, c.sin_tercero ? sin_tercero : texto_tercero(c.tercero),
                                      std::int32_t(lineas.size()), static_cast<std::int16_t>(k), c.moneda});
                documento = static_cast<std::int32_t>(documentos.size() - 1);
                numero_previo = x.numero;
            }
            // The row's values as shown, each rounded before it takes part in a product or a
            // difference.
            const int m = documentos.back().moneda;
            lineas.push_back({documento, std::int32_t(a), redondea_como(x.cantidad, Cantidades), x.precio,
                              redondea_como(x.importe, m), venta ? redondea_como(x.coste, m) : 0.0});
            ++por_articulo[size_t(a)];
        };
        lee_lineas<LineaLeida>(s, {CArt, CNum, CFila}, cabeceras, articulos, avance, [&](LineaLeida& x) {
            x.cantidad = s.real(CCan);
            importes.de(s, x.precio, x.importe);
            x.coste = s.real(CCos);
        }, toma);
        avance.tipo_leido();
    }

    const std::vector<std::int32_t> en_orden = documentos_en_orden(documentos);

    // Rows, subtotals and sums in the order shown, each line added as it is shown. Going through
    // the documents in that order puts each article's lines in theirs: each line goes to its
    // article's next row (a line's place among the lines; the room after an article's lines is
    // its subtotal's, as -1 - k), and is added to its article's sums there.
    std::vector<std::int32_t> inicio(por_articulo.size() + 1, 0);
    for (size_t a = 0; a < por_articulo.size(); ++a)
        inicio[a + 1] = inicio[a] + por_articulo[a] + (por_articulo[a] > 0 ? 1 : 0);
    VectorFilas<std::int32_t> mostradas(p.solo_subtotales ? 0 : size_t(inicio.back()));
    if (p.solo_subtotales)
        mostradas.reserve(por_articulo.size());
    std::vector<std::int32_t> sitio(inicio.begin(), inicio.end() - 1);
    std::vector<Sumas> por_sumar(por_articulo.size());
    const auto lineas_de = [&](std::int32_t d) {
        const size_t primera = size_t(documentos[size_t(d)].primera);
        return std::pair(primera, size_t(d) + 1 < documentos.size() ? size_t(documentos[size_t(d) + 1].primera) : lineas.size());
    };
    for (size_t j = 0; j < en_orden.size(); ++j) {
        // The articles of the next document are met out of any order: their sums and places are
        // asked for from memory now, and the lines of the one after.
        if (j + 2 < en_orden.size()) {
            const auto [primera, ultima] = lineas_de(en_orden[j + 2]);
            for (size_t i = primera; i < ultima; i += 64 / sizeof(Linea))
                __builtin_prefetch(&lineas[i]);
        }
        if (j + 1 < en_orden.size()) {
            const auto [primera, ultima] = lineas_de(en_orden[j + 1]);
            for (size_t i = primera; i < ultima; ++i) {
                __builtin_prefetch(&por_sumar[size_t(lineas[i].articulo)]);
                __builtin_prefetch(&sitio[size_t(lineas[i].articulo)]);
            }
        }
        const std::int32_t d = en_orden[j];
        const auto [primera, ultima] = lineas_de(d);
        const int m = documentos[size_t(d)].moneda;
        for (size_t i = primera; i < ultima; ++i) {
            const Linea& l = lineas[i];
            Sumas& articulo = por_sumar[size_t(l.articulo)];
            // Added in the principal currency: a document kept in the other one converted first.
            articulo.cantidad += l.cantidad;
            if (m == principal) {
                articulo.importe += l.importe;
                if (venta) {
                    const double coste = importe_coste(l, m);
                    articulo.coste += coste;
                    articulo.beneficio += beneficio(l, m, coste);
                }
            } else {
                articulo.importe += convierte(l.importe, m, principal);
                if (venta) {
                    const double coste = importe_coste(l, m);
                    articulo.coste += convierte(coste, m, principal);
                    articulo.beneficio += convierte(beneficio(l, m, coste), m, principal);
                }
            }
            if (!p.solo_subtotales)
                mostradas[size_t(sitio[size_t(l.articulo)]++)] = std::int32_t(i);
        }
    }
    std::vector<Subtotal> subtotales;
    Sumas suma_total;
    size_t filas = 0;  // rows kept: each article's lines moved up over the room of subtotals not shown
    for (size_t a = 0; a < por_articulo.size(); ++a) {
        if (por_articulo[a] == 0)
            continue;
        const Sumas& articulo = por_sumar[a];
        if (!p.solo_subtotales) {
            const auto desde = mostradas.begin() + inicio[a];
            std::copy(desde, desde + por_articulo[a], mostradas.begin() + qsizetype(filas));
            filas += size_t(por_articulo[a]);
        }
        // A sale and its return add up to nothing: no subtotal, though their rows stay.
        if (redondea_como(articulo.cantidad, Cantidades) != 0 || redondea_como(articulo.importe, principal) != 0) {
            r.subtotales.push_back(static_cast<int>(filas));
            const std::int32_t fila = -1 - std::int32_t(subtotales.size());
            if (p.solo_subtotales)
                mostradas.push_back(fila);
            else
                mostradas[filas] = fila;
            ++filas;
            subtotales.push_back({std::int32_t(a), articulo.cantidad, articulo.importe, venta ? articulo.coste : 0.0,
                                  venta ? articulo.beneficio : 0.0});
        }
        suma_total.suma(articulo);
    }
    mostradas.resize(filas);
    const size_t leidas = lineas.size();
    if (p.solo_subtotales)
        VectorFilas<Linea>().swap(lineas);

    r.suma_cantidad = formatea(suma_total.cantidad, Cantidades);
    r.suma_importe = formatea(suma_total.importe, principal);
    r.suma_coste = formatea(suma_total.coste, principal);
    r.suma_beneficio = formatea(suma_total.beneficio, principal);
    r.contador = QStringLiteral("Documentos listados: ") + QString::number(p.solo_subtotales ? 0 : leidas);
    QStringList nombres;
    for (const TipoDocumento* t : tipos)
        nombres << t->nombre;
    r.filas.origen = std::make_shared<FilasVentas>(venta, principal, std::move(lineas), std::move(subtotales), std::move(mostradas), std::move(documentos),
                                                   textos.suelta(), articulos.suelta(), std::move(nombres));
    avance.fin();
    return r;
}

}  // namespace tpv
