#pragma once
// frmFacturarTicket, "Facturar un Ticket": the child window in which a ticket already sold is
// invoiced to a customer (rules/operaciones/facturacion_ticket.h does the writing, in one transaction).
//
// The operator types the ticket's number (its summary shows on leaving the box: date and time,
// till, shop assistant and amount, or " ¡¡ NO EXISTE !! ") and the customer's code (its name, or
// the offer of its quick creation), and chooses whether to print the invoice ("Si", "No",
// "Preguntar") and with which invoice format. "&Aceptar" checks both boxes are filled, invoices
// the ticket and, only once that is committed, says "Factura nº N creada correctamente." (asking
// whether to print it with "Preguntar") and prints it once per copy the customer takes. A
// refusal (no such ticket, a ticket already invoiced or deferred, no such customer) or a failure
// is told and writes nothing. After every invoicing, done or not, both boxes are empty again and
// the ticket's box has the focus, ready for the next ticket; the window stays open until
// "&Salir", Ctrl+S or its close box, which ask nothing.
//
// F4 in a box, or its search button, opens the search over the tickets or the customers. While
// a box has the focus its key hint shows in the status bar. Enter moves to the next control and
// Esc to the previous one. The window sees every key first.

#include "documents/impresion_facturacion.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QTimer;
class QToolButton;

namespace tpv {

class VigiaActivacion;

inline const QString TituloFacturarTicket = QStringLiteral("Facturar un Ticket");

class frmFacturarTicket : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 CreandoAlta MEMBER CreandoAlta)

public:
    explicit frmFacturarTicket(QWidget* padre = nullptr);
    ~frmFacturarTicket() override;

    // The box (1 the ticket, 5 the customer) whose quick creation is under way: the next
    // activation gives it the focus back.
    qint16 CreandoAlta = 0;

    // The controls; `i` is 1 (the ticket) or 5 (the customer).
    QLabel* etiCampo(int i) const { return fila(i).rotulo; }
    QLineEdit* bdCampo(int i) const { return fila(i).codigo; }
    QToolButton* btnBuscar(int i) const { return fila(i).buscar; }
    QLabel* etiNombre(int i) const { return fila(i).nombre; }
    QTimer* timerBuscar(int i) const { return fila(i).pista; }
    QComboBox* comOpcionesImpresion() const { return impresion_.opciones(); }
    QComboBox* comFormatoImpresion() const { return impresion_.formatos(); }
    QPushButton* btnAceptar() const { return aceptar_; }
    QPushButton* btnCancelar() const { return salir_; }
    // False when the load failed: the next activation closes the window.
    bool cargado() const { return cargado_; }

    // The load: the print choices and the invoice formats, both boxes empty.
    void carga();
    // "&Aceptar".
    void factura();
    // The search of box `i` (F4 or its button).
    void busca(int i);
    // Box 1 left: the ticket's summary.
    void muestra_ticket();
    // Both boxes and their labels emptied, the focus on the ticket's box.
    void limpia();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Fila {
        QLabel* rotulo = nullptr;
        QLineEdit* codigo = nullptr;
        QToolButton* buscar = nullptr;
        QLabel* nombre = nullptr;
        QTimer* pista = nullptr;
    };
    const Fila& fila(int i) const { return i == 5 ? filas_[1] : filas_[0]; }
    // The box the event belongs to: 1, 5, or 0 for neither.
    int indice_de(const QObject* objeto) const;
    // The box `i` left by a real focus move.
    void deja_campo(int i);
    void activada();

    std::array<Fila, 2> filas_;
    ImpresionFacturacion impresion_;
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
    QMdiSubWindow* marco_ = nullptr;
    std::unique_ptr<VigiaActivacion> vigia_;
    bool cargado_ = false;
    bool iniciado_ = false;
};

// Registers "frmFacturarTicket" in the window registry, which the menu opens.
void registra_facturar_ticket();

}  // namespace tpv
