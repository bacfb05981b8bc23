// Which shares still fit a station's load: the trial's fit test for many operations at
// once.
#pragma once

#include "nucleo/real48.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace korventa {

// The largest load that still takes `share` within `ciclo`: for loads and shares that are
// not negative, carga + share <= ciclo exactly when carga <= the answer, since the sum
// never falls as the load grows. -1 when not even an empty load takes it. A few Real48
// sums: the search starts at ciclo - share and widens its steps until the answer is
// enclosed.
inline Real48 limiarEncaixe(Real48 share, Real48 ciclo) {
    if (!(share <= ciclo)) return Real48::deInteiro(-1);
    // The non-negative Real48 values in order are the 47-bit numbers exponent:fraction.
    auto chave = [](Real48 v) {
        const Real48::Bytes b = v.bytes();
        std::uint64_t f = 0;
        for (int i = 5; i >= 1; --i) f = (f << 8) | b[static_cast<std::size_t>(i)];
        return (std::uint64_t{b[0]} << 39) | (f & ((std::uint64_t{1} << 39) - 1));
    };
    auto valor = [](std::uint64_t k) {
        Real48::Bytes b{};
        b[0] = static_cast<std::uint8_t>(k >> 39);
        for (int i = 1; i <= 5; ++i)
            b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(k >> (8 * (i - 1)));
        b[5] &= 0x7F;
        return Real48::deBytes(b);
    };
    const std::uint64_t topo = chave(ciclo); // above it nothing fits: carga + share >= carga
    auto cabe = [&](std::uint64_t k) { return valor(k) + share <= ciclo; };
    const Real48 folga = ciclo - share;
    std::uint64_t k = folga.negativo() ? 0 : std::min(chave(folga), topo);
    // sim fits, nao does not (nao may be topo + 1, which never fits).
    std::uint64_t sim = 0, nao = topo + 1;
    if (cabe(k)) {
        sim = k;
        for (std::uint64_t passo = 1; sim + passo <= topo; passo *= 2) {
            if (!cabe(sim + passo)) {
                nao = sim + passo;
                break;
            }
            sim += passo;
        }
    } else {
        nao = k;
        for (std::uint64_t passo = 1; passo <= nao; passo *= 2) {
            if (cabe(nao - passo)) {
                sim = nao - passo;
                break;
            }
            nao -= passo;
        }
    }
    while (nao - sim > 1) {
        const std::uint64_t meio = sim + (nao - sim) / 2;
        (cabe(meio) ? sim : nao) = meio;
    }
    return valor(sim);
}

// How many of the shares fit `carga`, given limiares[k] = limiarEncaixe of the k-th
// smallest share for k = 1..n, limiares[0] >= every load and limiares[n + 1] = -1: the
// count is the largest k with carga <= limiares[k]. Exact whatever the guess (0..n).
inline int contarEncaixe(const Real48* limiares, Real48 carga, int palpite) {
    int k = palpite;
    while (!(carga <= limiares[k])) --k;
    while (carga <= limiares[k + 1]) ++k;
    return k;
}

// ---------------------------------------------------------------------------------------
// Counting and selecting the set bits of a word, for drawing from bit sets. `rapido` says
// the code runs where the population-count instruction is available.

// Set bits of a word. With the population-count instruction (`rapido`) the builtin is that
// instruction; without it, these few steps cost less than the library call it would become.
template <bool rapido> [[gnu::always_inline]] inline int bitsLigados(std::uint64_t x) {
    if constexpr (rapido) {
        return __builtin_popcountll(x);
    } else {
        x = x - ((x >> 1) & 0x5555555555555555u);
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<int>((x * 0x0101010101010101u) >> 56);
    }
}

// For each byte value and r < its set bits, the position of its r-th set bit.
constexpr std::array<std::array<std::uint8_t, 8>, 256> tabelaSelecao = [] {
    std::array<std::array<std::uint8_t, 8>, 256> t{};
    for (int v = 0; v < 256; ++v) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            if ((v >> b) & 1)
                t[static_cast<std::size_t>(v)][static_cast<std::size_t>(r++)] =
                    static_cast<std::uint8_t>(b);
    }
    return t;
}();

// The position of the r-th set bit (r from 0) of a word that has more than r: halves of
// 32, 16 and 8 bits, then the byte's table.
template <bool rapido> [[gnu::always_inline]] inline int selecionarPalavra(std::uint64_t x, int r) {
    int base = 0;
    for (int largura = 32; largura >= 8; largura /= 2) {
        const int baixos = bitsLigados<rapido>((x >> base) & ((std::uint64_t{1} << largura) - 1));
        const bool acima = r >= baixos;
        r -= acima ? baixos : 0;
        base += acima ? largura : 0;
    }
    return base + tabelaSelecao[(x >> base) & 0xFF][static_cast<std::size_t>(r)];
}

} // namespace korventa
