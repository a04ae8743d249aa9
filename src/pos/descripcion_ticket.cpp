// The ticket window as a document window: what its header, totals panel, line grid, toolbar,
// keys and hints are made of.

#include "base/ajustes.h"
#include "documents/lineas_ticket.h"
#include "output/dispositivos_tpv.h"
#include "pos/ticket_venta.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace tpv {

namespace {

// The cast is unchecked. It holds only while this description is used by a frmTicketVentas, since
// the handlers below receive the base type and go through here to reach the ticket's own members.
frmTicketVentas& ticket(VentanaDocumento& v)
{
    return static_cast<frmTicketVentas&>(v);
}

// A command of the ticket's own.
template <auto Metodo>
std::function<void(VentanaDocumento&)> del_ticket()
{
    return de_ventana<frmTicketVentas, Metodo>();
}

// A line command runs by key only while its button is enabled.
template <auto Boton>
std::function<bool(const VentanaDocumento&)> con_boton()
{
    return con_boton_de<frmTicketVentas, Boton>();
}

// Reads the setting at each call and keeps no copy. The description is built once, so the entries
// below hold this function and not its result; a stored bool would freeze the choice made at the
// first build.
bool con_iva()
{
    return ajuste_si(ajuste::MostrarIVA);
}

bool sin_iva()
{
    return !con_iva();
}

// Captioned header fields stand in odd columns (1, 3, 5, 7, 9), which leaves the even column on
// their left free. The uncaptioned name 4 starts at column 2 and spans 2, so it takes columns 2
// and 3 and ends before the free column 4 of "Caja:" at 5.
LugarDocumento cabecera(int fila, int columna, int columnas = 1)
{
    return {ZonaDocumento::Cabecera, fila, columna, columnas};
}

LugarDocumento totales(int fila, int columna, int columnas = 1)
{
    return {ZonaDocumento::Totales, fila, columna, columnas};
}

// Placed by the window among its extras.
constexpr LugarDocumento Aparte{ZonaDocumento::Totales, 0, 0, 0};
// The span of 0 is what sets this apart from cabecera(0, 0), which names the same row and column
// with a span of 1.
constexpr LugarDocumento ApartoCabecera{ZonaDocumento::Cabecera, 0, 0, 0};

// Fills the whole description in one pass. The order matters for the commands: they are appended
// in three batches, and one of them depends on the entry before it. Indices are labels, not
// positions, and each list has its own numbering: index 4 is a box, a name and a total, three
// different things.
DescripcionDocumento construye_descripcion()
{
    // The two helpers keep a bare key and its Ctrl form apart, as F8 (drawer) and Ctrl+F8 (abono)
    // are separate commands.
    const auto ctrl = [](Qt::Key k) { return TeclaComando::con(k, Qt::ControlModifier); };
    const auto sola = [](Qt::Key k) { return TeclaComando::sola(k); };

    DescripcionDocumento d;
    d.ventana = QStringLiteral("frmTicketVentas");
    d.titulo = TituloTickets;
    d.tipo = QString::fromLatin1(TipoTickets);
    d.singular = QStringLiteral("Ticket de Venta");
    d.almacen = almacen_tickets;
    d.nivel_acceso = 2;  // "Informes, Modificaciones y Eliminar Tickets"

    d.casilla_numero = 0;
    // The boxes are numbered 0, 4, 20, 21 and 22, so "Entrega" is index 22 although it is fifth in
    // the list. Boxes 20 and 21 name the same cell, totales(2, 1); 21 has neither a caption nor a
    // field of its own. A `.pista` value must match an index in d.pistas.
    d.casillas = {
        {.indice = 0, .etiqueta = QStringLiteral("Num. Ticket:"), .campo = QStringLiteral("Numero"), .ancho = 110,
         .lugar = cabecera(0, 1), .obligatoria = true, .solo_alta = true, .teclas = FiltroTeclas::Digitos},
        {.indice = 4, .etiqueta = QStringLiteral("Dependiente:"), .campo = QStringLiteral("Dependiente"), .ancho = 80,
         .lugar = cabecera(1, 1),
         .busqueda = BusquedaCasilla{QStringLiteral("Dependientes"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), 4},
         .obligatoria = true, .teclas = FiltroTeclas::Digitos, .pista = 4},
        {.indice = 20, .etiqueta = QStringLiteral("% Dto:"), .campo = QStringLiteral("Descuento PP"),
         .lugar = totales(2, 1), .derecha = true, .formato = Descuento},
        {.indice = 21, .lugar = totales(2, 1), .derecha = true},
        {.indice = 22, .etiqueta = QStringLiteral("Entrega:"), .campo = QStringLiteral("Entrega"), .ancho = 200,
         .lugar = Aparte, .derecha = true, .pista = 22, .formato = TotalDocumento},
    };
    d.listas = {{.indice = 0, .nombre = QStringLiteral("comFormaPago"), .campo = QStringLiteral("Forma de Pago"),
                 .opciones = {QStringLiteral("Efectivo"), QStringLiteral("Tarjeta")}, .lugar = Aparte}};
    d.nombres = {
        {.indice = 6, .rotulo = QStringLiteral("Fecha:"), .lugar = cabecera(0, 3)},
        {.indice = 7, .rotulo = QStringLiteral("Hora:"), .lugar = cabecera(0, 5)},
        {.indice = 5, .rotulo = QStringLiteral("Estado:"), .lugar = cabecera(0, 7)},
        {.indice = 1, .rotulo = QStringLiteral("Moneda:"), .lugar = cabecera(0, 9)},
        {.indice = 4, .lugar = cabecera(1, 2, 2)},
        {.indice = 8, .rotulo = QStringLiteral("Caja:"), .lugar = cabecera(1, 5)},
        {.indice = 9, .rotulo = QStringLiteral("Cliente:"), .lugar = cabecera(1, 7, 3)},
        // The pole display's two lines.
        {.indice = 0, .lugar = ApartoCabecera},
        {.indice = 2, .lugar = ApartoCabecera},
        {.indice = 3, .lugar = ApartoCabecera, .visible = [] { return false; }},
    };
    // Rows 0, 1 and 3 of the left column are used here; row 2 is left to the discount boxes 20 and
    // 21. Totals 5 and 6 follow the tax setting, while 3 and 7 are described but never visible.
    d.totales = {
        {.indice = 1, .rotulo = QStringLiteral("Suma Bruto:"), .lugar = totales(0, 1)},
        {.indice = 2, .rotulo = QStringLiteral("Dtos. Lineales:"), .lugar = totales(1, 1)},
        {.indice = 4, .rotulo = QStringLiteral("Suma Neto:"), .lugar = totales(3, 1)},
        {.indice = 5, .rotulo = QStringLiteral("Base IVA:"), .lugar = totales(0, 3), .visible = con_iva},
        {.indice = 6, .rotulo = QStringLiteral("Imp. IVA:"), .lugar = totales(1, 3), .visible = con_iva},
        {.indice = 3, .lugar = Aparte, .visible = [] { return false; }},
        {.indice = 7, .lugar = Aparte, .visible = [] { return false; }},
        // The total and the change stand with the amount given, in the window's own panel.
        {.indice = 8, .lugar = Aparte},
        {.indice = 9, .lugar = Aparte},
    };
    // This is the index of the total, not its place in the list: counting from 0, index 8 stands
    // at position 7. The list of other-currency amounts mixes two numberings, as 8 and 9 are
    // totals and 22 is the "Entrega" box. With tax hidden all three apply.
    d.total = 8;
    // With the tax labels shown only the total keeps its other-currency amount.
    d.otra_moneda = {{.indice = 8}, {.indice = 22, .visible = sin_iva}, {.indice = 9, .visible = sin_iva}};

    // The policy receives the address of the window's own flags, not a copy, so later changes to
    // them can be seen through it. The pointer is good only as long as that window exists.
    d.columnas = [](VentanaDocumento& v) { return politica_lineas_ticket(&ticket(v).banderas()); };
    d.columna_estirada = columna_ticket::Descripcion;
    d.letra_rejilla = 1.25;

    // An empty key list means the entry binds no key itself, even when its hint names some. The
    // keys in the hint of "guardar" belong to later entries with other handlers: F12 to
    // "terminar", which calls prepara_finalizacion(), and Ctrl+G to "cerrar". F8 is likewise bound
    // by "abrir cajón" and not by "cajon".
    d.comandos = {
        {"guardar", "F12 Terminar", "Terminar Ticket (F12, Ctrl+G)", {}, [](VentanaDocumento& v) { termina_ticket_boton(ticket(v)); }},
        {"cancelar", "Cancelar", "Cancelar Ticket (Ctrl+C)", {ctrl(Qt::Key_C)}, [](VentanaDocumento& v) { v.cancela_registro(); }},
        {"añadir", "F2 Nuevo", "Nuevo Ticket (F2, Ctrl+D)", {ctrl(Qt::Key_D), sola(Qt::Key_F2)},
         [](VentanaDocumento& v) { v.nuevo_registro(); }},
        {"eliminar", "Eliminar", "Eliminar Ticket (Ctrl+M)", {ctrl(Qt::Key_M)}, [](VentanaDocumento& v) { v.elimina_registro(); }},
        {"buscar", "Buscar", "Buscar Ticket (Ctrl+B)", {ctrl(Qt::Key_B)}, [](VentanaDocumento& v) { v.busca_registro(); }},
    };
    pon_comandos_navegacion(d);
    // "cliente" has to stay behind "nuevo artículo", because its Ctrl+F5 is declared as following
    // an earlier command. Entries with an empty text and hint are reached by key and are absent
    // from d.barra.
    d.comandos.insert(d.comandos.end(), {
        {"imprimir", "Imprimir", "Imprimir (Ctrl+I)", {ctrl(Qt::Key_I)}, [](VentanaDocumento& v) { v.imprime(); }},
        {"cajon", "F8 Cajón", "Abrir Cajón (F8)", {}, [](VentanaDocumento&) { abre_cajon_tras_tickets(); }},
        {"abono", "Abono", "Hacer Abono en el ticket actual (Ctrl+F8)", {ctrl(Qt::Key_F8)},
         del_ticket<&frmTicketVentas::abona_ticket>()},
        {"ayuda", "F1 Ayuda", "Ayuda (F1)", {},
         [](VentanaDocumento& v) {
             // The help button replays F1 as a key press on the window, so both ways in share one
             // path. sendEvent() delivers before it returns and does not take ownership, which is
             // why a local event will do.
             QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
             QCoreApplication::sendEvent(&v, &f1);
         }},
        {"salir", "Salir", "Salir (Ctrl+S)", {ctrl(Qt::Key_S)}, [](VentanaDocumento& v) { v.salir(); }},
        // Saving by key closes the ticket without the finishing steps.
        {"cerrar", "", "", {ctrl(Qt::Key_G)}, [](VentanaDocumento& v) { ticket(v).guarda_cerrando(false); }},
        {"nuevo artículo", "", "", {ctrl(Qt::Key_N), sola(Qt::Key_F5), TeclaComando::sola(Qt::Key_Plus, Qt::KeypadModifier)},
         [](VentanaDocumento& v) { v.nuevo_articulo(false); }, con_boton<&frmTicketVentas::btnArtNuevo>()},
        // Ctrl+F5 adds a line as F5 does while it may, and then changes the customer.
        {"cliente", "Cliente", "Cambiar cliente (Ctrl+F5)", {TeclaComando::tras_anterior(Qt::Key_F5, Qt::ControlModifier)},
         del_ticket<&frmTicketVentas::cambia_cliente>()},
        {"suprimir artículo", "", "", {ctrl(Qt::Key_E), sola(Qt::Key_F11)}, [](VentanaDocumento& v) { v.elimina_articulo(); },
         con_boton<&frmTicketVentas::btnArtEliminar>()},
        {"repetir artículo", "", "", {sola(Qt::Key_F3)}, [](VentanaDocumento& v) { v.repite_articulo(); },
         con_boton<&frmTicketVentas::btnArtRepetir>()},
        {"abonar artículo", "", "", {sola(Qt::Key_F10)}, [](VentanaDocumento& v) { v.abona_articulo(); },
         con_boton<&frmTicketVentas::btnArtAbonar>()},
        {"aplazar", "", "", {sola(Qt::Key_F7)}, del_ticket<&frmTicketVentas::aplaza_ticket>()},
        {"ver aplazados", "", "", {sola(Qt::Key_F6)}, del_ticket<&frmTicketVentas::ver_aplazados>()},
        {"abrir cajón", "", "", {sola(Qt::Key_F8)}, [](VentanaDocumento&) { abre_cajon_tras_tickets(); }},
        {"terminar", "", "", {sola(Qt::Key_F12)}, [](VentanaDocumento& v) { prepara_finalizacion(ticket(v)); }},
    });
    // Commands are referred to by name here, so the order can differ from d.comandos: "cliente" is
    // declared after "salir" but listed before "abono". The names must be read as UTF-8: as
    // Latin-1 the six letters of "añadir" would become seven characters and match nothing.
    for (const char* c : {"guardar", "cancelar", "añadir", "eliminar", "buscar", "primero", "anterior", "siguiente",
                          "ultimo", "imprimir", "cajon", "cliente", "abono", "ayuda", "salir"})
        d.barra << QString::fromUtf8(c);
    // These are command names again; renaming a command means changing it here and in d.barra too.
    for (const char* c : {"añadir", "ayuda", "salir", "cajon"})
        d.sin_documento << QString::fromUtf8(c);

    // Hint 4 belongs to "Dependiente" and is fixed text; hint 22 belongs to "Entrega" and is asked
    // of the window whenever it is needed.
    d.pistas = {
        {.indice = 4,
         .texto = [](const VentanaDocumento&) {
             return QStringLiteral("  F4 Buscar Dependientes   F7 Aplazar Ticket   F12 Terminar Ticket ");
         }},
        {.indice = 22, .texto = [](const VentanaDocumento& v) { return static_cast<const frmTicketVentas&>(v).texto_pista_entrega(); }},
    };
    namespace c = columna_ticket;
    pon_pistas_lineas(d, {c::Articulo, c::Talla, c::Color, c::Precio, c::Dto, c::Descripcion});
    return d;
}

}  // namespace

// Built on the first call and shared by later ones, so it must hold nothing that belongs to one
// window. What varies is kept as a function that takes the window or reads a setting.
const DescripcionDocumento& descripcion_ticket()
{
    static const DescripcionDocumento d = construye_descripcion();
    return d;
}

}  // namespace tpv
