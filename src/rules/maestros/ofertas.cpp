/*
 * Works out the unit price of a sale line from the company's tables. precio_con_oferta collects
 * the tariff price, tax rate and decimals into a LineaOferta, lee_oferta fetches the offer the
 * article names, and aplica_oferta combines them by arithmetic alone, with no database access. The
 * result carries the price, whether the offer is in force and its message; a caller that already
 * holds the data can use aplica_oferta directly.
 */
#include "rules/maestros/ofertas.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/numeros/redondeo.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tpv {

namespace {

// A field of the row read, by name: an older file that lacks it gives a null value.
QVariant campo(const QSqlQuery& q, const char* nombre, TipoCampo tipo)
{
    const int i = q.record().indexOf(QString::fromLatin1(nombre));
    return i < 0 ? QVariant() : de_valor_sql(q.value(i), tipo);
}

QDate fecha_de(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

}  // namespace

std::optional<Oferta> lee_oferta(QSqlDatabase db, std::int32_t codigo)
{
    // An article without an offer arrives here as code 0, because a null number converts to 0; it
    // needs no query.
    if (codigo == 0)
        return std::nullopt;
    QSqlQuery q = ejecuta(db,
                          QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                              .arg(nombre_sql(QStringLiteral("Ofertas")), nombre_sql(QStringLiteral("Codigo"))),
                          {codigo});
    if (!q.next())
        return std::nullopt;
    Oferta o;
    o.codigo = codigo;
    o.nombre = campo(q, "Nombre", TipoCampo::Texto).toString();
    o.importe = campo(q, "Importe", TipoCampo::Simple).toDouble();
    o.descuento = campo(q, "Descuento", TipoCampo::Simple).toDouble();
    o.cantidad1 = campo(q, "Cantidad 1", TipoCampo::Simple).toDouble();
    o.cantidad2 = campo(q, "Cantidad 2", TipoCampo::Simple).toDouble();
    o.validez = campo(q, "Validez", TipoCampo::Booleano).toBool();
    o.desde = fecha_de(campo(q, "Desde", TipoCampo::Fecha));
    o.hasta = fecha_de(campo(q, "Hasta", TipoCampo::Fecha));
    o.dia_semana = campo(q, "Dia Semana", TipoCampo::Entero).toInt();
    o.mensaje = campo(q, "Mensaje Oferta", TipoCampo::Booleano).toBool();
    o.texto_mensaje = campo(q, "Texto Mensaje", TipoCampo::Texto).toString();
    return o;
}

bool oferta_en_vigor(const Oferta& oferta, const QDate& fecha)
{
    // The period and the weekday exclude each other: with validez set, dia_semana is not looked
    // at.
    if (oferta.validez) {
        // The empty date is the earliest of all: as an end no sale reaches it, as a start every
        // sale is after it.
        const QDate desde = es_fecha_vacia(oferta.desde) ? FechaVacia : oferta.desde;
        const QDate hasta = es_fecha_vacia(oferta.hasta) ? FechaVacia : oferta.hasta;
        return desde <= fecha && fecha <= hasta;
    }
    // Qt numbers the days from Monday 1 to Sunday 7, so an offer with dia_semana 6 holds on
    // Saturdays.
    return oferta.dia_semana == 0 || oferta.dia_semana == fecha.dayOfWeek();
}

PrecioOferta aplica_oferta(const std::optional<Oferta>& oferta, const LineaOferta& linea)
{
    PrecioOferta r;
    double precio = linea.precio_tarifa;
    if (oferta && oferta_en_vigor(*oferta, linea.fecha)) {
        r.en_vigor = true;
        // The steps compound in this order, each on the price the last one left. With importe 10,
        // a 3 x 2 deal, descuento 10 and a quantity of 3, the price goes 10, 6.67, 6.00; tax at 21
        // percent then makes it 7.26.
        if (oferta->importe != 0)
            precio = oferta->importe;
        // The zero test on cantidad1 also guards the division. The reduced price holds for the
        // entire line, not per group of N: 4 units at 10 in a 3 x 2 deal cost 6.67 apiece.
        if (oferta->cantidad1 != 0 && oferta->cantidad2 != 0 && linea.cantidad >= oferta->cantidad1)
            precio = precio * oferta->cantidad2 / oferta->cantidad1;
        if (oferta->descuento != 0)
            precio -= precio * oferta->descuento / 100;
        if (oferta->mensaje)
            r.mensaje = oferta->texto_mensaje;
    }
    // Outside the offer block, so a line with no offer gets its tax as well.
    if (linea.con_impuesto)
        precio += precio * linea.iva / 100;
    r.precio = redondea(precio, linea.decimales);
    return r;
}

PrecioOferta precio_con_oferta(QSqlDatabase db, const QString& articulo, std::int32_t cliente, const QDate& fecha,
                               double cantidad, bool con_impuesto)
{
    int tarifa = valor_unico(db,
                             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(nombre_sql(QStringLiteral("Tarifa")), nombre_sql(QStringLiteral("Clientes")),
                                      nombre_sql(QStringLiteral("Codigo"))),
                             {cliente})
                     .toInt();
    // The number becomes part of a column name, PVP 1 to PVP 9, so it must stay in that range. A
    // missing customer or a null Tarifa reads as 0 and falls back to 1.
    if (tarifa < 1 || tarifa > 9)
        tarifa = 1;
    const QString pvp = QStringLiteral("PVP %1").arg(tarifa);
    QSqlQuery a = ejecuta(db,
                          QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                              .arg(nombre_sql(pvp), nombre_sql(QStringLiteral("Oferta")),
                                   nombre_sql(QStringLiteral("Tipo Impuesto")), nombre_sql(QStringLiteral("Articulos")),
                                   nombre_sql(QStringLiteral("Referencia"))),
                          {articulo});
    if (!a.next())
        throw ErrorTPV(3021, QStringLiteral("No existe el artículo ") + articulo);
    LineaOferta linea;
    linea.precio_tarifa = de_valor_sql(a.value(0), TipoCampo::Simple).toDouble();
    linea.cantidad = cantidad;
    linea.fecha = fecha;
    linea.con_impuesto = con_impuesto;
    const VariablesPublicas& v = vp();
    linea.decimales = v.MonedaPrincipal == 1 ? v.DecimalesPesetas : v.DecimalesEuros;
    if (con_impuesto) {
        // The rate is looked up just for prices with tax; otherwise iva stays 0 and an unknown tax
        // type raises no error.
        const QVariant iva = valor_unico(db,
                                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(nombre_sql(QStringLiteral("IVA")),
                                                  nombre_sql(QStringLiteral("Tipos de Impuestos")),
                                                  nombre_sql(QStringLiteral("Codigo"))),
                                         {a.value(2)});
        if (!iva.isValid())
            throw ErrorTPV(3021, QStringLiteral("El tipo de impuesto ") + a.value(2).toString() +
                                     QStringLiteral(" del artículo ") + articulo + QStringLiteral(" no existe."));
        linea.iva = iva.toDouble();
    }
    return aplica_oferta(lee_oferta(db, a.value(1).toInt()), linea);
}

}  // namespace tpv
