#!/usr/bin/env bash
# JACKSON from its published graph, imported at test time with korventa-importar, balanced
# in the program through option 4 (jackson.roteiro, golden jackson.saida) and compared,
# station by station, with what korventa-balancear gives for the same line and parameters.
# With --regenerar the golden file is written instead (tests/regenerar.sh does that).
set -u
regenerar=0
if [ "${1:-}" = --regenerar ]; then
    regenerar=1
    shift
fi
uso="usage: jackson.sh [--regenerar] KORVENTA-ROTEIRO KORVENTA-IMPORTAR KORVENTA-BALANCEAR DADOS"
roteiro=${1:?$uso}
importar=${2:?$uso}
balancear=${3:?$uso}
grafo=${4:?$uso}/JACKSON.IN2 # DADOS: the published graphs kept with the tools' tests
pasta=$(cd "$(dirname "$0")" && pwd)
golden="$pasta/jackson.saida"
falha() { echo "FAIL: $*"; exit 1; }

trabalho=$(mktemp -d "${TMPDIR:-/tmp}/korventa-jackson.XXXXXX") || exit 1
trap 'rm -rf "$trabalho"' EXIT
cd "$trabalho" || exit 1

"$importar" "$grafo" >/dev/null || falha "korventa-importar $grafo"
[ -f JACKSON.LIN ] || falha "no JACKSON.LIN"
"$roteiro" --dir "$trabalho" "$pasta/jackson.roteiro" >saida.txt
echo "exit $?" >>saida.txt

if [ $regenerar = 1 ]; then
    cp saida.txt "$golden" || exit 1
else
    diff -u --label "$golden" --label "this run" "$golden" saida.txt || exit 1
fi

# The stations view, one line per station with its operations: a row with a station
# number starts a station, the rows after it without one belong to it.
tela=$(awk -F'│' '
    /POSTOS DE TRABALHO/ { vista = 1; next }
    vista && /^--$/ { vista = 0 }
    vista && NF > 2 {
        posto = $1; gsub(/[^0-9]/, "", posto)
        op = $2; gsub(/[^0-9]/, "", op)
        if (op == "") next
        if (posto != "") { if (linha != "") print linha; linha = op } else linha = linha ", " op
    }
    END { if (linha != "") print linha }' saida.txt)
lote=$("$balancear" JACKSON.LIN --volume 1 --tempo 10 --tentativas 10 |
    sed -n 's/.*"operacoes": \[\([0-9, ]*\)\].*/\1/p')
[ -n "$lote" ] || falha "korventa-balancear gave no stations"
[ "$tela" = "$lote" ] || falha "the screen shows
$tela
korventa-balancear gives
$lote"
echo ok
