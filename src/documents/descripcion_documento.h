#pragma once
// What one document window is made of, as data: its registry name and caption, its document
// type (rules/documentos/tipos_documento.h), the boxes of its header and of its totals panel with their
// labels, places and look-ups, the line columns, the toolbar and key commands, the buttons that
// stay enabled with no document, the key hints, the access level that guards changing or
// deleting a stored document and the noun its messages name it by. The document window base
// (ventana_documento.h) builds the window from it; what is a type's own beyond that is the small
// policy the window's class fills (its hooks).

#include "documents/columnas_lineas.h"
#include "shell/comandos_ventana.h"
#include "shell/formularios.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tpv {

class AlmacenDocumentos;
class VentanaDocumento;
struct TipoDocumento;

// The look-up a header box opens with F4 or its "..." button: the party or staff table, its code
// and name fields, and the name label (`etiNombre(etiqueta)`) that shows the name of the code
// typed. A code typed that the table lacks offers its quick creation when the box is left.
struct BusquedaCasilla {
    QString tabla;          // "Dependientes"
    QString campo_codigo;   // "Codigo"
    QString campo_nombre;   // "Nombre"
    int etiqueta = -1;      // the name label's index
};

// Where a box or label stands: the header's grid (above the lines) or the totals panel's (below
// them), at a row and column, over some columns. Boxes that share a place stand side by side in
// it. Over no column (`columnas` 0) the base makes it and the window's class places it among its
// own extras. A header with tabs (`DescripcionDocumento::pestanas`) has one grid per tab: the
// place names its tab.
enum class ZonaDocumento { Cabecera, Totales };

struct LugarDocumento {
    ZonaDocumento zona = ZonaDocumento::Cabecera;
    int fila = 0;
    int columna = 0;
    int columnas = 1;
    int pestana = 0;  // the header's tab, when it has tabs
};

// One tab of the header (`tabFichero`): its caption, and what choosing it focuses: the first of
// its boxes that is enabled and takes typing, else its list of rows (`lista`, the index of one
// of `filas`).
struct PestanaDocumento {
    QString rotulo;  // "Datos &Generales"
    QList<int> foco;
    int lista = -1;
};

// One entry box of the document, `bdCampo(indice)`, with its label `etiCampo(indice)` before it
// (none when `etiqueta` is empty). A box with a `campo` shows that field of the stored header and
// writes it back when saving (the base does both, with the name label of its look-up); one
// without is the window's own (a figure worked out from others).
struct CasillaDocumento {
    int indice = 0;
    QString etiqueta;  // "Dependiente:"
    QString campo;     // the header field it shows, by the header table's name ("Descuento PP")
    int ancho = 110;   // its widest, in pixels
    LugarDocumento lugar;
    std::optional<BusquedaCasilla> busqueda;
    // The save refuses it empty; `solo_alta`: only while a new document is entered (the
    // number, which a stored document keeps).
    bool obligatoria = false;
    bool solo_alta = false;
    // The keys it takes; none: any character (a text).
    std::optional<FiltroTeclas> teclas = FiltroTeclas::DecimalConSigno;
    bool derecha = false;  // right-aligned text (amounts)
    int pista = 0;         // the key hint shown while it has the focus (`PistaDocumento`); 0 none
    // A number shown as `formatea` shows that kind (rules/numeros/conversiones.h); none: a code when
    // the box takes digits only (0 shows empty), else the text as it stands.
    std::optional<int> formato;
    // A date, shown "dd-mm-yyyy" (the empty date empty) and stored as a date.
    bool fecha = false;
};

// A list of fixed choices of the document (the payment), `lista(indice)`, named `nombre`: it
// shows its header field and writes it back as the boxes do. The field keeps the option's text,
// or, with `valores`, the value beside it ("Debidos" keeps "D"); a stored value it lacks shows
// the option `si_falta`. A new document starts on the first option.
struct ListaDocumento {
    int indice = 0;
    QString nombre;  // "comFormaPago"
    QString campo;   // "Forma de Pago"
    QStringList opciones;
    LugarDocumento lugar;
    QStringList valores = {};
    int si_falta = 0;
    QString rotulo = {};  // the caption before it; empty: none
};

