#!/usr/bin/env bash
# A long fuzzing run by hand: each target named (all of tests/fuzz by default) on one core
# of its own, at the same time, for SEG seconds, over its seed corpus; what it finds is
# kept apart from the seeds, in SAIDA/<target>/ (new inputs) and SAIDA/<target>.achados/
# (crashes, leaks, timeouts), and a line of figures per target is printed at the end:
# executions, executions a second, coverage (cov, ft) and corpus (inputs/size) at the end,
# new inputs kept, and findings.
#
#   tests/fuzz/longo.sh [--build DIR] [--tempo SEG] [--saida DIR] [TARGET...]
#
# Long runs want the optimised sanitizer tree, about four times as fast as the debug one
# the tests use:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
#         -DCMAKE_CXX_COMPILER=clang++ -DKORVENTA_SANITIZE=ON -DKORVENTA_BENCH=OFF
# which is the default here when it exists, else build-asan.
set -u
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=
tempo=1800
saida=
alvos=()
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --tempo) tempo=$2; shift 2 ;;
    --saida) saida=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) alvos+=("$1"); shift ;;
    esac
done
if [ -z "$build" ]; then
    if [ -d "$raiz/build-fuzz" ]; then build=$raiz/build-fuzz; else build=$raiz/build-asan; fi
fi
build=$(cd "$build" && pwd) || exit 2
[ -n "$saida" ] || saida=$build/fuzz-longo
mkdir -p "$saida" && saida=$(cd "$saida" && pwd)
if [ ${#alvos[@]} -eq 0 ]; then
    for f in "$raiz"/tests/fuzz/*_fuzz.cpp; do alvos+=("$(basename "$f" .cpp)"); done
fi

for i in "${!alvos[@]}"; do alvos[$i]=${alvos[$i]%_fuzz}_fuzz; done
for a in "${alvos[@]}"; do
    exe=$build/bin/$a
    sementes=$raiz/tests/fuzz/corpus/${a%_fuzz}
    if [ ! -x "$exe" ] || [ ! -d "$sementes" ]; then
        echo "$a: sem $exe ou sem $sementes" >&2
        exit 2
    fi
    mkdir -p "$saida/$a" "$saida/$a.achados"
    ASAN_OPTIONS=detect_leaks=1 "$exe" -max_total_time="$tempo" -print_final_stats=1 \
        -artifact_prefix="$saida/$a.achados/" "$saida/$a" "$sementes" >"$saida/$a.log" 2>&1 &
done
wait

printf '%-26s %12s %8s %7s %8s %12s %7s %7s\n' alvo execucoes exec/s cov ft corpus novos achados
for a in "${alvos[@]}"; do
    log=$saida/$a.log
    execucoes=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    porSegundo=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    ultima=$(grep -E '^#[0-9]+' "$log" | grep -E 'cov: ' | tail -1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$ultima")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$ultima")
    corpus=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$ultima")
    novos=$(find "$saida/$a" -type f | wc -l)
    achados=$(find "$saida/$a.achados" -type f | wc -l)
    printf '%-26s %12s %8s %7s %8s %12s %7s %7s\n' "$a" "${execucoes:-?}" "${porSegundo:-?}" \
        "${cov:-?}" "${ft:-?}" "${corpus:-?}" "$novos" "$achados"
done
