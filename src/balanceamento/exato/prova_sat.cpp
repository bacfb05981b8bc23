#include "balanceamento/exato/prova_sat.hpp"

#include "balanceamento/exato/melhora_sat.hpp"

namespace korventa {

ProvaSat::ProvaSat(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                   const CargasInteiras& cargas, int alvo, const AjustesBusca& ajustes)
    : linha_(linha), execucao_(execucao), cargas_(cargas), ajustes_(ajustes), alvo_(alvo) {}

void ProvaSat::recomecar(int alvo, bool relaxada) {
    sat_.reset();
    alvo_ = alvo;
    relaxada_ = relaxada;
}

void ProvaSat::tomar(Quadro& quadro) {
    if (!sat_ || !sat_->saida()) return;
    switch (*sat_->saida()) {
    case PostosSat::Saida::achou:
        if (quadro.oferecer(sat_->sat().postos(), true) || !relaxada_) {
            ativa_ = false;
            sat_.reset();
        } else {
            recomecar(alvo_ + 1, false);
        }
        break;
    case PostosSat::Saida::impossivel:
        if (sat_->sat().exata()) {
            quadro.elevarLimite(alvo_ + 1, true);
            recomecar(alvo_ + 1, false);
        } else {
            recomecar(alvo_, true);
            if (melhora_ != nullptr) sat_ = melhora_->ceder(alvo_);
        }
        break;
    default: // it failed
        ativa_ = false;
        sat_.reset();
        break;
    }
    ativa_ = ativa_ && alvo_ < quadro.melhor();
}

void ProvaSat::passo(Quadro& quadro) {
    tomar(quadro);
    if (alvo_ < quadro.limite()) recomecar(quadro.limite(), false);
    ativa_ = ativa_ && alvo_ < quadro.melhor();
    if (ativa_ && !quadro.provado() && !sat_)
        sat_ = std::make_unique<PostosSatParalelo>(linha_, execucao_, cargas_, alvo_, relaxada_,
                                                   std::vector<MinimoTipos>{}, ajustes_,
                                                   [&quadro] { quadro.avisar(); });
    if (!ativa_) sat_.reset();
}

} // namespace korventa
