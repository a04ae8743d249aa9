#pragma once
// frmOpcionesGenerales, "Opciones Generales": the workstation's general options, thirteen
// switches and six regional values of the sections "Opciones" and "OpcionesTPV". It reads them
// when it is built and stores them when it closes, however it is closed (the close box,
// "&Aceptar", closing every window), unless the exchange rate is not a positive number: then
// it says so, keeps the window open and stores nothing. From here the operator reaches the
// device settings, the access passwords (behind the level-3 password), the company head of
// listings and, by Shift+Ctrl+F10 only, the serie B switch.

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tpv {

inline const QString TituloOpcionesGenerales = QStringLiteral("Opciones Generales");
inline const QString MensajeRelacionNoValida =
    QStringLiteral("La relación entre monedas debe ser un número mayor que cero.");

class frmOpcionesGenerales : public QWidget {
    Q_OBJECT
public:
    explicit frmOpcionesGenerales(QWidget* padre = nullptr);

    QTabWidget* tabFichero = nullptr;
    QCheckBox* chkNIF = nullptr;
    QCheckBox* chkDC = nullptr;
    QCheckBox* chkProvincia = nullptr;
    QCheckBox* chkCabecera = nullptr;
    QCheckBox* chkIVA = nullptr;
    QCheckBox* chkEntrega = nullptr;
    QCheckBox* chkRefProveedor = nullptr;
    QCheckBox* chkNoAcumularCantidades = nullptr;
    QCheckBox* chkMostrarAgenda = nullptr;
    QCheckBox* chkMostrarRecibos = nullptr;
    QCheckBox* chkModificarFacturas = nullptr;
    QCheckBox* chkAbrir = nullptr;
    QCheckBox* chkRegional = nullptr;
    QComboBox* imagenSecundaria = nullptr;
    QPushButton* btnContrasenas = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnTPV = nullptr;

    // Fields 7 to 11: the two tax names, the two currency names, the exchange rate.
    QLineEdit* bdCampo(int indice) const;
    // Labels 0 ("Configuración ...", the link to the head of listings), 3 and 9 to 14.
    QLabel* etiCampo(int indice) const;

    // Stores every value; false (and nothing stored) when the rate is not a positive number.
    bool guarda();
    // What leaving the rate field does: a non-empty text is shown as a number, two to six decimals.
    void formatea_relacion();

    void pulsa_contrasenas();
    void pulsa_dispositivos();
    void pulsa_cabeceras();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void carga();
    // The number in the rate field: typed text in the program's number format, the stored
    // text as settings numbers are read.
    float lee_relacion(const QString& texto) const;

    std::array<QLineEdit*, 5> campos_{};
    std::array<QLabel*, 15> etiquetas_{};
    QString relacionGuardada_;
};

}  // namespace tpv
