#pragma once
// The article-line loader on a document window's line grid: what happens in the cells when an
// article code is confirmed in the code column, when a quantity is typed, and when a line is
// deleted. The rules (code resolution, prices, offers, discounts, tax, stock warning) are in
// rules/maestros/linea_articulo.h; this class writes their answers into the grid, in the window's own
// columns, and asks the operator through the dialog service.
//
//  - `carga_articulo`: a code that is a scale label, an article code, an extra barcode or (in
//    purchases) a supplier's reference puts
//    the article into the line (description, cost, quantity, price, discount, tax rate), shows
//    its texts (`textos_articulo`: the window forwards them to its labels and the pole display),
//    warns when the stock would fall below its minimum, adds the offer's message line below it,
//    and chooses the next cell. A repeated article is added to the first earlier line of it
//    instead (only when the entry line is the last one; never a scale label nor an article sold
//    by scale label, whose lines each keep their label's price; never with
//    "OpcionesTPV"/"NoAcumularCantidades" "Si"): the step, or the quantity typed beforehand on
//    the entry line, is added and that line is priced again for its new quantity; the entry line
//    is left empty. A code that matches no article beeps and offers the article's quick
//    creation. An article that cannot be sold (its tax type does not exist) is reported and
//    leaves the entry line empty but for its quantity, so that no code is saved without price.
//    The cursor goes to the size only when the company asks sizes ("Preguntar Talla") and the
//    article has them; an article without sizes goes on as if sizes were not asked, so that a
//    code scanned next is never taken for its size;
//  - `comprueba_talla_color`: a size or colour typed that the line's article lacks is refused
//    with a message (rules/maestros/linea_articulo.h);
//  - `busca_stock`: a quantity typed is raised to the minimum sale quantity, the line is priced
//    again for it (the offer rule), and the stock warning is given; in purchases it is raised,
//    silently, to the minimum purchase quantity, and nothing else happens.
//  - `elimina_linea`: the line goes; the last line becomes current.
//
// The window keeps the party (`pon_parte`), the document's day and currency up to date, and
// recomputes its totals on `totales_pedidos`.

#include "documents/lineas_ticket.h"
#include "rules/maestros/linea_articulo.h"

#include <QDate>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tpv {

class RejillaLineas;

// The window's columns the loader writes; -1 for one the window does not have.
struct ColumnasCargador {
    int codigo = columna_ticket::Articulo;
    int descripcion = columna_ticket::Descripcion;
    int coste = columna_ticket::Coste;
    int talla = columna_ticket::Talla;
    int color = columna_ticket::Color;
    int cantidad = columna_ticket::Cantidad;
    int precio = columna_ticket::Precio;
    int descuento = columna_ticket::Dto;
    int importe = columna_ticket::Importe;
    int iva = columna_ticket::Iva;
    int recargo = -1;  // the recargo de equivalencia rate (invoices; a ticket stores none)
};

// The article of the line being entered, as the last load or quantity check left it.
struct EstadoArticulo {
    double minimo_vender = 0;
    bool avisar_stock = false;
    bool preguntar_precio = false;
    bool modificar_descripcion = false;
    double stock = 0;
    double stock_minimo = 0;
    bool pide_talla = false;  // sizes asked and the article has them
};

class CargadorLineas : public QObject {
    Q_OBJECT
public:
    // `banderas` (may be null) is kept in step with the article's "Preguntar Precio" and
    // "Modificar Descripcion", for the grid's editor; it outlives the loader.
    CargadorLineas(RejillaLineas* rejilla, ColumnasCargador columnas, PoliticaArticulo politica,
                   BanderasLinea* banderas = nullptr, QObject* padre = nullptr);

    void pon_parte(const ParteLinea& parte) { parte_ = parte; }
    const ParteLinea& parte() const { return parte_; }
    // The document's day (offers in force); today when never set.
    void pon_fecha(const QDate& fecha) { fecha_ = fecha; }
    // The document's currency, 1 pesetas or 2 euros: the currency its new lines are priced in
    // and the display texts' currency marks.
    void pon_moneda(int moneda) { moneda_ = moneda; }
    // A closed document deletes no line.
    void pon_cerrado(bool cerrado) { cerrado_ = cerrado; }

