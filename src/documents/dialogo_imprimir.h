#pragma once
// frmImprimirDocumentos, "Imprimir Documentos": the modal dialog every document and treasury
// window opens to print with the print format the operator chose before. It prints the record
// the window shows, a selection by up to two field conditions, the records a text search on one
// field finds, or every record of the table, each as many times in a row as the copies box says,
// on the printer chosen in the dialog (which stays the program's current printer afterwards).
// Its "web" and "e-mail" buttons act on the shown record alone, whatever else is chosen.
//
// Before printing more than a handful of documents from a selection, a search or the whole
// table the dialog says how many it will print and asks; a run of more than one print shows its progress and can be cancelled between two
// documents. Nothing is printed twice at once: the dialog's buttons wait while a run goes on.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tpv {

inline const QString TituloImprimirDocumentos = QStringLiteral("Imprimir Documentos");

class frmImprimirDocumentos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString tabla MEMBER tabla)
    Q_PROPERTY(int CodigoFormato MEMBER CodigoFormato)
    Q_PROPERTY(QString CodigoRegistro MEMBER CodigoRegistro)

public:
    explicit frmImprimirDocumentos(QWidget* padre = nullptr);
    ~frmImprimirDocumentos() override;

    // Set by the caller before the dialog is shown; the dialog never changes them.
    QString tabla;               // "Cabecera " + the document type, or a treasury table
    std::int32_t CodigoFormato = 0;
    QString CodigoRegistro;      // the number the calling window shows

    // Captions, lists and the printer choice from the members (done once, when the dialog is
    // first shown, if not before).
    void carga();

    // A selection, a search or every record that makes more prints than this (records times
    // copies) is printed only after the operator said yes; the shown record never asks.
    static constexpr int PocosDocumentos = 5;

    // The numbers the chosen scope prints, in order (what "&Imprimir" prints `copias` times).
    std::vector<std::int32_t> registros_elegidos() const;

    // Controls.
    QLabel* etiFormato2() const { return formato_; }
    QRadioButton* optActual() const { return actual_; }
    QRadioButton* optSeleccion() const { return seleccion_; }
    QRadioButton* optBusqueda() const { return busqueda_; }
    QRadioButton* optTodos() const { return todos_; }
    QGroupBox* frameSeleccion() const { return marcoSeleccion_; }
    QCheckBox* chkSeleccion(int i) const { return filas_.at(i).marca; }
    QComboBox* comCampoSeleccion(int i) const { return filas_.at(i).campo; }
    QComboBox* comOperador1(int i) const { return filas_.at(i).operador; }
    QLineEdit* texSeleccion(int i) const { return filas_.at(i).valor; }
    QComboBox* comOperador2() const { return union_; }
    QGroupBox* frameBusqueda() const { return marcoBusqueda_; }
    QComboBox* comCampoBusqueda() const { return campoBusqueda_; }
    QRadioButton* optBusEmpieza() const { return empieza_; }
    QRadioButton* optBusContiene() const { return contiene_; }
    QRadioButton* optBusTermina() const { return termina_; }
    QLineEdit* texBusqueda() const { return textoBusqueda_; }
    QCheckBox* chkBusMayusculas() const { return mayusculas_; }
    QLineEdit* texCopias() const { return copias_; }
    QComboBox* comImpresora() const { return impresora_; }
    QToolButton* btnPropiedades() const { return propiedades_; }
    QPushButton* btnImprimir() const { return imprimir_; }
    QPushButton* btnSalir() const { return salir_; }
    QPushButton* btnEmail() const { return email_; }
    QPushButton* btnWeb() const { return web_; }

    // The commands of the buttons.
    void imprime();
    void web();
    void email();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct FilaSeleccion {
        QCheckBox* marca = nullptr;
        QComboBox* campo = nullptr;
        QComboBox* operador = nullptr;
        QLineEdit* valor = nullptr;
    };

    // Sized by its layout, within the screen's free room, and centred in the main window.
    void coloca();
    void alcance_cambiado();
    void fila_marcada(int fila);
    void carga_impresoras();
    void impresora_elegida(int indice);
    void propiedades();
    void cambia_copias(int paso);
    // Buttons that start a command wait while one runs.
    void ocupado(bool si);

    QLabel* formato_ = nullptr;
    QRadioButton* actual_ = nullptr;
    QRadioButton* seleccion_ = nullptr;
    QRadioButton* busqueda_ = nullptr;
    QRadioButton* todos_ = nullptr;
    QGroupBox* marcoSeleccion_ = nullptr;
    std::array<FilaSeleccion, 2> filas_;
    QComboBox* union_ = nullptr;
    QGroupBox* marcoBusqueda_ = nullptr;
    QComboBox* campoBusqueda_ = nullptr;
    QRadioButton* empieza_ = nullptr;
    QRadioButton* contiene_ = nullptr;
    QRadioButton* termina_ = nullptr;
    QLineEdit* textoBusqueda_ = nullptr;
    QCheckBox* mayusculas_ = nullptr;
    QLineEdit* copias_ = nullptr;
    QToolButton* masCopias_ = nullptr;
    QToolButton* menosCopias_ = nullptr;
    QComboBox* impresora_ = nullptr;
    QToolButton* propiedades_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QPushButton* salir_ = nullptr;
    QPushButton* email_ = nullptr;
    QPushButton* web_ = nullptr;
    bool cargado_ = false;
    bool enMarcha_ = false;
};

// What a document or treasury window's print command does once a format is chosen: a new dialog
// with the table, the format (its code and the text "code - description" shown in the dialog)
// and the shown record, shown modally through the dialog service.
void imprime_documentos(QWidget* padre, const QString& tabla, std::int32_t formato, const QString& texto_formato,
                        const QString& codigo_registro);

// Registers "frmImprimirDocumentos" in the window registry (its members are properties).
void registra_ventanas_documentos();

}  // namespace tpv
