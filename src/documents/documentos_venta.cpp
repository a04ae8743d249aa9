/*
 * Adapts the shared sales window to four document types, adding conversion, re-pricing at another
 * tariff and a way into the order-fulfilment window. The controls are created while the header is
 * built, and the base's hooks then keep them in step: preparing a document refills the targets,
 * clearing resets the choices, and showing, losing or starting a document recomputes whether the
 * order can be served. Conversion is left to the base. Re-pricing works on the grid's lines: it
 * collects the article codes, looks up their prices in one call, writes those found back into the
 * grid, then marks the document changed and recomputes the totals.
 */
#include "documents/documentos_venta.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "documents/marco_convertir.h"
#include "documents/rejilla_lineas.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/operaciones/conversion.h"
#include "rules/numeros/conversiones.h"
#include "rules/operaciones/tarifa_documento.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/codigos.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tpv {

namespace {

// The tab of tools.
constexpr int PestanaUtiles = 3;

// The window that serves customer orders (a later part of the program).
const QString VentanaServirPedidos = QStringLiteral("frmServirPedidos");

// The tariff's spinner: its arrows step 1 to 9; the box may hold 0 or nothing, which the
// re-pricing refuses.
class SelectorTarifa : public QSpinBox {
public:
    explicit SelectorTarifa(QWidget* padre) : QSpinBox(padre)
    {
        setRange(0, 9);
        setValue(1);
        setAlignment(Qt::AlignRight);
    }
    // The result is held within 1 to 9 whatever the step: Page Up asks for 10 steps, so 3 becomes
    // 13 and is cut to 9.
    void stepBy(int pasos) override { setValue(std::clamp(value() + pasos, 1, 9)); }

protected:
    // The range starts at 0, so the stock spinner would still offer the down arrow at 1. Here 1
    // offers only up, 9 only down, and a typed 0 only up.
    StepEnabled stepEnabled() const override
    {
        StepEnabled r = StepNone;
        if (value() < 9)
            r |= StepUpEnabled;
        if (value() > 1)
            r |= StepDownEnabled;
        return r;
    }
};

// The four types of the window, in the order of their help pages (4001 to 4004).
const QStringList& tipos_ventana()
{
    // The position matters: construida adds it to 4001, so moving a type changes its help page.
    // Delivery notes, at index 3, get 4004.
    static const QStringList t{TipoPresupuestosVenta, TipoFacturasProForma, TipoPedidosClientes, TipoAlbaranesVenta};
    return t;
}

}  // namespace

frmDocVentas::frmDocVentas(QWidget* padre) : VentanaVenta(descripcion_documentos_venta, TipoPresupuestosVenta, padre)
{
    // The window opens on the last document; a new one is started only when asked for.
    PrimeraVez = false;
}

frmDocVentas::~frmDocVentas() = default;

bool frmDocVentas::es_pedido() const
{
    return tipo().nombre == TipoPedidosClientes;
}

QCheckBox* frmDocVentas::chkFacturado() const
{
    return verificacion(0);
}

// ============================================================================ construction

void frmDocVentas::construida()
{
    VentanaVenta::construida();
    // The help page of the type, also when the window was not opened from the menu.
    if (!property("HelpContextID").isValid())
        setProperty("HelpContextID", 4001 + int(tipos_ventana().indexOf(tipo().nombre)));
    // pestana_elegida uses updownTarifa_ without a null test, so the header must be complete
    // before a tab change arrives here.
    connect(tabFichero(), &QTabWidget::currentChanged, this, [this](int i) { pestana_elegida(i); });
}

