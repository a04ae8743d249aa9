#pragma once
// frmTicketVentas, "Tickets de Venta": the counter. One till, one ticket at a time: articles
// scanned or keyed into the line grid, the payment taken, change given, the receipt printed and
// the drawer opened; stored tickets shown, browsed, searched, printed and deleted.
//
// The window computes nothing itself: the stored tickets (read, save in one transaction with
// their stock, delete, invoiced guards, next number, deferred list) are rules/tickets.h, the
// article lines the loader of documents/cargador_lineas.h, the totals rules/totales_ticket.h,
// the finish of a sale pos/finalizacion_ticket.h, which this window serves through its
// interface.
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
// when it is finished. A finished ticket is never deferred (rules/tickets.h): F7 on a stored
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
#include "pos/finalizacion_ticket.h"
#include "rules/tickets.h"
#include "shell/comandos_ventana.h"
#include "shell/estado_registro.h"
#include "shell/ventana_ficha.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolBar;
class QTimer;
class QToolButton;

namespace tpv {

class CargadorLineas;
class frmTPV;
class RejillaBases;
class RejillaLineas;
class VigiaActivacion;

inline const QString TituloTickets = QStringLiteral("Tickets de Venta");

// The state label's three texts.
inline const QString EstadoAbierto = QStringLiteral("Abierto");
inline const QString EstadoCerrado = QStringLiteral("Cerrado");
inline const QString EstadoAplazado = QStringLiteral("Aplazado");

class frmTicketVentas : public QWidget, public VentanaFicha, public ReglasLineas, public TicketEnVentana {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(qint32 CajaActual MEMBER CajaActual)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)
    Q_PROPERTY(bool PrimeraVez MEMBER PrimeraVez)
    Q_PROPERTY(int CreandoAlta READ CreandoAlta WRITE setCreandoAlta)

public:
    explicit frmTicketVentas(QWidget* padre = nullptr);
    ~frmTicketVentas() override;

    // ---- public members
    QString NombreDocumento = TituloTickets;
    std::int32_t CajaActual = 0;
    bool PrimeraVez = true;

    // ---- VentanaFicha
    QString AltaRapida() const override { return {}; }
    void setAltaRapida(const QString&) override {}
    QString CodigoBusqueda() const override { return codigoBusqueda_; }
    void setCodigoBusqueda(const QString& c) override { codigoBusqueda_ = c; }
    int CreandoAlta() const override { return creandoAlta_; }
    void setCreandoAlta(int i) override { creandoAlta_ = i; }
    bool hay_cambios() const override { return estado_.hay_cambios(); }
    // Yes saves (a deferred ticket stays deferred, any other is closed), No drops, Cancel keeps
    // everything as it was. True when the caller must stop: Cancel, or a save that refused.
    bool pregunta_guardar() override;

    // ---- ReglasLineas
    bool carga_articulo(int fila, const QString& codigo) override;
    void busca_stock(int fila, const QString& cantidad) override;
    bool comprueba_talla_color(int fila, int columna, const QString& texto) override;
    void calcula_totales() override;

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

    // ---- record operations
    void muestra_registro();
    // True when the ticket was stored.
    bool guarda_registro() override;
    void cancela_registro();
    void nuevo_registro() override;
    void elimina_registro();
    void mueve_primero();
    void mueve_anterior();
    void mueve_siguiente();
    void mueve_ultimo();
    void busca_registro();
    void salir();
    void imprime();
    void imprime_registro(const QString& entrada);

    // ---- lines and ticket commands
    void nuevo_articulo(bool al_final);
    void eliminar_articulo();
    void repite_articulo();
    void abona_articulo();
    void aplaza_ticket();
    void ver_aplazados();
    void cambia_cliente();
    void abona_ticket();
    void comprueba_impresion_inmediata();
    void calcula_cambio();

    void habilita_todo();
    void inhabilita_todo();
    void limpia_todo();

    // ---- state
    bool Cargado() const { return cargado_; }
    bool HayRegistros() const { return estado_.hay_registros(); }
    bool Anadiendo() const { return estado_.anadiendo(); }
    bool Modificado() const { return estado_.modificado(); }
    bool CabeceraImpresa() const { return cabeceraImpresa_; }
    bool VisorActivo() const { return visorActivo_; }
    int TarifaCliente() const { return tarifaCliente_; }
    int GrupoDescuento() const { return grupoDescuento_; }
    QString ImpuestosCliente() const { return impuestosCliente_; }
    QString EstadoTicket() const;
    // The number of the stored ticket shown; 0 none.
    std::int32_t numero_mostrado() const { return mostrado_; }

