// The shares of a run's operations and its cycle time as whole numbers, for the bounds
// and the exact search, which add and compare them millions of times.
//
// When every share and the cycle are whole multiples of one power of two, and a load and a
// share together stay below 2^40 of that unit, every Real48 sum the fit test makes is
// exact: the whole numbers then decide exactly as the run does (exato). Otherwise each
// value is taken in units of 2^-41 of the cycle, rounded down, and a sum of shares is
// known to fit only when it lies below the cycle by more than the rounding of any Real48
// sum of them (folga), known not to fit only when it lies above by as much; between the
// two, the Real48 sum in the station's own order decides.
#pragma once

#include "balanceamento/registros.hpp"

#include <array>
#include <cstdint>

namespace korventa {

struct CargasInteiras {
    int n = 0;
    std::array<std::int64_t, maxOperacoes + 1> peso{}; // by operation number
    std::int64_t capacidade = 0;                       // the cycle
    std::int64_t folga = 0;                            // 0 when exato
    bool exato = false;

    // The most a station's shares can sum to, in these units: any station the rules allow
    // holds no more, but for a single operation larger than the cycle, which is counted
    // as this much.
    std::int64_t capacidadeFolgada() const { return capacidade + folga; }
    std::int64_t pesoLimitado(int op) const {
        return peso[static_cast<std::size_t>(op)] < capacidadeFolgada()
                   ? peso[static_cast<std::size_t>(op)]
                   : capacidadeFolgada();
    }
};

// a over b rounded up, 0 for a not above 0: the stations a sum of shares needs at least.
inline std::int64_t dividirParaCima(std::int64_t a, std::int64_t b) {
    return a <= 0 ? 0 : (a + b - 1) / b;
}

// The shares of operations 1..n of a run (divisao and tempoCiclo). False when a share is
// negative or the cycle is not above 0, which no run that went ahead gives.
bool converterCargas(const ExecucaoBalanceamento& execucao, int n, CargasInteiras& c);

} // namespace korventa
