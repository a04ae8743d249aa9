// The desk tools' own file "AGENDA.MDB", shared by every company: the day agenda and the
// telephone book.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

void declara_agenda(Catalogo& c)
{
    // One row per filled half-hour slot of a day ("Linea" 1 = "7:00" .. 35 = "24:00").
    c.tabla("Agenda", 28)
        .fichero("AGENDA.MDB")
        .fecha("Fecha")
        .entero("Linea")
        .texto("Hora", 5)
        .memo("Texto")
        .clave("AGE_FEC", {"Fecha", "Linea"})
        .nota("The key is this schema's own: a save writes each slot of a day once, and the "
              "day's rows are read by \"Fecha\" in \"Linea\" order.");

    // One row per filled line of a tab; "Letra" is the tab's index "0" .. "11".
    c.tabla("Telefonos", 28)
        .fichero("AGENDA.MDB")
        .texto("Letra", 2)
        .entero("Linea")
        .texto("Nombre", 40)
        .texto("Telefono", 10)
        .texto("Correo", 40)
        .clave("TEL_LET", {"Letra", "Linea"})
        .indice("TEL_NOM", {"Nombre"})
        .nota("The window needs a first index and seeks nothing on it; the key on tab and line "
              "is this schema's own, and \"TEL_NOM\" is the search window's order.");
}

}  // namespace tpv::esquema
