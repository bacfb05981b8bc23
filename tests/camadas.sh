#!/usr/bin/env bash
# The layers hold: a source under src/<dir>/ includes only headers of its own directory or
# of a lower layer; directories that share a layer include none of each other. A
# subsystem's registros.hpp holds plain data over the core (it includes nothing of ours
# but the core and other records) and is therefore open to every layer.
# Usage: camadas.sh SRC "camada camada ..." where a camada is "dir" or "dir,dir", bottom
# layer first (the list kept in src/CMakeLists.txt).
set -u
src=${1:?usage: camadas.sh SRC CAMADAS}
camadas=${2:?usage: camadas.sh SRC CAMADAS}

declare -A nivel
i=0
IFS=' ' read -ra lista <<<"$camadas"
for camada in "${lista[@]}"; do
    IFS=',' read -ra dirs <<<"$camada"
    for d in "${dirs[@]}"; do nivel[$d]=$i; done
    i=$((i + 1))
done

falhas=0
while IFS= read -r -d '' f; do
    rel=${f#"$src"/}
    dir=${rel%%/*}
    [ -n "${nivel[$dir]+x}" ] || { echo "$rel: directory $dir is in no layer"; falhas=1; continue; }
    while IFS=: read -r linha alvo; do
        alvodir=${alvo%%/*}
        [ "$alvodir" = "$dir" ] && continue
        [ -n "${nivel[$alvodir]+x}" ] || continue # not one of ours (a tool's header, say)
        if [ "${rel#*/}" = "registros.hpp" ] && [ "$alvodir" != nucleo ] &&
            [ "${alvo#*/}" != "registros.hpp" ]; then
            echo "$rel:$linha: records include $alvo; records depend only on the core"
            falhas=1
            continue
        fi
        [ "${alvo#*/}" = "registros.hpp" ] && continue
        if [ "${nivel[$alvodir]}" -ge "${nivel[$dir]}" ]; then
            echo "$rel:$linha: includes $alvo from layer $alvodir, not below $dir"
            falhas=1
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$f" |
        sed -E 's/^([0-9]+):.*"([^"]+)".*/\1:\2/')
done < <(find "$src" \( -name '*.cpp' -o -name '*.hpp' \) -print0)
exit $falhas
