#pragma once
// frmTelefonos, "Teléfonos": names, telephones and e-mail addresses on twelve tabs of initial
// letters ("&A-B" .. "&Y-Z"), 50 lines each, kept in "Telefonos" of "AGENDA.MDB"
// (companyfile/agenda.h) with the tab's index as "Letra". Every use of the menu entry opens
// another window.
//
// Every tab is read when the window opens. A tab is saved when it is left and, the current one,
// when the window closes: each line with a name, a telephone or an e-mail address. When another
// window saved the tab first, the operator is told, the tab stays and the input stays. Ctrl+B
// finds an entry through the search window and shows its tab; F5 puts the stored entries of the
// current tab back over its lines (lines without a stored entry keep what they show).

#include "utilities/ventana_mesa.h"

#include <array>

class QTabWidget;

namespace tpv {

class RejillaNotas;

inline const QString TituloTelefonos = QStringLiteral("Teléfonos");

class frmTelefonos : public VentanaMesa {
    Q_OBJECT
public:
    explicit frmTelefonos(QWidget* padre = nullptr);

    QTabWidget* tabFichero() const { return pestanas_; }
    RejillaNotas* gridTelefonos(int pestana) const { return rejillas_[std::size_t(pestana)]; }
    int pestana_actual() const { return actual_; }

    // The stored entries of the tab over its grid.
    void muestra_personales(int pestana);
    // Ctrl+B: the search window; its choice shows the entry's tab (saving the tab left).
    void busca_registro();
    // Shows the tab (as choosing it does): saves the tab left first; false when that save did
    // not happen and the tab shown stays.
    bool elige_pestana(int pestana);

    // What the tab's grid shows, as entries (every line).
    PaginaTelefonos entradas(int pestana) const;

protected:
    void muestra_datos() override;
    bool cambiado() const override;
    FinGuardado guarda() override;
    bool tecla(QKeyEvent* e) override;
    void boton(const QString& clave) override;
    bool es_fondo(const QWidget* w) const override;

private:
    QTabWidget* pestanas_ = nullptr;
    std::array<RejillaNotas*, PestanasTelefonos> rejillas_{};
    std::array<PaginaTelefonos, PestanasTelefonos> mostradas_{};  // what the file held when read
    int actual_ = 0;
};

}  // namespace tpv
