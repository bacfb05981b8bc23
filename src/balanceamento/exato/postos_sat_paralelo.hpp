// A PostosSat built and searched on a thread of its own in one call of the solver (rounded
// down, as many as it takes to forbid the stations that hold too much), until it finds
// stations, finds there are none, fails, or is destroyed: one long call keeps the solver's
// restarts and phases going where calls of a few thousand conflicts start them again.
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

// The problem and the model are made on the search's thread, so that the caller never waits
// for a large model: the line, the run and the shares given must outlive the object. The
// model lives within its share of the memory limit (one that does not fit even on the
// coarsest grid fails), and its making asks the stop station by station, so that destroying
// the object returns soon at any time. Only the search's thread touches the model until
// saida() says the search has ended; `aoEncerrar`, if any, is called on that thread then.
class PostosSatParalelo {
public:
    PostosSatParalelo(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                      const CargasInteiras& cargas, int alvo, bool relaxada = false,
                      const std::vector<MinimoTipos>& minimos = {},
                      const AjustesBusca& ajustes = {}, std::function<void()> aoEncerrar = {});
    PostosSatParalelo(ProblemaPostos problema, int alvo, bool relaxada = false,
                      const std::vector<MinimoTipos>& minimos = {},
                      const AjustesBusca& ajustes = {}, std::function<void()> aoEncerrar = {});
    // Stops the search and waits for its thread.
    ~PostosSatParalelo();
    // Asks the search to stop, without waiting for it.
    void pedirParada() { parada_.pedir(); }
    PostosSatParalelo(const PostosSatParalelo&) = delete;
    PostosSatParalelo& operator=(const PostosSatParalelo&) = delete;

    // The station count it looks for, and whether with the shares rounded down.
    int alvo() const { return alvo_; }
    bool relaxada() const { return relaxada_; }
    // Once the search has ended, how: achou, impossivel, parou, or falhou (out of memory, or
    // no thread to be had); before, nothing. Only the destructor stops it.
    std::optional<PostosSat::Saida> saida() const;
    // After the search has ended with achou or impossivel (the model was made).
    const PostosSat& sat() const { return *sat_; }
    // The model's and its solver's bytes, from any thread (0 until it is made).
    std::size_t memoriaEstimada() const;
    // After the search has ended: the grid the model was made on (0 when it was not).
    std::int64_t grade() const { return sat_ ? sat_->grade() : 0; }

private:
    void iniciar(); // the thread, or falhou at once
    void buscar();  // on the thread
    // The search's outcome handed over: from here saida() gives it.
    void encerrar(PostosSat::Saida saida);

    struct DaLinha {
        const LinhaMontagem* linha;
        const ExecucaoBalanceamento* execucao;
        const CargasInteiras* cargas;
    };
    ParadaPedida parada_;
    int alvo_;
    bool relaxada_;
    std::optional<DaLinha> daLinha_; // the problem is the line's, made on the thread
    ProblemaPostos problema_;
    std::vector<MinimoTipos> minimos_;
    AjustesBusca ajustes_;
    std::unique_ptr<PostosSat> sat_;
    std::atomic<const PostosSat*> feito_{nullptr};
    std::function<void()> aoEncerrar_;
    std::atomic<bool> terminou_{false};
    PostosSat::Saida saida_ = PostosSat::Saida::esgotou;
    std::jthread fio_;
};

} // namespace korventa
