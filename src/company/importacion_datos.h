#pragma once
// "Importación de Datos de otras Empresas": the child window that copies one master table from
// another company's file into the open company (the run is companyfile/importacion.h,
// `importa_datos`). The source is chosen in the frame "Empresa de origen", which shows its code,
// name, company name and year; the table in "Datos a importar"; the overwrite choice, the prices
// only switch (for "Articulos") and the closing summary in "Opciones". The main window's menu
// entry opens a new one each time, after the level-2 access check.

#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tpv {

inline const QString TituloImportacion = QStringLiteral("Importación de Datos de otras Empresas");
inline const QString MensajeSinOrigenImportacion =
    QStringLiteral("Debe elegir alguna empresa de origen para importar.");
inline const QString PreguntaInicioImportacion = QStringLiteral("¿Confirma el inicio del proceso?");
inline const QString MensajeImportacionHecha = QStringLiteral("Importación finalizada correctamente.");

class frmImportacionDatos : public QWidget {
    Q_OBJECT
public:
    explicit frmImportacionDatos(QWidget* padre = nullptr);

    // The loading finished without error.
    bool Cargado = false;

    // Shows the source company's code, name, company name and year; empty labels and the common
    // error box for a file that is no company's or that cannot be imported.
    void actualiza_emp_origen();
    // "&Procesar".
    void procesa();
    // The file button.
    void abre_fichero();

    QLineEdit* bdCampo() const { return bdCampo_; }
    QToolButton* btnAbrir() const { return btnAbrir_; }
    QLabel* etiNombre(int i) const { return etiNombre_.at(size_t(i)); }
    QComboBox* comFichero() const { return comFichero_; }
    QComboBox* comSobreescribir() const { return comSobreescribir_; }
    QCheckBox* chkPrecios() const { return chkPrecios_; }
    QCheckBox* chkResumen() const { return chkResumen_; }
    QPushButton* btnProcesar() const { return btnProcesar_; }
    QPushButton* btnCerrar() const { return btnCerrar_; }
    QProgressBar* pbTraspaso() const { return pbTraspaso_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void construye();
    void carga();
    void activada();
    void tabla_elegida();
    bool tecla(QKeyEvent* e);

    QLineEdit* bdCampo_ = nullptr;
    QToolButton* btnAbrir_ = nullptr;
    std::array<QLabel*, 4> etiNombre_{};
    QComboBox* comFichero_ = nullptr;
    QComboBox* comSobreescribir_ = nullptr;
    QCheckBox* chkPrecios_ = nullptr;
    QCheckBox* chkResumen_ = nullptr;
    QPushButton* btnProcesar_ = nullptr;
    QPushButton* btnCerrar_ = nullptr;
    QProgressBar* pbTraspaso_ = nullptr;
    QString leido_;  // the path whose company the labels show
    bool cargaHecha_ = false;
};

// Registers "frmImportacionDatos", which the main window's menu entry opens.
void registra_ventana_importacion();

}  // namespace tpv
