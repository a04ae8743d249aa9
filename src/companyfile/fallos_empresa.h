#pragma once
// What the operator is told of a company file that cannot be opened, read or upgraded: one text
// for each way a file can fail, and the cause of a failure in plain Spanish. The engine's own
// English text goes to the log, never to the operator. Used by the opening, the upgrade, the
// restore and the repair.

#include <QString>
#include <exception>

#include "base/error.h"

namespace tpv {

// What the operator is told of a company file `fichero` that failed with `e`: "El fichero 05.MDB
// está dañado ..." and the like, one text for each way a file can fail (FalloFichero), a full
// disk in the data layer's words (`texto_motor`); empty when the failure says nothing about the
// file (a faulty statement, a constraint).
QString texto_fallo_empresa(const ErrorTPV& e, const QString& fichero);
// Shows that text, or the common error box when there is none (in Spanish words when the failure
// is the database engine's).
void informa_fallo_empresa(const std::exception& e, const QString& fichero);

// The number of the common error box for a disk with no room left ("Disco lleno").
inline constexpr int ErrorDiscoLleno = 61;

// Whether the cause of the failure `e` is no room left on a disk: the engine's full disk
// (data/consulta.h), whatever wraps it keeping the engine's code, or `error_sin_espacio`.
bool sin_espacio(const ErrorTPV& e);
// A disk with no room left for `para` ("la copia de seguridad en la carpeta /copias"): "No queda
// espacio en el disco para ...; libere espacio y vuelva a intentarlo", ErrorDiscoLleno.
ErrorTPV error_sin_espacio(const QString& para);

// The cause of a failure in plain Spanish, to follow a colon in a message about a file: the
// program's own description as it stands; for a failure of the database engine what it means
// ("la tabla \"Clientes\" tiene registros repetidos en \"Codigo\"", "el fichero está dañado"), never
// the engine's own English text, which goes to the log.
QString causa_en_palabras(const ErrorTPV& e);

}  // namespace tpv
