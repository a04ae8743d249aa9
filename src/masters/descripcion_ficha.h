#pragma once
// What one master-record window is made of: its table, its ten words, its toolbar, its fields,
// lists and check boxes with their captions, places, key filters and checks, how each value
// goes between the record and the screen, and the rules a window adds to the shared ones
// (a check on leaving a field, a check before saving, child rows saved with the record).
// Every master window is one such description on the one window base (ficha_maestra.h) over a
// record source (origen_ficha.h); the base reads nothing else about its table.

#include "rules/maestros/codigos_ninguno.h"
#include "shell/comandos_ventana.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tpv {

class FicheroMaestro;
class OrigenFicha;

// How a field's value is stored, shown and read back.
enum class ClaseCampo {
    Texto,         // as typed; an empty field stores the empty text
    Memo,          // several lines, no length limit; Enter breaks the line
    Largo,         // 32-bit whole number, plain digits; empty or unreadable text stores 0
    Entero,        // 16-bit whole number; empty or unreadable text stores 0
    EnteroUno,     // 16-bit whole number from 1 (a count, a tariff): 0, typed or shown, and an
                   // empty or unreadable text store 1, whatever the row held before
    CodigoPostal,  // 32-bit whole number shown with five digits ("08001", 0 and none as "00000")
    Numero,        // a rate or measure, read in double: whole values grouped ("1.500"), others in
                   // general form ("2,5"), reformatted so when the field is left. A column kept in
                   // single precision shows the at most 7 significant digits it keeps.
    Importe,       // an amount of money: read, kept and stored as the decimal typed, so that its
                   // cents stay ("300000,01"); shown as Numero but with every digit it has
    Fecha,         // "dd-mm-yyyy"; empty is the empty date; a text that is no date stops the save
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

// A save refused by a window's own check: the message (in an information box titled with the
// window's caption) and the field that takes the focus (-1: the focus stays where it is).
struct Rechazo {
    QString mensaje;
    int campo = -1;
    bool critico = false;  // a critical-error box instead of an information box
};

// The values a number field accepts, both bounds included (a percentage 0 to 100, a day of the
// month 1 to 31). `cero_es_ninguno`: 0 is accepted too, and stands for none.
struct RangoValores {
    double minimo = 0;
    double maximo = 0;
    bool cero_es_ninguno = false;
};

// One control of the record, one of three kinds:
//  - an entry field `bdCampo(indice)` (indice >= 0, `lista` and `casilla` empty);
//  - a drop-down list (`lista` its name): entries fixed (`entradas`), computed when the window
//    starts (`entradas_de`), or the rows of `tabla` (its key as the stored code, `campo_nombre`
//    shown, in name order), read when the window starts and on every refresh;
//  - a check box (`casilla` its name, `etiqueta` its caption), stored as true or false.
struct ControlFicha {
    int indice = -1;
    QString lista;       // "comImpuestos", "comPortes"
    QString casilla;     // "chkDual"
    QString campo;       // the record's field
    QString etiqueta;    // caption of its label ("Código:"), or of the check box
    ClaseCampo clase = ClaseCampo::Texto;
    int largo = 0;       // entry limit in characters; 0 none
    Teclas teclas = Teclas::Todas;
    AlSalir al_salir = AlSalir::Nada;
    int destino = -1;    // the province field filled from a postal code
    ParteCuenta cuenta = ParteCuenta::Ninguna;
    QString tabla;       // look-up table ("Zonas"): F4, search button, name label and hint;
                         // for a list, the table its entries come from
    QString campo_nombre = QStringLiteral("Nombre");  // the name shown from `tabla`
    QString pista;       // status-bar hint while a look-up field has the focus
    Apertura apertura = Apertura::Ninguna;
    int minimo = 0, maximo = 0;  // an up-down beside the field when maximo > minimo
    // Checked when the field is left (the focus stays on a value outside it) and before a save;
    // an empty field passes.
    std::optional<RangoValores> rango;
    QString sufijo;      // a label after the field ("%")
    bool derecha = false;        // right-aligned text
    bool oculta = false;         // typed characters shown as "*"
    bool conversion = false;     // the amount converted into the other currency beside it
    QString nuevo;       // text of a new record; `NuevoHoy` for today's date
    // Enabled only while this check box is ticked; unticking it empties the field (a list goes
    // back to its default entry).
    QString activo_con;
    // Keeps its state when the record's controls are enabled or disabled together.
    bool conserva_estado = false;
    // A check box drawn and clicked as an option button: a click ticks it and never unticks
    // it. The description keeps its group to one ticked box (in `al_cambiar`); the program may
    // untick them all.
    bool opcion = false;
    // Saving a stored record writes the field only when its value was changed in this window,
    // so that a value another part of the program wrote meanwhile is not overwritten by the one
    // shown (a till's opening balance, written by the till opening).
    bool solo_cambiado = false;
    // Lists.
    QList<EntradaLista> entradas;
    std::function<QList<EntradaLista>()> entradas_de;
    int defecto = 0;      // entry selected when emptied and for a new record
    int desconocido = -1; // entry shown for a stored value that matches none; -1: no entry,
                          // and the stored value is written back unchanged
    Posicion pos;

