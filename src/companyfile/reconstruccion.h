#pragma once
// The company file of a backup, checked, and made again as the program makes it.
//
// A backup's file comes from outside: from an earlier version of the program (whose tables lack
// later fields, whose indexes had other forms, whose "NIF" was narrower), or from anywhere else.
// It never takes the company file's place itself. A new file is made from the catalogue beside
// it, and the backup's rows are copied into it table by table by field name, from the backup's
// file attached for reading only: a field the backup lacks takes its default, "NIF2" left by a
// widening cut off midway stands for "NIF", and the kept totals that older headers lacked are
// worked out, as the structure upgrade does for a file it opens. Nothing of the backup's file but
// its rows reaches the company: no index, trigger, view, check or default of its own. Every form
// of file the program ever wrote restores this way; what has no place in the company file is
// refused (companyfile/contenido.h).
//
// Refusals of the backup's file throw ErrorTPV 3001 whose description is the reason in plain
// words, for the caller to put in its message ("la tabla \"Zonas\" tiene el campo \"Extra\", que
// el programa no crea"); a new file that cannot be written (a full disk, a folder that cannot be
// written) throws ErrorTPV 75 (ErrorAccesoRuta) with a message of its own, and the engine's code
// (a full disk stays one: companyfile/fallos_empresa.h); the check of a file that the disk has no
// room to read throws the engine's full disk as it is. The engine's own text
// goes only to the log.

#include <QString>

namespace tpv {

// The file at `ruta`, taken out of a backup, checked as a restore takes it: a plain file, an
// SQLite database that passes the engine's integrity check, and nothing in it that the restore
// would refuse. Read only; throws ErrorTPV with the reason.
void comprueba_fichero_copia(const QString& ruta);

// Makes the new company file `nuevo` (which must not exist) from the catalogue with the rows of
// the backup's file `copia`, after the checks of `comprueba_fichero_copia`; then checks the new
// file (integrity, the content check, exactly one "Datos Empresa" row) and writes its journal
// back, so that the file alone holds it. Throws ErrorTPV as above, `nuevo` removed then (but
// when it was there before: then nothing is made).
void reconstruye_fichero_copia(const QString& copia, const QString& nuevo);

}  // namespace tpv
