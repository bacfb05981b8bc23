#!/usr/bin/env bash
# The lkd command line: exit codes (0 done, 1 sources or library at fault, 2 usage), the
# messages with file and line, round trips through files, and show.
set -u
lkd=${1:?lkd binary}
fontes=${2:?fixture directory}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falhas=0

falhar() {
    echo "FAIL: $*"
    falhas=$((falhas + 1))
}

# espera CODE "description" command...: runs it, keeps stdout and stderr in $tmp/out, $tmp/err.
espera() {
    local codigo=$1 descricao=$2
    shift 2
    "$@" >"$tmp/out" 2>"$tmp/err"
    local r=$?
    [ "$r" -eq "$codigo" ] || falhar "$descricao: exit $r, expected $codigo; stderr: $(cat "$tmp/err")"
}

contem() { # contem FILE TEXT "description"
    grep -qF -- "$2" "$1" || falhar "$3: no '$2' in: $(cat "$1")"
}

# ---- Usage ----------------------------------------------------------------------------
espera 2 "no command" "$lkd"
espera 2 "unknown command" "$lkd" build a b
espera 2 "one argument" "$lkd" compile "$fontes/telas"
espera 2 "unknown option" "$lkd" compile --rapido a b
espera 2 "bad corner" "$lkd" decompile --janela 17:26:1 a b
contem "$tmp/err" "--janela takes N:ROW:COLUMN" "bad corner"
espera 2 "show N" "$lkd" show a x

# ---- Round trips through files --------------------------------------------------------
espera 0 "compile screens" "$lkd" compile "$fontes/telas" "$tmp/TELAS.LKD"
contem "$tmp/err" "warning: no source for screens 3 to 16; empty screens take their places" \
    "filler warning"
espera 0 "decompile screens" "$lkd" decompile "$tmp/TELAS.LKD" "$tmp/telas"
[ "$(ls "$tmp/telas" | tr '\n' ' ')" = "01-menu.tela 02-parametros.tela 17-nome-linha.tela 18-arquivos.tela " ] ||
    falhar "decompiled names: $(ls "$tmp/telas")"
espera 0 "recompile screens" "$lkd" compile "$tmp/telas" "$tmp/TELAS2.LKD"
cmp -s "$tmp/TELAS.LKD" "$tmp/TELAS2.LKD" || falhar "screens: recompiled bytes differ"
# Decompiling over the same sources rewrites them in place.
espera 0 "decompile again" "$lkd" decompile "$tmp/TELAS2.LKD" "$tmp/telas"

espera 0 "compile templates" "$lkd" compile --modelos "$fontes/modelos" "$tmp/RELATOR.LKD"
espera 0 "decompile templates" "$lkd" decompile --modelos "$tmp/RELATOR.LKD" "$tmp/modelos"
espera 0 "recompile templates" "$lkd" compile --modelos "$tmp/modelos" "$tmp/RELATOR2.LKD"
cmp -s "$tmp/RELATOR.LKD" "$tmp/RELATOR2.LKD" || falhar "templates: recompiled bytes differ"

# ---- show -----------------------------------------------------------------------------
espera 0 "show window" "$lkd" show "$tmp/TELAS.LKD" 17
contem "$tmp/out" "screen 17 in a window at row 12, column 39" "show window"
contem "$tmp/out" " 12|                                      ┌──────────────────────────────────────┐  |" \
    "window at its corner"
contem "$tmp/out" " 13|                                      │ ARQUIVO DE LINHA: 1___________       │  |" \
    "field at its display position"
contem "$tmp/out" "    1  \$         59   13      12" "field list in display coordinates"
espera 0 "show at another corner" "$lkd" show --janela 17:1:1 "$tmp/TELAS.LKD" 17
contem "$tmp/out" "  1|┌───" "corner from the command line"
# Text below row 25 is simply not drawn, as the window unit does; a field past column 80
# makes the window unit refuse the window.
espera 0 "window text below the display" "$lkd" show --janela 17:24:1 "$tmp/TELAS.LKD" 17
contem "$tmp/err" "warning: text written outside the window or the display is dropped" "text dropped"
espera 1 "window off the display" "$lkd" show --janela 17:12:50 "$tmp/TELAS.LKD" 17
contem "$tmp/err" "JANELA QUE EXCEDEU LIMITES DO VIDEO" "window off the display"
espera 1 "no such screen" "$lkd" show "$tmp/TELAS.LKD" 19
contem "$tmp/err" "there is no screen 19" "no such screen"
espera 0 "show template" "$lkd" show --modelos "$tmp/RELATOR.LKD" 3
contem "$tmp/out" "template 3, width 80" "show template"
contem "$tmp/out" "  4|1__      2_______________" "template fields"

