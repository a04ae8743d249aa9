#pragma once
// The rules' SQL functions, known to every connection: redondea(x, n) (rules/numeros/redondeo.h)
// and texto_fecha(x) (rules/numeros/fecha_guardada.h).

namespace tpv {

// Makes every connection opened from now on (data/conexion.h) know the rules' SQL functions.
// The program's entry points call it once before opening any company.
void instala_reglas_sql();

}  // namespace tpv
