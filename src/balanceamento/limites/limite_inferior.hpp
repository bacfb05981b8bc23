// Lower bounds of the number of stations: no assignment of the operations to stations
// under the station rules (one class a station, the first operation's zone, one operation
// with several workers, the load of shares within the cycle, predecessors in the same or
// an earlier station) has fewer.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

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
// tempoCiclo filled in), the searches within the budgets of `ajustes`.
LimiteInferior calcularLimiteInferior(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao,
                                      const AjustesBusca& ajustes = {});
LimiteInferior calcularLimiteInferior(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao,
                                      const CargasInteiras& cargas,
                                      const AjustesBusca& ajustes = {});

} // namespace korventa
