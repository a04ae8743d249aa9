/*
 * Builds the HTML of single positioned elements and gathers it as lines in memory until the page
 * is read as text or saved. ElementoHtml::de_registro turns a format row into fields, and plain
 * texts, ready markup and split texts all end in PaginaHtml::escribe, which adds two lines per
 * block; the logo writes its own single line. Positions stay in centimetres, while rule and box
 * sizes become pixels through the factors of MedidasHtml. That struct also carries two functions
 * that may be unset, and both are tested before they are called.
 */
#include "output/html_marcado.h"

#include "base/ajustes.h"
#include "output/items_formato.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/textos_salida.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlRecord>
#include <QStringEncoder>

namespace tpv {

namespace {

QVariant de_fila(const QSqlRecord& fila, const char* nombre)
{
    // A column the table lacks gives an invalid value, which the callers read as empty text, 0 or
    // false, so the row still loads.
    const int i = fila.indexOf(QString::fromUtf8(nombre));
    return i < 0 ? QVariant() : fila.value(i);
}

// Positions and sizes of the format are single-precision: written with up to seven digits.
QVariant simple(const QVariant& v)
{
    // Null stays null and does not turn into 0, because izquierda treats a missing position apart.
    if (v.isNull() || !v.isValid())
        return {};
    return QVariant(v.toFloat());
}

float simple_f(const QVariant& v) { return v.toFloat(); }

// A length of the format in screen pixels, as the number text of the markup.
QString pixeles(const QVariant& desde, const QVariant& hasta, double unidades_pixel)
{
    // A centimetre is 567 1440ths of an inch: from 2 to 12 cm at 15 units per pixel gives 10 × 567
    // / 15 = 378.
    const float n = (simple_f(hasta) - simple_f(desde)) * 567.0f /
                    static_cast<float>(unidades_pixel);
    return texto_punto_decimal(QVariant(n));
}

QString numero(const QVariant& v) { return texto_punto_decimal(v); }

}  // namespace

ElementoHtml ElementoHtml::de_registro(const QSqlRecord& fila)
{
    ElementoHtml e;
    e.campo = de_fila(fila, "Campo").toString();
    e.texto = de_fila(fila, "Texto").toString();
    e.horizontal = simple(de_fila(fila, "Horizontal"));
    e.vertical = simple(de_fila(fila, "Vertical"));
    e.fin_horizontal = simple(de_fila(fila, "FinHorizontal"));
    e.fin_vertical = simple(de_fila(fila, "FinVertical"));
    e.alineacion = de_fila(fila, "Alineacion").toString();
    e.fuente = de_fila(fila, "Fuente").toString();
    const QVariant tam = de_fila(fila, "Tamaño");
    e.tamano = tam.isNull() ? QVariant() : QVariant(tam.toInt());
    e.negrita = de_fila(fila, "Negrita").toInt() != 0;
    e.cursiva = de_fila(fila, "Cursiva").toInt() != 0;
    e.subrayado = de_fila(fila, "Subrayado").toInt() != 0;
    e.color = de_fila(fila, "Color").toString();
    return e;
}

MedidasHtml MedidasHtml::del_sistema()
{
    MedidasHtml m;
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        if (pantalla->logicalDotsPerInchX() > 0)
            m.unidades_pixel_x = 1440.0 / pantalla->logicalDotsPerInchX();
        if (pantalla->logicalDotsPerInchY() > 0)
            m.unidades_pixel_y = 1440.0 / pantalla->logicalDotsPerInchY();
    }
    // Screen and font are looked up at each call, so no pointer to a screen is held that could be
    // gone by then.
    m.ancho_cm = [](const QString& texto) {
        const QFontMetricsF metricas{QFont()};
        const QScreen* pantalla = QGuiApplication::primaryScreen();
        const double ppp = pantalla && pantalla->logicalDotsPerInchX() > 0
                               ? pantalla->logicalDotsPerInchX()
                               : 96.0;
        return metricas.horizontalAdvance(texto) / ppp * 2.54;
    };
    m.existe_fichero = [](const QString& ruta) { return QFileInfo(ruta).isFile(); };
    return m;
}

