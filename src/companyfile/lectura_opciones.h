#pragma once
// The company options read from a company file: the record of "Datos Empresa" and the setting
// "Opciones"/"DecimalesTotalDocumento", read whole before any of them is applied. Used by the
// opening and by the structure upgrade (which works the kept totals out with the file's own
// decimals).

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "base/variables.h"

namespace tpv {

class Cursor;

// What the opening reads of a company file: its options and its name for the caption.
struct LecturaEmpresa {
    OpcionesEmpresa opciones;
    QVariant codigo;
    QVariant nombre;
};

// The options and the name of the company file at `ruta`, read without writing anything. Throws
// ErrorTPV at the first option that cannot be read.
LecturaEmpresa lee_opciones_empresa(const QString& ruta);
// The same on a connection already open to the file (the structure upgrade's own).
LecturaEmpresa lee_opciones_conexion(QSqlDatabase db);

// Throws ErrorTPV (no current record) when the cursor over "Datos Empresa" has no row.
void exige_registro_empresa(const Cursor& c);

}  // namespace tpv
