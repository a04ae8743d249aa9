#pragma once
// The warning a record window gives before deleting a record that documents still name: how
// many, of which kinds, and what becomes of them. A description takes it as its `referencias`
// hook (descripcion_ficha.h), with the field the documents name the record by.

#include "data/referencias.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace tpv {

class FicheroMaestro;

// How the warning speaks of the record: "Este cliente", the pronoun "lo", and what the documents
// are left without ("cliente").
struct TextoReferencias {
    QString sujeto;
    QString pronombre;
    QString falta;
};

// "Este cliente figura en 12 documentos (Tickets de Venta: 9, Facturas de Venta: 3).\nSi lo
// elimina, esos documentos quedarán sin cliente."; "" when nothing names it. A header table is
// named by its document type ("Cabecera Tickets de Venta" as "Tickets de Venta").
QString aviso_referencias(const Referencias& r, const TextoReferencias& t);

// The hook: the documents of the open company whose `campo` holds the record's code.
std::function<QString(const FicheroMaestro&, const QVariant&)> referencias_documentos(const QString& campo,
                                                                                       TextoReferencias texto);

}  // namespace tpv
