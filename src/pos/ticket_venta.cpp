#include "pos/ticket_venta.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "documents/cargador_lineas.h"
#include "documents/dialogo_imprimir.h"
#include "documents/rejilla_bases.h"
#include "documents/rejilla_lineas.h"
#include "masters/moneda_secundaria.h"
#include "masters/piezas_ficha.h"
#include "masters/tarifa_descuento.h"
#include "output/claves_dispositivos.h"
#include "output/dispositivos_tpv.h"
#include "output/impresion_documento.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "pos/cliente_ticket.h"
#include "pos/inicio_ticket.h"
#include "rules/conversiones.h"
#include "rules/moneda.h"
#include "rules/formatos_impresion.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/comandos.h"
#include "shell/contrasenas.h"
#include "shell/formularios.h"
#include "shell/medidas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

namespace tpv {

namespace {

// Settings that only this window reads or writes.
constexpr ClaveAjuste UltimoDependiente{"Tickets", "UltimoDependiente"};

constexpr int NivelTickets = 2;  // "Informes, Modificaciones y Eliminar Tickets"

const QString TablaCabecera = QStringLiteral("Cabecera Tickets de Venta");
const QString PistaDependiente = QStringLiteral("  F4 Buscar Dependientes   F7 Aplazar Ticket   F12 Terminar Ticket ");

// The header fields, by their index.
enum Campo : int { Numero = 0, Dependiente = 4, PorcentajeDto = 20, ImporteDto = 21, Entrega = 22 };

QString hoy_texto(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

QString hora_texto(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

// "code - name" of a master record, " ¡¡ NO EXISTE !! " in place of the name when it is gone.
QString codigo_y_nombre(const QString& tabla, std::int32_t codigo, const QString& campo)
{
    return descripcion_codigo(tabla, codigo, campo, true, true);
}

QLabel* rotulo(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* valor(QWidget* padre, const QString& nombre, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setAlignment(a);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(70);
    return l;
}

void agranda(QWidget* w, double factor, bool negrita = true)
{
    QFont f = w->font();
    f.setPointSizeF(f.pointSizeF() * factor);
    f.setBold(negrita);
    w->setFont(f);
}

}  // namespace

// ============================================================================ construction

frmTicketVentas::frmTicketVentas(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmTicketVentas"));
    setWindowTitle(NombreDocumento);
    // With every control disabled (no ticket stored) the window itself keeps the keys.
    setFocusPolicy(Qt::StrongFocus);
    vigia_ = std::make_unique<VigiaActivacion>(this, [this] { al_activar(); });
    construye();
}

frmTicketVentas::~frmTicketVentas()
{
    // The focus moves while the controls are destroyed: the hints no longer follow it.
    disconnect(qApp, nullptr, this, nullptr);
}

void frmTicketVentas::construye()
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 0);
    capa->setSpacing(4);
    construye_barra();
    capa->addWidget(barra_);
    capa->addWidget(construye_cabecera());

    rejilla_ = new RejillaLineas(politica_lineas_ticket(&banderas_), this);
    agranda(rejilla_->vista(), 1.25, false);
    agranda(rejilla_->editor(), 1.25, false);
    rejilla_->vista()->verticalHeader()->setDefaultSectionSize(rejilla_->vista()->fontMetrics().height() + 8);
    for (int c = 0; c < rejilla_->modelo()->columnCount(); ++c)
        rejilla_->vista()->horizontalHeader()->resizeSection(c, rejilla_->ancho_columna(c));
    rejilla_->vista()->horizontalHeader()->setSectionResizeMode(columna_ticket::Descripcion, QHeaderView::Stretch);
    capa->addWidget(rejilla_, 1);

    auto* lineaBotones = new QHBoxLayout;
    auto boton_linea = [&](QPushButton*& b, const char* nombre, const QString& texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setMinimumHeight(34);
        lineaBotones->addWidget(b);
    };
    boton_linea(btnNuevo_, "btnArtNuevo", QStringLiteral("F5 Nuevo Artículo"));
    boton_linea(btnEliminar_, "btnArtEliminar", QStringLiteral("F11 Suprimir Artículo"));
    boton_linea(btnRepetir_, "btnArtRepetir", QStringLiteral("F3 Repetir Ultimo Artículo"));
    boton_linea(btnAbonar_, "btnArtAbonar", QStringLiteral("F10 Abonar Ultimo Artículo"));
    boton_linea(btnAplazar_, "btnAplazarTicket", QStringLiteral("F7 Aplazar Ticket"));
    boton_linea(btnVerAplazados_, "btnVerAplazados", QStringLiteral("F6 Ver Tickets Aplazados"));
    capa->addLayout(lineaBotones);
    connect(btnNuevo_, &QPushButton::clicked, this, [this] { nuevo_articulo(false); });
    connect(btnEliminar_, &QPushButton::clicked, this, [this] { eliminar_articulo(); });
    connect(btnRepetir_, &QPushButton::clicked, this, [this] { repite_articulo(); });
    connect(btnAbonar_, &QPushButton::clicked, this, [this] { abona_articulo(); });
    connect(btnAplazar_, &QPushButton::clicked, this, [this] { aplaza_ticket(); });
    connect(btnVerAplazados_, &QPushButton::clicked, this, [this] { ver_aplazados(); });

    capa->addWidget(construye_pie());
    panel_ = new QStatusBar(this);
    panel_->setObjectName(QStringLiteral("PanelTicket"));
    panel_->setSizeGripEnabled(false);
    capa->addWidget(panel_);
    construye_pistas();

    // The grid's rules are this window's; the loader writes the article lines.
    conecta_reglas_ticket(rejilla_, this, &banderas_);
    PoliticaArticulo politica;
    politica.acumula = !ajuste_si(ajuste::NoAcumularCantidades);
    cargador_ = std::make_unique<CargadorLineas>(rejilla_, ColumnasCargador{}, politica, &banderas_);
    connect(cargador_.get(), &CargadorLineas::textos_articulo, this,
            [this](const QString& d, const QString& p) { pon_lineas_visor(d, p); if (visorActivo_) { visor_escribe(d, 1); visor_escribe(p, 2); } });
    connect(cargador_.get(), &CargadorLineas::totales_pedidos, this, [this] { calcula_totales(); });
    connect(cargador_.get(), &CargadorLineas::alta_abierta, this, [this] { altaArticuloPendiente_ = true; });
    connect(rejilla_, &RejillaLineas::editor_cambiado, this, [this] { marca_modificado(); });
    connect(rejilla_, &RejillaLineas::pista_cambiada, this, [this](const QString& p) {
        pon_pista(p);
        pista_de_foco(QApplication::focusWidget());
    });
    connect(rejilla_, &RejillaLineas::linea_terminada, this, [this] { comprueba_impresion_inmediata(); });
    connect(rejilla_, &RejillaLineas::intro_fin_linea, this, [this] { btnNuevo_->setFocus(Qt::OtherFocusReason); });
    connect(rejilla_, &RejillaLineas::busqueda_pedida, this, [this](int f, int c) { busqueda_rejilla(f, c); });

    // The window sees every key before its controls.
    const auto hijos = findChildren<QWidget*>();
    for (QWidget* w : hijos)
        w->installEventFilter(this);
}

void frmTicketVentas::construye_comandos()
{
    const auto ctrl = [](Qt::Key k) { return TeclaComando::con(k, Qt::ControlModifier); };
    const auto ctrl_mayus = [](Qt::Key k) { return TeclaComando::con(k, Qt::ControlModifier | Qt::ShiftModifier); };
    const auto sola = [](Qt::Key k) { return TeclaComando::sola(k); };
    const auto habilitado = [](QPushButton* const& b) { return [&b] { return b && b->isEnabled(); }; };
    // The toolbar's buttons, in its order, then the commands of keys alone; a key runs the first
    // command that holds it, so Ctrl with a key comes before the key with any modifiers.
    struct Fila {
        const char* clave;
        const char* texto;
        const char* pista;
        QList<TeclaComando> teclas;
        std::function<void()> accion;
        std::function<bool()> permitido = {};
    };
    const Fila filas[] = {
        {"guardar", "F12 Terminar", "Terminar Ticket (F12, Ctrl+G)", {}, [this] { termina_ticket_boton(*this); }},
        {"cancelar", "Cancelar", "Cancelar Ticket (Ctrl+C)", {ctrl(Qt::Key_C)}, [this] { cancela_registro(); }},
        {"añadir", "F2 Nuevo", "Nuevo Ticket (F2, Ctrl+D)", {ctrl(Qt::Key_D), sola(Qt::Key_F2)}, [this] { nuevo_registro(); }},
        {"eliminar", "Eliminar", "Eliminar Ticket (Ctrl+M)", {ctrl(Qt::Key_M)}, [this] { elimina_registro(); }},
        {"buscar", "Buscar", "Buscar Ticket (Ctrl+B)", {ctrl(Qt::Key_B)}, [this] { busca_registro(); }},
        {"primero", "Primero", "Primero (Ctrl+Mayus+flecha izq.)", {ctrl_mayus(Qt::Key_Left)}, [this] { mueve_primero(); }},
        {"anterior", "Anterior", "Anterior (Ctrl+flecha izq.)", {ctrl(Qt::Key_Left)}, [this] { mueve_anterior(); }},
        {"siguiente", "Siguiente", "Siguiente (Ctrl+flecha der.)", {ctrl(Qt::Key_Right)}, [this] { mueve_siguiente(); }},
        {"ultimo", "Ultimo", "Ultimo (Ctrl+Mayus+flecha der.)", {ctrl_mayus(Qt::Key_Right)}, [this] { mueve_ultimo(); }},
        {"imprimir", "Imprimir", "Imprimir (Ctrl+I)", {ctrl(Qt::Key_I)}, [this] { imprime(); }},
        {"cajon", "F8 Cajón", "Abrir Cajón (F8)", {}, [] { abre_cajon_tras_tickets(); }},
        {"cliente", "Cliente", "Cambiar cliente (Ctrl+F5)", {ctrl(Qt::Key_F5)}, [this] { cambia_cliente(); }},
        {"abono", "Abono", "Hacer Abono en el ticket actual (Ctrl+F8)", {ctrl(Qt::Key_F8)}, [this] { abona_ticket(); }},
        {"ayuda", "F1 Ayuda", "Ayuda (F1)", {},
         [this] {
             QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
             QCoreApplication::sendEvent(this, &f1);
         }},
        {"salir", "Salir", "Salir (Ctrl+S)", {ctrl(Qt::Key_S)}, [this] { salir(); }},
        // Saving by key closes the ticket without the finishing steps.
        {"cerrar", "", "", {ctrl(Qt::Key_G)}, [this] { guarda_cerrando(false); }},
        {"nuevo artículo", "", "", {ctrl(Qt::Key_N), sola(Qt::Key_F5), TeclaComando::sola(Qt::Key_Plus, Qt::KeypadModifier)},
         [this] { nuevo_articulo(false); }, habilitado(btnNuevo_)},
        {"suprimir artículo", "", "", {ctrl(Qt::Key_E), sola(Qt::Key_F11)}, [this] { eliminar_articulo(); }, habilitado(btnEliminar_)},
        {"repetir artículo", "", "", {sola(Qt::Key_F3)}, [this] { repite_articulo(); }, habilitado(btnRepetir_)},
        {"abonar artículo", "", "", {sola(Qt::Key_F10)}, [this] { abona_articulo(); }, habilitado(btnAbonar_)},
        {"aplazar", "", "", {sola(Qt::Key_F7)}, [this] { aplaza_ticket(); }},
        {"ver aplazados", "", "", {sola(Qt::Key_F6)}, [this] { ver_aplazados(); }},
        {"abrir cajón", "", "", {sola(Qt::Key_F8)}, [] { abre_cajon_tras_tickets(); }},
        {"terminar", "", "", {sola(Qt::Key_F12)}, [this] { prepara_finalizacion(*this); }},
    };
    for (const Fila& f : filas)
        comandos_.anade({QString::fromUtf8(f.clave), QString::fromUtf8(f.texto), QString::fromUtf8(f.pista), f.teclas,
                         f.accion, f.permitido});
}

void frmTicketVentas::construye_barra()
{
    construye_comandos();
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("toolFichero"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const char* c : {"guardar", "cancelar", "añadir", "eliminar", "buscar", "primero", "anterior", "siguiente",
                          "ultimo", "imprimir", "cajon", "cliente", "abono", "ayuda", "salir"}) {
        const QString clave = QString::fromUtf8(c);
        QIcon icono = icono_boton(clave);
        if (icono.isNull())
            icono = icono_tema(QString(), comandos_.busca(clave)->texto.section(QLatin1Char(' '), -1).left(2));
        comandos_.anade_boton(barra_, clave, icono, this);
    }
    menuImprimir_ = new QMenu(this);
    boton(QStringLiteral("imprimir"))->setMenu(menuImprimir_);
    if (auto* b = qobject_cast<QToolButton*>(barra_->widgetForAction(boton(QStringLiteral("imprimir")))))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    connect(menuImprimir_, &QMenu::aboutToShow, this, [this] { carga_formatos(); });
    connect(menuImprimir_, &QMenu::triggered, this, [this](QAction* a) { imprime_registro(a->text()); });
}

QWidget* frmTicketVentas::construye_cabecera()
{
    auto* marco = new QWidget(this);
    auto* g = new QGridLayout(marco);
    g->setContentsMargins(0, 0, 0, 0);
    auto campo = [&](int i, int ancho) {
        auto* e = new QLineEdit(marco);
        e->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        e->setMaximumWidth(ancho);
        campos_.insert(i, e);
        connect(e, &QLineEdit::textChanged, this, [this, i] { campo_cambiado(i); });
        return e;
    };
    for (int i = 0; i < 10; ++i)
        nombres_[size_t(i)] = valor(marco, QStringLiteral("etiNombre%1").arg(i));
    auto rot = [&](int i, const QString& t) {
        QLabel* l = rotulo(t, marco);
        l->setObjectName(QStringLiteral("etiCampo%1").arg(i));
        rotulos_.insert(i, l);
        return l;
    };
    g->addWidget(rot(0, QStringLiteral("Num. Ticket:")), 0, 0);
    g->addWidget(campo(Numero, 110), 0, 1);
    g->addWidget(rotulo(QStringLiteral("Fecha:"), marco), 0, 2);
    g->addWidget(etiNombre(6), 0, 3);
    g->addWidget(rotulo(QStringLiteral("Hora:"), marco), 0, 4);
    g->addWidget(etiNombre(7), 0, 5);
    g->addWidget(rotulo(QStringLiteral("Estado:"), marco), 0, 6);
    g->addWidget(etiNombre(5), 0, 7);
    g->addWidget(rotulo(QStringLiteral("Moneda:"), marco), 0, 8);
    g->addWidget(etiNombre(1), 0, 9);

    g->addWidget(rot(4, QStringLiteral("Dependiente:")), 1, 0);
    auto* dep = new QHBoxLayout;
    dep->addWidget(campo(Dependiente, 80));
    auto* buscar = new QToolButton(marco);
    buscar->setObjectName(QStringLiteral("btnBuscar4"));
    buscar->setText(QStringLiteral("..."));
    buscar->setFocusPolicy(Qt::NoFocus);
    connect(buscar, &QToolButton::clicked, this, [this] {
        abre_busqueda(bdCampo(Dependiente), etiNombre(4), QStringLiteral("Dependientes"), QStringLiteral("Codigo"),
                      QStringLiteral("Nombre"), true, QStringLiteral("Nombre"), false);
    });
    dep->addWidget(buscar);
    g->addLayout(dep, 1, 1);
    g->addWidget(etiNombre(4), 1, 2, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Caja:"), marco), 1, 4);
    g->addWidget(etiNombre(8), 1, 5);
    g->addWidget(rotulo(QStringLiteral("Cliente:"), marco), 1, 6);
    g->addWidget(etiNombre(9), 1, 7, 1, 3);

    // The two large labels mirror the customer's pole display.
    auto* visor = new QWidget(marco);
    visor->setObjectName(QStringLiteral("marcoVisor"));
    visor->setStyleSheet(QStringLiteral("#marcoVisor { background: #102a12; border-radius: 4px; }"
                                        "#marcoVisor QLabel { color: #7cff6b; background: transparent; border: none; }"));
    auto* v = new QVBoxLayout(visor);
    v->setContentsMargins(10, 4, 10, 4);
    for (int i : {0, 2}) {
        agranda(etiNombre(i), 1.8);
        etiNombre(i)->setFrameShape(QFrame::NoFrame);
        v->addWidget(etiNombre(i));
    }
    g->addWidget(visor, 0, 10, 2, 1);
    g->setColumnStretch(7, 1);
    g->setColumnStretch(10, 3);
    return marco;
}

QWidget* frmTicketVentas::construye_pie()
{
    auto* marco = new QWidget(this);
    auto* h = new QHBoxLayout(marco);
    h->setContentsMargins(0, 0, 0, 0);

    auto* izq = new QGridLayout;
    for (int i = 1; i < 10; ++i)
        importes_[size_t(i)] = valor(marco, QStringLiteral("etiImportes%1").arg(i), Qt::AlignRight | Qt::AlignVCenter);
    importes_[0] = nullptr;
    auto campo = [&](int i) {
        auto* e = new QLineEdit(marco);
        e->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
        campos_.insert(i, e);
        connect(e, &QLineEdit::textChanged, this, [this, i] { campo_cambiado(i); });
        return e;
    };
    izq->addWidget(rotulo(QStringLiteral("Suma Bruto:"), marco), 0, 0);
    izq->addWidget(etiImportes(1), 0, 1);
    izq->addWidget(rotulo(QStringLiteral("Dtos. Lineales:"), marco), 1, 0);
    izq->addWidget(etiImportes(2), 1, 1);
    izq->addWidget(rotulo(QStringLiteral("% Dto:"), marco), 2, 0);
    auto* dto = new QHBoxLayout;
    dto->addWidget(campo(PorcentajeDto));
    dto->addWidget(campo(ImporteDto));
    izq->addLayout(dto, 2, 1);
    izq->addWidget(rotulo(QStringLiteral("Suma Neto:"), marco), 3, 0);
    izq->addWidget(etiImportes(4), 3, 1);
    auto* rotBase = rotulo(QStringLiteral("Base IVA:"), marco);
    auto* rotCuota = rotulo(QStringLiteral("Imp. IVA:"), marco);
    izq->addWidget(rotBase, 0, 2);
    izq->addWidget(etiImportes(5), 0, 3);
    izq->addWidget(rotCuota, 1, 2);
    izq->addWidget(etiImportes(6), 1, 3);
    const bool iva = ajuste_si(ajuste::MostrarIVA);
    for (QWidget* w : std::initializer_list<QWidget*>{rotBase, rotCuota, etiImportes(5), etiImportes(6)})
        w->setVisible(iva);
    etiImportes(7)->hide();
    h->addLayout(izq);

    bases_ = new RejillaBases(marco);
    bases_->setObjectName(QStringLiteral("gridBases"));
    bases_->setMaximumHeight(110);
    h->addWidget(bases_, 1);

    auto* der = new QGridLayout;
    auto euro = [&](int i) {
        auto* l = valor(marco, QStringLiteral("etiEuro%1").arg(i), Qt::AlignRight | Qt::AlignVCenter);
        euros_.insert(i, l);
        l->setVisible(vp().MonedaDual && (i == 8 || !iva));
        for (auto* pics : {&picEuro_, &picPts_}) {
            auto* p = new QLabel(marco);
            p->setObjectName((pics == &picEuro_ ? QStringLiteral("picEuro%1") : QStringLiteral("picPts%1")).arg(i));
            p->setAlignment(Qt::AlignCenter);
            p->setMinimumWidth(px(480));
            agranda(p, 1.3);
            pics->insert(i, p);
        }
        return l;
    };
    auto pictures = [&](int i) {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(picEuro(i));
        h->addWidget(picPts(i));
        return h;
    };
    auto* rotTotal = rotulo(QStringLiteral("TOTAL:"), marco);
    agranda(rotTotal, 2.0);
    agranda(etiImportes(8), 2.4);
    etiImportes(8)->setMinimumWidth(200);
    etiImportes(8)->setStyleSheet(QStringLiteral("color: #0b3d91;"));
    der->addWidget(rotTotal, 0, 0);
    der->addWidget(etiImportes(8), 0, 1);
    der->addWidget(euro(8), 0, 2);
    der->addLayout(pictures(8), 0, 3);
    auto* rotEntrega = rotulo(QStringLiteral("Entrega:"), marco);
    rotEntrega->setObjectName(QStringLiteral("etiCampo22"));
    agranda(rotEntrega, 1.4);
    der->addWidget(rotEntrega, 1, 0);
    QLineEdit* entrega = campo(Entrega);
    entrega->setProperty("Tag", QStringLiteral("ULTIMO"));
    entrega->setMaximumWidth(200);
    agranda(entrega, 1.6);
    der->addWidget(entrega, 1, 1);
    der->addWidget(euro(22), 1, 2);
    der->addLayout(pictures(22), 1, 3);
    auto* rotCambio = rotulo(QStringLiteral("Cambio:"), marco);
    rotCambio->setObjectName(QStringLiteral("etiCampo9"));
    agranda(rotCambio, 1.8);
    agranda(etiImportes(9), 2.2);
    etiImportes(9)->setStyleSheet(QStringLiteral("color: #8a1010;"));
    if (iva) {
        // With the tax labels shown the change has no other-currency amount beside it, and it
        // sits further left.
        auto* cambio = new QHBoxLayout;
        cambio->setContentsMargins(0, 0, px(1300), 0);
        cambio->addWidget(rotCambio);
        cambio->addWidget(etiImportes(9), 1);
        der->addLayout(cambio, 2, 0, 1, 2);
    } else {
        der->addWidget(rotCambio, 2, 0);
        der->addWidget(etiImportes(9), 2, 1);
    }
    der->addWidget(euro(9), 2, 2);
    der->addLayout(pictures(9), 2, 3);
    formaPago_ = new QComboBox(marco);
    formaPago_->setObjectName(QStringLiteral("comFormaPago"));
    connect(formaPago_, &QComboBox::activated, this, [this] { campo_cambiado(-1); });
    cuenta_ = new QCheckBox(QStringLiteral("Entrega a &Cuenta"), marco);
    cuenta_->setObjectName(QStringLiteral("chkCuenta"));
    connect(cuenta_, &QCheckBox::clicked, this, [this] {
        campo_cambiado(-1);
        calcula_cambio();
    });
    auto* pago = new QHBoxLayout;
    pago->addWidget(formaPago_);
    pago->addWidget(cuenta_);
    der->addLayout(pago, 3, 1, 1, 2);
    h->addLayout(der);
    return marco;
}

// ============================================================================ load and activation

void frmTicketVentas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!marco_)
        marco_ = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!cargaHecha_) {
        cargaHecha_ = true;
        if (marco_) {
            marco_->resize(std::max(marco_->width(), 1100), std::max(marco_->height(), 680));
            centra_formulario(marco_);
        }
        carga();
    }
    vigia_->conecta(marco_);
}

