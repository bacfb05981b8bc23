#!/usr/bin/env bash
# The monkey: seeded random key scripts run through korventa-roteiro, each in a fresh
# working directory with the sample files (and, for some seeds, files of the fuzz
# corpora), with save faults and an off-line printer among the keys.
#
#   tests/macaco/macaco.sh [--scripts N] [--keys K] [--seed S] [--jobs J] [--tempo SEG]
#                          [--build DIR] [--saida DIR] [--sem-minimizar]
#
# Script i of a run has seed S + i - 1, so any one of them can be played again alone
# (--scripts 1 --seed S+i-1). A program that leaves through its menu while keys are left is
# started again on them, as a user would. A run fails on an exit other than 0 or 124 (the script ran
# out of keys), or 1 where a foreign screen library has a main menu without options; on any
# sanitizer report; on a run past its time limit (a hang); and on a .LIN, KORVENTA.CAR or
# KORVENTA.CNF written by the run that no longer loads as the program reads it, or a
# temporary file of a save left behind. The script of a failure is kept in the output
# directory (tests/macaco/falhas of the build by default) with the files it started with,
# what it printed, and a copy cut down to the lines that still make it fail. The summary
# also says, for every screen (a window by the screen it shows) and report template, how
# many scripts reached it (korventa-roteiro --contar lists them for a script).
#
# The build directory is build-asan when it exists (the sanitizers find most), else build.
set -u
raiz=$(cd "$(dirname "$0")/../.." && pwd)

scripts=20
teclas=400
semente=1
trabalhos=$(($(nproc 2>/dev/null || echo 2) / 2))
[ "$trabalhos" -ge 1 ] || trabalhos=1
tempo=120
build=
saida=
minimizar=1
uso() {
    sed -n '6,7p' "$0" | sed 's/^# //' >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
    --scripts) scripts=${2:?}; shift 2 ;;
    --keys) teclas=${2:?}; shift 2 ;;
    --seed) semente=${2:?}; shift 2 ;;
    --jobs) trabalhos=${2:?}; shift 2 ;;
    --tempo) tempo=${2:?}; shift 2 ;;
    --build) build=${2:?}; shift 2 ;;
    --saida) saida=${2:?}; shift 2 ;;
    --sem-minimizar) minimizar=0; shift ;;
    *) uso ;;
    esac
done
for v in "$scripts" "$teclas" "$semente" "$trabalhos" "$tempo"; do
    case "$v" in '' | *[!0-9]*) uso ;; esac
done
if [ -z "$build" ]; then
    build="$raiz/build-asan"
    [ -x "$build/bin/korventa-roteiro" ] || build="$raiz/build"
fi
build=$(cd "$build" && pwd) || exit 2
roteiro="$build/bin/korventa-roteiro"
gerador="$build/bin/macaco-gerador"
verificador="$build/bin/macaco-arquivos"
amostras="$build/share/korventa/amostras"
for f in "$roteiro" "$gerador" "$verificador"; do
    [ -x "$f" ] || { echo "macaco: no $f (build the tree first)" >&2; exit 2; }
done
[ -n "$saida" ] || saida="$build/tests/macaco/falhas"
mkdir -p "$saida"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LANG=C.UTF-8

