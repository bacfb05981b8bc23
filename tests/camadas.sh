#!/usr/bin/env bash
# The layers hold: a source under src/<dir>/ includes only headers of its own directory or
# of a lower layer; directories that share a layer include none of each other. A
# subsystem's registros.hpp holds plain data over the core (it includes nothing of ours
# but the core and other records) and is therefore open to every layer. Beyond the order,
# a rule "dir:alvo,alvo" keeps every source under src/<dir>/, its subfolders too, from
# including anything of src/<alvo>/, records included, though alvo lies below.
# Usage: camadas.sh SRC "camada camada ..." ["regra regra ..."] where a camada is "dir" or
# "dir,dir", bottom layer first (the lists kept in src/CMakeLists.txt).
set -u
src=${1:?usage: camadas.sh SRC CAMADAS [REGRAS]}
camadas=${2:?usage: camadas.sh SRC CAMADAS [REGRAS]}
regras=${3:-}

declare -A nivel
i=0
IFS=' ' read -ra lista <<<"$camadas"
for camada in "${lista[@]}"; do
    IFS=',' read -ra dirs <<<"$camada"
    for d in "${dirs[@]}"; do nivel[$d]=$i; done
    i=$((i + 1))
done

falhas=0
declare -A proibido
IFS=' ' read -ra lista <<<"$regras"
for regra in "${lista[@]}"; do
    d=${regra%%:*}
    alvos=${regra#*:}
    if [ "$d" = "$regra" ] || [ -z "$d" ] || [ -z "$alvos" ]; then
        echo "rule $regra is not dir:alvo,alvo"
        falhas=1
        continue
    fi
    IFS=',' read -ra dirs <<<"$alvos"
    for a in "$d" "${dirs[@]}"; do
        [ -n "${nivel[$a]+x}" ] || { echo "rule $regra names $a, which is in no layer"; falhas=1; }
    done
    for a in "${dirs[@]}"; do proibido[$d/$a]=1; done
done

while IFS= read -r -d '' f; do
    rel=${f#"$src"/}
    dir=${rel%%/*}
    [ -n "${nivel[$dir]+x}" ] || { echo "$rel: directory $dir is in no layer"; falhas=1; continue; }
    while IFS=: read -r linha alvo; do
        alvodir=${alvo%%/*}
        if [ -n "${proibido[$dir/$alvodir]+x}" ]; then
            echo "$rel:$linha: includes $alvo; nothing under $dir/ includes $alvodir/"
            falhas=1
            continue
        fi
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
