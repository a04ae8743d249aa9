/*
 * Builds documents in memory for tests and reads tables back as text, so that two states of the
 * company can be compared. The builder's constructor and `linea` write any missing party or
 * article through the shared connection at once, so the company must be open before a builder is
 * made. The document itself stays in `d_` until `guarda` hands a copy to `AlmacenDocumentos`.
 */
#include "support/documento_prueba.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "rules/documentos/totales.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tpv::prueba {

QStringList filas_texto(const QString& sql)
{
    QStringList r;
    QSqlQuery q = ejecuta(base_datos(), sql);
    while (q.next()) {
        QStringList fila;
        // A row holding A and 3 becomes "A|3". A null and an empty text both give an empty piece,
        // so the two look alike here.
        for (int i = 0; i < q.record().count(); ++i)
            fila << q.value(i).toString();
        r << fila.join(QLatin1Char('|'));
    }
    return r;
}

QStringList estado_documentos(const TipoDocumento& t)
{
    QStringList r;
    // The fixed sort orders matter: the rows end up in one flat list, and two lists match only
    // when the same rows come in the same places.
    for (const QString& sql : {QStringLiteral("SELECT \"Referencia\", \"Stock\" FROM \"Articulos\" ORDER BY 1"),
                               QStringLiteral("SELECT * FROM \"Articulos por Tallas\" ORDER BY 1, 2"),
                               QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"Numero\"").arg(t.cabecera),
                               QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"Numero\", \"Linea\"").arg(t.lineas)})
        r << filas_texto(sql);
    if (!t.tabla_tesoreria.isEmpty())
        r << filas_texto(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t.tabla_tesoreria));
    return r;
}

void inserta_talla(const QString& articulo, const QString& talla, const QString& color, double cantidad, int linea)
{
    Escritor(base_datos(), QStringLiteral("Articulos por Tallas"))
        .inserta(QVariantMap{{QStringLiteral("Articulo"), articulo},
                             {QStringLiteral("Linea"), linea},
                             {QStringLiteral("Talla"), talla},
                             {QStringLiteral("Color"), color},
                             {QStringLiteral("Cantidad"), cantidad}});
}

void asegura_articulo(const QString& referencia, double stock)
{
    // An article that exists keeps its row, so `stock` counts only on the call that creates it.
    // After `asegura_articulo("A", 5)`, the call `linea` makes with the default of 0 still leaves
    // 5.
    if (!valor_unico(base_datos(), QStringLiteral("SELECT 1 FROM \"Articulos\" WHERE \"Referencia\" = ?"), {referencia})
             .isNull())
        return;
    Escritor(base_datos(), QStringLiteral("Articulos"))
        .inserta(QVariantMap{{QStringLiteral("Referencia"), referencia},
                             {QStringLiteral("Descripcion"), QStringLiteral("Artículo ") + referencia},
                             {QStringLiteral("Stock"), stock}});
}

void asegura_tercero(const TipoDocumento& tipo, std::int32_t codigo)
{
    // SQL cannot bind a table name, so it goes into the text, while the code is bound as a value.
    const QString sql = QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"Codigo\" = ?").arg(tipo.tabla_tercero);
    if (!valor_unico(base_datos(), sql, {codigo}).isNull())
        return;
    Escritor(base_datos(), tipo.tabla_tercero)
        .inserta(QVariantMap{{QStringLiteral("Codigo"), codigo},
                             {QStringLiteral("Razon Social"), QStringLiteral("Tercero ") + QString::number(codigo)}});
}

DocumentoPrueba::DocumentoPrueba(const QString& tipo, std::int32_t tercero)
{
    const TipoDocumento& t = tipo_documento(tipo);
    asegura_tercero(t, tercero);
    d_.tipo = t.nombre;
    d_.cabecera.fecha = QDate(2025, 3, 14);
    d_.cabecera.moneda = 2;
    d_.cabecera.tercero = tercero;
    if (t.caja_y_dependiente) {
        d_.cabecera.caja = 1;
        d_.cabecera.dependiente = 1;
    }
}

DocumentoPrueba& DocumentoPrueba::numero(std::int32_t numero)
{
    d_.cabecera.numero = numero;
    return *this;
}

DocumentoPrueba& DocumentoPrueba::fecha(const QDate& fecha)
{
    d_.cabecera.fecha = fecha;
    return *this;
}

DocumentoPrueba& DocumentoPrueba::moneda(int moneda)
{
    d_.cabecera.moneda = moneda;
    return *this;
}

DocumentoPrueba& DocumentoPrueba::campo(const QString& nombre, const QVariant& valor)
{
    d_.cabecera.otros.insert(nombre, valor);
    return *this;
}

DocumentoPrueba& DocumentoPrueba::linea(const QString& articulo, double cantidad, double precio, double iva,
                                        const QString& talla, const QString& color)
{
    // Article "A" is created if need be and described as "Artículo A". An empty or delivery note
    // line touches no table and repeats `articulo` as its description. Size and colour are only
    // copied to the line; a test that needs their stock row calls `inserta_talla`.
    const bool de_articulo = !articulo.isEmpty() && !es_linea_albaran(articulo);
    if (de_articulo)
        asegura_articulo(articulo);
    LineaDocumento l;
    l.articulo = articulo;
    l.descripcion = de_articulo ? QStringLiteral("Artículo ") + articulo : articulo;
    l.cantidad = cantidad;
    l.precio = precio;
    l.iva = iva;
    l.talla = talla;
    l.color = color;
    d_.lineas.push_back(std::move(l));
    return *this;
}

Documento DocumentoPrueba::guarda(const QDateTime& ahora) const
{
    // The store works on this copy, so `d_` stays as built and the same builder can be saved again
    // as another new document.
    Documento d = d_;
    AlmacenDocumentos(base_datos(), d.tipo).guarda(d, true, ahora);
    return d;
}

}  // namespace tpv::prueba