tmp=$(mktemp -d "${TMPDIR:-/tmp}/korventa-macaco.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT

# Lays the working directory of a script: the samples, then the corpus files it names.
preparar() { # SCRIPT DIR
    mkdir -p "$2"
    cp "$amostras"/* "$2"/
    local marca origem nome
    while read -r marca origem nome; do
        [ "$marca" = "#!" ] || continue
        [ "$origem" = arquivo ] && cp "${nome%% *}" "$2/${nome#* }"
    done <"$1"
}

# Plays a script in DIR and prints one word for its outcome: ok, or what went wrong.
jogar() { # SCRIPT DIR
    local script=$1 dir=$2 data estranha=0 rc
    data=$(sed -n 's/^#! data //p' "$script")
    grep -q '^#! arquivo .* TELAS.LKD$' "$script" && estranha=1
    (cd "$dir" && find . -maxdepth 1 -type f -exec md5sum {} + | sort) >"$dir.antes"
    # The shell's own word on a run it killed goes nowhere: the outcome says it.
    (cd "$dir" && timeout --preserve-status -s KILL "$tempo" "$roteiro" --reiniciar --contar \
        --date "$data" "$script" >"$dir.saida" 2>"$dir.erros") 2>/dev/null
    rc=$?
    if grep -qE 'Sanitizer|runtime error:|SUMMARY:' "$dir.erros"; then
        echo sanitizer; return
    fi
    if [ $rc -eq 137 ]; then echo tempo; return; fi
    case $rc in
    0 | 124) ;;
    1) [ $estranha = 1 ] || { echo "saida$rc"; return; } ;;
    *) echo "saida$rc"; return ;;
    esac
    if [ -n "$(find "$dir" -maxdepth 1 -name '.*.kv*')" ]; then echo temporario; return; fi
    local mudados=()
    local f
    while IFS= read -r f; do
        mudados+=("$dir/$f")
    done < <(cd "$dir" && find . -maxdepth 1 -type f \( -iname '*.lin' -o -iname korventa.car \
        -o -iname korventa.cnf \) -exec md5sum {} + | sort | comm -13 "$dir.antes" - |
        sed 's/^[0-9a-f]*  \.\///')
    if [ ${#mudados[@]} -gt 0 ] && ! "$verificador" "${mudados[@]}" >"$dir.arquivos"; then
        echo arquivos; return
    fi
    echo ok
}

# Cuts the failing script down: chunks of its key lines are dropped while the same
# outcome remains, halving the chunks down to single lines.
minimizar() { # SCRIPT OUTCOME RESULT
    local atual="$tmp/min.atual" teste="$tmp/min.teste" cabeca="$tmp/min.cabeca"
    grep '^#!' "$1" >"$cabeca"
    grep -v '^#!' "$1" >"$atual"
    local n pedaco inicio total
    total=$(wc -l <"$atual")
    pedaco=$(((total + 1) / 2))
    while [ "$pedaco" -ge 1 ]; do
        inicio=1
        while [ "$inicio" -le "$(wc -l <"$atual")" ]; do
            { cat "$cabeca"; sed "${inicio},$((inicio + pedaco - 1))d" "$atual"; } >"$teste"
            rm -rf "$tmp/min.dir"*
            preparar "$teste" "$tmp/min.dir"
            if [ "$(jogar "$teste" "$tmp/min.dir")" = "$2" ]; then
                sed "${inicio},$((inicio + pedaco - 1))d" "$atual" >"$atual.novo"
                mv "$atual.novo" "$atual"
            else
                inicio=$((inicio + pedaco))
            fi
        done
        [ "$pedaco" -eq 1 ] && break
        pedaco=$(((pedaco + 1) / 2))
    done
    { cat "$cabeca"; cat "$atual"; } >"$3"
}

# One script: generate, prepare, play; on a failure keep what shows it.
um() { # NUMBER
    local k=$1 s=$((semente + $1 - 1))
    local script="$tmp/$s.roteiro" dir="$tmp/$s"
    "$gerador" --semente "$s" --teclas "$teclas" --corpora "$raiz/tests" >"$script"
    preparar "$script" "$dir"
    local r lidas telas modelos
    r=$(jogar "$script" "$dir")
    lidas=$(sed -n 's/^teclas lidas: \([0-9]*\) de .*/\1/p' "$dir.erros")
    telas=$(sed -n 's/^telas: *//p' "$dir.erros" | tr ' ' ,)
    modelos=$(sed -n 's/^modelos: *//p' "$dir.erros" | tr ' ' ,)
    if [ "$r" != ok ]; then
        local guarda="$saida/semente-$s"
        rm -rf "$guarda"
        mkdir -p "$guarda/inicio"
        cp "$script" "$guarda/roteiro"
        preparar "$script" "$guarda/inicio"
        cp "$dir.erros" "$guarda/erros" 2>/dev/null
        cp "$dir.arquivos" "$guarda/arquivos" 2>/dev/null
        echo "$r" >"$guarda/resultado"
    fi
    echo "$k $s $r ${lidas:-0} ${telas:--} ${modelos:--}"
    rm -rf "$dir" "$dir".*
}

inicio=$(date +%s)
export -f um jogar preparar
export tmp semente teclas tempo roteiro gerador verificador amostras raiz saida
seq 1 "$scripts" | xargs -P "$trabalhos" -I{} bash -c 'um {}' >"$tmp/resultados"
fim=$(date +%s)

falhas=$(awk '$3 != "ok"' "$tmp/resultados" | sort -n)
lidas=$(awk '{ n += $4 } END { print n + 0 }' "$tmp/resultados")
echo "macaco: $scripts scripts of $teclas keys ($((scripts * teclas)) keys, $lidas read by" \
    "the program), seeds $semente to $((semente + scripts - 1)), $((fim - inicio)) s," \
    "build $build"
# How far the runs went: for every screen (windows by the screen they show) and every
# report template, how many scripts reached it.
awk -v n="$scripts" '
BEGIN {
    split("menu principal|configuracao|linha de montagem|precedencias da linha (F3)|cargos|" \
          "parametros do balanceamento|menu de resultados|resumo do balanceamento|" \
          "operacoes do resultado|precedencias do resultado|pessoal direto por cargo|" \
          "pessoal indireto|pessoal de faltas|totais de pessoal|postos de trabalho|" \
          "impressao de relatorios|janela do nome da linha|janela da lista de linhas|" \
          "janela de precedencias|janela do pessoal NP|janela do percentual de faltas", tela, "|")
    split("lista de operacoes|resumo|totais de pessoal|postos|pessoal por cargo|" \
          "pessoal indireto|lista de cargos", modelo, "|")
}
{
    k = split($5, t, ","); for (i = 1; i <= k; ++i) if (t[i] != "-") telas[t[i]]++
    k = split($6, m, ","); for (i = 1; i <= k; ++i) if (m[i] != "-") modelos[m[i]]++
}
END {
    for (i = 1; i <= 21; ++i) printf "macaco: tela %2d %-32s %d of %d scripts\n", i, tela[i], telas[i], n
    for (i = 1; i <= 7; ++i) printf "macaco: modelo %d %-30s %d of %d scripts\n", i, modelo[i], modelos[i], n
}' "$tmp/resultados"
if [ -z "$falhas" ]; then
    echo "macaco: no failure"
    exit 0
fi
echo "$falhas" | while read -r _ s r _; do
    echo "macaco: seed $s: $r (kept in $saida/semente-$s)"
    if [ $minimizar = 1 ]; then
        minimizar "$saida/semente-$s/roteiro" "$r" "$saida/semente-$s/minimo.roteiro"
        echo "macaco:   cut down to $(grep -vc '^#!' "$saida/semente-$s/minimo.roteiro") lines:" \
            "$saida/semente-$s/minimo.roteiro"
    fi
done
exit 1
