#!/bin/sh
# The build's check of the rooms of src/rules, run on a small planted tree: a room that includes
# one above it, a file outside the rooms and an include of no room are refused with the file;
# includes of the same room and of the rooms below pass.
. "$(dirname "$0")/plantado.sh"
mkdir -p "$raiz/src/rules/numeros" "$raiz/src/rules/tesoreria" "$raiz/src/rules/informes"

printf '#pragma once\n' > "$raiz/src/rules/numeros/redondeo.h"
printf '#include "rules/numeros/redondeo.h"\n#include "rules/tesoreria/plazos.h"\n' > "$raiz/src/rules/tesoreria/plazos.h"
printf '#include "rules/tesoreria/plazos.h"\n#include "rules/numeros/redondeo.h"\n' > "$raiz/src/rules/informes/listados.cpp"

# A tree with nothing planted passes.
pasa

printf '#include "rules/informes/listados.h"\n' > "$raiz/src/rules/tesoreria/saldo.cpp"
printf 'int suelta = 0;\n' > "$raiz/src/rules/suelto.cpp"
printf '#include "rules/otra/cosa.h"\n' > "$raiz/src/rules/numeros/moneda.cpp"
rechaza include "src/rules/tesoreria/saldo.cpp: includes rules/informes/listados.h, of a room above" \
        "src/rules/suelto.cpp: outside the rooms" \
        "src/rules/numeros/moneda.cpp: includes rules/otra/cosa.h, of no room"
case "$salida" in
*plazos.h* | *listados.cpp* | *redondeo.h:*) echo "a false alarm:"; echo "$salida"; exit 1 ;;
esac
echo "refused as expected"
