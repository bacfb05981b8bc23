#!/usr/bin/env bash
# One scenario test: runs a key script through korventa-roteiro in a fresh temporary
# directory and compares what it prints, followed by a line "exit N", with the golden file
# <name>.saida.
#
# The working directory: when the script has a directory <name>.arquivos/ next to it, the
# shared base is laid first (the sample KORVENTA.CAR and the default KORVENTA.CNF: every
# switch on, 10 trials and 480 minutes), then the files of <name>.arquivos/ are copied over
# it.
# Among them, readable sources become the program's files:
#   - a file .linhas lists line files to make, one "NOME.LIN fonte" a line, where fonte
#     names tests/cenarios/linhas/fonte.csv (the line form of korventa-linha), or
#     "amostra:NOME", a sample line of data/linhas/ as the build made it; a line
#     "sem NOME" takes a file of the base away (a scenario without job positions, say);
#   - KORVENTA.CAR.txt (UTF-8) becomes KORVENTA.CAR (date;text, then code;name a line).
# Only what no readable form can hold (a file cut short, bytes of no format) is kept as
# it is.
#
# With --regenerar the golden file is written instead (tests/regenerar.sh does that and
# shows what changed).
set -u
regenerar=0
if [ "${1:-}" = --regenerar ]; then
    regenerar=1
    shift
fi
uso="usage: cenario.sh [--regenerar] KORVENTA-ROTEIRO SCRIPT AMOSTRAS KORVENTA-LINHA CARGOS_PARA_CAR"
roteiro=${1:?$uso}
script=${2:?$uso}
amostras=${3:?$uso}
korventa_linha=${4:?$uso}
cargos_para_car=${5:?$uso}

pasta=$(cd "$(dirname "$script")" && pwd)
nome=$(basename "$script" .roteiro)
script="$pasta/$nome.roteiro"
golden="$pasta/$nome.saida"
fontes="$(cd "$pasta/.." && pwd)/linhas"

trabalho=$(mktemp -d "${TMPDIR:-/tmp}/korventa-cenario.XXXXXX") || exit 1
saida=$(mktemp "${TMPDIR:-/tmp}/korventa-saida.XXXXXX") || { rm -rf "$trabalho"; exit 1; }
trap 'rm -rf "$trabalho" "$saida"' EXIT

if [ -d "$pasta/$nome.arquivos" ]; then
    cp "$amostras/KORVENTA.CAR" "$trabalho/" || exit 1
    cp "$amostras/KORVENTA.CNF" "$trabalho/" || exit 1
    cp -R "$pasta/$nome.arquivos/." "$trabalho/" || exit 1
    while IFS= read -r -d '' lista; do
        dir=$(dirname "$lista")
        while read -r lin fonte _; do
            case "$lin" in '' | '#'*) continue ;; esac
            if [ "$lin" = sem ]; then
                rm -f "$dir/$fonte"
                continue
            fi
            if [ "${fonte#amostra:}" != "$fonte" ]; then
                cp "$amostras/${fonte#amostra:}.LIN" "$dir/$lin" ||
                    { echo "fixture $lin: no sample line ${fonte#amostra:}"; exit 1; }
                continue
            fi
            "$korventa_linha" importar "$fontes/$fonte.csv" "$dir/$lin" 2>/dev/null ||
                { echo "fixture $lin: $fontes/$fonte.csv cannot be imported"; exit 1; }
        done <"$lista"
        rm "$lista"
    done < <(find "$trabalho" -name .linhas -print0)
    while IFS= read -r -d '' txt; do
        iconv -f UTF-8 -t CP437 "$txt" >"$txt.437" &&
            "$cargos_para_car" "$txt.437" "${txt%.txt}" >/dev/null ||
            { echo "fixture ${txt#"$trabalho"/}: cannot be converted"; exit 1; }
        rm "$txt" "$txt.437"
    done < <(find "$trabalho" -name 'KORVENTA.CAR.txt' -print0)
fi

"$roteiro" --dir "$trabalho" "$script" >"$saida"
echo "exit $?" >>"$saida"

if [ $regenerar = 1 ]; then
    cp "$saida" "$golden" || exit 1
    exit 0
fi
if [ ! -f "$golden" ]; then
    echo "no golden file $golden (tests/regenerar.sh writes it)"
    exit 1
fi
diff -u --label "$golden" --label "this run" "$golden" "$saida"
