#!/usr/bin/env bash
# korventa-roteiro as the monkey runs it: --reiniciar starts the program again on the keys
# left after it was left through its menu, --contar says how many keys it read, and a
# program that ends on a key it never reads is not started for ever.
set -u
roteiro=${1:?usage: roteiro_reiniciar.sh KORVENTA-ROTEIRO}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-reiniciar.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
falha() { echo "FAIL: $*"; exit 1; }

# Leaving through option 6 twice: the second start reads the rest.
printf '<Enter> wait:3100 <Up> <Enter>\n<Enter> wait:3100 <Up> <Enter>\n' >"$dir/duas.roteiro"
mkdir "$dir/a"
(cd "$dir/a" && "$roteiro" --contar "$dir/duas.roteiro" >/dev/null 2>"$dir/erro")
rc=$?
[ $rc -eq 0 ] || falha "one start: exit $rc"
grep -qx 'teclas lidas: 3 de 6, inicios: 1' "$dir/erro" || falha "one start: $(cat "$dir/erro")"
(cd "$dir/a" && "$roteiro" --reiniciar --contar "$dir/duas.roteiro" >/dev/null 2>"$dir/erro")
rc=$?
[ $rc -eq 0 ] || falha "two starts: exit $rc"
grep -qx 'teclas lidas: 6 de 6, inicios: 2' "$dir/erro" || falha "two starts: $(cat "$dir/erro")"

# A library of 20 empty screens: defining window 21 fails and the error screen ends the
# program on a key it leaves unread.
mkdir "$dir/b"
printf '\235e\235\235\235\235\235\235\235\235\235\235\235\235\235\235\235\235\235\235\235' \
    >"$dir/b/TELAS.LKD"
printf '<Enter> <Enter>\n' >"$dir/tecla.roteiro"
(cd "$dir/b" && timeout --preserve-status -s KILL 30 "$roteiro" --reiniciar --contar \
    "$dir/tecla.roteiro" >/dev/null 2>"$dir/erro")
rc=$?
[ $rc -eq 0 ] || falha "the error screen: exit $rc (137: started for ever)"
grep -qx 'teclas lidas: 0 de 2, inicios: 1' "$dir/erro" || falha "the error screen: $(cat "$dir/erro")"
echo ok
