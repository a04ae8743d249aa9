#include "output/hoja_etiquetas.h"

#include "base/error.h"
#include "rules/informes/columnas_listado.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace tpv {

namespace {

// A line whose bottom meets the limit exactly is left out; in cm the sum may miss it by a hair.
constexpr double Tolerancia = 1e-9;

// Metrics at the resolution the printer surface draws at, so a cut text fits once printed.
const QImage& referencia()
{
    static const QImage i = [] {
        QImage r(1, 1, QImage::Format_Mono);
        const int ppm = qRound(1200 / 0.0254);
        r.setDotsPerMeterX(ppm);
        r.setDotsPerMeterY(ppm);
        return r;
    }();
    return i;
}

double puntos(const QFont& f)
{
    const double p = f.pointSizeF();
    return p > 0 ? p : 10;
}

}  // namespace

QFont HojaEtiquetas::fuente_etiqueta() const
{
    QFont f(fuente);
    f.setPointSizeF(puntos > 0 ? puntos : 10);
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setUnderline(subrayado);
    return f;
}

double alto_linea_etiqueta(const QFont& fuente) { return puntos(fuente) * 20 / TwipsPorCm; }

double espacio_lineas_etiqueta(const QFont& fuente) { return std::floor(puntos(fuente) * 4) / TwipsPorCm; }

double ancho_texto_etiqueta(const QString& texto, const QFont& fuente)
{
    const QFontMetricsF m(fuente, &referencia());
    return m.horizontalAdvance(texto) / referencia().logicalDpiX() * 2.54;
}

QString corta_texto_etiqueta(const QString& texto, const QFont& fuente, double ancho_cm)
{
    if (ancho_texto_etiqueta(texto, fuente) <= ancho_cm)
        return texto;
    const QFontMetricsF m(fuente, &referencia());
    const double ancho_px = ancho_cm / 2.54 * referencia().logicalDpiX();
    return m.elidedText(texto, Qt::ElideRight, ancho_px > 0 ? ancho_px : 0);
}

LineasEtiqueta::LineasEtiqueta(SuperficieImpresion& s, QRectF interior, QFont fuente, double arriba_cm,
                               bool primera_siempre)
    : s_(s), interior_(interior), fuente_(std::move(fuente)), arriba_(arriba_cm), primera_siempre_(primera_siempre)
{
}

bool LineasEtiqueta::linea(const QString& texto)
{
    if (llena_)
        return false;
    const double alto = alto_linea_etiqueta(fuente_);
    const bool obligada = primera_ && primera_siempre_;
    if (!obligada && arriba_ + alto >= interior_.bottom() - Tolerancia) {
        llena_ = true;
        return false;
    }
    const QString cortado = corta_texto_etiqueta(texto, fuente_, interior_.width());
    if (!cortado.isEmpty())
        s_.texto(interior_.left(), arriba_, cortado, fuente_, s_.color);
    arriba_ += alto + espacio_lineas_etiqueta(fuente_);
    primera_ = false;
    return true;
}

int imprime_hoja_etiquetas(SuperficieImpresion& s, const HojaEtiquetas& h, int fila, int columna, int etiquetas,
                           const std::function<void(int, const QRectF&)>& pinta, bool termina)
{
    if (etiquetas <= 0)
        return 0;
    const QString motivo = comprueba_inicio(h, fila, columna);
    if (!motivo.isEmpty())
        throw ErrorTPV(nerror::ArgumentoNoValido, motivo);

    const int columnas = h.columnas();
    const int filas = h.filas();
    const QFont fuente = h.fuente_etiqueta();
    // The sheet's margins and cells are measured from the paper's edge, not from the margins the
    // printer would keep: otherwise every label stands off its cell and the last column runs
    // past the page.
    s.pagina_entera();
    int paginas = 1;
    for (int i = 0; i < etiquetas; ++i) {
        if (i > 0) {
            if (++columna > columnas) {
                columna = 1;
                ++fila;
            }
            if (fila > filas) {
                fila = 1;
                columna = 1;
                s.nueva_pagina();
                ++paginas;
            }
        }
        s.fuente = fuente;
        try {
            pinta(i, h.interior(fila, columna));
        } catch (const ErrorTPV&) {
            // A label that fails (a record that cannot be read, a bad code) stays as far as it
            // got; the sheet goes on with the next label in the next cell.
        }
    }
    if (termina)
        s.fin();
    return paginas;
}

}  // namespace tpv
