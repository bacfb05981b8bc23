#!/usr/bin/env bash
# The .deb as cpack makes it: the layout of the installation under /usr, and a dependency
# on the Debian package of every shared library that an installed program links.
set -u
cpack=${1:?usage: pacote.sh CPACK BUILD}
build=${2:?usage: pacote.sh CPACK BUILD}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-pacote.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
falha() { echo "FAIL: $*"; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$dir" >"$dir/cpack.txt" 2>&1 ||
    falha "cpack: $(cat "$dir/cpack.txt")"
deb=$(ls "$dir"/korventa_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || falha "no .deb: $(cat "$dir/cpack.txt")"

dpkg-deb --contents "$deb" | awk '{print $6}' >"$dir/conteudo.txt"
for f in ./usr/bin/korventa ./usr/bin/korventa-balancear ./usr/bin/korventa-linha \
    ./usr/share/korventa/TELAS.LKD ./usr/share/korventa/identif.des \
    ./usr/share/korventa/amostras/CAFETEIR.LIN ./usr/share/man/man1/korventa.1; do
    grep -qx -- "$f" "$dir/conteudo.txt" || falha "$f is not in the package"
done

depende=$(dpkg-deb --field "$deb" Depends)
dpkg-deb --extract "$deb" "$dir/raiz"
for programa in "$dir"/raiz/usr/bin/*; do
    for biblioteca in $(readelf -d "$programa" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        caminho=$(ldconfig -p | awk -v b="$biblioteca" '$1 == b && /x86-64|x86_64|64/ {print $NF; exit}')
        [ -n "$caminho" ] || caminho=$(ldconfig -p | awk -v b="$biblioteca" '$1 == b {print $NF; exit}')
        [ -n "$caminho" ] || falha "$(basename "$programa"): $biblioteca not found"
        pacote=$(dpkg -S "$caminho" 2>/dev/null || dpkg -S "$(readlink -f "$caminho")" 2>/dev/null)
        pacote=${pacote%%:*}
        [ -n "$pacote" ] || falha "no package holds $caminho"
        echo "$depende" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$pacote" ||
            falha "$(basename "$programa") links $biblioteca of $pacote, not in Depends: $depende"
    done
done
echo ok
