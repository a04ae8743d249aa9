#include "rules/ventas_compras.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/conversiones.h"
#include "rules/moneda.h"
#include "rules/textos_salida.h"
#include "rules/tipos_documento.h"

#include <QHash>
#include <QVariantList>

#include <cmath>
#include <limits>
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

// Columns of each row the query gives.
enum { CTipo, CRef, CArt, CDes, CNum, CCan, CPre, CCos, CImp, CFec, CTer, CMon, CRaz, CExi };

struct Consulta {
    QString sql;
    QVariantList valores;
    std::vector<const TipoDocumento*> tipos;
};

Consulta consulta(const PeticionVentas& p)
{
    const bool venta = es_informe_ventas(p.tipo);
    Consulta c;
    c.tipos = tipos_leidos(venta);
    const QString tercero = venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    const QString tabla_tercero = venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");

    // The bounds, checked and typed once; every arm binds them again in its own place.
    QVariantList condiciones_valores;
    QString condiciones;
    if (p.articulo.activo) {
        const CampoArticulo ca = campo_articulo(p.modelo);
        condiciones += QStringLiteral(" AND A.%1 BETWEEN ? AND ?").arg(q(ca.nombre));
        if (ca.texto) {
            condiciones_valores << p.articulo.desde << p.articulo.hasta;
        } else {
            const QString que = QStringLiteral("código de ") + ca.nombre.toLower();
            condiciones_valores << codigo_limite(p.articulo.desde, que) << codigo_limite(p.articulo.hasta, que);
        }
    }
    if (p.tercero.activo) {
        const QString que = venta ? QStringLiteral("código de cliente") : QStringLiteral("código de proveedor");
        condiciones += QStringLiteral(" AND C.%1 BETWEEN ? AND ?").arg(q(tercero));
        condiciones_valores << codigo_limite(p.tercero.desde, que) << codigo_limite(p.tercero.hasta, que);
    }
    if (p.fecha.activo) {
        // Both days whole, whether the header keeps a time or not.
        condiciones += QStringLiteral(" AND C.\"Fecha\" >= ? AND C.\"Fecha\" < ?");
        condiciones_valores << texto_fecha_sql(fecha_limite(p.fecha.desde))
                            << texto_fecha_sql(fecha_limite(p.fecha.hasta).addDays(1));
    }

    const EnlaceInclusion& enlace = *tipo_documento(QString::fromLatin1(TipoTickets)).guarda.enlace;
    QStringList brazos;
    for (int i = 0; i < static_cast<int>(c.tipos.size()); ++i) {
        const TipoDocumento& t = *c.tipos[i];
        QString precio = QStringLiteral("M.\"Precio\"");
        QString importe = QStringLiteral("(M.\"Cantidad\" * M.\"Precio\" * (1 - M.\"Descuento\" / 100.0))");
        if (t.precios_con_impuestos) {
            precio = QStringLiteral("(M.\"Precio\" / (1 + M.\"IVA\" / 100.0))");
            importe += QStringLiteral(" / (1 + M.\"IVA\" / 100.0)");
        }
        QString sql = QStringLiteral(
                          "SELECT %1 AS tipo, A.\"Referencia\" AS ref, A.rowid AS art, A.\"Descripcion\", M.\"Numero\", "
                          "M.\"Cantidad\", %2, M.\"Coste\", %3, C.\"Fecha\", C.%4, C.\"Moneda\", P.\"Razon Social\", "
                          "P.rowid IS NOT NULL "
                          "FROM \"Articulos\" AS A JOIN %5 AS M ON M.\"Articulo\" = A.\"Referencia\" "
                          "LEFT JOIN %6 AS C ON C.\"Numero\" = M.\"Numero\" "
                          "LEFT JOIN %7 AS P ON P.\"Codigo\" = C.%4 WHERE 1")
                          .arg(QString::number(i), precio, importe, q(tercero), q(t.lineas), q(t.cabecera),
                               q(tabla_tercero));
        sql += condiciones;
        c.valores += condiciones_valores;
        if (t.guarda.enlace) {
            // The counter-ticket of an invoiced ticket: marked, listed by no invoice.
            sql += QStringLiteral(" AND NOT (IFNULL(C.%1, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM %2 AS E WHERE E.%3 = M.\"Numero\"))")
                       .arg(q(t.guarda.marca), q(enlace.tabla), q(enlace.campo_documento));
        } else if (t.nombre == enlace.tipo_incluyente) {
            // An invoice that took tickets in: its lines are those tickets' sales.
            sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 AS E WHERE E.%2 = M.\"Numero\")")
                       .arg(q(enlace.tabla), q(enlace.campo_incluyente));
        }
        brazos << sql;
    }
    c.sql = brazos.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ref, art, tipo, 5 DESC");
    return c;
}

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
    const Consulta c = consulta(p);
    const int principal = vp().MonedaPrincipal == 1 ? 1 : 2;

    ResultadoVentas r;
    r.filas.columnas = columnas_ventas_compras(p.tipo);
    const int ncol = static_cast<int>(r.filas.columnas.size());
    if (progreso)
        progreso(0);

    Sentencia s(db, c.sql);
    s.enlaza(c.valores);

    std::vector<QString> nombres_tipo;
    for (const TipoDocumento* t : c.tipos)
        nombres_tipo.push_back(t->nombre);
    QHash<qint64, QString> terceros;  // one shared text per party named
    const QString guion = QStringLiteral(" - ");

    Sumas total, articulo;
    qint64 art_actual = 0;
    bool hay_articulo = false;
    QString texto_articulo;
    int lineas = 0;

    auto cierra_articulo = [&] {
        if (!hay_articulo)
            return;
        // A sale and its return add up to nothing: no subtotal, though their rows stay.
        if (redondea_como(articulo.cantidad, Cantidades) != 0 || redondea_como(articulo.importe, principal) != 0) {
            QStringList fila;
            fila.reserve(ncol);
            fila << TextoSubtotalArticulo << QString() << QString() << QString() << texto_articulo
                 << formatea(articulo.cantidad, Cantidades) << QString() << formatea(articulo.importe, principal);
            if (venta)
                fila << QString() << formatea(articulo.coste, principal) << formatea(articulo.beneficio, principal);
            r.subtotales.push_back(static_cast<int>(r.filas.filas.size()));
            r.filas.filas.push_back(std::move(fila));
            r.filas.claves.emplace_back();
        }
        total.suma(articulo);
        articulo = {};
    };

    while (s.siguiente()) {
        const qint64 art = s.entero(CArt);
        if (!hay_articulo || art != art_actual) {
            cierra_articulo();
            hay_articulo = true;
            art_actual = art;
            texto_articulo = utf8(s.texto_utf8(CRef)) + guion + utf8(s.texto_utf8(CDes));
        }
        const int tipo = static_cast<int>(s.entero(CTipo));
        int k = static_cast<int>(s.entero(CMon));
        if (k != 1 && k != 2)
            k = principal;
        const double cantidad = redondea_como(s.real(CCan), Cantidades);
        const double coste = redondea_como(s.real(CCos), k);
        const double importe = redondea_como(s.real(CImp), k);
        const double im_coste = redondea_como(cantidad * coste, k);
        const double beneficio = redondea_como(importe - im_coste, k);

        // Added in the principal currency: a document kept in the other one converted first.
        articulo.cantidad += cantidad;
        if (k == principal) {
            articulo.importe += importe;
            if (venta) {
                articulo.coste += im_coste;
                articulo.beneficio += beneficio;
            }
        } else {
            articulo.importe += convierte(importe, k, principal);
            if (venta) {
                articulo.coste += convierte(im_coste, k, principal);
                articulo.beneficio += convierte(beneficio, k, principal);
            }
        }

        if (p.solo_subtotales)
            continue;
        const qint64 numero = s.entero(CNum);
        QString tercero;
        if (s.es_nulo(CTer)) {
            tercero = guion + TextoNoExiste;
        } else {
            const qint64 codigo = s.entero(CTer);
            auto it = terceros.constFind(codigo);
            if (it == terceros.cend())
                it = terceros.insert(codigo, QString::number(codigo) + guion +
                                                 (s.entero(CExi) ? utf8(s.texto_utf8(CRaz)) : TextoNoExiste));
            tercero = *it;
        }
        QStringList fila;
        fila.reserve(ncol);
        fila << nombres_tipo[tipo] << QString::number(numero) << fecha_mostrada(s.texto_utf8(CFec)) << tercero
             << texto_articulo << formatea(cantidad, Cantidades) << formatea(s.real(CPre), k) << formatea(importe, k);
        if (venta)
            fila << formatea(coste, k) << formatea(im_coste, k) << formatea(beneficio, k);
        r.filas.filas.push_back(std::move(fila));
        r.filas.claves.emplace_back(QVariantList{nombres_tipo[tipo], numero});
        ++lineas;
    }
    cierra_articulo();

    r.suma_cantidad = formatea(total.cantidad, Cantidades);
    r.suma_importe = formatea(total.importe, principal);
    r.suma_coste = formatea(total.coste, principal);
    r.suma_beneficio = formatea(total.beneficio, principal);
    r.contador = QStringLiteral("Documentos listados: ") + QString::number(lineas);
    if (progreso)
        progreso(100);
    return r;
}

}  // namespace tpv
