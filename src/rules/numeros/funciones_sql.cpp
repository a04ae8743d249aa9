/*
 * Passes the two registration functions to the connection layer by address; neither is called
 * here.
 */
#include "rules/numeros/funciones_sql.h"

#include "data/conexion.h"
#include "rules/numeros/fecha_guardada.h"
#include "rules/numeros/redondeo.h"

namespace tpv {

void instala_reglas_sql()
{
    anade_funciones_conexion(&registra_redondeo);
    anade_funciones_conexion(&registra_texto_fecha);
}

}  // namespace tpv
