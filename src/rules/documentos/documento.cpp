/*
 * Gives access by field name to a document's header and lines, so that code driven by table
 * columns need not know which fields are struct members. A name is first matched against a table
 * of typed fields; a match reads or writes the member, and any other name goes to the `otros` map.
 * Reading and writing share the same name table, so a value set under a name is found again under
 * it. The last function turns a stored date into a date-time.
 */
#include "rules/documentos/documento.h"

#include "data/catalogo.h"
#include "data/valores.h"

namespace tpv {

namespace {

// The typed fields of a header, by the header table's names.
enum class CampoCabecera { Otro, Numero, Fecha, Hora, Moneda, Tercero, Caja, Dependiente, DescuentoPP, Facturado, Total };

// A new typed field needs an entry in the enum, one in this table and a case in both switches
// below. If a case is missing, the name falls through to `otros` and the member is left untouched.
CampoCabecera campo_cabecera(const QString& nombre)
{
    static const std::pair<const char*, CampoCabecera> Nombres[] = {
        {"Numero", CampoCabecera::Numero},
        {"Fecha", CampoCabecera::Fecha},
        {"Hora", CampoCabecera::Hora},
        {"Moneda", CampoCabecera::Moneda},
        {"Cliente", CampoCabecera::Tercero},
        {"Proveedor", CampoCabecera::Tercero},
        {"Caja", CampoCabecera::Caja},
        {"Dependiente", CampoCabecera::Dependiente},
        {"Descuento PP", CampoCabecera::DescuentoPP},
        {"Facturado", CampoCabecera::Facturado},
        {"Total Documento", CampoCabecera::Total},
    };
    for (const auto& [n, c] : Nombres)
        if (mismo_nombre(nombre, QLatin1String(n)))
            return c;
    return CampoCabecera::Otro;
}

}  // namespace

// `si_falta` serves only names looked up in `otros`. A typed field gives its member even when
// nobody set it, so an untouched "Caja" reads as 0.
QVariant campo(const CabeceraDocumento& c, const QString& nombre, const QVariant& si_falta)
{
    switch (campo_cabecera(nombre)) {
    case CampoCabecera::Numero: return c.numero;
    case CampoCabecera::Fecha: return c.fecha;
    case CampoCabecera::Hora: return c.hora;
    case CampoCabecera::Moneda: return c.moneda;
    // "Cliente" and "Proveedor" both lead here, so either name gives the party whatever the
    // document's type.
    case CampoCabecera::Tercero: return c.tercero;
    case CampoCabecera::Caja: return c.caja;
    case CampoCabecera::Dependiente: return c.dependiente;
    case CampoCabecera::DescuentoPP: return c.descuento_pp;
    case CampoCabecera::Facturado: return c.facturado;
    case CampoCabecera::Total: return c.total;
    case CampoCabecera::Otro: break;
    }
    const auto i = c.otros.constFind(nombre);
    // A name held with a null value counts as present: the null is returned, not `si_falta`.
    return i == c.otros.cend() ? si_falta : *i;
}

// Typed values go through QVariant's conversions, which do not report failure here: a text that is
// no number leaves 0 in a numeric member, and an unreadable date an invalid QDate.
void pon_campo(CabeceraDocumento& c, const QString& nombre, const QVariant& v)
{
    switch (campo_cabecera(nombre)) {
    case CampoCabecera::Numero: c.numero = v.toInt(); return;
    case CampoCabecera::Fecha: c.fecha = v.toDate(); return;
    case CampoCabecera::Hora: c.hora = v.toTime(); return;
    case CampoCabecera::Moneda: c.moneda = v.toInt(); return;
    case CampoCabecera::Tercero: c.tercero = v.toInt(); return;
    case CampoCabecera::Caja: c.caja = v.toInt(); return;
    case CampoCabecera::Dependiente: c.dependiente = v.toInt(); return;
    case CampoCabecera::DescuentoPP: c.descuento_pp = v.toDouble(); return;
    case CampoCabecera::Facturado: c.facturado = v.toBool(); return;
    case CampoCabecera::Total: c.total = v.toDouble(); return;
    case CampoCabecera::Otro: break;
    }
    // Replaces the value already held under this name, if there is one.
    c.otros.insert(nombre, v);
}

namespace {

// The typed fields of a line, by the line table's names.
enum class CampoLinea { Otro, Articulo, Descripcion, Coste, Talla, Color, Cantidad, Precio, Descuento, Iva, Re };

CampoLinea campo_linea(const QString& nombre)
{
    static const std::pair<const char*, CampoLinea> Nombres[] = {
        {"Articulo", CampoLinea::Articulo}, {"Descripcion", CampoLinea::Descripcion}, {"Coste", CampoLinea::Coste},
        {"Talla", CampoLinea::Talla},       {"Color", CampoLinea::Color},             {"Cantidad", CampoLinea::Cantidad},
        {"Precio", CampoLinea::Precio},     {"Descuento", CampoLinea::Descuento},     {"IVA", CampoLinea::Iva},
        {"RE", CampoLinea::Re},
    };
    for (const auto& [n, c] : Nombres)
        if (mismo_nombre(nombre, QLatin1String(n)))
            return c;
    return CampoLinea::Otro;
}

}  // namespace

QVariant campo(const LineaDocumento& l, const QString& nombre)
{
    switch (campo_linea(nombre)) {
    case CampoLinea::Articulo: return l.articulo;
    case CampoLinea::Descripcion: return l.descripcion;
    case CampoLinea::Coste: return l.coste;
    case CampoLinea::Talla: return l.talla;
    case CampoLinea::Color: return l.color;
    case CampoLinea::Cantidad: return l.cantidad;
    case CampoLinea::Precio: return l.precio;
    case CampoLinea::Descuento: return l.descuento;
    case CampoLinea::Iva: return l.iva;
    case CampoLinea::Re: return l.re;
    case CampoLinea::Otro: break;
    }
    // Gives an invalid QVariant for a name the line does not hold, as there is no `si_falta` for
    // lines.
    return l.otros.value(nombre);
}

// The old value is overwritten even when the new one is null: "Cantidad" goes to 0 and "Talla" to
// an empty text.
void pon_campo(LineaDocumento& l, const QString& nombre, const QVariant& v)
{
    switch (campo_linea(nombre)) {
    case CampoLinea::Articulo: l.articulo = v.toString(); return;
    case CampoLinea::Descripcion: l.descripcion = v.toString(); return;
    case CampoLinea::Coste: l.coste = v.toDouble(); return;
    case CampoLinea::Talla: l.talla = v.toString(); return;
    case CampoLinea::Color: l.color = v.toString(); return;
    case CampoLinea::Cantidad: l.cantidad = v.toDouble(); return;
    case CampoLinea::Precio: l.precio = v.toDouble(); return;
    case CampoLinea::Descuento: l.descuento = v.toDouble(); return;
    case CampoLinea::Iva: l.iva = v.toDouble(); return;
    case CampoLinea::Re: l.re = v.toDouble(); return;
    case CampoLinea::Otro: break;
    }
    l.otros.insert(nombre, v);
}

QDateTime momento_guardado(const QVariant& almacenado)
{
    const QVariant v = de_valor_sql(almacenado, TipoCampo::Fecha);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    // Covers the empty date: the time is midnight, but the QDateTime as a whole is invalid.
    return QDateTime(QDate(), QTime(0, 0));
}

}  // namespace tpv
