// korventa on a real terminal.
#include "app/programa.hpp"
#include "plataforma/terminal/terminal.hpp"

#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view textoUso =
    "uso: korventa\n"
    "     o balanceamento de linhas de montagem, numa tela de 80 x 25 colunas; le e grava\n"
    "     seus arquivos no diretorio atual. --help esta ajuda, --version a versao.\n";

} // namespace

int main(int argc, char** argv) {
    // The program takes no arguments; it answers only what every command answers.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << textoUso;
            return 0;
        }
        if (a == "--version") {
            std::cout << "korventa " KORVENTA_VERSAO "\n";
            return 0;
        }
    }
    if (argc > 1) {
        std::cerr << "korventa: o programa nao toma argumentos\n" << textoUso;
        return 2;
    }
    auto terminal = korventa::plataforma::PlataformaTerminal::criar();
    if (!terminal) return 1; // the backend has said why on standard error
    korventa::plataforma::encaminharFim(*terminal);
    korventa::executarPrograma(*terminal);
}
