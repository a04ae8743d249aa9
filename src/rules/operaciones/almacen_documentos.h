#pragma once
// The one store of the documents of every type (rules/documentos/tipos_documento.h), without a window:
// read, the number a new one is offered, navigation in number order, save and delete.
//
// A save is one write transaction (BEGIN IMMEDIATE): a new document's number is taken inside it
// (a typed number already stored gets the next free one), the guards and the "changed by another
// till" check are made against the stored rows, the header is written, the stored lines give
// their stock back, the lines are deleted and written again, the new lines take their stock (the
// stock service, rules/existencias/existencias.h), the kept "Total Documento" is written, and only then it
// commits. Any failure rolls all of it back and comes out as ErrorTPV: nothing is ever half-saved.
// A deletion is the same: the guard, the stock of the stored lines given back, what it took in
// released, lines and header deleted, in one transaction.
//
// What is invoiced stays invoiced: the type's guard (its stored mark, its link table, the
// invoices whose lines take a delivery note in) is checked inside the transaction of every
// change and deletion, whatever a window showed.
//
// Editing a stored document keeps its date, time, currency and till: what was recorded then
// stays recorded then; its amounts are never restamped into another currency. A type's policy
// may restamp a document that is not yet a sale (a deferred ticket), see `ReglasGuardado`.
//
// A document is stored only for a party that exists: a customer or supplier code its table lacks
// is refused, naming the field, before anything is written, on every path (a window, a
// conversion, an invoicing run, order fulfilment), so that no invoicing finds a document it
// cannot read. The code 0 is none (a supplier order made from a sales document has no supplier
// until one is chosen); a ticket's customer is the counter's and is never refused
// (`TipoDocumento::comprueba_tercero`), nor are the cash close's invoices, which take the
// company's ticket customers as the tickets do (`OpcionesGuardado::comprueba_tercero`).
//
// A line carries the size and colour of one of its article's rows, or neither: the save refuses
// any other, naming the line, so that no path stores a size the article lacks nor moves its
// stock.
//
// Receipts (the types with a treasury table, rules/tesoreria/recibos_documento.h) are written in the same
// transaction, after the kept total, as the caller asks (`OpcionesGuardado`): a new document
// gets the schedule of its payment method on its kept total, or the caller's own list, numbered
// inside the transaction with "Factura" the number the document really got; an edited document
// whose total, date, payment method or party changed has its unpaid receipts laid out again and
// its paid ones kept, and is refused when the paid ones exceed its new total. A deletion removes
// the document's receipts only when asked to.
//
// Stock and purchase prices move together (rules/existencias/precios_compra.h): a purchase that takes stock
// in sets its articles' prices as its path (`OpcionesGuardado::camino`) says, and a save again
// or a deletion first takes back what the stored lines did to the average cost.
// Stock: a line "ALBARAN<n>" moves none (its delivery note did), and neither does any line of a
// document that took others in through a link table (a closing invoice and its tickets): their
// sale already moved it. Deleting a document releases what it took in: its delivery notes and,
// for a sales invoice, its tickets get "Facturado" False and an empty "Documento" again, and its
// rows of the link table go.

#include "rules/documentos/documento.h"
#include "rules/existencias/precios_compra.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tpv {

// Error numbers of the refusals thrown by the store.
inline constexpr int ErrorDocumentoFacturado = 3201;  // invoiced, taken into another document
inline constexpr int ErrorDocumentoNoExiste = 3202;   // editing or deleting a document no longer stored
inline constexpr int ErrorDocumentoCambiado = 3203;   // changed by another till since it was read
inline constexpr int ErrorDocumentoTalla = 3205;      // a line with a size or colour its article lacks
inline constexpr int ErrorDocumentoSinTercero = 3206;  // its customer or supplier does not exist

// The refusal of a save over a document that another till changed since the window read it:
// "El pedido nº 100 ha sido modificado en otro puesto. Vuelva a mostrarlo antes de cambiarlo."
QString texto_documento_cambiado(const TipoDocumento& tipo, std::int32_t numero);

struct ResultadoGuardado {
    std::int32_t numero = 0;       // the number it was stored under
    bool numero_cambiado = false;  // a new document whose typed number was taken got the next free one
    std::vector<MovimientoTesoreria> recibos;  // the receipts this save wrote, as stored
};

// Which receipts a save writes (types without a treasury table write none whatever is asked).
enum class RecibosGuardado {
    // None: a ticket, a conversion (which makes none). An edited document's receipts stay as
    // they are.
    Ninguno,
    // The schedule of the document as stored (`plan_recibos` on its kept total): what the
    // invoice window shows while it is written. An edited document that has receipts and whose
    // total, date, payment method or party changed gets its pending ones written again
    // (`reescribe_recibos_pendientes`); one without receipts keeps none.
    Plazos,
    // Exactly `OpcionesGuardado::recibos_propios` (an invoiced ticket's one paid receipt), for
    // a new document only: asked of an edited one it is refused.
    Propios,
};