// A check box of the header (`verificacion(indice)`, named `nombre`) that shows a boolean field
// and writes it back; a click is a change of the operator's.
struct VerificacionDocumento {
    int indice = 0;
    QString nombre;  // "chkCierreCaja"
    QString texto;   // "Cierre de Caja"
    QString campo;   // "Cierre Caja"
    LugarDocumento lugar;
};

// A list of rows the program fills (the receipts of a document, the tickets an invoice took in),
// `filas(indice)`, named `nombre`: a model with these columns, one row per item, the first
// column's text the item's key (a receipt's number). A double click on a row opens it
// (`VentanaDocumento::abre_fila`).
struct ColumnaFilas {
    QString titulo;  // "Vencimiento"
    int ancho = 80;  // pixels
    bool derecha = false;
};

struct FilasDocumento {
    int indice = 0;
    QString nombre;  // "lvRecibos"
    std::vector<ColumnaFilas> columnas;
    LugarDocumento lugar;
};

// The words a type's messages and hints put before its singular name, each named (not a list
// of numbered texts): "el ", "del ", "un "... for a masculine noun ("el albarán"), "la ",
// "de la ", "una "... for a feminine one ("la factura").
struct TextosDocumento {
    QString el = QStringLiteral("el ");
    QString del = QStringLiteral("del ");
    QString un = QStringLiteral("un ");
    QString ningun = QStringLiteral("ningun ");
    QString activo = QStringLiteral("activo");
    QString mostrado = QStringLiteral("mostrado ");
    QString primer = QStringLiteral("primer ");
    QString ultimo = QStringLiteral("ultimo ");
    QString nuevo = QStringLiteral("nuevo ");

    // The words of a feminine noun.
    static TextosDocumento femeninos()
    {
        return {QStringLiteral("la "),      QStringLiteral("de la "),    QStringLiteral("una "),
                QStringLiteral("ninguna "), QStringLiteral("activa"),    QStringLiteral("mostrada "),
                QStringLiteral("primera "), QStringLiteral("ultima "),   QStringLiteral("nueva ")};
    }
};

// A label of the document that the program fills: a name shown beside a code, a date, a state
// (`etiNombre(indice)`), or a total (`etiImportes(indice)`), with its caption before it.
struct EtiquetaDocumento {
    int indice = 0;
    QString rotulo;  // "Fecha:", "Suma Bruto:"; empty: none
    LugarDocumento lugar;
    // Shown only while this holds (a setting read when the window is built); empty: always.
    std::function<bool()> visible;
};

// An amount shown also in the other currency of a company that keeps two (`MonedaDual`):
// `etiEuro(indice)`, beside the total or box of that index, with the other currency's picture,
// `picEuro(indice)` for a document in pesetas, `picPts(indice)` for one in euros. The base makes
// and fills them; the window's class places them.
struct OtraMonedaDocumento {
    int indice = 0;
    // Shown only while this holds too (a setting read when the window is built); empty: always.
    std::function<bool()> visible;
};

// One command of the toolbar or of the keys: the table's row (shell/comandos_ventana.h) with its
// action on the window.
struct FilaComando {
    const char* clave;
    const char* texto;  // the button's; "" for a command of keys alone
    const char* pista;  // the button's tooltip
    QList<TeclaComando> teclas;
    std::function<void(VentanaDocumento&)> accion;
    // When its keys may run it; empty: always. A command with a button on the toolbar runs by
    // key only while its button is enabled, as a click would.
    std::function<bool(const VentanaDocumento&)> permitido = {};
    // The button is checkable and its keys show it pressed (an order button).
    bool marcable = false;
};

// A key hint of the message panel, written again every `intervalo` while its box or grid
// column has the focus (`timerBuscar(indice)`): a text of the window's, or the hint of a line
// column (`columna` >= 0).
struct PistaDocumento {
    int indice = 0;
    std::function<QString(const VentanaDocumento&)> texto = {};
    int columna = -1;
};

