#pragma once
// frmClienteTicket, "Cliente para Ticket": the customer of a ticket. The ticket window opens it
// when the customer of the ticket on screen changes and when a sale that needs a real customer
// is finished. It proposes the customer of "Tickets"/"UltimoCliente"; on "&Aceptar" with a
// customer that exists it hands back the code as typed in `Resultado1` and remembers it in that
// setting. An empty code or one that no customer has is refused with "Cliente no válido.".
// Cancel and the close box leave `Resultado1` empty and the remembered customer as it was.
// Enter moves to the next control and Esc to the previous one.

#include "pos/dialogo_codigo.h"

namespace tpv {

inline const QString TituloClienteTicket = QStringLiteral("Cliente para Ticket");

class frmClienteTicket : public DialogoCodigo {
    Q_OBJECT
    Q_PROPERTY(QString Resultado1 MEMBER Resultado1)

public:
    explicit frmClienteTicket(QWidget* padre = nullptr);
    ~frmClienteTicket() override;

    // The accepted customer code, as typed; empty when nothing was accepted.
    QString Resultado1;

    // Fills the code and the name from "Tickets"/"UltimoCliente".
    void muestra_cliente();
    // Stores the code in "Tickets"/"UltimoCliente".
    void recuerda_cliente();

protected:
    void carga() override;
    void acepta() override;
    void cancela() override;
    bool esc_cancela() const override { return false; }
};

// The dialog shown modally: the accepted customer code, or "" when none was.
QString elige_cliente_ticket();

}  // namespace tpv
