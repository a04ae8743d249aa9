// The order fulfilment windows as document windows: the side's party description of its order
// type, without the commands that would store or browse the order itself (the save asked for is
// the serving), with the order's lines beside the proposal (`gridPedido`), the main button's
// command on Ctrl+G and the order number's hint; Ctrl+S stays the command table's "salir". The
// receiving side's lines carry the job "Obra" of the order lines in a twelfth column.

#include "documents/descripcion_compra.h"
#include "documents/descripcion_venta.h"
#include "documents/lineas_compra.h"
#include "documents/servir_pedidos.h"
#include "rules/documentos/tipos_documento.h"

#include <algorithm>

namespace tpv {

namespace {

// The hint of the order number among the window's hints.
constexpr int PistaPedido = 30;

// What serving keeps of the party window's commands: the refresh (the order read again), help,
// leaving and the two line commands.
void ajusta_descripcion(DescripcionDocumento& d, const LadoServir& lado)
{
    const QStringList quedan{QStringLiteral("actualizar"), QStringLiteral("ayuda"), QStringLiteral("salir"),
                             QStringLiteral("nuevo artículo"), QStringLiteral("suprimir artículo")};
    std::erase_if(d.comandos, [&](const FilaComando& c) { return !quedan.contains(QString::fromUtf8(c.clave)); });
    d.comandos.insert(d.comandos.begin(), FilaComando{"servir", "", "", {TeclaComando::con(Qt::Key_G, Qt::ControlModifier)},
                                                      [](VentanaDocumento& v) { v.guarda_registro(); }});
    // The order number's search is the window's own (`btnBuscar(0)`, F4).
    for (CasillaDocumento& c : d.casillas)
        if (c.indice == d.casilla_numero)
            c.pista = PistaPedido;
    d.pistas.push_back({.indice = PistaPedido, .texto = [](const VentanaDocumento&) { return QStringLiteral("  F4 Buscar Pedido "); }});
    // The window's own buttons stand beside the order: it has no toolbar.
    d.barra.clear();
    d.sin_documento.clear();
    d.pistas_barra.clear();
    d.filas = {{.indice = 0,
                .nombre = QStringLiteral("gridPedido"),
                // A 13-digit barcode and the bold captions whole with the default font.
                .columnas = {{QStringLiteral("Artículo"), 115},
                             {QStringLiteral("Descripción"), 240},
                             {QStringLiteral("Talla"), 50},
                             {QStringLiteral("Color"), 50},
                             {QStringLiteral("Pedido"), 75, true},
                             {QStringLiteral("Servido"), 75, true},
                             {QStringLiteral("Pendiente"), 85, true}},
                .lugar = lugar_tercero::aparte(lugar_tercero::Generales)}};
    (void)lado;
}

}  // namespace

const LadoServir& lado_servir()
{
    static const LadoServir l{QStringLiteral("frmServirPedidos"),
                              QStringLiteral("Servir Pedidos de Clientes"),
                              TipoPedidosClientes,
                              {TipoAlbaranesVenta, TipoFacturasVenta},
                              QStringLiteral("Servir en:"),
                              QStringLiteral("comServir"),
                              QStringLiteral("&Servir Pedido"),
                              QStringLiteral("btnServir")};
    return l;
}

const LadoServir& lado_recibir()
{
    static const LadoServir l{QStringLiteral("frmRecibirPedidos"),
                              QStringLiteral("Recibir Pedidos a Proveedores"),
                              TipoPedidosProveedores,
                              {TipoAlbaranesCompra, TipoFacturasCompra},
                              QStringLiteral("Recibir en:"),
                              QStringLiteral("comRecibir"),
                              QStringLiteral("&Recibir Pedido"),
                              QStringLiteral("btnRecibir")};
    return l;
}

const DescripcionDocumento& descripcion_servir_pedidos(const QString&)
{
    static const DescripcionDocumento d = [] {
        const LadoServir& lado = lado_servir();
        DescripcionDocumento r = descripcion_venta(lado.ventana, {.tipo = lado.tipo_pedido,
                                                                  .singular = singular_documento(lado.tipo_pedido),
                                                                  .rotulo_numero = QStringLiteral("Nº Pedido:"),
                                                                  .cuarta = {QStringLiteral("&Pedido"), {}}});
        ajusta_descripcion(r, lado);
        return r;
    }();
    return d;
}

const DescripcionDocumento& descripcion_recibir_pedidos(const QString&)
{
    static const DescripcionDocumento d = [] {
        const LadoServir& lado = lado_recibir();
        DescripcionDocumento r = descripcion_compra(lado.ventana, {.tipo = lado.tipo_pedido,
                                                                   .rotulo_numero = QStringLiteral("Nº Pedido:"),
                                                                   .rotulo_su_numero = QStringLiteral("Su Num. Pedido:"),
                                                                   .campo_su_numero = QStringLiteral("Su Pedido"),
                                                                   .tercera = {QStringLiteral("&Pedido"), {}}});
        ajusta_descripcion(r, lado);
        r.columnas = [](VentanaDocumento&) { return politica_lineas_recepcion(); };
        return r;
    }();
    return d;
}

}  // namespace tpv
