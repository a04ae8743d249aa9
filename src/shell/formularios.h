#pragma once
// Behaviour every window shares: the message panel, the record toolbar, required fields, date
// entry, the key filters of entry fields, centring of child windows, list sorting by column and
// the Spanish wording of table and document names.

#include <QString>

class QAbstractItemView;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QSize;
class QToolBar;
class QWidget;

namespace tpv {

// ---------------------------------------------------------------- message panel

// Clears the hint in the first panel of the main window's status bar.
void limpia_mensaje();

// ---------------------------------------------------------------- record toolbar

// Keys of the record toolbar's buttons: the objectName of each QAction.
inline const QString BotonAnadir = QStringLiteral("añadir");
inline const QString BotonAyuda = QStringLiteral("ayuda");
inline const QString BotonSalir = QStringLiteral("salir");
inline const QString BotonGuardar = QStringLiteral("guardar");
inline const QString BotonCancelar = QStringLiteral("cancelar");

// Group 1 enables or disables "añadir", "ayuda" and "salir"; group 2 "guardar" and "cancelar";
// any other group does nothing.
void habilita_botones(QToolBar* barra, int grupo, bool habilitado);

// The number (from 1, in toolbar order, separators included) of the first button with
// left < x <= left + width, x in the toolbar's own coordinates; 0 when none.
int boton_bajo_cursor(const QToolBar* barra, double x);

// The toolbar's buttons that show their captions under their pictures are as wide as the wider
// of the two, within the style's margin: Qt pads each caption with a space at either side as
// well, and with a dozen and a half buttons a document window's toolbar outgrew a screen of 1024
// pixels, its last buttons behind the extension button. Call it once the buttons are added.
void botones_justos(QToolBar* barra);

// A mouse button is held down over the enabled "cancelar" or "salir" button of a toolbar of the
// window that holds `campo`: the click that takes the focus from the field drops what is typed
// or leaves the window, so the field's check on leaving does not run (what the operator wants to
// drop cannot hold them). A click on any other command leaves the field as usual.
bool clic_que_suelta(const QWidget* campo);

// ---------------------------------------------------------------- entry fields

// The message of a required field left empty: the label's caption as the label shows it, less
// the colon (and blanks) it ends with, followed by ". Campo a rellenar obligatorio."
// ("Desde:" gives "Desde. Campo a rellenar obligatorio.").
QString texto_campo_obligatorio(const QString& rotulo);
QString texto_campo_obligatorio(const QLabel* etiqueta);

// When the field's text is empty: an information box titled `titulo` saying
// `texto_campo_obligatorio` of the label, the focus back on the field, and true.
// A field that holds anything, a blank included, gives false. The field may be a line edit, an
// editable combo box, a spin box or a text box.
bool campo_obligatorio(QWidget* campo, const QLabel* etiqueta, const QString& titulo);
bool campo_obligatorio(QWidget* campo, const QString& etiqueta, const QString& titulo);

// A list whose choices come with the window's load: it widens to the longest of them then, and
// its layout never makes it narrower, so that no choice shows cut.
void ancho_de_sus_opciones(QComboBox* lista);

// On leaving a date field: reads six or more characters typed together as day, month and year
// ("150304" as "15-03-04"), writes a date as "dd-mm-yyyy", and for anything else says
// "Fecha incorrecta." (titled with the caption of the window that holds the field) and puts the
// focus back, leaving the text exactly as typed.
// An empty field stays empty. Returns false when it said "Fecha incorrecta.".
bool valida_fecha(QLineEdit* campo);

// The caption of the window that holds `w`: its MDI child window when it lies in one.
QString titulo_ventana(const QWidget* w);

// Key filters. `tecla` is the character code of the typed key (see `codigo_tecla`); the result
// is the code to accept, 0 to drop the key.
// Amounts: digits, control keys, "," once (a "." is taken as "," unless
// "OpcionesTPV"/"NoConfiguracionRegional" is "Si"), and "-" when negatives are allowed.
// The repetition check looks at the text of the field, not at its selection.
int tecla_decimal(int tecla, bool negativos, const QString& texto_campo);
// The same, on the text of the field that has the focus in the active window.
int tecla_decimal(int tecla, bool negativos);
// The amounts filter on a key typed into a line edit: true when the key is dropped, or typed as
// the character the filter gives ("." as ","), so the caller discards the event.
bool filtra_tecla_decimal(const QKeyEvent* evento, QLineEdit* campo, bool negativos);
// Whole numbers: digits and control keys only.
int tecla_entero(int tecla);
// A key press in a line edit passed through one of the filters above: true when the key is
// dropped, or typed here in its changed form ("." as ","); false to let the field take it.
// Keys that type nothing and Ctrl/Alt combinations always go through.
enum class FiltroTeclas { Digitos, Decimal, DecimalConSigno };
bool filtra_tecla(QLineEdit* campo, const QKeyEvent* evento, FiltroTeclas filtro);
// The longest text a field takes from the keyboard: true when the key would type one more
// character into a field that holds `largo` already (its selection, which the key replaces,
// not counted). Unlike a line edit's own maximum it never cuts a longer text put in by the
// program, so a stored value is shown and written back whole. `largo` 0 means no limit.
bool supera_largo(const QLineEdit* campo, const QKeyEvent* evento, int largo);
// Enter (13) moves the focus to the next field and Esc (27) to the previous one, after the
// pending events have run; the key itself is left to the caller to drop.
void tecla_intro(int tecla);
// The character code of a key event as the filters above take it: 8 Backspace, 9 Tab,
// 13 Enter, 27 Esc, the typed character otherwise; 0 for a key that types nothing (arrows,
// Delete, shortcuts), which the caller lets through untouched.
int codigo_tecla(const QKeyEvent* evento);

// Selects the whole text of the field that has the focus in the active window (a text field),
// or puts its cursor at the start (an editable combo box). Anything else is left alone.
void selecciona_texto();
void selecciona_texto(QWidget* campo);

// ---------------------------------------------------------------- calendar

bool es_bisiesto(int anyo);
// Days of the month; 30 for a month outside 1..12.
int dias_mes(int mes, int anyo);

// ---------------------------------------------------------------- windows and lists

// Centres a window in the main window's inner area, keeping its size: an MDI child window
// (or the widget inside one) in its MDI area, then kept whole there (`entera_en_area`); a
// top-level window over the main window's central area. Call it after the window has been put
// in its place. Nothing happens when `centrar` is false or there is no main window to centre a
// top-level window on.
void centra_formulario(QWidget* ventana, bool centrar = true);

// A child window lies whole in its area (the MDI area's viewport, under the menus and toolbar)
// with its title bar in sight: one larger than the area, either way, opens maximised, its close
// button in the menu bar (one of a fixed size keeps it, at the area's top left, the area
// scrolling to the rest); one that crosses an edge moves in, its size kept; one that would
// cover the title bar of another window open there, of its kind or another (a second window of
// a kind centred as the first, windows of one size centred alike), steps down and right of it by
// a title bar's height, as cascaded windows do, and on from each title bar it still covers,
// shrunk by what does not fit where a step has no room, or cascaded from the area's top left
// where no step does, so that every title bar shows; only where no place is left does it take
// the step past them whole, for the area to scroll to. The frame of a window of a fixed size
// takes that size first. A window
// already maximised or minimised, or in an area not on the screen yet, is left as it is. Every
// child window goes through it as it opens (`frmTPV::muestra_hija`), again when it centres
// itself (`centra_formulario`) and when it grows once shown (`ajusta_en_area`).
void entera_en_area(QMdiSubWindow* marco);

// A shown child window takes the size `tamano` its contents ask for, as far as the area has room
// for it where its layout allows, moved in as far as it needs to keep its title bar and its lower
// edge in sight. A window's place is final only once it is shown and laid out: one that still
// stands where `entera_en_area` put it is placed again by that rule, so that a window built or
// laid out after it shows keeps clear of the title bars as a window opening there does. One the
// operator has moved or sized since keeps its place.
void ajusta_en_area(QMdiSubWindow* marco, QSize tamano);

// The header of a QTreeView or QTableView was clicked: the first click on a column sorts it
// ascending, each further click on the same column reverses the order, and a click on another
// column sorts that one ascending. The header's sort indicator keeps the state. Connect it to
// the header's sectionClicked with the view's own sorting left off.
void ordena_lista(QAbstractItemView* lista, int columna);

// ---------------------------------------------------------------- wording

// The last character dropped, and an "e" before it too: "Facturas" -> "Factura",
// "Albaranes" -> "Albaran", "Clientes" -> "Client".
QString singular(const QString& palabra);
// The first word made singular and the rest kept ("Facturas de Venta" -> "Factura de Venta");
// empty for a name without a blank.
QString singular_documento(const QString& nombre);
// True unless the name made singular ends in "a": "Clientes", "Tipos de Impuestos" are
// masculine, "Familias", "Zonas" feminine.
bool es_masculino(const QString& nombre);

}  // namespace tpv
