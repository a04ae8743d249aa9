#pragma once
// frmTicketVentas, "Tickets de Venta": the counter. One till, one ticket at a time: articles
// scanned or keyed into the line grid, the payment taken, change given, the receipt printed and
// the drawer opened; stored tickets shown, browsed, searched, printed and deleted.
//
// The window is a document window (documents/ventana_documento.h) described by
// `descripcion_ticket()`: header boxes, totals, line columns, commands and hints are data; what
// stays here is the counter's own: the pole display, the drawer, the finish of a sale
// (pos/finalizacion_ticket.h, which this window serves through its interface), the amount given
// in the other currency, deferring, whole-ticket refunds and immediate printing. It computes
// nothing itself: the stored tickets are rules/operaciones/tickets.h over the one store, the article lines
// the loader of documents/cargador_lineas.h, the totals rules/documentos/totales_ticket.h.
//
// What the operator types is never dropped unseen: leaving a changed ticket, or a new one that
// has lines (another ticket, navigation, search, print, the deferred list, closing the window,
// typing the number of a stored ticket) asks whether to save it, and Cancel keeps it on screen as
// it was. A new ticket without a line is left without a question. A save that is refused, or
// that finds the company busy with another till's save, says why and leaves the ticket on
// screen as typed, in the state it had.
// A stored ticket that is changed asks the level-2 access password at every save, as a deletion
// does; an invoiced ticket can be neither changed nor deleted. A deferred ticket stays deferred
// when it is shown again: showing it opens it for completing, and it becomes a closed sale only
// when it is finished. A finished ticket is never deferred (rules/operaciones/tickets.h): F7 on a stored
// finished ticket says so and leaves it on screen as it was, changes included.
//
// The first activation shows the ticket asked for (`CodigoBusqueda`) or starts a new one; coming
// back to the window later (from another window of the area or another program) keeps the ticket
// on show as it is, stored or being entered.
//
// Public members (Qt properties, written by name before the window is shown): `NombreDocumento`,
// `CajaActual` (the till new tickets are stamped with), `CodigoBusqueda` (the ticket to show),
// `PrimeraVez` and `CreandoAlta`.

#include "documents/lineas_ticket.h"
#include "documents/reglas_lineas.h"
#include "documents/ventana_documento.h"
#include "pos/finalizacion_ticket.h"
#include "rules/operaciones/tickets.h"

#include <QHash>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;

namespace tpv {

class CargadorLineas;
class frmTPV;
class RejillaBases;

inline const QString TituloTickets = QString::fromUtf8(TipoTickets);

// The state label's three texts.
inline const QString EstadoAbierto = QStringLiteral("Abierto");
inline const QString EstadoCerrado = QStringLiteral("Cerrado");
inline const QString EstadoAplazado = QStringLiteral("Aplazado");

// The ticket window as a document window: its header boxes, totals, columns, commands and hints.
const DescripcionDocumento& descripcion_ticket();

class frmTicketVentas : public VentanaDocumento, public ReglasLineas, public TicketEnVentana {
    Q_OBJECT
    Q_PROPERTY(qint32 CajaActual MEMBER CajaActual)

public:
    explicit frmTicketVentas(QWidget* padre = nullptr);
    ~frmTicketVentas() override;

    // ---- public members
    std::int32_t CajaActual = 0;

    // ---- ReglasLineas
    bool carga_articulo(int fila, const QString& codigo) override;
    void busca_stock(int fila, const QString& cantidad) override;
    bool comprueba_talla_color(int fila, int columna, const QString& texto) override;
    void calcula_totales() override;
    bool linea_en_rango(int fila) override;
    bool articulo_acumulado() const override;
    bool es_articulo(const QString& codigo) override;

    // ---- TicketEnVentana (the finish of a sale reads and acts on the window through it)
    QString texto_total() const override;
    QString texto_entregado() const override;
    QString texto_cambio() const override;
    bool entrega_a_cuenta() const override;
    std::int32_t cliente() const override;
    void pon_cliente(const QString& codigo) override;
    std::int32_t dependiente() const override;
    QString estado() const override { return EstadoTicket(); }
    void pon_estado(const QString& estado) override;
    void foco_entregado() override;
    void foco_descuento() override;
    void foco_rejilla() override;
    bool cabecera_impresa() const override { return cabeceraImpresa_; }
    void pon_cabecera_impresa(bool impresa) override { cabeceraImpresa_ = impresa; }
    QString numero_ticket() const override;
    bool moneda_secundaria() const override { return en_pesetas(); }
    void pon_lineas_visor(const QString& linea1, const QString& linea2) override;
    bool visor_activo() const override { return visorActivo_; }
    std::optional<std::int32_t> formato_impresion() const override;
    LineaEnPantalla linea_actual() const override;
    QString titulo() const override { return windowTitle(); }

    // ---- record operations the ticket adds to the base's
    bool guarda_registro() override { return VentanaDocumento::guarda_registro(); }
    void nuevo_registro() override { VentanaDocumento::nuevo_registro(); }
    void imprime() override;

