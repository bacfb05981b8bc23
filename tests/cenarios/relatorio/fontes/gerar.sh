#!/usr/bin/env bash
# Rebuilds the binary fixtures of the report scenarios from these readable sources:
#   mont120.csv   -> lista-120.arquivos/MONT120.LIN (a line of 120 operations)
#   cargos50.txt  -> cargos-50.arquivos/KORVENTA.CAR
#   cargos51.txt  -> cargos-51.arquivos/KORVENTA.CAR
#
#   tests/cenarios/relatorio/fontes/gerar.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: gerar.sh BUILD_DIR}" && pwd)
cd "$(dirname "$0")/.."
"$build/bin/korventa-linha" importar --consistente fontes/mont120.csv lista-120.arquivos/MONT120.LIN
for n in 50 51; do
    tmp=$(mktemp)
    iconv -f UTF-8 -t CP437 "fontes/cargos$n.txt" >"$tmp"
    "$build/tools/cargos_para_car" "$tmp" "cargos-$n.arquivos/KORVENTA.CAR"
    rm -f "$tmp"
done
