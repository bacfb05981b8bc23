// Stations for a given count from a satisfiability solver, for the exact search on lines
// of several kinds of station, where loads that must fit closely across classes and zones
// leave the branch and bound little to cut.
//
// Each operation's station is a ladder of "in station k or earlier" variables, so that a
// precedence is one binary clause per station, strict between classes. A station takes
// one kind (class and zone); an operation goes only into stations of its class and of its
// zone or alternative zone; a kind is taken only by an operation of that zone with no
// predecessor in the station (the station's first); at most one operation with several
// workers; and the shares, rounded up to thousandths of what surely fits a station, sum
// to at most a thousand (a decision diagram per station). Each operation keeps to the
// stations that the shares of its predecessors and of its successors leave it, and, on
// the line where "impossible" proves, those that the kinds of station they need leave it
// (limite_tipos): about a fifth fewer on the long generated lines, and the solver's
// proofs mostly sooner.
//
// Rounding up keeps every assignment found valid, and the caller still checks the
// stations under the run's own sums. "Impossible" then proves nothing for the line, since
// the rounding takes a little room away; but shares that are whole numbers of a unit, of
// which the cycle holds at most the grid, are taken as they are, and then it does.
//
// Rounded down instead (the relaxation), every assignment of the line is one of the
// model's, so that "impossible" proves; a station found whose shares hold more than any
// station can is forbidden (its heaviest operations that together do), and the solver
// goes on, so that the stations it gives hold no more than that.
#pragma once

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/balancear_exato.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace korventa {

// The operations as the model takes them, numbered 1..n: each its kinds and class (tipos,
// by number less one), its share (cargas, by number) and its predecessors, each with
// whether it must be in an earlier station (predecessors of another class, or with an
// operation left out of the problem between them).
struct ProblemaPostos {
    struct Precedencia {
        int op = 0;
        bool estrita = false;
    };
    std::vector<LimiteTipos::Operacao> tipos;
    std::vector<std::vector<Precedencia>> pred; // by number, 0 unused
    CargasInteiras cargas;
    // Where known (by number, 0 unused; otherwise empty): the stations that an operation
    // and everything before it need at least, and the same with everything after it.
    std::vector<int> postosAte, postosDesde;
};
// The operations of a block of the line (limite_tipos) alone, with the run's shares: the
// stations of any assignment of the line that hold them are an assignment of the block, so
// that "impossible" for so many stations, rounded down, proves that the line has more.
ProblemaPostos problemaDoBloco(const LimiteTipos& tipos, const Conjunto& bloco,
                               const CargasInteiras& cargas);

class PostosSat {
public:
    // Operations 1..numOperacoes of the run, into at most `postos` stations; with
    // `relaxada`, the shares rounded down. `minimos`, stations that every assignment has of
    // some kinds (limite_tipos, kinds numbered as tiposDasOperacoes gives them), are
    // required of the model's too: a count the solver cannot see for itself.
    PostosSat(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
              const CargasInteiras& cargas, int postos, Parada& monitor, bool relaxada = false,
              const std::vector<MinimoTipos>& minimos = {});
    PostosSat(const ProblemaPostos& problema, int postos, Parada& monitor, bool relaxada = false,
              const std::vector<MinimoTipos>& minimos = {});
    ~PostosSat();
    PostosSat(const PostosSat&) = delete;
    PostosSat& operator=(const PostosSat&) = delete;

    enum class Saida : std::uint8_t {
        achou,      // stations found: postos()
        impossivel, // none under the rounded shares
        esgotou,    // the conflicts given ran out; a later call resumes
        parou,      // the monitor stopped it
    };
    // Resumes the solver for at most so many conflicts.
    Saida procurar(int conflitos);
    // The stations found, in line order, each its operations by number in no set order.
    std::vector<std::vector<int>> postos() const;
    // The shares were taken as they are, or rounded down: "impossible" proves that no
    // assignment has so few stations.
    bool exata() const;
    // Stations found and forbidden because they hold too much, in all.
    int cortes() const;

private:
    struct Modelo;
    std::unique_ptr<Modelo> m_;
};

// A PostosSat searched on a thread of its own in one call of the solver (rounded down, as
// many as it takes to forbid the stations that hold too much), until it finds stations,
// finds there are none, or is stopped: on the long lines of several kinds measured, one
// call found in some tens of thousands of conflicts stations that ten times as many in
// calls of a few thousand did not (each call seems to start the solver's restarts and
// phases of steady search again). The model is built on the caller's thread; from then on
// only the search's thread touches it until saida() says the search has ended.
class PostosSatParalelo {
public:
    PostosSatParalelo(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                      const CargasInteiras& cargas, int postos, bool relaxada = false,
                      const std::vector<MinimoTipos>& minimos = {});
    PostosSatParalelo(const ProblemaPostos& problema, int postos, bool relaxada = false,
                      const std::vector<MinimoTipos>& minimos = {});
    // Stops the search and waits for its thread.
    ~PostosSatParalelo();
    PostosSatParalelo(const PostosSatParalelo&) = delete;
    PostosSatParalelo& operator=(const PostosSatParalelo&) = delete;

    int postos() const { return postos_; }
    bool relaxada() const { return relaxada_; }
    // Once the search has ended, how: achou, impossivel, or parou when it failed (out of
    // memory, or no thread to be had); before, nothing.
    std::optional<PostosSat::Saida> saida() const;
    // After the search has ended.
    const PostosSat& sat() const { return sat_; }

private:
    void buscar(); // on the thread
    // The search's outcome handed over: from here saida() gives it.
    void encerrar(PostosSat::Saida saida);

    class ParadaPedida final : public Parada {
    public:
        bool parar() override { return pedida.load(std::memory_order_relaxed); }
        std::atomic<bool> pedida{false};
    };
    ParadaPedida parada_;
    int postos_;
    bool relaxada_;
    PostosSat sat_;
    std::atomic<bool> terminou_{false};
    PostosSat::Saida saida_ = PostosSat::Saida::esgotou;
    std::jthread fio_;
};

} // namespace korventa
