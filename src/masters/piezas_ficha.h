#pragma once
// Pieces every record window shares: the pictures of the toolbar buttons, the up-down beside a
// small number, and the picture of a record (its frame, the buttons to choose and open the
// file, loading it when the field is left).

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QLabel;
class QMdiSubWindow;
class QLineEdit;
class QEvent;
class QStyle;
class QToolBar;
class QToolButton;
class QWidget;

namespace tpv {

struct DescripcionFicha;

// Tells a record window each time it becomes the active window: its frame activated in the main
// window's area, or, shown as a window of its own, activated by the system. The call comes from
// the event loop, once per activation, however many signals the activation gives.
class VigiaActivacion {
public:
    VigiaActivacion(QWidget* ventana, std::function<void()> al_activar);
    // Follows the area of the window's frame; a second call does nothing.
    void conecta(QMdiSubWindow* marco);
    // An activation seen by the window itself (a window of its own).
    void activada();

private:
    QWidget* ventana_;
    std::function<void()> alActivar_;
    QMdiSubWindow* marco_ = nullptr;
    bool activa_ = false;
    bool pendiente_ = false;
};

// The picture of a toolbar button by its key ("guardar", "cancelar", "añadir", ..., "salir"):
// the icon theme's, each command its own, greyed when the button is disabled; a drawn tile
// where the theme is missing (shell/ventana_principal.h `icono_tema`).
QIcon icono_boton(const QString& clave);

// The captions of the record's fields for the search lists (field name -> caption): each label's
// caption without "&" and ":" ("Razón Social"), a check box's own text. A caption that two fields
// share ("Domicilio") takes the title of its frame, or its page's name, after it
// ("Domicilio (Datos Bancarios)"). Fields without a caption are left out.
QHash<QString, QString> rotulos_campos(const DescripcionFicha& d);

// The hint a toolbar button writes in the message panel, composed from the window's word table
// (word 1 at position 0). The empty text for a key without one.
QString pista_boton(const QString& clave, const QStringList& palabras);

// A mouse move or entry over the toolbar `barra` (or one of its buttons) writes the hint of the
// button under the pointer in the message panel, `pista` giving it by position from 1; over a
// separator or no button the panel is cleared. False when the event is not over the toolbar.
bool pista_bajo_raton(const QEvent* evento, QWidget* sobre, const QToolBar* barra,
                      const std::function<QString(int)>& pista);

// Limits what the operator types into `campo` to `largo` characters (digits only with
// `digitos`). Unlike the field's own maximum length, a longer text the program puts in (a stored
// value, a reformatted number, a chosen file name) is kept whole, and the operator may shorten it.
void limita_tecleo(QLineEdit* campo, int largo, bool digitos = false);

// Two small arrow buttons, one above the other, as high together as `editor`. Each click calls
// `paso` with +1 or -1; holding a button repeats it. The buttons take no focus.
QWidget* crea_flechas(QWidget* padre, const QWidget* editor, std::function<void(int)> paso,
                      QList<QAbstractButton*>* botones = nullptr);

// The framed picture of a record, `lado` pixels square.
QLabel* crea_marco_imagen(QWidget* padre, const QString& nombre, int lado);

// The two buttons beside a picture-file field: choose ("btnAbrir<n>") and open ("btnEditar<n>").
QToolButton* crea_boton_abrir_imagen(QWidget* padre, int indice);
QToolButton* crea_boton_ver_imagen(QWidget* padre, int indice);

// Loads the file into the frame, scaled to fit. An empty name removes the picture. A file that
// is missing or is no picture leaves the frame as it was and, with `informar`, is reported.
// True when the frame shows the file (or was emptied).
bool carga_imagen(QLabel* marco, const QString& ruta, bool informar);

// The open-file dialog "Abrir imagen" from the field's text. A chosen name goes into the field,
// which takes the focus and is left at once (a Tab is sent), so its leaving loads the picture.
// In every case the current folder returns to the data folder.
void elige_imagen(QLineEdit* campo);

// Opens the file with the program the system associates with it; then the current folder
// returns to the data folder.
void abre_imagen(const QString& ruta);

}  // namespace tpv