    // ---- controls
    QLineEdit* bdCampo(int i) const { return campos_.value(i); }
    QLabel* etiNombre(int i) const { return nombres_.at(size_t(i)); }
    QLabel* etiImportes(int i) const { return importes_.at(size_t(i)); }
    QLabel* etiEuro(int i) const { return euros_.value(i); }
    // The currency pictures beside the other-currency amounts of indexes 8, 22 and 9.
    QLabel* picEuro(int i) const { return picEuro_.value(i); }
    QLabel* picPts(int i) const { return picPts_.value(i); }
    // The key-hint timers of indexes 4, 9 to 13 and 22.
    QTimer* timerBuscar(int i) const { return timers_.value(i); }
    QComboBox* comFormaPago() const { return formaPago_; }
    QCheckBox* chkCuenta() const { return cuenta_; }
    RejillaLineas* gridArticulos() const { return rejilla_; }
    RejillaBases* gridBases() const { return bases_; }
    QToolBar* toolFichero() const { return barra_; }
    QAction* boton(const QString& clave) const { return comandos_.boton(clave); }
    // The print formats' entries of the "imprimir" button as the formats are now, each once,
    // first the one used without asking ("OpcionesTPV"/"FormatoImpresora1"); the button's menu
    // is filled with them each time it opens.
    QStringList entradas_impresion() const;
    QPushButton* btnArtNuevo() const { return btnNuevo_; }
    QPushButton* btnArtEliminar() const { return btnEliminar_; }
    QPushButton* btnArtRepetir() const { return btnRepetir_; }
    QPushButton* btnArtAbonar() const { return btnAbonar_; }
    QPushButton* btnAplazarTicket() const { return btnAplazar_; }
    QPushButton* btnVerAplazados() const { return btnVerAplazados_; }
    QStatusBar* PanelTicket() const { return panel_; }

    // The toolbar's dispatch on a button key.
    void ejecuta_boton(const QString& clave);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    void construye();
    QWidget* construye_cabecera();
    QWidget* construye_pie();
    void construye_comandos();
    void construye_barra();
    void carga();
    void prepara_documento();
    void carga_formatos();
    void al_activar();
    bool tecla_ventana(QObject* objeto, QKeyEvent* e);
    bool tecla_caracter(QObject* objeto, QKeyEvent* e);
    void campo_enfocado(int indice);
    void campo_dejado(int indice);
    void campo_cambiado(int indice);
    void marca_modificado();
    void habilita_edicion(bool si);
    void pon_cliente(std::int32_t codigo);
    void lee_cliente_tickets();
    void muestra_numero(std::int32_t numero);
    void celda_dejada_extra(int fila, int columna);
    void busqueda_rejilla(int fila, int columna);
    void pon_pista(const QString& pista);
    void construye_pistas();
    // Runs the key-hint timer `indice` alone (0: none), writing its hint at once.
    void pista_activa(int indice);
    void pista_de_foco(QWidget* foco);
    QString texto_pista(int indice) const;
    // The currency pictures for a ticket in currency `moneda`.
    void muestra_pictures(int moneda);
    void pide_entrega_otra_moneda();
    bool en_pesetas() const;
    bool hay_lineas() const;
    // Saves the ticket as closed (a deferred one stays deferred with `conservar_aplazado`); when
    // nothing is stored its state is put back. True when it was stored.
    bool guarda_cerrando(bool conservar_aplazado);
    void deja_numero();
    // A move to the ticket `destino` gives from the one shown, after the save question.
    void mueve(const std::function<std::optional<std::int32_t>(QSqlDatabase, std::int32_t)>& destino);

    // controls
    QHash<int, QLineEdit*> campos_;
    std::array<QLabel*, 10> nombres_{};
    std::array<QLabel*, 10> importes_{};
    QHash<int, QLabel*> euros_;
    QHash<int, QLabel*> rotulos_;
    QHash<int, QLabel*> picEuro_;
    QHash<int, QLabel*> picPts_;
    QHash<int, QTimer*> timers_;
    QComboBox* formaPago_ = nullptr;
    QCheckBox* cuenta_ = nullptr;
    RejillaLineas* rejilla_ = nullptr;
    RejillaBases* bases_ = nullptr;
    QToolBar* barra_ = nullptr;
    ComandosVentana comandos_;
    QMenu* menuImprimir_ = nullptr;
    mutable QStringList entradas_;  // the print list as last read
    QPushButton* btnNuevo_ = nullptr;
    QPushButton* btnEliminar_ = nullptr;
    QPushButton* btnRepetir_ = nullptr;
    QPushButton* btnAbonar_ = nullptr;
    QPushButton* btnAplazar_ = nullptr;
    QPushButton* btnVerAplazados_ = nullptr;
    QStatusBar* panel_ = nullptr;
    QPointer<QMdiSubWindow> marco_;

    // state
    BanderasLinea banderas_;
    std::unique_ptr<CargadorLineas> cargador_;
    std::unique_ptr<VigiaActivacion> vigia_;
    QString codigoBusqueda_;
    int creandoAlta_ = 0;
    bool cargado_ = false;
    bool cargaHecha_ = false;
    bool cerrada_ = false;
    bool activadaAntes_ = false;
    EstadoRegistro estado_;
    bool llenando_ = false;  // the program fills the controls: no change is the operator's
    bool aplazadoMostrado_ = false;
    bool facturadoMostrado_ = false;
    std::int32_t mostrado_ = 0;
    std::int32_t marcador_ = 0;  // the ticket shown before a new one was started
    std::optional<Ticket> leido_;  // the stored ticket as it was read, for its save
    std::int32_t propuesto_ = 0;  // the number a new ticket was proposed
    int tarifaCliente_ = 1;
    int grupoDescuento_ = 0;
    int tarifaTickets_ = 1;
    int grupoTickets_ = 0;
    QString impuestosCliente_ = QStringLiteral("I");
    std::int32_t clienteElegido_ = 0;
    bool visorActivo_ = false;
    bool cabeceraImpresa_ = false;
    bool finalizarPendiente_ = false;
    bool buscandoArticulo_ = false;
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
