#pragma once
// What every record window offers the rest of the program, whatever its table: the members of
// the quick-creation hand-shake and of "show this record", and the question about pending
// changes. The shell (look-ups, quick creation, the main window's exit and "Cerrar todas")
// reaches record windows through this interface; the Qt properties of the same names stay over
// it for windows written by name (`Miembros`).

#include <QString>
#include <QWidget>

namespace tpv {

class VentanaFicha {
public:
    virtual ~VentanaFicha() = default;

    // Quick creation of a record with this code (written before the window is shown).
    virtual QString AltaRapida() const = 0;
    virtual void setAltaRapida(const QString& codigo) = 0;
    // The record to show when the window first comes up.
    virtual QString CodigoBusqueda() const = 0;
    virtual void setCodigoBusqueda(const QString& codigo) = 0;
    // The entry field of this window that started a quick creation in another one; -1 none.
    virtual int CreandoAlta() const = 0;
    virtual void setCreandoAlta(int indice) = 0;

    // True while something typed is not saved.
    virtual bool hay_cambios() const = 0;
    // Asks about pending changes (save, drop or cancel). True when the operator cancelled or
    // the save asked for refused: whoever asked stops.
    virtual bool pregunta_guardar() = 0;
};

// The record-window side of a window; nullptr for any other window.
inline VentanaFicha* como_ficha(QWidget* w)
{
    return dynamic_cast<VentanaFicha*>(w);
}

}  // namespace tpv
