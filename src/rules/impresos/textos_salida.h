#pragma once
// Small conversions shared by the print engine, the HTML writer, the statistics and the
// listings: a document's HTML file name, numbers for HTML sizes, texts without line breaks,
// the colours of print-format elements and an amount shown in both currencies.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace tpv {

// Shown for a code whose record does not exist (a space at each end).
inline const QString TextoNoExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");

// The file name (no folder) of a document or treasury row written as HTML: the singular of the
// type's first word, in lower case, then every further word but the connectors "de", "del",
// "a", "en" and "y", each after "_", then the number and ".htm":
// "Ingresos", 2 -> "ingreso2.htm"; "Facturas de Venta", 15 -> "factura_venta15.htm";
// "Facturas de Compra", 15 -> "factura_compra15.htm"; "Albaranes de Compra", 4 ->
// "albaran_compra4.htm". Two types never share a name, so one document's page never
// overwrites another's. Only letters and digits of the type enter the name.
QString nombre_fichero_html(const QString& tipo, std::int32_t numero);

// A number as HTML wants it: no grouping and "." for the decimals, whatever the program's number
// format ("2.5", "12", "1234"). A text is passed through with its first "," made ".".
QString texto_punto_decimal(const QVariant& valor);

// The text without any carriage return or line feed.
QString quita_saltos_linea(const QString& texto);

// The colour of a print-format element's colour name, as 0xBBGGRR (red in the low byte). Names
// are the sixteen of the classic palette, compared exactly ("Azul Claro", "Verde claro");
// any other name is black.
std::uint32_t color_de_nombre(const QString& nombre);

// An amount kept in the principal currency, shown in it; when the company works in two
// currencies, followed by its value in the other currency in parentheses with that currency's
// name from the settings ("10,00 (1.664 pts.)"). In two-currency mode a value that is not a
// number gives the empty text.
QString importe_dual(const QVariant& importe);

// The caption of the windows' box that shows amounts in both currencies: "Importes en " and the
// two currencies' names from the settings ("Euros" and "Pts." when empty), the principal one
// last when it is pesetas and first otherwise ("Importes en Pts. y Euros").
QString texto_importes_duales();

}  // namespace tpv
