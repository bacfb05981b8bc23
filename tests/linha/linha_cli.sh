#!/usr/bin/env bash
# korventa-linha as a user runs it: a sample line out to CSV and back gives the same
# bytes; a change made as a spreadsheet makes it (decimal comma, CRLF) comes back in the
# .LIN; a refused CSV (a cell the format cannot hold, a date the editor refuses) names the
# row and column and writes nothing.
set -u
ferramenta=${1:?usage: linha_cli.sh KORVENTA-LINHA DATA-LINHAS}
amostras=${2:?usage: linha_cli.sh KORVENTA-LINHA DATA-LINHAS}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-linha-cli.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
falha() { echo "FAIL: $*"; exit 1; }

"$ferramenta" importar --consistente "$amostras/fogao4b.csv" "$dir/FOGAO4B.LIN" || falha "importar"
[ "$(wc -c <"$dir/FOGAO4B.LIN")" -eq $((67 * 72)) ] || falha "71 operations are 67 * 72 bytes"
"$ferramenta" exportar "$dir/FOGAO4B.LIN" "$dir/saida.csv" || falha "exportar"
# The same bytes after the UTF-8 byte-order mark the writer puts first.
printf '\357\273\277' | cat - "$amostras/fogao4b.csv" | cmp -s - "$dir/saida.csv" ||
    falha "the CSV written differs from the sample"
"$ferramenta" importar "$dir/saida.csv" "$dir/VOLTA.LIN" || falha "importar de volta"
cmp -s "$dir/FOGAO4B.LIN" "$dir/VOLTA.LIN" || falha "exported and imported back: other bytes"

# A line of no operations is its header alone, 29 bytes, on the way out and back.
head -c 29 "$dir/FOGAO4B.LIN" >"$dir/VAZIA.LIN"
"$ferramenta" exportar "$dir/VAZIA.LIN" "$dir/vazia.csv" || falha "exportar a linha vazia"
"$ferramenta" importar "$dir/vazia.csv" "$dir/VAZIA2.LIN" 2>/dev/null || falha "importar a linha vazia"
cmp -s "$dir/VAZIA.LIN" "$dir/VAZIA2.LIN" || falha "an empty line came back as $(wc -c <"$dir/VAZIA2.LIN") bytes"

# A spreadsheet's edit: the time of operation 3 to 0,9 and CRLF line ends.
sed -e 's/^3;\([^;]*;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*\);[^;]*;/3;\1;0,9;/' -e 's/$/\r/' \
    "$dir/saida.csv" >"$dir/editada.csv"
"$ferramenta" importar "$dir/editada.csv" "$dir/EDITADA.LIN" || falha "importar a planilha"
"$ferramenta" exportar "$dir/EDITADA.LIN" "$dir/editada2.csv" || falha "exportar a planilha"
grep -q '^3;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*;0,900;' "$dir/editada2.csv" ||
    falha "the edited time did not come back"
[ "$(diff "$dir/saida.csv" "$dir/editada2.csv" | grep -c '^[<>]')" -eq 2 ] ||
    falha "only operation 3 should differ"

# Refused: nothing written, the old file kept, the place named.
cp "$dir/FOGAO4B.LIN" "$dir/ANTIGA.LIN"
sed 's/^5;\([^;]*\);[^;]*;/5;\1;70000;/' "$dir/saida.csv" >"$dir/ruim.csv"
if "$ferramenta" importar "$dir/ruim.csv" "$dir/ANTIGA.LIN" 2>"$dir/erro.txt"; then
    falha "a cargo code of 70000 was accepted"
fi
grep -q 'linha 7, coluna codigoCargo (C): nao e um numero inteiro de 0 a 65535' "$dir/erro.txt" ||
    falha "the refusal does not name the place: $(cat "$dir/erro.txt")"
cmp -s "$dir/FOGAO4B.LIN" "$dir/ANTIGA.LIN" || falha "a refused import changed the file"
[ -z "$(find "$dir" -name '*.tmp*')" ] || falha "a temporary file was left"

# A date the editor refuses is refused with --consistente: nothing written, the place named.
sed '1s|#;data;[^;]*;|#;data;99/99/99;|' "$dir/saida.csv" >"$dir/data.csv"
if "$ferramenta" importar --consistente "$dir/data.csv" "$dir/ANTIGA.LIN" 2>"$dir/erro.txt"; then
    falha "a date of 99/99/99 was accepted with --consistente"
