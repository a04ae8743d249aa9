/*
 * Adapts the shared purchase window to two document types by overriding the base's hooks. Building
 * the header adds a target list and a button to the tools tab, preparing a document refills that
 * list for the current type, and clearing the form puts it back on its first target. A click on
 * the button hands the chosen target's name to the base, which does the conversion; the wording of
 * one refusal is replaced here.
 */
#include "documents/documentos_compra.h"

#include "base/error.h"
#include "documents/marco_convertir.h"
#include "rules/operaciones/conversion.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

namespace tpv {

namespace {

// The tab of tools.
constexpr int PestanaUtiles = 2;

// The two types of the window, in the order of their help pages (5001, 5002).
const QStringList& tipos_ventana()
{
    static const QStringList t{TipoPedidosProveedores, TipoAlbaranesCompra};
    return t;
}

}  // namespace

frmDocCompras::frmDocCompras(QWidget* padre) : VentanaCompra(descripcion_documentos_compra, TipoPedidosProveedores, padre)
{
    // The window opens on the last document; a new one is started only when asked for.
    PrimeraVez = false;
}

frmDocCompras::~frmDocCompras() = default;

QCheckBox* frmDocCompras::chkFacturado() const
{
    return verificacion(0);
}

// ============================================================================ construction

void frmDocCompras::construida()
{
    // property() gives an invalid QVariant while no page has been set, so a page the opener gave
    // is kept.
    VentanaCompra::construida();
    // The help page of the type, also when the window was not opened from the menu.
    if (!property("HelpContextID").isValid())
        setProperty("HelpContextID", 5001 + int(tipos_ventana().indexOf(tipo().nombre)));
    connect(tabFichero(), &QTabWidget::currentChanged, this, [this](int i) { pestana_elegida(i); });
}

void frmDocCompras::completa_cabecera(QGridLayout* g)
{
    VentanaCompra::completa_cabecera(g);
    QWidget* hoja = tabFichero()->widget(PestanaUtiles);
    // The cast is unchecked: the page at PestanaUtiles must exist and have a QGridLayout.
    auto* utiles = static_cast<QGridLayout*>(hoja->layout());
    // The caption is fixed here, so the type has to be chosen before the header is built.
    const MarcoConvertir m = crea_marco_convertir(
        hoja, tipo().nombre == TipoAlbaranesCompra ? QStringLiteral("Registrar") : QStringLiteral("Convertir"),
        {QStringLiteral("Esta opción convierte el documento actual en el seleccionado de la lista."), QString()});
    convertir_ = m.destinos;
    btnConvertir_ = m.boton;
    connect(btnConvertir_, &QPushButton::clicked, this, [this] { convierte(); });
    utiles->addWidget(m.marco, 0, 0);
    utiles->setColumnStretch(0, 1);
    // Column 1 and row 1 stay empty; their stretch keeps the frame in the left half, at the top.
    utiles->setColumnStretch(1, 1);
    utiles->setRowStretch(1, 1);
}

QList<QWidget*> frmDocCompras::controles_documento() const
{
    QList<QWidget*> r = VentanaCompra::controles_documento();
    r << convertir_ << btnConvertir_;
    return r;
}

void frmDocCompras::pestana_elegida(int pestana)
{
    if (pestana == PestanaUtiles && convertir_->isEnabled())
        convertir_->setFocus(Qt::TabFocusReason);
}

// ============================================================================ the type's policy

void frmDocCompras::prepara_documento()
{
    admite_tipos(tipos_ventana());
    VentanaCompra::prepara_documento();
    // addItems appends, so without the clear a second preparation would list the targets twice.
    convertir_->clear();
    convertir_->addItems(destinos_conversion(tipo().nombre, false));
}

void frmDocCompras::limpia_propio()
{
    VentanaCompra::limpia_propio();
    // The list is null until completa_cabecera has made it.
    if (convertir_)
        convertir_->setCurrentIndex(0);
}

QString frmDocCompras::texto_rechazo_conversion(const ErrorTPV& e) const
{
    // A delivery note registered already, in this window's words.
    if (e.numero() == ErrorConversionFacturado)
        return QStringLiteral("Imposible registrar un albarán de compra ya registrado.");
    return VentanaCompra::texto_rechazo_conversion(e);
}

// ============================================================================ commands

void frmDocCompras::convierte()
{
    // A type without targets leaves the list without current text, and nothing is converted.
    if (convertir_->currentText().isEmpty())
        return;
    convierte_registro(convertir_->currentText());
}

// ============================================================================ registry

void registra_ventana_documentos_compra()
{
    // The main window is looked up when the lambda runs, not at registration.
    registra_ventana(QStringLiteral("frmDocCompras"), [] { return new frmDocCompras(ventana_principal()); });
}

}  // namespace tpv