struct OpcionesGuardado {
    RecibosGuardado recibos = RecibosGuardado::Ninguno;
    // With `Propios`: each receipt's party, till, currency, dates, amount, state, bank ...; its
    // number, "Factura", "Orden" (when 0) and description (when empty) are the store's.
    std::vector<MovimientoTesoreria> recibos_propios;
    // With `Plazos`, when not empty: how the receipts' description names the document, in place
    // of the type's word ("Factura Compra": "Pago Factura Compra nº 40 del 14-12-2004").
    QString documento_recibos;
    // False: this save moves no stock (a document that repeats a sale whose stock has already
    // moved). Its later saves and its deletion move none either only when it is listed as
    // having taken that sale in (`toma_documentos`): the caller writes that link inside its own
    // transaction around this save (`Transaccion` nests).
    bool mueve_stock = true;
    // True: the save writes the header's "Facturado" as given (the check box of a window that
    // shows it, ticked or not) instead of keeping the stored mark, and the stored mark refuses
    // only a save that keeps it: unticking the mark the window showed (`como_se_leyo` holds it)
    // releases the document on purpose. A document another one still takes in (`incluido_en`),
    // and one of a type whose box releases nothing (`GuardaFacturado::casilla_libera`: a
    // registered purchase delivery note), stays locked whatever the box says.
    bool marca_de_ventana = false;
    // The path this save is on: which purchase prices its lines set (rules/existencias/precios_compra.h).
    CaminoCompra camino = CaminoCompra::GuardadoDocumento;
    // False: the party is not looked up (the cash close's invoices, made out to the company's
    // ticket customers whatever they are, as their tickets are).
    bool comprueba_tercero = true;
    // The delivery notes its lines "ALBARAN<n>" bring in, as the caller read them inside its own
    // transaction around this save: the kept total comes from them in memory, as the engine
    // would add up the stored notes, instead of reading each note again. When a line names a
    // note they lack, the engine reads the stored rows.
    const QList<AlbaranTotales>* albaranes = nullptr;
    // False for a new document whose lines carry no figures of their own (an invoice made of
    // whole delivery notes, its lines "ALBARAN<n>"): it is not read back once written, and its
    // kept total, its receipts and what the save hands back come from it as written, which is
    // how it reads back. A stored document saved again is always read back.
    bool releer = true;
    // False: the caller's transaction holds the save whole and is rolled back when the save
    // throws (it does not go on past a failed save), so the save opens no savepoint of its own.
    bool punto_propio = true;
};

// What a type's own policy adds to the save of a stored document.
struct ReglasGuardado {
    // Called inside the transaction when a stored document is saved again, after the guards and
    // the "changed by another till" check, with the stored document and the one being saved. It
    // may throw a refusal (ErrorTPV), which rolls the save back. True when the document is to be
    // stamped as a new one (the moment of this save, the till it is given) instead of keeping
    // its stored date, time and till.
    std::function<bool(const Documento& guardado, const Documento& nuevo)> sella_como_nuevo;
};

// Whether a save of a document of type `tipo` keeps what is typed into its header field `campo`
// (by the header table's name, any case): a stored document (`nuevo` false) keeps its stored
// date, time, currency and till, or takes the moment of the save where its type's policy
// restamps it; a new document of a type dated at its save (tickets) takes that moment as its
// date and time. Every other field keeps what is typed. A window's box for a field a save would
// not keep takes no typing.
bool guarda_lo_tecleado(const TipoDocumento& tipo, const QString& campo, bool nuevo);

class AlmacenDocumentos {
public:
    // `tipo` is one of the table's (tabla_tipos_documento), kept by reference.
    AlmacenDocumentos(QSqlDatabase db, const TipoDocumento& tipo);
    // The type by name; an unknown name throws ErrorTPV.
    AlmacenDocumentos(QSqlDatabase db, const QString& tipo);

    const TipoDocumento& tipo() const { return tipo_; }

    // An invoice or note made from delivery notes may be changed (the setting
    // "Opciones"/"ModificarFacturasAlbaranes" is "Si"); off by default.
    void permite_modificar_con_albaranes(bool si) { modificar_con_albaranes_ = si; }
    void pon_reglas(ReglasGuardado reglas) { reglas_ = std::move(reglas); }

    // ------------------------------------------------------------ reading
    // The stored document with that number and its lines in "Linea" order; nullopt when there is
    // none. Throws ErrorTPV on a database failure.
    std::optional<Documento> lee(std::int32_t numero) const;
    bool existe(std::int32_t numero) const;
    // The number a new document is offered: the last number + 1, 1 in an empty table. Only a
    // proposal: the save takes the real one inside its transaction.
    std::int32_t siguiente_numero() const;

    // Navigation in number order; nullopt when there is no such document. `anterior`/`siguiente`
    // are the nearest stored numbers below/above `numero` (which need not be stored itself).
    std::optional<std::int32_t> primero() const;
    std::optional<std::int32_t> ultimo() const;
    std::optional<std::int32_t> anterior(std::int32_t numero) const;
    std::optional<std::int32_t> siguiente(std::int32_t numero) const;

