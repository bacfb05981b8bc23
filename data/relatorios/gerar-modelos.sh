#!/usr/bin/env bash
# Writes the sources of the templates whose pages are tables of rows (1, 4, 5, 6 and 7):
# their pictures are drawn here once and their several hundred fields are numbered by the
# rules the print jobs fill them by. Run it from anywhere after changing a layout; the
# .modelo files it writes are the sources the build compiles.
#
#   data/relatorios/gerar-modelos.sh
set -eu
cd "$(dirname "$0")"
export LC_ALL=C.UTF-8

# n copies of a character.
rep() {
    local s="" i
    for ((i = 0; i < $2; i++)); do s+="$1"; done
    printf '%s' "$s"
}
# A text (ASCII) padded with blanks to n characters.
pad() { printf "%-$2s" "$1"; }

# A box of width w: top, a line of text inside, bottom.
topo() { printf '|┌%s┐|\n' "$(rep ─ $(($1 - 2)))"; }
dentro() { printf '|│%s│|\n' "$(pad "$2" $(($1 - 2)))"; }
base() { printf '|└%s┘|\n' "$(rep ─ $(($1 - 2)))"; }
regra() { printf '|%s|\n' "$(rep ─ "$1")"; }
# Marks for a row: 'd' (bright) under columns a..b (1-based), nothing elsewhere.
realce() {
    local linha="" a b
    while [ $# -ge 2 ]; do
        a=$1 b=$2
        shift 2
        while [ ${#linha} -lt $((a - 1)) ]; do linha+=" "; done
        linha+=$(rep d $((b - a + 1)))
    done
    printf ':%s\n' "$linha"
}
# A heading row: texts at their columns ("column text" pairs).
cabecalhos() {
    local linha="" c t
    while [ $# -ge 2 ]; do
        c=$1 t=$2
        shift 2
        while [ ${#linha} -lt $((c - 1)) ]; do linha+=" "; done
        linha+=$t
    done
    printf '|%s|\n' "$linha"
}

# ---- 1: the operation listing, 50 operations a page, at 20 characters an inch ---------
modelo1() {
    local w=132 r l f
    echo "// Lista de operacoes da linha: 50 operacoes por pagina, densidade dupla."
    echo "// Gerado por gerar-modelos.sh."
    echo "largura $w"
    echo
    topo $w
    dentro $w " LISTA DE OPERACOES DA LINHA DE MONTAGEM$(pad "" 73)PAGINA :"
    realce 3 41 115 122
    dentro $w ""
    base $w
    cabecalhos 1 "OP." 5 "DESCRICAO DA OPERACAO" 41 "CARGO" 47 "CL" 50 "ZN." 54 "ZA." \
        59 "REF." 68 "TEMPO" 74 "PRECEDENCIAS"
    realce 1 3 5 25 41 45 47 48 50 52 54 56 59 62 68 72 74 85
    regra $w
    for ((r = 1; r <= 50; r++)); do echo "||"; done
    regra $w
    echo "|CL CLASSE   ZN. ZONA   ZA. ZONA ALTERNATIVA   REF. REFERENCIA   TEMPO EM MINUTOS   PRECEDENCIAS: AS OPERACOES QUE A ANTECEDEM|"
    echo
    echo "// campo  tipo  coluna  linha  largura  conteudo"
    echo "  1  #     124    2    3  numero da pagina"
    echo "  2  \$       3    3    7  \"LINHA :\" (primeira pagina da lista avulsa)"
    echo "  3  \$      11    3    8  nomeLinha"
    echo "  4  \$      23    3    6  \"DATA :\""
    echo "  5  \$      30    3    8  data da linha (d/m/aa)"
    echo "  6  \$      42    3    9  \"USUARIO :\""
    echo "  7  \$      52    3   25  usuario"
    for ((r = 1; r <= 50; r++)); do
        l=$((6 + r)) f=$((9 * r))
        printf '%3d  #       1  %3d    3  operacao %d: numero\n' $((f - 1)) $l $r
        printf '%3d  $       5  %3d   35  operacao %d: descricao\n' $f $l $r
        printf '%3d  #      41  %3d    5  operacao %d: cargo\n' $((f + 1)) $l $r
        printf '%3d  $      47  %3d    2  operacao %d: classe\n' $((f + 2)) $l $r
        printf '%3d  #      50  %3d    3  operacao %d: zona\n' $((f + 3)) $l $r
        printf '%3d  #      54  %3d    3  operacao %d: zona alternativa\n' $((f + 4)) $l $r
        printf '%3d  #      58  %3d    5  operacao %d: referencia\n' $((f + 5)) $l $r
        printf '%3d  #      64  %3d    9  operacao %d: tempo\n' $((f + 6)) $l $r
        printf '%3d  $      74  %3d   59  operacao %d: precedencias\n' $((f + 7)) $l $r
    done
}

# ---- 4: the stations, 50 row slots a page, at 20 characters an inch -------------------
modelo4() {
    local w=132 s l f
    echo "// Postos do balanceamento: 50 linhas por pagina, densidade dupla. Cada posto"
    echo "// termina com duas linhas em branco."
    echo "// Gerado por gerar-modelos.sh."
    echo "largura $w"
    echo
    topo $w
    dentro $w " RELATORIO DE BALANCEAMENTO - POSTOS DE TRABALHO$(pad "" 65)PAGINA :"
    realce 3 49 115 122
    dentro $w " OPERACOES DE CADA POSTO NA ORDEM DE ATRIBUICAO - CARGO, OPERADORES, CLASSE, OCIOSIDADE E APROVEITAMENTO NA ULTIMA LINHA DO POSTO"
    base $w
    cabecalhos 2 "POSTO" 9 "OPER." 17 "DESCRICAO DA OPERACAO" 57 "REF." 64 "CARGO" \
        73 "OPERADORES" 86 "CL." 94 "OCIOSIDADE" 106 "APROVEITAMENTO"
    realce 2 6 9 13 17 37 57 60 64 68 73 82 86 88 94 103 106 119
    regra $w
    for ((s = 1; s <= 50; s++)); do echo "||"; done
    regra $w
    echo "|REF. REFERENCIA   CL. CLASSE   OCIOSIDADE EM MINUTOS POR CICLO   APROVEITAMENTO: TEMPO DO POSTO SOBRE O TEMPO DOS SEUS OPERADORES|"
    echo
    echo "// campo  tipo  coluna  linha  largura  conteudo"
    echo "  1  #     124    2    3  numero da pagina"
    for ((s = 1; s <= 50; s++)); do
        l=$((6 + s)) f=$((10 * s - 8))
        printf '%3d  #       3  %3d    3  linha %d: posto (so quando muda)\n' $f $l $s
        printf '%3d  #      10  %3d    3  linha %d: operacao\n' $((f + 1)) $l $s
        printf '%3d  $      17  %3d   35  linha %d: descricao\n' $((f + 2)) $l $s
        printf '%3d  #      64  %3d    5  linha %d: cargo do posto\n' $((f + 3)) $l $s
        printf '%3d  #      77  %3d    3  linha %d: operadores do posto\n' $((f + 4)) $l $s
        printf '%3d  $      87  %3d    2  linha %d: classe do posto\n' $((f + 5)) $l $s
        printf '%3d  #      56  %3d    5  linha %d: referencia\n' $((f + 6)) $l $s
        printf '%3d  #      95  %3d    9  linha %d: ociosidade do posto\n' $((f + 7)) $l $s
        printf '%3d  #     110  %3d    7  linha %d: aproveitamento do posto\n' $((f + 8)) $l $s
        printf '%3d  $     117  %3d    2  linha %d: " %%"\n' $((f + 9)) $l $s
    done
}

# ---- 5, 6: personnel by job position, 50 rows a page -----------------------------------
pessoal() {
    local titulo=$1 subtitulo=$2 w=80 r l
    echo "largura $w"
    echo
    topo $w
    dentro $w " $(pad "$titulo" 63)PAGINA :"
    realce 3 $((2 + ${#titulo})) 66 73
    dentro $w " $subtitulo"
    base $w
    cabecalhos 2 "CODIGO" 11 "CARGO" 59 "QUANTIDADE"
    realce 2 7 11 15 59 68
    regra $w
    for ((r = 1; r <= 50; r++)); do echo "||"; done
    regra $w
    echo
    echo "// campo  tipo  coluna  linha  largura  conteudo"
    echo "  1  #      75    2    3  numero da pagina"
    for ((r = 1; r <= 50; r++)); do
        l=$((6 + r))
        printf '%3d  #       3  %3d    5  linha %d: codigo do cargo\n' $((3 * r - 1)) $l $r
        printf '%3d  $      11  %3d   45  linha %d: nome do cargo\n' $((3 * r)) $l $r
        printf '%3d  #      63  %3d    3  linha %d: quantidade\n' $((3 * r + 1)) $l $r
    done
}

modelo5() {
    echo "// Resumo de pessoal por cargo: 50 linhas por pagina, densidade simples."
    echo "// Gerado por gerar-modelos.sh."
    pessoal "RESUMO DE PESSOAL POR CARGO" \
        "PESSOAL DIRETO DOS POSTOS, PESSOAL NP E PESSOAL PARA COBERTURA DE FALTAS"
}

modelo6() {
    echo "// Pessoal indireto por cargo: 50 linhas por pagina, densidade simples."
    echo "// Gerado por gerar-modelos.sh."
    pessoal "PESSOAL INDIRETO POR CARGO" "PESSOAL DE APOIO A LINHA, FORA DOS POSTOS DE TRABALHO"
}

# ---- 7: the job-position list, 50 entries a page ---------------------------------------
modelo7() {
    local w=80 r l
    echo "// Lista de cargos: 50 cargos por pagina, densidade simples."
    echo "// Gerado por gerar-modelos.sh."
    echo "largura $w"
    echo
    topo $w
    dentro $w " $(pad "LISTA DE CARGOS" 63)PAGINA :"
    realce 3 17 66 73
    dentro $w " DATA :   /  /"
    base $w
    cabecalhos 2 "CODIGO" 11 "CARGO"
    realce 2 7 11 15
    regra $w
    for ((r = 1; r <= 50; r++)); do echo "||"; done
    regra $w
    echo
    echo "// campo  tipo  coluna  linha  largura  conteudo"
    echo "  1  #      75    2    3  numero da pagina"
    echo "  2  #      10    3    2  dia da lista"
    echo "  3  #      13    3    2  mes"
    echo "  4  #      16    3    2  ano"
    echo "  5  \$      22    3   25  texto da lista"
    for ((r = 1; r <= 50; r++)); do
        l=$((6 + r))
        printf '%3d  #       3  %3d    5  linha %d: codigo\n' $((2 * r + 4)) $l $r
        printf '%3d  $      11  %3d   45  linha %d: nome\n' $((2 * r + 5)) $l $r
    done
}

modelo1 >01-lista-operacoes.modelo
modelo4 >04-postos.modelo
modelo5 >05-pessoal.modelo
modelo6 >06-pessoal-indireto.modelo
modelo7 >07-cargos.modelo
