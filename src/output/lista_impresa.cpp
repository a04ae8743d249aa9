#include "output/lista_impresa.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "data/conexion.h"
#include "output/impresos_cierre.h"
#include "platform/errores.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "platform/reloj_arena.h"

#include <QDate>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringEncoder>

#include <cmath>
#include <memory>

namespace tpv {

namespace {

constexpr int ErrorAccesoFichero = 75;
constexpr double MargenDerecho = 1.0;     // cm: a column must end this far from the right edge
constexpr double MargenInferior = 2.0;    // cm: a row must end this far above the bottom
constexpr double HuecoDerecha = 0.2;      // cm between a right-aligned text and its column's edge
constexpr double SangriaFechaPagina = 1.0;  // cm: the date and the page number end this far in
// Below the date line the page number's line comes at one and a half times the list's size,
// and the column titles a little further, so that the titles stand clear of the heading.
constexpr double SaltoPagina = 1.5, SaltoTitulos = 1.75;  // times the list's size in points
constexpr double CmPorPunto = 2.54 / 72;

// A list printed with its job left open (the main list of a listing before its sums strip):
// the next list goes on in the same job, from where this one stopped.
struct TrabajoAbierto {
    std::unique_ptr<SuperficieImpresion> superficie;
    double y = 0;
    QStringList omitidas;  // the columns its lists left out so far, named once when it ends
};
TrabajoAbierto& trabajo_abierto()
{
    static TrabajoAbierto t;
    return t;
}

double tamano_de(const QFont& f)
{
    return f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
}

QFont fuente_de(const QFont& lista, double tamano, bool negrita, bool subrayada)
{
    QFont f(lista.family());
    f.setPointSizeF(tamano);
    f.setBold(negrita);
    f.setUnderline(subrayada);
    return f;
}

// The columns end at least 1 cm inside the right edge of a printable width `ancho`.
bool caben(const QList<ColumnaListado>& columnas, double ancho)
{
    double x = 0;
    for (const ColumnaListado& c : columnas)
        x += double(c.ancho) / TwipsPorCm;
    return x <= ancho - MargenDerecho;
}

// The page of a new job: the one the printer set-up chose for lists, else upright, turned on
// its side when only that way the columns fit.
void orienta(SuperficieImpresion& s, const QList<ColumnaListado>& columnas)
{
    if (const auto elegida = orientacion_listas()) {
        s.apaisada(*elegida == QPageLayout::Landscape);
        return;
    }
    if (caben(columnas, s.ancho_imprimible()))
        return;
    s.apaisada(true);
    if (!caben(columnas, s.ancho_imprimible()))
        s.apaisada(false);
}

double ancho_texto(const QFont& f, const QString& t)
{
    return host_dispositivos().ancho_texto(t, f.family(), f.pointSizeF(), f.bold(), f.italic());
}

// The company lines of the page header, each one only when its header option is "Si".
QStringList lineas_empresa()
{
    const EmpresaImpreso e = lee_empresa_impreso(base_datos());
    auto pedida = [](ClaveAjuste c) { return lee_ajuste(c) == QStringLiteral("Si"); };
    QStringList r;
    if (pedida(ajuste::RazonSocialCabeceraEmpresa))
        r << e.razon_social;
    if (pedida(ajuste::DomicilioCabeceraEmpresa))
        r << e.domicilio;
    if (pedida(ajuste::PoblacionCabeceraEmpresa))
        r << e.codigo_postal + QStringLiteral("  ") + e.poblacion + QStringLiteral("  ") + e.provincia;
    if (pedida(ajuste::TelefonoCabeceraEmpresa))
        r << QStringLiteral("Tlf: ") + e.telefono + QStringLiteral("  Fax: ") + e.fax;
    if (pedida(ajuste::NIFCabeceraEmpresa))
        r << QStringLiteral("NIF/CIF: ") + e.nif;
    return r;
}

QString hoy()
{
    return QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
}

class Impresor {
public:
    // `omitidas` gathers the columns left out over the job; the list that ends it names them.
    Impresor(const ListaImpresa& l, SuperficieImpresion& s, QStringList& omitidas)
        : l_(l), s_(s), omitidas_(omitidas), ancho_(s.ancho_imprimible()), alto_(s.alto_imprimible()), tamano_(tamano_de(l.fuente)),
          normal_(fuente_de(l.fuente, tamano_, false, false))
    {
        // The columns that end at least 1 cm inside the right edge; the first that does not is
        // left out with every column after it.
        double x = 0;
        for (const ColumnaListado& c : l_.columnas) {
            const double ancho = double(c.ancho) / TwipsPorCm;
            if (x + ancho > ancho_ - MargenDerecho)
                break;
            izquierdas_ << x;
            x += ancho;
        }
        alto_fila_ = l_.alto_fila > 0 ? l_.alto_fila : s_.alto_linea(normal_);
    }

