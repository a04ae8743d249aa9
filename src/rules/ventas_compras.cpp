#include "rules/ventas_compras.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/lectura_lineas.h"
#include "rules/conversiones.h"
#include "rules/moneda.h"
#include "rules/textos_salida.h"
#include "rules/tipos_documento.h"

#include <QVariantList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace tpv {

namespace {

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

QString utf8(std::string_view t)
{
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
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
// ranges on each kind's lines (`l`) and header (`h`).
struct Limites {
    QString articulo;  // "" or " WHERE ..."
    QVariantList valores_articulo;
    QString lineas;    // " AND ..." each
    QVariantList valores_lineas;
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
        l.lineas += QStringLiteral(" AND h.%1 BETWEEN ? AND ?").arg(q(venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor")));
        l.valores_lineas << codigo_limite(p.tercero.desde, que) << codigo_limite(p.tercero.hasta, que);
    }
    if (p.fecha.activo) {
        // Both days whole, whether the header keeps a time or not.
        l.lineas += QStringLiteral(" AND h.\"Fecha\" >= ? AND h.\"Fecha\" < ?");
        l.valores_lineas << texto_fecha_sql(fecha_limite(p.fecha.desde))
                         << texto_fecha_sql(fecha_limite(p.fecha.hasta).addDays(1));
    }
    return l;
}

// Columns of each kind's query, in order.
enum { CArt, CNum, CCan, CPre, CCos, CImp, CFec, CTer, CMon, CFila };

// One kind's lines with their header, as the file keeps them.
QString sql_lineas(const TipoDocumento& t, bool venta, const QString& condiciones)
{
    QString precio = QStringLiteral("l.\"Precio\"");
    QString importe = QStringLiteral("(l.\"Cantidad\" * l.\"Precio\" * (1 - l.\"Descuento\" / 100.0))");
    if (t.precios_con_impuestos) {
        precio = QStringLiteral("(l.\"Precio\" / (1 + l.\"IVA\" / 100.0))");
        importe += QStringLiteral(" / (1 + l.\"IVA\" / 100.0)");
    }
    QString sql = QStringLiteral("SELECT l.\"Articulo\", l.\"Numero\", l.\"Cantidad\", %1, l.\"Coste\", %2, h.\"Fecha\", h.%3, "
                                 "h.\"Moneda\", l.rowid FROM %4 AS l LEFT JOIN %5 AS h ON h.\"Numero\" = l.\"Numero\" WHERE 1")
                      .arg(precio, importe, q(venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor")), q(t.lineas),
                           q(t.cabecera));
    sql += condiciones;
    const EnlaceInclusion& enlace = *tipo_documento(QString::fromLatin1(TipoTickets)).guarda.enlace;
    if (t.guarda.enlace) {
        // The counter-ticket of an invoiced ticket: marked, listed by no invoice.
        sql += QStringLiteral(" AND NOT (IFNULL(h.%1, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM %2 AS E WHERE E.%3 = l.\"Numero\"))")
                   .arg(q(t.guarda.marca), q(enlace.tabla), q(enlace.campo_documento));
    } else if (t.nombre == enlace.tipo_incluyente) {
        // An invoice that took tickets in: its lines are those tickets' sales.
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 AS E WHERE E.%2 = l.\"Numero\")")
                   .arg(q(enlace.tabla), q(enlace.campo_incluyente));
    }
    return sql;
}

// A document met while reading, once for its lines: its kind (its place among those read), its
// number, its date and party by their place among the shared texts, and its currency.
struct Documento {
    qint64 numero;
    std::int32_t fecha, tercero;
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

// Texts made once per distinct value and named by their place in one pool: a million lines hold
// a few thousand distinct dates, parties, quantities, prices and amounts, and the rows made from
// them share the pool's texts.
class Textos {
public:
    Textos() { nuevo(QString()); }  // 0: the empty text

    std::vector<QString> suelta() { return std::move(pool_); }
    std::int32_t nuevo(QString texto, double valor = 0)
    {
        pool_.push_back(std::move(texto));
        valores_.push_back(valor);
        return std::int32_t(pool_.size() - 1);
    }
    // The number a text of `numero` was made from (0 for the empty text).
    double valor(std::int32_t i) const { return valores_[size_t(i)]; }
    // A number as shown for its kind (-, pesetas, euros, quantities); -0 keeps its own text.
    std::int32_t numero(double v, int tipo)
    {
        const auto hacer = [&] { return nuevo(formatea(v, tipo), v); };
        if (v == 0 && std::signbit(v)) {
            std::int32_t& hecho = ceros_negativos_[size_t(tipo)];
            return hecho > 0 ? hecho : (hecho = hacer());
        }
        return numeros_[size_t(tipo)].busca(v, hacer);
    }
    std::int32_t fecha(std::string_view iso)
    {
        return fechas_.busca(iso, [&] { return nuevo(fecha_mostrada(iso)); });
    }
    template <typename Hacer>
    std::int32_t tercero(qint64 codigo, Hacer hacer)
    {
        return terceros_.busca(codigo, [&] { return nuevo(hacer()); });
    }

private:
    std::vector<QString> pool_;
    std::vector<double> valores_;
    std::array<TablaPlana<double>, 4> numeros_;
    std::array<std::int32_t, 4> ceros_negativos_{};
    TablaPlana<std::string> fechas_;
    TablaPlana<qint64> terceros_;
};

// A row in its compact form: a line of a document, or an article's subtotal (no document); its
// shown values by their place among the shared texts.
struct Fila {
    static constexpr std::int32_t Subtotal = -1;
    std::int32_t documento;
    std::int32_t articulo;
    std::array<std::int32_t, 6> valores;  // quantity, price, amount, unit cost, cost amount, margin
};

// The rows of the report, each cell's text made when it is asked for.
class FilasVentas : public OrigenFilas {
public:
    FilasVentas(std::vector<Fila> lineas, std::vector<Fila> subtotales, std::vector<std::int32_t> orden,
                std::vector<Documento> documentos, std::vector<QString> textos, std::vector<QString> articulos, QStringList tipos)
        : lineas_(std::move(lineas)), subtotales_(std::move(subtotales)), orden_(std::move(orden)),
          documentos_(std::move(documentos)), textos_(std::move(textos)), articulos_(std::move(articulos)), tipos_(std::move(tipos))
    {
    }

    int filas() const override { return int(orden_.size()); }
    QString celda(int fila, int columna) const override
    {
        const Fila& f = de(fila);
        if (columna >= 5)
            return columna < 11 ? textos_[size_t(f.valores[size_t(columna - 5)])] : QString();
        if (columna == 4)
            return articulos_[size_t(f.articulo)];
        if (f.documento == Fila::Subtotal)
            return columna == 0 ? TextoSubtotalArticulo : QString();
        const Documento& d = documentos_[size_t(f.documento)];
        switch (columna) {
        case 0: return tipos_.at(d.tipo);
        case 1: return QString::number(d.numero);
        case 2: return textos_[size_t(d.fecha)];
        default: return textos_[size_t(d.tercero)];
        }
    }
    QVariant clave(int fila) const override
    {
        const Fila& f = de(fila);
        if (f.documento == Fila::Subtotal)
            return {};
        const Documento& d = documentos_[size_t(f.documento)];
        return QVariantList{tipos_.at(d.tipo), d.numero};
    }

private:
    const Fila& de(int fila) const
    {
        const std::int32_t i = orden_[size_t(fila)];
        return i >= 0 ? lineas_[size_t(i)] : subtotales_[size_t(-1 - i)];
    }

    std::vector<Fila> lineas_, subtotales_;
    std::vector<std::int32_t> orden_;  // row -> a line, or a subtotal k as -1 - k
    std::vector<Documento> documentos_;
    std::vector<QString> textos_, articulos_;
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
    QString condiciones = limite.lineas;
    QVariantList valores = limite.valores_lineas;
    // A narrow range has its articles' lines sought; any other is told apart here, line by line.
    if (!limite.articulo.isEmpty() && articulos.cuantos() <= ArticulosPorIndice) {
        condiciones += QStringLiteral(" AND l.\"Articulo\" IN (SELECT a.\"Referencia\" FROM \"Articulos\" AS a%1)").arg(limite.articulo);
        valores += limite.valores_articulo;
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
            QString t = QString::number(codigo) + guion + (nombre.siguiente() ? utf8(nombre.texto_utf8(0)) : TextoNoExiste);
            nombre.reinicia();
            return t;
        });
    };

    std::vector<Documento> documentos;
    std::vector<Fila> lineas;  // each line's row, in the order read
    // Every line of the file is a row unless a range narrows them: room for them all at once, as
    // growing a vector of a million rows touches twice their memory.
    if (limite.articulo.isEmpty() && limite.lineas.isEmpty())
        lineas.reserve(size_t(avance.total()));
    std::vector<std::int32_t> por_articulo(size_t(articulos.cuantos()), 0);  // lines kept, by article
    for (size_t k = 0; k < tipos.size(); ++k) {
        Sentencia s(db, sql_lineas(*tipos[k], venta, condiciones));
        s.enlaza(valores);
        // The lines of one document come together, and share its number, date, party and currency.
        qint64 numero_previo = 0;
        std::int32_t documento = -1;
        while (s.siguiente()) {
            avance.linea(s.entero(CFila));
            const int a = articulos.busca(s.texto_utf8(CArt));
            if (a < 0)
                continue;
            const qint64 numero = s.entero(CNum);
            if (documento < 0 || numero != numero_previo) {
                int moneda = static_cast<int>(s.entero(CMon));
                if (moneda != 1 && moneda != 2)
                    moneda = principal;
                documentos.push_back({numero, textos.fecha(s.texto_utf8(CFec)),
                                      s.es_nulo(CTer) ? sin_tercero : texto_tercero(s.entero(CTer)),
                                      static_cast<std::int16_t>(k), static_cast<std::int8_t>(moneda)});
                documento = static_cast<std::int32_t>(documentos.size() - 1);
                numero_previo = numero;
            }
            // The row's values as shown, each rounded before it takes part in a product or a
            // difference; the sums take them back from the shared texts.
            const int m = documentos.back().moneda;
            const double cantidad = redondea_como(s.real(CCan), Cantidades);
            const double importe = redondea_como(s.real(CImp), m);
            Fila f{documento, std::int32_t(a), {textos.numero(cantidad, Cantidades), textos.numero(s.real(CPre), m), textos.numero(importe, m), 0, 0, 0}};
            if (venta) {
                const double coste = redondea_como(s.real(CCos), m);
                const double im_coste = redondea_como(cantidad * coste, m);
                f.valores[3] = textos.numero(coste, m);
                f.valores[4] = textos.numero(im_coste, m);
                f.valores[5] = textos.numero(redondea_como(importe - im_coste, m), m);
            }
            ++por_articulo[size_t(a)];
            lineas.push_back(f);
        }
        avance.tipo_leido();
    }
    // The lines article by article as places among them, each article's in the order read (one
    // pass), then each article's few put in order: its kinds in the order read, each newest
    // document first, one document's lines as the file keeps them.
    std::vector<std::int32_t> inicio(por_articulo.size() + 1, 0);
    for (size_t a = 0; a < por_articulo.size(); ++a)
        inicio[a + 1] = inicio[a] + por_articulo[a];
    std::vector<std::int32_t> orden(lineas.size());
    {
        std::vector<std::int32_t> sitio(inicio.begin(), inicio.end() - 1);
        for (size_t i = 0; i < lineas.size(); ++i)
            orden[size_t(sitio[size_t(lineas[i].articulo)]++)] = std::int32_t(i);
    }
    const auto antes = [&](std::int32_t i, std::int32_t j) {
        const Documento& x = documentos[size_t(lineas[size_t(i)].documento)];
        const Documento& y = documentos[size_t(lineas[size_t(j)].documento)];
        return x.tipo != y.tipo ? x.tipo < y.tipo : x.numero > y.numero;
    };
    for (size_t a = 0; a < por_articulo.size(); ++a)
        if (por_articulo[a] > 1)
            std::stable_sort(orden.begin() + inicio[a], orden.begin() + inicio[a + 1], antes);

    // Rows, subtotals and sums in the order shown, each line added as it is shown. A row is a
    // line's place among the lines, or a subtotal's k as -1 - k.
    std::vector<std::int32_t> mostradas;
    mostradas.reserve(p.solo_subtotales ? size_t(articulos.cuantos()) : lineas.size() + size_t(articulos.cuantos()));
    std::vector<Fila> subtotales;
    Sumas suma_total;
    for (size_t a = 0; a < por_articulo.size(); ++a) {
        if (por_articulo[a] == 0)
            continue;
        Sumas articulo;
        for (std::int32_t i = inicio[a]; i < inicio[a + 1]; ++i) {
            const Fila& l = lineas[size_t(orden[size_t(i)])];
            const int m = documentos[size_t(l.documento)].moneda;
            const double importe = textos.valor(l.valores[2]);
            // Added in the principal currency: a document kept in the other one converted first.
            articulo.cantidad += textos.valor(l.valores[0]);
            if (m == principal) {
                articulo.importe += importe;
                if (venta) {
                    articulo.coste += textos.valor(l.valores[4]);
                    articulo.beneficio += textos.valor(l.valores[5]);
                }
            } else {
                articulo.importe += convierte(importe, m, principal);
                if (venta) {
                    articulo.coste += convierte(textos.valor(l.valores[4]), m, principal);
                    articulo.beneficio += convierte(textos.valor(l.valores[5]), m, principal);
                }
            }
            if (!p.solo_subtotales)
                mostradas.push_back(orden[size_t(i)]);
        }
        // A sale and its return add up to nothing: no subtotal, though their rows stay.
        if (redondea_como(articulo.cantidad, Cantidades) != 0 || redondea_como(articulo.importe, principal) != 0) {
            Fila f{Fila::Subtotal, std::int32_t(a), {textos.numero(articulo.cantidad, Cantidades), 0, textos.numero(articulo.importe, principal), 0, 0, 0}};
            if (venta) {
                f.valores[4] = textos.numero(articulo.coste, principal);
                f.valores[5] = textos.numero(articulo.beneficio, principal);
            }
            r.subtotales.push_back(static_cast<int>(mostradas.size()));
            mostradas.push_back(-1 - std::int32_t(subtotales.size()));
            subtotales.push_back(f);
        }
        suma_total.suma(articulo);
    }
    const size_t leidas = lineas.size();
    if (p.solo_subtotales)
        std::vector<Fila>().swap(lineas);

    r.suma_cantidad = formatea(suma_total.cantidad, Cantidades);
    r.suma_importe = formatea(suma_total.importe, principal);
    r.suma_coste = formatea(suma_total.coste, principal);
    r.suma_beneficio = formatea(suma_total.beneficio, principal);
    r.contador = QStringLiteral("Documentos listados: ") + QString::number(p.solo_subtotales ? 0 : leidas);
    QStringList nombres;
    for (const TipoDocumento* t : tipos)
        nombres << t->nombre;
    r.filas.origen = std::make_shared<FilasVentas>(std::move(lineas), std::move(subtotales), std::move(mostradas), std::move(documentos),
                                                   textos.suelta(), articulos.suelta(), std::move(nombres));
    avance.fin();
    return r;
}

}  // namespace tpv
