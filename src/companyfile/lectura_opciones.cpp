/*
 * Turns the single record of the company table into an options structure, refusing a bad value
 * instead of replacing it with a default. The two public readers differ only in where the
 * connection comes from, and both end in `lee_opciones`, which checks that a record exists and
 * then fills a local result field by field. Numbers pass through one range check before they are
 * narrowed, and a failure at any field throws, so the caller gets no half-filled result.
 */
#include "companyfile/lectura_opciones.h"

#include "companyfile/registro_empresa.h"
#include "data/conexion.h"
#include "data/cursor.h"
#include "base/ajustes.h"
#include "rules/numeros/conversiones.h"

#include <cmath>
#include <limits>

namespace tpv {

namespace {

constexpr int UsoNoValidoNull = 94;

// Numbers and texts are read through here, so that an empty field stops the reading instead of
// passing as 0 or "".
QVariant no_nulo(const Cursor& c, const QString& campo)
{
    const QVariant v = c.valor(campo);
    if (v.isNull())
        throw ErrorTPV(UsoNoValidoNull, QStringLiteral("Uso no válido de Null en \"%1\"").arg(campo));
    return v;
}

// True only for a field holding true; false for false and for null.
bool booleano(const Cursor& c, const QString& campo)
{
    const QVariant v = c.valor(campo);
    return !v.isNull() && v.toBool();
}

// The range is checked while the value still has 64 bits, before the callers narrow it. With
// 0..255, a stored 300 throws Desbordamiento; cast unchecked to a byte it would become 44.
qlonglong entero_en(const Cursor& c, const QString& campo, qlonglong minimo, qlonglong maximo)
{
    const QVariant v = no_nulo(c, campo);
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok)
        throw ErrorTPV(nerror::TipoNoCoincide, QStringLiteral("No coinciden los tipos en \"%1\"").arg(campo));
    if (n < minimo || n > maximo)
        throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("Desbordamiento en \"%1\"").arg(campo));
    return n;
}

std::int32_t largo(const Cursor& c, const QString& campo)
{
    return std::int32_t(entero_en(c, campo, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()));
}

std::uint8_t byte(const Cursor& c, const QString& campo)
{
    return std::uint8_t(entero_en(c, campo, 0, 255));
}

std::int16_t entero(const Cursor& c, const QString& campo)
{
    return std::int16_t(entero_en(c, campo, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max()));
}

QString texto(const Cursor& c, const QString& campo)
{
    return no_nulo(c, campo).toString();
}

// "Opciones"/"DecimalesTotalDocumento": 2 when empty; a text that is not a number, or a number
// outside 0..255, is a failure.
std::uint8_t decimales_total()
{
    const QString t = lee_ajuste(ajuste::DecimalesTotalDocumento);
    if (t.isEmpty())
        return 2;
    const auto n = numero_de_ajuste(t);
    if (!n)
        throw ErrorTPV(nerror::TipoNoCoincide,
                       QStringLiteral("No coinciden los tipos en \"DecimalesTotalDocumento\""));
    // Rounded before the range check, with halves going to the even neighbour in the default
    // rounding mode: 2.5 gives 2, 3.5 gives 4, 255.4 is accepted as 255 and 255.5 becomes 256 and
    // is refused.
    const double r = std::nearbyint(*n);
    if (r < 0 || r > 255)
        throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("Desbordamiento en \"DecimalesTotalDocumento\""));
    return std::uint8_t(r);
}

// The options and the name from the company record of an open file.
LecturaEmpresa lee_opciones(QSqlDatabase db)
{
    Cursor c(db, TablaDatosEmpresa);
    // Must come before the first field is read: the flags below take null as false, so they cannot
    // be relied on to reveal a missing record.
    exige_registro_empresa(c);
    LecturaEmpresa l;
    OpcionesEmpresa& o = l.opciones;
    o.MonedaDual = booleano(c, QStringLiteral("Dual"));
    o.AvisarRiesgo = booleano(c, QStringLiteral("Avisar Riesgo"));
    o.ActualizarPVP = booleano(c, QStringLiteral("Actualizar PVP"));
    o.PreguntarTalla = booleano(c, QStringLiteral("Preguntar Talla"));
    o.TicketsRapidos = booleano(c, QStringLiteral("Tickets Rapidos"));
    o.ClienteTickets = largo(c, QStringLiteral("Cliente Tickets"));
    o.ClienteTarjeta = largo(c, QStringLiteral("Cliente Tarjeta"));
    o.CajaRecibos = largo(c, QStringLiteral("Caja Recibos"));
    o.CajaPagos = largo(c, QStringLiteral("Caja Pagos"));
    o.EstadoRecibos = texto(c, QStringLiteral("Estado"));
    o.DecimalesPesetas = byte(c, QStringLiteral("Decimales Pesetas"));
    o.DecimalesEuros = byte(c, QStringLiteral("Decimales Euros"));
    o.DecimalesCantidades = byte(c, QStringLiteral("Decimales Cantidades"));
    o.DecimalesDescuento = byte(c, QStringLiteral("Decimales Descuento"));
    // Comes from the settings, not from the record, so it does not depend on which company file is
    // being read.
    o.DecimalesTotal = decimales_total();
    o.MonedaPrincipal = entero(c, QStringLiteral("Moneda Principal"));
    // Code and name are handed on as read, null included; whoever uses them must allow for that.
    l.codigo = c.valor(QStringLiteral("Codigo"));
    l.nombre = c.valor(QStringLiteral("Nombre"));
    return l;
}

}  // namespace

void exige_registro_empresa(const Cursor& c)
{
    if (!c.hay_registro())
        throw ErrorTPV(nerror::SinRegistroActual,
                       QStringLiteral("La tabla \"Datos Empresa\" no tiene ningún registro"));
}

// Works on the caller's connection, so it also sees what that connection has written but not yet
// committed.
LecturaEmpresa lee_opciones_conexion(QSqlDatabase db)
{
    return lee_opciones(std::move(db));
}

LecturaEmpresa lee_opciones_empresa(const QString& ruta)
{
    LecturaEmpresa l;
    // The lambda fills `l` by reference while the file is open; the result is a plain structure
    // that outlives the connection.
    lee_fichero(ruta, [&l](QSqlDatabase db) { l = lee_opciones(db); });
    return l;
}

}  // namespace tpv
