// Lower bounds of the number of stations: no assignment of the operations to stations
// under the station rules (one class a station, the first operation's zone, one operation
// with several workers, the load of shares within the cycle, predecessors in the same or
// an earlier station) has fewer.
#pragma once

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <array>
#include <cstdint>

namespace korventa {

struct LimiteInferior {
    int trabalho = 0;     // the shares' sum over the cycle time
    int classes = 0;      // class by class, the best packing bound of its shares, summed
    int zonas = 0;        // the same, with the operations of each zone packed apart
    int precedencias = 0; // the stations an operation's predecessors and successors need
    int tipos = 0;        // the stations each kind (class and zone) and group needs, summed
    int valor = 0;        // the largest of them, at least 1 for a line with operations
};

// The bounds for operations 1..numOperacoes of a run that went ahead (divisao and
// tempoCiclo filled in).
LimiteInferior calcularLimiteInferior(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao);
LimiteInferior calcularLimiteInferior(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao,
                                      const CargasInteiras& cargas);

// Bins of `capacidade` that k items of these weights (each at most the capacity) need at
// least: the sum over the capacity, the items that cannot share (above half, above a
// third, and the like, as dual feasible functions count them) and the Martello-Toth bound.
int limiteEmpacotamento(const std::int64_t* pesos, int k, std::int64_t capacidade);

// The dual feasible functions u_f, f = 1..maxFuncoesDuais: an item of x capacities counts x
// when (f + 1) x is whole, otherwise floor((f + 1) x) / f. Here times f x capacity, to stay
// whole.
constexpr int maxFuncoesDuais = 12;
inline std::int64_t funcaoDual(std::int64_t peso, int f, std::int64_t capacidade) {
    const std::int64_t m = (f + 1) * peso;
    return m % capacidade == 0 ? f * peso : (m / capacidade) * capacidade;
}

// The same bound from the weights sorted from the largest and, for each function f, the
// sum of funcaoDual over them at duais[f - 1]: for a caller that keeps those sums.
int limiteEmpacotamentoOrdenado(const std::int64_t* pesos, int k, std::int64_t capacidade,
                                const std::array<std::int64_t, maxFuncoesDuais>& duais);

} // namespace korventa