    // The field's own check on leaving (a real move of the focus), after the fixed one of
    // `al_salir`; false keeps the focus in the field.
    std::function<bool(FicheroMaestro& ventana, int indice)> regla_salida;
    // A list's choice or a check box changed, by the operator or the program (also while a
    // record is shown).
    std::function<void(FicheroMaestro& ventana)> al_cambiar;
    // The text a stored value shows as when the record is shown, for a field whose display form
    // is not its class's plain one (an amount with its currency's decimals); empty: the plain one.
    std::function<QString(const QVariant& valor)> forma;

    bool es_lista() const { return !lista.isEmpty(); }
    bool es_casilla() const { return !casilla.isEmpty(); }
    bool es_campo() const { return !es_lista() && !es_casilla(); }
};

inline const QString NuevoHoy = QStringLiteral("<hoy>");

// A label's caption as the field's name in messages and lists: "&Código:" as "Código".
inline QString rotulo(QString etiqueta)
{
    etiqueta.remove(QLatin1Char('&'));
    etiqueta = etiqueta.trimmed();
    while (etiqueta.endsWith(QLatin1Char(':')))
        etiqueta.chop(1);
    return etiqueta.trimmed();
}

struct MarcoFicha {
    int pagina = 0;   // -1: above the pages (the general fields of the record, laid out as a page)
    QString titulo;   // "" for a frame without a border
    int columna = 0;  // 0 the left column of the page, 1 the right one
};

// The toolbar of every record window: 25 positions, separators as "".
const QStringList& barra_completa();

// A command of one window beyond the shared protocol (the bank disk of customer receipts): its
// toolbar key (placed where `barra` names it), tooltip, status-bar hint and keys.
struct ComandoPropio {
    QString clave;
    QString consejo;
    QString pista;
    QList<TeclaComando> teclas;
    // Its keys work also in a window whose toolbar lacks its button.
    bool sin_boton = false;
    std::function<void(FicheroMaestro& ventana)> accion;
};

struct DescripcionFicha {
    QString nombre;       // window name in the registry ("frmClientes")
    QString titulo;       // caption, and title of every message box
    QStringList palabras; // the ten words, word 1 at position 0
    QString mensaje_modificado;
    // The duplicate's question for the new code; "": "Introduzca el código del nuevo <noun>".
    QString pregunta_duplicar;
    QList<std::int32_t> protegidos;  // codes whose rows may not be deleted
    int nivel_modificar = -1;        // access level that guards saving a modification and
                                     // deleting a record; -1 none
    int ayuda = 0;                   // help context number
    QStringList barra = barra_completa();  // toolbar keys by position ("" a separator); a key
                                           // shortcut works only when its button is there
    QStringList paginas;             // page captions, in order
    int paginas_registro = 3;        // the first pages hold the record; the rest are statistics
    QList<MarcoFicha> marcos;
    QList<ControlFicha> controles;   // in keyboard order (also the order of showing)
    QString imagen;                  // object name of the record's picture ("" none)
    int pagina_imagen = 0;           // the page of the picture
    int columna_imagen = -1;         // below the frames of that column; -1 a column of its own
    int lado_imagen = 170;
    QStringList documentos;          // entries of the documents page's type list
    QStringList documentos_b;        // added when serie B documents are on
    QSize tamano{800, 590};
    // The entry field of the record's name, when it is not field 1 (the deletion question, the
    // refresh and the search in name order name the record by it).
    int indice_nombre = 1;
    // The entry field a save always asks for (the name; a treasury row's date).
    int indice_obligatorio = 1;
    // The entry field that leads the second order when it is not the name (a treasury row's
    // date): a refresh in that order seeks its value, and a search finds the row chosen by its
    // code. -1: the name.
    int indice_orden = -1;
    // Tooltips and status-bar hints of toolbar buttons that differ from the shared ones, by key.
    QHash<QString, QString> consejos;
    QHash<QString, QString> pistas;
    QList<ComandoPropio> comandos;
    // The print formats of the record's table, as the entries of the "imprimir" drop-down
    // ("3 - Recibo"), read when the window loads and on every refresh. With it, the button and
    // Ctrl+I print with the first entry (nothing without entries) and an entry prints with
    // itself, through `imprime`; without it, the window prints its screen.
    std::function<QStringList()> formatos;
    std::function<void(FicheroMaestro& ventana, const QString& entrada)> imprime;
    // The currency (1 pesetas, 2 euros) of the amounts on screen, which the amounts converted
    // into the other currency start from; empty: the principal currency.
    std::function<int(const FicheroMaestro& ventana)> moneda_importes;

