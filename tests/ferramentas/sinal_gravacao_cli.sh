#!/usr/bin/env bash
# A signal that ends a tool while it saves leaves the old file and nothing beside it: the
# save is held in its flush by strace (skipped where there is no strace or it may not
# trace), and SIGTERM (korventa-impressao --pdf) or SIGINT, Ctrl-C, (korventa-linha grafo)
# reaches the tool meanwhile. The tool still ends by the signal.
set -u
impressao=${1:?usage: sinal_gravacao_cli.sh KORVENTA-IMPRESSAO KORVENTA-LINHA AMOSTRAS}
linha=${2:?usage: sinal_gravacao_cli.sh KORVENTA-IMPRESSAO KORVENTA-LINHA AMOSTRAS}
amostras=${3:?usage: sinal_gravacao_cli.sh KORVENTA-IMPRESSAO KORVENTA-LINHA AMOSTRAS}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-sinal.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
falha() { echo "FAIL: $*"; exit 1; }
if ! command -v strace >/dev/null || ! strace -q -o /dev/null true 2>/dev/null; then
    echo "no strace that may trace here: skipped"
    exit 0
fi
# Job control: a command started in the background keeps SIGINT, as one typed at a shell.
set -m

# segurar SINAL SAIDA COMANDO...: runs it with every fsync held 3 s, sends SINAL to it after
# 1 s, and checks that it ended by SINAL with SAIDA as it was and no temporary.
segurar() {
    local sinal=$1 saida=$2
    shift 2
    printf velho >"$saida"
    strace -q -o /dev/null -e inject=fsync:delay_enter=3000000 "$@" 2>erro.txt &
    local s=$!
    sleep 1
    local filho
    filho=$(cat "/proc/$s/task/$s/children" 2>/dev/null)
    [ -n "$filho" ] || falha "$*: the tool was not running"
    kill "-$sinal" "$filho"
    wait "$s"
    local codigo=$?
    [ "$codigo" -eq $((128 + $(kill -l "$sinal"))) ] || falha "$*: exit $codigo: $(cat erro.txt)"
    [ "$(cat "$saida")" = velho ] || falha "$*: $saida was replaced"
    [ -z "$(ls -A | grep '^\.')" ] || falha "$*: a temporary was left: $(ls -A)"
}

printf 'A\fB\f' >LPT1
segurar TERM relatorio.pdf "$impressao" LPT1 --pdf relatorio.pdf
segurar INT grafo.svg "$linha" grafo "$amostras/CAFETEIR.LIN" grafo.svg
exit 0
