// Arbitrary bytes as a published instance: read as the importer reads it and, when it is
// accepted, made into a line. A line made of it always fits the format and passes the
// verification.
#include "importar/importacao.hpp"
#include "linha/edicao_linha.hpp"
#include "linha/verificacao_linha.hpp"

#include <cstdlib>
#include <memory>
#include <string_view>

using namespace korventa;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
    const importacao::Instancia inst = importacao::lerInstancia(texto);
    if (!inst.aceita) {
        if (inst.erro.empty()) std::abort();
        return 0;
    }
    if (inst.numTarefas < 1 || inst.numTarefas > maxOperacoes ||
        static_cast<int>(inst.tempos.size()) != inst.numTarefas)
        std::abort();
    auto linha = std::make_unique<LinhaMontagem>();
    const importacao::ResultadoMontagem r = importacao::montarLinha(inst, "FUZZ", *linha);
    if (!r.aceita) {
        if (r.erro.empty()) std::abort();
        return 0;
    }
    if (linha->numOperacoes != inst.numTarefas) std::abort();
    auto v = std::make_unique<TabelaValidade>();
    preencherValidade(*v, linha->numOperacoes);
    if (analisarLinha(*linha, *v).achado != Achado::nenhum) std::abort();
    return 0;
}