    // ---- ticket commands
    void aplaza_ticket();
    void ver_aplazados();
    void cambia_cliente();
    void abona_ticket();
    void comprueba_impresion_inmediata();
    void calcula_cambio();
    // Saves the ticket as closed (a deferred one stays deferred with `conservar_aplazado`); when
    // nothing is stored its state is put back. True when it was stored.
    bool guarda_cerrando(bool conservar_aplazado);

    // ---- state
    bool CabeceraImpresa() const { return cabeceraImpresa_; }
    bool VisorActivo() const { return visorActivo_; }
    int TarifaCliente() const { return tarifaCliente_; }
    int GrupoDescuento() const { return grupoDescuento_; }
    QString ImpuestosCliente() const { return impuestosCliente_; }
    QString EstadoTicket() const;
    const BanderasLinea& banderas() const { return banderas_; }
    QString texto_pista_entrega() const;

    // ---- controls
    // The currency pictures beside the other-currency amounts of indexes 8, 22 and 9.
    QComboBox* comFormaPago() const { return formaPago_; }
    QCheckBox* chkCuenta() const { return cuenta_; }
    RejillaBases* gridBases() const { return bases_; }
    QPushButton* btnArtNuevo() const { return btnNuevo_; }
    QPushButton* btnArtEliminar() const { return btnEliminar_; }
    QPushButton* btnArtRepetir() const { return btnRepetir_; }
    QPushButton* btnArtAbonar() const { return btnAbonar_; }
    QPushButton* btnAplazarTicket() const { return btnAplazar_; }
    QPushButton* btnVerAplazados() const { return btnVerAplazados_; }
    QStatusBar* PanelTicket() const { return panel(); }

protected:
    void completa_cabecera(QGridLayout* cabecera) override;
    void completa_totales(QHBoxLayout* pie, QGridLayout* totales) override;
    void completa_bajo_rejilla(QVBoxLayout* capa) override;
    void prepara_documento() override;
    void muestra_documento(const Documento& documento) override;
    void documento_mostrado(const Documento& documento) override;
    void sin_documento() override;
    void rellena_nuevo() override;
    void nuevo_empezado() override;
    Documento documento_de_pantalla() const override;
    bool guarda_sin_cambios() const override { return aplazadoMostrado_; }
    bool pide_acceso_al_cambiar() const override { return !aplazadoMostrado_; }
    void documento_guardado(const Documento& documento, bool nuevo) override;
    bool guarda_para_salir() override { return guarda_cerrando(true); }
    void activada() override;
    void al_salir() override;
    bool casilla_dejada(int indice) override;
    bool tecla_propia(QObject* objeto, QKeyEvent* e) override;
    bool cerrado() const override;
    CargadorLineas* cargador_lineas() const override { return cargador_.get(); }
    void quita_linea() override;
    bool intro_en_casilla(int indice) override;
    bool carga_linea(int fila, const QString& codigo) override { return carga_articulo(fila, codigo); }
    void lineas_cargadas() override { calcula_totales(); }
    QList<QWidget*> controles_documento() const override;
    void limpia_propio() override;
    void casilla_cambiada(int indice) override;
    std::optional<std::int32_t> formato_preferido() const override;

private:
    void pon_cliente(std::int32_t codigo);
    void lee_cliente_tickets();
    void busqueda_rejilla(int fila, int columna);
    void pide_entrega_otra_moneda();
    bool en_pesetas() const;

    // controls
    QComboBox* formaPago_ = nullptr;
    QCheckBox* cuenta_ = nullptr;
    RejillaBases* bases_ = nullptr;
    QPushButton* btnNuevo_ = nullptr;
    QPushButton* btnEliminar_ = nullptr;
    QPushButton* btnRepetir_ = nullptr;
    QPushButton* btnAbonar_ = nullptr;
    QPushButton* btnAplazar_ = nullptr;
    QPushButton* btnVerAplazados_ = nullptr;

    // state
    BanderasLinea banderas_;
    std::unique_ptr<CargadorLineas> cargador_;
    bool aplazadoMostrado_ = false;
    bool facturadoMostrado_ = false;
    int tarifaCliente_ = 1;
    int grupoDescuento_ = 0;
    int tarifaTickets_ = 1;
    int grupoTickets_ = 0;
    QString impuestosCliente_ = QStringLiteral("I");
    std::int32_t clienteElegido_ = 0;
    bool visorActivo_ = false;
    bool cabeceraImpresa_ = false;
    bool finalizarPendiente_ = false;
    bool altaArticuloPendiente_ = false;
    QString monedaPrincipal_;
    QString monedaSecundaria_;
};

// The deferred tickets of every till and date, to take one up again, in the search window's
// deferred-ticket mode: number, date, customer and total. The chosen number, or nullopt when none
// was chosen.
std::optional<std::int32_t> elige_ticket_aplazado(QWidget* padre);

// Registers "frmTicketVentas" and plugs the main window's Tickets entry: the till-opening
// dialog, then a new ticket window on the till chosen.
void registra_ventana_tickets(frmTPV* principal);

}  // namespace tpv
