#include "documents/factura_venta.h"

#include "base/variables.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/codigos.h"
#include "shell/medidas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>

namespace tpv {

namespace {

// The list of the tickets a closing invoice took in (the receipts are list 0).
constexpr int ListaTickets = 1;

}  // namespace

// ============================================================================ construction

frmFacVentas::frmFacVentas(QWidget* padre) : VentanaFactura<VentanaVenta>(descripcion_factura, TipoFacturasVenta, padre)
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
    // "NO FACTURADO" beside the commercial data; the receipts on the fourth tab.
    pon_pestanas_factura(1, 3, 5, 3, suma_recibos);
}

void frmFacVentas::vista_mostrada(const VistaFactura& vista)
{
    std::vector<QStringList> tickets;
    for (const FilaTicketFactura& t : vista.tickets)
        tickets.push_back({t.numero, t.fecha, t.total});
    pon_filas(ListaTickets, tickets);
}

// ============================================================================ keys and tickets

bool frmFacVentas::tecla_propia(QObject* objeto, QKeyEvent* e)
{
    if (e->key() == Qt::Key_F7 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        abre_ticket();
        return false;
    }
    return VentanaFactura<VentanaVenta>::tecla_propia(objeto, e);
}

void frmFacVentas::abre_fila(int indice, const QString& clave)
{
    if (indice != ListaTickets) {
        VentanaFactura<VentanaVenta>::abre_fila(indice, clave);
        return;
    }
    // A window this program does not have yet opens nothing.
    const QString ventana = QStringLiteral("frmTicketVentas");
    if (existe_ventana(ventana))
        abre_ficha(ventana, clave, QString::fromLatin1(TipoTickets));
}

void frmFacVentas::abre_ticket()
{
    const QString clave = fila_elegida(ListaTickets);
    if (!clave.isEmpty())
        abre_fila(ListaTickets, clave);
}

// ============================================================================ registry

void registra_ventana_facturas()
{
    registra_ventana(QStringLiteral("frmFacVentas"), [] { return new frmFacVentas(ventana_principal()); });
}

}  // namespace tpv
