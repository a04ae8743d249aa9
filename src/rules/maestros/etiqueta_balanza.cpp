/*
 * Decides whether a scanned code is a scale label and cuts the article and the price out of it by
 * position. The layout is checked as the price is cut, so a faulty one throws even for a code that
 * would not turn out to be a label.
 */
#include "rules/maestros/etiqueta_balanza.h"

#include "base/error.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/redondeo.h"

#include <cmath>

namespace tpv {

namespace {

[[noreturn]] void formato_invalido(const QString& que)
{
    throw ErrorTPV(nerror::ArgumentoNoValido,
                   QStringLiteral("El formato de las etiquetas de báscula no se puede aplicar: %1").arg(que));
}

// Characters `largo` from position `inicio` (from 1), as far as the text goes.
QString corta(const QString& texto, int inicio, int largo, const char* parte)
{
    if (inicio < 1)
        formato_invalido(QStringLiteral("la posición de inicio de %1 es %2").arg(QString::fromUtf8(parte)).arg(inicio));
    if (largo < 0)
        formato_invalido(QStringLiteral("la longitud de %1 es %2").arg(QString::fromUtf8(parte)).arg(largo));
    // Past the end of the text `mid` gives a shorter or empty piece, not an error.
    return texto.mid(inicio - 1, largo);
}

}  // namespace

std::optional<EtiquetaBalanza> etiqueta_balanza(const QString& codigo, const FormatoBalanza& f,
                                                const std::function<bool(const QString&)>& es_articulo_bascula)
{
    if (!f.activa || codigo.size() != f.longitud)
        return std::nullopt;
    const QString precio = corta(codigo, f.inicioPrecio, f.largoPrecio, "el precio");
    if (f.decimales < 0 || f.decimales > f.largoPrecio)
        formato_invalido(QStringLiteral("%1 decimales en un precio de %2 dígitos").arg(f.decimales).arg(f.largoPrecio));
    EtiquetaBalanza e;
    e.precio = a_doble(precio.left(f.largoPrecio - f.decimales));
    // With 5 digits and 2 decimals, "01250" splits into "012" and "50": 12 + 50 / 100 = 12.50.
    // Rounding to the same decimals clears the residue of the binary sum.
    if (f.decimales > 0)
        e.precio = redondea(e.precio + a_doble(precio.mid(f.largoPrecio - f.decimales)) / std::pow(10.0, f.decimales),
                            f.decimales);
    e.articulo = corta(codigo, f.inicioReferencia, f.largoReferencia, "la referencia");
    if (e.articulo.isEmpty())
        return std::nullopt;
    // The lookup may be left unset; then only the fixed identifiers can make the code a label.
    if (es_articulo_bascula && es_articulo_bascula(e.articulo))
        return e;
    for (const QString& id : f.identificadores)
        if (id == e.articulo)
            return e;
    return std::nullopt;
}

}  // namespace tpv
