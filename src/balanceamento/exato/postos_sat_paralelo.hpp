// A PostosSat searched on a thread of its own in one call of the solver (rounded down, as
// many as it takes to forbid the stations that hold too much), until it finds stations,
// finds there are none, fails, or is destroyed: one long call keeps the solver's restarts
// and phases going where calls of a few thousand conflicts start them again.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/postos_sat.hpp"
#include "balanceamento/exato/problema_postos.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace korventa {

// The model is built on the caller's thread, within its share of the memory limit (a model
// that does not fit even on the coarsest grid fails at once). From then on only the search's thread
// touches it until saida() says the search has ended; `aoEncerrar`, if any, is called on that
// thread then.
class PostosSatParalelo {
public:
    PostosSatParalelo(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                      const CargasInteiras& cargas, int alvo, bool relaxada = false,
                      const std::vector<MinimoTipos>& minimos = {},
                      const AjustesBusca& ajustes = {}, std::function<void()> aoEncerrar = {});
    PostosSatParalelo(const ProblemaPostos& problema, int alvo, bool relaxada = false,
                      const std::vector<MinimoTipos>& minimos = {},
                      const AjustesBusca& ajustes = {}, std::function<void()> aoEncerrar = {});
    // Stops the search and waits for its thread.
    ~PostosSatParalelo();
    PostosSatParalelo(const PostosSatParalelo&) = delete;
    PostosSatParalelo& operator=(const PostosSatParalelo&) = delete;

    // The station count it looks for, and whether with the shares rounded down.
    int alvo() const { return alvo_; }
    bool relaxada() const { return relaxada_; }
    // Once the search has ended, how: achou, impossivel, or falhou (out of memory, or no
    // thread to be had); before, nothing. Only the destructor stops it.
    std::optional<PostosSat::Saida> saida() const;
    // After the search has ended.
    const PostosSat& sat() const { return sat_; }
    // The model's and its solver's bytes, from any thread while the search runs.
    std::size_t memoriaEstimada() const { return sat_.memoriaEstimada(); }
    std::int64_t grade() const { return sat_.grade(); }

private:
    void buscar(); // on the thread
    // The search's outcome handed over: from here saida() gives it.
    void encerrar(PostosSat::Saida saida);

    ParadaPedida parada_;
    int alvo_;
    bool relaxada_;
    PostosSat sat_;
    std::function<void()> aoEncerrar_;
    std::atomic<bool> terminou_{false};
    PostosSat::Saida saida_ = PostosSat::Saida::esgotou;
    std::jthread fio_;
};

} // namespace korventa
