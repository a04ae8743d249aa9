#include "output/etiqueta_articulo.h"

#include "output/codigo_barras.h"
#include "output/hoja_etiquetas.h"
#include "platform/impresoras.h"
#include "rules/informes/columnas_listado.h"

namespace tpv {

namespace {

// Draws the barcode at the interior's top left; what became of it.
EstadoBarras pinta_codigo(SuperficieImpresion& s, const QRectF& interior, const QFont& fuente, const QString& codigo,
                          const OpcionesBarras& o)
{
    bool sustituido = false;
    const SimboloBarras b = barras_etiqueta(codigo, o.ean13, &sustituido);
    if (pinta_barras(s, b, interior.left(), interior.top(), alto_barras_etiqueta(o), interior.width()) > 0)
        return sustituido ? EstadoBarras::Sustituidas : EstadoBarras::Impresas;
    // No bars for another code, and none squeezed past reading: the code itself, marked.
    s.texto(interior.left(), interior.top(),
            corta_texto_etiqueta(marca_sin_barras(codigo), fuente, interior.width()), fuente);
    return EstadoBarras::Rechazadas;
}

}  // namespace

double alto_barras_etiqueta(const OpcionesBarras& o)
{
    return (o.ean13 ? 645.0 : o.tamano * 16.7) / TwipsPorCm;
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
            e = pinta_codigo(s, interior, fuente, t.codigo, o);
            arriba += alto_barras_etiqueta(o) + espacio_lineas_etiqueta(fuente);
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
