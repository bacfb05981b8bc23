#!/usr/bin/env bash
# The balancing benchmark, run on this machine, written to docs/benchmarks.md: the speed
# of the production heuristic against the plain reference on generated lines of 225
# operations, on one thread and on every core; the stations it finds on the published
# instances against their lower bounds and optima; and the exact search's proven minimum
# on the published instances, the sample lines and generated lines. Takes some 40 minutes;
# the progress goes to standard error.
#
#   bench/salbp.sh [BUILD_DIR] [DATA_DIR] [salbp_bench options...]
#
# BUILD_DIR is an optimised build tree (default build/), DATA_DIR the benchmark data
# (default ../shared/data/salbp next to the repository).
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$raiz/build}
dados=${2:-$raiz/../shared/data/salbp}
shift $(($# > 2 ? 2 : $#))

cmake --build "$build" --target salbp_bench >&2
tabelas=$(mktemp)
trap 'rm -f "$tabelas"' EXIT
inicio=$(date -u '+%Y-%m-%d %H:%M UTC')
carga=$(cut -d' ' -f1-3 /proc/loadavg)
"$build/bin/salbp_bench" --dados "$dados" --amostras "$build/share/korventa/amostras" "$@" \
    >"$tabelas"

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
compilador=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
tipo=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
{
    echo "# Benchmarks"
    echo
    echo "Written by \`bench/salbp.sh\` (program \`bench/salbp_bench.cpp\`); run it again to"
    echo "measure another machine. Benchmarks are measurements, never tests."
    echo
    echo "- Machine: $cpu, $(nproc) logical processors (each table says how many threads"
    echo "  its runs use), load average $carga at the start"
    echo "- Compiler: $("$compilador" --version | head -1), build type $tipo"
    echo "- Run: $inicio"
    echo
    echo "The balancing runs are the program's own (\`executarBalanceamento\`, seed 3116),"
    echo "on lines that pass the line verification, and the exact search is"
    echo "\`korventa-balancear --exato\`'s (\`balancearExato\`). The instances are read and"
    echo "converted exactly as \`korventa-importar\` converts them: every task an operation of"
    echo "class P in zone 1, so that only the times and the precedences constrain the stations."
    echo
    cat "$tabelas"
    # The long runs within the memory limit, measured apart (bench/exato_longo.sh ... OUTPUT).
    if [ -f "$raiz/docs/exato-memoria.md" ]; then
        echo
        cat "$raiz/docs/exato-memoria.md"
    fi
    # The sweep of volumes, measured apart (bench/varredura.sh).
    if [ -f "$raiz/docs/varredura-tempo.md" ]; then
        echo
        cat "$raiz/docs/varredura-tempo.md"
    fi
    # The type II section, measured apart (bench/tipo2.sh), kept at the end.
    if [ -f "$raiz/docs/benchmarks.md" ] && grep -q '^## Type II: ' "$raiz/docs/benchmarks.md"; then
        echo
        sed -n '/^## Type II: /,$p' "$raiz/docs/benchmarks.md"
    fi
} >"$raiz/docs/benchmarks.md.novo"
mv "$raiz/docs/benchmarks.md.novo" "$raiz/docs/benchmarks.md"
echo "docs/benchmarks.md written" >&2
