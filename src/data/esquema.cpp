// The program's schema: every table of every subsystem, declared once.
//
// Rules that every declaration of the schema files follows:
// - Field order: the order of the table that defines it (the order in which its writer writes
//   the row), key fields first and, in master tables, the name second. A field that the
//   structure upgrade adds to older files stands where the defining table puts it; copies
//   between company files go by field name, so an older file with the field at its end is
//   read and written alike.
// - Defaults: whole numbers and reals 0, Booleans False; texts, memos, dates and counters have
//   none (a row stored without them holds null), except where the defining table gives a
//   default ("Contraseña", "Texto Mensaje" and the ticket's "Forma de Pago" default to the
//   empty text).
// - No field is required: older files and the upgrade keep every column nullable, and each
//   reader turns a null into 0, False or the empty text.
// - Text sizes: the size the defining table fixes; otherwise the longest text its window
//   accepts (at least the longest value it writes). Texts without a limit ("Observaciones")
//   are memos; paths of picture files take 255 characters. SQLite does not cut texts to these
//   sizes; they document the layout and size the columns of exported tables.
// - Indexes: the first is the key (primary and unique); the second is the name order in the
//   master tables and the date order in documents and treasury; then the look-up indexes
//   that the queries use. Names are those of the defining table where it gives one;
//   otherwise three letters for the table, "_" and three for the field, unique in the file,
//   since an SQLite index name belongs to the whole database.

#include "data/catalogo.h"
#include "data/esquema_declaraciones.h"

namespace tpv {

void declara_esquema(Catalogo& c)
{
    esquema::declara_empresa(c);
    esquema::declara_terceros(c);
    esquema::declara_articulos(c);
    esquema::declara_auxiliares(c);
    esquema::declara_formatos(c);
    esquema::declara_documentos(c);
    esquema::declara_tesoreria(c);
    esquema::declara_agenda(c);
}

}  // namespace tpv
