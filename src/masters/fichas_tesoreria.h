#pragma once
// The treasury record windows: the six receipt and payment kinds (frmRecibosPagos) and income
// and expenses (frmIngresosGastos), one kind per window, named by `NombreDocumento` (the table's
// name), which the menus and `abre_ficha` write after creating the window and before showing it.
// Each kind is one row of one table of kinds; its description (caption, words, fields, look-ups
// of party and till with quick creation, toolbar, print formats) is made from that row and the
// table's treasury descriptor (data/catalogo.h), on the shared master-record base, which gives
// both windows the same record protocol and the same record moves.
//
// Amounts are shown and typed in the row's own currency ("Moneda"), named beside the amount and
// converted into the other currency next to it; a new row takes the principal currency, and
// saving an edited row keeps its currency, so its amount keeps its value.

#include "masters/ficha_maestra.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tpv {

inline const QString VentanaRecibosPagos = QStringLiteral("frmRecibosPagos");
inline const QString VentanaIngresosGastos = QStringLiteral("frmIngresosGastos");

// What the table of kinds says of one kind, beyond its treasury descriptor.
struct ClaseTesoreria {
    QString tabla;       // the kind: "Recibos de Clientes", ..., "Ingresos", "Gastos"
    QString ventana;     // the window that keeps it
    QString sustantivo;  // the noun of messages, ending in a blank: "recibo ", "pago "
    QString referencia;  // the caption of the source document's field: "Factura:", "P.Trabajo:"
    int ayuda = 0;       // help context; 0 none
};

// The eight kinds, in menu order.
const QList<ClaseTesoreria>& clases_tesoreria();
// The kind of that name kept by that window; nullopt for any other.
std::optional<ClaseTesoreria> clase_tesoreria(const QString& ventana, const QString& tabla);

// The description of the kind `tabla` in window `ventana`. A name that is no kind of the window
// gives a description whose table cannot be opened: the window reports it and closes.
DescripcionFicha descripcion_tesoreria(const QString& ventana, const QString& tabla);

// The window of one treasury kind, made when `NombreDocumento` is written (or when it is shown
// without one).
class VentanaTesoreria : public FicheroMaestro {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento READ NombreDocumento WRITE setNombreDocumento)

public:
    QString NombreDocumento() const { return nombreDocumento_; }
    // Only before the window is shown: the kind chooses every field.
    void setNombreDocumento(const QString& nombre);

    // The currency of the amount on screen: the row's, or the principal one for a new row.
    int moneda_registro() const { return moneda_; }
    void pon_moneda_registro(int moneda) { moneda_ = moneda; }

protected:
    VentanaTesoreria(const QString& ventana, QWidget* padre);
    void showEvent(QShowEvent* evento) override;
    // A new row is stored in the principal currency; a stored one keeps its own.
    QVariantMap valores_registro() const override;

private:
    QString ventana_;
    QString nombreDocumento_;
    int moneda_ = 2;
};

}  // namespace tpv
