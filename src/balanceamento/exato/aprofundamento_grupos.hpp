// The portfolio's groups' bound: the fewest stations of each group of kinds, and of each
// pair of groups that follow one another both ways, searched on step after step with a
// budget that doubles as the branch and bound's does. A pair that needs more stations than
// its two groups apart raises the bound; what each group needs is published on the board
// for the branch and bound to cut with.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/trabalhador.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/parada.hpp"

#include <cstdint>
#include <memory>

namespace korventa {

class AprofundamentoGrupos final : public Trabalhador {
public:
    AprofundamentoGrupos(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                         const CargasInteiras& cargas, Parada& parada, const AjustesBusca& ajustes);

    void passo(Quadro& quadro) override;
    bool encerrado() const override { return parou_; }
    // Every block settled, and nothing proven of one since: a step would change nothing.
    bool aguardando() const override { return assentado_ && !novidade_; }

    // The kinds of the line and the groups' searches, for the solver's blocks.
    const LimiteTipos& tipos() const { return tipos_; }
    LimiteGrupos& grupos() { return *grupos_; }
    // A block's fewest stations proven elsewhere: counted from the next step on.
    void provar(int g, int h, int postos);

private:
    Parada& parada_;
    const AjustesBusca& ajustes_;
    LimiteTipos tipos_;
    std::unique_ptr<LimiteGrupos> grupos_;
    std::uint64_t orcamento_;
    bool parou_ = false;
    bool assentado_ = false;
    bool novidade_ = false;
};

} // namespace korventa
