#!/usr/bin/env bash
# One scenario test: runs a key script through korventa-roteiro in a fresh temporary
# directory (with the files of <name>.arquivos/ next to the script copied in first) and
# compares what it prints, followed by a line "exit N", with the golden file <name>.saida.
# With KORVENTA_REGENERAR=1 in the environment the golden file is written instead.
set -u
roteiro=${1:?usage: cenario.sh KORVENTA-ROTEIRO SCRIPT}
script=${2:?usage: cenario.sh KORVENTA-ROTEIRO SCRIPT}

pasta=$(cd "$(dirname "$script")" && pwd)
nome=$(basename "$script" .roteiro)
script="$pasta/$nome.roteiro"
golden="$pasta/$nome.saida"

trabalho=$(mktemp -d "${TMPDIR:-/tmp}/korventa-cenario.XXXXXX") || exit 1
saida=$(mktemp "${TMPDIR:-/tmp}/korventa-saida.XXXXXX") || { rm -rf "$trabalho"; exit 1; }
trap 'rm -rf "$trabalho" "$saida"' EXIT

if [ -d "$pasta/$nome.arquivos" ]; then
    cp -R "$pasta/$nome.arquivos/." "$trabalho/" || exit 1
fi

"$roteiro" --dir "$trabalho" "$script" >"$saida"
echo "exit $?" >>"$saida"

if [ "${KORVENTA_REGENERAR:-}" = 1 ]; then
    cp "$saida" "$golden" || exit 1
    echo "regenerated $golden"
    exit 0
fi
if [ ! -f "$golden" ]; then
    echo "no golden file $golden (KORVENTA_REGENERAR=1 writes it)"
    exit 1
fi
diff -u --label "$golden" --label "this run" "$golden" "$saida"