    // The record source; empty: a cursor over the table of word 1, in code and name order.
    std::function<std::unique_ptr<OrigenFicha>()> origen;
    // A new record starts from the values of the record shown, but for its code and name.
    bool alta_conserva = false;
    // The window opens on the first record in code order instead of the last.
    bool abre_en_primero = false;
    // Quick creation hides the statistics pages (otherwise they are only disabled).
    bool alta_oculta_estadisticas = false;
    // In quick creation Enter always moves on, also out of a field of several lines.
    bool alta_intro_avanza = true;

    // ---- hooks
    // When the window starts, after its lists are filled (captions taken from the settings).
    std::function<void(FicheroMaestro& ventana)> al_iniciar;
    // A new record, after the texts and choices of `nuevo` and `defecto` were put in.
    std::function<void(FicheroMaestro& ventana)> al_nuevo;
    // When a save or a duplicate begins to check what is on screen, before any check of a field:
    // what leaving a field would have done to the others is done here, for a command given with
    // the focus still in it (a payment method empties the instalments beyond its number).
    std::function<void(FicheroMaestro& ventana)> al_comprobar;
    // Before a save or a duplicate writes anything: a refusal stops it, and what was typed stays.
    std::function<std::optional<Rechazo>(const FicheroMaestro& ventana)> antes_de_guardar;
    // Before the deletion question, with the stored code of the record shown: a refusal
    // deletes nothing.
    std::function<std::optional<Rechazo>(const FicheroMaestro& ventana, const QVariant& codigo)> antes_de_eliminar;
    // A record was put into the fields (as the program fills them: no change is marked).
    std::function<void(FicheroMaestro& ventana)> al_mostrar;
    // Child rows of the record (sizes, barcodes, components, instalments), written inside the
    // save's transaction on `db`, after the record; `codigo` is the record's code as stored,
    // `nuevo` true for a record just added. A failure (a thrown error) undoes the whole save.
    std::function<void(FicheroMaestro& ventana, QSqlDatabase db, const QVariant& codigo, bool nuevo)> filas_hijas;
    // The child rows of the record as stored on `db`, in any form that compares equal while they
    // are unchanged (the rows themselves, or a fingerprint of them). Read when the record is
    // shown and again in the save's transaction: a difference means that another instance
    // changed them meanwhile, and the save is refused as for a changed record.
    std::function<QVariant(QSqlDatabase db, const QVariant& codigo)> huella_hijas;
    // The record's own rows in other tables (sizes, barcodes, components), deleted on `db` in
    // the deletion's transaction, after the record; `codigo` its code as stored. A failure (a
    // thrown error) undoes the whole deletion.
    std::function<void(QSqlDatabase db, const QVariant& codigo)> borra_hijas;
    // After a save was stored (and committed), before the record is shown again.
    std::function<void(FicheroMaestro& ventana, bool nuevo)> tras_guardar;
    // Before a record is deleted: what the operator is told first of the rows elsewhere that
    // still name it (the documents of a customer), put before the deletion question; "" for
    // none. `codigo` is the record's code as stored. See referencias_ficha.h.
    std::function<QString(const FicheroMaestro& ventana, const QVariant& codigo)> referencias;

    // Word n (1 to 10); "" outside the table.
    QString palabra(int n) const { return n >= 1 && n <= palabras.size() ? palabras.at(n - 1) : QString(); }
    const ControlFicha* control(int indice) const
    {
        for (const ControlFicha& c : controles)
            if (c.es_campo() && c.indice == indice)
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
    const ControlFicha* control_casilla(const QString& casilla) const
    {
        for (const ControlFicha& c : controles)
            if (c.es_casilla() && c.casilla == casilla)
                return &c;
        return nullptr;
    }
    // The table's fields by position: 0 the code, 1 the name (the description's fields 0 and 1).
    QString tabla() const { return palabra(1); }
    QString campo_codigo() const { return palabra(10); }
    // A look-up field whose 0 names no record ("no family", rules/maestros/codigos_ninguno.h): a 0
    // shows no name and, typed, offers no quick creation.
    bool cero_ninguno(const ControlFicha& c) const { return cero_es_ninguno(tabla(), c.campo); }
};

}  // namespace tpv
