#include "balanceamento/exato/busca_dois_lados.hpp"

#include <algorithm>

namespace korventa {

BuscaDoisLados::BuscaDoisLados(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                               const CargasInteiras& cargas, Parada& parada,
                               const AjustesBusca& ajustes)
    : ajustes_(ajustes), buscas_{std::make_unique<Busca>(linha, execucao, cargas, false, parada,
                                                         ajustes),
                                 std::make_unique<Busca>(linha, execucao, cargas, true, parada,
                                                         ajustes)},
      orcamento_(ajustes.orcamentoInicial) {}

bool BuscaDoisLados::encerrado() const {
    return parou_ || provou_ || (encerrada_[0] && encerrada_[1]);
}

void BuscaDoisLados::atualizarMinimos(const Quadro& quadro) {
    const int versao = quadro.versaoMinimos();
    const LimiteTipos* tipos = quadro.tiposDosMinimos();
    if (versao == versaoMinimos_ || tipos == nullptr) return;
    versaoMinimos_ = versao;
    const std::vector<int> minimos = quadro.minimos();
    for (auto& b : buscas_) b->definirMinimos(*tipos, minimos);
}

void BuscaDoisLados::passo(Quadro& quadro) {
    atualizarMinimos(quadro);
    for (auto& b : buscas_)
        if (!encerrada_[b->reverso() ? 1 : 0] && !procurar(*b, quadro)) break;
    orcamento_ = std::min(orcamento_ * 2, ajustes_.maxOrcamento);
}

bool BuscaDoisLados::procurar(Busca& b, Quadro& quadro) {
    const std::size_t lado = b.reverso() ? 1 : 0;
    // What was found, to the board; a refusal would be the search's bug, and that direction
    // ends rather than find it again.
    auto tomar = [&] {
        if (quadro.oferecer(postosDaBusca(b))) return true;
        encerrada_[lado] = true;
        return false;
    };
    // A quick look along the first choices, then the whole search.
    for (int desvios = 0;
         desvios <= ajustes_.maxDesvios && quadro.melhor() - 1 >= quadro.limite();) {
        const Desfecho d =
            b.procurar(quadro.melhor() - 1, b.nos() + orcamento_ / ajustes_.divisorOlhada, desvios);
        if (d == Desfecho::achou) {
            if (!tomar()) return true;
            continue;
        }
        if (b.interrompida()) break;
        ++desvios;
    }
    if (b.interrompida()) {
        parou_ = true;
        return false;
    }
    const std::uint64_t limite = b.nos() + orcamento_;
    while (quadro.melhor() - 1 >= quadro.limite()) {
        const Desfecho d = b.procurar(quadro.melhor() - 1, limite);
        if (d == Desfecho::achou) {
            if (!tomar()) return true;
            continue;
        }
        if (d == Desfecho::esgotou) {
            if (b.incerto()) {
                encerrada_[lado] = true;
            } else {
                quadro.provar();
                provou_ = true;
            }
        }
        if (b.interrompida()) parou_ = true;
        break;
    }
    if (quadro.provado() || parou_) {
        quadro.marcarReverso(b.reverso());
        return false;
    }
    return true;
}

} // namespace korventa
