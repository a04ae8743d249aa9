#pragma once
// The data items of print formats that name a field of the company record or of a party's
// master record, shared by the print engine and the HTML writer. Names are compared exactly
// (capitals, accents and blanks count).

#include <QString>
#include <optional>

namespace tpv {

// The size in points of an element that gives none (an empty or zero "Tamaño"): every output
// prints it at this size.
inline constexpr int TamanoLetraNormal = 10;
inline int tamano_letra(int tamano) { return tamano > 0 ? tamano : TamanoLetraNormal; }

// The field of "Datos Empresa" that a company item shows ("Nombre Empresa" -> "Nombre"); the
// commercial register answers to the designer's name, the same cut to the 25 characters "Campo"
// holds and the short form "Reg. Mercantil Empresa". nullptr for any other name.
const char* campo_empresa(const QString& item);

// A party item: the header field holding the code, the master table and the field shown.
struct ItemTercero {
    const char* item;
    const char* cabecera;
    const char* tabla;
    const char* campo;
    bool pie;  // the footer accepts it too
};

// The party item of that name: till, customer, supplier, shop assistant, sales agent and
// payment-method items; nullptr for any other name.
const ItemTercero* item_tercero(const QString& item);
// The field shown by a party item whose master table is `tabla`; nullptr otherwise.
const char* campo_tercero(const QString& item, const QString& tabla);

// The field of "Articulos" that an article item of the detail band shows ("Peso Articulo" ->
// "Peso"); nullptr for any other name ("Nombre Familia Articulo" looks up the family and is no
// field of the article).
const char* campo_articulo(const QString& item);

// A field of a printed record that holds an amount of money in the record's own currency (its
// "Moneda", or its document's for a line): the kept total of a document, what was handed over
// for a ticket, the expenses and carriage of a header, the amount of a treasury record, the cost
// and price of a line. A band that prints such a field by its name shows it with the decimals of
// that currency, as it shows every amount ("Total Documento" 29,6 prints 29,60). Field names
// are compared as the records name their fields, whatever the capitals.
bool es_campo_importe(const QString& campo);

// A tax-slot item of the footer: "Base Imponible k", "IVA k", "Importe IVA k", "RE k" or
// "Importe RE k", k from 1 to 5.
struct ItemRanura {
    bool iva = true;  // false: RE
    enum Figura { Tipo, Base, Cuota } figura = Tipo;
    int ranura = 1;
};
std::optional<ItemRanura> item_ranura(const QString& item);

}  // namespace tpv
