// Bins that items need at least: the bin-packing bounds the station bounds are built on,
// a station being a bin of the cycle's capacity.
#pragma once

#include <array>
#include <cstdint>

namespace korventa {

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
