#pragma once
// frmBuscar, the search window: the one modal dialog through which every window finds and picks
// rows of a table (master records, document headers, receipts and payments, income and expenses,
// and the telephone book "Telefonos" of "AGENDA.MDB").
//
// The caller creates a new instance, writes the in members (Qt properties, also plain members),
// shows it through the dialog service and then reads `Eleccion`, `Resultado1`, `Resultado2` and,
// with `SeleccionMultiple`, `vp().CodigosSeleccionados`. It lists every row, a range of values
// of one field, or the rows whose field begins with, contains or ends with a text; what each
// listing queries and shows is in rules/busqueda/consulta_busqueda.h, its list model in buscar_consulta.h.

#include "rules/busqueda/consulta_busqueda.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace tpv {

class ModeloBusqueda;

// The `modelo` of the deferred tickets: the window lists them at once, through their index, and
// the operator picks the one to take up again.
inline constexpr qint32 ModeloTicketsAplazados = 100;

// The captions the field lists show for a table's fields: field name -> caption. The search
// itself always goes by the field name; a field without a caption is listed by its name.
using RotulosCampos = QHash<QString, QString>;
// The window that shows a table gives its captions, read when a search on that table loads.
void registra_rotulos(const QString& tabla, std::function<RotulosCampos()> rotulos);
RotulosCampos rotulos_tabla(const QString& tabla);

class frmBuscar : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString tabla MEMBER tabla)
    Q_PROPERTY(QString Campo1 MEMBER Campo1)
    Q_PROPERTY(QString Campo2 MEMBER Campo2)
    Q_PROPERTY(bool Actualiza MEMBER Actualiza)
    Q_PROPERTY(QString CampoBusqueda MEMBER CampoBusqueda)
    Q_PROPERTY(bool SeleccionMultiple MEMBER SeleccionMultiple)
    Q_PROPERTY(bool NoCompuestos MEMBER NoCompuestos)
    Q_PROPERTY(qint32 modelo MEMBER modelo)
    Q_PROPERTY(QString Resultado1 MEMBER Resultado1)
    Q_PROPERTY(QString Resultado2 MEMBER Resultado2)
    Q_PROPERTY(bool Eleccion MEMBER Eleccion)

public:
    explicit frmBuscar(QWidget* padre = nullptr);
    ~frmBuscar() override;

    // In: written by the caller before the window is shown.
    QString tabla;              // the table to search, or "Telefonos"
    QString Campo1;             // code field: first column, order of the list, Resultado1
    QString Campo2;             // name field: second column, Resultado2
    bool Actualiza = false;     // list every row at once when the window opens
    QString CampoBusqueda;      // field chosen beforehand in both field lists
    bool SeleccionMultiple = false;  // check boxes; ticked codes in CodigosSeleccionados
    bool NoCompuestos = false;  // the text search leaves out composite articles
    qint32 modelo = 0;          // ModeloTicketsAplazados: the deferred tickets
    RotulosCampos Rotulos;      // captions of the fields; empty: those registered for `tabla`
    // Out: readable after the window has closed.
    QString Resultado1;
    QString Resultado2;
    bool Eleccion = false;

    // The load (columns, captions and field lists for `tabla`); the first show runs it when
    // the caller has not.
    void carga();
    // The first activation: the deferred-ticket set-up of `modelo` 100, the first listing when
    // `Actualiza` is set, the focus. The first show runs it.
    void activa();
    // Columns of the list and captions of the window and the mode options.
    void prepara_columnas();
    void ajusta_tamano(int ensanche);
    // Lists again by the mode controls.
    void busca_registros();
    // "&Seleccionar", Enter or a double click in the list.
    void acepta();
    // "&Cancelar" or Esc.
    void cancela();

    QRadioButton* optTodos() const { return optTodos_; }
    QRadioButton* optSeleccion() const { return optSeleccion_; }
    QRadioButton* optBusqueda() const { return optBusqueda_; }
    QFrame* frameSeleccion() const { return frameSeleccion_; }
    QFrame* frameBusqueda() const { return frameBusqueda_; }
    QComboBox* comCampoSeleccion() const { return comCampoSeleccion_; }
    QComboBox* comCampoBusqueda() const { return comCampoBusqueda_; }
    QLabel* etiCampo(int i) const { return etiCampo_[i]; }
    QLineEdit* texSeleccion(int i) const { return texSeleccion_[i]; }
    QRadioButton* optBusEmpieza() const { return optBusEmpieza_; }
    QRadioButton* optBusContiene() const { return optBusContiene_; }
    QRadioButton* optBusTermina() const { return optBusTermina_; }
    QLineEdit* texBusqueda() const { return texBusqueda_; }
    QTreeView* lvRegistros() const { return lvRegistros_; }
    ModeloBusqueda* modelo_lista() const { return modelo_; }
    QPushButton* btnSeleccionar() const { return btnSeleccionar_; }
    QPushButton* btnCancelar() const { return btnCancelar_; }
    QPushButton* btnActualizar() const { return btnActualizar_; }

    void done(int resultado) override;
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

private:
    void modo_todos();
    void modo_seleccion();
    void modo_busqueda();
    void habilita_seleccion(bool si);
    void habilita_busqueda(bool si);
    void selecciona_primera();
    // The captions into a field list loaded with the field names (kept as each entry's data).
    void pon_rotulos(QComboBox* lista);
    int fila_resaltada() const;

    QRadioButton* optTodos_ = nullptr;
    QRadioButton* optSeleccion_ = nullptr;
    QRadioButton* optBusqueda_ = nullptr;
    QFrame* frameSeleccion_ = nullptr;
    QComboBox* comCampoSeleccion_ = nullptr;
    std::array<QLabel*, 2> etiCampo_{};
    std::array<QLineEdit*, 2> texSeleccion_{};
    QFrame* frameBusqueda_ = nullptr;
    QComboBox* comCampoBusqueda_ = nullptr;
    QRadioButton* optBusEmpieza_ = nullptr;
    QRadioButton* optBusContiene_ = nullptr;
    QRadioButton* optBusTermina_ = nullptr;
    QLineEdit* texBusqueda_ = nullptr;
    QTreeView* lvRegistros_ = nullptr;
    ModeloBusqueda* modelo_ = nullptr;
    QPushButton* btnSeleccionar_ = nullptr;
    QPushButton* btnCancelar_ = nullptr;
    QPushButton* btnActualizar_ = nullptr;
    bool cargada_ = false;
    bool activada_ = false;
};

// Fills a code control and its name control from the search window: a new window on `tabla`
// with the six members given; when a row is accepted the code control takes Resultado1, the name
// control Resultado2, and the focus moves on from the code control with one Tab (so its
// leave-field check runs). A cancelled search changes nothing.
void abre_busqueda(QWidget* codigo, QWidget* nombre, const QString& tabla, const QString& campo1,
                   const QString& campo2, bool actualiza, const QString& campoBusqueda, bool seleccionMultiple);

// The article search with check boxes that the grids of articles open on their code column: the
// codes chosen, in the list's order (those ticked, or the row taken when none is); nullopt when
// nothing was chosen. `sin_compuestos` leaves composite articles out of the list. The ticked
// codes of `vp()` are left as they were before any search.
std::optional<QStringList> elige_articulos(QWidget* padre, bool sin_compuestos = false);

}  // namespace tpv
