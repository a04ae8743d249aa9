#include "documents/factura_venta.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "documents/dialogo_imprimir.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/conversiones.h"
#include "rules/formatos_impresion.h"
#include "rules/recibos_documento.h"
#include "rules/tesoreria.h"
#include "rules/tipos_documento.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/medidas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace tpv {

namespace {

// The header boxes the invoice's own policy reads, by their index.
enum Campo : int { Numero = 0, Fecha = 1, Cliente = 4, FormaDePago = 8 };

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

bool frmFacVentas::es_nota() const
{
    return tipo().nombre == TipoNotasVenta;
}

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
        auto* recibos = static_cast<QGridLayout*>(t->widget(3)->layout());
        auto* botonesRecibos = new QHBoxLayout;
        for (int i : {9, 10}) {
            auto* b = new QToolButton(t->widget(3));
            b->setObjectName(QStringLiteral("btnBuscar%1").arg(i));
            b->setText(i == 9 ? QStringLiteral("Ver") : QStringLiteral("Imprimir"));
            b->setFocusPolicy(Qt::NoFocus);
            pon_boton(i, b);
            botonesRecibos->addWidget(b);
        }
        botonesRecibos->addStretch(1);
        recibos->addLayout(botonesRecibos, 1, 0, 1, 2);
        connect(btnBuscar(9), &QToolButton::clicked, this, [this] { abre_recibo(); });
        connect(btnBuscar(10), &QToolButton::clicked, this, [this] { imprime_recibo(); });
    }
}

// ============================================================================ the invoice's policy

void frmFacVentas::limpia_propio()
{
    VentanaVenta::limpia_propio();
    if (facturado_)
        facturado_->clear();
    recibos_.clear();
    albaranes_.clear();
}

void frmFacVentas::muestra_documento(const Documento& d)
{
    const int moneda = moneda_documento(d.cabecera.moneda);
    pon_moneda(moneda);
    if (facturado_)
        facturado_->setText(d.cabecera.facturado ? campo(d.cabecera, QStringLiteral("Documento")).toString()
                                                 : QStringLiteral("NO FACTURADO"));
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
    pon_recibos(vista.recibos);
}

void frmFacVentas::pon_recibos(std::vector<FilaReciboFactura> recibos)
{
    recibos_ = std::move(recibos);
    std::vector<QStringList> filas;
    for (const FilaReciboFactura& r : recibos_)
        filas.push_back(r.textos());
    pon_filas(ListaRecibos, filas);
    suma_recibos();
}

void frmFacVentas::suma_recibos()
{
    const SumaRecibos s = tpv::suma_recibos(recibos_, a_doble(etiImportes(8)->text()), en_pesetas() ? 1 : 2);
    etiImportes(9)->setText(s.texto_suma);
    etiImportes(10)->setText(s.texto_pendiente);
}

void frmFacVentas::rellena_nuevo()
{
    VentanaVenta::rellena_nuevo();
    if (facturado_)
        facturado_->setText(QStringLiteral("NO FACTURADO"));
}

void frmFacVentas::calcula_vencimientos()
{
    // A new document shows the receipts its save will write; a stored one shows its own (an
    // edit that changes the total or the payment lays its pending ones out again when saved).
    if (!estado_.anadiendo()) {
        suma_recibos();
        return;
    }
    Documento d = documento_de_pantalla();
    d.tipo = tipo().nombre;
    d.cabecera.numero = a_largo(bdCampo(Numero)->text());
    d.cabecera.fecha = lee_fecha(bdCampo(Fecha)->text()).value_or(QDate::currentDate());
    d.cabecera.tercero = a_largo(bdCampo(Cliente)->text());
    pon_campo(d.cabecera, QStringLiteral("Forma de Pago"), a_largo(bdCampo(FormaDePago)->text()));
    std::vector<FilaReciboFactura> filas;
    try {
        for (const MovimientoTesoreria& m : plan_recibos(base_datos(), d, a_doble(etiImportes(8)->text())))
            filas.push_back(fila_recibo(m));
    } catch (const ErrorTPV&) {
        // The schedule cannot be read now: none is shown, the save still lays it out.
    }
    pon_recibos(std::move(filas));
}

// ============================================================================ keys

bool frmFacVentas::tecla_propia(QObject* objeto, QKeyEvent* e)
{
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        switch (e->key()) {
        case Qt::Key_F6:
            abre_recibo();
            return false;
        case Qt::Key_F7:
            abre_ticket();
            return false;
        case Qt::Key_F8:
            imprime_recibo();
            return false;
        default:
            break;
        }
    }
    return VentanaVenta::tecla_propia(objeto, e);
}

// ============================================================================ deleting

bool frmFacVentas::confirma_eliminacion()
{
    if (!VentanaVenta::confirma_eliminacion())
        return false;
    // The second answer only says whether the receipts go too; the document goes either way.
    eliminarRecibos_ = mensaje(es_nota() ? QStringLiteral("¿Desea eliminar también los cobros de la nota?")
                                         : QStringLiteral("¿Desea eliminar también los recibos de la factura?"),
                               Icono::Pregunta, Botones::SiNo, windowTitle()) == Respuesta::Si;
    return true;
}

std::optional<std::int32_t> frmFacVentas::elimina_documento(AlmacenDocumentos& almacen, std::int32_t numero)
{
    return almacen.elimina(numero, eliminarRecibos_);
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
    const QString ventana = indice == ListaRecibos ? QStringLiteral("frmRecibosPagos") : QStringLiteral("frmTicketVentas");
    // A window this program does not have yet opens nothing.
    if (!existe_ventana(ventana))
        return;
    abre_ficha(ventana, clave, indice == ListaRecibos ? tipo().tabla_tesoreria : QString::fromLatin1(TipoTickets));
}

void frmFacVentas::abre_recibo()
{
    const QString clave = fila_elegida(ListaRecibos);
    if (!clave.isEmpty())
        abre_fila(ListaRecibos, clave);
}

void frmFacVentas::abre_ticket()
{
    const QString clave = fila_elegida(ListaTickets);
    if (!clave.isEmpty())
        abre_fila(ListaTickets, clave);
}

void frmFacVentas::imprime_recibo()
{
    if (numero_filas(ListaRecibos) == 0)
        return;
    QStringList entradas;
    try {
        entradas = entradas_formatos(base_datos(), tipo().tabla_tesoreria);
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return;
    }
    if (entradas.isEmpty())
        return;
    const QString titulo = windowTitle();
    if (estado_.anadiendo()) {
        informa(texto_sin_documento(), titulo);
        return;
    }
    if (pregunta_guardar())
        return;
    const QString recibo = fila_elegida(ListaRecibos);
    ejecuta_comando([&] {
        imprime_documentos(this, tipo().tabla_tesoreria, codigo_de_lista(entradas.first()), entradas.first(), recibo);
    });
}

// ============================================================================ registry

void registra_ventana_facturas()
{
    registra_ventana(QStringLiteral("frmFacVentas"), [] { return new frmFacVentas(ventana_principal()); });
}

}  // namespace tpv
