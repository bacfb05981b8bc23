// The portfolio's blocks by the satisfiability solver, on lines of several kinds: on a
// thread of its own, each block of one or two groups of kinds that the groups' searches
// have not settled (the smallest first) is taken alone by the solver with its shares
// rounded down, at the most proven of it. While that has no room, the block needs one
// station more, which the groups' bound counts, and the next count is taken; once it finds
// stations, the next block.
#pragma once

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/aprofundamento_grupos.hpp"
#include "balanceamento/exato/postos_sat_paralelo.hpp"
#include "balanceamento/exato/trabalhador.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace korventa {

class BlocosSat final : public Trabalhador {
public:
    BlocosSat(AprofundamentoGrupos& grupos, const CargasInteiras& cargas,
              const AjustesBusca& ajustes);

    void passo(Quadro& quadro) override;
    bool encerrado() const override { return !ativa_; }
    bool aguardando() const override { return comFio(); }
    bool comFio() const override { return bloco_ && !bloco_->saida(); }
    void pedirParada() override {
        if (bloco_) bloco_->pedirParada();
    }

private:
    void tomar();
    void proximo(Quadro& quadro);

    AprofundamentoGrupos& grupos_;
    const CargasInteiras& cargas_;
    const AjustesBusca& ajustes_;
    bool ativa_ = true;
    bool comAlvo_ = false; // otherwise the next block is chosen
    LimiteGrupos::Aberto alvo_;
    std::vector<std::pair<int, int>> feitos_;
    std::unique_ptr<PostosSatParalelo> bloco_;
};

} // namespace korventa
