#pragma once
// The pictures of the currencies that the windows show beside their amounts in the secondary
// currency. They live apart from any window, so a window that borrows one never loads the
// general options window (and nothing it holds can be written back when windows close).

#include <QPixmap>

namespace tpv {

// Pictures 1 to 8, 16 x 16 pixels: 1 the euro sign, 2 "Pts", 3 the peso sign, 4 "US$",
// 5 "Bs", 6 "Gs", 7 "R$", 8 "S/". Any other number gives a null picture.
inline constexpr int ImagenesMoneda = 8;
QPixmap imagen_moneda(int numero);

// The number of the secondary currency's picture: a_entero of "Opciones"/"ImagenMonedaSecundaria",
// 1 when the key is empty.
int numero_imagen_secundaria();
// That picture (null for "Ninguno", 9, or a number without a picture).
QPixmap imagen_moneda_secundaria();

}  // namespace tpv
