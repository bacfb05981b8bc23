#!/usr/bin/env bash
# The layer check itself: a tree with an include that runs upward, one whose records reach
# past the core, and one where the balancing (or a subfolder of it) sees the screen
# framework or Sistema must all fail; the same tree without them must pass.
set -u
check=${1:?usage: camadas_planta.sh CAMADAS.SH}
camadas="nucleo plataforma telas estado config,cargos linha balanceamento"
regras="balanceamento:telas,estado"
raiz=$(mktemp -d "${TMPDIR:-/tmp}/korventa-camadas.XXXXXX") || exit 1
trap 'rm -rf "$raiz"' EXIT
mkdir -p "$raiz"/{nucleo,plataforma,telas,estado,config,cargos,linha,balanceamento/exato}
echo '#include "nucleo/a.hpp"' >"$raiz/plataforma/p.hpp"
echo '#include "nucleo/a.hpp"' >"$raiz/cargos/registros.hpp"
echo '#include "cargos/registros.hpp"' >"$raiz/telas/t.cpp"
echo '#include "estado/s.hpp"' >"$raiz/linha/l.cpp"
printf '#include "linha/registros.hpp"\n#include "nucleo/a.hpp"\n' >"$raiz/balanceamento/x.cpp"
printf '#include "balanceamento/x.hpp"\n#include "cargos/registros.hpp"\n' \
    >"$raiz/balanceamento/exato/x.cpp"
touch "$raiz/nucleo/a.hpp" "$raiz/estado/s.hpp" "$raiz/balanceamento/x.hpp"
"$check" "$raiz" "$camadas" "$regras" || { echo "a sound tree was refused"; exit 1; }
for planta in 'plataforma/x.cpp:#include "telas/t.hpp"' 'config/x.cpp:#include "cargos/c.hpp"' \
    'cargos/registros.hpp:#include "plataforma/p.hpp"' 'outra/x.cpp:#include "nucleo/a.hpp"' \
    'balanceamento/x.cpp:#include "telas/campos.hpp"' \
    'balanceamento/x.cpp:#include "estado/sistema.hpp"' \
    'balanceamento/exato/x.cpp:#include "telas/campos.hpp"' \
    'balanceamento/exato/x.cpp:#include "estado/sistema.hpp"' \
    'balanceamento/exato/x.cpp:#include "telas/registros.hpp"' \
    'balanceamento/limites/y.hpp:#  include "estado/sistema.hpp"'; do
    arquivo=${planta%%:*}
    mkdir -p "$raiz/$(dirname "$arquivo")"
    cp "$raiz/$arquivo" "$raiz/$arquivo.orig" 2>/dev/null
    echo "${planta#*:}" >>"$raiz/$arquivo"
    if "$check" "$raiz" "$camadas" "$regras" >/dev/null; then
        echo "not caught: ${planta#*:} in $arquivo"
        exit 1
    fi
    if [ -f "$raiz/$arquivo.orig" ]; then mv "$raiz/$arquivo.orig" "$raiz/$arquivo"; else rm "$raiz/$arquivo"; fi
    rmdir "$raiz/outra" "$raiz/balanceamento/limites" 2>/dev/null
done
# A rule that names a directory in no layer, or that is not dir:alvo, is refused.
for regra in 'balanceamentos:telas' 'balanceamento:tela' 'balanceamento'; do
    if "$check" "$raiz" "$camadas" "$regra" >/dev/null; then
        echo "not refused: rule $regra"
        exit 1
    fi
done
exit 0
