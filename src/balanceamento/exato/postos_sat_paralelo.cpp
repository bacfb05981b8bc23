#include "balanceamento/exato/postos_sat_paralelo.hpp"

#include <limits>
#include <system_error>

namespace korventa {

PostosSatParalelo::PostosSatParalelo(const LinhaMontagem& linha,
                                     const ExecucaoBalanceamento& execucao,
                                     const CargasInteiras& cargas, int alvo, bool relaxada,
                                     const std::vector<MinimoTipos>& minimos,
                                     const AjustesBusca& ajustes, std::function<void()> aoEncerrar)
    : PostosSatParalelo(problemaDaLinha(linha, execucao, cargas,
                                        PostosSat::provaImpossivel(cargas, relaxada, ajustes)),
                        alvo, relaxada, minimos, ajustes, std::move(aoEncerrar)) {}

PostosSatParalelo::PostosSatParalelo(const ProblemaPostos& problema, int alvo, bool relaxada,
                                     const std::vector<MinimoTipos>& minimos,
                                     const AjustesBusca& ajustes, std::function<void()> aoEncerrar)
    : alvo_(alvo), relaxada_(relaxada), sat_(problema, alvo, parada_, relaxada, minimos, ajustes),
      aoEncerrar_(std::move(aoEncerrar)) {
    if (sat_.excedeu()) {
        encerrar(PostosSat::Saida::falhou);
        return;
    }
    // A thread the system refuses: no search.
    try {
        fio_ = std::jthread([this] { buscar(); });
    } catch (const std::system_error&) {
        encerrar(PostosSat::Saida::falhou);
    }
}

void PostosSatParalelo::buscar() {
    // A search that fails (out of memory) has found nothing.
    PostosSat::Saida saida = PostosSat::Saida::falhou;
    try {
        do {
            saida = sat_.procurar(std::numeric_limits<int>::max());
        } while (saida == PostosSat::Saida::esgotou);
    } catch (...) {
        saida = PostosSat::Saida::falhou;
    }
    encerrar(saida);
}

void PostosSatParalelo::encerrar(PostosSat::Saida saida) {
    saida_ = saida;
    terminou_.store(true, std::memory_order_release);
    if (aoEncerrar_) aoEncerrar_();
}

PostosSatParalelo::~PostosSatParalelo() {
    parada_.pedir();
    if (fio_.joinable()) fio_.join();
}

std::optional<PostosSat::Saida> PostosSatParalelo::saida() const {
    if (!terminou_.load(std::memory_order_acquire)) return std::nullopt;
    return saida_;
}

} // namespace korventa
