#include "documents/factura_venta.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "documents/pestana_recibos.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/conversiones.h"
#include "rules/tipos_documento.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/medidas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace tpv {

namespace {

// The lists of rows.
enum Filas : int { ListaRecibos = 0, ListaTickets = 1 };

}  // namespace

// ============================================================================ construction

frmFacVentas::frmFacVentas(QWidget* padre) : VentanaVenta(descripcion_factura, TipoFacturasVenta, padre)
{
    // The window opens on the last document; a new one is started only when asked for.
    PrimeraVez = false;
}

frmFacVentas::~frmFacVentas() = default;

bool frmFacVentas::disponible() const
{
    // The notes exist only for serie B.
    return !tipo().serie_b || vp().ModoBActivo;
}

void frmFacVentas::completa_cabecera(QGridLayout* g)
{
    VentanaVenta::completa_cabecera(g);
    // The tickets of a cash-close invoice, beside the general data, with the button that opens
    // the chosen one.
    if (QTreeView* tickets = lista_filas(ListaTickets)) {
        QWidget* hoja = g->parentWidget();
        auto* rotulo_tickets = rotulo(QStringLiteral("Tickets:"), hoja);
        rotulo_tickets->setObjectName(QStringLiteral("etiTickets"));
        rotulo_tickets->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        auto* abrir = new QToolButton(hoja);
        abrir->setObjectName(QStringLiteral("btnBuscar1"));
        abrir->setText(QStringLiteral("..."));
        abrir->setFocusPolicy(Qt::NoFocus);
        pon_boton(1, abrir);
        connect(abrir, &QToolButton::clicked, this, [this] { abre_ticket(); });
        tickets->setMaximumHeight(px(1500));
        g->addWidget(rotulo_tickets, 0, 7);
        g->addWidget(abrir, 0, 8, Qt::AlignRight);
        g->addWidget(tickets, 1, 7, 3, 2);
    }
    // The mark of a document converted or sent to the accounts.
    if (QTabWidget* t = tabFichero()) {
        auto* comerciales = static_cast<QGridLayout*>(t->widget(1)->layout());
        facturado_ = valor(t->widget(1), QStringLiteral("etiFacturado"), Qt::AlignCenter);
        facturado_->setMinimumWidth(px(2400));
        comerciales->addWidget(facturado_, 3, 5, 1, 2);

        // The receipts: open the chosen one, print it.
        recibos_ = std::make_unique<PestanaRecibos>(*this, ListaRecibos, tpv::suma_recibos,
                                                    [this] { return texto_sin_documento(); });
        const auto [ver, imprimir] =
            recibos_->pon_botones(t->widget(3), static_cast<QGridLayout*>(t->widget(3)->layout()), 1);
        pon_boton(9, ver);
        pon_boton(10, imprimir);
    }
}

double frmFacVentas::total() const
{
    return a_doble(etiImportes(8)->text());
}

int frmFacVentas::moneda_pantalla() const
{
    return en_pesetas() ? 1 : 2;
}

// ============================================================================ the invoice's policy

void frmFacVentas::limpia_propio()
{
    VentanaVenta::limpia_propio();
    if (facturado_)
        facturado_->clear();
    if (recibos_)
        recibos_->limpia();
    albaranes_.clear();
}

void frmFacVentas::muestra_documento(const Documento& d)
{
    const int moneda = moneda_documento(d.cabecera.moneda);
    pon_moneda(moneda);
    if (facturado_)
        facturado_->setText(texto_facturado(d.cabecera));
    VistaFactura vista;
    try {
        vista = vista_factura(base_datos(), d);
    } catch (const ErrorTPV& e) {
        // The delivery notes, tickets or receipts cannot be read now: the lines as stored.
        informa_error(e);
        for (const LineaDocumento& l : d.lineas)
            vista.filas.push_back({TipoFilaFactura::Linea, 0, l});
    }
    albaranes_ = vista.albaranes;
    muestra_filas(vista.filas, moneda, !d.lineas.empty());
    std::vector<QStringList> tickets;
    for (const FilaTicketFactura& t : vista.tickets)
        tickets.push_back({t.numero, t.fecha, t.total});
    pon_filas(ListaTickets, tickets);
    // The stored receipts, whatever the payment method would give now.
    recibos_->muestra(vista.recibos, total(), moneda);
}

void frmFacVentas::rellena_nuevo()
{
    VentanaVenta::rellena_nuevo();
    if (facturado_)
        facturado_->setText(texto_facturado({}));
}

void frmFacVentas::calcula_vencimientos()
{
    // A new document shows the receipts its save will write; a stored one shows its own (an
    // edit that changes the total or the payment lays its pending ones out again when saved).
    if (!estado_.anadiendo())
        recibos_->suma(total(), moneda_pantalla());
    else
        recibos_->propone(documento_de_pantalla(), total(), moneda_pantalla());
}

// ============================================================================ keys

bool frmFacVentas::tecla_propia(QObject* objeto, QKeyEvent* e)
{
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (e->key() == Qt::Key_F7) {
            abre_ticket();
            return false;
        }
        if (recibos_->tecla(e))
            return false;
    }
    return VentanaVenta::tecla_propia(objeto, e);
}

// ============================================================================ deleting

bool frmFacVentas::confirma_eliminacion()
{
    if (!VentanaVenta::confirma_eliminacion())
        return false;
    recibos_->pregunta_eliminar();
    return true;
}

std::optional<std::int32_t> frmFacVentas::elimina_documento(AlmacenDocumentos& almacen, std::int32_t numero)
{
    return almacen.elimina(numero, recibos_->eliminar_recibos());
}

ResultadoGuardado frmFacVentas::guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool nuevo,
                                                 const std::optional<Documento>& leido)
{
    // A new document writes the schedule shown; an edited one lays its pending receipts out again.
    OpcionesGuardado opciones;
    opciones.recibos = RecibosGuardado::Plazos;
    return almacen.guarda(documento, nuevo, opciones, QDateTime::currentDateTime(), leido);
}

// ============================================================================ receipts and tickets

void frmFacVentas::abre_fila(int indice, const QString& clave)
{
    if (indice == ListaRecibos) {
        recibos_->abre(clave);
        return;
    }
    // A window this program does not have yet opens nothing.
    const QString ventana = QStringLiteral("frmTicketVentas");
    if (existe_ventana(ventana))
        abre_ficha(ventana, clave, QString::fromLatin1(TipoTickets));
}

void frmFacVentas::abre_recibo()
{
    recibos_->abre_elegido();
}

void frmFacVentas::abre_ticket()
{
    const QString clave = fila_elegida(ListaTickets);
    if (!clave.isEmpty())
        abre_fila(ListaTickets, clave);
}

void frmFacVentas::imprime_recibo()
{
    recibos_->imprime_elegido();
}

// ============================================================================ registry

void registra_ventana_facturas()
{
    registra_ventana(QStringLiteral("frmFacVentas"), [] { return new frmFacVentas(ventana_principal()); });
}

}  // namespace tpv
