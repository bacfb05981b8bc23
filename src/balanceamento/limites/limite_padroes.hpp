// The bins that items need by the patterns that fill one bin: the linear relaxation of
// packing the items into bins pattern by pattern, which is rarely below the true count by
// a whole bin. Its value comes from prices of the item sizes that no pattern sums above 1
// (found by the simplex method, a pattern at a time from a knapsack): the prices of all the
// items bound the bins, whatever the simplex's rounding.
#pragma once

#include "balanceamento/ajustes_busca.hpp"

#include <cstdint>

namespace korventa {

// Bins of `capacidade` that k items of these weights need at least by their patterns; 0
// when the capacity is too large for the knapsack over it (more than maxCapacidadePadroes
// units), and then another bound must do. An item of the capacity or more is a bin alone.
// The simplex takes at most `iteracoes` steps; stopped by them, the prices it has still
// bound the bins.
constexpr std::int64_t maxCapacidadePadroes = 5000;
int limitePadroes(const std::int64_t* pesos, int k, std::int64_t capacidade,
                  int iteracoes = AjustesBusca{}.iteracoesPadroes);

} // namespace korventa
