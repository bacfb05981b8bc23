// A small program over the terminal platform, driven by the terminal tests through a
// pseudo-terminal: it paints a known screen, reports every key it reads on descriptor 3
// and rings the bell after each change so that the test knows where the output of that
// change ends. Keys: 'c' changes one cell, 'r' fills row 25, 'q' ends, 'e' ends with
// run-time error 101, 'g' starts a save of SALVO.TXT in the current directory and leaves it
// open. With the argument "linha25-vazia" row 25 starts blank, as the
// system's screens leave it.
#include "plataforma/terminal/terminal.hpp"

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace korventa::plataforma;

namespace {

void relatar(const std::string& s) {
    const std::string linha = s + "\n";
    [[maybe_unused]] const ssize_t n = ::write(3, linha.data(), linha.size());
}

void pintarLinha25(Plataforma& p) {
    for (int c = 1; c <= colunasTela; ++c) p.escreverCelula(c, 25, {0xCD, 0x2F});
}

void pintar(Plataforma& p, bool linha25) {
    for (int l = 1; l <= linhasTela; ++l) {
        for (int c = 1; c <= colunasTela; ++c) p.escreverCelula(c, l, {' ', 0x0A});
    }
    const std::string titulo = "K O R V E N T A";
    for (std::size_t i = 0; i < titulo.size(); ++i) {
        p.escreverCelula(30 + static_cast<int>(i), 3, {static_cast<std::uint8_t>(titulo[i]), 0x0F});
    }
    if (linha25) pintarLinha25(p);
}

} // namespace

int main(int argc, char** argv) {
    auto t = PlataformaTerminal::criar();
    if (!t) return 2;
    pintar(*t, !(argc > 1 && std::string(argv[1]) == "linha25-vazia"));
    t->campainha();
    for (;;) {
        while (!t->teclaDisponivel()) t->aguardarTecla();
        int codigo = t->lerByteTeclado();
        if (codigo == 0) codigo = 0x100 | (t->lerByteTeclado() | 0x80);
        relatar(std::to_string(codigo));
        if (codigo == 'q') t->terminar(0, false);
        if (codigo == 'e') t->terminar(101, true);
        if (codigo == 'c') t->escreverCelula(40, 12, {'X', 0x2F});
        if (codigo == 'r') pintarLinha25(*t);
        if (codigo == 'g') {
            Arquivo a = semArquivo;
            if (t->abrirArquivo("SALVO.TXT", ModoArquivo::gravacao, a) == 0) {
                t->escreverArquivo(a, "meio", 4);
            }
        }
        t->campainha();
    }
}
