/*
 * Turns short argument lists into the control records a master window is described with. Most
 * builders pass through campo, which fills the shared members and derives key filter, exit action
 * and alignment from the class; they then override what their kind needs, so those later
 * assignments win. Lists and check boxes start from a blank ControlFicha instead. Two further
 * functions prepare a window's wording. Everything is returned by value and no state is shared.
 */
#include "masters/controles_ficha.h"

namespace tpv::controles {

ControlFicha campo(int indice, const char* nombre, const char* etiqueta, ClaseCampo clase, int largo, Posicion pos)
{
    ControlFicha c;
    c.indice = indice;
    c.campo = QString::fromUtf8(nombre);
    c.etiqueta = QString::fromUtf8(etiqueta);
    c.clase = clase;
    c.largo = largo;
    c.pos = pos;
    // Texto and Memo fall to the default branch and keep the struct's defaults: all keys, no exit
    // action, left-aligned.
    switch (clase) {
    case ClaseCampo::Largo:
    case ClaseCampo::Entero:
    case ClaseCampo::EnteroUno:
        c.teclas = Teclas::Digitos;
        break;
    case ClaseCampo::CodigoPostal:
        c.teclas = Teclas::Digitos;
        c.derecha = true;
        break;
    case ClaseCampo::Numero:
    case ClaseCampo::Importe:
        c.teclas = Teclas::Decimal;
        c.al_salir = AlSalir::Numero;
        c.derecha = true;
        break;
    case ClaseCampo::Fecha:
        c.al_salir = AlSalir::Fecha;
        c.derecha = true;
        break;
    default:
        break;
    }
    return c;
}

QStringList palabras(const QString& tabla, const QString& sustantivo, bool femenino)
{
    // The order is fixed, because palabra(n) reads position n - 1: word 3 is "del " or "de la ",
    // word 9 "nuevo " or "nueva ", word 10 the code field. Words 3 to 9 end in a blank so that
    // they can be joined directly.
    QStringList r{tabla, sustantivo};
    if (femenino)
        r << QStringLiteral("de la ") << QStringLiteral("una ") << QStringLiteral("la ") << QStringLiteral("mostrada ")
          << QStringLiteral("primera ") << QStringLiteral("ultima ") << QStringLiteral("nueva ");
    else
        r << QStringLiteral("del ") << QStringLiteral("un ") << QStringLiteral("el ") << QStringLiteral("mostrado ")
          << QStringLiteral("primer ") << QStringLiteral("ultimo ") << QStringLiteral("nuevo ");
    r << QStringLiteral("Codigo");
    return r;
}

DescripcionFicha descripcion(const char* nombre, const QString& titulo, const QString& sustantivo, bool femenino)
{
    DescripcionFicha d;
    d.nombre = QString::fromUtf8(nombre);
    d.titulo = titulo;
    d.palabras = palabras(titulo, sustantivo, femenino);
    // The noun must bring its own final blank: "El " + "cliente " + "actual ha sufrido..." joins
    // without adding one.
    d.mensaje_modificado = (femenino ? QStringLiteral("La ") : QStringLiteral("El ")) + sustantivo +
                           QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    return d;
}

ControlFicha texto(int indice, const char* nombre, const char* etiqueta, int largo, Posicion pos)
{
    return campo(indice, nombre, etiqueta, ClaseCampo::Texto, largo, pos);
}

ControlFicha busqueda(int indice, const char* nombre, const char* etiqueta, int largo, const char* tabla,
                      const char* que, Posicion pos)
{
    ControlFicha c = campo(indice, nombre, etiqueta, ClaseCampo::Largo, largo, pos);
    // Set after campo, which gives whole numbers no exit action. The shown name comes from
    // campo_nombre, "Nombre" unless the caller changes it.
    c.al_salir = AlSalir::Busqueda;
    c.tabla = QString::fromUtf8(tabla);
    c.pista = QStringLiteral("  F4 Buscar ") + QString::fromUtf8(que) + QLatin1Char(' ');
    return c;
}

ControlFicha postal(int indice, const char* nombre, int provincia, Posicion pos)
{
    ControlFicha c = campo(indice, nombre, "Cod. Postal:", ClaseCampo::CodigoPostal, 5, pos);
    // A negative index leaves the exit action at Nada and destino at -1.
    if (provincia >= 0) {
        c.al_salir = AlSalir::Provincia;
        c.destino = provincia;
    }
    return c;
}

ControlFicha pequeno(int indice, const char* nombre, const char* etiqueta, ClaseCampo clase, int minimo, int maximo,
                     const char* nuevo, Posicion pos)
{
    ControlFicha c = campo(indice, nombre, etiqueta, clase, 1, pos);
    // Forces digits whatever class the caller passes. The up-down needs maximo > minimo to appear.
    c.teclas = Teclas::Digitos;
    c.minimo = minimo;
    c.maximo = maximo;
    c.derecha = true;
    c.nuevo = QString::fromUtf8(nuevo);
    return c;
}

ControlFicha cuenta(int indice, const char* nombre, const char* etiqueta, int largo, ParteCuenta parte, Posicion pos)
{
    // Kept as text, so leading zeros survive: "0012" does not become 12.
    ControlFicha c = texto(indice, nombre, etiqueta, largo, pos);
    c.al_salir = AlSalir::CuentaBancaria;
    c.cuenta = parte;
    return c;
}

ControlFicha porcentaje(int indice, const char* nombre, const char* etiqueta, int largo, Posicion pos)
{
    ControlFicha c = campo(indice, nombre, etiqueta, ClaseCampo::Numero, largo, pos);
    c.sufijo = QStringLiteral("%");
    c.nuevo = QStringLiteral("0");
    // Checked in addition to the number rewriting that campo sets for Numero.
    c.rango = RangoValores{0, 100};
    return c;
}

ControlFicha dia_mes(int indice, const char* nombre, const char* etiqueta, Posicion pos)
{
    ControlFicha c = campo(indice, nombre, etiqueta, ClaseCampo::Entero, 2, pos);
    // Two characters still admit 45, which the range refuses; the third value lets 0 through.
    c.rango = RangoValores{1, 31, true};
    return c;
}

ControlFicha lista(const char* nombre, const char* campoTabla, const char* etiqueta, QList<EntradaLista> entradas,
                   int defecto, int desconocido, Posicion pos)
{
    ControlFicha c;
    // A non-empty name is what makes es_lista() true; indice stays -1, so lookups by field number
    // pass over it.
    c.lista = QString::fromUtf8(nombre);
    c.campo = QString::fromUtf8(campoTabla);
    c.etiqueta = QString::fromUtf8(etiqueta);
    c.entradas = std::move(entradas);
    c.defecto = defecto;
    c.desconocido = desconocido;
    c.pos = pos;
    return c;
}

ControlFicha casilla(const char* nombre, const char* campoTabla, const char* etiqueta, Posicion pos)
{
    ControlFicha c;
    // As with a list, the name decides the kind and indice stays -1.
    c.casilla = QString::fromUtf8(nombre);
    c.campo = QString::fromUtf8(campoTabla);
    c.etiqueta = QString::fromUtf8(etiqueta);
    c.pos = pos;
    return c;
}

}  // namespace tpv::controles
