#pragma once
// What a window that makes invoices prints once they are committed, shared by the invoicing of a
// ticket (facturar_ticket.h) and the invoicing runs (facturar_albaranes.h): the choice
// "Imprimir tras facturar:" ("Si", "No", "Preguntar", starting on "Preguntar") and "Formato de
// Impresión:" (the formats of the document type, "Codigo - Descripcion", the first chosen), and
// the announcement "Factura nº N creada correctamente." with the printing: "Si" announces and
// prints, "No" announces only, "Preguntar" asks with the announcement whether to print it now.
// The invoice prints through the chosen format once per copy, nothing without a format. The
// wording says "Factura" whatever the document is (a sales note too).

#include <QSqlDatabase>
#include <QString>

#include <cstdint>

class QComboBox;
class QWidget;

namespace tpv {

class ImpresionFacturacion {
public:
    // The two lists, children of `padre`, named "comOpcionesImpresion" and "comFormatoImpresion".
    explicit ImpresionFacturacion(QWidget* padre);

    QComboBox* opciones() const { return opciones_; }
    QComboBox* formatos() const { return formatos_; }

    // The three choices on "Preguntar" and the formats of document type `tipo` as they are now.
    void carga(QSqlDatabase db, const QString& tipo);
    // Invoice `numero`, committed, announced and printed as chosen, `copias` times (at least
    // once); the boxes titled `titulo`. A print that fails is reported and stops there.
    void anuncia(std::int32_t numero, int copias, const QString& titulo) const;

private:
    QComboBox* opciones_;
    QComboBox* formatos_;
};

}  // namespace tpv
