#pragma once
// One stored document (or treasury record) as every output sees it: the page printer, the
// receipt and the HTML page. The view reads the record and its lines once, works the totals out
// once, looks each party, article, family and included delivery note up once, and answers every
// print item (output/items_formato.h names them) with a typed value: a number with the kind that
// gives its decimals, a text, a date, or nothing. The outputs only format what it gives; where
// they differ on purpose (a receipt cuts texts to its columns, a page prints its own page
// number, HTML escapes) that is theirs, not a second reading of the data.
//
// Rules that hold for every output:
//  - prices follow the document: a ticket's stored prices include the tax, every other
//    document's prices exclude it;
//  - the totals and the tax slots of the footer are in the principal currency; "Cambio" is in
//    the ticket's own currency;
//  - an amount in the other currency ("Importe en Euros", "Total Euros", "Entrega Euros",
//    "Cambio Euros") is converted from the currency the amount is kept in: a record in pesetas
//    shows euros, one in euros shows pesetas.

#include "output/bandas_recibo.h"
#include "rules/documentos/totales.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>

namespace tpv {

// The value of one print item.
struct ValorImpreso {
    enum class Clase { Vacio, Numero, Texto, Fecha };
    Clase clase = Clase::Vacio;
    // A number (double, or a whole number as stored), a text, or a date.
    QVariant valor;
    // A number's kind (`TipoFormato`: a currency, quantities, discounts, totals); none: shown
    // as its field shows it.
    std::optional<int> tipo;
    // The stored field a plain value comes from, for how it is shown (a single-precision field
    // shows at most seven digits).
    TipoCampo campo = TipoCampo::Doble;
    // A long text: a page breaks it into lines.
    bool memo = false;

    static ValorImpreso numero(double x, std::optional<int> tipo = std::nullopt, TipoCampo campo = TipoCampo::Doble);
    static ValorImpreso texto(const QString& t);
    // A field as stored: its type says what it is.
    static ValorImpreso de_campo(const QVariant& v, TipoCampo campo, std::optional<int> tipo = std::nullopt);
    bool vacio() const { return clase == Clase::Vacio; }
};

// The one text of a value, as every output shows it before its own treatment (cuts, escaping).
QString texto_impreso(const ValorImpreso& v);

// How a detail item differs on purpose between outputs: the tax-inclusive amount of a line of a
// document whose prices exclude tax. A page rounds the price with its IVA to the currency and
// multiplies it by the quantity; the HTML page adds IVA and RE to the line's net.
enum class SalidaDocumento { Pagina, Recibo, Html };

// One row of the detail band.
struct FilaDetalle {
    enum class Clase { Linea, TituloAlbaran, ResumenAlbaran };
    Clase clase = Clase::Linea;
    recibo::Registro linea;  // Linea: the line
    int moneda = 0;          // the currency the line is kept in (its own header's)
    QString titulo;          // the title of an included delivery note
    std::int32_t albaran = 0;
    QString tipo_albaran;
};

class VistaDocumento {
public:
    // Record `numero` of `fichero` (a document type or a single table such as a treasury
    // record). A missing record leaves every field empty.
    VistaDocumento(QSqlDatabase db, const QString& fichero, std::int32_t numero);

    const QString& fichero() const { return fichero_; }
    std::int32_t numero() const { return numero_; }
    bool es_documento() const { return documento_; }
    const recibo::Registro& cabecera() const { return cabecera_; }
    const QList<recibo::Registro>& lineas() const { return lineas_; }
    // The record's own currency ("Moneda").
    int moneda() const { return int(cabecera_.numero(QStringLiteral("Moneda"))); }

    // The document's totals, worked out the first time they are asked for. A totals failure
    // (a circular delivery note) throws then.
    const TotalesDocumento& totales();

    // A header item: company, party, document items, or a plain field of the record. `pagina`
    // is the page being printed.
    ValorImpreso item_cabecera(const QString& item, int pagina = 1);
    // A footer item: totals, tax slots, the change, receipts, party items, or a plain field.
    ValorImpreso item_pie(const QString& item);
    // A detail item for one line kept in currency `moneda`.
    ValorImpreso item_detalle(const QString& item, const recibo::Registro& linea, int moneda,
                              SalidaDocumento salida);
    // A detail item of an included delivery note's summary row.
    ValorImpreso item_resumen_albaran(const QString& item, const FilaDetalle& fila);

    // The rows of the detail band: one per line; a line that stands for a delivery note gives a
    // summary row or (`en_detalle`) its title (`con_titulo`) and its own lines. A note that no
    // longer exists, or has no lines to show in detail, takes no row.
    QList<FilaDetalle> filas_detalle(bool en_detalle, bool con_titulo);

    // A line as the view reads one (`tabla` a catalogue table) from a row already in hand.
    static recibo::Registro registro(const QString& tabla, const QSqlRecord& fila);

private:
    // The record of `tabla` with key `clave`, read the first time it is asked for.
    recibo::Registro busca(const QString& tabla, const QVariant& clave);
    ValorImpreso tercero(const QString& item, bool pie);
    ValorImpreso campo(const QString& nombre) const;
    ValorImpreso en_otra_moneda(double importe, int de) const;
    ValorImpreso en_principal(double importe, int tipo);

    QSqlDatabase db_;
    QString fichero_;
    std::int32_t numero_;
    bool documento_ = false;
    recibo::Registro cabecera_;
    QList<recibo::Registro> lineas_;
    std::optional<recibo::Registro> empresa_;
    std::optional<TotalesDocumento> totales_;
    QHash<QString, QHash<QString, recibo::Registro>> registros_;  // table -> key text -> record
};

}  // namespace tpv
