#include "documents/descripcion_venta.h"

#include "documents/lineas_factura.h"
#include "documents/ventana_venta.h"
#include "rules/conversiones.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace tpv {

namespace {

BusquedaCasilla busca(const char* tabla, const char* nombre, int etiqueta)
{
    return {QString::fromUtf8(tabla), QStringLiteral("Codigo"), QString::fromUtf8(nombre), etiqueta};
}

}  // namespace

DescripcionDocumento descripcion_venta(const QString& ventana, const DatosVenta& datos)
{
    using namespace lugar_venta;
    const auto ctrl = [](Qt::Key k) { return TeclaComando::con(k, Qt::ControlModifier); };
    const auto sola = [](Qt::Key k) { return TeclaComando::sola(k); };

    DescripcionDocumento d;
    d.ventana = ventana;
    d.titulo = datos.tipo;
    d.tipo = datos.tipo;
    d.singular = datos.singular;
    d.textos = datos.textos;
    d.nivel_acceso = 2;
    d.panel = QStringLiteral("PanelMensaje");
    d.ancho = 1180;
    d.alto = 740;

    d.pestanas = {
        {QStringLiteral("Datos &Generales"), {0, 1}},
        {QStringLiteral("Datos &Comerciales"), {6}},
        {QStringLiteral("Datos de &Envío"), {11}},
        datos.cuarta,
    };

    const std::optional<FiltroTeclas> texto;
    const auto digitos = FiltroTeclas::Digitos;
    d.casilla_numero = 0;
    d.casillas = {
        {.indice = 0, .etiqueta = datos.rotulo_numero, .campo = QStringLiteral("Numero"), .ancho = 90,
         .lugar = en(Generales, 0, 1), .obligatoria = true, .solo_alta = true, .teclas = digitos},
        {.indice = 1, .etiqueta = QStringLiteral("Fecha:"), .campo = QStringLiteral("Fecha"), .ancho = 90,
         .lugar = en(Generales, 0, 3), .obligatoria = true, .teclas = texto, .fecha = true},
        {.indice = 4, .etiqueta = QStringLiteral("Cliente:"), .campo = QStringLiteral("Cliente"), .ancho = 80,
         .lugar = en(Generales, 1, 1), .busqueda = busca("Clientes", "Razon Social", 4), .obligatoria = true,
         .teclas = digitos, .pista = 4},
        {.indice = 5, .etiqueta = QStringLiteral("Observaciones:"), .campo = QStringLiteral("Observaciones"), .ancho = 520,
         .lugar = en(Generales, 2, 1, 5), .teclas = texto},
        {.indice = 6, .etiqueta = QStringLiteral("Representante:"), .campo = QStringLiteral("Representante"), .ancho = 80,
         .lugar = en(Comerciales, 0, 1), .busqueda = busca("Representantes", "Nombre", 6), .teclas = digitos, .pista = 6},
        {.indice = 7, .etiqueta = QStringLiteral("Comisión:"), .campo = QStringLiteral("Comision"), .ancho = 80,
         .lugar = en(Comerciales, 1, 1), .derecha = true, .formato = Descuento},
        {.indice = 8, .etiqueta = QStringLiteral("Forma de Pago:"), .campo = QStringLiteral("Forma de Pago"), .ancho = 80,
         .lugar = en(Comerciales, 2, 1), .busqueda = busca("Formas de Pago", "Nombre", 8), .teclas = digitos, .pista = 8},
        {.indice = 9, .etiqueta = QStringLiteral("F. Caducidad:"), .campo = QStringLiteral("Fecha Caducidad"), .ancho = 90,
         .lugar = en(Comerciales, 3, 1), .teclas = texto, .fecha = true},
        {.indice = 10, .etiqueta = QStringLiteral("Realizado por:"), .campo = QStringLiteral("Realizado por"), .ancho = 260,
         .lugar = en(Comerciales, 3, 3), .teclas = texto},
        {.indice = 11, .etiqueta = QStringLiteral("Razón Social:"), .campo = QStringLiteral("Razon Social"), .ancho = 420,
         .lugar = en(Envio, 0, 1, 3), .teclas = texto},
        {.indice = 12, .etiqueta = QStringLiteral("Domicilio:"), .campo = QStringLiteral("Domicilio"), .ancho = 420,
         .lugar = en(Envio, 1, 1, 3), .teclas = texto},
        {.indice = 13, .etiqueta = QStringLiteral("Cod. Postal:"), .campo = QStringLiteral("Codigo Postal"), .ancho = 70,
         .lugar = en(Envio, 2, 1), .teclas = digitos, .formato = CodigoPostal},
        {.indice = 14, .etiqueta = QStringLiteral("Población:"), .campo = QStringLiteral("Poblacion"), .ancho = 220,
         .lugar = en(Envio, 2, 3), .teclas = texto},
        {.indice = 15, .etiqueta = QStringLiteral("Provincia:"), .campo = QStringLiteral("Provincia"), .ancho = 220,
         .lugar = en(Envio, 3, 1), .teclas = texto},
        {.indice = 16, .etiqueta = QStringLiteral("Pais:"), .campo = QStringLiteral("Pais"), .ancho = 220,
         .lugar = en(Envio, 3, 3), .teclas = texto},
        {.indice = 17, .etiqueta = QStringLiteral("Telefono:"), .campo = QStringLiteral("Telefono"), .ancho = 160,
         .lugar = en(Envio, 4, 1), .teclas = texto},
        {.indice = 18, .etiqueta = QStringLiteral("Notas:"), .campo = QStringLiteral("Notas"), .ancho = 420,
         .lugar = en(Envio, 5, 1, 3), .teclas = texto},
        {.indice = 19, .etiqueta = QStringLiteral("Transportista:"), .campo = QStringLiteral("Transportista"), .ancho = 220,
         .lugar = en(Envio, 4, 3), .teclas = texto},
        {.indice = 20, .etiqueta = QStringLiteral("% Dto. P. Pago:"), .campo = QStringLiteral("Descuento PP"), .ancho = 70,
         .lugar = totales(2, 1), .derecha = true, .formato = Descuento},
        {.indice = 21, .etiqueta = QStringLiteral("Gastos:"), .campo = QStringLiteral("Gastos"), .ancho = 110,
         .lugar = totales(1, 3), .derecha = true, .formato = Euros},
        {.indice = 22, .etiqueta = QStringLiteral("Portes:"), .campo = QStringLiteral("Portes"), .ancho = 110,
         .lugar = totales(2, 3), .derecha = true, .formato = Euros},
    };
    d.listas = {
        {.indice = 0, .nombre = QStringLiteral("comAplicar"), .campo = QStringLiteral("Aplicar Comision"),
         .opciones = {QStringLiteral("Total"), QStringLiteral("Base Imponible")}, .lugar = en(Comerciales, 1, 3),
         .rotulo = QStringLiteral("%. Aplicar comisión sobre:")},
        // A stored carriage other than "D" (empty too) shows "Pagados".
        {.indice = 1, .nombre = QStringLiteral("comPortes"), .campo = QStringLiteral("Tipo Portes"),
         .opciones = {QStringLiteral("Debidos"), QStringLiteral("Pagados")}, .lugar = en(Envio, 0, 5),
         .valores = {QStringLiteral("D"), QStringLiteral("P")}, .si_falta = 1, .rotulo = QStringLiteral("Portes:")},
    };
    d.nombres = {
        {.indice = 1, .rotulo = QStringLiteral("Moneda:"), .lugar = en(Generales, 0, 5)},
        {.indice = 4, .lugar = en(Generales, 1, 2, 4)},
        {.indice = 6, .lugar = en(Comerciales, 0, 2, 4)},
        {.indice = 8, .lugar = en(Comerciales, 2, 2, 4)},
    };
    d.totales = {
        {.indice = 0, .rotulo = QStringLiteral("Importe:"), .lugar = en(Comerciales, 1, 5)},
        {.indice = 1, .rotulo = QStringLiteral("Suma Bruto:"), .lugar = totales(0, 1)},
        {.indice = 2, .rotulo = QStringLiteral("Dtos. Lineales:"), .lugar = totales(1, 1)},
        {.indice = 3, .lugar = totales(2, 1)},
        {.indice = 4, .rotulo = QStringLiteral("Suma Neto:"), .lugar = totales(3, 1)},
        {.indice = 5, .rotulo = QStringLiteral("Sumas:"), .lugar = totales(0, 3)},
        {.indice = 6, .lugar = totales(0, 3)},
        {.indice = 7, .lugar = totales(0, 3)},
        {.indice = 8, .rotulo = QStringLiteral("TOTAL:"), .lugar = totales(3, 3)},
    };
    d.total = 8;
    d.otra_moneda = {{.indice = 8}, {.indice = 9}};

    d.columnas = [](VentanaDocumento&) { return politica_lineas_factura(); };
    d.columna_estirada = columna_factura::Descripcion;

    d.comandos = {
        {"guardar", "Guardar", "Guardar (Ctrl+G)", {ctrl(Qt::Key_G)}, [](VentanaDocumento& v) { v.guarda_registro(); }},
        {"cancelar", "Cancelar", "Cancelar (Ctrl+C)", {ctrl(Qt::Key_C)}, [](VentanaDocumento& v) { v.cancela_registro(); }},
        {"añadir", "Añadir", "Añadir (Ctrl+D)", {ctrl(Qt::Key_D)}, [](VentanaDocumento& v) { v.nuevo_registro(); }},
        {"eliminar", "Eliminar", "Eliminar (Ctrl+M)", {ctrl(Qt::Key_M)}, [](VentanaDocumento& v) { v.elimina_registro(); }},
    };
    pon_comandos_navegacion(d);
    d.comandos.insert(d.comandos.end(), {
        {"actualizar", "Actualizar", "Actualizar (Ctrl+Z)", {ctrl(Qt::Key_Z)}, [](VentanaDocumento& v) { v.actualiza_fichero(); }},
        {"buscar", "Buscar", "Buscar (Ctrl+B)", {ctrl(Qt::Key_B)}, [](VentanaDocumento& v) { v.busca_registro(); }},
        // The documents are always in number order: the button only shows it.
        {"orden codigo", "Orden", "Orden por número (Ctrl+O)", {ctrl(Qt::Key_O)}, [](VentanaDocumento&) {}, {}, true},
        {"imprimir", "Imprimir", "Imprimir (Ctrl+I)", {ctrl(Qt::Key_I)}, [](VentanaDocumento& v) { v.imprime(); }},
        {"duplicar", "Duplicar", "Duplicar", {}, [](VentanaDocumento& v) { v.duplica_registro(); }},
        {"ayuda", "Ayuda", "Ayuda (F1)", {},
         [](VentanaDocumento& v) {
             QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
             QCoreApplication::sendEvent(&v, &f1);
         }},
        {"salir", "Salir", "Salir (Ctrl+S)", {ctrl(Qt::Key_S)}, [](VentanaDocumento& v) { v.salir(); }},
        {"nuevo artículo", "", "", {ctrl(Qt::Key_N), sola(Qt::Key_F5), TeclaComando::sola(Qt::Key_Plus, Qt::KeypadModifier)},
         [](VentanaDocumento& v) { v.nuevo_articulo(false); }, con_boton_de<VentanaVenta, &VentanaVenta::btnArtNuevo>()},
        {"suprimir artículo", "", "", {ctrl(Qt::Key_E), sola(Qt::Key_F11)}, [](VentanaDocumento& v) { v.elimina_articulo(); },
         con_boton_de<VentanaVenta, &VentanaVenta::btnArtEliminar>()},
    });
    for (const char* c : {"guardar", "cancelar", "añadir", "eliminar", "primero", "anterior", "siguiente", "ultimo",
                          "actualizar", "buscar", "orden codigo", "imprimir", "duplicar", "ayuda", "salir"})
        d.barra << QString::fromUtf8(c);
    for (const char* c : {"añadir", "ayuda", "salir"})
        d.sin_documento << QString::fromUtf8(c);
    d.pistas_barra = pistas_barra_documento(d.textos, d.singular);

    d.pistas = {
        {.indice = 4, .texto = [](const VentanaDocumento&) { return QStringLiteral("  F4 Buscar Cliente "); }},
        {.indice = 6, .texto = [](const VentanaDocumento&) { return QStringLiteral("  F4 Buscar Representante "); }},
        {.indice = 8, .texto = [](const VentanaDocumento&) { return QStringLiteral("  F4 Buscar Forma de Pago "); }},
    };
    namespace c = columna_factura;
    pon_pistas_lineas(d, {c::Articulo, c::Talla, c::Color, c::Precio, c::Dto, c::Descripcion});
    return d;
}

}  // namespace tpv
