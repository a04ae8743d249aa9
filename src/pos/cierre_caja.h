#pragma once
// frmCierreCaja, "Cierre de Caja": the cashier's end of day on one till. The menu entry shows
// the till-opening dialog first (pos/inicio_ticket.h) and opens the window on the till of
// "Tickets"/"UltimaCaja", whether the dialog was accepted or not; each use opens one more.
//
// The window shows what the rules read (rules/caja/cierre_caja.h) and computes nothing itself:
//  - the till and the close date (the day the window was opened; it stays so past midnight);
//  - F5 or "&Mostrar Cierre de Caja (F5)" reads the close and fills the list `lvListados` (the
//    pending tickets, the deferred ones marked "APLAZADO.", then the day's treasury movements)
//    and the labels: the counts and sums, the opening balance and "Total Disponible". With
//    "Importes en ... y ..." ticked the amounts written from then on show both currencies.
//    Reading again drops every "Destacado" mark;
//  - with serie B on, F12 marks the selected ticket "Destacado" with its amount after the first
//    line, or takes the mark off: set, shown and printed, never moving a line or an amount;
//  - "Facturar Cierre y Salir" asks first; on Yes the closing invoices are written in one
//    transaction (the close is read again inside it), their messages come after, and the window
//    closes. On No nothing is written and the window stays. Before the list was shown it writes
//    nothing, says nothing and closes the window;
//  - clicking a column header sorts by it (again: the other way), numbers, dates and amounts by
//    value; F8 prints the whole list and F9 the selected rows on the page printer;
//  - the receipt-printer printouts (buttons 3 to 10) print the close on screen (read first when
//    the list was never shown) through output/impresos_cierre.h; the sales summaries cover every
//    till's pending tickets. A printout taken out (`conecta_impresion_cierre`) says it is not
//    available.
// The window asks no access password, as its menu entry sets none. Ctrl+S closes it; Ctrl+F is
// swallowed; Enter and Esc move the focus forward and back.

#include "rules/caja/cierre_caja.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;

namespace tpv {

class frmTPV;
class ModeloCierre;

inline const QString TituloCierreCaja = QStringLiteral("Cierre de Caja");

// The commands of the window, by the index of their button.
enum BotonCierre : int {
    MostrarCierre = 0,
    FacturarCierre = 1,
    SalirCierre = 2,
    ImprimirCierre = 3,
    ImprimirDiarioCaja = 4,
    ImprimirDiarioVentas = 5,
    ResumenCierre = 6,
    ResumenDiarioCaja = 7,
    VolcadoTickets = 8,
    VentasFamilias = 9,
    ResumenCompleto = 10,
};
inline constexpr int BotonesCierre = 11;

class frmCierreCaja;

// A receipt-printer printout of the close, run by its button (ImprimirCierre to
// ResumenCompleto) on the window as it stands.
using ImpresionCierre = std::function<void(frmCierreCaja&)>;
// Plugs the printout of button `boton` in (an empty one takes it out again).
void conecta_impresion_cierre(int boton, ImpresionCierre impresion);
// Every button back to its own printout.
void conecta_impresiones_cierre();

// The columns of the list.
enum ColumnaCierre : int {
    ColDocumento = 0,
    ColFormaPago,
    ColNumero,
    ColFecha,
    ColImporte,
    ColDescripcion,
    ColDestacado,         // serie B only
    ColImporteDestacado,  // serie B only
};

class frmCierreCaja : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 CajaActual MEMBER CajaActual)

public:
    explicit frmCierreCaja(QWidget* padre = nullptr);
    ~frmCierreCaja() override;

    // ---- public member: the till being closed, written by the opener before the window shows.
    std::int32_t CajaActual = 0;

    // ---- what the printouts and the tests read
    // The close last read (nullopt until F5), with the marks set since.
    const std::optional<CierreCaja>& cierre() const { return cierre_; }
    // The close date.
    QDate fecha() const { return fecha_; }
    // Whether the amounts of the list and the labels were written in both currencies.
    bool importes_duales() const { return dual_; }
    bool cargado() const { return cargado_; }

    QLabel* etiCampo(int i) const { return campos_.at(i); }
    QLabel* etiNombre(int i) const { return nombres_.at(i); }
    QLabel* etiOpciones() const { return opciones_; }
    QCheckBox* chkDual() const { return dualCheck_; }
    QPushButton* btnCierre(int i) const { return botones_.at(i); }
    QTreeView* lvListados() const { return lista_; }
    QProgressBar* pbListados() const { return progreso_; }
    // The text of a cell of the list as shown (in the order shown).
    QString celda(int fila, int columna) const;
    int filas() const;
    int columnas() const;

    // ---- operations
    void muestra_cierre();
    void factura_cierre();
    void marca_destacado();
    void imprime_listado();
    void imprime_seleccion();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void construye();
    void prepara_cierre();
    void primera_activacion();
    void pulsa_boton(int indice);
    void escribe_etiquetas();
    void ajusta_columnas();
    void imprime(bool solo_seleccion);
    bool tecla(QKeyEvent* e);
    void instala_filtro(QWidget* w);

    std::array<QLabel*, 16> campos_{};
    std::array<QLabel*, 16> nombres_{};
    QLabel* opciones_ = nullptr;
    QCheckBox* dualCheck_ = nullptr;
    std::array<QPushButton*, BotonesCierre> botones_{};
    QTreeView* lista_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    ModeloCierre* modelo_ = nullptr;
    QSortFilterProxyModel* orden_ = nullptr;

    QDate fecha_;
    std::optional<CierreCaja> cierre_;
    bool dual_ = false;
    bool cargado_ = false;
    bool cargaHecha_ = false;
    bool facturando_ = false;
    QString avisoCierre_;
};

// Registers "frmCierreCaja" and plugs the menu entry's command in: the till-opening dialog,
// then a new close window on the till it leaves in "Tickets"/"UltimaCaja".
void registra_ventana_cierre(frmTPV* principal);

}  // namespace tpv
