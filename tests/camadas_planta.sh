#!/usr/bin/env bash
# The layer check itself: a tree with an include that runs upward, and one whose records
# reach past the core, must both fail; the same tree without them must pass.
set -u
check=${1:?usage: camadas_planta.sh CAMADAS.SH}
camadas="nucleo plataforma telas estado config,cargos linha"
raiz=$(mktemp -d "${TMPDIR:-/tmp}/korventa-camadas.XXXXXX") || exit 1
trap 'rm -rf "$raiz"' EXIT
mkdir -p "$raiz"/{nucleo,plataforma,telas,estado,config,cargos,linha}
echo '#include "nucleo/a.hpp"' >"$raiz/plataforma/p.hpp"
echo '#include "nucleo/a.hpp"' >"$raiz/cargos/registros.hpp"
echo '#include "cargos/registros.hpp"' >"$raiz/telas/t.cpp"
echo '#include "estado/s.hpp"' >"$raiz/linha/l.cpp"
touch "$raiz/nucleo/a.hpp" "$raiz/estado/s.hpp"
"$check" "$raiz" "$camadas" || { echo "a sound tree was refused"; exit 1; }
for planta in 'plataforma/x.cpp:#include "telas/t.hpp"' 'config/x.cpp:#include "cargos/c.hpp"' \
    'cargos/registros.hpp:#include "plataforma/p.hpp"' 'outra/x.cpp:#include "nucleo/a.hpp"'; do
    arquivo=${planta%%:*}
    mkdir -p "$raiz/$(dirname "$arquivo")"
    cp "$raiz/$arquivo" "$raiz/$arquivo.orig" 2>/dev/null
    echo "${planta#*:}" >>"$raiz/$arquivo"
    if "$check" "$raiz" "$camadas" >/dev/null; then
        echo "not caught: ${planta#*:} in $arquivo"
        exit 1
    fi
    if [ -f "$raiz/$arquivo.orig" ]; then mv "$raiz/$arquivo.orig" "$raiz/$arquivo"; else rm "$raiz/$arquivo"; fi
    rmdir "$raiz/outra" 2>/dev/null
done
exit 0
