#pragma once
// The lines of sales or purchase documents by size and colour: every line of the document kinds
// chosen that carries an article of the range, with its document, date, customer or supplier,
// size, colour, quantity and price, article by article (in code order), and after each article a
// subtotal row of its quantity; or only the subtotal rows.
//
// Within an article its lines come grouped by kind in the order of `casillas_tallas`, each kind
// newest document first, the lines of one document in their line order. Prices stay in the
// currency of their own document, with its decimals (a line whose header is gone shows none); a
// ticket's price is shown without its tax. Only quantities are summed, and a quantity counts as
// shown, at the quantity decimals, so no amount is ever converted between the two currencies.
//
// One query per kind ticked reads its lines in the order the file keeps them (a narrow article
// range seeks its articles' lines instead; party and date bounds those of the headers within
// them), every bound a bound value; each kind's headers are read once and found by the number
// a line keeps, a ticket's price without tax is worked out from its stored fields; the articles
// of the range are read once in code order, and the lines are put in their order in memory,
// which costs far less than an ordered query would over a million lines. Each line is
// kept in a compact form (its document number, and its other texts as places in shared tables:
// texts that repeat, such as article, party, date, size, colour, quantity and price, are made
// once); the list's rows are made from it only when shown, printed or written. A party's name
// is looked up once per code.

#include "rules/informes/columnas_listado.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace tpv {

// One of the window's document boxes: its caption, whether it starts ticked, and the document
// kinds it brings in, in the order they are read ("Facturas de Venta", then "Notas de Venta" while
// serie B is active).
struct CasillaTallas {
    QString titulo;
    bool marcada = false;
    QStringList tipos;
};

// The boxes of `tipo` ("Ventas": six, "Compras": three); none for any other text.
const std::vector<CasillaTallas>& casillas_tallas(const QString& tipo);

// The nine columns of the list: "Documento", "Num.", "Fecha", "Cliente" (sales) or "Proveedor"
// (any other `tipo`), "Artículo", "Talla", "Color", "Cant.", "Precio".
QList<ColumnaListado> columnas_tallas(const QString& tipo);

// A selection row: both bounds included, counted only while `activo`.
struct RangoTallas {
    bool activo = false;
    QString desde, hasta;
};

enum FilaTallas { RangoTercero = 0, RangoArticulo = 1, RangoFecha = 2, RangoTalla = 3, RangoColor = 4 };

struct PeticionTallas {
    QString tipo;    // "Ventas" or "Compras"; any other text reads no kind
    QString modelo;  // "": the article range is on "Referencia"; else on that field of "Articulos"
    // Party code (numbers), article (texts, or numbers of the `modelo` field), date ("dd-mm-yyyy"),
    // size and colour (texts, compared in the program's text order; a line without size or colour
    // counts as the empty text).
    std::array<RangoTallas, 5> rangos;
    std::array<bool, 6> documentos{};  // by box of `casillas_tallas`
    bool solo_subtotales = false;
};

inline const QString TextoSubtotalArticulo = QStringLiteral("Subtotal Artículo:");

struct ResultadoTallas {
    FilasListado filas;       // the columns of `columnas_tallas`, the rows made on demand
    std::vector<int> subtotales;  // the subtotal rows, which the list shows selected
    double cantidad = 0;      // every listed line's quantity, as shown
    QString suma;             // `cantidad` shown as a quantity
    int lineas = 0;           // line rows (0 with only the subtotals)
    QString contador;         // "Documentos listados: " + `lineas`
};

// The listing. `progreso` gets the share of the lines read (0 to 100) as it grows. Throws ErrorTPV with a Spanish text for a bound that does not read as its row needs (an
// empty or unreadable party or family number, a date that is none), for a `modelo` that names no
// field of "Articulos", and on a database failure; nothing is written.
ResultadoTallas lista_tallas_colores(QSqlDatabase db, const PeticionTallas& p,
                                     const std::function<void(int)>& progreso = {});

}  // namespace tpv