    // ------------------------------------------------------------ guards
    // Why the stored document cannot be changed / deleted (the type's texts); empty when it can,
    // or when it is not stored.
    QString motivo_no_modificable(std::int32_t numero) const;
    // The same for a save that takes the stored mark off (`libera_marca`): only what still takes
    // the document in refuses it, where the type lets a window's box release its mark
    // (`GuardaFacturado::casilla_libera`); elsewhere the stored mark refuses it all the same.
    QString motivo_no_modificable(std::int32_t numero, bool libera_marca) const;
    QString motivo_no_eliminable(std::int32_t numero) const;
    // Why a document of this type cannot be stored for the party `codigo`: "Cliente. El código 99
    // no existe." when the type's party table has no such code; empty when it has one, and for
    // a type whose party is not looked up (tickets). A save refuses a code other than 0 for which
    // this is not empty; a window whose party box is required asks it of 0 too.
    QString motivo_tercero(std::int32_t codigo) const;
    // The number of the document that took this one in (the link table, or a line "ALBARAN<n>"
    // of an including type); nullopt when none did.
    std::optional<std::int32_t> incluido_en(std::int32_t numero) const;

    // ------------------------------------------------------------ writing
    // Saves the document in one transaction (see the header comment). `nuevo`: a document being
    // added (its `cabecera.numero` is the typed number; 0 or a taken one gets the next free
    // number); otherwise the stored document `cabecera.numero` is rewritten. `ahora` is the moment
    // of the save; without one, the clock is read when the save needs the moment. `como_se_leyo`,
    // when given, is the document as the window read it: when the stored one differs in a typed
    // field, a line, or a by-name field that it holds (another till changed it meanwhile), nothing
    // is written and ErrorDocumentoCambiado is thrown. On success `documento` holds what was
    // stored, exactly as `lee` reads it back: the `como_se_leyo` of its next save. Refusals and
    // failures throw ErrorTPV with everything rolled back.
    ResultadoGuardado guarda(Documento& documento, bool nuevo, const std::optional<QDateTime>& ahora = std::nullopt,
                             const std::optional<Documento>& como_se_leyo = std::nullopt);
    // The same, writing the receipts `opciones` asks for (see the header comment). A refusal of
    // the receipts (ErrorRecibosCobrados, rules/tesoreria/recibos_documento.h) rolls the whole save back.
    ResultadoGuardado guarda(Documento& documento, bool nuevo, const OpcionesGuardado& opciones,
                             const std::optional<QDateTime>& ahora = std::nullopt,
                             const std::optional<Documento>& como_se_leyo = std::nullopt);

    // Deletes the stored document in one transaction (the guard, thrown as
    // ErrorDocumentoFacturado; the stock of its stored lines given back; lines and header
    // deleted). Returns the document to show next: the nearest lower number, else the first;
    // nullopt when none is left. Throws ErrorTPV (ErrorDocumentoNoExiste when it is not stored)
    // with nothing changed.
    std::optional<std::int32_t> elimina(std::int32_t numero);
    // Either deletion releases what the document took in (its delivery notes, a sales
    // invoice's tickets and their link rows; see the header comment). With `con_recibos` its
    // receipts are deleted too, whatever their state; without it (and by the first form) they
    // are kept.
    std::optional<std::int32_t> elimina(std::int32_t numero, bool con_recibos);
    // The same with receipts, refused when they are not `recibos_mostrados`, the receipts as the
    // window showed them (`recibos_documento`, rules/tesoreria/tesoreria.h): one collected, changed, added
    // or deleted by another till meanwhile throws ErrorDocumentoCambiado with nothing deleted.
    std::optional<std::int32_t> elimina(std::int32_t numero, bool con_recibos,
                                        const std::optional<std::vector<MovimientoTesoreria>>& recibos_mostrados);

    // True when the document took others in through a link table (the tickets of a closing
    // invoice): its lines move no stock.
    bool toma_documentos(std::int32_t numero) const;

    // The marks of a document taken into another one, on the stored document `numero`:
    // "Documento" = `documento` (where it went) and, when given, "Facturado" = `facturado`;
    // nothing else of it changes and no stock moves. Joins the caller's transaction (a
    // conversion's). Throws ErrorTPV (ErrorDocumentoNoExiste when it is not stored).
    void marca(std::int32_t numero, const QString& documento, std::optional<bool> facturado = std::nullopt);
    // The same marks on each of the stored documents `numeros` (an invoicing's notes), written
    // through one writer; the first one not stored throws as above.
    void marca(const std::vector<std::int32_t>& numeros, const QString& documento,
               std::optional<bool> facturado = std::nullopt);

private:
    QSqlDatabase db_;
    const TipoDocumento& tipo_;
    ReglasGuardado reglas_;
    bool modificar_con_albaranes_ = false;
};

}  // namespace tpv
