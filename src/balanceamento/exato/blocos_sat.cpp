#include "balanceamento/exato/blocos_sat.hpp"

#include <algorithm>

namespace korventa {

BlocosSat::BlocosSat(AprofundamentoGrupos& grupos, const CargasInteiras& cargas,
                     const AjustesBusca& ajustes)
    : grupos_(grupos), cargas_(cargas), ajustes_(ajustes) {}

void BlocosSat::passo(Quadro& quadro) {
    tomar();
    proximo(quadro);
}

void BlocosSat::tomar() {
    if (!bloco_ || !bloco_->saida()) return;
    const PostosSat::Saida saida = *bloco_->saida();
    bloco_.reset();
    if (saida == PostosSat::Saida::impossivel) {
        grupos_.provar(alvo_.g, alvo_.h, ++alvo_.postos);
        return;
    }
    if (saida == PostosSat::Saida::achou)
        feitos_.emplace_back(alvo_.g, alvo_.h);
    else
        ativa_ = false; // it failed
    comAlvo_ = false;
}

void BlocosSat::proximo(Quadro& quadro) {
    if (bloco_ || !ativa_) return;
    if (!comAlvo_) {
        const std::vector<LimiteGrupos::Aberto> abertos = grupos_.grupos().abertos();
        const auto a = std::find_if(abertos.begin(), abertos.end(), [&](const auto& b) {
            return std::find(feitos_.begin(), feitos_.end(), std::pair{b.g, b.h}) == feitos_.end();
        });
        if (a == abertos.end()) {
            ativa_ = false;
            return;
        }
        alvo_ = *a;
        comAlvo_ = true;
    }
    bloco_ = std::make_unique<PostosSatParalelo>(
        problemaDoBloco(grupos_.tipos(), grupos_.grupos().operacoes(alvo_.g, alvo_.h), cargas_),
        alvo_.postos, true, std::vector<MinimoTipos>{}, ajustes_, [&quadro] { quadro.avisar(); });
}

} // namespace korventa
