#!/bin/sh
# The build's check of SQL in the windows, run on a small planted tree: a query written in a
# window's source is refused with its file and line; Spanish texts, comments and a query in rules
# pass.
. "$(dirname "$0")/plantado.sh"
mkdir -p "$raiz/src/pos" "$raiz/src/masters" "$raiz/src/rules"

cat > "$raiz/src/masters/textos.cpp" <<'FIN'
// SELECT * FROM a comment is no query
const char* a = "Seleccione el artículo: no hay ninguno seleccionado";
const char* b = "¿Desea actualizar los precios? UPDATE pendiente";
const char* c = "Borrar de la lista";
FIN
cat > "$raiz/src/rules/consulta.cpp" <<'FIN'
const char* q = "SELECT \"Copias\" FROM \"Clientes\" WHERE \"Codigo\" = ?";
FIN

# A tree with nothing planted passes.
pasa

cat > "$raiz/src/pos/plantado.cpp" <<'FIN'
int x = 0;

auto q = QStringLiteral("SELECT \"Copias\" FROM \"Clientes\" WHERE \"Codigo\"=?");
auto u = QStringLiteral("UPDATE %1 SET %2 = ?").arg(t, c);
auto d = QStringLiteral("\"Numero\" = ?") + QStringLiteral(" WHERE ");
FIN
rechaza query "src/pos/plantado.cpp:3:" "src/pos/plantado.cpp:4:" "src/pos/plantado.cpp:5:"
case "$salida" in
*textos.cpp* | *consulta.cpp* | *"plantado.cpp:1:"*) echo "a false alarm:"; echo "$salida"; exit 1 ;;
esac
echo "refused as expected"