void frmDocVentas::completa_cabecera(QGridLayout* g)
{
    VentanaVenta::completa_cabecera(g);
    QTabWidget* t = tabFichero();
    QWidget* hoja = t->widget(PestanaUtiles);
    // The cast is unchecked: the page at PestanaUtiles must exist and have a QGridLayout.
    auto* utiles = static_cast<QGridLayout*>(hoja->layout());

    const MarcoConvertir convertir =
        crea_marco_convertir(hoja, tipo().nombre == TipoAlbaranesVenta ? QStringLiteral("Facturar") : QStringLiteral("Convertir"));
    convertir_ = convertir.destinos;
    btnConvertir_ = convertir.boton;
    connect(btnConvertir_, &QPushButton::clicked, this, [this] { convierte(); });

    auto* marcoTarifa = new QGroupBox(QStringLiteral("Modificar Tarifa"), hoja);
    auto* tarifa = new QGridLayout(marcoTarifa);
    updownTarifa_ = new SelectorTarifa(marcoTarifa);
    updownTarifa_->setObjectName(QStringLiteral("updownTarifa"));
    // The spinner's own box is the tariff's: one digit, digits only.
    texTarifa_ = updownTarifa_->findChild<QLineEdit*>();
    texTarifa_->setObjectName(QStringLiteral("texTarifa"));
    texTarifa_->setMaxLength(1);
    btnTarifa_ = new QPushButton(QStringLiteral("Procesar"), marcoTarifa);
    btnTarifa_->setObjectName(QStringLiteral("btnTarifa"));
    auto* ayuda = new QLabel(QStringLiteral("Esta opción modifica el precio de todos los artículos según la tarifa indicada."),
                             marcoTarifa);
    ayuda->setWordWrap(true);
    tarifa->addWidget(ayuda, 0, 0, 1, 4);
    tarifa->addWidget(rotulo(QStringLiteral("Nueva Tarifa:"), marcoTarifa), 1, 0);
    tarifa->addWidget(updownTarifa_, 1, 1);
    tarifa->addWidget(btnTarifa_, 1, 2);
    // The empty fourth column takes the spare width, keeping label, spinner and button together on
    // the left.
    tarifa->setColumnStretch(3, 1);
    connect(btnTarifa_, &QPushButton::clicked, this, [this] { cambia_tarifa(); });

    utiles->addWidget(convertir.marco, 0, 0);
    utiles->addWidget(marcoTarifa, 0, 1);
    utiles->setColumnStretch(0, 1);
    utiles->setColumnStretch(1, 1);
    utiles->setRowStretch(1, 1);

    // Outside the tabs, beside them: the order's fulfilment.
    btnServir_ = new QPushButton(QStringLiteral("Servir Pedido"), t);
    btnServir_->setObjectName(QStringLiteral("btnServir"));
    // Visibility is settled only here, from the type known while the header is built; pon_servir
    // later changes just the enabled state and the hints.
    btnServir_->setVisible(es_pedido());
    t->setCornerWidget(btnServir_, Qt::TopRightCorner);
    connect(btnServir_, &QPushButton::clicked, this, [this] { sirve_pedido(); });
    // Gives the button its first state and hints, before a document hook has run.
    pon_servir();
}

QList<QWidget*> frmDocVentas::controles_documento() const
{
    QList<QWidget*> r = VentanaVenta::controles_documento();
    // btnServir_ is not in the list; pon_servir enables it by conditions of its own.
    r << convertir_ << btnConvertir_ << updownTarifa_ << btnTarifa_;
    return r;
}

void frmDocVentas::pestana_elegida(int pestana)
{
    if (pestana == PestanaUtiles && updownTarifa_->isEnabled())
        updownTarifa_->setFocus(Qt::TabFocusReason);
}

// ============================================================================ the type's policy

void frmDocVentas::prepara_documento()
{
    admite_tipos(tipos_ventana());
    VentanaVenta::prepara_documento();
    // The targets of the type, "Notas de Venta" only while serie B is on.
    convertir_->clear();
    convertir_->addItems(destinos_conversion(tipo().nombre, vp().ModoBActivo));
}

void frmDocVentas::limpia_propio()
{
    // The controls below are null until completa_cabecera has made them, hence the tests.
    VentanaVenta::limpia_propio();
    if (convertir_)
        convertir_->setCurrentIndex(0);
    if (updownTarifa_)
        updownTarifa_->setValue(1);
}

void frmDocVentas::documento_mostrado(const Documento& d)
{
    VentanaVenta::documento_mostrado(d);
    pon_servir();
}

void frmDocVentas::sin_documento()
{
    pon_servir();
}