QString escapa_html(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        switch (c.unicode()) {
        case '&': r += QLatin1String("&amp;"); continue;
        case '<': r += QLatin1String("&lt;"); continue;
        case '>': r += QLatin1String("&gt;"); continue;
        case '"': r += QLatin1String("&quot;"); continue;
        case '\'': r += QLatin1String("&#39;"); continue;
        default: break;
        }
        if (c.unicode() < 0x80) {
            r += c;
            continue;
        }
        // Characters the page's code page lacks go in as numeric references, whole code points.
        const qsizetype n = (c.isHighSurrogate() && i + 1 < texto.size()) ? 2 : 1;
        const QString trozo = texto.mid(i, n);
        // A new encoder for each character, so that an error met on one does not count against the
        // next.
        QStringEncoder cp1252("windows-1252");
        const QByteArray bytes = cp1252.encode(trozo);
        // A euro sign fits in one byte and stays as it is; U+1F600 is a surrogate pair, fails the
        // test and becomes a reference with the number 128512.
        if (!cp1252.hasError() && bytes.size() == 1 && n == 1)
            r += c;
        else
            r += QStringLiteral("&#%1;").arg(trozo.toUcs4().value(0));
        i += n - 1;
    }
    return r;
}

QString color_html(const QString& nombre)
{
    // Red sits in the lowest byte: the value 0x0080FF splits into FF, 80 and 00 and gives
    // "FF8000".
    const std::uint32_t bgr = color_de_nombre(nombre);
    const unsigned rojo = bgr & 0xFF, verde = (bgr >> 8) & 0xFF, azul = (bgr >> 16) & 0xFF;
    return QStringLiteral("%1%2%3")
        .arg(rojo, 2, 16, QLatin1Char('0'))
        .arg(verde, 2, 16, QLatin1Char('0'))
        .arg(azul, 2, 16, QLatin1Char('0'))
        .toUpper();
}

int ancho_partido_html()
{
    const QString ajuste = lee_ajuste(ajuste::ImprimirCaracteresLinea);
    return ajuste.isEmpty() ? 70 : a_entero(ajuste);
}

PaginaHtml::PaginaHtml(MedidasHtml medidas) : medidas_(std::move(medidas)) {}

QString PaginaHtml::texto() const
{
    QString t;
    for (const QString& l : lineas_)
        t += l + QLatin1String("\r\n");
    return t;
}

bool PaginaHtml::guarda(const QString& ruta) const
{
    QFile f(ruta);
    // Opened without text mode, so the CR LF pairs from texto() reach the file unchanged on every
    // platform.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QStringEncoder cp1252("windows-1252");
    const QByteArray bytes = cp1252.encode(texto());
    // The flush makes a write error that only shows when the buffer is emptied, such as a full
    // disk, count as a failure here.
    return f.write(bytes) == bytes.size() && f.flush();
}

QString PaginaHtml::valor_linea(const ElementoHtml& e) const
{
    static const QString apertura = QStringLiteral(
        "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid "
        "windowtext .5pt'><tr>");
    // Exact comparison works because both ends went through the same conversion to float in
    // de_registro. This test comes first, so a rule with both ends at one point is a horizontal
    // one of width 0.
    if (e.vertical.toFloat() == e.fin_vertical.toFloat()) {
        return apertura + QLatin1String("<td width=") +
               pixeles(e.horizontal, e.fin_horizontal, medidas_.unidades_pixel_x) +
               QLatin1String(" style='border:none;border-top:solid windowtext .5pt'></td></tr></table>");
    }
    if (e.horizontal.toFloat() == e.fin_horizontal.toFloat()) {
        return apertura + QLatin1String("<td height=") +
               pixeles(e.vertical, e.fin_vertical, medidas_.unidades_pixel_y) +
               QLatin1String(" style='border:none;border-left:solid windowtext .5pt'></td></tr></table>");
    }
    return {};
}

QString PaginaHtml::valor_cuadro(const ElementoHtml& e, bool sombreado) const
{
    const QString apertura =
        sombreado ? QStringLiteral("<table border=1 style='background:#CCCCCC;border-collapse:"
                                   "collapse;mso-border-alt:solid windowtext .5pt'><tr>")
                  : QStringLiteral("<table border=1 style='border-collapse:collapse;mso-border-"
                                   "alt:solid windowtext .5pt'><tr>");
    return apertura + QLatin1String("<td width=") +
           pixeles(e.horizontal, e.fin_horizontal, medidas_.unidades_pixel_x) +
           QLatin1String(" height=") + pixeles(e.vertical, e.fin_vertical, medidas_.unidades_pixel_y) +
           QLatin1String(" style='border:solid windowtext .5pt'></td></tr></table>");
}

