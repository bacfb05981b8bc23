#include "balanceamento/limites/limite_empacotamento.hpp"

#include "balanceamento/cargas_inteiras.hpp"
#include "linha/registros.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

namespace korventa {

namespace {

// Martello and Toth: for a threshold a up to half the capacity, the items above c - a each
// need a bin of their own, those above half as well, and the items from a to half fill what
// the latter leave and then bins of their own. With the weights from the largest, each of
// those is a run of them, and the runs' ends only move one way as a grows.
int limiteMartelloToth(const std::int64_t* p, int k, std::int64_t c) {
    std::array<std::int64_t, maxOperacoes + 1> acumulado{};
    for (int i = 0; i < k; ++i)
        acumulado[static_cast<std::size_t>(i + 1)] = acumulado[static_cast<std::size_t>(i)] + p[i];
    auto somaDe = [&](int de, int ate) {
        return acumulado[static_cast<std::size_t>(ate)] - acumulado[static_cast<std::size_t>(de)];
    };
    int metade = 0; // the items above half: p[0..metade)
    while (metade < k && 2 * p[metade] > c) ++metade;
    int proprias = 0; // above c - a: p[0..proprias)
    int ate = k;      // at least a: p[0..ate)
    int melhor = 0;
    // Thresholds: 0 and every weight up to half, the smallest first.
    for (int t = k; t >= 0; --t) {
        const std::int64_t a = t == k ? 0 : p[t];
        if (2 * a > c) break;
        while (proprias < k && p[proprias] > c - a) ++proprias;
        while (ate > 0 && p[ate - 1] < a) --ate;
        const int n2 = metade - proprias;
        const std::int64_t soma3 = ate > metade ? somaDe(metade, ate) : 0;
        const std::int64_t resto =
            soma3 - (static_cast<std::int64_t>(n2) * c - somaDe(proprias, metade));
        melhor = std::max(melhor, proprias + n2 + static_cast<int>(dividirParaCima(resto, c)));
    }
    return melhor;
}

} // namespace

int limiteEmpacotamento(const std::int64_t* pesos, int k, std::int64_t capacidade) {
    if (k <= 0 || capacidade <= 0) return 0;
    std::array<std::int64_t, maxOperacoes> p{};
    k = std::min(k, maxOperacoes);
    std::copy(pesos, pesos + k, p.begin());
    std::sort(p.begin(), p.begin() + k, std::greater<>());
    std::array<std::int64_t, maxFuncoesDuais> duais{};
    for (int i = 0; i < k; ++i)
        for (int f = 1; f <= maxFuncoesDuais; ++f)
            duais[static_cast<std::size_t>(f - 1)] +=
                funcaoDual(p[static_cast<std::size_t>(i)], f, capacidade);
    return limiteEmpacotamentoOrdenado(p.data(), k, capacidade, duais);
}

int limiteEmpacotamentoOrdenado(const std::int64_t* pesos, int k, std::int64_t capacidade,
                                const std::array<std::int64_t, maxFuncoesDuais>& duais) {
    if (k <= 0 || capacidade <= 0) return 0;
    const std::int64_t soma = std::accumulate(pesos, pesos + k, std::int64_t{0});
    int melhor = static_cast<int>(dividirParaCima(soma, capacidade));
    // A bin's items count at most 1 by each function, so each count summed and rounded up
    // bounds the bins.
    for (int f = 1; f <= maxFuncoesDuais; ++f)
        melhor = std::max(melhor, static_cast<int>(dividirParaCima(
                                      duais[static_cast<std::size_t>(f - 1)], f * capacidade)));
    return std::max(melhor, limiteMartelloToth(pesos, k, capacidade));
}

} // namespace korventa
