#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts it in demo/.
set -euo pipefail
cd "$(dirname "$0")"
. tools/dependencias.sh
instalar_dependencias

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ >/dev/null
# Only what is run: the program, its libraries and picture, and the samples (the sample
# lines are made by korventa-linha). The tests and benchmarks are ./test.sh's.
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target korventa biblioteca_telas \
    biblioteca_relatorios identif amostras linhas_amostra

# A working directory of its own; the samples (job positions, lines, default settings) are
# copied only when absent, so what the user saved survives. The libraries and the picture
# are read from the build's data directory.
tools/amostras/preparar_demo.sh demo build/share/korventa/amostras
cd demo
exec ../build/bin/korventa
