// The program's schema: every table, declared once.
//
// Rules that every declaration of the schema files follows:
// - Field order: the order in which the table's writer writes the row, key fields first and,
//   in master tables, the name second. A field that the structure upgrade adds to older files
//   stands in that order too; copies between company files go by field name, so an older file
//   with the field at its end is read and written alike.
// - Defaults: whole numbers and reals 0, Booleans False; texts, memos, dates and counters have
//   none (a row stored without them holds null), except "Contraseña", "Texto Mensaje" and the
//   ticket's "Forma de Pago", which default to the empty text.
// - No field is required: older files and the upgrade keep every column nullable, and each
//   reader turns a null into 0, False or the empty text.
// - Text sizes: the longest text the table's window accepts (at least the longest value the
//   program writes). Texts without a limit ("Observaciones") are memos; paths of picture files
//   take 255 characters. SQLite does not cut texts to these sizes; they document the layout
//   and size the columns of exported tables.
// - Indexes: the first is the key (primary and unique); the second is the name order in the
//   master tables and the date order in documents and treasury; then the look-up indexes
//   that the queries use. Names not fixed by older files are three letters for the table,
//   "_" and three for the field, unique in the file, since an SQLite index name belongs to the
//   whole database.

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
