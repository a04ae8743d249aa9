#pragma once
// Small builders for the controls of a description (descripcion_ficha.h), so that a master
// window's description reads as a list of its fields. Each gives the entry defaults of its kind:
// whole numbers and postal codes take digits only, numbers and amounts a decimal entry put into
// display form when left, dates are checked when left; numbers, amounts, dates and postal codes
// stand right-aligned.

#include "masters/descripcion_ficha.h"

namespace tpv::controles {

ControlFicha campo(int indice, const char* nombre, const char* etiqueta, ClaseCampo clase, int largo, Posicion pos);
ControlFicha texto(int indice, const char* nombre, const char* etiqueta, int largo, Posicion pos);
// A code of another table, looked up when left; F4 and the button beside it search that table,
// and the hint "  F4 Buscar <que> " shows while the field has the focus.
ControlFicha busqueda(int indice, const char* nombre, const char* etiqueta, int largo, const char* tabla,
                      const char* que, Posicion pos);
// A postal code; with `provincia` >= 0 it fills that field with its province when left.
ControlFicha postal(int indice, const char* nombre, int provincia, Posicion pos);
// A small number of one digit with an up-down between `minimo` and `maximo`; `nuevo` the text of
// a new record.
ControlFicha pequeno(int indice, const char* nombre, const char* etiqueta, ClaseCampo clase, int minimo, int maximo,
                     const char* nuevo, Posicion pos);
// A part of a Spanish bank account: leaving it computes the check digits ("ComprobarDC").
ControlFicha cuenta(int indice, const char* nombre, const char* etiqueta, int largo, ParteCuenta parte, Posicion pos);
// A percentage (a discount, a margin): a number from 0 to 100 with "%" after it, 0 when new.
ControlFicha porcentaje(int indice, const char* nombre, const char* etiqueta, int largo, Posicion pos);
// A fixed day of the month (a payment day): 1 to 31, or 0 (or empty) for none.
ControlFicha dia_mes(int indice, const char* nombre, const char* etiqueta, Posicion pos);
ControlFicha lista(const char* nombre, const char* campoTabla, const char* etiqueta, QList<EntradaLista> entradas,
                   int defecto, int desconocido, Posicion pos);
ControlFicha casilla(const char* nombre, const char* campoTabla, const char* etiqueta, Posicion pos);

// The ten words of a window: its table, the noun (ending in a blank), the articles and
// adjectives of a masculine or a feminine noun, and the code field "Codigo".
QStringList palabras(const QString& tabla, const QString& sustantivo, bool femenino);
// A description begun with its window name, its caption (also the table), its words and the
// question on pending changes ("El cliente actual ha sufrido modificaciones. ...").
DescripcionFicha descripcion(const char* nombre, const QString& titulo, const QString& sustantivo, bool femenino);

inline Posicion en(int pagina, int marco, int fila, int columna, int ancho = 1)
{
    return Posicion{pagina, marco, fila, columna, ancho};
}
inline Posicion fila_entera(int pagina, int marco, int fila)
{
    return Posicion{pagina, marco, fila, 0, 2};
}

}  // namespace tpv::controles