QString PaginaHtml::izquierda(const ElementoHtml& e, const QString& medido) const
{
    // LEFT places a block's left edge, so right-aligned text is moved left by its measured width
    // plus a tenth: Horizontal 10 and a width of 2 cm give 7.8. Any other alignment, a missing
    // Horizontal or an unset measuring function leaves the position as stored.
    if (e.alineacion != QLatin1String("Derecha") || e.horizontal.isNull() || !medidas_.ancho_cm)
        return numero(e.horizontal);
    const double borde = e.horizontal.toDouble() - 1.1 * medidas_.ancho_cm(medido);
    return numero(QVariant(borde));
}

// Adds exactly two lines, the opening tags and then the content with the closing tags in reverse
// order. The title rows of a document's detail copy the first line alone, so this split has to
// stay.
void PaginaHtml::escribe(const ElementoHtml& e, const QString& medido, const QString& contenido,
                         const QVariant& arriba)
{
    QString abre = QLatin1String("<font face='") + escapa_html(e.fuente) + QLatin1String("'>");
    if (e.negrita)
        abre += QLatin1String("<b>");
    if (e.cursiva)
        abre += QLatin1String("<i>");
    if (e.subrayado)
        abre += QLatin1String("<u>");
    // Each unit follows its number directly: browsers drop a length written "2 cm", and every
    // element would then stand in the page's top corner.
    abre += QLatin1String("<div style='LEFT: ") + izquierda(e, medido) +
            QLatin1String("cm; POSITION: absolute; TOP: ") + numero(arriba) +
            QLatin1String("cm; font-size: ") + QString::number(tamano_letra(e.tamano.toInt())) +
            QLatin1String("pt; color:#") +
            color_html(e.color) + QLatin1String("'>");
    QString cierra = contenido + QLatin1String("</div>");
    if (e.subrayado)
        cierra += QLatin1String("</u>");
    if (e.cursiva)
        cierra += QLatin1String("</i>");
    if (e.negrita)
        cierra += QLatin1String("</b>");
    cierra += QLatin1String("</font>");
    linea(abre);
    linea(cierra);
}

void PaginaHtml::escribe_elemento(const ElementoHtml& e, const QString& valor,
                                  const QVariant& arriba)
{
    // The raw text is measured and the escaped one written, since an entity shows as one
    // character.
    escribe(e, valor, escapa_html(valor), arriba);
}

void PaginaHtml::escribe_marcado(const ElementoHtml& e, const QString& marcado,
                                 const QVariant& arriba)
{
    escribe(e, marcado, marcado, arriba);
}

void PaginaHtml::escribe_texto_partido(const ElementoHtml& e, const QString& valor, int ancho,
                                       float banda)
{
    // A width below 1 still writes every character: one per piece at worst.
    const qsizetype w = std::max(ancho, 1);
    const float paso = static_cast<float>(tamano_letra(e.tamano.toInt())) * 28.0f / 567.0f;
    QString resto = valor;
    // Each round takes off at least one character, as w is at least 1 and a leading space gives a
    // cut of 1, so the loop ends. An empty text still writes one empty block.
    for (int n = 1;; ++n) {
        const float arriba = banda + simple_f(e.vertical) + static_cast<float>(n - 1) * paso;
        if (resto.size() <= w) {
            escribe_elemento(e, resto, QVariant(arriba));
            return;
        }
        // Broken after the last space among the first w characters; a run without a space is
        // cut at the width.
        const qsizetype espacio = resto.left(w).lastIndexOf(QLatin1Char(' '));
        // The space stays with the piece it ends, so nothing is lost: at width 10, "uno dos tres
        // cuatro" gives "uno dos ", "tres " and "cuatro".
        const qsizetype corte = espacio >= 0 ? espacio + 1 : w;
        escribe_elemento(e, resto.left(corte), QVariant(arriba));
        resto = resto.mid(corte);
    }
}

void PaginaHtml::escribe_logotipo(const LogotipoHtml& logo)
{
    if (logo.archivo.isEmpty() || !medidas_.existe_fichero || !medidas_.existe_fichero(logo.archivo))
        return;
    // The attributes are quoted with apostrophes, which escapa_html replaces, so a path holding
    // one does not end the attribute early.
    const QString ruta = escapa_html(logo.archivo);
    linea(QLatin1String("<div style='LEFT: ") + numero(simple(logo.horizontal)) +
          QLatin1String("cm; POSITION: absolute; TOP: ") + numero(simple(logo.vertical)) +
          QLatin1String("cm'>") + QLatin1String("<img src='") + ruta + QLatin1String("' alt='") +
          ruta + QLatin1String("'>") + QLatin1String("</div>"));
}

}  // namespace tpv
