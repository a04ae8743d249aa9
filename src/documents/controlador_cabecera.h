#pragma once
// The header-field controller of a document window: what leaving the party box, the agent box,
// the payment-method box and the postal-code box does, and the party's values that line entry
// prices with (tariff, discount group, tax regime). One per window, attached to its
// `VentanaDocumento`; the invoices and notes use it, and so will the sales documents, purchases
// and invoicing runs.
//
// Leaving the party box with a code that really changed looks the party up (offering its quick
// creation when it does not exist), shows its notice ("AVISO: ..."), warns when its balance is
// above its risk limit (the company option `AvisarRiesgo`, for a window that warns), copies its
// header data (rules/maestros/condiciones_tercero.h) into the boxes and lists that show those fields, and
// asks the window to recompute its totals. A party that does not exist empties that data. The
// code the controller last settled is the shown document's, or none for a new one: tabbing through
// the party box of a stored document changes nothing and shows nothing. After a quick creation the
// same code, now stored, is settled again. The agent box likewise copies the agent's commission and
// its base only when its code changed.
//
// Usage: build it in the window's constructor with the window and its configuration, call
// `casilla_dejada` from the window's `casilla_dejada` hook (returning what it returns),
// `documento_mostrado` from the hook that runs after a stored document was shown, and
// `nuevo_empezado` from the one after a new document was started.

#include "rules/maestros/condiciones_tercero.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace tpv {

class VentanaDocumento;

struct ConfiguracionCabecera {
    int casilla_tercero = 4;                     // the party box; its look-up names the table's window
    QString tabla_tercero = QStringLiteral("Clientes");
    QString titulo_aviso = QStringLiteral("Cliente ");  // notices titled this + code + ". " + name
    int casilla_representante = 6;               // -1: the window has no agent box
    int casilla_forma_pago = 8;                  // -1: none
    int casilla_codigo_postal = 13;              // -1: none
    QString campo_provincia = QStringLiteral("Provincia");  // what the postal code fills
    bool avisa_riesgo = true;                    // warns when the company's `AvisarRiesgo` is on
    QString quien_riesgo = QStringLiteral("cliente");  // "Riesgo máximo del cliente: "
    // The window's totals recomputed (with its commission and instalment schedule), after the
    // party's data were copied or emptied.
    std::function<void()> recalcula;
    // The schedule rebuilt after the payment-method box was left while the document is being
    // entered or has changes.
    std::function<void()> recalcula_plazos;
};

class ControladorCabecera {
public:
    ControladorCabecera(VentanaDocumento& ventana, ConfiguracionCabecera configuracion);

    // A header box left by a real move of the focus; true when the controller took it (the base
    // then does nothing more for it).
    bool casilla_dejada(int indice);
    // A stored document of party `codigo` is on screen: its code is the settled one, and the
    // party's values are read for line entry without touching any box.
    void documento_mostrado(std::int32_t codigo);
    // A new document was started: no party settled, the values at their defaults.
    void nuevo_empezado();

    // The settled party's values for line entry: tariff (1 when none), discount group (0 when
    // none), tax regime ("I" when none).
    int tarifa() const { return condiciones_.tarifa; }
    std::int32_t grupo_descuento() const { return condiciones_.grupo_descuento; }
    QString impuestos() const { return condiciones_.impuestos; }
    // Everything read of the settled party (its payment days and bank for the schedule).
    const CondicionesTercero& condiciones() const { return condiciones_; }

private:
    void deja_tercero();
    void deja_representante();
    void deja_forma_pago();
    void deja_codigo_postal();
    // The base's look-up of box `indice`: the name shown, or the quick creation offered.
    void busca(int indice);
    void avisa(const CondicionesTercero& c, const QString& codigo);
    void copia(const CamposCabecera& campos);
    // The box or list that shows `campo` emptied, with its look-up name.
    void vacia(const QString& campo);
    std::int32_t codigo_en(int indice) const;

    VentanaDocumento& v_;
    ConfiguracionCabecera c_;
    CondicionesTercero condiciones_;
    std::int32_t tercero_ = 0;       // the party code last settled
    bool faltaba_ = false;           // ... which no party had then
    std::int32_t representante_ = 0;  // the agent code last settled
};

}  // namespace tpv
