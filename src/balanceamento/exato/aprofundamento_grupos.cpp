/*
 * Tightens a lower bound on the line by running group searches in rounds. Each passo spends a step
 * budget, then publishes per-group minimums and any better bound to the shared Quadro, while
 * provar feeds in outside proofs between rounds.
 */
#include "balanceamento/exato/aprofundamento_grupos.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace korventa {

AprofundamentoGrupos::AprofundamentoGrupos(const LinhaMontagem& linha,
                                           const ExecucaoBalanceamento& execucao,
                                           const CargasInteiras& cargas, Parada& parada,
                                           const AjustesBusca& ajustes)
    : parada_(parada), ajustes_(ajustes), orcamento_(ajustes.orcamentoInicial) {
    tipos_.prepararDaLinha(linha, execucao, cargas);
    const std::size_t memoria =
        std::min(ajustes.orcamento().grupos, BuscaGrupo::memoriaDe(ajustes.maxFalhasGrupo));
    grupos_ = std::make_unique<LimiteGrupos>(tipos_, ajustes.maxBlocoProva, memoria);
}

void AprofundamentoGrupos::provar(int g, int h, int postos) {
    grupos_->provar(g, h, postos);
    novidade_ = true;
}

void AprofundamentoGrupos::passo(Quadro& quadro) {
    // Stopped once, stopped for the rest of the call, as the groups' searches expect.
    ParadaRetida retida(parada_);
    // Budget counts nodes, calcular takes steps. Capping before multiplying keeps the product
    // within 64 bits, and passosPorNo must be nonzero.
    const std::uint64_t passos =
        std::min(orcamento_, std::numeric_limits<std::uint64_t>::max() / ajustes_.passosPorNo) *
        ajustes_.passosPorNo;
    const int limite = grupos_->calcular(passos, &retida);
    // Doubles for the next round up to maxOrcamento: 100 with a cap of 300 gives 200, then 300.
    orcamento_ = std::min(orcamento_ * 2, ajustes_.maxOrcamento);
    parou_ = retida.parou();
    // Cleared only after calcular, so proofs added before this round count as consumed.
    novidade_ = false;
    assentado_ = grupos_->abertos().empty();
    std::vector<int> minimos(static_cast<std::size_t>(tipos_.numGrupos()));
    for (int g = 0; g < tipos_.numGrupos(); ++g)
        minimos[static_cast<std::size_t>(g)] = grupos_->minimoDoGrupo(g);
    quadro.publicarMinimos(tipos_, std::move(minimos));
    // Clipped to melhor, so the bound raised here never exceeds the best known value.
    if (limite > quadro.limite()) quadro.elevarLimite(std::min(limite, quadro.melhor()));
}

} // namespace korventa
