// The portfolio's improvement by the satisfiability solver, on lines of several kinds: on
// a thread of its own, with the shares rounded up, the model looks for one station fewer
// than the best while that is above the proof's count, and until it finds no room. Where
// one fewer than the best is the proof's count, still rounded up, it takes that count
// rounded down, so that one thread looks for the stations while the other looks for the
// proof. It is told the stations that the groups, the classes and the pairs of groups need
// in any assignment, counts the solver cannot see for itself.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/postos_sat_paralelo.hpp"
#include "balanceamento/exato/trabalhador.hpp"

#include <memory>

namespace korventa {

class AprofundamentoGrupos;
class ProvaSat;

class MelhoraSat final : public Trabalhador {
public:
    // `prova` decides the counts worth looking for; `grupos` (may be null) the minimums told.
    MelhoraSat(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
               const CargasInteiras& cargas, const ProvaSat& prova, AprofundamentoGrupos* grupos,
               const AjustesBusca& ajustes);

    void passo(Quadro& quadro) override;
    bool encerrado() const override;
    bool aguardando() const override { return comFio(); }
    bool comFio() const override { return sat_ && !sat_->saida(); }
    void concluir(Quadro& quadro) override { tomar(quadro); }
    void pedirParada() override {
        if (sat_) sat_->pedirParada();
    }

    // Its solver, when it looks for `alvo` rounded down: handed over to the proof.
    std::unique_ptr<PostosSatParalelo> ceder(int alvo);

private:
    void tomar(Quadro& quadro);

    const LinhaMontagem& linha_;
    const ExecucaoBalanceamento& execucao_;
    const CargasInteiras& cargas_;
    const ProvaSat& prova_;
    AprofundamentoGrupos* grupos_;
    const AjustesBusca& ajustes_;
    bool ativa_ = true;
    std::unique_ptr<PostosSatParalelo> sat_;
};

} // namespace korventa
