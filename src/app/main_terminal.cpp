// korventa on a real terminal.
#include "app/exemplo.hpp"
#include "app/programa.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "plataforma/terminal/terminal.hpp"

#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view textoUso =
    "uso: korventa\n"
    "     korventa --exemplo DIR\n"
    "     o balanceamento de linhas de montagem, num terminal de pelo menos 80 colunas por\n"
    "     24 linhas; le e grava seus arquivos no diretorio atual. --exemplo DIR cria um\n"
    "     diretorio de trabalho com os cargos, as linhas e a configuracao de exemplo.\n"
    "     --help esta ajuda, --version a versao.\n";

int uso(std::string_view detalhe) {
    std::cerr << "korventa: " << detalhe << "\n" << textoUso;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The program itself takes no arguments; besides what every command answers, it makes
    // a working directory of the samples.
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
    // The files of a first start go through the platform's file code; no terminal yet.
    korventa::plataforma::PlataformaMemoria arquivos;
    if (argc > 1 && std::string_view(argv[1]) == "--exemplo") {
        if (argc != 3 || std::string_view(argv[2]).empty()) return uso("--exemplo quer um DIR");
        return korventa::prepararExemplo(arquivos, argv[2], std::cout, std::cerr);
    }
    if (argc > 1) return uso("o programa nao toma argumentos");
    // Said before the terminal is taken, so that it is there when the program ends.
    std::cerr << korventa::avisoPrimeiroInicio(arquivos);
    auto terminal = korventa::plataforma::PlataformaTerminal::criar();
    if (!terminal) return 1; // the backend has said why on standard error
    korventa::plataforma::encaminharFim(*terminal);
    korventa::executarPrograma(*terminal);
}
