#pragma once
// Deleting a company file ("Eliminar Empresa").

#include <QString>

namespace tpv {

// Deletes the company file `fichero` (a bare name of the data folder) with the engine's journal
// files beside it and its lock file. The company must be open nowhere: while another instance
// has it open this throws the file-in-use error (error_en_uso, companyfile/bloqueo.h) and
// nothing is deleted, so no instance goes on saving into a file that is gone. Returns false when
// the file could not be deleted (it stays then).
bool borra_empresa(const QString& fichero);

}  // namespace tpv
