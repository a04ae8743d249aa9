/*
 * Paints each currency picture the first time it is asked for and keeps it in a table for the rest
 * of the run; the secondary currency's picture goes through the same lookup, with its number taken
 * from the settings.
 */
#include "options/imagenes_moneda.h"

#include "base/ajustes.h"
#include "rules/numeros/conversiones.h"

#include <QFont>
#include <QHash>
#include <QPainter>

#include <array>

namespace tpv {

namespace {

// A currency sign drawn in black on a transparent 16 x 16 picture.
QPixmap dibuja(const QString& signo)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    QFont letra(QStringLiteral("Sans"));
    letra.setBold(true);
    // Longer signs get smaller letters to fit the 16 pixels: "Bs" has two characters and is drawn
    // at 9, "US$" has three and is drawn at 7.
    letra.setPixelSize(signo.size() == 1 ? 13 : signo.size() == 2 ? 9 : 7);
    pintor.setFont(letra);
    pintor.setPen(Qt::black);
    pintor.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, signo);
    return p;
}

}  // namespace

QPixmap imagen_moneda(int numero)
{
    if (numero < 1 || numero > ImagenesMoneda)
        return {};
    static QHash<int, QPixmap> hechas;
    auto it = hechas.find(numero);
    if (it == hechas.end())
        it = hechas.insert(numero, dibuja(simbolo_moneda(numero)));
    return *it;
}

int numero_imagen_secundaria()
{
    const QString valor = lee_ajuste(ajuste::ImagenMonedaSecundaria);
    return valor.isEmpty() ? 1 : a_entero(valor);
}

QPixmap imagen_moneda_secundaria()
{
    return imagen_moneda(numero_imagen_secundaria());
}

}  // namespace tpv
