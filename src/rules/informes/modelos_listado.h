#pragma once
// The report models of the "Informes" menu: numbered presets of the listings window. Each model
// lists one table (or the headers of one document type) and, as the last step of the window's
// set-up, gives it a title, ticks a set of fields, switches on selection rows with their bounds,
// chooses the order and the sums, and may lock the order (the rankings) or hide the field list
// (the size-and-colour detail). The operator may change everything else before running it.
//
// The bounds that depend on the day (today, yesterday, the month) and on the company (the card
// customer's next code) are computed from the date and the code given, so that a window opened
// on the 1st of March offers the last day of February as "yesterday".
//
// What a model does when it runs (stock filters, risk test, rankings sorted by a column, names
// with tax numbers) belongs to the listing engine; here are only the presets of the window.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tpv {

// One selection row switched on by a model: row 0 and 1 take a stored field, row 3 a
// calculated name (row 2 is never preset).
struct RangoInforme {
    int fila = 0;
    QString campo;
    QString desde, hasta;
    int largo = 0;  // the maximum length of both bound boxes
};

struct ModeloInforme {
    int numero = 0;
    QString tabla, tabla2;        // what the model's menu entry lists
    QString titulo;               // the window caption
    QStringList marcados;         // fields ticked in the field list
    QList<RangoInforme> rangos;    // in the order they are applied
    QString orden;                // the order field; empty leaves the plain set-up's choice
    bool sumas = false;
    bool orden_bloqueado = false; // the order list (and its label) disabled
    bool campos_ocultos = false;  // the field list and its label hidden; the ticks are fixed
    QString titulo_seleccion;     // replaces the selection heading when not empty
};

// Every model number in use, in increasing order (53 numbers).
const QList<int>& modelos_informe();

// The presets of model `numero` for a window opened on `hoy` in a company whose card customer
// is `cliente_tarjeta`; nullopt for a number that has none (0, 8109, 8401...), which opens as
// the plain listing of its table. `tabla2` is the window's document type: the titles of the
// pending documents and of the profit models are made from it.
std::optional<ModeloInforme> modelo_informe(int numero, const QString& tabla2, QDate hoy,
                                            std::int32_t cliente_tarjeta);

// The same with the document type of the model's own menu entry.
std::optional<ModeloInforme> modelo_informe(int numero, QDate hoy, std::int32_t cliente_tarjeta);

}  // namespace tpv
