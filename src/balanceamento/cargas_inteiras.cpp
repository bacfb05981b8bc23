#include "balanceamento/cargas_inteiras.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace korventa {

namespace {

// Every Real48 is a double, and scaling a double by a power of two is exact.
constexpr int bitsSignificando = 53;

// The exponent of the lowest set bit of a value above 0: the value is an odd multiple of
// 2 to that power.
int expoenteMenorBit(double v) {
    int e = 0;
    const double m = std::frexp(v, &e); // v = m 2^e, 0.5 <= m < 1
    const auto inteiro = static_cast<std::uint64_t>(std::ldexp(m, bitsSignificando));
    return e - bitsSignificando + std::countr_zero(inteiro);
}

} // namespace

bool converterCargas(const ExecucaoBalanceamento& execucao, int n, CargasInteiras& c) {
    c = CargasInteiras();
    c.n = n;
    const double ciclo = execucao.tempoCiclo.paraDouble();
    if (!(ciclo > 0)) return false;
    double maior = 0;
    int menorBit = expoenteMenorBit(ciclo);
    for (int op = 1; op <= n; ++op) {
        const double v = execucao.divisao[op].carga.paraDouble();
        if (v < 0) return false;
        maior = std::max(maior, v);
        if (v > 0) menorBit = std::min(menorBit, expoenteMenorBit(v));
    }

    // Exact when the largest sum the fit test makes, a load within the cycle (or a larger
    // share alone) plus a share, has at most 40 bits in units of the lowest bit.
    if (std::ldexp(std::max(ciclo, maior) + maior, -menorBit) < std::ldexp(1.0, 40)) {
        c.exato = true;
        c.folga = 0;
        c.capacidade = static_cast<std::int64_t>(std::ldexp(ciclo, -menorBit));
        for (int op = 1; op <= n; ++op)
            c.peso[static_cast<std::size_t>(op)] = static_cast<std::int64_t>(
                std::ldexp(execucao.divisao[op].carga.paraDouble(), -menorBit));
        return true;
    }

    // Units of 2^-41 of the cycle's power of two: the cycle is 2^40..2^41 units, and a sum
    // of 225 shares stays well within 63 bits. Each Real48 addition within two cycles is off
    // by at most its last bit, 4 units there, and the rounding down takes less than a unit
    // from each share: 2^12 units covers both for any station.
    int e = 0;
    std::frexp(ciclo, &e);
    const int escala = 41 - e;
    c.exato = false;
    c.folga = std::int64_t{1} << 12;
    c.capacidade = static_cast<std::int64_t>(std::floor(std::ldexp(ciclo, escala)));
    for (int op = 1; op <= n; ++op)
        c.peso[static_cast<std::size_t>(op)] = static_cast<std::int64_t>(
            std::floor(std::ldexp(execucao.divisao[op].carga.paraDouble(), escala)));
    return true;
}

} // namespace korventa