bool frmTicketVentas::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !marco_ && isWindow())
        vigia_->activada();
    return QWidget::event(e);
}

void frmTicketVentas::carga()
{
    grupoDescuento_ = 0;
    impuestosCliente_ = QStringLiteral("I");
    tarifaCliente_ = 1;
    try {
        prepara_documento();
        muestra_pictures(vp().MonedaPrincipal);
        cargado_ = true;
        finalizarPendiente_ = altaArticuloPendiente_ = buscandoArticulo_ = false;
        QSqlDatabase db = asegura_base_datos();
        carga_formatos();
        rejilla_->pon_avanzar(false);
        const std::optional<std::int32_t> ultimo = ultimo_ticket(db);
        estado_.pon_hay_registros(ultimo.has_value());
        mostrado_ = ultimo.value_or(0);
        muestra_registro();
    } catch (const std::exception& e) {
        cargado_ = false;
        informa_error(e);
    }
}

void frmTicketVentas::prepara_documento()
{
    llenando_ = true;
    formaPago_->clear();
    formaPago_->addItems({QStringLiteral("Efectivo"), QStringLiteral("Tarjeta")});
    llenando_ = false;
    setWindowTitle(NombreDocumento);
    clienteElegido_ = 0;
    lee_cliente_tickets();
    tarifaCliente_ = tarifaTickets_;
    grupoDescuento_ = grupoTickets_;
    visorActivo_ = ajuste_si(dispositivo::ActivarVisor);
    if (visorActivo_)
        visor_inicializa();
    monedaPrincipal_ = lee_ajuste(ajuste::TextoMonedaPrincipal);
    if (monedaPrincipal_.isEmpty())
        monedaPrincipal_ = QStringLiteral("Euros");
    monedaSecundaria_ = lee_ajuste(ajuste::TextoMonedaSecundaria);
    if (monedaSecundaria_.isEmpty())
        monedaSecundaria_ = QStringLiteral("Pesetas");
}

