// The portfolio's branch and bound: the search from both ends of the line in turn, each
// with a budget of stations that doubles every step, for one station fewer than the
// board's best. One direction is often far easier than the other, and the steps cost at
// most a few times what the easier one needs; a search stopped by its budget resumes on the
// next step from what it remembers. A direction that runs out having left a load undecided
// proves nothing and ends; one that runs out otherwise proves the best.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/busca.hpp"
#include "balanceamento/exato/trabalhador.hpp"
#include "balanceamento/parada.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace korventa {

class BuscaDoisLados final : public Trabalhador {
public:
    BuscaDoisLados(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                   const CargasInteiras& cargas, Parada& parada, const AjustesBusca& ajustes);

    void passo(Quadro& quadro) override;
    bool encerrado() const override;

    // More than one kind of station (class and zone) among the operations.
    bool variosTipos() const { return buscas_[0]->variosTipos(); }
    // Stations tried by both directions.
    std::uint64_t nos() const { return buscas_[0]->nos() + buscas_[1]->nos(); }

private:
    // One direction's turn; false when the step ends there (proven or stopped).
    bool procurar(Busca& busca, Quadro& quadro);
    // The groups' fewest stations, when the board has news of them.
    void atualizarMinimos(const Quadro& quadro);

    const AjustesBusca& ajustes_;
    std::array<std::unique_ptr<Busca>, 2> buscas_;
    std::array<bool, 2> encerrada_{};
    bool parou_ = false;
    bool provou_ = false;
    std::uint64_t orcamento_;
    int versaoMinimos_ = 0;
};

} // namespace korventa