    // Prints the rows from `y` on and returns the position below the last line printed.
    double imprime(double y)
    {
        int pagina = 1;
        if (l_.cabecera)
            y = cabecera(y, pagina);
        auto sitio = [&](double alto) {
            if (y + alto > alto_ - MargenInferior) {
                s_.nueva_pagina();
                y = cabecera(0, ++pagina);
            }
        };
        for (int f = 0, n = l_.cuenta(); f < n; ++f) {
            sitio(alto_fila_);
            linea_columnas(y, l_.celdas(f), normal_);
            y += alto_fila_;
        }
        QStringList pies = {l_.pie1, l_.pie2};
        for (int c = int(izquierdas_.size()); c < l_.columnas.size(); ++c)
            if (!omitidas_.contains(l_.columnas.at(c).titulo))
                omitidas_ << l_.columnas.at(c).titulo;
        if (l_.fin_trabajo && !omitidas_.isEmpty())
            pies << QStringLiteral("columnas omitidas: ") + omitidas_.join(QStringLiteral(", "));
        const double alto_pie = s_.alto_linea(normal_);
        for (const QString& pie : pies) {
            if (pie.isEmpty())
                continue;
            for (const QString& linea : en_lineas(pie)) {
                sitio(alto_pie);
                s_.texto(0, y, linea, normal_);
                y += alto_pie;
            }
        }
        return y;
    }

private:
    // A closing line as printed: whole when it fits in the width the columns may take, otherwise
    // onto as many lines as it needs, broken after a comma (between the names of the columns
    // left out), or between words where a part between commas is wider than a line, or where a
    // word is, at the line's end.
    QStringList en_lineas(const QString& texto) const
    {
        const double limite = ancho_ - MargenDerecho;
        const auto cabe = [&](const QString& t) { return ancho_texto(normal_, t) <= limite; };
        if (cabe(texto))
            return {texto};
        QStringList r;
        QString linea;
        // `pieza` after what the line holds, or on a line of its own when it does not fit there.
        const auto pon = [&](const QString& pieza) {
            if (!linea.isEmpty() && cabe(linea + QLatin1Char(' ') + pieza)) {
                linea += QLatin1Char(' ') + pieza;
                return false;
            }
            if (!linea.isEmpty())
                r << linea;
            linea = pieza;
            return !cabe(pieza);
        };
        QStringList partes = texto.split(QStringLiteral(", "));
        for (qsizetype k = 0; k + 1 < partes.size(); ++k)
            partes[k] += QLatin1Char(',');
        for (const QString& parte : std::as_const(partes)) {
            if (!pon(parte))
                continue;
            linea.clear();
            for (QString palabra : parte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (!pon(palabra))
                    continue;
                while (!cabe(palabra) && palabra.size() > 1) {
                    qsizetype n = 1;
                    while (n + 1 < palabra.size() && cabe(palabra.left(n + 1)))
                        ++n;
                    r << palabra.left(n);
                    palabra.remove(0, n);
                }
                linea = palabra;
            }
        }
        if (!linea.isEmpty())
            r << linea;
        return r;
    }

    // The page header from `y`: title, company lines, the two heading lines with the date and
    // the page number, the column titles. Returns the position below the titles.
    double cabecera(double y, int pagina)
    {
        const QFont titulo = fuente_de(l_.fuente, std::floor(tamano_ * 1.5), true, true);
        const double alto_titulo = s_.alto_linea(titulo);
        y += alto_titulo;
        s_.texto(std::floor((ancho_ - ancho_texto(titulo, l_.titulo)) / 2), y, l_.titulo, titulo);
        y += 2 * alto_titulo;
        const QFont negrita = fuente_de(l_.fuente, tamano_, true, false);
        if (l_.cabecera_empresa) {
            if (!empresa_)
                empresa_ = lineas_empresa();
            for (const QString& linea : *empresa_) {
                s_.texto(1, y, linea, negrita);
                y += s_.alto_linea(negrita);
            }
        }
        auto a_la_derecha = [&](double y, const QString& t) {
            s_.texto(ancho_ - ancho_texto(negrita, t) - SangriaFechaPagina, y, t, negrita);
        };
        s_.texto(1, y, l_.subtitulo1, negrita);
        a_la_derecha(y, QStringLiteral("Fecha: ") + hoy());
        y += tamano_ * SaltoPagina * CmPorPunto;
        s_.texto(1, y, l_.subtitulo2, negrita);
        a_la_derecha(y, QStringLiteral("Página: ") + QString::number(pagina));
        y += tamano_ * SaltoTitulos * CmPorPunto;
        const QFont subrayada = fuente_de(l_.fuente, tamano_, false, true);
        QStringList titulos;
        for (const ColumnaListado& c : l_.columnas)
            titulos << c.titulo;
        linea_columnas(y, titulos, subrayada);
        return y + s_.alto_linea(subrayada);
    }

