/*
 * Turns program values into printed or HTML text: file names, plain numbers, colours, and amounts
 * in one or two currencies. The functions don't call one another and keep no changing state. The
 * two that name currencies read the settings and the public variables on each call, so a changed
 * setting shows in the next text they make.
 */
#include "rules/impresos/textos_salida.h"

#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/numeros/moneda.h"

#include "base/ajustes.h"
#include "base/formato_numerico.h"
#include "base/variables.h"
#include "data/valores.h"

#include <QStringList>

namespace tpv {

// The first word has to be a plural, because its ending is cut without a check. An empty type
// leaves just the number: "", 7 -> "7.htm".
QString nombre_fichero_html(const QString& tipo, std::int32_t numero)
{
    static const QStringList conectores{QStringLiteral("de"), QStringLiteral("del"), QStringLiteral("a"),
                                        QStringLiteral("en"), QStringLiteral("y")};
    const QStringList palabras = tipo.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString nombre;
    for (qsizetype i = 0; i < palabras.size(); ++i) {
        // Punctuation is dropped before the comparison with the connectors, so "de," still counts
        // as "de" and stays out of the name.
        QString palabra;
        for (QChar c : palabras[i])
            if (c.isLetterOrNumber())
                palabra += c;
        if (i == 0) {
            // The plural ending: "albaranes" loses "es", every other type its final "s".
            palabra.chop(palabra == QLatin1String("albaranes") ? 2 : 1);
            nombre = palabra;
        } else if (!palabra.isEmpty() && !conectores.contains(palabra)) {
            nombre += QLatin1Char('_') + palabra;
        }
    }
    return nombre + QString::number(numero) + QStringLiteral(".htm");
}

QString texto_punto_decimal(const QVariant& valor)
{
    QString texto = formatea(valor);
    if (es_numero(valor)) {
        const FormatoNumerico& f = formato_numerico();
        // The grouping sign must go first. With "." for grouping and "," for decimals, "1.234,5"
        // becomes "1234,5" and then "1234.5"; in the other order both points would be removed,
        // giving "12345".
        texto.remove(f.miles);
        texto.replace(f.decimal, QLatin1Char('.'));
        return texto;
    }
    const qsizetype coma = texto.indexOf(QLatin1Char(','));
    if (coma >= 0)
        texto[coma] = QLatin1Char('.');
    return texto;
}

QString quita_saltos_linea(const QString& texto)
{
    QString limpio = texto;
    // Nothing takes the place of a break, so "uno", CR, LF, "dos" becomes "unodos".
    limpio.remove(QChar(13));
    limpio.remove(QChar(10));
    return limpio;
}

std::uint32_t color_de_nombre(const QString& nombre)
{
    // The classic sixteen-colour palette, in the order of the designer's colour names.
    struct Rgb {
        std::uint8_t r, g, b;
    };
    static constexpr Rgb paleta[] = {
        {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
        {128, 128, 0}, {192, 192, 192} /* "Blanco" is the palette's light grey */, {128, 128, 128},
        {0, 0, 255},   {0, 255, 0},   {0, 255, 255}, {255, 0, 0},   {255, 0, 255}, {255, 255, 0},
        {255, 255, 255},
    };
    // The index is used directly, so indice_color has to return 0 to 15, in the order of the
    // palette above.
    const int i = indice_color(nombre);  // any other name is black, index 0
    const Rgb& c = paleta[i];
    // Teal {0, 128, 128} gives 0 | 0x8000 | 0x800000 = 0x808000.
    return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16;
}

QString importe_dual(const QVariant& importe)
{
    const VariablesPublicas& v = vp();
    if (!v.MonedaDual)
        return formatea(importe, v.MonedaPrincipal);

    // The names follow the currency codes: the principal text names euros, the secondary
    // pesetas, whichever the company keeps as its principal currency.
    const QString euros = lee_ajuste(ajuste::TextoMonedaPrincipal);
    const QString pesetas = lee_ajuste(ajuste::TextoMonedaSecundaria);
    // The label carries the closing parenthesis; the return statements below add just the opening
    // one.
    const QString etiqueta_euros = euros.isEmpty() ? QStringLiteral(" euros)") : QLatin1Char(' ') + euros + QLatin1Char(')');
    const QString etiqueta_pesetas =
        pesetas.isEmpty() ? QStringLiteral(" pts.)") : QLatin1Char(' ') + pesetas + QLatin1Char(')');

    double cantidad = 0;
    // The conversion needs a double, so a text is accepted too if it reads as a number.
    if (es_numero(importe))
        cantidad = importe.toDouble();
    else if (importe.typeId() == QMetaType::QString && es_numerico(importe.toString()))
        cantidad = a_doble(importe.toString());
    else
        return QString();
    if (v.MonedaPrincipal == Pesetas)
        return formatea(cantidad, Pesetas) + QStringLiteral(" (") + formatea(convierte(cantidad, Pesetas, Euros), Euros) +
               etiqueta_euros;
    return formatea(cantidad, Euros) + QStringLiteral(" (") + formatea(convierte(cantidad, Euros, Pesetas), Pesetas) +
           etiqueta_pesetas;
}

QString texto_importes_duales()
{
    // These fallbacks are separate from the " euros)" and " pts.)" of importe_dual; changing one
    // place leaves the other as it is.
    QString principal = lee_ajuste(ajuste::TextoMonedaPrincipal);
    if (principal.isEmpty())
        principal = QStringLiteral("Euros");
    QString secundaria = lee_ajuste(ajuste::TextoMonedaSecundaria);
    if (secundaria.isEmpty())
        secundaria = QStringLiteral("Pts.");
    return vp().MonedaPrincipal == Pesetas
               ? QStringLiteral("Importes en ") + secundaria + QStringLiteral(" y ") + principal
               : QStringLiteral("Importes en ") + principal + QStringLiteral(" y ") + secundaria;
}

}  // namespace tpv
