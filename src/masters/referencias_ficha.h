#pragma once
// The warning a record window gives before deleting a record that other rows still name: how
// many, of which kinds, and what becomes of them. A description takes it as its `referencias`
// hook (descripcion_ficha.h), with the fields the other tables name the record by.

#include "data/referencias.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace tpv {

class FicheroMaestro;

// How the warning speaks of the record: "Este cliente", the pronoun "lo", and what the rows
// that name it are left without ("cliente").
struct TextoReferencias {
    QString sujeto;
    QString pronombre;
    QString falta;
};

// The texts of a record named by `sustantivo` ("familia", "cliente"): "Esta familia", "la",
// "familia"; "Este cliente", "lo", "cliente".
TextoReferencias texto_referencias(const QString& sustantivo, bool femenino);

// "Este cliente figura en 12 documentos (Tickets de Venta: 9, Facturas de Venta: 3).\nSi lo
// elimina, esos documentos quedarán sin cliente."; "" when nothing names it. Rows of another
// master are told by its noun, before the documents ("Esta forma de pago figura en 3 clientes,
// 1 proveedor y 2 documentos (Facturas de Venta: 2).\nSi la elimina, esos clientes, ese
// proveedor y esos documentos quedarán sin forma de pago."), the composites of a component
// with their codes ("2 artículos compuestos (LOTE1, LOTE2)"). A document table is named by its
// document type ("Cabecera Tickets de Venta" and "Lineas Tickets de Venta" as "Tickets de
// Venta").
QString aviso_referencias(const Referencias& r, const TextoReferencias& t);

// The hook: what of the open company names the record by one of `campos` (every place of
// `citas`, data/referencias.h, for the code of the window's table).
std::function<QString(const FicheroMaestro&, const QVariant&)> referencias_ficha(QStringList campos,
                                                                                 TextoReferencias texto);

}  // namespace tpv
