#!/usr/bin/env bash
# korventa-impressao --imprimir against a print service of its own (cups_privado.sh): a
# report of 51 job positions, accented names among them, printed on the default queue and
# on a queue by name, as one PDF of its two sheets titled as the report; a queue that does
# not exist; and, first and wherever cupsd is missing, a print service that does not answer,
# to the tool and to the follower, which keeps the job it could not print.
set -u
impressao=${1:?usage: imprimir_cups.sh KORVENTA-IMPRESSAO CARGOS-51.saida}
cenario=${2:?usage: imprimir_cups.sh KORVENTA-IMPRESSAO CARGOS-51.saida}
aqui=$(cd "$(dirname "$0")" && pwd)
. "$aqui/cups_privado.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-cups.XXXXXX")
trap 'pararCups; rm -rf "$dir"' EXIT
falhou() {
    echo "FAIL: $*"
    exit 1
}

# The printer stream of the scenario, from its hexadecimal dump.
sed -n '/^== LPT1$/,/^--$/p' "$cenario" | sed '1d;$d' | xxd -r -p >"$dir/LPT1"
[ -s "$dir/LPT1" ] || falhou "no printer stream in $cenario"

# No print service: a clear message, exit code 5, nothing else tried.
CUPS_SERVER=$dir/ausente.sock "$impressao" "$dir/LPT1" --imprimir >"$dir/out" 2>"$dir/err"
codigo=$?
[ $codigo = 5 ] || falhou "no service: exit code $codigo"
grep -q 'o servico de impressao (CUPS) nao responde' "$dir/err" || falhou "no service: $(cat "$dir/err")"

# The follower with no service: the job it cannot print is kept beside the FIFO.
CUPS_SERVER=$dir/ausente.sock "$impressao" --seguir "$dir/FIFO" --imprimir --pausa 200 \
    >"$dir/seguidor.out" 2>"$dir/seguidor.err" &
seguidor=$!
for ((i = 0; i < 50; i++)); do
    [ -p "$dir/FIFO" ] && break
    sleep 0.1
done
cat "$dir/LPT1" >"$dir/FIFO"
for ((i = 0; i < 100; i++)); do
    [ -s "$dir/FIFO.nao-impresso-1" ] && break
    sleep 0.1
done
kill -TERM "$seguidor"
wait "$seguidor" || falhou "the follower ended with $?"
cmp -s "$dir/LPT1" "$dir/FIFO.nao-impresso-1" || falhou "the job not kept: $(cat "$dir/seguidor.err")"
grep -q 'nao responde' "$dir/seguidor.err" || falhou "follower: $(cat "$dir/seguidor.err")"

iniciarCups "$dir/cups"
r=$?
[ $r = 0 ] || exit $r

"$impressao" "$dir/LPT1" --imprimir >"$dir/out" 2>"$dir/err" || falhou "default queue: $(cat "$dir/err")"
grep -q '"LISTA DE CARGOS", 2 paginas: impresso na fila arquivo, trabalho arquivo-' "$dir/out" ||
    falhou "default queue said: $(cat "$dir/out")"
esperarImpresso arquivo || exit 1
[ "$(head -c 5 "$dir/cups/saida/arquivo")" = "%PDF-" ] || falhou "the job is no PDF"
[ "$(paginasPdf "$dir/cups/saida/arquivo")" = 2 ] || falhou "the PDF has not the 2 sheets"
[ "$(cat "$dir/cups/saida/arquivo.titulo")" = "LISTA DE CARGOS" ] ||
    falhou "title: $(cat "$dir/cups/saida/arquivo.titulo")"
# The same sheets as the preview's PDF, but for the moment each was made.
semData() { grep -av '/CreationDate' "$1"; }
"$impressao" "$dir/LPT1" --pdf "$dir/previa.pdf" >/dev/null || falhou "preview"
cmp -s <(semData "$dir/previa.pdf") <(semData "$dir/cups/saida/arquivo") ||
    falhou "the job is not the preview's PDF"

"$impressao" "$dir/LPT1" --imprimir outra >"$dir/out" 2>"$dir/err" || falhou "named queue: $(cat "$dir/err")"
esperarImpresso outra || exit 1
cmp -s <(semData "$dir/previa.pdf") <(semData "$dir/cups/saida/outra") ||
    falhou "queue outra: not the preview's PDF"

"$impressao" "$dir/LPT1" --imprimir nenhuma >"$dir/out" 2>"$dir/err"
codigo=$?
[ $codigo = 5 ] || falhou "missing queue: exit code $codigo"
grep -q 'a fila de impressao nenhuma nao existe' "$dir/err" || falhou "missing queue: $(cat "$dir/err")"
echo ok