void frmTicketVentas::lee_cliente_tickets()
{
    const std::optional<CondicionesCliente> c = condiciones_cliente(base_datos(), vp().ClienteTickets);
    grupoTickets_ = c ? c->grupo_descuento : 0;
    impuestosCliente_ = c ? c->impuestos : QStringLiteral("I");
    tarifaTickets_ = c && c->tarifa ? *c->tarifa : 1;
}

void frmTicketVentas::carga_formatos()
{
    menuImprimir_->clear();
    for (const QString& e : entradas_impresion())
        menuImprimir_->addAction(e);
}

QStringList frmTicketVentas::entradas_impresion() const
{
    // Read afresh each time the list is used: a format created, changed or removed while the
    // window is open is listed as it is now.
    const QString primero = lee_ajuste(dispositivo::FormatoImpresora1);
    try {
        entradas_ = entradas_formatos(base_datos(), NombreDocumento,
                                      primero.isEmpty() ? std::nullopt : std::optional(codigo_de_lista(primero)));
    } catch (const std::exception&) {
        // The company cannot be read now: the list as it was last read.
    }
    return entradas_;
}

void frmTicketVentas::al_activar()
{
    if (cerrada_)
        return;
    if (!cargado_) {
        cerrada_ = true;
        if (marco_)
            marco_->close();
        else
            close();
        return;
    }
    try {
        if (creandoAlta_ != 0) {
            const int i = creandoAlta_;
            creandoAlta_ = 0;
            if (QLineEdit* c = bdCampo(i))
                c->setFocus(Qt::OtherFocusReason);
            return;
        }
        const bool primera = !activadaAntes_;
        activadaAntes_ = true;
        if (!codigoBusqueda_.isEmpty()) {
            // Only the first activation shows the ticket asked for: a later one would drop what
            // the operator is changing.
            if (primera) {
                const std::int32_t n = a_largo(codigoBusqueda_);
                if (existe_ticket(base_datos(), n)) {
                    mostrado_ = n;
                    muestra_registro();
                    rejilla_->ir_a(rejilla_->modelo()->rowCount() - 1, 0);
                    rejilla_->vista()->setFocus(Qt::OtherFocusReason);
                } else {
                    informa(QStringLiteral("No se encontró el ") + singular_documento(NombreDocumento) +
                                QStringLiteral(" con número ") + codigoBusqueda_,
                            windowTitle());
                }
            }
        } else if (PrimeraVez && primera) {
            // Only the window's first activation starts a ticket: coming back to the window keeps
            // the ticket on show, stored or being entered.
            nuevo_registro();
        }
        if (cargador_->alta_pendiente() || altaArticuloPendiente_) {
            cargador_->limpia_alta_pendiente();
            altaArticuloPendiente_ = false;
            rejilla_->ir_a(rejilla_->fila(), 0);
            rejilla_->vista()->setFocus(Qt::OtherFocusReason);
            rejilla_->abre_editor(32);
        }
    } catch (const std::exception&) {
        // Activation skips what fails.
    }
}

