/*
 * Builds the description from which a window for documents with a party header is made: boxes,
 * lists, labels, commands and hints, plain data plus small callbacks. descripcion_tercero fills a
 * new description from the side's data, and completa_descripcion then merges in that side's own
 * parts. The two work together through index numbers: a look-up box, its name label and its hint
 * carry the same number, and the merge sorts by it. A side must therefore pick numbers that the
 * shared part leaves free in the same list.
 */
#include "documents/descripcion_tercero.h"

#include "documents/lineas_factura.h"
#include "documents/ventana_tercero.h"
#include "rules/numeros/conversiones.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace tpv {

namespace {

// Merges the new entries into the list by index. With boxes 0, 1, 4, 5, 8 already in and 6, 7, 9
// coming, the result runs 0, 1, 4, 5, 6, 7, 8, 9. Equal indexes are not rejected: both entries
// stay, the earlier one first.
template <class T>
void anade_en_orden(std::vector<T>& a, std::vector<T> mas)
{
    // The entries are moved, not copied, which is fine because `mas` is the function's own
    // parameter and is dropped on return.
    a.insert(a.end(), std::make_move_iterator(mas.begin()), std::make_move_iterator(mas.end()));
    // A stable sort is needed for entries with the same index to keep their order of arrival; a
    // plain sort could swap them.
    std::stable_sort(a.begin(), a.end(), [](const T& x, const T& y) { return x.indice < y.indice; });
}

// The name label beside a box: the rest of its row.
LugarDocumento al_lado(LugarDocumento l)
{
    // For a box at row 2, column 1, the label starts at column 2 and spans columns 2 to 5, on the
    // same tab and row.
    l.columna += 1;
    l.columnas = 4;
    return l;
}

}  // namespace

// `etiqueta` is the index of an entry in `nombres`, not a box index; the two are kept equal here,
// as with 4 for the party and 8 for the payment method.
BusquedaCasilla busqueda_codigo(const QString& tabla, const QString& campo_nombre, int etiqueta)
{
    return {tabla, QStringLiteral("Codigo"), campo_nombre, etiqueta};
}

// Indexes count separately in each of the five lists, so box 1, list 1 and total 1 are different
// things. It can be called again on the same description: each call sorts the whole list anew.
void completa_descripcion(DescripcionDocumento& d, std::vector<CasillaDocumento> casillas,
                          std::vector<ListaDocumento> listas, std::vector<EtiquetaDocumento> nombres,
                          std::vector<EtiquetaDocumento> totales, std::vector<PistaDocumento> pistas)
{
    anade_en_orden(d.casillas, std::move(casillas));
    anade_en_orden(d.listas, std::move(listas));
    anade_en_orden(d.nombres, std::move(nombres));
    anade_en_orden(d.totales, std::move(totales));
    anade_en_orden(d.pistas, std::move(pistas));
}