void frmDocVentas::nuevo_empezado()
{
    // The base goes first, so that pon_servir reads the state it leaves behind.
    VentanaVenta::nuevo_empezado();
    pon_servir();
}

void frmDocVentas::pon_servir()
{
    if (!btnServir_)
        return;
    const bool hay = existe_ventana(VentanaServirPedidos);
    // Three conditions must hold: the fulfilment window is registered, a document number is shown,
    // and no new document is being entered. With order 120 shown the button is enabled; starting a
    // new one disables it. The type is not tested, since the button is hidden for the others.
    btnServir_->setEnabled(hay && numero_mostrado() != 0 && !Anadiendo());
    const QString pista = hay ? QStringLiteral("Sirve el pedido mostrado en la ventana de servir pedidos.")
                              : QStringLiteral("Sirve el pedido desde la ventana de servir pedidos, que aún no está disponible.");
    btnServir_->setToolTip(pista);
    btnServir_->setStatusTip(pista);
}

QString frmDocVentas::texto_sin_documento() const
{
    return sin_documento_fijo();
}

// ============================================================================ commands

void frmDocVentas::convierte()
{
    if (convertir_->currentText().isEmpty())
        return;
    convierte_registro(convertir_->currentText());
}

void frmDocVentas::cambia_tarifa()
{
    const QString titulo = windowTitle();
    // The text is read rather than value(), because an emptied spinner box still reports its last
    // number through value().
    const int tarifa = a_entero(texTarifa_->text());
    if (tarifa < 1 || tarifa > 9) {
        informa(QStringLiteral("La tarifa ha de estar entre 1 y 9."), titulo);
        return;
    }
    if (rechaza_sin_guardar())
        return;
    ModeloLineas& m = *gridArticulos()->modelo();
    QStringList codigos;
    // Rows of another type get an empty code instead of being skipped, so that list positions stay
    // equal to grid rows. With A1, a row of type 1 and A2, the codes are A1, empty, A2, and the
    // third price belongs to the third row.
    for (int f = 0; f < m.rowCount(); ++f)
        codigos << (m.tipo_fila(f) == 0 ? m.texto(f, columna_factura::Articulo) : QString());
    std::vector<std::optional<double>> precios;
    try {
        // The lookup finishes before the first line is written, so an ErrorTPV leaves the grid as
        // it was.
        precios = precios_tarifa(base_datos(), codigos, tarifa, en_pesetas() ? 1 : 2);
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return;
    }
    // The lines whose article exists take its price; the others keep theirs.
    bool cambiado = false;
    // The second bound keeps the index inside precios if it has fewer entries than the grid has
    // rows.
    for (int f = 0; f < m.rowCount() && f < int(precios.size()); ++f) {
        if (!precios[size_t(f)])
            continue;
        m.pon_valor_mostrado(f, columna_factura::Precio, *precios[size_t(f)]);
        cambiado = true;
    }
    // When no price was found the document is not marked as changed, and no message appears.
    if (!cambiado)
        return;
    marca_modificado();
    calcula_totales();
    informa(QStringLiteral("Tarifa actualizada."), titulo);
}

void frmDocVentas::sirve_pedido()
{
    // Tested here too, because the command is public and can be called without the button.
    if (!existe_ventana(VentanaServirPedidos) || numero_mostrado() == 0)
        return;
    ejecuta_comando([&] {
        QWidget* w = crea_ventana(VentanaServirPedidos);
        if (!w)
            return;
        // The members are written before the window is shown, so that it already has its type and
        // order number when it appears.
        escribe_miembros(w, {{QStringLiteral("NombreDocumento"), TipoPedidosClientes},
                             {QStringLiteral("CodigoBusqueda"), QString::number(numero_mostrado())}});
        ventana_principal()->muestra_hija(w);
    });
}

// ============================================================================ registry

void registra_ventana_documentos_venta()
{
    // The factory looks up the main window when it is called, so registering does not need it to
    // exist.
    registra_ventana(QStringLiteral("frmDocVentas"), [] { return new frmDocVentas(ventana_principal()); });
}

}  // namespace tpv
