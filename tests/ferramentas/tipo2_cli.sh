#!/usr/bin/env bash
# korventa-balancear --postos M as a user runs it: the shortest cycle for at most M stations
# of a sample line, its volume in the available time, the proof with --exato, and the
# options refused with a message that names them.
set -u
balancear=${1:?usage: tipo2_cli.sh KORVENTA-BALANCEAR AMOSTRAS}
amostras=${2:?usage: tipo2_cli.sh KORVENTA-BALANCEAR AMOSTRAS}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-tipo2-cli.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
cp "$amostras/CAFETEIR.LIN" . || exit 1
falha() { echo "FAIL: $*"; exit 1; }
campo() { sed -n "s/^  \"$1\": \"\{0,1\}\([^\",]*\).*/\1/p" "$2"; }

# Five stations: the shortest cycle 1.71 (the largest load), 280 pieces in 480.
"$balancear" CAFETEIR.LIN --postos 5 >saida.json 2>erro.txt || falha "--postos 5: $(cat erro.txt)"
[ "$(campo tempoCiclo saida.json)" = "1.710" ] || falha "cycle: $(campo tempoCiclo saida.json)"
[ "$(campo tempoGargalo saida.json)" = "1.710" ] || falha "the cycle is not the largest load"
[ "$(campo numeroPostos saida.json)" -le 5 ] || falha "stations: $(campo numeroPostos saida.json)"
[ "$(campo volumeProducao saida.json)" = "280" ] || falha "volume: $(campo volumeProducao saida.json)"
[ "$(campo postosMaximos saida.json)" = "5" ] || falha "postosMaximos missing"
grep -q '"cicloMinimo"' saida.json && falha "cicloMinimo only with --exato"

# Proven, with the bound on the cycle; a longer available time allows more pieces.
"$balancear" CAFETEIR.LIN --postos 5 --exato --tempo 960 >saida.json 2>erro.txt ||
    falha "--exato: $(cat erro.txt)"
[ "$(campo otimo saida.json)" = "true" ] || falha "not proven"
[ "$(campo cicloMinimo saida.json)" = "1.710" ] || falha "cicloMinimo: $(campo cicloMinimo saida.json)"
[ "$(campo volumeProducao saida.json)" = "561" ] || falha "volume in 960: $(campo volumeProducao saida.json)"

# The balancing at the volume found takes the five stations, at one piece more it takes six.
"$balancear" CAFETEIR.LIN --volume 280 --exato >saida.json 2>erro.txt || falha "volume 280"
[ "$(campo numeroPostos saida.json)" = "5" ] || falha "volume 280: $(campo numeroPostos saida.json)"
"$balancear" CAFETEIR.LIN --volume 281 --exato >saida.json 2>erro.txt || falha "volume 281"
[ "$(campo numeroPostos saida.json)" = "6" ] || falha "volume 281: $(campo numeroPostos saida.json)"

# Four stations hold the line's classes at no cycle.
"$balancear" CAFETEIR.LIN --postos 4 >saida.json 2>erro.txt
[ $? -eq 3 ] || falha "--postos 4 should be refused with 3"
grep -q 'nao cabe em 4 postos' erro.txt || falha "--postos 4: $(cat erro.txt)"

# Refused, each naming its option: no station, more stations than operations, an available
# time shorter than the cycle, and --postos beside --volume.
for caso in "--postos 0:2:--postos" "--postos 13:2:--postos" "--postos 5 --tempo 1:3:--tempo" \
    "--postos 5 --volume 10:2:--postos"; do
    args=${caso%%:*}
    resto=${caso#*:}
    codigo=${resto%%:*}
    nome=${resto#*:}
    # shellcheck disable=SC2086
    "$balancear" CAFETEIR.LIN $args >saida.json 2>erro.txt
    r=$?
    [ "$r" -eq "$codigo" ] || falha "$args: exit $r, expected $codigo"
    grep -q -- "$nome" erro.txt || falha "$args does not name $nome: $(cat erro.txt)"
    [ ! -s saida.json ] || falha "$args wrote a JSON"
done
echo ok