// The order of the steps matters in places: whole lists are assigned first and helpers that take
// `d` run afterwards, so that an assignment does not wipe out what a helper put in.
DescripcionDocumento descripcion_tercero(const QString& ventana, const DatosTercero& datos)
{
    using namespace lugar_tercero;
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
    d.pestanas = datos.pestanas;

    // An empty optional is passed for free-text boxes, which means no key filter; the number and
    // code boxes take the digit filter instead.
    const std::optional<FiltroTeclas> texto;
    const auto digitos = FiltroTeclas::Digitos;
    d.casilla_numero = 0;
    // The gaps in the indexes are left for the side: the sales description fills 6, 7 and 9 to 18.
    // Boxes 8 and 19 are shared, but their places come from `datos` because the tab depends on the
    // side.
    d.casillas = {
        {.indice = 0, .etiqueta = datos.rotulo_numero, .campo = QStringLiteral("Numero"), .ancho = 90,
         .lugar = en(Generales, 0, 1), .obligatoria = true, .solo_alta = true, .teclas = digitos},
        {.indice = 1, .etiqueta = QStringLiteral("Fecha:"), .campo = QStringLiteral("Fecha"), .ancho = 90,
         .lugar = en(Generales, 0, 3), .obligatoria = true, .teclas = texto, .fecha = true},
        {.indice = 4, .etiqueta = datos.rotulo_tercero, .campo = datos.campo_tercero, .ancho = 80,
         .lugar = en(Generales, 1, 1), .busqueda = busqueda_codigo(datos.tabla_tercero, QStringLiteral("Razon Social"), 4),
         .obligatoria = true, .teclas = digitos, .pista = 4},
        {.indice = 5, .etiqueta = QStringLiteral("Observaciones:"), .campo = QStringLiteral("Observaciones"), .ancho = 520,
         .lugar = en(Generales, 2, 1, 5), .teclas = texto},
        {.indice = 8, .etiqueta = QStringLiteral("Forma de Pago:"), .campo = QStringLiteral("Forma de Pago"), .ancho = 80,
         .lugar = datos.lugar_forma_pago, .busqueda = busqueda_codigo(QStringLiteral("Formas de Pago"), QStringLiteral("Nombre"), 8),
         .teclas = digitos, .pista = 8},
        {.indice = 19, .etiqueta = QStringLiteral("Transportista:"), .campo = QStringLiteral("Transportista"), .ancho = 220,
         .lugar = datos.lugar_transportista, .teclas = texto},
        {.indice = 20, .etiqueta = QStringLiteral("% Dto. P. Pago:"), .campo = QStringLiteral("Descuento PP"), .ancho = 70,
         .lugar = totales(2, 1), .derecha = true, .formato = Descuento},
        {.indice = 21, .etiqueta = QStringLiteral("Gastos:"), .campo = QStringLiteral("Gastos"), .ancho = 110,
         .lugar = totales(1, 3), .derecha = true, .formato = Euros},
        {.indice = 22, .etiqueta = QStringLiteral("Portes:"), .campo = QStringLiteral("Portes"), .ancho = 110,
         .lugar = totales(2, 3), .derecha = true, .formato = Euros},
    };
    // Index 1 leaves 0 free for a list of the side. Options and stored values pair by position,
    // "Debidos" with "D" and "Pagados" with "P", so a new option needs its value at the same
    // place.
    d.listas = {
        // A stored carriage other than "D" (empty too) shows "Pagados".
        {.indice = 1, .nombre = QStringLiteral("comPortes"), .campo = QStringLiteral("Tipo Portes"),
         .opciones = {QStringLiteral("Debidos"), QStringLiteral("Pagados")}, .lugar = datos.lugar_portes,
         .valores = {QStringLiteral("D"), QStringLiteral("P")}, .si_falta = 1, .rotulo = QStringLiteral("Portes:")},
    };
    // Labels 4 and 8 are the ones named in the look-ups of boxes 4 and 8. A changed number must be
    // changed in both places.
    d.nombres = {
        {.indice = 1, .rotulo = QStringLiteral("Moneda:"), .lugar = en(Generales, 0, 5)},
        {.indice = 4, .lugar = en(Generales, 1, 2, 4)},
        {.indice = 8, .lugar = al_lado(datos.lugar_forma_pago)},
    };
    // Some labels share a cell on purpose of the layout: 3 has the place of box 20, and 5, 6 and 7
    // all stand at row 0, column 3. Index 0 is free for the side.
    d.totales = {
        {.indice = 1, .rotulo = QStringLiteral("Suma Bruto:"), .lugar = totales(0, 1)},
        {.indice = 2, .rotulo = QStringLiteral("Dtos. Lineales:"), .lugar = totales(1, 1)},
        {.indice = 3, .lugar = totales(2, 1)},
        {.indice = 4, .rotulo = QStringLiteral("Suma Neto:"), .lugar = totales(3, 1)},
        {.indice = 5, .rotulo = QStringLiteral("Sumas:"), .lugar = totales(0, 3)},
        {.indice = 6, .lugar = totales(0, 3)},
        {.indice = 7, .lugar = totales(0, 3)},
        {.indice = 8, .rotulo = QStringLiteral("TOTAL:"), .lugar = totales(3, 3)},
    };
    // Points at the "TOTAL:" label above by its index, as does the entry for the other currency
    // below.
    d.total = 8;
    d.otra_moneda = {{.indice = 8}};

    d.columnas = datos.columnas;
    d.columna_estirada = columna_factura::Descripcion;

    // A command's first text is its key: the toolbar lists further down refer to it by exactly
    // this spelling, accents included.
    d.comandos = {
        {"guardar", "Guardar", "Guardar (Ctrl+G)", {ctrl(Qt::Key_G)}, [](VentanaDocumento& v) { v.guarda_registro(); }},
        {"cancelar", "Cancelar", "Cancelar (Ctrl+C)", {ctrl(Qt::Key_C)}, [](VentanaDocumento& v) { v.cancela_registro(); }},
        {"añadir", "Añadir", "Añadir (Ctrl+D)", {ctrl(Qt::Key_D)}, [](VentanaDocumento& v) { v.nuevo_registro(); }},
        {"eliminar", "Eliminar", "Eliminar (Ctrl+M)", {ctrl(Qt::Key_M)}, [](VentanaDocumento& v) { v.elimina_registro(); }},
    };
    // Must follow the assignment to `d.comandos`, which would discard commands added earlier, and
    // is followed by an insertion at the end, which keeps them.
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
             // Help has no key of its own in the list; the button sends the window the same F1
             // press the keyboard would. sendEvent delivers before it returns, so an event on the
             // stack is enough.
             QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
             QCoreApplication::sendEvent(&v, &f1);
         }},
        {"salir", "Salir", "Salir (Ctrl+S)", {ctrl(Qt::Key_S)}, [](VentanaDocumento& v) { v.salir(); }},
        {"nuevo artículo", "", "", {ctrl(Qt::Key_N), sola(Qt::Key_F5), TeclaComando::sola(Qt::Key_Plus, Qt::KeypadModifier)},
         [](VentanaDocumento& v) { v.nuevo_articulo(false); }, con_boton_de<VentanaTercero, &VentanaTercero::btnArtNuevo>()},
        {"suprimir artículo", "", "", {ctrl(Qt::Key_E), sola(Qt::Key_F11)}, [](VentanaDocumento& v) { v.elimina_articulo(); },
         con_boton_de<VentanaTercero, &VentanaTercero::btnArtEliminar>()},
    });
    // The two line commands are left out, as they belong to buttons of VentanaTercero rather than
    // to the toolbar. fromUtf8 is needed for "añadir" to come out right.
    for (const char* c : {"guardar", "cancelar", "añadir", "eliminar", "primero", "anterior", "siguiente", "ultimo",
                          "actualizar", "buscar", "orden codigo", "imprimir", "duplicar", "ayuda", "salir"})
        d.barra << QString::fromUtf8(c);
    for (const char* c : {"añadir", "ayuda", "salir"})
        d.sin_documento << QString::fromUtf8(c);
    // Reads `textos` and `singular` from the description, so both must be set by now.
    d.pistas_barra = pistas_barra_documento(d.textos, d.singular);

    // The indexes answer to `.pista` in boxes 4 and 8. The party's hint is captured by value
    // because the callback outlives the reference to `datos`.
    d.pistas = {
        {.indice = 4, .texto = [p = datos.pista_tercero](const VentanaDocumento&) { return p; }},
        {.indice = 8, .texto = [](const VentanaDocumento&) { return QStringLiteral("  F4 Buscar Forma de Pago "); }},
    };
    namespace c = columna_factura;
    pon_pistas_lineas(d, {c::Articulo, c::Talla, c::Color, c::Precio, c::Dto, c::Descripcion});
    return d;
}

}  // namespace tpv
