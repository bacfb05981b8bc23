#!/usr/bin/env bash
# Sets up what is missing, builds the optimised and the sanitizer trees from scratch
# and runs every test in both. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
. tools/dependencias.sh
instalar_dependencias

export LANG=C.UTF-8
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
cmake --build build -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DKORVENTA_SANITIZE=ON
cmake --build build-asan -j "$jobs"

status=0
(cd build && ctest --output-on-failure -j "$jobs") || status=1
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$jobs") || status=1
exit $status
