#!/usr/bin/env bash
# A file the user may not write is not replaced, though its directory would let a rename
# through: the program's F1 on a read-only KORVENTA.CNF and korventa-linha importar onto a
# read-only line say that the save failed and leave the file as it was. A file with no
# write permission at all is refused to everyone, the superuser included; when the test
# runs as the superuser and can drop to another user, a file of someone else's (0644, in a
# directory anyone may write) is tried as that user too.
set -u
roteiro=${1:?usage: somente_leitura_cli.sh KORVENTA-ROTEIRO KORVENTA-LINHA AMOSTRAS}
linha=${2:?usage: somente_leitura_cli.sh KORVENTA-ROTEIRO KORVENTA-LINHA AMOSTRAS}
amostras=${3:?usage: somente_leitura_cli.sh KORVENTA-ROTEIRO KORVENTA-LINHA AMOSTRAS}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-somente-leitura.XXXXXX") || exit 1
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
cd "$dir" || exit 1
falha() { echo "FAIL: $*"; exit 1; }

# The program: a switch flipped on the settings screen, then F1.
mkdir programa
cp "$amostras/KORVENTA.CAR" "$amostras/KORVENTA.CNF" programa/ || exit 1
chmod 0444 programa/KORVENTA.CNF
cp programa/KORVENTA.CNF antes.cnf
cat >f1.roteiro <<'FIM'
<Enter>
wait:3100 <Enter>
wait:100 <Enter>
wait:100 <F1>
wait:100 snap
FIM
"$roteiro" --dir "$dir/programa" f1.roteiro >tela.txt 2>erro.txt
grep -q 'ERRO DE GRAVACAO' tela.txt || falha "F1 on a read-only KORVENTA.CNF: $(cat tela.txt erro.txt)"
cmp -s antes.cnf programa/KORVENTA.CNF || falha "the read-only KORVENTA.CNF was replaced"
[ -z "$(ls -A programa | grep '^\.')" ] || falha "a temporary was left: $(ls -A programa)"

# The tool: importar onto a read-only line, directly and through a link.
"$linha" exportar "$amostras/CAFETEIR.LIN" linha.csv || falha "exportar"
cp "$amostras/FOGAO4B.LIN" TRAVADA.LIN
chmod 0444 TRAVADA.LIN
ln -s TRAVADA.LIN ELO.LIN
for alvo in TRAVADA.LIN travada.lin ELO.LIN; do
    if "$linha" importar linha.csv "$alvo" 2>erro.txt; then falha "importar replaced $alvo"; fi
    grep -q "$alvo: nao foi possivel gravar: acesso negado" erro.txt || falha "$alvo: $(cat erro.txt)"
done
cmp -s "$amostras/FOGAO4B.LIN" TRAVADA.LIN || falha "the read-only line was replaced"
[ -L ELO.LIN ] || falha "the link was replaced"

# Someone else's file, tried as another user when the test can drop to one.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    mkdir -m 0777 comum
    cp "$amostras/FOGAO4B.LIN" comum/ALHEIA.LIN
    chmod 0644 comum/ALHEIA.LIN
    chmod 0755 "$dir"
    cp linha.csv comum/
    chmod 0644 comum/linha.csv
    if (cd comum && setpriv --reuid=65534 --regid=65534 --clear-groups \
        "$linha" importar linha.csv ALHEIA.LIN) 2>erro.txt; then
        falha "importar replaced someone else's file"
    fi
    grep -q "ALHEIA.LIN: nao foi possivel gravar: acesso negado" erro.txt ||
        falha "someone else's file: $(cat erro.txt)"
    cmp -s "$amostras/FOGAO4B.LIN" comum/ALHEIA.LIN || falha "someone else's file was replaced"
    # The same user writes a file of its own there.
    (cd comum && setpriv --reuid=65534 --regid=65534 --clear-groups \
        "$linha" importar linha.csv PROPRIA.LIN) 2>erro.txt || falha "a new file: $(cat erro.txt)"
fi
exit 0