void frmTicketVentas::closeEvent(QCloseEvent* e)
{
    // Closing with a ticket being entered or changed asks first; Cancel keeps the window.
    if (!cerrada_ && pregunta_guardar()) {
        e->ignore();
        return;
    }
    cerrada_ = true;
    e->accept();
}

// ============================================================================ enabling and emptying

void frmTicketVentas::habilita_todo()
{
    for (QAction* a : comandos_.botones())
        a->setEnabled(true);
    for (QLineEdit* c : std::as_const(campos_))
        c->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cuenta_, rejilla_, bases_, btnNuevo_, btnEliminar_, btnRepetir_, btnAbonar_})
        w->setEnabled(true);
}

void frmTicketVentas::inhabilita_todo()
{
    for (QAction* a : comandos_.botones())
        a->setEnabled(false);
    for (QLineEdit* c : std::as_const(campos_))
        c->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cuenta_, rejilla_, bases_, btnNuevo_, btnEliminar_, btnRepetir_, btnAbonar_})
        w->setEnabled(false);
    // The commands that need no ticket stay.
    for (const char* c : {"añadir", "ayuda", "salir", "cajon"})
        boton(QString::fromUtf8(c))->setEnabled(true);
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

void frmTicketVentas::keyPressEvent(QKeyEvent* e)
{
    if (!tecla_ventana(this, e))
        QWidget::keyPressEvent(e);
}

void frmTicketVentas::limpia_todo()
{
    llenando_ = true;
    for (QLineEdit* c : std::as_const(campos_))
        c->clear();
    for (QLabel* l : nombres_)
        l->clear();
    for (QLabel* l : std::as_const(euros_))
        l->clear();
    formaPago_->setCurrentIndex(0);
    cuenta_->setChecked(false);
    if (rejilla_->editor_abierto())
        rejilla_->cierra_editor(false);
    rejilla_->modelo()->vacia_todo();
    rejilla_->ir_a(0, 0);
    bases_->limpia();
    for (QLabel* l : importes_)
        if (l)
            l->clear();
    llenando_ = false;
}

// ============================================================================ showing

QString frmTicketVentas::EstadoTicket() const
{
    return etiNombre(5)->text();
}

bool frmTicketVentas::en_pesetas() const
{
    return etiNombre(1)->text() == monedaSecundaria_;
}

void frmTicketVentas::habilita_edicion(bool si)
{
    habilita_botones(barra_, 2, si);
}

void frmTicketVentas::muestra_registro()
{
    std::optional<Ticket> t;
    if (estado_.hay_registros()) {
        try {
            t = lee_ticket(base_datos(), mostrado_);
        } catch (const ErrorTPV& e) {
            informa_error(e);
            return;
        }
    }
    if (!t) {
        const std::optional<std::int32_t> ultimo = ultimo_ticket(base_datos());
        estado_.pon_hay_registros(ultimo.has_value());
        if (ultimo && *ultimo != mostrado_) {
            mostrado_ = *ultimo;
            muestra_registro();
            return;
        }
        limpia_todo();
        inhabilita_todo();
        estado_.consulta();
        aplazadoMostrado_ = facturadoMostrado_ = false;
        mostrado_ = 0;
        leido_.reset();
        habilita_botones(barra_, 1, true);
        return;
    }
    habilita_todo();
    limpia_todo();
    llenando_ = true;
    const CabeceraTicket& c = t->cabecera;
    tarifaCliente_ = tarifaTickets_;
    bdCampo(Numero)->setText(QString::number(c.numero));
    etiNombre(1)->setText(c.moneda == 1 ? monedaSecundaria_ : monedaPrincipal_);
    bdCampo(Dependiente)->setText(c.dependiente ? QString::number(c.dependiente) : QString());
    etiNombre(4)->setText(descripcion_codigo(QStringLiteral("Dependientes"), c.dependiente, QStringLiteral("Nombre"), false, true));
    etiNombre(5)->setText(c.aplazado ? EstadoAplazado : EstadoCerrado);
    etiNombre(6)->setText(hoy_texto(c.fecha));
    etiNombre(7)->setText(hora_texto(c.hora));
    etiNombre(8)->setText(codigo_y_nombre(QStringLiteral("Cajas"), c.caja, QStringLiteral("Nombre")));
    etiNombre(9)->setText(codigo_y_nombre(QStringLiteral("Clientes"), c.cliente, QStringLiteral("Razon Social")));
    const int tarifa = a_entero(descripcion_codigo(QStringLiteral("Clientes"), c.cliente, QStringLiteral("Tarifa"), false, false));
    if (tarifa >= 1 && tarifa <= 9)
        tarifaCliente_ = tarifa;
    cuenta_->setChecked(c.cuenta);
    bdCampo(PorcentajeDto)->setText(formatea(QVariant(c.descuento_pp), Descuento));
    muestra_pictures(c.moneda);

    const int moneda = c.moneda == 1 ? 1 : 2;
    pon_lineas_guardadas(*rejilla_->modelo(), t->lineas, moneda);
    llenando_ = false;
    calcula_totales();
    llenando_ = true;
    const int fp = formaPago_->findText(c.forma_pago);
    formaPago_->setCurrentIndex(fp >= 0 ? fp : 0);
    bdCampo(Entrega)->setText(formatea(QVariant(c.entrega), TotalDocumento));
    llenando_ = false;
    calcula_cambio();

    rejilla_->ir_a(0, 0);
    marcador_ = mostrado_ = c.numero;
    leido_ = std::move(t);
    estado_.consulta();
    aplazadoMostrado_ = c.aplazado;
    facturadoMostrado_ = c.facturado;
    bdCampo(Numero)->setEnabled(false);
    rejilla_->pon_cerrado(!c.aplazado);
    cargador_->pon_cerrado(!c.aplazado);
    cargador_->pon_moneda(moneda);
    cargador_->pon_fecha(c.fecha);
    cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
    // A deferred ticket is open for completing: it is finished (or deferred again) like a new
    // one, and stays deferred until then.
    habilita_edicion(c.aplazado && !PrimeraVez);
    if (c.aplazado && !PrimeraVez)
        rejilla_->ir_a(rejilla_->modelo()->rowCount() - 1, 0);
}

