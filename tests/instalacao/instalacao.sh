#!/usr/bin/env bash
# The installation as a new user gets it: cmake --install into a temporary prefix, then
# the installed program started headless in an empty directory and run to its main menu
# (it finds its libraries and picture under <prefix>/share/korventa), the real program on a
# terminal likewise, and the installed tools on a sample line. Every installed command has
# its manual page and answers --help, --version and a wrong argument.
set -u
cmake=${1:?usage: instalacao.sh CMAKE BUILD SOURCE}
build=${2:?usage: instalacao.sh CMAKE BUILD SOURCE}
fonte=${3:?usage: instalacao.sh CMAKE BUILD SOURCE}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-instalacao.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
falha() { echo "FAIL: $*"; exit 1; }
prefixo=$dir/prefixo

"$cmake" --install "$build" --prefix "$prefixo" >"$dir/install.txt" 2>&1 ||
    falha "cmake --install: $(cat "$dir/install.txt")"

# The layout: programs, what they read, the manual; nothing else.
for f in bin/korventa bin/korventa-linha bin/korventa-balancear bin/korventa-importar \
    bin/korventa-roteiro bin/lkd share/korventa/TELAS.LKD share/korventa/identif.des \
    share/korventa/amostras/KORVENTA.CAR share/korventa/amostras/CAFETEIR.LIN; do
    [ -f "$prefixo/$f" ] || falha "$f not installed"
done
fora=$(cd "$prefixo" && find . -type f | grep -v -E '^\./(bin/[^/]+|share/korventa/.+|share/man/man1/[^/]+\.1)$')
[ -z "$fora" ] || falha "installed outside the layout: $fora"

