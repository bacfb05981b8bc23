#!/usr/bin/env bash
# The sweep of volumes on the sample line GELADEIR (225 operations), volumes 30 to 480 by
# 10, written to docs/varredura-tempo.md (which bench/salbp.sh puts at the end of
# docs/benchmarks.md): the median wall time of 5 runs, its processor time and peak memory,
# on one thread and on THREADS, with 10 and with 1,000 trials a volume.
#
#   bench/varredura.sh [BUILD_DIR] [THREADS] [OUTPUT]
#
# BUILD_DIR is an optimised build tree (default build/); THREADS the threads of the sweep
# (default 4, so that it leaves cores to others measuring on the same machine).
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$raiz/build}
fios=${2:-4}
saida=${3:-$raiz/docs/varredura-tempo.md}

cmake --build "$build" --target korventa-balancear >&2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
linha="$build/share/korventa/amostras/GELADEIR.LIN"
inicio=$(date -u '+%Y-%m-%d %H:%M UTC')
carga=$(cut -d' ' -f1-3 /proc/loadavg)

# One row: the median of 5 runs by wall time, with that run's processor time and memory.
medir() {
    local tentativas=$1 n=$2 k
    for k in 1 2 3 4 5; do
        /usr/bin/time -f '%e %U %S %M' -o "$dir/t$k" "$build/bin/korventa-balancear" "$linha" \
            --volumes 30:480:10 --tentativas "$tentativas" --nucleos "$n" >"$dir/j$n-$tentativas"
        cat "$dir/t$k"
    done | sort -n | sed -n 3p |
        awk -v t="$tentativas" -v n="$n" \
            '{ printf "| %s | %s | %.2f | %.2f | %.1f |\n", t, n, $1, $2 + $3, $4 / 1024 }'
}

{
    echo "## A sweep of volumes: GELADEIR, 30 to 480 by 10"
    echo
    echo "Written by \`bench/varredura.sh\`; run it again to measure another machine."
    echo
    echo "- Machine: $(nproc) logical processors, load average $carga at the start;"
    echo "  the sweep on 1 and on $fios threads (not all $(nproc): others were measuring)"
    echo "- Run: $inicio"
    echo
    echo "\`korventa-balancear GELADEIR.LIN --volumes 30:480:10 --tentativas N --nucleos K\`:"
    echo "46 volumes, each balanced as a run of its own, the volumes side by side on K"
    echo "threads, one each. Median wall time of 5 runs, with that run's processor time"
    echo "(user and system) and peak resident memory."
    echo
    echo "| trials a volume | threads | wall s | processor s | MiB |"
    echo "|---:|---:|---:|---:|---:|"
    iguais="the same"
    for t in 10 1000; do
        medir "$t" 1
        medir "$t" "$fios"
        cmp -s "$dir/j1-$t" "$dir/j$fios-$t" || iguais="**not the same**"
    done
    echo
    echo "The JSON is $iguais on 1 and on $fios threads."
    echo
    # The exact search on each volume in turn, 2 s each at most, on the same threads.
    /usr/bin/time -f '%e %U %S %M' -o "$dir/exato" "$build/bin/korventa-balancear" "$linha" \
        --volumes 30:480:10 --exato --limite 2 --memoria 2048 --nucleos "$fios" >"$dir/exato.json"
    provados=$(grep -c '"otimo": true' "$dir/exato.json" || true)
    menos=$(grep -o '"postos": [0-9]*, "postosHeuristica": [0-9]*' "$dir/exato.json" |
        awk -F'[:,]' '{ d += $4 - $2 } END { print d + 0 }')
    awk -v p="$provados" -v m="$menos" -v n="$fios" '{
        printf "With `--exato --limite 2 --memoria 2048 --nucleos %s` (10 trials a volume, the\n", n
        printf "search from 1,000 where they are not at the bound; the volumes one after another):\n"
        printf "%.1f s wall, %.1f s processor, %.0f MiB; %s of the 46 counts proven, %s stations\n", \
            $1, $2 + $3, $4 / 1024, p, m
        printf "fewer in all than the trials gave.\n"
    }' "$dir/exato"
} >"$saida"
echo "$saida written" >&2