    // Puts the article of `codigo` into line `fila` (the entry line). True when the article was
    // loaded there; false when it was added to an earlier line, matched nothing, or an error
    // (reported with the common error box) stopped the entry.
    bool carga_articulo(int fila, const QString& codigo);
    // Whether `codigo` stands for an article `carga_articulo` would load (a scale label, an
    // article code, an extra barcode or a supplier's reference, as the policy reads them); false,
    // after the common error box, when the look-up fails.
    bool es_articulo(const QString& codigo);
    // The quantity typed into line `fila`.
    void busca_stock(int fila, const QString& cantidad);
    // The size (column `talla`) or colour (column `color`) typed into line `fila`, with the size
    // the line holds: false, after telling the operator, when the line's article lacks it (or
    // the check could not be made).
    bool comprueba_talla_color(int fila, int columna, const QString& texto);
    // Deletes line `fila` (-1: the current one); the last line becomes current, column 0.
    void elimina_linea(int fila = -1);
    // Whether the numbers of line `fila` fit their fields (quantity, price, discount, rates) and
    // so does the amount they make; false, after telling the operator with the field's own
    // message ("El campo "Cantidad" admite números entre …"; the amount's is "Importe"), when one
    // does not: a line is refused where it is typed, never later in the document's total.
    bool comprueba_rango(int fila);
    // The last `carga_articulo` added its article to an earlier line.
    bool acumulado() const { return acumulado_; }

    const EstadoArticulo& estado() const { return estado_; }
    // Set when the quick creation of an article was opened; the window clears it when it is
    // activated again and puts the editor back on the code cell.
    bool alta_pendiente() const { return alta_pendiente_; }
    void limpia_alta_pendiente() { alta_pendiente_ = false; }

    // The display texts of a loaded article: its description and its price text ("PVP: 1,50 eu."
    // or, with dual currency, "1,50 eu. (250 pts.)").
    static QString texto_precio(double precio, int moneda);
    // An amount of the article (kept in the principal currency) in the document's currency.
    double en_moneda(double importe) const;

Q_SIGNALS:
    // An article was loaded: line 1 and line 2 of the display (labels and pole display).
    void textos_articulo(const QString& descripcion, const QString& precio);
    // Lines changed without the grid knowing (an accumulation, a deletion): recompute totals.
    void totales_pedidos();
    // The article window was opened for the quick creation of `codigo`.
    void alta_abierta(QWidget* ventana, const QString& codigo);

private:
    // What `codigo` stands for under the policy.
    CodigoResuelto resuelve(QSqlDatabase db, const QString& codigo) const;
    void escribe(int fila, int columna, const QString& texto);
    // A number computed for the cell, kept as the cell shows it.
    void escribe_numero(int fila, int columna, double valor);
    QString texto(int fila, int columna) const;
    double numero(int fila, int columna) const;
    // The article of the line being entered; `db` tells whether it has sizes.
    void pon_estado(const std::optional<ArticuloLinea>& a, QSqlDatabase db = {});
    // Whether the company asks sizes and `articulo` has them.
    bool pide_talla(QSqlDatabase db, const QString& articulo) const;
    void pon_pide_talla(bool si);
    bool acumula(int fila, const ArticuloLinea& a);
    void sin_linea(int fila);
    void sin_articulo(int fila, const QString& codigo);
    void avisa(const ArticuloLinea& a);
    bool alta_rapida(const QString& codigo);
    void reprecia(int fila, const ArticuloLinea& a, double cantidad);

    RejillaLineas* rejilla_;
    ColumnasCargador col_;
    PoliticaArticulo politica_;
    BanderasLinea* banderas_;
    ParteLinea parte_;
    QDate fecha_;
    int moneda_ = 2;
    bool cerrado_ = false;
    bool alta_pendiente_ = false;
    bool acumulado_ = false;
    EstadoArticulo estado_;
};

// The scale-label layout of the device settings, read afresh (a missing or non-numeric number
// counts as 0; labels are on only with "OpcionesTPV"/"ActivarBascula" "Si").
FormatoBalanza formato_balanza_ajustes();

}  // namespace tpv
