#include "output/etiqueta_articulo.h"

#include "output/codigo_barras.h"
#include "output/hoja_etiquetas.h"
#include "platform/impresoras.h"
#include "rules/informes/columnas_listado.h"

#include <algorithm>

namespace tpv {

namespace {

// The shortest bars drawn: those of the smallest size the window offers (12), about 3,5 mm.
// Shorter ones a hand scanner hardly finds; a label with less room gets its code marked instead.
constexpr double AltoMinimoBarras = 12 * 16.7 / TwipsPorCm;
// The interior's height is a sum of millimetres in cm; it may miss the minimum by a hair.
constexpr double Tolerancia = 1e-9;

// Draws the barcode at the interior's top left, `alto` cm high; what became of it.
EstadoBarras pinta_codigo(SuperficieImpresion& s, const QRectF& interior, const QFont& fuente, const QString& codigo,
                          const OpcionesBarras& o, double alto)
{
    bool sustituido = false;
    const SimboloBarras b = barras_etiqueta(codigo, o.ean13, &sustituido);
    if (alto >= AltoMinimoBarras - Tolerancia &&
        pinta_barras(s, b, interior.left(), interior.top(), alto, interior.width()) > 0)
        return sustituido ? EstadoBarras::Sustituidas : EstadoBarras::Impresas;
    // No bars for another code, and none squeezed past reading: the code itself, marked, where
    // a line of the label's font fits.
    if (alto_linea_etiqueta(fuente) <= interior.height() + Tolerancia)
        s.texto(interior.left(), interior.top(),
                corta_texto_etiqueta(marca_sin_barras(codigo), fuente, interior.width()), fuente);
    return EstadoBarras::Rechazadas;
}

}  // namespace

double alto_barras_etiqueta(const OpcionesBarras& o)
{
    return (o.ean13 ? 645.0 : o.tamano * 16.7) / TwipsPorCm;
}

double alto_barras_etiqueta(const OpcionesBarras& o, const QRectF& interior)
{
    return std::min(alto_barras_etiqueta(o), interior.height());
}

QString marca_sin_barras(const QString& codigo)
{
    return QStringLiteral("SIN BARRAS: ") + codigo;
}

bool pinta_etiqueta_articulo(SuperficieImpresion& s, const QRectF& interior, const QFont& fuente, int modelo,
                             const TextosEtiqueta& t, const OpcionesBarras& o, EstadoBarras* estado)
{
    EstadoBarras e = EstadoBarras::SinBarras;
    if (modelo >= BarrasReferenciaDescripcion && modelo <= ReferenciaDescripcion) {
        const bool con_barras = modelo == BarrasReferenciaDescripcion || modelo == BarrasReferenciaDescripcionPrecio;
        const bool con_precio = modelo == BarrasReferenciaDescripcionPrecio || modelo == ReferenciaDescripcionPrecio;
        double arriba = interior.top();
        if (con_barras) {
            const double alto = alto_barras_etiqueta(o, interior);
            e = pinta_codigo(s, interior, fuente, t.codigo, o, alto);
            arriba += alto + espacio_lineas_etiqueta(fuente);
        }
        LineasEtiqueta lineas(s, interior, fuente, arriba, !con_barras);
        bool sigue = lineas.linea(QStringLiteral("Ref: ") + t.codigo) && lineas.linea(t.descripcion);
        if (sigue && con_precio)
            sigue = lineas.linea(QStringLiteral("PVP: ") + t.precio);
        if (sigue && t.con_talla_color)
            lineas.linea(t.talla_color);
    }
    if (estado)
        *estado = e;
    return e == EstadoBarras::Sustituidas || e == EstadoBarras::Rechazadas;
}

}  // namespace tpv
