// The portfolio's proof by the satisfiability solver, on lines of several kinds: on a
// thread of its own, in one call, the model looks for the bound's count itself, its shares
// rounded up. Where "impossible" there proves nothing (the rounding takes room away), the
// same count is taken with the shares rounded down, whose "impossible" raises the bound by
// one; then, or where what that finds fails the rules, the next count, while it is fewer
// than the best. Stations it finds that the rules take end the proof: every count below
// is beyond the solver or proven impossible.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/postos_sat_paralelo.hpp"
#include "balanceamento/exato/trabalhador.hpp"

#include <memory>

namespace korventa {

class MelhoraSat;

class ProvaSat final : public Trabalhador {
public:
    ProvaSat(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
             const CargasInteiras& cargas, int alvo, const AjustesBusca& ajustes);
    // The improvement whose solver the proof takes over when it looks, rounded down, for the
    // proof's own count (may be null).
    void juntar(MelhoraSat* melhora) { melhora_ = melhora; }

    void passo(Quadro& quadro) override;
    bool encerrado() const override { return !ativa_; }
    bool aguardando() const override { return comFio(); }
    bool comFio() const override { return sat_ && !sat_->saida(); }
    void concluir(Quadro& quadro) override { tomar(quadro); }
    void pedirParada() override {
        if (sat_) sat_->pedirParada();
    }

    // The count it looks for, and whether rounded down.
    int alvo() const { return alvo_; }
    bool relaxada() const { return relaxada_; }

private:
    void tomar(Quadro& quadro);
    void recomecar(int alvo, bool relaxada);

    const LinhaMontagem& linha_;
    const ExecucaoBalanceamento& execucao_;
    const CargasInteiras& cargas_;
    const AjustesBusca& ajustes_;
    MelhoraSat* melhora_ = nullptr;
    int alvo_;
    bool relaxada_ = false;
    bool ativa_ = true;
    std::unique_ptr<PostosSatParalelo> sat_;
};

} // namespace korventa
