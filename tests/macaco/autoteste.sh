#!/usr/bin/env bash
# The monkey's own checks, on a program that fails on purpose: a stand-in korventa-roteiro
# that reports a sanitizer error on <F9>, hangs on <F8>, leaves a KORVENTA.CNF cut short on
# <F7> and exits 3 on <F6>, and a stand-in generator whose seed picks the key. Each fault
# must be told apart, the run must fail, and a failing script must be cut down to the one
# line that makes it fail. Then the file checks on files made by hand.
set -u
arquivos=${1:?usage: autoteste.sh MACACO-ARQUIVOS}
arquivos=$(cd "$(dirname "$arquivos")" && pwd)/$(basename "$arquivos")
raiz=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-macaco-autoteste.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
falha() { echo "FAIL: $*"; exit 1; }

mkdir -p "$dir/build/bin" "$dir/build/share/korventa/amostras"
printf '\001\001\001\012\000\340\001' >"$dir/build/share/korventa/amostras/KORVENTA.CNF"
ln -s "$arquivos" "$dir/build/bin/macaco-arquivos"
cat >"$dir/build/bin/macaco-gerador" <<'SH'
#!/usr/bin/env bash
# --semente S --teclas K --corpora DIR: twenty keys, one of them the seed's fault.
chave=("" "<F9>" "<F8>" "<F7>" "<F6>" "<Up>")
echo "#! data 24/12/2026"
for i in $(seq 1 20); do
    if [ "$i" -eq 13 ]; then echo "${chave[$2]}"; else echo "<Down>"; fi
done
SH
cat >"$dir/build/bin/korventa-roteiro" <<'SH'
#!/usr/bin/env bash
script=${!#}
echo "teclas lidas: $(grep -vc '^#' "$script") de $(grep -vc '^#' "$script"), inicios: 1" >&2
grep -qx '<F9>' "$script" && { echo "==1==ERROR: AddressSanitizer: heap-use-after-free" >&2; exit 1; }
grep -qx '<F8>' "$script" && sleep 60
grep -qx '<F7>' "$script" && printf 'abc' >KORVENTA.CNF
grep -qx '<F6>' "$script" && exit 3
exit 124
SH
chmod +x "$dir/build/bin/macaco-gerador" "$dir/build/bin/korventa-roteiro"

"$raiz/tests/macaco/macaco.sh" --build "$dir/build" --scripts 5 --keys 20 --seed 1 --jobs 5 \
    --tempo 1 --saida "$dir/falhas" >"$dir/saida" 2>&1
rc=$?
[ $rc -eq 1 ] || falha "exit $rc: $(cat "$dir/saida")"
for esperado in "seed 1: sanitizer" "seed 2: tempo" "seed 3: arquivos" "seed 4: saida3"; do
    grep -q "macaco: $esperado " "$dir/saida" || falha "no '$esperado': $(cat "$dir/saida")"
done
grep -q "seed 5:" "$dir/saida" && falha "seed 5 failed: $(cat "$dir/saida")"
grep -q 'KORVENTA.CNF: does not load' "$dir/falhas/semente-3/arquivos" ||
    falha "the file fault is not named: $(cat "$dir/falhas/semente-3/arquivos")"
for s in 1 3 4; do
    [ "$(grep -v '^#!' "$dir/falhas/semente-$s/minimo.roteiro")" = "$(sed -n 14p \
        "$dir/falhas/semente-$s/roteiro")" ] ||
        falha "seed $s cut down to: $(cat "$dir/falhas/semente-$s/minimo.roteiro")"
done

# The file checks, one file at a time: what the program saves holds, what it never writes
# does not.
mkdir "$dir/f"
cabecalho() { printf '\017\003\137'; head -c 26 /dev/zero; } # 15/03/95, no user
cabecalho >"$dir/f/BOA.LIN"
{ cabecalho; head -c 37 /dev/zero; printf 'x'; head -c 67 /dev/zero; } >"$dir/f/FILLER.LIN"
{ printf '\143\143\143'; head -c 26 /dev/zero; } >"$dir/f/DATA.LIN"
head -c 20 /dev/zero >"$dir/f/CURTA.LIN"
mkdir "$dir/f/c1" "$dir/f/c2" "$dir/f/c3"
{ cabecalho; head -c 19 /dev/zero; } >"$dir/f/c1/KORVENTA.CAR"
{ cabecalho; head -c 21 /dev/zero; } >"$dir/f/c2/KORVENTA.CAR"
printf '\002\001\001\012\000\340\001' >"$dir/f/c3/KORVENTA.CNF"
"$arquivos" "$dir/f/BOA.LIN" "$dir/f/c1/KORVENTA.CAR" >"$dir/f/saida" ||
    falha "good files refused: $(cat "$dir/f/saida")"
for caso in "FILLER.LIN:not the image" "DATA.LIN:a date the editor refuses" \
    "CURTA.LIN:does not load" "c2/KORVENTA.CAR:not its header" "c3/KORVENTA.CNF:a switch byte"; do
    if "$arquivos" "$dir/f/${caso%%:*}" >"$dir/f/saida"; then falha "${caso%%:*} passed"; fi
    grep -q "${caso#*:}" "$dir/f/saida" || falha "${caso%%:*}: $(cat "$dir/f/saida")"
done
echo ok
