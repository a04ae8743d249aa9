#!/usr/bin/env bash
# ./tpv.sh ejecutar : installs what is missing, builds the program and the data tool (not the
#                    tests), prepares the data folder and starts TPV.
# ./tpv.sh pruebas  : installs what is missing, builds and runs every test.
# ./tpv.sh rendimiento : installs what is missing, builds, generates the company of realistic size
#                    in datos-rendimiento/ when it is missing (about 40 s, once) and runs the
#                    benchmark: each operation beside plain SQLite on the same file, and the ratio.
set -euo pipefail
cd "$(dirname "$0")"
raiz=$(pwd)

paquetes=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev qt6-serialport-dev
          libqt6sql6-sqlite libsqlite3-dev libgl-dev libgtest-dev arj fonts-dejavu-core
          qt6-translations-l10n breeze-icon-theme libqt6svg6 libsodium-dev libzint-dev libshp-dev poppler-utils zbar-tools xdg-utils
          locales xvfb libxtst-dev)

instala() {
    local faltan=()
    for p in "${paquetes[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
    done
    [ ${#faltan[@]} -eq 0 ] && return 0
    echo "Instalando: ${faltan[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${faltan[@]}"
}

# Builds the targets named, or everything (program, data tool, tests, benchmark) when none is.
compila() {
    local nucleos objetivos=()
    nucleos=$(nproc 2>/dev/null || echo 2)
    for o in "$@"; do objetivos+=(--target "$o"); done
    cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$raiz/build" -j "$nucleos" "${objetivos[@]}"
}

case "${1:-}" in
ejecutar)
    instala
    compila tpv tpv-datos
    datos="$raiz/datos"
    mkdir -p "$datos"
    "$raiz/build/src/tpv-datos" plantilla "$datos"
    cd "$datos"
    exec "$raiz/build/src/tpv"
    ;;
pruebas)
    instala
    compila
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$raiz/build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
    ;;
rendimiento)
    instala
    compila tpv-datos tpv-rendimiento
    datos="$raiz/datos-rendimiento"
    if [ ! -f "$datos/01.MDB" ]; then
        mkdir -p "$datos"
        "$raiz/build/src/tpv-datos" genera "$datos" 01
    fi
    "$raiz/build/bench/tpv-rendimiento" "$datos"
    ;;
*)
    echo "Uso: $0 ejecutar | pruebas | rendimiento" >&2
    exit 2
    ;;
esac
