#pragma once
// Structure upgrade: brings a company file of an earlier version to the current structure.

#include <QSqlDatabase>
#include <QString>

namespace tpv {

struct EsquemaFichero;
struct Tabla;

// Upgrades the company file at `ruta` (on a connection of its own): adds the tables, fields and
// indexes it lacks, widens what must be wider, imports the update print formats once and makes
// the barcode face available. The work runs in one write transaction taken before anything is
// decided, so two instances opening one file at once upgrade it once: the second waits for the
// first and then finds nothing left to do. Reports a failure once, in plain Spanish words, and
// returns false: a file in use, damaged or read-only as the opening tells it
// (`informa_fallo_empresa`); any other with what is wrong with the file and that a backup or a
// repair is the way out. The engine's own text goes to the log only.
bool actualiza_estructura(const QString& ruta);

// ---- what earlier versions left, which the restore of their backups takes the same way ----------

// The kept totals of the document types whose headers lacked them in `antes` (the structure of a
// file of an earlier version), worked out in the connection's own file with that file's decimals
// (the options in use may be another company's; they are put back afterwards).
void rellena_totales_que_faltan(QSqlDatabase db, const EsquemaFichero& antes);

}  // namespace tpv
