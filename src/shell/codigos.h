#pragma once
// Record codes and look-ups shared by every window: the code proposed for a new record, whether
// a code is taken, the name (or any field) of the record with a code, writing one field of it,
// articles typed by their supplier's reference, the field list of a table, the check of a code
// box with quick creation of a missing record, and opening the window of a record or document.
//
// Every look-up works on the shared connection "BaseDatos" and finds the record through the
// table's key (its first index) with one "=" seek. Table and field names come only from the
// catalogue and from the open file's own column list: any other name is refused with a clear
// error, never placed in SQL. Failures are reported with the common error box (`informa_error`)
// and the procedure returns what it had set until then; `siguiente_codigo` reports nothing.

#include "data/catalogo.h"
#include "data/nombres.h"
#include "rules/impresos/textos_salida.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>

class QComboBox;
class QWidget;

namespace tpv {

// The only row of an empty list of documents; opening it opens nothing.
inline const QString TextoNinguno = QStringLiteral("[Ninguno]");

// Error numbers of the window protocol's failures.
namespace nerror {
inline constexpr int MiembroNoAdmitido = 438;      // the window has no such member
inline constexpr int VentanaNoModal = 401;         // a non-modal window over a modal one
inline constexpr int SinObjeto = 91;               // no window to open
}  // namespace nerror

// ---------------------------------------------------------------- look-ups

// The code proposed for a new record. With `numero` other than 0 the table is not read and the
// answer is "1". Whole-number keys: the last key in key order plus 1 ("1" for an empty table).
// Text keys: the next whole number above the highest code made only of digits, so the proposal
// is never a code already taken ("00123" gives "124"; no such code gives "1").
QString siguiente_codigo(const QString& tabla, std::int32_t numero = 0);

// True when a record with that key exists. The key is taken as the caller has it (text, number,
// an entry field's text) and converted to the key field's type.
bool existe_codigo(const QString& tabla, const QVariant& clave);

// One field of the record with that key, as `formatea` shows it:
//   found:     "key - value" with `conCodigo`, "value" without;
//   not found: "key -  ¡¡ NO EXISTE !! " with code and warning, "key" with code only,
//              " ¡¡ NO EXISTE !! " with warning only, "" with neither.
QString descripcion_codigo(const QString& tabla, const QVariant& clave, const QString& campo,
                           bool conCodigo, bool conAviso);

// Writes one field of the record with that key; writes nothing when there is none. A field the
// catalogue declares but an older file lacks is skipped.
void actualiza_campo(const QString& tabla, const QVariant& clave, const QString& campo, const QVariant& valor);

// An article typed by its code or by its supplier's reference: the typed code itself when it is
// an article's "Referencia", else the "Referencia" of the first article (index "ART_ZRPRO")
// whose "Referencia Proveedor" it is, else the typed code.
QString referencia_articulo(const QString& codigo);

// Fills the combo box with the field names of the table, in the file's field order, and makes
// the first one current. `db` defaults to the shared connection.
void carga_campos_tabla(QComboBox* combo, const QString& tabla);
void carga_campos_tabla(QComboBox* combo, const QString& tabla, QSqlDatabase db);

// ---------------------------------------------------------------- code boxes and windows

// A code box is one element of its window's entry-field array `bdCampo`; its index there is
// kept in the box's property "Index" (what `CreandoAlta` records). -1 when it has none.
inline constexpr const char* PropiedadIndice = "Index";
void pon_indice_campo(QWidget* campo, int indice);
int indice_campo(const QWidget* campo);

// The main value of a control: the text of a line edit, a label, a combo box or a text editor.
QString valor_control(const QWidget* control);
void pon_valor_control(QWidget* control, const QString& valor);

// The window that holds a control: the dialog or top-level window it lies in, or the form
// widget of its MDI child window.
QWidget* ventana_de(QWidget* control);

// True when the object has that public member: a declared or dynamic property, or one of the
// record-window members of a window that implements `VentanaFicha`.
bool tiene_miembro(const QObject* objeto, const char* nombre);

// What the code box's window calls when the box loses the focus. Empties the label; an empty
// box asks nothing. A code that exists shows the record's `campoNombre` in the label. One that
// does not asks (titled with the table) "El código <code> no existe." + line feed +
// "¿Desea darlo de alta?"; on Yes the holding window's `CreandoAlta` takes the box's index and
// the table's record window opens as a child window with `AltaRapida` = the code. Then the label
// shows " ¡¡ NO EXISTE !! " unless something else wrote into it meanwhile.
// From a modal dialog the record window opens as a window of its own over it, modal too; when it
// closes the dialog comes back, and the label shows the new record's name once it was saved.
// After a Yes, nothing opens and the common error box reports it when the holding window has no
// `CreandoAlta` (nothing stored), when the table offers no quick creation or when its record
// window is not available; the label then stays empty.
void comprueba_codigo_alta(QWidget* codigo, QWidget* etiqueta, const QString& tabla, const QString& campoNombre);

// The record window of quick creation for a table ("Clientes" -> "frmClientes"); "" for a table
// that offers none.
QString ventana_alta(const QString& tabla);

// Opens the record window `ventana` ("frmArticulos") as a child window for the quick creation
// of `codigo` (`AltaRapida`), the hourglass showing while it is made; when it closes, the window
// `llamante` lies in (may be null) comes back to the front. Over a modal dialog it opens as a
// window of its own, modal too, and the dialog comes back when it closes. Returns the new
// window. A window that is not available, or has no `AltaRapida`, throws ErrorTPV and nothing
// opens.
QWidget* abre_alta_rapida(const QString& ventana, const QString& codigo, QWidget* llamante);

// Opens a record or document window on a code or number, as a child window, with
// `CodigoBusqueda` = the code and, when `tipo` is not empty, `NombreDocumento` = `tipo`.
// The type "[Ninguno]" and a window name that is not one of the record and document windows
// open nothing; a window that is not available is reported.
void abre_ficha(const QString& ventana, const QString& codigo, const QString& tipo);

// The window that keeps a document or movement type ("Notas de Venta" -> "frmFacVentas");
// "" for any other text (the comparison is exact).
QString formulario_documento(const QString& tipo);

// A date as the user writes it (day first, "15-03-2004") as a date literal of the filter texts,
// month first between hashes: "#03/15/2004#". Throws ErrorTPV 13 for a text that is not a date.
QString fecha_sql(const QString& fecha);

}  // namespace tpv
