// The batch solving of a line: the heuristic's trials, their lower bound, and on request the
// exact search from their stations, under a time limit and a memory budget. The batch tool
// and the benchmarks solve through it, so that both run the same policy.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/exato/balancear_exato.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace korventa {

// How a line is solved; the trials are those of the balancing parameters.
struct PedidoResolucao {
    // Threads for the trials and the exact search: 0 every hardware thread; more than the
    // machine has run on those it has. The stations do not depend on it (on a line of one
    // kind; on one of several the solvers' threads make them vary). The search takes them as
    // AjustesBusca::fios unless that is set.
    unsigned nucleos = 0;
    // Trials that can no longer be kept stop early (OpcoesExecucao::cortar).
    bool cortar = true;
    // After the trials, the exact search for fewer stations and the proof of the fewest.
    bool exato = false;
    // The wall-clock limit of the whole call, counted from its start (the trials, their
    // bound and the larger run of the search's start count in it; the trials themselves are
    // never cut); none: the search runs to its proof or to the outer stop. Every worker of
    // the search asks for its stop often enough that the call returns within a second of it.
    std::optional<double> limiteSegundos;
    // The search's budgets; memoriaMiB 0 stands for memoriaPadraoMiB().
    AjustesBusca ajustes;
};

// A progress monitor of the trials that is also told when the exact search starts.
class MonitorResolucao : public MonitorBalanceamento {
public:
    // The exact search starts from so many stations; `doComeco`: those of a run of
    // AjustesBusca::tentativasDoComeco trials, which replaced the run's own.
    virtual void buscaExataComeca(int /*postos*/, bool /*doComeco*/) {}

protected:
    ~MonitorResolucao() = default;
};

struct ResolucaoLinha {
    // The trials' outcome; everything below holds only when it is `concluida`.
    ResultadoExecucao heuristica = ResultadoExecucao::concluida;
    int postosHeuristica = 0; // stations of the run's own trials
    int limiteLinha = 0;      // the line's lower bound for those trials' cycle, before any search
    int postos = 0;           // stations of the run's best sequence at the end
    int limiteInferior = 0;   // no assignment has fewer: the line's bound, or the search's
    bool otimo = false;       // `postos` is proven the fewest
    // Where the stations come from: "heuristica", or "exato" when the search found fewer or
    // started from the larger run.
    std::string_view metodo = "heuristica";
    // The exact search started from the stations of tentativasDoComeco trials, which had
    // fewer than the run's own; the run's best sequence holds them (or the search's).
    bool comecoMaior = false;
    // The exact search's own outcome (nodes, solver, direction of the proof), when it was
    // asked for; estado `recusado` says the search does not take the line.
    ResultadoExato exato;
};

// A quarter of the machine's physical memory, at most 2,048 MiB (and 2,048 when the machine
// does not say), at least 1.
std::size_t memoriaPadraoMiB();

// Runs the trials on the request's threads, into `execucao`, telling `monitor` (none: a
// silent one) after each; then the lower bound. With `exato`: when the trials are not at
// the bound and fewer than tentativasDoComeco were asked, the search starts from a run of so
// many when it gives fewer stations (its first trials are the run's own, draw for draw, so
// it never gives more); then the exact search, stopped by the time limit or by `parada`,
// writes any fewer stations into the best sequence. The trials themselves stop only through
// their monitor.
ResolucaoLinha resolverLinha(const LinhaMontagem& linha, const ParametrosBalanceamento& parametros,
                             ExecucaoBalanceamento& execucao, const PedidoResolucao& pedido,
                             MonitorResolucao* monitor = nullptr, Parada* parada = nullptr);

} // namespace korventa
