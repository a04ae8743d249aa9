// The desk tools' own file "AGENDA.MDB", shared by every company: the day agenda and the
// telephone book.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

void declara_agenda(Catalogo& c)
{
    // One row per filled half-hour slot of a day ("Linea" 1 = "7:00" .. 35 = "24:00"). The key
    // on day and slot: a save writes each slot once, and a day's rows are read in "Linea" order.
    c.declara("Agenda")
        .fichero("AGENDA.MDB")
        .fecha("Fecha")
        .entero("Linea")
        .texto("Hora", 5)
        .memo("Texto")
        .clave("AGE_FEC", {"Fecha", "Linea"});

    // One row per filled line of a tab; "Letra" is the tab's index "0" .. "11". Keyed on tab and
    // line; "TEL_NOM" is the search window's order.
    c.declara("Telefonos")
        .fichero("AGENDA.MDB")
        .texto("Letra", 2)
        .entero("Linea")
        .texto("Nombre", 40)
        .texto("Telefono", 10)
        .texto("Correo", 40)
        .clave("TEL_LET", {"Letra", "Linea"})
        .indice("TEL_NOM", {"Nombre"});
}

}  // namespace tpv::esquema
