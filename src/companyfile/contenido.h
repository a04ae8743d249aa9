#pragma once
// What a company file may hold: the tables the catalogue declares for it, with their fields and
// indexes as declared, and nothing else the engine can keep in a file (triggers, views, virtual
// tables, indexes or columns of its own). A file from outside (an archive being restored) is
// taken only when it holds exactly that, or less of it (a backup made by an earlier version,
// which the structure upgrade completes when it is opened): SQL kept in a file runs on every
// save.

#include <QSqlDatabase>
#include <QString>

namespace tpv {

// The first thing found in the company file open on `db` that the program does not make, or
// that differs from the catalogue, in words ("contiene el disparador \"borra\""); empty when the
// file is what the program makes and its "Datos Empresa" has a row. Throws ErrorTPV when the
// file cannot be read.
QString diferencia_con_programa(QSqlDatabase db);

}  // namespace tpv