void frmTicketVentas::calcula_totales()
{
    const bool antes = llenando_;
    llenando_ = true;
    const TotalesTicket t = recalcula_ticket(*rejilla_->modelo(), *bases_, bdCampo(PorcentajeDto)->text(), en_pesetas());
    etiImportes(1)->setText(t.suma_bruto);
    etiImportes(2)->setText(t.dtos_lineales);
    bdCampo(ImporteDto)->setText(t.importe_pronto_pago);
    etiImportes(4)->setText(t.suma_neto);
    etiImportes(5)->setText(t.suma_bases);
    etiImportes(6)->setText(t.suma_iva);
    etiImportes(8)->setText(t.texto_total);
    etiEuro(8)->setText(t.total_otra_moneda);
    bdCampo(Entrega)->setText(t.texto_total);
    llenando_ = antes;
    calcula_cambio();
}

void frmTicketVentas::calcula_cambio()
{
    const CambioTicket c =
        calcula_cambio_ticket(etiImportes(8)->text(), bdCampo(Entrega)->text(), cuenta_->isChecked(), en_pesetas());
    etiImportes(9)->setText(c.cambio);
    etiEuro(9)->setText(c.otra_moneda);
}

// ============================================================================ changes

void frmTicketVentas::marca_modificado()
{
    if (llenando_ || !estado_.hay_registros() || mostrado_ == 0 || !estado_.cambia())
        return;
    bdCampo(Numero)->setEnabled(false);
    habilita_edicion(true);
}

void frmTicketVentas::campo_cambiado(int indice)
{
    if (indice == Entrega)
        etiEuro(22)->setText(en_otra_moneda(a_doble(bdCampo(Entrega)->text()), en_pesetas()));
    if (llenando_)
        return;
    marca_modificado();
}

bool frmTicketVentas::hay_lineas() const
{
    const ModeloLineas* m = rejilla_->modelo();
    for (int f = 0; f < m->rowCount(); ++f)
        if (!m->vacia(f))
            return true;
    return false;
}

// ============================================================================ saving

bool frmTicketVentas::pregunta_guardar()
{
    // A new ticket without a line holds nothing to keep: it goes without a question. Saving is
    // not finishing: a deferred ticket stays deferred.
    return estado_.pregunta_salida(QStringLiteral("El ") + singular_documento(NombreDocumento) +
                                       QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
                                   windowTitle(), [this] { return guarda_cerrando(true); }, [this] { return !hay_lineas(); });
}

bool frmTicketVentas::guarda_registro()
{
    const QString titulo = windowTitle();
    if (!estado_.hay_cambios() && !(aplazadoMostrado_ && mostrado_ != 0))
        return false;
    if (estado_.anadiendo() && campo_obligatorio(bdCampo(Numero), rotulos_.value(0), titulo))
        return false;
    if (campo_obligatorio(bdCampo(Dependiente), rotulos_.value(4), titulo))
        return false;
    QSqlDatabase db = base_datos();
    if (!estado_.anadiendo()) {
        const QString motivo = motivo_no_modificable(db, mostrado_);
        if (!motivo.isEmpty()) {
            informa(motivo, titulo);
            return false;
        }
        // A finished sale is changed only with the level-2 password, asked at every save.
        if (!aplazadoMostrado_ && !comprueba_acceso(NivelTickets, titulo, PreguntaAccesoOpcion, false))
            return false;
    }
    // What is being typed goes in with the rest; a size or colour refused there stops the save.
    if (rejilla_->editor_abierto() && !rejilla_->cierra_editor(true))
        return false;

    Ticket t;
    CabeceraTicket& c = t.cabecera;
    c.numero = estado_.anadiendo() ? a_largo(bdCampo(Numero)->text()) : mostrado_;
    c.moneda = leido_ && !estado_.anadiendo() ? leido_->cabecera.moneda : vp().MonedaPrincipal;
    c.cliente = cliente();
    c.caja = CajaActual;
    c.dependiente = dependiente();
    c.cuenta = cuenta_->isChecked();
    c.forma_pago = formaPago_->currentText();
    c.entrega = a_doble(bdCampo(Entrega)->text());
    c.descuento_pp = a_doble(bdCampo(PorcentajeDto)->text());
    c.aplazado = EstadoTicket() == EstadoAplazado;
    t.lineas = lineas_guardadas(*rejilla_->modelo());
    ResultadoGuardado r;
    try {
        r = guarda_ticket(db, t, estado_.anadiendo(), QDateTime::currentDateTime(),
                          estado_.anadiendo() ? std::optional<Ticket>() : leido_);
    } catch (const ErrorTPV& e) {
        // A refused line is the operator's to mend, not a fault: said in the store's words.
        if (e.numero() == ErrorTicketTalla)
            informa(e.descripcion(), titulo);
        else
            informa_error(e);
        return false;
    }
    escribe_ajuste(UltimoDependiente, bdCampo(Dependiente)->text());
    clienteElegido_ = 0;
    if (estado_.anadiendo())
        PrimeraVez = false;
    estado_.consulta();
    estado_.pon_hay_registros(true);
    mostrado_ = r.numero;
    muestra_registro();
    return true;
}

bool frmTicketVentas::guarda_cerrando(bool conservar_aplazado)
{
    const QString antes = EstadoTicket();
    if (!conservar_aplazado || antes != EstadoAplazado)
        pon_estado(EstadoCerrado);
    if (guarda_registro())
        return true;
    // Not stored (refused, or the company busy): the ticket stays what it was, open for more
    // lines.
    pon_estado(antes);
    return false;
}

void frmTicketVentas::cancela_registro()
{
    if (estado_.anadiendo()) {
        estado_.consulta();
        if (!estado_.hay_registros()) {
            limpia_todo();
            inhabilita_todo();
            estado_.consulta();
            habilita_botones(barra_, 1, true);
            return;
        }
        mostrado_ = marcador_;
        muestra_registro();
        return;
    }
    if (estado_.modificado()) {
        estado_.consulta();
        muestra_registro();
    }
}

void frmTicketVentas::nuevo_registro()
{
    if (estado_.anadiendo() || pregunta_guardar())
        return;
    QSqlDatabase db = base_datos();
    if (!estado_.hay_registros())
        habilita_todo();
    limpia_todo();
    marcador_ = mostrado_;
    estado_.alta();
    aplazadoMostrado_ = facturadoMostrado_ = false;
    leido_.reset();
    llenando_ = true;
    bdCampo(Numero)->setEnabled(true);
    habilita_edicion(true);
    // The ticket customer's tariff and discount group hold for every new ticket.
    tarifaCliente_ = tarifaTickets_;
    grupoDescuento_ = grupoTickets_;
    cabeceraImpresa_ = false;
    propuesto_ = siguiente_numero_ticket(db);
    bdCampo(Numero)->setText(QString::number(propuesto_));
    etiNombre(1)->setText(vp().MonedaPrincipal == 1 ? monedaSecundaria_ : monedaPrincipal_);
    muestra_pictures(vp().MonedaPrincipal);
    const QString dep = lee_ajuste(UltimoDependiente);
    bdCampo(Dependiente)->setText(dep);
    etiNombre(4)->setText(descripcion_codigo(QStringLiteral("Dependientes"), a_largo(dep), QStringLiteral("Nombre"), false, true));
    etiNombre(5)->setText(EstadoAbierto);
    const QDateTime ahora = QDateTime::currentDateTime();
    etiNombre(6)->setText(hoy_texto(ahora.date()));
    etiNombre(7)->setText(hora_texto(ahora.time()));
    etiNombre(8)->setText(codigo_y_nombre(QStringLiteral("Cajas"), CajaActual, QStringLiteral("Nombre")));
    etiNombre(9)->setText(codigo_y_nombre(QStringLiteral("Clientes"), vp().ClienteTickets, QStringLiteral("Razon Social")));
    llenando_ = false;
    pon_lineas_visor(QStringLiteral("Gracias"), QStringLiteral("Siguiente cliente"));
    if (visorActivo_) {
        visor_escribe(etiNombre(0)->text(), 1);
        visor_escribe(etiNombre(2)->text(), 2);
    }
    rejilla_->pon_avanzar(false);
    rejilla_->pon_cerrado(false);
    cargador_->pon_cerrado(false);
    cargador_->pon_moneda(vp().MonedaPrincipal == 1 ? 1 : 2);
    cargador_->pon_fecha(ahora.date());
    cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
    calcula_totales();
    if (vp().TicketsRapidos)
        foco_rejilla();
    else
        bdCampo(Dependiente)->setFocus(Qt::OtherFocusReason);
}

