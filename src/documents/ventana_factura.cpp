#include "documents/ventana_factura.h"

#include "base/error.h"
#include "data/conexion.h"
#include "documents/ventana_compra.h"
#include "documents/ventana_venta.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "shell/medidas.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace tpv {

template <class Lado>
VentanaFactura<Lado>::~VentanaFactura() = default;

template <class Lado>
void VentanaFactura<Lado>::pon_pestanas_factura(int comerciales, int fila, int columna, int recibos, SumaDeRecibos suma)
{
    QTabWidget* t = this->tabFichero();
    if (!t)
        return;
    // The mark of a document converted or sent to the accounts.
    facturado_ = Lado::valor(t->widget(comerciales), QStringLiteral("etiFacturado"), Qt::AlignCenter);
    facturado_->setMinimumWidth(px(2400));
    // One line high, however much room its row has.
    facturado_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    static_cast<QGridLayout*>(t->widget(comerciales)->layout())->addWidget(facturado_, fila, columna, 1, 2);

    // The receipts: open the chosen one, print it.
    // A receipt of a document being entered is refused in the document's own words ("ninguna
    // factura"), whatever the side says of the document's print.
    recibos_ = std::make_unique<PestanaRecibos>(*this, ListaRecibos, std::move(suma),
                                                [this] { return this->VentanaDocumento::texto_sin_documento(); });
    const auto [ver, imprimir] = recibos_->pon_botones(t->widget(recibos), static_cast<QGridLayout*>(t->widget(recibos)->layout()), 1);
    this->pon_boton(9, ver);
    this->pon_boton(10, imprimir);
}

template <class Lado>
double VentanaFactura<Lado>::total() const
{
    return a_doble(this->etiImportes(8)->text());
}

template <class Lado>
int VentanaFactura<Lado>::moneda() const
{
    return this->en_pesetas() ? 1 : 2;
}

template <class Lado>
void VentanaFactura<Lado>::limpia_propio()
{
    Lado::limpia_propio();
    if (facturado_)
        facturado_->clear();
    if (recibos_)
        recibos_->limpia();
    recibos_leidos_.reset();
    albaranes_.clear();
}

template <class Lado>
void VentanaFactura<Lado>::muestra_documento(const Documento& d)
{
    const int en = moneda_documento(d.cabecera.moneda);
    this->pon_moneda(en);
    if (facturado_)
        facturado_->setText(texto_facturado(d.cabecera));
    VistaFactura vista;
    recibos_leidos_.reset();
    try {
        vista = vista_factura(base_datos(), d);
        recibos_leidos_ = vista.movimientos;
    } catch (const ErrorTPV& e) {
        // The delivery notes, tickets or receipts cannot be read now: the lines as stored.
        informa_error(e);
        for (const LineaDocumento& l : d.lineas)
            vista.filas.push_back({TipoFilaFactura::Linea, 0, l});
    }
    albaranes_ = vista.albaranes;
    this->muestra_filas(vista.filas, en, !d.lineas.empty());
    vista_mostrada(vista);
    // The stored receipts, whatever the payment method would give now.
    if (recibos_)
        recibos_->muestra(vista.recibos, total(), en);
}

template <class Lado>
void VentanaFactura<Lado>::rellena_nuevo()
{
    Lado::rellena_nuevo();
    if (facturado_)
        facturado_->setText(texto_facturado({}));
}

template <class Lado>
void VentanaFactura<Lado>::totales_calculados()
{
    if (!recibos_)
        return;
    // A new document shows the receipts its save will write; a stored one shows its own.
    if (this->Anadiendo())
        recibos_->propone(this->documento_de_pantalla(), total(), moneda());
    else
        recibos_->suma(total(), moneda());
}

template <class Lado>
bool VentanaFactura<Lado>::tecla_propia(QObject* objeto, QKeyEvent* e)
{
    if (recibos_ && recibos_->tecla(e))
        return false;
    return Lado::tecla_propia(objeto, e);
}

template <class Lado>
bool VentanaFactura<Lado>::confirma_eliminacion()
{
    if (!Lado::confirma_eliminacion())
        return false;
    if (recibos_)
        recibos_->pregunta_eliminar();
    return true;
}

template <class Lado>
std::optional<std::int32_t> VentanaFactura<Lado>::elimina_documento(AlmacenDocumentos& almacen, std::int32_t numero)
{
    return almacen.elimina(numero, recibos_ && recibos_->eliminar_recibos(), recibos_leidos_);
}

template <class Lado>
ResultadoGuardado VentanaFactura<Lado>::guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool nuevo,
                                                        const std::optional<Documento>& leido)
{
    // A new document writes the schedule shown; an edited one lays its pending receipts out again.
    OpcionesGuardado opciones;
    opciones.recibos = RecibosGuardado::Plazos;
    return almacen.guarda(documento, nuevo, opciones, QDateTime::currentDateTime(), leido);
}

template <class Lado>
void VentanaFactura<Lado>::abre_fila(int indice, const QString& clave)
{
    if (indice == ListaRecibos && recibos_)
        recibos_->abre(clave);
    else
        Lado::abre_fila(indice, clave);
}

template <class Lado>
void VentanaFactura<Lado>::abre_recibo()
{
    if (recibos_)
        recibos_->abre_elegido();
}

template <class Lado>
void VentanaFactura<Lado>::imprime_recibo()
{
    if (recibos_)
        recibos_->imprime_elegido();
}

template class VentanaFactura<VentanaVenta>;
template class VentanaFactura<VentanaCompra>;

}  // namespace tpv
