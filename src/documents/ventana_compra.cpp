/*
 * Adapts the common party window to purchases: the party is a supplier, and line entry, discounts
 * and totals follow the purchase rules. The header configuration goes to the base constructor, and
 * the overrides then supply the purchase parts where the base window asks for them. The supplier's
 * discount group and tax regime are not stored here but read from the controller at each call.
 */
#include "documents/ventana_compra.h"

#include "documents/lineas_compra.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/totales_compra.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace tpv {

namespace {

// Index of the box with the supplier's code. The header configuration and `parte_selector` both
// rely on it, so it must match the box in the window's descriptions.
constexpr int Proveedor = 4;

// The -1 entries say that a purchase has no box for a representative or a postal code.
ConfiguracionCabecera cabecera_proveedor()
{
    ConfiguracionCabecera c;
    c.casilla_tercero = Proveedor;
    c.tabla_tercero = QStringLiteral("Proveedores");
    c.titulo_aviso = QStringLiteral("Proveedor ");
    c.quien_riesgo = QStringLiteral("proveedor");
    c.casilla_representante = -1;
    c.casilla_codigo_postal = -1;
    return c;
}

}  // namespace

VentanaCompra::VentanaCompra(DescripcionesDocumento descripciones, const QString& nombre, QWidget* padre)
    : VentanaTercero(descripciones, nombre, cabecera_proveedor(), padre)
{
}

VentanaCompra::~VentanaCompra() = default;

VentanaTercero::EntradaTercero VentanaCompra::crea_entrada()
{
    // The purchase line entry: the last purchase price, the minimum purchase, supplier
    // references.
    return entrada_de(new EntradaCompra(rejilla_, this));
}

int VentanaCompra::GrupoDescuento() const
{
    return int(controlador().grupo_descuento());
}

QString VentanaCompra::ImpuestosProveedor() const
{
    return controlador().impuestos();
}

ParteSelector VentanaCompra::parte_selector() const
{
    // The discounts of the supplier's group, read from "Proveedores".
    return parte_selector_compra(a_largo(bdCampo(Proveedor)->text()), ImpuestosProveedor());
}

TotalesFactura VentanaCompra::totales_pantalla(CabeceraTotales c, const std::vector<FilaFactura>& filas) const
{
    return calcula_totales_compra(tipo().nombre, filas, c, albaranes_incluidos());
}

void VentanaCompra::completa_cabecera(QGridLayout* generales)
{
    VentanaTercero::completa_cabecera(generales);
    // The cast is unchecked: where there are tabs, the second one must exist and be laid out as a
    // grid. Windows without tabs skip this.
    if (QTabWidget* t = tabFichero())
        static_cast<QGridLayout*>(t->widget(1)->layout())->setColumnStretch(6, 1);
}

void VentanaCompra::etiquetas_documento()
{
    // Either call returning true stops the command. The number is looked at only afterwards, and 0
    // means there is no document to label.
    if (rechaza_impresion() || pregunta_guardar())
        return;
    if (numero_mostrado() == 0)
        return;
    // The article-label window comes with the labels; until then the command says so rather
    // than doing nothing.
    if (!existe_ventana(VentanaEtiquetasArticulos)) {
        informa(QStringLiteral("Las etiquetas de los artículos de un documento se imprimen desde la ventana de "
                               "etiquetas de artículos, que aún no está disponible."),
                windowTitle());
        return;
    }
    ejecuta_comando([&] {
        QWidget* w = crea_ventana(VentanaEtiquetasArticulos);
        if (!w)
            return;
        // The window is told its table, document type and number by member name before it is
        // shown, so renaming those members there means changing these strings too.
        escribe_miembros(w, {{QStringLiteral("tabla"), QStringLiteral("Articulos")},
                             {QStringLiteral("NombreDocumento"), tipo().nombre},
                             {QStringLiteral("NumeroDocumento"), numero_mostrado()}});
        ventana_principal()->muestra_hija(w);
    });
}

}  // namespace tpv
