#!/usr/bin/env bash
# The reverse question measured on this machine: the shortest cycle for at most m stations
# (korventa-balancear --postos, resolverCiclo) on Scholl's SALBP-2 pairs, the heuristic
# against the proven cycle, and the sample and generated lines at the stations of their own
# balancing. Written as the last section of docs/benchmarks.md ("## Type II ..."), replacing
# that section when it is there; bench/salbp.sh keeps it when it writes the rest. Takes some
# 15 minutes on four cores; the progress goes to standard error.
#
#   bench/tipo2.sh [BUILD_DIR] [DATA_DIR] [salbp_bench options...]
#
# BUILD_DIR is an optimised build tree (default build/), DATA_DIR the benchmark data
# (default ../shared/data/salbp next to the repository); the options are salbp_bench's
# (--limite-tipo2 S, at most S seconds a pair, default 10; --juntos K pairs at a time,
# default 4).
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$raiz/build}
dados=${2:-$raiz/../shared/data/salbp}
shift $(($# > 2 ? 2 : $#))

cmake --build "$build" --target salbp_bench >&2
secao=$(mktemp)
trap 'rm -f "$secao"' EXIT
inicio=$(date -u '+%Y-%m-%d %H:%M UTC')
carga=$(cut -d' ' -f1-3 /proc/loadavg)
"$build/bin/salbp_bench" --dados "$dados" --amostras "$build/share/korventa/amostras" --tipo2 \
    "$@" >"$secao"

doc="$raiz/docs/benchmarks.md"
{
    # What comes before the section, as it is.
    if [ -f "$doc" ]; then sed '/^## Type II: /,$d' "$doc"; fi
    sed -n '1p' "$secao"
    echo
    echo "Written by \`bench/tipo2.sh\` (\`salbp_bench --tipo2\`), run $inicio, load average"
    echo "$carga at the start, on the machine named at the top."
    sed '1d' "$secao"
} >"$doc.novo"
mv "$doc.novo" "$doc"
echo "docs/benchmarks.md: the type II section written" >&2
