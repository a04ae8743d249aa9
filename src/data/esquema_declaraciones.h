#pragma once
// Private to the schema files: one declaration function per group of tables, called in this
// order by declara_esquema (esquema.cpp).

#include "data/catalogo.h"

namespace tpv::esquema {

// The empty text, as a default value (a null QString would read as "no default").
inline QVariant texto_vacio() { return QVariant(QStringLiteral("")); }

void declara_empresa(Catalogo& c);     // "Datos Empresa", "Actualizaciones"
void declara_terceros(Catalogo& c);    // customers, suppliers, agents, shop assistants, tills
void declara_articulos(Catalogo& c);   // articles and their sub-tables
void declara_auxiliares(Catalogo& c);  // tax types, payment methods, families, zones, offers, discounts
void declara_formatos(Catalogo& c);    // print formats and their elements
void declara_documentos(Catalogo& c);  // header and line tables of the eleven document types
void declara_tesoreria(Catalogo& c);   // receipts, payments, income, expenses, tickets in invoices
void declara_agenda(Catalogo& c);      // the desk tools' own file "AGENDA.MDB"

}  // namespace tpv::esquema
