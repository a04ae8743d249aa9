#pragma once
// frmTarifaDescuento: the modal picker from which a document line takes, for its article, one
// of its nine prices ("1"), a discount of the customer's group for the article groups 1 to 5
// ("2"), or a size and colour with the price it carries ("3").
//
// The caller creates a new instance, writes `modelo`, `RefArticulo`, `CodCliente` (mode "2")
// and `PreciosTickets` (prices with tax, as tickets have them), shows it modally through the
// dialog service, and after it has closed reads `Eleccion` and `Resultado1` to `Resultado3`
// (what each holds per mode is told beside the members). The list is a model; a click on a
// column header sorts it by that column's values, numbers as numbers, and a second click
// reverses the order. F5 fills the list again.
//
// Prices with tax take the rate of the article's tax type. An article whose tax type does not
// exist is not priced at a rate made up: the picker says so and lists no such price.

#include <QDialog>
#include <QString>

class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace tpv {

inline const QString TituloTarifaDescuento = QStringLiteral("Precios del Artículo");

class frmTarifaDescuento : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString modelo MEMBER modelo)
    Q_PROPERTY(QString RefArticulo MEMBER RefArticulo)
    Q_PROPERTY(qint32 CodCliente MEMBER CodCliente)
    Q_PROPERTY(QString TablaCliente MEMBER TablaCliente)
    Q_PROPERTY(bool PreciosTickets MEMBER PreciosTickets)
    Q_PROPERTY(QString ImpuestosCliente MEMBER ImpuestosCliente)
    Q_PROPERTY(QString Resultado1 MEMBER Resultado1)
    Q_PROPERTY(QString Resultado2 MEMBER Resultado2)
    Q_PROPERTY(QString Resultado3 MEMBER Resultado3)
    Q_PROPERTY(bool Eleccion MEMBER Eleccion)

public:
    explicit frmTarifaDescuento(QWidget* padre = nullptr);
    ~frmTarifaDescuento() override;

    // In.
    QString modelo;             // "1" prices, "2" discounts, "3" sizes and colours
    QString RefArticulo;
    qint32 CodCliente = 0;      // mode "2": the customer whose discount group applies
    // The table `CodCliente` is a code of: "Proveedores" when a purchase line asks the
    // discounts of its supplier's group.
    QString TablaCliente = QStringLiteral("Clientes");
    bool PreciosTickets = false;
    // The tax regime of the party the line is for ("E" exempt, "I", "R"): with `PreciosTickets`
    // the prices carry the tax that party pays, as the line loader prices its lines, so an exempt
    // customer is offered prices without tax.
    QString ImpuestosCliente = QStringLiteral("I");
    // Out. Mode "1": the price's name ("PVP 3") and the price in the principal currency.
    // Mode "2": the article group ("1" to "5") and the discount. Mode "3": size, colour, and
    // the price the size carries ("" when none). All empty when nothing was there to choose.
    QString Resultado1;
    QString Resultado2;
    QString Resultado3;
    bool Eleccion = false;

    // Columns and caption of the mode (the first show runs it).
    void carga();
    // Fills the list for the mode; the first show runs it, F5 again.
    void carga_lista();
    // "&Seleccionar", Enter or a double click in the list.
    void elige();
    // "&Cancelar" or Esc: empty results, no choice.
    void cancela();

    QTreeView* lvRegistros() const { return lista_; }
    QStandardItemModel* modelo_lista() const { return modelo_; }
    QPushButton* btnSeleccionar() const { return btnSeleccionar_; }
    QPushButton* btnCancelar() const { return btnCancelar_; }
    // The texts of the list's row (in the order shown) and column.
    QString celda(int fila, int columna) const;
    int filas() const;
    // The row highlighted, in the order shown; -1 none.
    int fila_resaltada() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

private:
    void prepara_columnas();
    void carga_precios();
    void carga_descuentos();
    void carga_tallas();
    // The IVA rate of the article's tax type for a party of regime `regimen` (rules/maestros/linea_articulo.h);
    // throws with a clear message when that type does not exist.
    double tasa_articulo(const QString& regimen) const;
    // The rate the prices shown carry: the party's, with `PreciosTickets`; none without.
    double tasa_mostrada() const;
    QString precio_talla(int fila) const;

    QTreeView* lista_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    QPushButton* btnSeleccionar_ = nullptr;
    QPushButton* btnCancelar_ = nullptr;
    bool cargada_ = false;
    bool activada_ = false;
};

}  // namespace tpv
