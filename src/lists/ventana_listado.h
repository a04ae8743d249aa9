#pragma once
// What every window that shows a report list is made of, built once here: the toolbar of its
// commands, the printer list with its set-up button, the copies box with its steps, the
// progress bar, the counter, the list view, the keys of the commands, the load at the first
// show under the hourglass, the font dialog, printing in copies (every row or the selection)
// and the text export. A listing window is a small policy on it: its set-up area, its run, the
// printout it hands (title, headings, footers) and what a double click on a row opens.
//
// The toolbar's buttons: "pantalla" runs the list (F5), "impresora" prints every row (F8),
// "seleccion" the selected rows (F9), "archivo" writes the list to a text file, "fuente"
// changes the list's font, "salir" closes the window (Ctrl+S).

#include "output/lista_impresa.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QFont;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QComboBox;
class QProgressBar;
class QToolBar;
class QToolButton;

namespace tpv {

class VistaListado;

class VentanaListado : public QWidget {
    Q_OBJECT

public:
    // The toolbar's buttons, in the order given ("" is a separator).
    static QStringList botones_comunes();

    explicit VentanaListado(QWidget* padre = nullptr, const QStringList& botones = botones_comunes());
    ~VentanaListado() override;

    bool cargado() const { return cargado_; }

    // ---- the shared controls, by their names
    QToolBar* toolListados() const { return barra_; }
    QAction* boton(const QString& clave) const;  // "pantalla", "impresora", ...
    QComboBox* comImpresora() const { return impresora_; }
    QToolButton* btnPropiedades() const { return propiedades_; }
    QProgressBar* pbListados() const { return progreso_; }
    VistaListado* lvListados() const { return lista_; }

    // ---- commands
    virtual void lista_en_pantalla() = 0;
    void imprime_listado();
    void imprime_seleccion();
    void listado_a_fichero();
    void elige_fuente();
    // The toolbar button of that key, as a click on it.
    void pulsa(const QString& clave);

protected:
    // ---- the policy
    // The set-up at the first show; an error makes the window report it and close.
    virtual void prepara() = 0;
    // What one copy prints: the lists printed one after another (every row, or the selection).
    virtual QList<ListaImpresa> impreso(bool solo_seleccion) const = 0;
    // The file name offered by the text export, and the footer written under the list.
    virtual QString nombre_fichero() const = 0;
    virtual QString pie_fichero() const;
    // A double click or Enter on a row (in the order shown).
    virtual void abre_fila(int fila);
    // The list's font has changed (a strip under it may follow).
    virtual void fuente_cambiada(const QFont& fuente);
    // The window's own handling of an event of one of its controls, after the common keys.
    virtual bool filtra(QObject* objeto, QEvent* evento);
    // After a first show that loaded well.
    virtual void activada() {}

    // ---- the blocks the window lays out
    // The printer list with its set-up button.
    QHBoxLayout* caja_impresora();
    // The copies' caption (the label given, else a new "Copias:"), the box and its up/down steps.
    QHBoxLayout* caja_copias(QLabel* etiqueta = nullptr);
    QLineEdit* caja_copias_texto() const { return copias_; }
    // The counter label ("etiCampo5").
    QLabel* contador() const { return contador_; }
    // The progress of a run: shown from 0, moved (painted at once, as the fill yields to no
    // event) and hidden.
    void empieza_progreso();
    void avanza_progreso(int valor);
    void termina_progreso();
    // Every control made so far sees its keys through the window first; the policy calls this
    // once its controls are made.
    void vigila_controles();
    // The least size of the window's frame in the main window, as large as the screen allows.
    void pon_tamano_minimo(const QSize& minimo) { minimo_ = minimo; }
    // Enter on the list opens its row instead of moving the focus.
    void pon_intro_abre_fila(bool si) { intro_abre_ = si; }
    int copias() const;
    // Fills the printer list, the current printer chosen (which stays current).
    void carga_impresoras();

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void imprime(bool solo_seleccion);
    void propiedades_impresora();
    void paso_copias(int paso);
    bool tecla(QKeyEvent* e);

    QToolBar* barra_ = nullptr;
    QComboBox* impresora_ = nullptr;
    QToolButton* propiedades_ = nullptr;
    QLineEdit* copias_ = nullptr;
    QWidget* pasos_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    QLabel* contador_ = nullptr;
    VistaListado* lista_ = nullptr;
    QSize minimo_{640, 420};
    bool intro_abre_ = false;
    bool cargado_ = false;
    bool cargaHecha_ = false;
};

}  // namespace tpv