# Every command: a manual page, --help (the usage on standard output, exit 0), --version,
# and a wrong argument (the usage on standard error, exit 2).
for programa in "$prefixo"/bin/*; do
    nome=$(basename "$programa")
    pagina=$prefixo/share/man/man1/$nome.1
    [ -f "$pagina" ] || falha "$nome has no manual page"
    grep -q "^\.TH $(echo "$nome" | tr a-z A-Z | sed 's/-/\\\\-/g') 1 " "$pagina" ||
        falha "$nome.1 is not the page of $nome"
    if command -v man >/dev/null; then
        LANG=C.UTF-8 MANWIDTH=80 man -l "$pagina" >"$dir/man.txt" 2>"$dir/erro.txt" ||
            falha "$nome.1 does not format: $(cat "$dir/erro.txt")"
        grep -q "^NOME" "$dir/man.txt" || falha "$nome.1: $(head -5 "$dir/man.txt")"
    fi
    "$programa" --help >"$dir/saida.txt" 2>"$dir/erro.txt" || falha "$nome --help: exit $?"
    grep -q '^uso: ' "$dir/saida.txt" || falha "$nome --help: $(cat "$dir/saida.txt")"
    [ ! -s "$dir/erro.txt" ] || falha "$nome --help wrote to stderr: $(cat "$dir/erro.txt")"
    "$programa" --version >"$dir/saida.txt" 2>&1 || falha "$nome --version: exit $?"
    grep -q -E "^$nome( \(korventa\))? [0-9]+\.[0-9]+\.[0-9]+$" "$dir/saida.txt" ||
        falha "$nome --version: $(cat "$dir/saida.txt")"
    "$programa" --opcao-que-nao-existe >"$dir/saida.txt" 2>"$dir/erro.txt" </dev/null
    codigo=$?
    [ $codigo -eq 2 ] || falha "$nome with a wrong argument: exit $codigo"
    [ ! -s "$dir/saida.txt" ] || falha "$nome with a wrong argument wrote to stdout"
    grep -q 'uso: ' "$dir/erro.txt" || falha "$nome with a wrong argument: $(cat "$dir/erro.txt")"
done

# Headless, in an empty directory, to the main menu and out by option 6.
mkdir "$dir/vazio"
printf '%s\n' '<Enter>' 'wait:3100 snap' 'wait:100 <Up> <Enter>' >"$dir/menu.roteiro"
(cd "$dir/vazio" && "$prefixo/bin/korventa-roteiro" "$dir/menu.roteiro") >"$dir/tela.txt" \
    2>"$dir/erro.txt" || falha "the installed program: exit $?: $(cat "$dir/erro.txt")"
grep -q 'M E N U   P R I N C I P A L' "$dir/tela.txt" || falha "no main menu: $(cat "$dir/tela.txt")"
grep -q '6 - FIM DE TRABALHO' "$dir/tela.txt" || falha "no option 6: $(cat "$dir/tela.txt")"
[ -z "$(ls -A "$dir/vazio")" ] || falha "the program left files: $(ls -A "$dir/vazio")"

# A first start in an empty directory names the samples; --exemplo makes a working
# directory of them, where the program starts without the notice of a missing job-position
# list; a second --exemplo keeps what is there.
(cd "$dir/vazio" && "$prefixo/bin/korventa" </dev/null >/dev/null 2>"$dir/erro.txt")
grep -qxF "     $(cd "$prefixo" && pwd -P)/share/korventa/amostras" "$dir/erro.txt" ||
    falha "the first start does not name the samples: $(cat "$dir/erro.txt")"
grep -qF 'korventa --exemplo DIR' "$dir/erro.txt" || falha "no --exemplo: $(cat "$dir/erro.txt")"
"$prefixo/bin/korventa" --exemplo "$dir/exemplo/um" >"$dir/saida.txt" 2>"$dir/erro.txt" ||
    falha "--exemplo: $(cat "$dir/erro.txt")"
for f in KORVENTA.CAR KORVENTA.CNF CAFETEIR.LIN FOGAO4B.LIN GELADEIR.LIN; do
    cmp -s "$prefixo/share/korventa/amostras/$f" "$dir/exemplo/um/$f" || falha "--exemplo: $f"
done
grep -qF "para comecar: cd $dir/exemplo/um && korventa" "$dir/saida.txt" ||
    falha "--exemplo: $(cat "$dir/saida.txt")"
(cd "$dir/exemplo/um" && "$prefixo/bin/korventa" </dev/null >/dev/null 2>"$dir/erro.txt")
! grep -q 'KORVENTA.CAR' "$dir/erro.txt" || falha "the notice in a working directory"
(cd "$dir/exemplo/um" && "$prefixo/bin/korventa-roteiro" "$dir/menu.roteiro") >"$dir/tela.txt" ||
    falha "the program in the example directory"
! grep -q 'ARQUIVO DE CARGOS NAO ENCONTRADO' "$dir/tela.txt" || falha "no job positions in the example"
echo meu >"$dir/exemplo/um/KORVENTA.CNF"
"$prefixo/bin/korventa" --exemplo "$dir/exemplo/um" >"$dir/saida.txt" || falha "--exemplo again"
[ "$(cat "$dir/exemplo/um/KORVENTA.CNF")" = meu ] || falha "--exemplo replaced the user's file"

# The real program on a terminal, when there is tmux.
if command -v tmux >/dev/null; then
    "$fonte/tests/e2e/inicio_tmux.sh" "$prefixo/bin/korventa" >"$dir/tmux.txt" 2>&1 ||
        falha "the installed program on a terminal: $(cat "$dir/tmux.txt")"
fi

# The tools on a sample line.
mkdir "$dir/trabalho" && cd "$dir/trabalho" || exit 1
cp "$prefixo/share/korventa/amostras/CAFETEIR.LIN" . || exit 1
b=$prefixo/bin
"$b/korventa-linha" verificar CAFETEIR.LIN >/dev/null || falha "verificar"
"$b/korventa-linha" exportar CAFETEIR.LIN c.csv || falha "exportar"
"$b/korventa-linha" importar c.csv VOLTA.LIN || falha "importar"
cmp -s CAFETEIR.LIN VOLTA.LIN || falha "the line out to CSV and back differs"
"$b/korventa-balancear" CAFETEIR.LIN --volume 500 --grafico carga.png --csv postos.csv \
    >r.json 2>erro.txt || falha "korventa-balancear: $(cat erro.txt)"
grep -q '"numeroPostos": ' r.json || falha "no JSON: $(head -c 300 r.json)"
[ "$(head -c 4 carga.png | od -An -c | tr -d ' ')" = '211PNG' ] || falha "carga.png is no PNG"
grep -q '^posto;operacao;descricao;' postos.csv || falha "postos.csv: $(head -3 postos.csv)"
"$b/korventa-linha" grafo CAFETEIR.LIN grafo.pdf --volume 500 2>erro.txt ||
    falha "grafo: $(cat erro.txt)"
[ "$(head -c 5 grafo.pdf)" = '%PDF-' ] || falha "grafo.pdf is no PDF"
"$b/korventa-importar" "$fonte/tests/balanceamento/dados/JACKSON.IN2" >/dev/null 2>&1 ||
    falha "korventa-importar"
"$b/korventa-balancear" JACKSON.LIN --volume 1 --tempo 10 >/dev/null || falha "JACKSON"
"$b/lkd" decompile "$prefixo/share/korventa/TELAS.LKD" telas >/dev/null 2>&1 || falha "decompile"
"$b/lkd" compile telas TELAS.LKD >/dev/null 2>&1 || falha "compile"
cmp -s TELAS.LKD "$prefixo/share/korventa/TELAS.LKD" || falha "TELAS.LKD back from its sources differs"
echo ok
