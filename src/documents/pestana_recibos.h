#pragma once
// The receipts tab both invoice windows have: the instalments of a sales invoice ("recibos"), a
// sales note ("cobros") or a purchase invoice or note ("pagos"), kept in the type's treasury table
// (`TipoDocumento::tabla_tesoreria`).
//
// In the description (`pon_pestana_recibos`): the list with its columns (`columnas_recibos`),
// "Suma:" (`etiImportes(9)`) and the pending amount (`etiImportes(10)`, "Pte. Cobro:" or
// "Pte. Pago:"), and the store that refuses to change a document made from delivery notes unless
// "Opciones"/"ModificarFacturasAlbaranes" allows it (`almacen_factura`).
//
// In the window (`PestanaRecibos`, a small object the window owns): the list filled from the
// stored rows of a document or from the schedule its save will write (`plan_recibos`, so that
// what is shown is what is written), its two sums, the buttons "Muestra el ... seleccionado (F6)"
// and "Imprime el ... seleccionado (F8)" with their keys and the double click, the print of the
// chosen row through the first print format of the treasury table, the deletion's second
// question ("¿Desea eliminar también los pagos de la factura?"), and the label of a document
// taken into another ("NO FACTURADO" or its "Documento").

#include "documents/descripcion_documento.h"
#include "rules/documentos/documento.h"
#include "rules/operaciones/vista_factura.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QGridLayout;
class QKeyEvent;
class QToolButton;
class QWidget;

namespace tpv {

class AlmacenDocumentos;
class VentanaDocumento;
struct TipoDocumento;

// The words of a type's receipts: "recibo"/"recibos" (sales invoices), "cobro"/"cobros" (sales
// notes), "pago"/"pagos" (purchases); the list's name and the pending amount's caption.
struct PalabrasRecibos {
    QString singular;   // "pago"
    QString plural;     // "pagos"
    QString lista;      // "lvPagos"
    QString pendiente;  // "Pte. Pago:"
};
PalabrasRecibos palabras_recibos(const TipoDocumento& tipo);

// "Suma:" and the pending amount of the rows listed against the document's total, in the
// document's currency: `suma_recibos` (rules/operaciones/vista_factura.h) or a rule of the same form.
using SumaDeRecibos = std::function<SumaRecibos(const std::vector<FilaReciboFactura>& filas, double total, int moneda)>;

// The receipts list of index `lista` and the totals 9 and 10 of type `tipo`, added to `d` on
// the header's tab `pestana`: the list over its first row, the sums under it.
void pon_pestana_recibos(DescripcionDocumento& d, const TipoDocumento& tipo, int lista, int pestana);

// The store of an invoice or note type: a document made from delivery notes is changed only when
// the company allows it.
std::function<AlmacenDocumentos(QSqlDatabase)> almacen_factura(const QString& tipo);

// What the label of a document taken into another shows: its "Documento", or "NO FACTURADO".
QString texto_facturado(const CabeceraDocumento& cabecera);

class PestanaRecibos : public QObject {
    Q_OBJECT

public:
    // The receipts of window `ventana` (built), in its list of rows `lista`, their sums by `suma`;
    // `sin_documento` says why nothing prints while a new document is entered.
    PestanaRecibos(VentanaDocumento& ventana, int lista, SumaDeRecibos suma, std::function<QString()> sin_documento,
                   QObject* padre = nullptr);

    // The buttons 9 (open) and 10 (print) put in row `fila` of `capa`, on `hoja`; the window keeps
    // them with its other search buttons.
    std::pair<QToolButton*, QToolButton*> pon_botones(QWidget* hoja, QGridLayout* capa, int fila);

    // The stored rows of a document, or none.
    void muestra(std::vector<FilaReciboFactura> recibos, double total, int moneda);
    void limpia() { recibos_.clear(); }
    // The sums of what is listed against `total`.
    void suma(double total, int moneda);
    // The schedule the save of `documento` (the screen's lines and totals) will write, worth
    // `total`; the header's number, date, party and payment method taken from the boxes 0, 1, 4
    // and 8. A schedule that cannot be read now shows none (the save still writes it).
    void propone(Documento documento, double total, int moneda);

    // The chosen row opened in the receipts window (F6, the double click); nothing while that
    // window does not exist or nothing is listed.
    void abre_elegido();
    void abre(const QString& clave);
    // The chosen row printed through the first print format of the treasury table (F8); while a
    // new document is entered, the window's refusal is said instead.
    void imprime_elegido();
    // F6 and F8 without Ctrl or Alt; true when taken.
    bool tecla(QKeyEvent* e);

    // The deletion's second question; its answer is kept for the deletion.
    void pregunta_eliminar();
    bool eliminar_recibos() const { return eliminar_; }

    const std::vector<FilaReciboFactura>& filas() const { return recibos_; }

private:
    const TipoDocumento& tipo() const;

    VentanaDocumento& ventana_;
    int lista_;
    SumaDeRecibos suma_;
    std::function<QString()> sinDocumento_;
    std::vector<FilaReciboFactura> recibos_;  // what the list shows
    bool eliminar_ = false;
};

}  // namespace tpv
