#include "output/hoja_etiquetas.h"

#include "platform/impresoras.h"

#include <QFontMetricsF>
#include <cmath>

namespace tpv {

QFont HojaEtiquetas::fuente_etiqueta() const
{
    QFont f(fuente);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setUnderline(subrayado);
    return f;
}

LineasEtiqueta::LineasEtiqueta(SuperficieImpresion& s, QRectF interior, QFont fuente, double arriba_cm,
                               bool primera_siempre)
    : s_(s), interior_(interior), fuente_(std::move(fuente)), arriba_(arriba_cm), primera_(primera_siempre)
{
}

bool LineasEtiqueta::linea(const QString& texto)
{
    if (llena_)
        return false;
    const double alto = fuente_.pointSizeF() * 20 / 567;
    if (!primera_ && arriba_ + alto >= interior_.bottom()) {
        llena_ = true;
        return false;
    }
    primera_ = false;
    const QFontMetricsF m(fuente_);
    const double ancho_px = interior_.width() / 2.54 * 72;
    s_.texto(interior_.left(), arriba_, m.elidedText(texto, Qt::ElideRight, ancho_px), fuente_);
    arriba_ += alto + std::floor(fuente_.pointSizeF() * 4) / 567;
    return true;
}

int imprime_hoja_etiquetas(SuperficieImpresion& s, const HojaEtiquetas& h, int fila, int columna, int etiquetas,
                           const std::function<void(int, const QRectF&)>& pinta, bool termina)
{
    for (int i = 0; i < etiquetas; ++i) {
        if (i > 0) {
            if (++columna > h.columnas()) {
                columna = 1;
                ++fila;
            }
            if (fila > h.filas()) {
                fila = 1;
                columna = 1;
                s.nueva_pagina();
            }
        }
        pinta(i, h.interior(fila, columna));
    }
    if (termina && etiquetas > 0)
        s.fin();
    return etiquetas;
}

}  // namespace tpv
