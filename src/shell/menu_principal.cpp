/*
 * Holds the fixed data the main window's menu bar and toolbar are made from, as four read-only
 * tables and no behaviour. The string name in a menu row ties them together: child rows give it as
 * their parent, toolbar rows give it as the entry they stand for, and the two name lists pick out
 * groups of entries by it. Nothing checks these references, so a renamed entry has to be changed
 * in each table that mentions it. Every table is a local static built at the first call of its
 * function and shared by reference, so the functions can be called in any order.
 */
#include "shell/menu_principal.h"

namespace tpv {

// Values are matched to columns by position, and the four flags in a row are plain bools, so two
// swapped ones still compile. Each parent stands in an earlier row than its children, as
// mnuFicGenerales does before mnuFicFamilias, so a single pass from the top finds the parent
// already read; a new row has to keep that. Worked row: mnuVenNotas belongs to mnuVentas, names
// the window frmFacVentas with NombreDocumento set to "Notas de Venta", has help 0, is not modal,
// has the hourglass and serie B flags on, is not hidden and has guard -1.
const std::vector<EntradaMenu>& entradas_menu()
{
    // name, caption, parent, window, members, help, modal, hourglass, serie B, hidden, guard, shortcut
    static const std::vector<EntradaMenu> t{
        {QStringLiteral("mnuEmpresa"), QStringLiteral("&Empresa"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuEmpSeleccion"), QStringLiteral("&Selección de Empresa"), QStringLiteral("mnuEmpresa"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicEmpresas"), QStringLiteral("Datos &Empresa"), QStringLiteral("mnuEmpresa"), QStringLiteral("frmEmpresas"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuEmpCrearNueva"), QStringLiteral("Crear &Nueva Empresa"), QStringLiteral("mnuEmpresa"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuEmpEliminar"), QStringLiteral("Eli&minar Empresa"), QStringLiteral("mnuEmpresa"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuEmpSepara1"), QStringLiteral("-"), QStringLiteral("mnuEmpresa"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicCopiasSeguridad"), QStringLiteral("&Copias de Seguridad"), QStringLiteral("mnuEmpresa"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuEmpSepara2"), QStringLiteral("-"), QStringLiteral("mnuEmpresa"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicSalir"), QStringLiteral("&Salir"), QStringLiteral("mnuEmpresa"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("Ctrl+S")},
        {QStringLiteral("mnuFichero"), QStringLiteral("&Fichero"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicArticulos"), QStringLiteral("&Artículos"), QStringLiteral("mnuFichero"), QStringLiteral("frmArticulos"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicClientes"), QStringLiteral("&Clientes"), QStringLiteral("mnuFichero"), QStringLiteral("frmClientes"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicProveedores"), QStringLiteral("&Proveedores"), QStringLiteral("mnuFichero"), QStringLiteral("frmProveedores"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicDependientes"), QStringLiteral("&Dependientes"), QStringLiteral("mnuFichero"), QStringLiteral("frmDependientes"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicRepresentantes"), QStringLiteral("&Representantes"), QStringLiteral("mnuFichero"), QStringLiteral("frmRepresentantes"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicSepara2"), QStringLiteral("-"), QStringLiteral("mnuFichero"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicGenerales"), QStringLiteral("Ficheros &Generales"), QStringLiteral("mnuFichero"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicFamilias"), QStringLiteral("&Familias de Artículos"), QStringLiteral("mnuFicGenerales"), QStringLiteral("frmFamilias"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicOfertas"), QStringLiteral("&Ofertas"), QStringLiteral("mnuFicGenerales"), QStringLiteral("frmOfertas"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicFormasPago"), QStringLiteral("Formas de &Pago"), QStringLiteral("mnuFicGenerales"), QStringLiteral("frmFormasPago"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicTiposImpuestos"), QStringLiteral("&Tipos de Impuestos"), QStringLiteral("mnuFicGenerales"), QStringLiteral("frmTiposImpuestos"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicZonas"), QStringLiteral("&Zonas"), QStringLiteral("mnuFicGenerales"), QStringLiteral("frmZonas"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicTablaDescuentos"), QStringLiteral("&Tabla de Descuentos"), QStringLiteral("mnuFicGenerales"), QStringLiteral("frmTablaDescuentos"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVentas"), QStringLiteral("&Ventas"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenTickets"), QStringLiteral("&Tickets"), QStringLiteral("mnuVentas"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenPresupuestos"), QStringLiteral("&Presupuestos"), QStringLiteral("mnuVentas"), QStringLiteral("frmDocVentas"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Presupuestos de Venta"))}}, 4001, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenProForma"), QStringLiteral("Facturas Pr&oForma"), QStringLiteral("mnuVentas"), QStringLiteral("frmDocVentas"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Facturas ProForma"))}}, 4002, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenPedidos"), QStringLiteral("P&edidos de Clientes"), QStringLiteral("mnuVentas"), QStringLiteral("frmDocVentas"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Pedidos de Clientes"))}}, 4003, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenServirPedidos"), QStringLiteral("&Servir Pedidos de Clientes"), QStringLiteral("mnuVentas"), QStringLiteral("frmServirPedidos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Pedidos de Clientes"))}}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenAlbaranes"), QStringLiteral("&Albaranes"), QStringLiteral("mnuVentas"), QStringLiteral("frmDocVentas"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Albaranes de Venta"))}}, 4004, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenSepara1"), QStringLiteral("-"), QStringLiteral("mnuVentas"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenFacTicket"), QStringLiteral("Facturar un Tic&ket"), QStringLiteral("mnuVentas"), QStringLiteral("frmFacturarTicket"), {}, 0, false, false, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenFacturas"), QStringLiteral("&Facturación Directa"), QStringLiteral("mnuVentas"), QStringLiteral("frmFacVentas"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Facturas de Venta"))}}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenFacCliente"), QStringLiteral("Facturar un &cliente"), QStringLiteral("mnuVentas"), QStringLiteral("frmFacturarCliente"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Facturas de Venta"))}}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenFacGeneral"), QStringLiteral("Facturación &General"), QStringLiteral("mnuVentas"), QStringLiteral("frmFacturarTodo"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Facturas de Venta"))}}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenSepara2"), QStringLiteral("-"), QStringLiteral("mnuVentas"), QStringLiteral(""), {}, 0, false, true, true, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenNotas"), QStringLiteral("&Notas de Venta"), QStringLiteral("mnuVentas"), QStringLiteral("frmFacVentas"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Notas de Venta"))}}, 0, false, true, true, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenNotasAlbaranes"), QStringLiteral("Generar Notas de Venta con Albaranes"), QStringLiteral("mnuVentas"), QStringLiteral("frmFacturarCliente"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Notas de Venta"))}}, 0, false, true, true, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuCompras"), QStringLiteral("&Compras"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuComPedidos"), QStringLiteral("&Pedidos a Proveedores"), QStringLiteral("mnuCompras"), QStringLiteral("frmDocCompras"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Pedidos a Proveedores"))}}, 5001, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuComRecibirPedidos"), QStringLiteral("R&ecibir Pedidos de Proveedores"), QStringLiteral("mnuCompras"), QStringLiteral("frmRecibirPedidos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Pedidos a Proveedores"))}}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuComAlbaranes"), QStringLiteral("&Albaranes de Compra"), QStringLiteral("mnuCompras"), QStringLiteral("frmDocCompras"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Albaranes de Compra"))}}, 5002, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuComSepara1"), QStringLiteral("-"), QStringLiteral("mnuCompras"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuComFacturas"), QStringLiteral("&Facturas de Compra"), QStringLiteral("mnuCompras"), QStringLiteral("frmFacCompras"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Facturas de Compra"))}}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuComRegistrar"), QStringLiteral("&Registrar Albaranes de Compra"), QStringLiteral("mnuCompras"), QStringLiteral("frmFacturarProveedor"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Facturas de Compra"))}}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuComSepara2"), QStringLiteral("-"), QStringLiteral("mnuCompras"), QStringLiteral(""), {}, 0, false, true, true, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuComNotas"), QStringLiteral("&Notas de Compra"), QStringLiteral("mnuCompras"), QStringLiteral("frmFacCompras"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Notas de Compra"))}}, 0, false, true, true, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuTesoreria"), QStringLiteral("&Tesorería"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicCajas"), QStringLiteral("&Cajas"), QStringLiteral("mnuTesoreria"), QStringLiteral("frmCajas"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuTesSepara1"), QStringLiteral("-"), QStringLiteral("mnuTesoreria"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicRecibos"), QStringLiteral("&Recibos de Clientes"), QStringLiteral("mnuTesoreria"), QStringLiteral("frmRecibosPagos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Recibos de Clientes"))}}, 6002, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicIngresos"), QStringLiteral("&Ingresos"), QStringLiteral("mnuTesoreria"), QStringLiteral("frmIngresosGastos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Ingresos"))}}, 6003, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicCobrosNotas"), QStringLiteral("Cobros de Notas de &Venta"), QStringLiteral("mnuTesoreria"), QStringLiteral("frmRecibosPagos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Cobros de Notas de Venta"))}}, 0, false, true, true, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuTesSepara2"), QStringLiteral("-"), QStringLiteral("mnuTesoreria"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicPagosProveedores"), QStringLiteral("&Pagos a Proveedores"), QStringLiteral("mnuTesoreria"), QStringLiteral("frmRecibosPagos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Pagos a Proveedores"))}}, 6005, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicPagosRepresentantes"), QStringLiteral("Pago&s a Representantes"), QStringLiteral("mnuTesoreria"), QStringLiteral("frmRecibosPagos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Pagos a Representantes"))}}, 6006, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicPagosDependientes"), QStringLiteral("Pagos a &Dependientes"), QStringLiteral("mnuTesoreria"), QStringLiteral("frmRecibosPagos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Pagos a Dependientes"))}}, 6007, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicGastos"), QStringLiteral("&Gastos"), QStringLiteral("mnuTesoreria"), QStringLiteral("frmIngresosGastos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Gastos"))}}, 6008, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuFicPagosNotas"), QStringLiteral("Pagos de &Notas de Compra"), QStringLiteral("mnuTesoreria"), QStringLiteral("frmRecibosPagos"), {{QStringLiteral("NombreDocumento"), QVariant(QStringLiteral("Pagos de Notas de Compra"))}}, 0, false, true, true, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuListados"), QStringLiteral("&Listados"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuLisVentas"), QStringLiteral("&Ventas"), QStringLiteral("mnuListados"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuLisNotasVenta"), QStringLiteral("&Notas de Venta"), QStringLiteral("mnuLisVentas"), QStringLiteral("frmListados"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Cabecera Notas de Venta"))}, {QStringLiteral("tabla2"), QVariant(QStringLiteral("Notas de Venta"))}}, 0, false, true, true, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuLisCompras"), QStringLiteral("&Compras"), QStringLiteral("mnuListados"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuLisNotasCompra"), QStringLiteral("&Notas de Compra"), QStringLiteral("mnuLisCompras"), QStringLiteral("frmListados"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Cabecera Notas de Compra"))}, {QStringLiteral("tabla2"), QVariant(QStringLiteral("Notas de Compra"))}}, 0, false, true, true, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuLisTesoreria"), QStringLiteral("&Tesorería"), QStringLiteral("mnuListados"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuLisCobrosNotas"), QStringLiteral("Cobros de Notas de &Venta"), QStringLiteral("mnuLisTesoreria"), QStringLiteral("frmListados"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Cobros de Notas de Venta"))}}, 0, false, true, true, false, 1, QStringLiteral("")},
        {QStringLiteral("mnuLisPagosNotas"), QStringLiteral("Pagos de &Notas de Compra"), QStringLiteral("mnuLisTesoreria"), QStringLiteral("frmListados"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Pagos de Notas de Compra"))}}, 0, false, true, true, false, 1, QStringLiteral("")},
        {QStringLiteral("mnuInformes"), QStringLiteral("&Informes"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuInfVentas"), QStringLiteral("&Ventas"), QStringLiteral("mnuInformes"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuInfVenBenNotas"), QStringLiteral("Beneficio obtenido en Notas de Venta"), QStringLiteral("mnuInfVentas"), QStringLiteral("frmListados"), {}, 0, false, true, true, false, 2, QStringLiteral("")},
        {QStringLiteral("mnuUtilidades"), QStringLiteral("&Utilidades"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiModificaciones"), QStringLiteral("&Modificaciones"), QStringLiteral("mnuUtilidades"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiModArticulos"), QStringLiteral("Modificar &Artículos"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral("frmModificar"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Articulos"))}}, 0, false, true, false, false, 2, QStringLiteral("")},
        {QStringLiteral("mnuUtiModClientes"), QStringLiteral("Modificar &Clientes"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral("frmModificar"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Clientes"))}}, 0, false, true, false, false, 2, QStringLiteral("")},
        {QStringLiteral("mnuUtiModProveedores"), QStringLiteral("Modificar &Proveedores"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral("frmModificar"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Proveedores"))}}, 0, false, true, false, false, 2, QStringLiteral("")},
        {QStringLiteral("mnuUtiModRepresentantes"), QStringLiteral("Modificar &Representantes"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral("frmModificar"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Representantes"))}}, 0, false, true, false, false, 2, QStringLiteral("")},
        {QStringLiteral("mnuUtiModSepara1"), QStringLiteral("-"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiModTarifas"), QStringLiteral("Modificar &Tarifas de Precios de Artículos"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral("frmModificar"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Articulos"))}, {QStringLiteral("modelo"), QVariant(9001)}}, 0, false, true, false, false, 2, QStringLiteral("")},
        {QStringLiteral("mnuUtiModBeneficios"), QStringLiteral("Ajustar Precios de Artículos según &Beneficio"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral("frmModificar"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Articulos"))}, {QStringLiteral("modelo"), QVariant(9005)}}, 0, false, true, false, false, 2, QStringLiteral("")},
        {QStringLiteral("mnuUtiModCompuestos"), QStringLiteral("Aj&ustar Precios de Artículos Compuestos según componentes"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral("frmModificar"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Articulos"))}, {QStringLiteral("modelo"), QVariant(9002)}}, 0, false, true, false, false, 2, QStringLiteral("")},
        {QStringLiteral("mnuUtiModSepara2"), QStringLiteral("-"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiModMantenimiento"), QStringLiteral("&Mantenimiento de Stock y Precios de Artículos"), QStringLiteral("mnuUtiModificaciones"), QStringLiteral("frmArticulosMantenimiento"), {}, 0, true, false, false, false, 2, QStringLiteral("")},
        {QStringLiteral("mnuUtiSepara1"), QStringLiteral("-"), QStringLiteral("mnuUtilidades"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiFormatosImpresion"), QStringLiteral("&Formatos de Impresión de Documentos"), QStringLiteral("mnuUtilidades"), QStringLiteral("frmFormatosImpresion"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiTelefonos"), QStringLiteral("&Telefonos"), QStringLiteral("mnuUtilidades"), QStringLiteral("frmTelefonos"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiAgenda"), QStringLiteral("&Agenda"), QStringLiteral("mnuUtilidades"), QStringLiteral("frmUtiAgenda"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiCalculadora"), QStringLiteral("&Calculadora"), QStringLiteral("mnuUtilidades"), QStringLiteral("frmUtiCalculadora"), {}, 0, false, false, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiImportacionDatos"), QStringLiteral("&Importación de Datos de otras Empresas"), QStringLiteral("mnuUtilidades"), QStringLiteral("frmImportacionDatos"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiEmisionRecibos"), QStringLiteral("&Emisión de Recibos para Banco según norma 19"), QStringLiteral("mnuUtilidades"), QStringLiteral("frmEtiquetas"), {{QStringLiteral("tabla"), QVariant(QStringLiteral("Recibos de Clientes"))}}, 0, false, false, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiEnlaceContaplus"), QStringLiteral("E&nlace a ContaPlus"), QStringLiteral("mnuUtilidades"), QStringLiteral("frmEnlaceContaplus"), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuHerReparar"), QStringLiteral("&Reparar Base de Datos"), QStringLiteral("mnuUtilidades"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiSepara4"), QStringLiteral("-"), QStringLiteral("mnuUtilidades"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiDispositivos"), QStringLiteral("&Dipositivos"), QStringLiteral("mnuUtilidades"), QStringLiteral("frmOpcionesTPV"), {}, 0, true, false, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuUtiOpcionesGenerales"), QStringLiteral("&Opciones Generales"), QStringLiteral("mnuUtilidades"), QStringLiteral("frmOpcionesGenerales"), {}, 0, false, false, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVentana"), QStringLiteral("Venta&na"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenCascada"), QStringLiteral("&Cascada"), QStringLiteral("mnuVentana"), QStringLiteral(""), {}, 0, false, true, false, true, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenMosaicoHorizontal"), QStringLiteral("Mosaico &horizontal"), QStringLiteral("mnuVentana"), QStringLiteral(""), {}, 0, false, true, false, true, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenMosaicoVertical"), QStringLiteral("Mosaico &vertical"), QStringLiteral("mnuVentana"), QStringLiteral(""), {}, 0, false, true, false, true, -1, QStringLiteral("")},
        {QStringLiteral("mnuVenOrganizar"), QStringLiteral("&Cerrar todas"), QStringLiteral("mnuVentana"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuAyuda"), QStringLiteral("&Ayuda"), QStringLiteral(""), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuAyuContenido"), QStringLiteral("&Contenido ..."), QStringLiteral("mnuAyuda"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuAyuBuscar"), QStringLiteral("&Buscar ..."), QStringLiteral("mnuAyuda"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuAyuSepara1"), QStringLiteral("-"), QStringLiteral("mnuAyuda"), QStringLiteral(""), {}, 0, false, true, false, false, -1, QStringLiteral("")},
        {QStringLiteral("mnuAyuAcerca"), QStringLiteral("&Acerca de"), QStringLiteral("mnuAyuda"), QStringLiteral(""), {}, 0, false, false, false, false, -1, QStringLiteral("")},
    };
    // The same vector is returned each time, so references to its rows hold until the statics are
    // destroyed at exit. Several rows share one window and differ just in the members:
    // frmFacVentas gets "Facturas de Venta" from mnuVenFacturas and "Notas de Venta" from
    // mnuVenNotas, and frmModificar gets the extra integer modelo 9001, 9005 or 9002 from three
    // rows. Guard is -1 except for 1 on mnuLisCobrosNotas and mnuLisPagosNotas, and 2 on
    // mnuInfVenBenNotas and on the eight rows of mnuUtiModificaciones that are not separators. The
    // two modal rows, mnuUtiModMantenimiento and mnuUtiDispositivos, both have the hourglass off.
    return t;
}

// A button holds no window or members of its own; its third field names a row of entradas_menu(),
// and what the button stands for is read from there. The row "calculadora" names
// mnuUtiCalculadora, whose menu row gives the window frmUtiCalculadora with the hourglass off.
// That keeps the toolbar and the menu in agreement when a window or its members change, but it
// also means that removing or renaming a menu row leaves its button pointing at a name that is no
// longer found. All the names used here exist in the menu table, and none of them belongs to serie
// B.
const std::vector<BotonHerramienta>& botones_herramientas()
{
    // Order is meaningful, since the rows run in the same sequence as the menus: company, files,
    // sales, purchases, treasury, utilities, then help and exit. Of the 28 rows, 20 name a menu
    // entry; the other eight have no text in any field and stand at both ends and between the
    // groups. Code that walks the table has to pass over those eight before looking up an entry,
    // and an index into the table is not the number of a button: "articulos" is at index 3 but is
    // the second button. Adding a row shifts every index after it.
    static const std::vector<BotonHerramienta> t{
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("empresas"), QStringLiteral("Datos de Empresa"), QStringLiteral("mnuFicEmpresas"), QStringLiteral("Datos de Empresa.")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("articulos"), QStringLiteral("Artículos"), QStringLiteral("mnuFicArticulos"), QStringLiteral("Fichero de Artículos.")},
        {QStringLiteral("clientes"), QStringLiteral("Clientes"), QStringLiteral("mnuFicClientes"), QStringLiteral("Fichero de Clientes.")},
        {QStringLiteral("proveedores"), QStringLiteral("Proveedores"), QStringLiteral("mnuFicProveedores"), QStringLiteral("Fichero de Proveedores.")},
        {QStringLiteral("dependientes"), QStringLiteral("Dependientes"), QStringLiteral("mnuFicDependientes"), QStringLiteral("Fichero de Dependientes.")},
        {QStringLiteral("representantes"), QStringLiteral("Representantes"), QStringLiteral("mnuFicRepresentantes"), QStringLiteral("Fichero de Representantes.")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("ticketsventa"), QStringLiteral("Tickets de Venta"), QStringLiteral("mnuVenTickets"), QStringLiteral("Tickets de Venta.")},
        {QStringLiteral("presupuestosventa"), QStringLiteral("Presupuestos de Venta"), QStringLiteral("mnuVenPresupuestos"), QStringLiteral("Presupuestos de Venta.")},
        {QStringLiteral("albaranesventa"), QStringLiteral("Albaranes de Venta"), QStringLiteral("mnuVenAlbaranes"), QStringLiteral("Albaranes de Venta.")},
        {QStringLiteral("facturasventa"), QStringLiteral("Facturas de Venta"), QStringLiteral("mnuVenFacturas"), QStringLiteral("Facturas de Venta.")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("albaranescompra"), QStringLiteral("Albaranes de Compra"), QStringLiteral("mnuComAlbaranes"), QStringLiteral("Albaranes de Compra.")},
        {QStringLiteral("facturascompra"), QStringLiteral("Facturas de Compra"), QStringLiteral("mnuComFacturas"), QStringLiteral("Facturas de Compra.")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("cajas"), QStringLiteral("Cajas"), QStringLiteral("mnuFicCajas"), QStringLiteral("Cajas.")},
        {QStringLiteral("recibosclientes"), QStringLiteral("Recibos de Clientes"), QStringLiteral("mnuFicRecibos"), QStringLiteral("Recibos de Clientes.")},
        {QStringLiteral("pagosproveedores"), QStringLiteral("Pagos a Proveedores"), QStringLiteral("mnuFicPagosProveedores"), QStringLiteral("Pagos a Proveedores.")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("telefonos"), QStringLiteral("Telefonos"), QStringLiteral("mnuUtiTelefonos"), QStringLiteral("Teléfonos.")},
        {QStringLiteral("agenda"), QStringLiteral("Agenda"), QStringLiteral("mnuUtiAgenda"), QStringLiteral("Agenda.")},
        {QStringLiteral("calculadora"), QStringLiteral("Calculadora"), QStringLiteral("mnuUtiCalculadora"), QStringLiteral("Calculadora.")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("ayuda"), QStringLiteral("Ayuda (F1)"), QStringLiteral("mnuAyuContenido"), QStringLiteral("Ayuda.")},
        {QStringLiteral("salir"), QStringLiteral("Salir (Ctrl+S)"), QStringLiteral("mnuFicSalir"), QStringLiteral("Termina la ejecución del programa.")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
    };
    // The reference is to the one shared vector, which is const, so a caller that wants to change
    // a button's state has to do so on its own widget and not here. The texts are copies and not
    // taken from the menu rows, so they need changing by hand along with them: the "salir" row
    // shows Ctrl+S because the mnuFicSalir row carries that shortcut, and altering the key in the
    // menu table would leave the old one in the button's text. The captions also differ on purpose
    // of place, "Facturas de Venta" here against "&Facturación Directa" in the menu.
    return t;
}

// Names the entries that depend on a company being open, as what is left out shows: mnuEmpresa
// itself and, within it, mnuEmpSeleccion, mnuEmpCrearNueva, mnuEmpEliminar and mnuFicSalir. Those
// are the ways to choose, create or delete a company and to leave the program, so they have to
// stay out of this list, or an operator with no company would have no way forward. The function
// gives just the names; it neither tests whether a company is open nor changes an entry, which is
// left to its callers.
const QStringList& entradas_sin_empresa()
{
    // For nine of the ten top menus the parent alone is listed, and its children are covered
    // through it: mnuVenTickets is not here, but its parent mnuVentas is. Inside mnuEmpresa the
    // rule is the other way round, with four of its rows named one by one because the menu has to
    // remain usable. Both of its separators are among the four, so they go together with the rows
    // they set apart. A new top menu that needs a company has to be added here by name, and so
    // does a new row of mnuEmpresa; a new row under mnuVentas does not.
    static const QStringList t{
        QStringLiteral("mnuFicEmpresas"), QStringLiteral("mnuEmpSepara1"), QStringLiteral("mnuFicCopiasSeguridad"),
        QStringLiteral("mnuEmpSepara2"),  QStringLiteral("mnuFichero"),    QStringLiteral("mnuVentas"),
        QStringLiteral("mnuCompras"),     QStringLiteral("mnuTesoreria"),  QStringLiteral("mnuListados"),
        QStringLiteral("mnuInformes"),    QStringLiteral("mnuUtilidades"), QStringLiteral("mnuVentana"),
        QStringLiteral("mnuAyuda"),       QStringLiteral("toolAlquiler")};
    // The list has 14 names with no duplicates, and their order carries no rule, so a caller can
    // test membership or walk the list. The last one, toolAlquiler, is not a row of
    // entradas_menu() and is not named in botones_herramientas(), so a caller that looks each name
    // up in those tables has to accept finding nothing for it. The names are compared as ordinary
    // strings, where upper and lower case count: mnuventas would not match mnuVentas. The
    // reference stays valid after the call because the list is static.
    return t;
}

// Names the same 12 entries whose serie B flag is true in entradas_menu(), so the group is written
// down twice: as a column for code that already holds a row, and as a list for code that works by
// name. Neither is derived from the other and nothing compares them, so an entry that joins or
// leaves the group has to be changed in both places. If just the flag of mnuComNotas were cleared,
// code using the list would still treat it as serie B while code using the column would not.
const QStringList& entradas_serie_b()
{
    // Two separators belong to the group, mnuVenSepara2 and mnuComSepara2, because the rows that
    // follow them in their menus are all serie B; left out, each would remain as a line at the
    // foot of its menu with nothing below it. Treasury needs none: mnuFicCobrosNotas comes just
    // before mnuTesSepara2 and mnuFicPagosNotas is the last row, so without them that separator
    // still stands between mnuFicIngresos and mnuFicPagosProveedores. A serie B row added after a
    // separator of its own needs that separator listed here too.
    static const QStringList t{
        QStringLiteral("mnuFicCobrosNotas"), QStringLiteral("mnuFicPagosNotas"),  QStringLiteral("mnuVenSepara2"),
        QStringLiteral("mnuVenNotas"),       QStringLiteral("mnuVenNotasAlbaranes"), QStringLiteral("mnuComSepara2"),
        QStringLiteral("mnuComNotas"),       QStringLiteral("mnuLisNotasVenta"),  QStringLiteral("mnuLisNotasCompra"),
        QStringLiteral("mnuLisCobrosNotas"), QStringLiteral("mnuLisPagosNotas"),  QStringLiteral("mnuInfVenBenNotas")};
    // Order here is not that of the menu, as the two treasury entries come first, so nothing
    // should pair these names with menu rows by position. Parents are not listed even where serie
    // B accounts for all their rows in entradas_menu(): mnuLisVentas, mnuLisCompras and
    // mnuInfVentas have one child each and mnuLisTesoreria has two, all of them in this list. Code
    // that takes the group away therefore leaves those four submenus without a row from the table,
    // and has to deal with them separately if an empty submenu is not wanted.
    return t;
}

}  // namespace tpv
