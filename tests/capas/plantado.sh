# What the build's own checks share as they run on a small planted tree: sourced by each check's
# script with the check (a cmake script) and the cmake command as its arguments. `raiz` is the
# tree, removed at the end.
set -eu
comprobacion="$1"
cmake="${2:-cmake}"
raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT

# The check run on the tree as it stands must pass.
pasa() {
    "$cmake" -DRAIZ="$raiz" -P "$comprobacion"
}

# The check run on the tree must fail and name each of the texts given; what it said is left in
# `salida`. The first argument says what was planted.
rechaza() {
    que="$1"
    shift
    if salida=$("$cmake" -DRAIZ="$raiz" -P "$comprobacion" 2>&1); then
        echo "a planted $que was not refused"
        exit 1
    fi
    for esperado in "$@"; do
        case "$salida" in
        *"$esperado"*) ;;
        *) echo "not named: $esperado"; echo "$salida"; exit 1 ;;
        esac
    done
}
