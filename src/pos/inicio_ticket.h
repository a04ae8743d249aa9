#pragma once
// frmInicioTicket, "Entrada de Caja": before selling, and before a till is closed, the operator
// says which till is in use and with how much cash it starts. The dialog proposes the till of
// "Tickets"/"UltimaCaja" with its stored "Saldo Inicial"; on "&Aceptar" it remembers the till's
// code, as typed, in that setting and stores the balance as the till's "Saldo Inicial". It
// returns nothing: the till reaches the ticket and cash-close windows only through the setting.
//
// Choosing another till, by typing its code or with the search, shows that till's balance,
// unless the operator has typed a balance: then what was typed stays and is stored in the
// till chosen. A code that no till has (or none) is refused on accept with "Caja no válida.":
// a sale is never recorded on a till that does not exist. Cancel, Esc and the close box store
// nothing.
//
// The balance box takes an amount (a negative one too) in the principal currency; with two
// currencies the amount in the other one stands beside it with its picture.

#include "pos/dialogo_codigo.h"

#include <cstdint>

namespace tpv {

inline const QString TituloInicioTicket = QStringLiteral("Entrada de Caja");

class frmInicioTicket : public DialogoCodigo {
    Q_OBJECT

public:
    explicit frmInicioTicket(QWidget* padre = nullptr);
    ~frmInicioTicket() override;

    QLineEdit* bdCampo4() const { return saldo_; }
    QLabel* etiCampo49() const { return rotuloSaldo_; }
    QLabel* etiEuro4() const { return euro_; }
    QLabel* picEuro4() const { return picEuro_; }
    QLabel* picPts4() const { return picPts_; }

    // Fills the code, the name and the balance from "Tickets"/"UltimaCaja".
    void muestra_caja();
    // Stores "Tickets"/"UltimaCaja" and the till's "Saldo Inicial".
    void abre_caja();

protected:
    void carga() override;
    void codigo_dejado() override;
    void acepta() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The balance of the till with that code, in the principal currency's display form
    // ("0,00" when no till has it).
    static QString saldo_caja(std::int32_t caja);
    void convierte_saldo();

    QLabel* rotuloSaldo_ = nullptr;
    QLineEdit* saldo_ = nullptr;
    QLabel* euro_ = nullptr;
    QLabel* picEuro_ = nullptr;
    QLabel* picPts_ = nullptr;
    // The till whose balance the box shows, and whether the operator typed in the box.
    std::int32_t cajaSaldo_ = 0;
    bool saldoTecleado_ = false;
};

// The menu entries of the tickets and of the cash close: the dialog shown modally, then, however
// it was closed, the till of "Tickets"/"UltimaCaja".
std::int32_t elige_caja();

}  // namespace tpv