void frmTicketVentas::elimina_registro()
{
    if (estado_.anadiendo() || !estado_.hay_registros() || mostrado_ == 0)
        return;
    const QString titulo = windowTitle();
    if (!comprueba_acceso(NivelTickets, titulo, PreguntaAccesoOpcion, false))
        return;
    QSqlDatabase db = base_datos();
    const QString motivo = motivo_no_eliminable(db, mostrado_);
    if (!motivo.isEmpty()) {
        informa(motivo, titulo);
        return;
    }
    if (mensaje(QStringLiteral("Confirma la eliminación  del ") + singular_documento(NombreDocumento) +
                    QStringLiteral("\n nº ") + QString::number(mostrado_),
                Icono::Pregunta, Botones::SiNo, titulo) != Respuesta::Si)
        return;
    try {
        const std::optional<std::int32_t> siguiente = elimina_ticket(db, mostrado_);
        estado_.pon_hay_registros(siguiente.has_value());
        mostrado_ = siguiente.value_or(0);
        estado_.consulta();
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return;
    }
    muestra_registro();
}

// ============================================================================ navigation, search, print

void frmTicketVentas::mueve(const std::function<std::optional<std::int32_t>(QSqlDatabase, std::int32_t)>& destino)
{
    if (!estado_.hay_registros() || pregunta_guardar())
        return;
    // From a ticket being added (none shown) the move starts at the one shown before it.
    if (const auto n = destino(base_datos(), mostrado_ ? mostrado_ : marcador_))
        mostrado_ = *n;
    else if (mostrado_ == 0)
        mostrado_ = marcador_;
    muestra_registro();
}

void frmTicketVentas::mueve_primero()
{
    mueve([](QSqlDatabase db, std::int32_t) { return primer_ticket(db); });
}

void frmTicketVentas::mueve_anterior()
{
    mueve(ticket_anterior);
}

void frmTicketVentas::mueve_siguiente()
{
    mueve(ticket_siguiente);
}

void frmTicketVentas::mueve_ultimo()
{
    mueve([](QSqlDatabase db, std::int32_t) { return ultimo_ticket(db); });
}

void frmTicketVentas::busca_registro()
{
    if (pregunta_guardar())
        return;
    frmBuscar b(this);
    const Tabla& t = tabla_catalogo(TablaCabecera);
    b.tabla = TablaCabecera;
    b.Campo1 = t.campos.at(0).nombre;
    b.Campo2 = t.campos.at(1).nombre;
    b.Actualiza = false;
    dialogos().ejecuta(b);
    if (!b.Eleccion)
        return;
    const std::int32_t n = a_largo(b.Resultado1);
    if (existe_ticket(base_datos(), n)) {
        mostrado_ = n;
        muestra_registro();
    }
}

void frmTicketVentas::imprime()
{
    if (entradas_impresion().isEmpty())
        return;
    const QString nombre = singular_documento(NombreDocumento);
    if (estado_.anadiendo()) {
        informa(QStringLiteral("No existe ningun ") + nombre + QStringLiteral(" activo.\nDebe de guardar el ") + nombre +
                    QStringLiteral(" que se está creando."),
                windowTitle());
        return;
    }
    if (pregunta_guardar())
        return;
    imprime_copias_ticket(*this, false);
}

void frmTicketVentas::imprime_registro(const QString& entrada)
{
    if (entrada.isEmpty())
        return;
    const QString nombre = singular_documento(NombreDocumento);
    if (estado_.anadiendo()) {
        informa(QStringLiteral("No existe ningun ") + nombre + QStringLiteral(" activo.\nDebe de guardar el ") + nombre +
                    QStringLiteral(" que se está creando."),
                windowTitle());
        return;
    }
    if (pregunta_guardar() || mostrado_ == 0)
        return;
    ejecuta_comando([&] {
        imprime_documentos(this, TablaCabecera, codigo_de_lista(entrada), entrada, QString::number(mostrado_));
    });
}

void frmTicketVentas::salir()
{
    if (pregunta_guardar())
        return;
    if (visorActivo_) {
        visor_escribe(QStringLiteral(" "), 1);
        visor_escribe(QStringLiteral(" "), 2);
    }
    cerrada_ = true;
    if (marco_)
        marco_->close();
    else
        close();
}

void frmTicketVentas::ejecuta_boton(const QString& clave)
{
    comandos_.ejecuta(clave);
}

// ============================================================================ lines

bool frmTicketVentas::carga_articulo(int fila, const QString& codigo)
{
    cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
    return cargador_->carga_articulo(fila, codigo);
}

void frmTicketVentas::busca_stock(int fila, const QString& cantidad)
{
    cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
    cargador_->busca_stock(fila, cantidad);
}

bool frmTicketVentas::comprueba_talla_color(int fila, int columna, const QString& texto)
{
    return cargador_->comprueba_talla_color(fila, columna, texto);
}

void frmTicketVentas::nuevo_articulo(bool al_final)
{
    if (EstadoTicket() == EstadoCerrado) {
        foco_rejilla();
        return;
    }
    rejilla_->nueva_linea(al_final);
}

void frmTicketVentas::eliminar_articulo()
{
    if (EstadoTicket() == EstadoCerrado) {
        foco_rejilla();
        return;
    }
    cargador_->elimina_linea(-1);
    foco_rejilla();
}

void frmTicketVentas::repite_articulo()
{
    if (EstadoTicket() == EstadoCerrado) {
        foco_rejilla();
        return;
    }
    rejilla_->repite_linea();
}

void frmTicketVentas::abona_articulo()
{
    if (EstadoTicket() == EstadoCerrado) {
        foco_rejilla();
        return;
    }
    rejilla_->abona_linea();
}

void frmTicketVentas::comprueba_impresion_inmediata()
{
    tpv::comprueba_impresion_inmediata(*this);
}

void frmTicketVentas::busqueda_rejilla(int fila, int columna)
{
    const QString articulo = rejilla_->modelo()->texto(fila, columna_ticket::Articulo);
    if (columna == columna_ticket::Articulo) {
        buscandoArticulo_ = true;
        frmBuscar b(this);
        b.tabla = QStringLiteral("Articulos");
        b.Campo1 = QStringLiteral("Referencia");
        b.Campo2 = QStringLiteral("Descripcion");
        b.CampoBusqueda = QStringLiteral("Descripcion");
        b.Actualiza = false;
        b.SeleccionMultiple = true;
        vp().CodigosSeleccionados.clear();
        dialogos().ejecuta(b);
        QStringList codigos = vp().CodigosSeleccionados;
        codigos.removeAll(QString());
        vp().CodigosSeleccionados.clear();
        if (!b.Eleccion || (codigos.isEmpty() && b.Resultado1.isEmpty())) {
            foco_rejilla();
            return;
        }
        if (codigos.size() <= 1) {
            rejilla_->pon_texto_editor(codigos.isEmpty() ? b.Resultado1 : codigos.first());
            return;
        }
        // Several articles: one line each, loaded as if typed.
        rejilla_->cierra_editor(false);
        for (int i = 0; i < codigos.size(); ++i) {
            if (i > 0)
                rejilla_->nueva_linea(false);
            const int f = rejilla_->fila();
            rejilla_->modelo()->pon_texto(f, columna_ticket::Articulo, codigos[i]);
            carga_articulo(f, codigos[i]);
        }
        calcula_totales();
        return;
    }
    frmTarifaDescuento d(this);
    d.RefArticulo = articulo;
    d.PreciosTickets = true;
    d.ImpuestosCliente = impuestosCliente_;
    if (columna == columna_ticket::Talla || columna == columna_ticket::Color)
        d.modelo = QStringLiteral("3");
    else if (columna == columna_ticket::Precio)
        d.modelo = QStringLiteral("1");
    else if (columna == columna_ticket::Dto) {
        d.modelo = QStringLiteral("2");
        d.CodCliente = cliente();
    } else
        return;
    dialogos().ejecuta(d);
    if (!d.Eleccion)
        return;
    if (d.modelo == QLatin1String("3")) {
        ModeloLineas* m = rejilla_->modelo();
        const bool talla = columna == columna_ticket::Talla;
        m->pon_texto(fila, talla ? columna_ticket::Color : columna_ticket::Talla, talla ? d.Resultado2 : d.Resultado1);
        if (!d.Resultado3.isEmpty()) {
            m->pon_texto(fila, columna_ticket::Precio, d.Resultado3);
            const QString pvp = QStringLiteral("PVP: ") + formatea(QVariant(a_doble(d.Resultado3)), vp().MonedaPrincipal);
            etiNombre(2)->setText(pvp);
            if (visorActivo_)
                visor_escribe(pvp, 2);
            calcula_totales();
        }
        rejilla_->pon_texto_editor(talla ? d.Resultado1 : d.Resultado2);
    } else {
        if (d.modelo == QLatin1String("1")) {
            const QString pvp = QStringLiteral("PVP: ") + formatea(QVariant(a_doble(d.Resultado2)), vp().MonedaPrincipal);
            etiNombre(2)->setText(pvp);
            if (visorActivo_)
                visor_escribe(pvp, 2);
        }
        rejilla_->pon_texto_editor(d.Resultado2);
    }
}

