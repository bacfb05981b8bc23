// The proven minimum: a branch and bound over stations that finds the fewest stations
// under the rules the heuristic's stations obey, and proves that no assignment has fewer.
//
// The rules: a station holds operations of one class; the zone of its first operation is
// the zone or the alternative zone of every other; at most one of its operations needs
// several workers; its load of shares, summed in its order as the run sums it, stays
// within the cycle time (its first operation alone goes in whatever its share); every
// predecessor of an operation is in the same station, before it, or in an earlier one.
//
// The batch tool uses it after a run of the heuristic, whose stations are the first upper
// bound; the search never gives more stations than that.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/postos.hpp"
#include "balanceamento/registros.hpp"
#include "balanceamento/regras_posto.hpp"
#include "linha/registros.hpp"

#include <cstdint>
#include <vector>

namespace korventa {

enum class EstadoExato : std::uint8_t {
    provado,      // the stations are the fewest possible
    interrompido, // stopped before the proof: the stations are the best found
    recusado,     // a line the search does not take (a zone of 255, a negative share)
};

struct ResultadoExato {
    EstadoExato estado = EstadoExato::recusado;
    // Fewer stations than the heuristic's were found and are now the run's best sequence.
    bool melhorou = false;
    int postos = 0;         // stations of the best sequence
    int limiteInferior = 0; // no assignment has fewer: the bounds, or the search's proof
    std::uint64_t nos = 0;  // stations tried
    bool reverso = false;   // the proof came from the search from the end of the line
    // The stations or the proof came from the satisfiability solver (postos_sat).
    bool porSat = false;
};

// Searches operations 1..numOperacoes of a completed run (execucao: divisao, tempoCiclo,
// the best sequence and its numeroPostos). When it finds fewer stations it writes them into
// the best sequence, station after station, each station's first operation first and every
// operation after its predecessors, and sets numeroPostos and maiorCargaMelhor as the run
// would have.
// The search's budgets come from `ajustes`; `parada` is asked often enough by every worker.
ResultadoExato balancearExato(const LinhaMontagem& linha, ExecucaoBalanceamento& execucao,
                              Parada& parada, const AjustesBusca& ajustes = {});

} // namespace korventa
