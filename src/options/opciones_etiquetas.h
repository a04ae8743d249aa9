#pragma once
// frmOpcionesEtiquetas, "Opciones de Etiquetas": the modal window that edits the label sheet
// (sheet size and margins, label size and inner margins, gaps between labels) and the labels'
// font, kept in the settings section "Etiquetas". It writes the nineteen keys together on
// "&Aceptar" and nothing otherwise; a sheet that cannot hold a label (a size zero or negative, a
// negative margin or gap, a label that does not fit the page) is refused with a message and the
// window stays open. Both label windows open it with `abre_opciones_etiquetas`.

#include <QDialog>
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tpv {

inline const QString TituloOpcionesEtiquetas = QStringLiteral("Opciones de Etiquetas");

// The spin button beside a field: steps the number in the field by 1, its decimals kept, within
// its range. An empty field steps from the button's own starting value; a number outside the
// range is first brought into it.
class FlechasCampo : public QWidget {
    Q_OBJECT
public:
    FlechasCampo(QLineEdit* campo, int minimo, int maximo, int inicial, QWidget* padre = nullptr);
    void sube();
    void baja();
    int minimo() const { return minimo_; }
    int maximo() const { return maximo_; }

private:
    void paso(int n);
    QLineEdit* campo_;
    int minimo_, maximo_, inicial_;
    QToolButton* arriba_;
    QToolButton* abajo_;
};

class frmOpcionesEtiquetas : public QDialog {
    Q_OBJECT
public:
    static constexpr int Campos = 15;   // 0 .. 13 lengths, 14 the font size
    static constexpr int CampoFuente = 14;

    explicit frmOpcionesEtiquetas(QWidget* padre = nullptr);

    QLineEdit* bdCampo(int i) const { return campos_.at(i); }
    FlechasCampo* updownCampo(int i) const { return flechas_.at(i); }
    QLabel* etiCampo(int i) const { return etiquetas_.at(i); }   // the caption of field i
    QGroupBox* frameCampo(int i) const { return marcos_.at(i); } // the six frames, in order
    QComboBox* comFuente = nullptr;
    QCheckBox* chkNegrita = nullptr;
    QCheckBox* chkCursiva = nullptr;
    QCheckBox* chkSubrayado = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // The font list: the printer's families.
    void carga_fuentes();
    // The stored values into the fields, the window's defaults where a key is missing or empty.
    void lee_opciones();
    // Checks the sheet typed; when it holds a label, writes the nineteen keys and returns true;
    // otherwise shows why and returns false, writing nothing.
    bool guarda_opciones();
    // What leaving a length field does: an empty field stays empty, any other text is rewritten
    // as the number it reads ("0" for text that is no number).
    void formatea_campo(int i);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void construye();
    // The entry of the font list for a name: the name itself, else the family the system puts
    // in its place, else the list's first entry.
    void selecciona_fuente(const QString& nombre);
    int indice_campo(const QObject* o) const;

    std::array<QLineEdit*, Campos> campos_{};
    std::array<FlechasCampo*, Campos> flechas_{};
    std::array<QLabel*, Campos> etiquetas_{};
    std::array<QGroupBox*, 6> marcos_{};
};

// Shows a new settings window modally over `padre` (through the dialog service) and drops it.
void abre_opciones_etiquetas(QWidget* padre);

}  // namespace tpv
