#!/usr/bin/env bash
# The exact search given a long time on the generated lines of 225 operations with three
# classes and three zones (salbp_bench --gravar-geradas), each line on four threads (the
# trials and the search), all at once, written to docs/exato-longo.md: the stations found,
# the line's bound, whether the minimum is proven, the processor and wall time, the wall
# time past the limit and the peak memory of each run.
#
#   bench/exato_longo.sh [BUILD_DIR] [SECONDS] [AT_ONCE] [OUTPUT]
#
# BUILD_DIR is an optimised build tree (default build/); SECONDS the limit of each run
# (default 2400); AT_ONCE how many lines run at a time (default 5: all five); OUTPUT the
# file written (default docs/exato-longo.md; docs/exato-memoria.md is the one that
# bench/salbp.sh puts at the end of docs/benchmarks.md). Each run holds at most the search's
# memory limit (a quarter of the machine's memory, at most 2,048 MiB) beside the line, and
# a run that is stopped shows as such in the table.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$raiz/build}
limite=${2:-2400}
juntos=${3:-5}
saida=${4:-$raiz/docs/exato-longo.md}

cmake --build "$build" --target salbp_bench korventa-balancear >&2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bin/salbp_bench" --gravar-geradas "$dir"
inicio=$(date -u '+%Y-%m-%d %H:%M UTC')
for g in 1 2 3 4 5; do
    while [ "$(jobs -rp | wc -l)" -ge "$juntos" ]; do wait -n || true; done
    /usr/bin/time -v -o "$dir/G$g.tempo" \
        "$build/bin/korventa-balancear" "$dir/G$g.LIN" --volume 48 --tempo 480 --exato \
        --limite "$limite" --nucleos 4 --progresso >"$dir/G$g.json" 2>"$dir/G$g.err" &
done
wait

campo() { sed -n "s/^  \"$1\": \"\{0,1\}\([^\",]*\).*/\1/p" "$2"; }
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
mem_kib=$(sed -n 's/^MemTotal: *\([0-9]*\) kB/\1/p' /proc/meminfo)
{
    # At the end of docs/benchmarks.md, a section of it.
    if [ "$saida" = "$raiz/docs/exato-longo.md" ]; then
        echo "# The exact search given time"
    else
        echo "## The exact search given time, within its memory limit"
    fi
    echo
    echo "Written by \`bench/exato_longo.sh $limite $juntos\`; run it again to measure another machine."
    echo
    echo "- Machine: $cpu, $(nproc) logical processors; $juntos runs at a time, each on up to four threads (the search, the solver's proof, its improvement and the groups of kinds alone)"
    echo "- Run: $inicio, at most $limite s a line; the search's memory limit is the default,"
    echo "  $((mem_kib / 4096 > 2048 ? 2048 : mem_kib / 4096)) MiB here (a quarter of the machine's memory, at most 2,048 MiB)"
    echo
    echo "The generated lines of \`docs/benchmarks.md\` (225 operations, classes D, E and P,"
    echo "three zones, one operation in five with an alternative zone, one in twenty longer"
    echo "than a cycle; volume 48, available time 480, cycle 10), each run as"
    echo "\`korventa-balancear G.LIN --volume 48 --tempo 480 --exato --limite $limite --nucleos 4\`."
    echo "\"bound\" is the line's bound before the search, \"bound after\" the one the search"
    echo "ends with (a proof that fewer stations cannot be raises it); \"proven\" says whether"
    echo "the count found is the minimum; the times are processor and wall seconds, the memory"
    echo "the peak resident size (\`/usr/bin/time -v\`); \"past\" the wall seconds beyond the"
    echo "limit; \"how\" is what gave the last stations or the proof."
    echo
    echo "| line | bound | stations | bound after | proven | processor s | wall s | past | MiB | how |"
    echo "|---|---:|---:|---:|:---:|---:|---:|---:|---:|---|"
    for g in 1 2 3 4 5; do
        postos=$(campo numeroPostos "$dir/G$g.json")
        otimo=$(campo otimo "$dir/G$g.json")
        "$build/bin/korventa-balancear" "$dir/G$g.LIN" --volume 48 --tempo 480 >"$dir/G$g.h.json"
        limite_linha=$(campo limiteInferior "$dir/G$g.h.json")
        limite_fim=$(campo limiteInferior "$dir/G$g.json")
        # time -v: user and system seconds, wall clock (h:mm:ss or m:ss), peak resident KiB
        u=$(sed -n 's/^\tUser time (seconds): //p' "$dir/G$g.tempo")
        s=$(sed -n 's/^\tSystem time (seconds): //p' "$dir/G$g.tempo")
        m=$(sed -n 's/^\tMaximum resident set size (kbytes): //p' "$dir/G$g.tempo")
        w=$(sed -n 's/^\tElapsed (wall clock) time (h:mm:ss or m:ss): //p' "$dir/G$g.tempo" |
            awk -F: '{ t = 0; for (i = 1; i <= NF; ++i) t = t * 60 + $i; print t }')
        como=$(grep -o 'com o resolvedor SAT' "$dir/G$g.err" >/dev/null &&
            echo "satisfiability solver" || echo "search")
        if [ -z "$postos" ]; then
            printf '| generated %d | %s | stopped | | | %.0f | %.0f | | %d | |\n' "$g" "$limite_linha" \
                "$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')" "$w" $((m / 1024))
            continue
        fi
        printf '| generated %d | %s | %s | %s | %s | %.0f | %.2f | %.2f | %d | %s |\n' "$g" \
            "$limite_linha" "$postos" "$limite_fim" "$([ "$otimo" = true ] && echo yes || echo '**no**')" \
            "$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')" "$w" \
            "$(awk -v w="$w" -v l="$limite" 'BEGIN { print (w > l ? w - l : 0) }')" $((m / 1024)) "$como"
    done
} >"$saida"
echo "$saida written" >&2
