#pragma once
// frmOpcionesTPV, "Dipositivos": the modal window in which the operator sets up the counter
// devices (receipt printer and printing of tickets, cash drawer, scale labels, pole display)
// and which device file each logical port stands for on this machine. It reads the 59 device
// keys of "OpcionesTPV" when it is built and writes all of them back whenever it closes,
// however it closes, and before each of its three device tests.
//
// A device's port is one of the logical ports, a USB device the machine has (/dev/ttyUSB*,
// /dev/ttyACM*, /dev/usb/lp*), or a device path typed by hand, which is stored as typed and
// kept whether the device is plugged in or not; whether it is written as a serial port follows
// its name (platform/host_dispositivos.h). A logical port stands for its default path, a device
// the machine has or the path stored for it. An ordinary file or a folder is never taken for a
// device, so nothing set here can make the program write into an ordinary file: a port typed
// wrongly is told and the port shown before stays.

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tpv {

inline const QString TituloOpcionesTPV = QStringLiteral("Dipositivos");

// The three device tests the window's buttons run, after the window has stored its values.
// They take their settings from the store and report their own failures.
struct PruebasDispositivos {
    std::function<void()> impresora;  // the receipt printer's test ticket
    std::function<void()> cajon;      // opens the cash drawer
    std::function<void()> visor;      // the pole display's test
};
// The tests in use: the device outputs, unless replaced.
PruebasDispositivos& pruebas_dispositivos();
// The device paths the "P&uertos" tab offers beside each port's default path: the machine's
// serial and printer devices, unless replaced. The port lists offer the USB ones among them.
std::function<QStringList()>& dispositivos_ofrecidos();

class frmOpcionesTPV : public QDialog {
    Q_OBJECT
public:
    explicit frmOpcionesTPV(QWidget* padre = nullptr);
    ~frmOpcionesTPV() override;

    QTabWidget* tabTPV = nullptr;
    // Receipt printer.
    QComboBox* comTicketModelo = nullptr;
    QComboBox* comFormato1 = nullptr;
    QComboBox* comImprimirTickets = nullptr;
    QComboBox* comTicketPuerto = nullptr;
    QCheckBox* chkTicketInmediato = nullptr;
    QPushButton* btnProbarImpresora = nullptr;
    QGroupBox* frameComTicket = nullptr;
    QGroupBox* frameTicket = nullptr;
    // Cash drawer.
    QComboBox* comModelo = nullptr;
    QComboBox* comPuerto = nullptr;
    QCheckBox* chkAbrirTickets = nullptr;
    QPushButton* btnProbar = nullptr;
    QGroupBox* frameCajon = nullptr;
    QGroupBox* frameComCajon = nullptr;
    // Scales.
    QCheckBox* chkBasculas = nullptr;
    // Pole display.
    QComboBox* comVisorModelo = nullptr;
    QComboBox* comVisor = nullptr;
    QCheckBox* chkVisor = nullptr;
    QPushButton* btnVisor = nullptr;
    QGroupBox* frameComVisor = nullptr;
    QGroupBox* frameVisor = nullptr;
    QPushButton* btnAceptar = nullptr;

    // The entry fields by their index (3 .. 18, 31 .. 44, 50 .. 63, 71 .. 73); nullptr otherwise.
    QLineEdit* bdCampo(int indice) const;
    // The label beside a field, same index; "Puerto:" labels are 90 (printer), 91 (drawer), 92 (display).
    QLabel* etiCampo(int indice) const;
    // The device path chosen for a logical port on the "&Puertos" tab.
    QComboBox* comRuta(const QString& puerto) const;

    // Writes the 59 keys from the controls, and the port mapping.
    void guarda_opciones_tpv();
    // Enables or disables the receipt printer's communication and control-code frames.
    void habilita_impresora_tickets(bool habilitado);

    void prueba_impresora();
    void prueba_cajon();
    void prueba_visor();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void construye();
    void carga();
    void elige_modelo_impresora(const QString& modelo);
    void elige_modelo_cajon(const QString& modelo);
    void elige_modelo_visor(const QString& modelo);
    void regla_puerto(const QString& puerto, int primer_campo);
    void limita_identificadores();
    // The port a port list stands for, as it is written: a logical port or a device path as
    // typed; anything else is told and gives way to the port shown when the window opened.
    QString puerto_escrito(QComboBox* lista);
    // Stores what the window shows, then runs the test.
    void ejecuta_prueba(const std::function<void()>& prueba);

    std::map<int, QLineEdit*> campos_;
    std::map<int, QLabel*> etiquetas_;
    QHash<QString, QComboBox*> rutas_;
    QHash<QComboBox*, QString> puertos_cargados_;
    bool guardada_ = false;
};

// Shows a new device window modally through the dialog service; it stores however it ends.
void muestra_opciones_tpv();

}  // namespace tpv