    void linea_columnas(double y, const QStringList& textos, const QFont& f)
    {
        for (int c = 0; c < izquierdas_.size(); ++c) {
            const QString t = textos.value(c);
            if (t.isEmpty())
                continue;
            const ColumnaListado& col = l_.columnas.at(c);
            const double x = col.derecha
                ? izquierdas_.at(c) + double(col.ancho) / TwipsPorCm - ancho_texto(f, t) - HuecoDerecha
                : izquierdas_.at(c);
            s_.texto(x, y, t, f);
        }
    }

    const ListaImpresa& l_;
    SuperficieImpresion& s_;
    QStringList& omitidas_;
    double ancho_, alto_, tamano_;
    QFont normal_;
    double alto_fila_ = 0;
    QList<double> izquierdas_;  // the left edge of each column printed
    std::optional<QStringList> empresa_;
};

// The fixed-width line of a row: each text padded with blanks to its column's characters,
// before it in a right-aligned column, after it otherwise; a longer text whole.
QString linea_texto(const QList<ColumnaListado>& columnas, const QStringList& textos, double tamano)
{
    QString r;
    for (int c = 0; c < columnas.size(); ++c) {
        const int n = int(std::floor(double(columnas.at(c).ancho) / (tamano * 12)));
        const QString t = textos.value(c);
        r += columnas.at(c).derecha ? t.rightJustified(n, QLatin1Char(' ')) : t.leftJustified(n, QLatin1Char(' '));
    }
    return r;
}

}  // namespace

void imprime_lista(const ListaImpresa& l)
{
    TrabajoAbierto& t = trabajo_abierto();
    ejecuta_comando([&] {
        RelojArena reloj;
        // After a failure the job is let go: the next printout starts a job of its own.
        auto suelta = qScopeGuard([&] { t = {}; });
        if (!t.superficie) {
            t.superficie = nueva_superficie();
            t.y = 0;
            t.omitidas.clear();
            orienta(*t.superficie, l.columnas);
        }
        SuperficieImpresion& s = *t.superficie;
        const QFont guardada = s.fuente;
        const auto restaura = qScopeGuard([&] { s.fuente = guardada; });
        t.y = Impresor(l, s, t.omitidas).imprime(t.y);
        if (l.fin_trabajo)
            s.fin();
        else
            suelta.dismiss();
    });
}

void exporta_lista_texto(const ListaImpresa& l, const QString& ruta)
{
    ejecuta_comando([&] {
        RelojArena reloj;
        const auto falla = [&] {
            return ErrorTPV(ErrorAccesoFichero, QStringLiteral("No se ha podido escribir el fichero %1").arg(ruta));
        };
        // Written whole under a temporary name, then put in place: a failure leaves the file
        // that stood there untouched. The lines go out in blocks as they are made, so a long
        // list is never held as text.
        QSaveFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            throw falla();
        QStringEncoder cp1252("windows-1252");
        QString bloque;
        const auto escribe = [&] {
            const QByteArray bytes = cp1252.encode(bloque);
            if (f.write(bytes) != bytes.size())
                throw falla();
            bloque.clear();
        };
        const auto linea = [&](const QString& t) {
            bloque += t;
            bloque += QStringLiteral("\r\n");
            if (bloque.size() >= 1 << 16)
                escribe();
        };
        const QString sangria = QStringLiteral("    ");
        const double tamano = tamano_de(l.fuente);
        for (const QString& t : {QString(), sangria + l.titulo, QString(), sangria + l.subtitulo1,
                                 sangria + l.subtitulo2, QString(), sangria + QStringLiteral("Fecha: ") + hoy(), QString()})
            linea(t);
        QStringList titulos;
        for (const ColumnaListado& c : l.columnas)
            titulos << c.titulo;
        linea(linea_texto(l.columnas, titulos, tamano));
        linea(QString());
        const int n = l.cuenta();
        for (int r = 0; r < n; ++r)
            linea(linea_texto(l.columnas, l.celdas(r), tamano));
        if (n > 0)
            linea(QString());
        for (const QString& pie : {l.pie1, l.pie2})
            if (!pie.isEmpty())
                linea(pie);
        escribe();
        if (!f.commit())
            throw falla();
    });
}

}  // namespace tpv
