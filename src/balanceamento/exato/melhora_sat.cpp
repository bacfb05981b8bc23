#include "balanceamento/exato/melhora_sat.hpp"

#include "balanceamento/exato/aprofundamento_grupos.hpp"
#include "balanceamento/exato/prova_sat.hpp"

#include <vector>

namespace korventa {

MelhoraSat::MelhoraSat(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                       const CargasInteiras& cargas, const ProvaSat& prova,
                       AprofundamentoGrupos* grupos, const AjustesBusca& ajustes)
    : linha_(linha), execucao_(execucao), cargas_(cargas), prova_(prova), grupos_(grupos),
      ajustes_(ajustes) {}

bool MelhoraSat::encerrado() const {
    return !ativa_ || prova_.encerrado();
}

std::unique_ptr<PostosSatParalelo> MelhoraSat::ceder(int alvo) {
    if (sat_ && sat_->relaxada() && sat_->alvo() == alvo) return std::move(sat_);
    return nullptr;
}

// An improvement that has ended with one station fewer than the best: its stations taken,
// or its "no room" counted; no more are looked for when it leaves none for fewer, or failed.
void MelhoraSat::tomar(Quadro& quadro) {
    if (!sat_ || sat_->alvo() >= quadro.melhor() || !sat_->saida()) return;
    switch (*sat_->saida()) {
    case PostosSat::Saida::achou:
        ativa_ = quadro.oferecer(sat_->sat().postos(), true) && ativa_;
        break;
    case PostosSat::Saida::impossivel: {
        const bool exata = sat_->sat().exata();
        if (exata) quadro.elevarLimite(sat_->alvo() + 1, true);
        // Rounded shares that leave no room for this count leave none for fewer.
        ativa_ = exata && ativa_;
        break;
    }
    case PostosSat::Saida::parou:
    case PostosSat::Saida::falhou: ativa_ = false; break; // it failed
    default: break;
    }
    sat_.reset();
}

void MelhoraSat::passo(Quadro& quadro) {
    tomar(quadro);
    if (encerrado()) {
        sat_.reset();
        return;
    }
    // One fewer than the best, rounded down where that is the proof's count still rounded up.
    const int menos = quadro.melhor() - 1;
    const bool relaxar = menos == prova_.alvo() && !prova_.relaxada();
    const bool util = menos > prova_.alvo() || relaxar;
    if (sat_ && (!util || sat_->alvo() != menos || sat_->relaxada() != relaxar)) sat_.reset();
    if (sat_ || quadro.provado() || !util) return;
    const std::vector<MinimoTipos> minimos =
        relaxar || grupos_ == nullptr ? std::vector<MinimoTipos>{} : grupos_->grupos().minimos();
    sat_ = std::make_unique<PostosSatParalelo>(linha_, execucao_, cargas_, menos, relaxar, minimos,
                                               ajustes_, [&quadro] { quadro.avisar(); });
}

} // namespace korventa