// ============================================================================ ticket commands

void frmTicketVentas::aplaza_ticket()
{
    const QString titulo = windowTitle();
    if (!estado_.anadiendo() && mostrado_ != 0) {
        // A finished sale stays finished, changed or not: it is said so and everything stays
        // on screen as it was.
        QString motivo;
        try {
            motivo = motivo_no_aplazable(base_datos(), mostrado_);
        } catch (const ErrorTPV& e) {
            informa_error(e);
            return;
        }
        if (!motivo.isEmpty()) {
            informa(motivo, titulo);
            foco_rejilla();
            return;
        }
    }
    if (mensaje(QStringLiteral("¿Aplazar el ticket?"), Icono::Pregunta, Botones::SiNo, titulo) != Respuesta::Si) {
        foco_rejilla();
        return;
    }
    if (!estado_.hay_cambios() && !aplazadoMostrado_) {
        // No stored ticket to defer and none being entered: a new one starts.
        nuevo_registro();
        return;
    }
    const QString antes = EstadoTicket();
    pon_estado(EstadoAplazado);
    if (!guarda_registro()) {
        pon_estado(antes);
        return;
    }
    informa(QStringLiteral("Ticket número ") + QString::number(mostrado_) + QStringLiteral(" aplazado"), titulo);
    QCoreApplication::processEvents();
    nuevo_registro();
}

void frmTicketVentas::ver_aplazados()
{
    // What is on screen is asked about before another ticket replaces it.
    if (pregunta_guardar())
        return;
    const std::optional<std::int32_t> n = elige_ticket_aplazado(this);
    if (!n || !existe_ticket(base_datos(), *n))
        return;
    estado_.consulta();
    estado_.pon_hay_registros(true);
    PrimeraVez = false;
    mostrado_ = *n;
    muestra_registro();
    QCoreApplication::processEvents();
    foco_rejilla();
}

void frmTicketVentas::cambia_cliente()
{
    const QString titulo = windowTitle();
    if (EstadoTicket() == EstadoCerrado) {
        informa(QStringLiteral("Imposible cambiar el cliente a un ticket cerrado."), titulo);
        return;
    }
    const QString codigo = elige_cliente_ticket();
    if (!codigo.isEmpty()) {
        const std::int32_t n = a_largo(codigo);
        pon_cliente(codigo);
        if (const std::optional<CondicionesCliente> c = condiciones_cliente(base_datos(), n)) {
            if (c->tarifa)
                tarifaCliente_ = *c->tarifa;
            grupoDescuento_ = c->grupo_descuento;
            bdCampo(PorcentajeDto)->setText(formatea(QVariant(c->descuento_pp), Descuento));
        }
        cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
        calcula_totales();
        QCoreApplication::processEvents();
    }
    foco_rejilla();
}

void frmTicketVentas::abona_ticket()
{
    if (EstadoTicket() == EstadoCerrado) {
        informa(QStringLiteral("Imposible hacer abono a un ticket cerrado."), windowTitle());
        foco_rejilla();
        return;
    }
    if (rejilla_->editor_abierto())
        rejilla_->cierra_editor(true);
    ModeloLineas* m = rejilla_->modelo();
    for (int f = 0; f < m->rowCount(); ++f) {
        if (m->vacia(f))
            continue;
        const double q = a_doble(m->texto(f, columna_ticket::Cantidad));
        const QString abs = formatea(QVariant(std::fabs(q)), Cantidades);
        m->pon_texto(f, columna_ticket::Cantidad,
                     q >= 0 ? formatea(QVariant(a_doble(QLatin1Char('-') + abs)), Cantidades) : abs);
    }
    marca_modificado();
    calcula_totales();
    foco_rejilla();
}

// ============================================================================ the finish's view of the window

QString frmTicketVentas::texto_total() const
{
    return etiImportes(8)->text();
}

QString frmTicketVentas::texto_entregado() const
{
    return bdCampo(Entrega)->text();
}

QString frmTicketVentas::texto_cambio() const
{
    return etiImportes(9)->text();
}

bool frmTicketVentas::entrega_a_cuenta() const
{
    return cuenta_->isChecked();
}

std::int32_t frmTicketVentas::cliente() const
{
    return codigo_de_lista(etiNombre(9)->text());
}

void frmTicketVentas::pon_cliente(const QString& codigo)
{
    const std::int32_t n = a_largo(codigo);
    clienteElegido_ = n;
    etiNombre(9)->setText(codigo_y_nombre(QStringLiteral("Clientes"), n, QStringLiteral("Razon Social")));
    marca_modificado();
}

std::int32_t frmTicketVentas::dependiente() const
{
    return a_largo(bdCampo(Dependiente)->text());
}

void frmTicketVentas::pon_estado(const QString& estado)
{
    etiNombre(5)->setText(estado);
}

void frmTicketVentas::foco_entregado()
{
    bdCampo(Entrega)->setFocus(Qt::OtherFocusReason);
}

void frmTicketVentas::foco_descuento()
{
    bdCampo(PorcentajeDto)->setFocus(Qt::OtherFocusReason);
}

void frmTicketVentas::foco_rejilla()
{
    rejilla_->vista()->setFocus(Qt::OtherFocusReason);
}

QString frmTicketVentas::numero_ticket() const
{
    return bdCampo(Numero)->text();
}

void frmTicketVentas::pon_lineas_visor(const QString& linea1, const QString& linea2)
{
    etiNombre(0)->setText(linea1);
    etiNombre(2)->setText(linea2);
}

std::optional<std::int32_t> frmTicketVentas::formato_impresion() const
{
    const QStringList entradas = entradas_impresion();
    if (entradas.isEmpty())
        return std::nullopt;
    return codigo_de_lista(entradas.first());
}

LineaEnPantalla frmTicketVentas::linea_actual() const
{
    const ModeloLineas* m = rejilla_->modelo();
    const int f = std::max(0, rejilla_->fila());
    return {m->texto(f, columna_ticket::Articulo), m->texto(f, columna_ticket::Descripcion),
            m->texto(f, columna_ticket::Cantidad), m->texto(f, columna_ticket::Precio),
            m->texto(f, columna_ticket::Dto),      m->texto(f, columna_ticket::Importe)};
}

// ============================================================================ header fields

void frmTicketVentas::pon_pista(const QString& pista)
{
    panel_->showMessage(pista);
}

void frmTicketVentas::campo_enfocado(int indice)
{
    if (QLineEdit* c = bdCampo(indice))
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    pista_de_foco(bdCampo(indice));
}

namespace {

// The key-hint timer of each column of the line grid.
int timer_de_columna(int columna)
{
    switch (columna) {
    case columna_ticket::Articulo:
        return 9;
    case columna_ticket::Talla:
    case columna_ticket::Color:
        return 13;
    case columna_ticket::Precio:
        return 10;
    case columna_ticket::Dto:
        return 11;
    default:
        return 12;
    }
}

}  // namespace

void frmTicketVentas::construye_pistas()
{
    for (int i : {4, 9, 10, 11, 12, 13, 22}) {
        auto* t = new QTimer(this);
        t->setObjectName(QStringLiteral("timerBuscar%1").arg(i));
        t->setInterval(250);
        connect(t, &QTimer::timeout, this, [this, i] { pon_pista(texto_pista(i)); });
        timers_.insert(i, t);
    }
    // A hint follows the focus: it is written again while its field or the grid has the focus,
    // so that a message written over it in between does not stay, and stops when the focus
    // leaves (also for another window); the last hint stays shown until another replaces it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { pista_de_foco(ahora); });
}

QString frmTicketVentas::texto_pista(int indice) const
{
    const ModeloLineas* m = rejilla_->modelo();
    switch (indice) {
    case 4:
        return PistaDependiente;
    case 22:
        return QStringLiteral("  F9 Entrega en ") + (en_pesetas() ? monedaPrincipal_ : monedaSecundaria_);
    case 9:
        return m->columna(columna_ticket::Articulo).pista;
    case 13:
        return m->columna(columna_ticket::Talla).pista;
    case 10:
        return m->columna(columna_ticket::Precio).pista;
    case 11:
        return m->columna(columna_ticket::Dto).pista;
    case 12:
        return m->columna(columna_ticket::Descripcion).pista;
    default:
        return {};
    }
}

