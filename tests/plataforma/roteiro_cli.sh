#!/usr/bin/env bash
# korventa-roteiro's command line: bad scripts and options end with exit code 2 and say
# why on standard error, printing nothing on standard output.
set -u
roteiro=${1:?usage: roteiro_cli.sh KORVENTA-ROTEIRO}
pasta=$(mktemp -d "${TMPDIR:-/tmp}/korventa-cli.XXXXXX") || exit 1
trap 'rm -rf "$pasta"' EXIT
falhas=0

# espera CODIGO TRECHO-DE-STDERR ARGUMENTOS...
espera() {
    local codigo=$1 trecho=$2
    shift 2
    "$roteiro" "$@" >"$pasta/out" 2>"$pasta/err"
    local r=$?
    if [ "$r" != "$codigo" ] || ! grep -qF -- "$trecho" "$pasta/err" || [ -s "$pasta/out" ]; then
        echo "FAIL: korventa-roteiro $* -> exit $r (expected $codigo, stderr with '$trecho')"
        sed 's/^/  stderr: /' "$pasta/err"
        sed 's/^/  stdout: /' "$pasta/out" | head -3
        falhas=$((falhas + 1))
    fi
}

printf 'snap\n# a comment\n  wait:10 <Enter>\n<Nada>\n' >"$pasta/ruim.roteiro"
# The picture takes the first key, then option 6 (Up from option 1) ends with exit 0.
printf '<Enter> <Up> <Enter>\n' >"$pasta/bom.roteiro"

espera 2 "ruim.roteiro:4: unknown key <Nada>" "$pasta/ruim.roteiro"
espera 2 "cannot read" "$pasta/falta.roteiro"
espera 2 "cannot enter" --dir "$pasta/nao-existe" "$pasta/bom.roteiro"
espera 2 "bad date" --date 31/02/1995 "$pasta/bom.roteiro"
espera 2 "bad date" --date 15-03-1995 "$pasta/bom.roteiro"
espera 2 "missing value" "$pasta/bom.roteiro" --date
espera 2 "unknown option" --tempo 3 "$pasta/bom.roteiro"
espera 2 "only one script" "$pasta/bom.roteiro" "$pasta/bom.roteiro"
espera 2 "no script" --dir "$pasta"

# A good script runs in the directory given, on any valid date.
"$roteiro" --dir "$pasta" --date 29/02/1996 "$pasta/bom.roteiro" >"$pasta/out" 2>"$pasta/err"
r=$?
if [ "$r" != 0 ] || [ -s "$pasta/out" ] || [ -s "$pasta/err" ]; then
    echo "FAIL: a good script gave exit $r"
    cat "$pasta/err"
    falhas=$((falhas + 1))
fi

[ "$falhas" = 0 ]
