// Writes the default settings as KORVENTA.CNF, for a new user's working directory: with it
// the first start says nothing of a missing configuration, which would read like a fault.
#include "config/configuracao.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: configuracao_padrao KORVENTA.CNF\n", stderr);
        return 2;
    }
    korventa::plataforma::PlataformaMemoria p;
    const auto bytes = korventa::codificarConfiguracao(korventa::Configuracao{});
    if (p.gravarArquivoInteiro(argv[1], bytes) != 0) {
        std::fprintf(stderr, "configuracao_padrao: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
