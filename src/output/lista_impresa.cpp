#include "output/lista_impresa.h"

#include "platform/errores.h"
#include "platform/impresoras.h"
#include "platform/reloj_arena.h"

#include <QDate>
#include <QFontMetricsF>

namespace tpv {

namespace {

constexpr double UnidadesPorCm = 567.0;  // column widths are 1440ths of an inch
constexpr double AnchoPaginaCm = 19.0;
constexpr double AltoPaginaCm = 27.7;

// The height of a line of text in the font, in centimetres.
double alto_linea(const QFont& f)
{
    const QFontMetricsF m(f);
    return m.height() / m.fontDpi() * 2.54;
}

double ancho_texto(const QFont& f, const QString& t)
{
    const QFontMetricsF m(f);
    return m.horizontalAdvance(t) / m.fontDpi() * 2.54;
}

}  // namespace

void imprime_lista(const ListaImpresa& l)
{
    ejecuta_comando([&] {
        RelojArena reloj;
        auto s = nueva_superficie();
        const QFont normal = l.fuente;
        QFont cabeceraTitulo = normal;
        cabeceraTitulo.setPointSizeF((normal.pointSizeF() > 0 ? normal.pointSizeF() : 9.0) * 1.5);
        cabeceraTitulo.setBold(true);
        cabeceraTitulo.setUnderline(true);
        QFont subrayada = normal;
        subrayada.setUnderline(true);
        const double linea = alto_linea(normal);

        // The columns that fit the page, at their places.
        QList<double> x;
        double pos = 0;
        for (int c = 0; c < l.columnas.size(); ++c) {
            const double ancho = l.columnas.at(c).ancho / UnidadesPorCm;
            if (pos + ancho > AnchoPaginaCm - 1.0)
                break;
            x << pos;
            pos += ancho;
        }
        auto celda = [&](double y, int c, const QString& t, const QFont& f) {
            const double ancho = l.columnas.at(c).ancho / UnidadesPorCm;
            const double izquierda =
                l.columnas.at(c).derecha ? x.at(c) + ancho - ancho_texto(f, t) : x.at(c);
            s->texto(izquierda, y, t, f);
        };
        int pagina = 0;
        double y = 0;
        auto cabecera = [&] {
            ++pagina;
            y = 0;
            if (!l.cabecera)
                return;
            s->texto((AnchoPaginaCm - ancho_texto(cabeceraTitulo, l.titulo)) / 2, y, l.titulo, cabeceraTitulo);
            y += alto_linea(cabeceraTitulo) * 1.5;
            const QString fecha = QStringLiteral("Fecha: ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
            s->texto(0, y, l.subtitulo1, normal);
            s->texto(AnchoPaginaCm - ancho_texto(normal, fecha), y, fecha, normal);
            y += linea;
            const QString numero = QStringLiteral("Página: ") + QString::number(pagina);
            s->texto(0, y, l.subtitulo2, normal);
            s->texto(AnchoPaginaCm - ancho_texto(normal, numero), y, numero, normal);
            y += linea * 1.5;
            for (int c = 0; c < x.size(); ++c)
                celda(y, c, l.columnas.at(c).titulo, subrayada);
            y += linea * 1.5;
        };
        cabecera();
        for (const QStringList& fila : l.filas) {
            if (y + linea > AltoPaginaCm - 2.0) {
                s->nueva_pagina();
                cabecera();
            }
            for (int c = 0; c < x.size(); ++c)
                celda(y, c, fila.value(c), normal);
            y += linea;
        }
        for (const QString& cierre : {l.pie1, l.pie2}) {
            if (cierre.isEmpty())
                continue;
            y += linea;
            s->texto(0, y, cierre, normal);
        }
        if (l.fin_trabajo)
            s->fin();
    });
}

void exporta_lista_texto(const ListaImpresa&, const QString&) {}

}  // namespace tpv
