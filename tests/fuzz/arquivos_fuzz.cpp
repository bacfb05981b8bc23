// KORVENTA.CNF and KORVENTA.CAR readers over arbitrary bytes: the first byte picks the
// file, the rest is its content. Whatever the bytes, the reader must not crash, must not
// write outside a slot, and must leave the list within its bounds.
#include "cargos/arquivo_cargos.hpp"
#include "config/configuracao.hpp"
#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Every run works in one private directory of its own.
void entrarNoDiretorio() {
    static bool feito = false;
    if (feito) return;
    char modelo[] = "/tmp/korventa-fuzz-arquivos.XXXXXX";
    if (mkdtemp(modelo) == nullptr || chdir(modelo) != 0) std::abort();
    feito = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace korventa;
    if (tamanho == 0) return 0;
    entrarNoDiretorio();
    const bool cargos = (dados[0] & 1) != 0;
    const char* nome = cargos ? nomeArquivoCargos : nomeArquivoConfiguracao;
    std::remove(nomeArquivoCargos);
    std::remove(nomeArquivoConfiguracao);
    if (FILE* f = std::fopen(nome, "wb")) {
        std::fwrite(dados + 1, 1, tamanho - 1, f);
        std::fclose(f);
    }

    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    plataforma::executarRoteiro(p, [&] {
        if (cargos) {
            carregarCargos(*s);
        } else {
            carregarConfiguracao(*s);
        }
    });
    const ListaCargos& l = s->listaCargos;
    if (l.quantidade > maxCargos || l.cabecalho.texto.comprimento > 25) std::abort();
    for (const Cargo& c : l.cargos) {
        if (c.nome.comprimento > 45) std::abort();
    }
    if (!cargos && s->configuracaoEncontrada != (tamanho - 1 >= tamanhoConfiguracao)) std::abort();
    return 0;
}
