#pragma once
// A stored document or treasury record written as one HTML page through its print format: the
// head, the header band, one row per document line, the footer band and the closing.

#include "output/html_marcado.h"

#include <QSqlDatabase>
#include <QString>
#include <cstdint>

class QSqlRecord;

namespace tpv {

// The text of one detail element for one line (a row of `tabla_lineas`, "Lineas " + type) kept
// in currency `moneda` (the "Moneda" of the line's own header): quantities, prices, discounts and
// amounts as shown, read back and computed again; the line's article and family; any other name
// the line's field of that name. Zero quantities, prices and amounts give the empty text; line
// breaks are removed.
QString texto_detalle_html(QSqlDatabase db, const ElementoHtml& e, const QSqlRecord& linea,
                           const QString& tabla_lineas, int moneda);

// The page of record `numero` through format `formato`, in memory. Empty when no format has
// that code. A header record that is missing leaves its fields empty; a format for a single
// table gives the header band only.
QString pagina_documento_html(QSqlDatabase db, std::int32_t formato, std::int32_t numero,
                              const MedidasHtml& medidas = MedidasHtml::del_sistema());

// Writes that page in Windows-1252 into `carpeta` under the name of the document's type and
// number and gives the file's path; empty (and no file made or changed) when no format has that
// code or the file cannot be written.
QString genera_documento_html(QSqlDatabase db, std::int32_t formato, std::int32_t numero,
                              const QString& carpeta,
                              const MedidasHtml& medidas = MedidasHtml::del_sistema());

}  // namespace tpv
