/*
 * Gives the shared party window its sales behaviour: a commission box, the customer's tariff in
 * line pricing, and offers that follow the document's date. The commission enters the invoice
 * rules through totales_pantalla and its amount returns through muestra_totales_propios. Both run
 * inside calcula_totales, so neither may call it.
 */
#include "documents/ventana_venta.h"

#include "documents/cargador_lineas.h"
#include "rules/numeros/conversiones.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace tpv {

namespace {

// The customer's own header box.
constexpr int Comision = 7;

}  // namespace

VentanaVenta::VentanaVenta(DescripcionesDocumento descripciones, const QString& nombre, QWidget* padre)
    : VentanaTercero(descripciones, nombre, ConfiguracionCabecera{}, padre)
{
}

VentanaVenta::~VentanaVenta() = default;

VentanaTercero::EntradaTercero VentanaVenta::crea_entrada()
{
    // The invoice's line entry: prices without tax, offers on the document's date.
    return entrada_de(new EntradaFactura(rejilla_, this));
}

void VentanaVenta::completa_cabecera(QGridLayout* generales)
{
    VentanaTercero::completa_cabecera(generales);
    if (QTabWidget* t = tabFichero()) {
        // The casts are unchecked: tabs 1 and 2 must exist and be laid out by a QGridLayout.
        static_cast<QGridLayout*>(t->widget(1)->layout())->setColumnStretch(7, 1);
        static_cast<QGridLayout*>(t->widget(2)->layout())->setColumnStretch(6, 1);
    }
}

void VentanaVenta::completa_totales(QHBoxLayout* h, QGridLayout* totales)
{
    VentanaTercero::completa_totales(h, totales);
    // The commission amount in the other currency, beside it on the commercial tab (the
    // other-currency labels are made with the totals panel).
    if (QTabWidget* t = tabFichero()) {
        auto* comision = new QHBoxLayout;
        for (QWidget* w : std::initializer_list<QWidget*>{etiEuro(9), picEuro(9), picPts(9)})
            comision->addWidget(w);
        static_cast<QGridLayout*>(t->widget(1)->layout())->addLayout(comision, 1, 6);
    }
}

// ============================================================================ the customer

int VentanaVenta::TarifaCliente() const
{
    return controlador().tarifa();
}

int VentanaVenta::GrupoDescuentoCliente() const
{
    return int(controlador().grupo_descuento());
}

QString VentanaVenta::ImpuestosCliente() const
{
    return controlador().impuestos();
}

ParteLinea VentanaVenta::parte_linea() const
{
    // Replaces the shared layer's fixed tariff 1 with the customer's own; pon_parte picks this up
    // through the virtual call.
    return {TarifaCliente(), GrupoDescuentoCliente(), ImpuestosCliente()};
}

void VentanaVenta::fecha_lineas(const QDate& fecha)
{
    // Offers run on the document's date.
    cargador()->pon_fecha(fecha);
}

// ============================================================================ totals

TotalesFactura VentanaVenta::totales_pantalla(CabeceraTotales c, const std::vector<FilaFactura>& filas) const
{
    // The header came by value, so adding the commission leaves the caller's copy untouched.
    c.comision = a_doble(bdCampo(Comision)->text());
    // Only the exact text "Total" sets the flag; any other choice in the list leaves it false.
    c.comision_total = lista(0)->currentText() == QStringLiteral("Total");
    return calcula_totales_factura(tipo().nombre, filas, c, albaranes_incluidos());
}

void VentanaVenta::muestra_totales_propios(const TotalesFactura& t)
{
    etiImportes(0)->setText(t.texto_comision);
    etiEuro(9)->setText(t.comision_otra_moneda);
}

bool VentanaVenta::casilla_dejada(int indice)
{
    // Commission is handled before the shared rules, which would hand an index they do not know to
    // the controller.
    if (indice != Comision)
        return VentanaTercero::casilla_dejada(indice);
    QLineEdit* c = bdCampo(indice);
    if (!c->text().isEmpty())
        c->setText(formatea(QVariant(a_doble(c->text())), Descuento));
    // Needed even when the box was emptied, so the commission amount on screen follows it.
    calcula_totales();
    return true;
}

}  // namespace tpv
