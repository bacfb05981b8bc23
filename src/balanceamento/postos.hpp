// Stations as the searches hand them over: each station its operations by number, in the
// station's order, the stations in the line's order.
#pragma once

#include "balanceamento/registros.hpp"

#include <vector>

namespace korventa {

using Posto = std::vector<int>;
using Postos = std::vector<Posto>;

// Stations, each its operations in an order the rules allow, into the run's best sequence,
// with the count and the largest load but the last as the run gives them.
void gravarPostos(const Postos& postos, ExecucaoBalanceamento& execucao);
// The best sequence's stations, each its operations in the sequence's order, for operations
// 1..n.
Postos postosDaSequencia(const ExecucaoBalanceamento& execucao, int n);

} // namespace korventa
