/*
 * Turns an article code into bar positions and paints them. A code goes through comprueba, which
 * either gives a reason or fills the text for zint; codifica_barras then copies zint's rectangles
 * into a SimboloBarras that no longer depends on the library. The two painters take that value and
 * multiply its modules by their own unit, centimetres or pixels. A refusal travels as a symbol
 * with no bars and a motivo, so painters test valido() before anything else.
 */
#include "output/codigo_barras.h"

#include "platform/impresoras.h"

#include <QByteArray>
#include <QPainter>
#include <cmath>
#include <memory>
#include <zint.h>

namespace tpv {

namespace {

// The asterisk is absent because Code 39 reserves it for its start and stop marks.
const QString DatosCode39 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%");

SimboloBarras rechazo(Simbologia tipo, const QString& texto, const QString& motivo)
{
    SimboloBarras b;
    b.tipo = tipo;
    b.texto = texto;
    b.motivo = motivo;
    return b;
}

bool solo_cifras(const QString& t)
{
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Needs at least twelve characters, all digits, and reads only the first twelve, so a full
// 13-digit code may be passed too. Digits at even positions weigh 1, the others 3: 123456789012
// adds up to 92, which gives 8.
int digito_control_ean(const QString& doce)
{
    int suma = 0;
    for (int k = 0; k < 12; ++k)
        suma += (doce.at(k).unicode() - u'0') * (k % 2 == 0 ? 1 : 3);
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return (10 - suma % 10) % 10;
}

// Checks the text before zint sees it: zint would upper-case lower case, pad short EAN codes
// with zeros and add a check digit to 12 digits, and each would give bars for a code other than
// the one printed.
QString comprueba(Simbologia tipo, const QString& texto, QString& datos)
{
    if (texto.isEmpty())
        return QStringLiteral("No hay código que poner en barras.");
    if (tipo == Simbologia::Code39) {
        for (const QChar c : texto) {
            if (c.isLower())
                return QStringLiteral("El código «%1» tiene minúsculas, que Code 39 no puede representar.").arg(texto);
            if (!DatosCode39.contains(c))
                return QStringLiteral("El código «%1» tiene el carácter «%2», que Code 39 no puede representar.")
                    .arg(texto, QString(c));
        }
        datos = texto;
        return {};
    }
    // Both tests come before the arithmetic below, which indexes twelve digits and then the
    // thirteenth.
    if (!solo_cifras(texto) || texto.size() != 13)
        return QStringLiteral("El código «%1» no es un EAN-13: lleva 13 cifras.").arg(texto);
    const int control = digito_control_ean(texto.left(12));
    if (texto.at(12).unicode() - u'0' != control)
        return QStringLiteral("El dígito de control del EAN-13 «%1» no es correcto: debe ser %2.").arg(texto).arg(control);
    datos = texto;
    return {};
}

struct BorraSimbolo {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

SimboloBarras codifica_barras(Simbologia tipo, const QString& texto)
{
    QString datos;
    const QString motivo = comprueba(tipo, texto, datos);
    if (!motivo.isEmpty())
        return rechazo(tipo, texto, motivo);

    // The symbol owns its vector, so the bars have to be copied out before this pointer goes;
    // every return frees both.
    std::unique_ptr<zint_symbol, BorraSimbolo> s(ZBarcode_Create());
    if (!s)
        return rechazo(tipo, texto, QStringLiteral("No se pudo preparar el código de barras."));
    s->symbology = tipo == Simbologia::Code39 ? BARCODE_CODE39 : BARCODE_EANX;
    s->show_hrt = 0;
    s->guard_descent = 0;  // every bar the same height: the label prints the code itself
    s->output_options = BARCODE_QUIET_ZONES;
    s->scale = 0.5f;       // vector coordinates in modules
    const QByteArray bytes = datos.toLatin1();
    const int e = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                  static_cast<int>(bytes.size()));
    // Codes below ZINT_ERROR are warnings and let the symbol through. The vector is asked for only
    // once the encoding has succeeded.
    if (e >= ZINT_ERROR || ZBarcode_Buffer_Vector(s.get(), 0) >= ZINT_ERROR || !s->vector)
        return rechazo(tipo, texto, QStringLiteral("El código «%1» no se puede poner en barras (demasiado largo).").arg(texto));

    SimboloBarras b;
    b.tipo = tipo;
    b.texto = datos;
    // The vector's unit is scale × 2 per module.
    const double unidad = 2.0 * s->scale;
    b.modulos = std::round(s->vector->width / unidad);
    // Positions are rounded to half a module, which removes float noise: 3.26 becomes 3.5 and 3.02
    // becomes 3.
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next)
        b.barras.emplace_back(std::round(r->x / unidad * 2) / 2, std::round(r->width / unidad * 2) / 2);
    return b;
}

bool es_ean13(const QString& codigo)
{
    return codigo.size() == 13 && solo_cifras(codigo) && codigo.at(12).unicode() - u'0' == digito_control_ean(codigo);
}

SimboloBarras barras_etiqueta(const QString& codigo, bool ean13, bool* sustituido)
{
    const bool es_ean = ean13 && es_ean13(codigo);
    if (sustituido)
        *sustituido = ean13 && !es_ean;
    return codifica_barras(es_ean ? Simbologia::Ean13 : Simbologia::Code39, codigo);
}

double pinta_barras(SuperficieImpresion& s, const SimboloBarras& b, double x, double y,
                    double alto, double ancho_max)
{
    if (!b.valido() || b.modulos <= 0)
        return 0;
    // With 113 modules, 3 cm of room gives 0.0265 cm a module and is drawn; 2 cm gives 0.0177,
    // under the minimum, and nothing is.
    const double modulo = std::min(ModuloPreferidoCm, ancho_max / b.modulos);
    if (modulo < ModuloMinimoCm)
        return 0;
    for (const auto& [izquierda, ancho] : b.barras)
        s.rectangulo(x + izquierda * modulo, y, ancho * modulo, alto, true);
    return b.modulos * modulo;
}

QImage imagen_barras(const SimboloBarras& b, QSize tamano)
{
    QImage img(tamano, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!b.valido() || b.modulos <= 0 || b.modulos > tamano.width())
        return img;
    // Rounded down, and at least 1 after the test above: 113 modules in 300 pixels get 2 each,
    // leaving 74 white pixels at the right.
    const int u = static_cast<int>(tamano.width() / b.modulos);
    QPainter p(&img);
    for (const auto& [izquierda, ancho] : b.barras)
        p.fillRect(QRectF(izquierda * u, 0, ancho * u, tamano.height()), Qt::black);
    return img;
}

}  // namespace tpv
