#pragma once
// The code fields of the master records whose 0 names no record: a customer of no zone or served
// by no agent, an article of no family, bought from no supplier, on no offer. Such a 0 names
// nothing: the record windows show no name for it and offer no quick creation, and the listings
// leave its associated name empty. Every other 0 is a code like any other (a tax type 0, a
// customer 0 of a ticket) and is said not to exist when no record has it.

#include <QString>

namespace tpv {

// True when 0 in `campo` of `tabla` means none (table and field as the catalogue names them,
// compared without case).
bool cero_es_ninguno(const QString& tabla, const QString& campo);

}  // namespace tpv
