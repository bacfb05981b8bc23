// Which shares still fit a station's load: the trial's fit test for many operations at
// once.
#pragma once

#include "app/real48.hpp"

namespace korventa {

// For nonnegative Real48 values a larger addend never gives a smaller sum, so among
// `cargas` (n distinct shares, in increasing order, not negative) the ones with
// carga + share <= ciclo are a prefix. The rank of its last share, -1 when none fits.
// `aprox` holds the shares as doubles and `folgaAprox` roughly ciclo - carga: they give a
// first guess, and the Real48 sums, one a step, move it to the exact answer whatever the
// guess was.
inline int limiteEncaixe(const Real48* cargas, const double* aprox, int n, Real48 carga,
                         Real48 ciclo, double folgaAprox) {
    // The last share within the approximate slack, by halving without branches.
    const double* base = aprox;
    int largura = n;
    while (largura > 1) {
        const int metade = largura / 2;
        base = base[metade] <= folgaAprox ? base + metade : base;
        largura -= metade;
    }
    int r = n == 0 ? -1 : static_cast<int>(base - aprox) - (*base <= folgaAprox ? 0 : 1);
    auto cabe = [&](int k) { return carga + cargas[k] <= ciclo; };
    if (r >= 0 && !cabe(r)) {
        do --r;
        while (r >= 0 && !cabe(r));
    } else {
        while (r + 1 < n && cabe(r + 1)) ++r;
    }
    return r;
}

} // namespace korventa
