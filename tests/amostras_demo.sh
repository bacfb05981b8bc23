#!/usr/bin/env bash
# The working directory run.sh prepares: the samples and the default settings laid in,
# the first start without a notice of a missing configuration, and nothing the user saved
# overwritten by a later run.
set -u
uso="usage: amostras_demo.sh PREPARAR_DEMO AMOSTRAS KORVENTA-ROTEIRO"
preparar=${1:?$uso}
amostras=${2:?$uso}
roteiro=${3:?$uso}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-demo.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
falha() { echo "FAIL: $*"; exit 1; }

"$preparar" "$dir/demo" "$amostras" || falha "preparar_demo.sh"
for f in KORVENTA.CAR KORVENTA.CNF CAFETEIR.LIN; do
    [ -s "$dir/demo/$f" ] || falha "$f was not laid"
done
[ "$(od -An -tx1 "$dir/demo/KORVENTA.CNF" | tr -d ' \n')" = 0101010a00e001 ] ||
    falha "KORVENTA.CNF is not the default settings: $(od -An -tx1 "$dir/demo/KORVENTA.CNF")"

# The first start: the picture, then the menu with no notice.
printf '<Enter>\nwait:100 snap\nwait:3000 snap\n' >"$dir/inicio.roteiro"
(cd "$dir/demo" && "$roteiro" "$dir/inicio.roteiro") >"$dir/telas.txt"
grep -q 'FIM DE TRABALHO' "$dir/telas.txt" || falha "the menu did not show: $(cat "$dir/telas.txt")"
if grep -q 'NAO ENCONTRADO' "$dir/telas.txt"; then
    falha "a notice on the first start: $(grep 'NAO ENCONTRADO' "$dir/telas.txt")"
fi

# What the user saved stays.
printf '\000\000\000\005\000\144\000' >"$dir/demo/KORVENTA.CNF"
cp "$dir/demo/KORVENTA.CNF" "$dir/salva.cnf"
"$preparar" "$dir/demo" "$amostras" || falha "preparar_demo.sh again"
cmp -s "$dir/demo/KORVENTA.CNF" "$dir/salva.cnf" || falha "the user's KORVENTA.CNF was replaced"
echo ok