fi
grep -q 'linha 1, coluna data (C): dia 99 fora de 1 a 31' "$dir/erro.txt" ||
    falha "the date refusal does not name the place: $(cat "$dir/erro.txt")"
cmp -s "$dir/FOGAO4B.LIN" "$dir/ANTIGA.LIN" || falha "a refused date changed the file"
# A value beyond a byte is refused always.
sed '1s|#;data;[^;]*;|#;data;15/300/95;|' "$dir/saida.csv" >"$dir/data300.csv"
if "$ferramenta" importar "$dir/data300.csv" "$dir/ANTIGA.LIN" 2>"$dir/erro.txt"; then
    falha "a month of 300 was accepted"
fi
grep -q 'linha 1, coluna data (C): mes 300 fora de 1 a 12' "$dir/erro.txt" ||
    falha "the month refusal does not name the place: $(cat "$dir/erro.txt")"
cmp -s "$dir/FOGAO4B.LIN" "$dir/ANTIGA.LIN" || falha "a refused month changed the file"

# A .LIN whose header holds 32/13/95 (no editor writes it, a byte holds it): every tool
# that reads it warns, naming the field; exportar writes it as it stands and importar takes
# that back, warning again, so that the two agree byte for byte.
cp "$dir/FOGAO4B.LIN" "$dir/DATA.LIN"
printf '\040\015' | dd of="$dir/DATA.LIN" bs=1 count=2 conv=notrunc 2>/dev/null
aviso='DATA.LIN: aviso: data do cabecalho: dia 32 fora de 1 a 31'
"$ferramenta" verificar "$dir/DATA.LIN" >/dev/null 2>"$dir/erro.txt" ||
    falha "verificar: the operations are consistent"
grep -qx "$dir/$aviso" "$dir/erro.txt" || falha "verificar gave no warning: $(cat "$dir/erro.txt")"
"$ferramenta" exportar "$dir/DATA.LIN" "$dir/data32.csv" 2>"$dir/erro.txt" || falha "exportar 32/13"
grep -qx "$dir/$aviso" "$dir/erro.txt" || falha "exportar gave no warning: $(cat "$dir/erro.txt")"
head -1 "$dir/data32.csv" | grep -q '#;data;32/13/95;' || falha "exportar wrote $(head -1 "$dir/data32.csv")"
"$ferramenta" importar "$dir/data32.csv" "$dir/DATA2.LIN" 2>"$dir/erro.txt" ||
    falha "importar refused what exportar wrote: $(cat "$dir/erro.txt")"
grep -qx "$dir/data32.csv: aviso: linha 1, coluna data (C): dia 32 fora de 1 a 31" "$dir/erro.txt" ||
    falha "importar gave no warning: $(cat "$dir/erro.txt")"
cmp -s "$dir/DATA.LIN" "$dir/DATA2.LIN" || falha "32/13/95 out and back: other bytes"
if "$ferramenta" importar --consistente "$dir/data32.csv" "$dir/DATA3.LIN" 2>/dev/null; then
    falha "--consistente took 32/13/95"
fi
[ ! -e "$dir/DATA3.LIN" ] || falha "--consistente refused 32/13/95 but wrote the file"

# verificar: consistent sample 0, a cycle 1.
"$ferramenta" verificar "$dir/FOGAO4B.LIN" >/dev/null || falha "the sample is consistent"
sed 's/^1;\([^;]*;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*\);$/1;\1;2/' "$dir/saida.csv" >"$dir/ciclo.csv"
"$ferramenta" importar "$dir/ciclo.csv" "$dir/CICLO.LIN" 2>/dev/null || falha "importar ciclo"
if "$ferramenta" verificar "$dir/CICLO.LIN" >"$dir/v.txt"; then falha "a cycle passed"; fi
grep -q 'ERRO : SEM PRECEDENCIA SATISFEITA - Oper :   1   2' "$dir/v.txt" ||
    falha "verificar: $(cat "$dir/v.txt")"
if "$ferramenta" importar --consistente "$dir/ciclo.csv" "$dir/C2.LIN" 2>/dev/null; then
    falha "--consistente accepted a cycle"
fi
[ ! -e "$dir/C2.LIN" ] || falha "--consistente wrote an inconsistent line"
echo ok
