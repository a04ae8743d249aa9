#pragma once
// What one document window is made of, as data: its registry name and caption, its document
// type (rules/tipos_documento.h), the boxes of its header and of its totals panel with their
// labels, places and look-ups, the line columns, the toolbar and key commands, the buttons that
// stay enabled with no document, the key hints, the access level that guards changing or
// deleting a stored document and the noun its messages name it by. The document window base
// (ventana_documento.h) builds the window from it; what is a type's own beyond that is the small
// policy the window's class fills (its hooks).

#include "documents/columnas_lineas.h"
#include "shell/comandos_ventana.h"
#include "shell/formularios.h"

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
// own extras.
enum class ZonaDocumento { Cabecera, Totales };

struct LugarDocumento {
    ZonaDocumento zona = ZonaDocumento::Cabecera;
    int fila = 0;
    int columna = 0;
    int columnas = 1;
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
    FiltroTeclas teclas = FiltroTeclas::DecimalConSigno;
    bool derecha = false;  // right-aligned text (amounts)
    int pista = 0;         // the key hint shown while it has the focus (`PistaDocumento`); 0 none
    // A number shown as `formatea` shows that kind (rules/conversiones.h); none: a code when
    // the box takes digits only (0 shows empty), else the text as it stands.
    std::optional<int> formato;
};

// A list of fixed choices of the document (the payment), `lista(indice)`, named `nombre`: it
// shows its header field and writes it back as the boxes do; a value it lacks shows as the first.
struct ListaDocumento {
    int indice = 0;
    QString nombre;  // "comFormaPago"
    QString campo;   // "Forma de Pago"
    QStringList opciones;
    LugarDocumento lugar;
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
    // When its keys may run it; empty: always.
    std::function<bool(const VentanaDocumento&)> permitido = {};
};

// A key hint of the message panel, written again every `intervalo` while its box or grid
// column has the focus (`timerBuscar(indice)`): a text of the window's, or the hint of a line
// column (`columna` >= 0).
struct PistaDocumento {
    int indice = 0;
    std::function<QString(const VentanaDocumento&)> texto = {};
    int columna = -1;
};

struct DescripcionDocumento {
    QString ventana;   // "frmTicketVentas": the registry's name, and the window's object name
    QString titulo;    // the type's name: its caption and `NombreDocumento`
    QString tipo;      // the document type's name (rules/tipos_documento.h)
    QString singular;  // "Ticket de Venta": the document in the window's messages
    // The store of the type, with the type's own save rules; empty: the type's plain store.
    std::function<AlmacenDocumentos(QSqlDatabase)> almacen;

    int casilla_numero = 0;  // the box of the document's number
    std::vector<CasillaDocumento> casillas;
    std::vector<ListaDocumento> listas;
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
