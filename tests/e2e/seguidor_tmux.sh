#!/usr/bin/env bash
# The real program on a real terminal (tmux) printing through the follower: LPT1 is a FIFO
# read by korventa-impressao --seguir LPT1 --imprimir, over a print service of the test's
# own (tests/impressao/cups_privado.sh). The program finds its printer ready, prints the
# job-position list from option 5, and the follower prints that job, once, on the default
# queue, as the preview's PDF of the same stream titled as the report. Skipped where the
# machine has no cupsd.
set -u
programa=${1:?usage: seguidor_tmux.sh KORVENTA KORVENTA-IMPRESSAO AMOSTRAS}
impressao=${2:?usage: seguidor_tmux.sh KORVENTA KORVENTA-IMPRESSAO AMOSTRAS}
amostras=${3:?usage: seguidor_tmux.sh KORVENTA KORVENTA-IMPRESSAO AMOSTRAS}
command -v tmux >/dev/null || { echo "tmux is missing"; exit 1; }
aqui=$(cd "$(dirname "$0")" && pwd)
. "$aqui/../impressao/cups_privado.sh"

sock=korventa-e2e-$$
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-e2e.XXXXXX")
seguidor=
trap 'tmux -L "$sock" kill-server 2>/dev/null; [ -n "$seguidor" ] && kill "$seguidor" 2>/dev/null; pararCups; rm -rf "$dir"' EXIT
falhou() {
    echo "FAIL: $*"
    tela
    echo "follower:"
    cat "$dir/seguidor.out" "$dir/seguidor.err" 2>/dev/null
    exit 1
}

iniciarCups "$dir/cups"
r=$?
[ $r = 0 ] || exit $r

mkdir "$dir/trabalho"
cp "$amostras/KORVENTA.CAR" "$amostras/KORVENTA.CNF" "$dir/trabalho/"
"$impressao" --seguir "$dir/trabalho/LPT1" --imprimir --pausa 1000 \
    >"$dir/seguidor.out" 2>"$dir/seguidor.err" &
seguidor=$!
for ((i = 0; i < 50; i++)); do
    [ -p "$dir/trabalho/LPT1" ] && break
    sleep 0.1
done
[ -p "$dir/trabalho/LPT1" ] || { echo "FAIL: the follower made no FIFO"; exit 1; }

cat >"$dir/pane.sh" <<SH
cd "$dir/trabalho" || exit 1
"$programa"
echo \$? >"$dir/codigo"
sleep 60
SH
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s k "sh $dir/pane.sh"

tela() { tmux -L "$sock" capture-pane -t k -p 2>/dev/null; }
esperar() { # TEXT SECONDS
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        tela | grep -q -- "$1" && return 0
        sleep 0.1
    done
    falhou "did not see: $1"
}
teclas() { tmux -L "$sock" send-keys -t k "$@"; }

esperar '⣿' 10
teclas Enter
esperar 'FIM DE TRABALHO' 10
sleep 3.5
teclas Down Down Down Down Enter # option 5, printing
esperar 'R E L A T O R I O S' 10
teclas Down Enter # the job-position list
for ((i = 0; i < 300; i++)); do
    grep -q 'impresso na fila' "$dir/seguidor.out" && break
    sleep 0.1
done
grep -q '"LISTA DE CARGOS", 1 pagina: impresso na fila arquivo, trabalho arquivo-1' \
    "$dir/seguidor.out" || falhou "the follower printed no job"
esperarImpresso arquivo || falhou "the queue got nothing"
tela | grep -q 'IMPRESSORA NAO DISPONIVEL\|ERRO DE IMPRESSAO' && falhou "the program saw no printer"
[ "$(cat "$dir/cups/saida/arquivo.titulo")" = "LISTA DE CARGOS" ] || falhou "title"
[ "$(paginasPdf "$dir/cups/saida/arquivo")" = 1 ] || falhou "pages"

teclas Escape
sleep 0.5
teclas Down Enter # option 6
for ((i = 0; i < 100; i++)); do
    [ -s "$dir/codigo" ] && break
    sleep 0.1
done
[ "$(cat "$dir/codigo" 2>/dev/null)" = 0 ] || falhou "the program did not end with 0"
kill -TERM "$seguidor"
wait "$seguidor"
codigo=$?
seguidor=
[ $codigo = 0 ] || falhou "the follower ended with $codigo"
[ "$(grep -c 'impresso na fila' "$dir/seguidor.out")" = 1 ] || falhou "more than one job"
echo ok
