#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts it in demo/.
set -euo pipefail
cd "$(dirname "$0")"
. tools/dependencias.sh
instalar_dependencias

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"

mkdir -p demo
cd demo
exec ../build/bin/korventa