# ---- Errors in sources, with file and line --------------------------------------------
mkdir "$tmp/ruim"
printf '|ok|\n|£|\n' >"$tmp/ruim/01-libra.tela"
printf 'janela 20 70\n1 $ 5 3 10\n' >"$tmp/ruim/02-janela.tela"
espera 1 "bad sources" "$lkd" compile "$tmp/ruim" "$tmp/RUIM.LKD"
contem "$tmp/err" "$tmp/ruim/01-libra.tela:2: error: column 1: '£' (9Ch) in literal mode is read as a code" \
    "reserved byte"
contem "$tmp/err" "$tmp/ruim/02-janela.tela:2: error: the window does not fit the display" "window"
[ ! -e "$tmp/RUIM.LKD" ] || falhar "a library was written despite errors"

mkdir "$tmp/nomes"
printf '|x|\n' >"$tmp/nomes/menu.tela"
espera 1 "unnumbered source" "$lkd" compile "$tmp/nomes" "$tmp/N.LKD"
contem "$tmp/err" "menu.tela: error: name a source NN-name.tela" "unnumbered source"

mkdir "$tmp/muitas"
printf '|x|\n' >"$tmp/muitas/41-demais.tela"
espera 1 "41st screen" "$lkd" compile "$tmp/muitas" "$tmp/M.LKD"
contem "$tmp/err" "41-demais.tela: error: number 41: a library holds at most 40 screens" "41st"

# A source of the same number under another name is not overwritten.
mkdir "$tmp/conflito"
printf '|x|\n' >"$tmp/conflito/01-outro.tela"
espera 1 "decompile over another name" "$lkd" decompile "$tmp/TELAS.LKD" "$tmp/conflito"
contem "$tmp/err" "01-outro.tela: error: is number 1 too; 01-menu.tela would be another" "conflict"
[ ! -e "$tmp/conflito/02-parametros.tela" ] || falhar "wrote sources despite the conflict"

# A set of sources is put in place whole or not at all: with one of them a directory, or a
# disk that fills up (a file size limit below the largest source), the old sources stay as
# they were, no new one is added and no temporary is left.
mkdir -p "$tmp/meio/17-nome-linha.tela"
printf 'velho\n' >"$tmp/meio/01-menu.tela"
espera 1 "decompile with a source that cannot be written" "$lkd" decompile "$tmp/TELAS.LKD" "$tmp/meio"
contem "$tmp/err" "17-nome-linha.tela: error: cannot be written; no source was written" "set"
[ "$(cat "$tmp/meio/01-menu.tela")" = velho ] || falhar "a source was replaced before the failure"
[ "$(ls -A "$tmp/meio" | tr '\n' ' ')" = "01-menu.tela 17-nome-linha.tela " ] ||
    falhar "sources or temporaries left: $(ls -A "$tmp/meio")"
maior=$(wc -c "$tmp"/telas/* | sort -n | tail -2 | head -1 | awk '{print $1}')
mkdir "$tmp/cheio"
printf 'velho\n' >"$tmp/cheio/01-menu.tela"
(trap '' XFSZ; ulimit -f $(((maior - 1) / 1024)); "$lkd" decompile "$tmp/TELAS.LKD" "$tmp/cheio") \
    >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || falhar "decompile onto a full disk: $(cat "$tmp/err")"
contem "$tmp/err" "no source was written" "full disk"
[ "$(ls -A "$tmp/cheio" | tr '\n' ' ')" = "01-menu.tela " ] ||
    falhar "full disk: sources or temporaries left: $(ls -A "$tmp/cheio")"

# A library that is not one.
printf '\x9d\x41' >"$tmp/QUEBRADA.LKD"
espera 1 "broken library" "$lkd" decompile "$tmp/QUEBRADA.LKD" "$tmp/q"
contem "$tmp/err" "QUEBRADA.LKD (screen 1): error: the library ends inside its text (no 9Eh)" "broken"
espera 1 "missing library" "$lkd" show "$tmp/NADA.LKD" 1
contem "$tmp/err" "NADA.LKD: error: cannot be read" "missing library"

[ "$falhas" -eq 0 ] || exit 1
echo "lkd command line: all checks passed"
