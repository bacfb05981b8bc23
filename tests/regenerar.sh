#!/usr/bin/env bash
# Rewrites the golden files of the scenario tests whose name matches PADRAO (a part of
# "dir/name", say "linha/" or "resultados/estacoes"; all of them without one), with the
# programs of a built tree, then shows what changed, so that a changed golden is always
# seen and read before it is committed. A scenario with a driver of its own (<name>.sh
# next to <name>.roteiro) is run through it: `<name>.sh --regenerar KORVENTA-ROTEIRO
# KORVENTA-IMPORTAR KORVENTA-BALANCEAR DADOS`, DADOS being tests/balanceamento/dados.
#
#   tests/regenerar.sh [--build DIR] [PADRAO]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build="$raiz/build"
if [ "${1:-}" = --build ]; then
    build=$(cd "${2:?--build needs a directory}" && pwd)
    shift 2
fi
padrao=${1:-}
for p in bin/korventa-roteiro bin/korventa-linha tools/cargos_para_car share/korventa/amostras; do
    [ -e "$build/$p" ] || { echo "no $build/$p: build the tree first" >&2; exit 1; }
done

n=0
while IFS= read -r -d '' script; do
    rel=${script#"$raiz"/tests/cenarios/}
    rel=${rel%.roteiro}
    case "$rel" in *"$padrao"*) ;; *) continue ;; esac
    if [ -x "${script%.roteiro}.sh" ]; then
        "${script%.roteiro}.sh" --regenerar "$build/bin/korventa-roteiro" \
            "$build/bin/korventa-importar" "$build/bin/korventa-balancear" \
            "$raiz/tests/balanceamento/dados"
    else
        "$raiz/tests/cenario.sh" --regenerar "$build/bin/korventa-roteiro" "$script" \
            "$build/share/korventa/amostras" "$build/bin/korventa-linha" \
            "$build/tools/cargos_para_car"
    fi
    n=$((n + 1))
done < <(find "$raiz/tests/cenarios" -name '*.roteiro' -print0 | sort -z)
echo "$n scenario(s) regenerated"
git -C "$raiz" diff --stat -- tests/cenarios
git -C "$raiz" status --short -- tests/cenarios | grep '^??' || true