void frmTicketVentas::pista_activa(int indice)
{
    for (auto it = timers_.cbegin(); it != timers_.cend(); ++it) {
        if (it.key() != indice)
            it.value()->stop();
        else if (!it.value()->isActive()) {
            it.value()->start();
            pon_pista(texto_pista(indice));
        }
    }
}

void frmTicketVentas::pista_de_foco(QWidget* foco)
{
    if (!foco || !isAncestorOf(foco))
        pista_activa(0);
    else if (foco == bdCampo(Dependiente))
        pista_activa(4);
    else if (foco == bdCampo(Entrega))
        pista_activa(22);
    else if (rejilla_->isAncestorOf(foco))
        pista_activa(timer_de_columna(rejilla_->columna()));
    else
        pista_activa(0);
}

void frmTicketVentas::muestra_pictures(int moneda)
{
    // The amounts beside the pictures are in the other currency of the ticket: for a ticket in
    // the company's main currency the secondary one, drawn with the picture the general options
    // chose; for a ticket in the secondary currency the main one, drawn with its own sign.
    const int principal = vp().MonedaPrincipal;
    const QString signo = moneda == principal ? simbolo_moneda_secundaria(principal == 1)
                                              : simbolo_moneda(principal == 1 ? 2 : 1);
    const bool iva = ajuste_si(ajuste::MostrarIVA);
    for (int i : {8, 22, 9}) {
        const bool visible = vp().MonedaDual && (i == 8 || !iva);
        for (QLabel* p : {picEuro(i), picPts(i)})
            p->setText(signo);
        picEuro(i)->setVisible(visible && moneda == 1);
        picPts(i)->setVisible(visible && moneda != 1);
    }
}

void frmTicketVentas::deja_numero()
{
    if (buscandoArticulo_) {
        buscandoArticulo_ = false;
        return;
    }
    if (!estado_.anadiendo())
        return;
    const std::int32_t n = a_largo(bdCampo(Numero)->text());
    if (n == 0 || !existe_ticket(base_datos(), n))
        return;
    // The number of a stored ticket typed over a new one shows that ticket; what was typed of
    // the new one is asked about first, and Cancel keeps it with its proposed number.
    if (hay_lineas()) {
        const Respuesta r = mensaje(QStringLiteral("El ") + singular_documento(NombreDocumento) +
                                        QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
                                    Icono::Pregunta, Botones::SiNoCancelar, windowTitle());
        if (r == Respuesta::Cancelar || r == Respuesta::Ninguna) {
            llenando_ = true;
            bdCampo(Numero)->setText(QString::number(propuesto_));
            llenando_ = false;
            return;
        }
        if (r == Respuesta::Si && !guarda_cerrando(false))
            return;
    }
    estado_.consulta();
    estado_.pon_hay_registros(true);
    mostrado_ = n;
    muestra_registro();
}

void frmTicketVentas::campo_dejado(int indice)
{
    QLineEdit* c = bdCampo(indice);
    switch (indice) {
    case Numero:
        deja_numero();
        break;
    case Dependiente:
        comprueba_codigo_alta(c, etiNombre(4), QStringLiteral("Dependientes"), QStringLiteral("Nombre"));
        limpia_mensaje();
        break;
    case PorcentajeDto:
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), Descuento));
        calcula_totales();
        muestra_en_visor(*this, QStringLiteral("TOTAL"), texto_total());
        break;
    case ImporteDto: {
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), en_pesetas() ? 1 : 2));
        const double bruto = a_doble(etiImportes(1)->text());
        if (bruto != 0)
            bdCampo(PorcentajeDto)->setText(formatea(QVariant(a_doble(c->text()) * 100.0 / bruto), Descuento));
        calcula_totales();
        muestra_en_visor(*this, QStringLiteral("TOTAL"), texto_total());
        break;
    }
    case Entrega:
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), vp().MonedaPrincipal));
        calcula_cambio();
        if (finalizarPendiente_) {
            finalizarPendiente_ = false;
            finaliza_ticket(*this);
        }
        break;
    default:
        break;
    }
}

void frmTicketVentas::pide_entrega_otra_moneda()
{
    const QString otra = en_pesetas() ? monedaPrincipal_ : monedaSecundaria_;
    const double propuesto = std::round(a_doble(etiEuro(22)->text()));
    for (;;) {
        const std::optional<QString> r =
            dialogos().entrada(QStringLiteral("Entrega en ") + otra + QStringLiteral(": "), windowTitle(),
                               QString::number(propuesto, 'f', 0), false);
        if (!r || r->isEmpty())
            return;
        if (!es_numerico(*r)) {
            informa(QStringLiteral("Solo se permiten importes numéricos."), windowTitle());
            continue;
        }
        const int propia = en_pesetas() ? Pesetas : Euros;
        const double importe = convierte(a_doble(*r), propia == Pesetas ? Euros : Pesetas, propia);
        bdCampo(Entrega)->setText(formatea(QVariant(importe), TotalDocumento));
        return;
    }
}

// ============================================================================ keys

bool frmTicketVentas::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (tecla_ventana(objeto, static_cast<QKeyEvent*>(evento)))
            return true;
        return tecla_caracter(objeto, static_cast<QKeyEvent*>(evento));
    case QEvent::FocusIn:
        for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
            if (it.value() == objeto)
                campo_enfocado(it.key());
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
        if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason)
            break;
        for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
            if (it.value() == objeto)
                campo_dejado(it.key());
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

bool frmTicketVentas::tecla_ventana(QObject* objeto, QKeyEvent* e)
{
    if (comandos_.tecla(e))
        return true;
    // F4 and F9 belong to one field each.
    if (e->key() == Qt::Key_F4 && objeto == bdCampo(Dependiente)) {
        abre_busqueda(bdCampo(Dependiente), etiNombre(4), QStringLiteral("Dependientes"), QStringLiteral("Codigo"),
                      QStringLiteral("Nombre"), true, QStringLiteral("Nombre"), false);
        return true;
    }
    if (e->key() == Qt::Key_F9 && objeto == bdCampo(Entrega)) {
        pide_entrega_otra_moneda();
        return true;
    }
    return false;
}

bool frmTicketVentas::tecla_caracter(QObject* objeto, QKeyEvent* e)
{
    const bool enRejilla = objeto == rejilla_->vista() || objeto == rejilla_->editor();
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !enRejilla) {
        if (objeto == bdCampo(Entrega)) {
            if (EstadoTicket() == EstadoAplazado || estado_.hay_cambios())
                finalizarPendiente_ = true;
            else
                return true;
        }
        if (qobject_cast<QLineEdit*>(objeto) || qobject_cast<QComboBox*>(objeto) || qobject_cast<QCheckBox*>(objeto)) {
            tecla_intro(13);
            return true;
        }
        return false;
    }
    if (k == Qt::Key_Escape && objeto != rejilla_->editor()) {
        if (objeto == bdCampo(Numero)) {
            cancela_registro();
            return true;
        }
        if (qobject_cast<QLineEdit*>(objeto) || objeto == rejilla_->vista()) {
            tecla_intro(27);
            return true;
        }
        return false;
    }
    // Key filters of the header fields.
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) {
        if (it.value() != objeto)
            continue;
        const int i = it.key();
        if (i == Numero || i == Dependiente)
            return filtra_tecla(it.value(), e, FiltroTeclas::Digitos);
        return filtra_tecla(it.value(), e, FiltroTeclas::DecimalConSigno);
    }
    return false;
}

// ============================================================================ deferred list

std::optional<std::int32_t> elige_ticket_aplazado(QWidget* padre)
{
    // The search window in its deferred-ticket mode: listed at once through their index.
    const PeticionBusqueda aplazados = peticion_tickets_aplazados();
    frmBuscar b(padre);
    b.tabla = aplazados.tabla;
    b.Campo1 = aplazados.campo1;
    b.Campo2 = aplazados.campo2;
    b.Actualiza = true;
    b.modelo = ModeloTicketsAplazados;
    dialogos().ejecuta(b);
    if (!b.Eleccion || b.Resultado1.isEmpty())
        return std::nullopt;
    return a_largo(b.Resultado1);
}

// ============================================================================ registry

void registra_ventana_tickets(frmTPV* p)
{
    registra_ventana(QStringLiteral("frmTicketVentas"), [] { return new frmTicketVentas(ventana_principal()); });
    if (p)
        p->comandos().conecta(ComandoTickets, [](frmTPV& principal) {
            const std::int32_t caja = elige_caja();
            principal.abre_ventana(QStringLiteral("frmTicketVentas"),
                                   {{QStringLiteral("NombreDocumento"), TituloTickets},
                                    {QStringLiteral("CajaActual"), caja}});
        });
}

}  // namespace tpv
