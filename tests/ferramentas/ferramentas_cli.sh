#!/usr/bin/env bash
# korventa-importar and korventa-balancear as a new user runs them: a published graph
# becomes a .LIN under its own name in the current directory and balances; the arcs
# dropped are named; a graph the line format cannot hold is refused and nothing is
# written, an old file of that name left as it was.
set -u
importar=${1:?usage: ferramentas_cli.sh KORVENTA-IMPORTAR KORVENTA-BALANCEAR DADOS}
balancear=${2:?usage: ferramentas_cli.sh KORVENTA-IMPORTAR KORVENTA-BALANCEAR DADOS}
dados=${3:?usage: ferramentas_cli.sh KORVENTA-IMPORTAR KORVENTA-BALANCEAR DADOS}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-ferramentas-cli.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
falha() { echo "FAIL: $*"; exit 1; }

# The name comes from the input: JACKSON.IN2 gives JACKSON.LIN here, 11 operations.
"$importar" "$dados/JACKSON.IN2" >saida.txt 2>erro.txt || falha "importar JACKSON: $(cat erro.txt)"
[ "$(cat saida.txt)" = "JACKSON.LIN: 11 operacoes, 13 precedencias" ] || falha "saida: $(cat saida.txt)"
[ ! -s erro.txt ] || falha "JACKSON has nothing to say: $(cat erro.txt)"
[ "$(wc -c <JACKSON.LIN)" -eq $((67 * 12)) ] || falha "11 operations are 67 * 12 bytes"

# An .alb: the name cut to 8 characters of A-Z, 0-9, _ and -; its cycle time is told.
"$importar" "$dados/instance_n=20_1.alb" >saida.txt 2>erro.txt || falha "importar .alb"
grep -q '^INSTANCE.LIN: 20 operacoes, 16 precedencias; tempo de ciclo da instancia 1000$' saida.txt ||
    falha "alb: $(cat saida.txt)"
[ -f INSTANCE.LIN ] || falha "INSTANCE.LIN not written"
grep -q 'aviso: o nome da linha fica INSTANCE' erro.txt || falha "the cut name is not told: $(cat erro.txt)"

# Implied arcs dropped and named; the line written under the name given.
"$importar" "$dados/LUTZ2.IN2" L2.LIN >/dev/null 2>erro.txt || falha "importar LUTZ2"
[ "$(grep -c 'retirada: implicita' erro.txt)" -eq 2 ] || falha "LUTZ2: $(cat erro.txt)"
grep -q 'precedencia 80,87 retirada: implicita por 86,87 (80 vem antes de 86)' erro.txt ||
    falha "LUTZ2 first arc: $(cat erro.txt)"

# Refused: a task with 23 predecessors. Nothing written, the old file kept, no temporary.
cp JACKSON.LIN ARC111.LIN
"$importar" "$dados/ARC111.IN2" >/dev/null 2>erro.txt
[ $? -eq 1 ] || falha "ARC111 should be refused with 1"
grep -q 'a tarefa 111 tem 23 predecessoras imediatas' erro.txt || falha "ARC111: $(cat erro.txt)"
grep -q 'ARC111.LIN: nada foi gravado' erro.txt || falha "ARC111: $(cat erro.txt)"
cmp -s JACKSON.LIN ARC111.LIN || falha "a refused import changed the old file"
[ -z "$(find . -name '*.tmp*')" ] || falha "a temporary file was left"

# Wrong arguments 2, an input that cannot be read 4, a name that gives no line name 2.
"$importar" >/dev/null 2>&1; [ $? -eq 2 ] || falha "no arguments: 2"
"$importar" a b c >/dev/null 2>&1; [ $? -eq 2 ] || falha "three arguments: 2"
"$importar" NADA.IN2 >/dev/null 2>&1; [ $? -eq 4 ] || falha "missing input: 4"
cp "$dados/JACKSON.IN2" "+++.IN2"
"$importar" "+++.IN2" >/dev/null 2>&1; [ $? -eq 2 ] || falha "a name without letters: 2"
"$importar" "+++.IN2" MAIS.LIN >/dev/null 2>&1 || falha "with SAIDA the same input imports"
mkdir -p somente && chmod 555 somente
if [ "$(id -u)" -ne 0 ]; then
    "$importar" "$dados/JACKSON.IN2" somente/J.LIN >/dev/null 2>&1; [ $? -eq 3 ] ||
        falha "a directory that cannot be written: 3"
fi

# Both imported lines balance.
"$balancear" JACKSON.LIN --volume 1 --tempo 10 >saida.txt 2>erro.txt ||
    falha "balancear JACKSON: $(cat erro.txt)"
grep -q '"numOperacoes": 11,' saida.txt || falha "JACKSON json: $(cat saida.txt)"
"$balancear" INSTANCE.LIN --volume 1 --tempo 1000 --tentativas 50 >saida.txt 2>erro.txt ||
    falha "balancear INSTANCE: $(cat erro.txt)"
grep -q '"tempoCiclo": "1000.000",' saida.txt || falha "INSTANCE json: $(cat saida.txt)"

# A header date the editor refuses (day 32 in the file's first byte) is balanced, with a
# warning naming the field.
cp JACKSON.LIN DATA.LIN
printf '\040' | dd of=DATA.LIN bs=1 count=1 conv=notrunc 2>/dev/null
"$balancear" DATA.LIN --volume 1 --tempo 10 >saida.txt 2>erro.txt ||
    falha "balancear DATA: $(cat erro.txt)"
grep -qx 'DATA.LIN: aviso: data do cabecalho: dia 32 fora de 1 a 31' erro.txt ||
    falha "balancear gave no warning of day 32: $(cat erro.txt)"
grep -q '"numOperacoes": 11,' saida.txt || falha "DATA json: $(cat saida.txt)"
echo ok
