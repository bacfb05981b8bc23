#!/usr/bin/env bash
# The tools' files as odd as a user's can be: an output that is a symbolic link (live or
# dangling), a FIFO, a character device, /dev/stdout or a directory; an input that is a
# FIFO (or a KORVENTA.CNF that is one). An output is written through a link into the file
# it names and straight into a FIFO or a device, which stay what they were; a directory is
# refused. An input that is not an ordinary file is refused at once, never waited on.
set -u
linha=${1:?usage: arquivos_cli.sh KORVENTA-LINHA KORVENTA-BALANCEAR KORVENTA-IMPORTAR AMOSTRAS}
balancear=${2:?usage: arquivos_cli.sh KORVENTA-LINHA KORVENTA-BALANCEAR KORVENTA-IMPORTAR AMOSTRAS}
importar=${3:?usage: arquivos_cli.sh KORVENTA-LINHA KORVENTA-BALANCEAR KORVENTA-IMPORTAR AMOSTRAS}
amostras=${4:?usage: arquivos_cli.sh KORVENTA-LINHA KORVENTA-BALANCEAR KORVENTA-IMPORTAR AMOSTRAS}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-arquivos-cli.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
falha() { echo "FAIL: $*"; exit 1; }
cp "$amostras/CAFETEIR.LIN" LINHA.LIN || exit 1
"$linha" exportar LINHA.LIN esperado.csv || falha "exportar to a plain file"

# Through a symbolic link: the link stays, the file it names gets the CSV.
echo velho >alvo.csv
ln -s alvo.csv elo.csv
"$linha" exportar LINHA.LIN elo.csv 2>erro.txt || falha "exportar through a link: $(cat erro.txt)"
[ -L elo.csv ] || falha "the link was replaced by a file"
cmp -s alvo.csv esperado.csv || falha "the file the link names was not written"

# Through a link that points nowhere yet: the link stays, the file it names is created.
mkdir saidas
ln -s saidas/novo.csv pendente.csv
"$linha" exportar LINHA.LIN pendente.csv 2>erro.txt || falha "exportar through a dangling link: $(cat erro.txt)"
[ -L pendente.csv ] || falha "the dangling link was replaced by a file"
cmp -s saidas/novo.csv esperado.csv || falha "the file the dangling link names was not created"

# /dev/stdout into a pipe, and a FIFO with a reader: written straight, still a FIFO.
"$linha" exportar LINHA.LIN /dev/stdout 2>erro.txt | cat >pelo-tubo.csv
cmp -s pelo-tubo.csv esperado.csv || falha "/dev/stdout: $(cat erro.txt)"
# A FIFO without a reader is refused, never waited on; the reader may take a moment to
# open it, so the writer tries again until it has one.
mkfifo fila.csv
if timeout 10 "$linha" exportar LINHA.LIN fila.csv 2>erro.txt; then
    falha "a FIFO without a reader was written"
fi
timeout 20 cat fila.csv >da-fila.csv &
leitor=$!
escrito=0
for _ in $(seq 100); do
    if timeout 10 "$linha" exportar LINHA.LIN fila.csv 2>erro.txt; then
        escrito=1
        break
    fi
    sleep 0.1
done
[ $escrito = 1 ] || falha "exportar to a FIFO with a reader: $(cat erro.txt)"
wait $leitor
[ -p fila.csv ] || falha "the FIFO became a regular file"
cmp -s da-fila.csv esperado.csv || falha "the FIFO's reader got something else"

# A character device of our own (as root: a null device node in this directory).
if mknod nulo c 1 3 2>/dev/null; then
    "$linha" exportar LINHA.LIN nulo 2>erro.txt || falha "exportar to a device: $(cat erro.txt)"
    [ -c nulo ] || falha "the device node became a regular file"
fi

# A directory is refused, and nothing is left beside it.
mkdir pasta.csv
if "$linha" exportar LINHA.LIN pasta.csv 2>erro.txt; then falha "a directory was written"; fi
grep -q 'pasta.csv: nao foi possivel gravar' erro.txt || falha "directory: $(cat erro.txt)"
[ -z "$(ls -A pasta.csv)" ] || falha "something was written into the directory"
[ -z "$(ls -A | grep '^\.')" ] || falha "a temporary file was left: $(ls -A)"

# FIFO inputs are refused at once (timeout's 124 would mean a hang).
mkfifo entrada.lin entrada.csv entrada.in2
for cmd in "$linha verificar entrada.lin" "$linha exportar entrada.lin x.csv" \
    "$linha importar entrada.csv X.LIN" "$balancear entrada.lin --volume 100" \
    "$importar entrada.in2 X.LIN"; do
    timeout 10 $cmd >/dev/null 2>erro.txt
    rc=$?
    [ $rc -ne 124 ] || falha "$cmd waited on a FIFO"
    [ $rc -ne 0 ] || falha "$cmd took a FIFO"
    grep -q 'nao foi possivel ler o arquivo' erro.txt || falha "$cmd: $(cat erro.txt)"
done
[ ! -e X.LIN ] && [ ! -e x.csv ] || falha "a refused input wrote an output"

# A KORVENTA.CNF that is a FIFO counts as none: the defaults, no hang.
mkfifo KORVENTA.CNF
timeout 10 "$balancear" LINHA.LIN --volume 100 >saida.json 2>erro.txt
rc=$?
[ $rc -eq 0 ] || falha "KORVENTA.CNF as a FIFO: exit $rc: $(cat erro.txt)"
grep -q '"tempoDisponivel": 480' saida.json || falha "the defaults were not taken: $(head -c 300 saida.json)"
exit 0