// The hints of the usual toolbar buttons of a document window ("guardar", "añadir", "primero",
// "imprimir", "duplicar" ...), in the type's words: "Guarda los datos de la Factura de Venta
// actual en disco."
QHash<QString, QString> pistas_barra_documento(const TextosDocumento& textos, const QString& singular);

struct DescripcionDocumento;

// A command of a window's own class `Ventana` (its member function `Metodo`), as a row's action.
template <class Ventana, auto Metodo>
std::function<void(VentanaDocumento&)> de_ventana()
{
    return [](VentanaDocumento& v) { (static_cast<Ventana&>(v).*Metodo)(); };
}

// A rule that lets a command of keys alone run only while the window's button (`Boton`, the
// member function of `Ventana` that gives it) is enabled: the line commands.
template <class Ventana, auto Boton>
std::function<bool(const VentanaDocumento&)> con_boton_de()
{
    return [](const VentanaDocumento& v) {
        const auto* b = (static_cast<const Ventana&>(v).*Boton)();
        return b && b->isEnabled();
    };
}

// The line grid's key hints (timers 9 to 13: the article search, the size and colour picker,
// the tariffs, the discounts, and the end of line entry on every other column) for the grid's
// columns of those kinds, added to the description's hints.
struct ColumnasPista {
    int articulo, talla, color, precio, dto, descripcion;
};
void pon_pistas_lineas(DescripcionDocumento& d, ColumnasPista columnas);

// The four browsing commands every document window has ("primero", "anterior", "siguiente",
// "ultimo", on Ctrl with the arrows), added to the description's commands.
void pon_comandos_navegacion(DescripcionDocumento& d);

struct DescripcionDocumento {
    QString ventana;   // "frmTicketVentas": the registry's name, and the window's object name
    QString titulo;    // the type's name: its caption and `NombreDocumento`
    QString tipo;      // the document type's name (rules/documentos/tipos_documento.h)
    QString singular;  // "Ticket de Venta": the document in the window's messages
    TextosDocumento textos;  // the words before it
    // The store of the type, with the type's own save rules; empty: the type's plain store.
    std::function<AlmacenDocumentos(QSqlDatabase)> almacen;

    int casilla_numero = 0;  // the box of the document's number
    // The header's tabs, in order; none: the header is one grid.
    std::vector<PestanaDocumento> pestanas;
    std::vector<CasillaDocumento> casillas;
    std::vector<ListaDocumento> listas;
    std::vector<VerificacionDocumento> verificaciones;
    std::vector<FilasDocumento> filas;
    std::vector<EtiquetaDocumento> nombres;  // `etiNombre`
    std::vector<EtiquetaDocumento> totales;  // `etiImportes`
    int total = -1;                          // the document's total among them; -1 none
    std::vector<OtraMonedaDocumento> otra_moneda;

    // The line grid's columns; the window is given so that the columns may read its flags.
    std::function<PoliticaLineas(VentanaDocumento&)> columnas;
    int columna_estirada = 1;      // the column that takes the grid's spare width
    double letra_rejilla = 1.0;    // the grid's font, times the window's

    // Toolbar buttons first, then the commands of keys alone; a key runs the first command that
    // holds it, so Ctrl with a key comes before the key with any modifiers.
    std::vector<FilaComando> comandos;
    QStringList barra;          // the toolbar's buttons, in order
    // The hint each button writes into the message panel while the pointer is over it, by its
    // key; a button without one writes nothing.
    QHash<QString, QString> pistas_barra;
    QStringList sin_documento;  // the buttons that stay enabled with no document shown

    std::vector<PistaDocumento> pistas;
    int intervalo_pistas = 250;  // milliseconds
    // The hint of a line column; 0 none.
    std::function<int(int columna)> pista_de_columna;

    // "Informes, Modificaciones y Eliminar ..." level asked before a stored document is changed
    // or deleted.
    int nivel_acceso = 2;
    QString panel = QStringLiteral("PanelTicket");  // the message panel's object name
    // The least size of the window's frame when it first shows.
    int ancho = 1100;
    int alto = 680;
};

}  // namespace tpv
