#pragma once
// What one master-record window is made of: its table, its ten words, its fields and lists with
// their captions, places, key filters and checks, and how each value goes between the row and
// the screen. Every master window is one such description on the one window template
// (ficha_maestra.h); the template reads nothing else about its table.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tpv {

// How a field's value is stored, shown and read back.
enum class ClaseCampo {
    Texto,         // as typed; an empty field stores the empty text
    Memo,          // several lines, no length limit; Enter breaks the line
    Largo,         // 32-bit whole number, plain digits; empty or unreadable text stores 0
    Entero,        // 16-bit whole number; empty or unreadable text stores 0
    EnteroUno,     // 16-bit whole number whose 0 (also from an empty text) is stored as 1
    CodigoPostal,  // 32-bit whole number shown with five digits ("08001", 0 as "00000")
    Numero,        // single-precision number: whole values grouped ("1.500"), others in general
                   // form ("2,5"); reformatted so when the field is left
    Fecha,         // "dd-mm-yyyy"; empty is the empty date; a text that is no date is not written
};

// Characters a field accepts while typed.
enum class Teclas {
    Todas,
    Digitos,  // digits and control keys
    Decimal,  // digits, control keys, one decimal comma ("." typed as ","), the minus sign
};

// What leaving the field does (always after a real move of the focus).
enum class AlSalir {
    Nada,
    Codigo,          // the code field while adding: an existing code shows that record
    Provincia,       // "ComprobarProvincia": the province of the postal code into `destino`
    Nif,             // "ComprobarNIF": the check letter of the NIF
    CuentaBancaria,  // "ComprobarDC": the check digits into the field of role DigitosControl
    Numero,          // rewritten in the number display form
    Fecha,           // checked and completed as a date
    Imagen,          // the picture of the named file is shown
    Busqueda,        // look-up of the code in `tabla`, with quick creation of a missing one
};

// A field that opens on a double click.
enum class Apertura { Ninguna, Correo, Web };

// Parts of the bank account, by role (entity, office, check digits, account).
enum class ParteCuenta { Ninguna, Entidad, Sucursal, DigitosControl, Cuenta };

// Where a control stands: on a page (-1: above the pages), in one of that page's frames, in a
// row, in the left (0) or right (1) half of the frame, over one half or the whole row (2).
struct Posicion {
    int pagina = -1;
    int marco = 0;
    int fila = 0;
    int columna = 0;
    int ancho = 1;
};

struct EntradaLista {
    QString texto;   // shown
    QString codigo;  // stored
};

// One control of the record: an entry field of `bdCampo` (indice >= 0) or a drop-down list
// (indice < 0, `lista` its name).
struct ControlFicha {
    int indice = -1;
    QString lista;       // "comImpuestos", "comPortes"
    QString campo;       // the table's field
    QString etiqueta;    // caption of its label ("Código:")
    ClaseCampo clase = ClaseCampo::Texto;
    int largo = 0;       // entry limit in characters; 0 none
    Teclas teclas = Teclas::Todas;
    AlSalir al_salir = AlSalir::Nada;
    int destino = -1;    // the province field filled from a postal code
    ParteCuenta cuenta = ParteCuenta::Ninguna;
    QString tabla;       // look-up table ("Zonas"): F4, search button, name label and hint
    QString pista;       // status-bar hint while a look-up field has the focus
    Apertura apertura = Apertura::Ninguna;
    int minimo = 0, maximo = 0;  // an up-down beside the field when maximo > minimo
    QString sufijo;      // a label after the field ("%")
    bool derecha = false;        // right-aligned text
    bool conversion = false;     // the amount converted into the other currency beside it
    QString nuevo;       // text of a new record; `NuevoHoy` for today's date
    // Lists.
    QList<EntradaLista> entradas;
    int defecto = 0;      // entry selected when emptied and for a new record
    int desconocido = -1; // entry shown for a stored value that matches none; -1: no entry,
                          // and the stored value is written back unchanged
    Posicion pos;

    bool es_lista() const { return indice < 0; }
};

inline const QString NuevoHoy = QStringLiteral("<hoy>");

struct MarcoFicha {
    int pagina = 0;
    QString titulo;  // "" for a frame without a border
};

struct DescripcionFicha {
    QString nombre;       // window name in the registry ("frmClientes")
    QString titulo;       // caption, and title of every message box
    QStringList palabras; // the ten words, word 1 at position 0
    QString mensaje_modificado;
    QList<std::int32_t> protegidos;  // codes whose rows may not be deleted
    int nivel_modificar = -1;        // access level that guards saving a modification; -1 none
    int ayuda = 0;                   // help context number
    QStringList paginas;             // page captions, in order
    int paginas_registro = 3;        // the first pages hold the record; the rest are statistics
    QList<MarcoFicha> marcos;
    QList<ControlFicha> controles;   // in keyboard order (also the order of showing)
    QString imagen;                  // object name of the record's picture ("" none)
    QStringList documentos;          // entries of the documents page's type list
    QStringList documentos_b;        // added when serie B documents are on
    QSize tamano{800, 590};

    // Word n (1 to 10); "" outside the table.
    QString palabra(int n) const { return n >= 1 && n <= palabras.size() ? palabras.at(n - 1) : QString(); }
    const ControlFicha* control(int indice) const
    {
        for (const ControlFicha& c : controles)
            if (!c.es_lista() && c.indice == indice)
                return &c;
        return nullptr;
    }
    const ControlFicha* control_lista(const QString& lista) const
    {
        for (const ControlFicha& c : controles)
            if (c.es_lista() && c.lista == lista)
                return &c;
        return nullptr;
    }
    // The table's fields by position: 0 the code, 1 the name (the description's fields 0 and 1).
    QString tabla() const { return palabra(1); }
    QString campo_codigo() const { return palabra(10); }
};

}  // namespace tpv
