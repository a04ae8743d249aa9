#include "documents/servir_pedidos.h"

#include "platform/dialogos.h"
#include "documents/rejilla_lineas.h"
#include "rules/conversiones.h"
#include "rules/tipos_documento.h"
#include "shell/formularios.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>

namespace tpv {

template <class Lado>
VentanaServir<Lado>::VentanaServir(const LadoServir& lado, DescripcionesDocumento descripciones, QWidget* padre)
    : Lado(descripciones, lado.tipo_pedido, padre), lado_(lado)
{
    // The window opens on the side's last order, or on the one its opener names.
    this->PrimeraVez = false;
}

// ============================================================================ construction

template <class Lado>
void VentanaServir<Lado>::construida()
{
    Lado::construida();
    this->toolFichero()->hide();
}

template <class Lado>
void VentanaServir<Lado>::completa_cabecera(QGridLayout* g)
{
    Lado::completa_cabecera(g);
    QWidget* hoja = g->parentWidget();
    const int fila = g->rowCount();
    g->addWidget(VentanaDocumento::rotulo(lado_.rotulo_destino, hoja), fila, 0);
    destino_ = new QComboBox(hoja);
    destino_->setObjectName(lado_.nombre_destino);
    g->addWidget(destino_, fila, 1, 1, 2);

    auto* botones = new QHBoxLayout;
    servir_ = new QPushButton(lado_.boton, hoja);
    servir_->setObjectName(lado_.nombre_boton);
    salir_ = new QPushButton(QStringLiteral("Salir"), hoja);
    salir_->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(servir_);
    botones->addWidget(salir_);
    botones->addStretch(1);
    g->addLayout(botones, fila, 3, 1, 3);
    QObject::connect(servir_, &QPushButton::clicked, this, [this] { guarda_registro(); });
    QObject::connect(salir_, &QPushButton::clicked, this, [this] { this->salir(); });

    // The order as stored, read-only: it takes the focus only by a click.
    QTreeView* pedido = gridPedido();
    pedido->setParent(hoja);
    pedido->setFocusPolicy(Qt::ClickFocus);
    g->addWidget(pedido, fila + 1, 0, 1, g->columnCount());
}

template <class Lado>
QList<QWidget*> VentanaServir<Lado>::controles_documento() const
{
    QList<QWidget*> r = Lado::controles_documento();
    r << destino_ << servir_;
    return r;
}

// ============================================================================ the policy

template <class Lado>
void VentanaServir<Lado>::prepara_documento()
{
    this->admite_tipos({lado_.tipo_pedido});
    Lado::prepara_documento();
    destino_->clear();
    for (const QString& t : lado_.destinos)
        destino_->addItem(singular_documento(t), t);
    destino_->setCurrentIndex(0);
}

template <class Lado>
void VentanaServir<Lado>::documento_mostrado(const Documento& documento)
{
    Lado::documento_mostrado(documento);
    std::vector<QStringList> filas;
    filas.reserve(documento.lineas.size());
    for (const LineaDocumento& l : documento.lineas)
        filas.push_back({l.articulo, l.descripcion, l.talla, l.color, formatea(l.cantidad, Cantidades), QString(), QString()});
    this->pon_filas(0, filas);
}

template <class Lado>
void VentanaServir<Lado>::limpia_propio()
{
    Lado::limpia_propio();
    if (destino_)
        destino_->setCurrentIndex(0);
    this->pon_filas(0, {});
}

// ============================================================================ commands

template <class Lado>
bool VentanaServir<Lado>::guarda_registro()
{
    sirve();
    return false;
}

template <class Lado>
void VentanaServir<Lado>::sirve()
{
    // Until serving is given its rules, nothing of the order is written from here.
    informa(QStringLiteral("El servicio de pedidos aún no está disponible."), this->windowTitle());
}

template class VentanaServir<VentanaVenta>;
template class VentanaServir<VentanaCompra>;

// ============================================================================ registry

void registra_ventanas_servir_pedidos()
{
    registra_ventana(lado_servir().ventana,
                     [] { return new frmServirPedidos(lado_servir(), descripcion_servir_pedidos, ventana_principal()); });
    registra_ventana(lado_recibir().ventana,
                     [] { return new frmRecibirPedidos(lado_recibir(), descripcion_recibir_pedidos, ventana_principal()); });
}

}  // namespace tpv
