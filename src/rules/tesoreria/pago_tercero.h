#pragma once
// What the instalment schedule takes from a document's party ("Clientes" or "Proveedores"): its
// payment days and the bank fields each receipt copies. Read by code; what a read of the whole
// party (the document window's conditions) gave a moment ago is taken as read while the party's
// table stays as it was (data/marca_fichero.h), so that a save right after it does not read the
// party again.

#include "data/marca_fichero.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace tpv {

struct PagoTercero {
    int dia_pago1 = 0;
    int dia_pago2 = 0;
    QVariantMap banco;  // the fields of `banco_copiado()`, each a text (empty where none)
};

// The bank fields copied from the party into each receipt (the rest of the receipt's bank
// fields are the receipts window's).
const QStringList& banco_copiado();

// Party `codigo` of `tabla`, read by field name (a field an older file lacks reads empty); none
// when the table holds no such code or has no key.
std::optional<PagoTercero> lee_pago_tercero(QSqlDatabase db, const QString& tabla, std::int32_t codigo);

// What a read of party `codigo` of `tabla` gave (none: no such party), the table's mark taken
// before that read began.
void recuerda_pago_tercero(const QString& tabla, std::int32_t codigo, const MarcaTabla& antes_de_leer,
                           std::optional<PagoTercero> pago);

// The read kept of party `codigo` of `tabla` while the table is as it was then (whether the party
// exists, and its payment days and bank); nullptr when there is none to take.
const std::optional<PagoTercero>* pago_recordado(QSqlDatabase db, const QString& tabla, std::int32_t codigo);

}  // namespace tpv
