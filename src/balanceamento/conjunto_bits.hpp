// Sets of up to 256 operations, numbered from 0, as four words of bits: what the bounds and
// the groups' searches pass around and test.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace korventa::bits {

using Conjunto = std::array<std::uint64_t, 4>;

inline bool tem(const Conjunto& c, int i) {
    return ((c[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1u) != 0;
}

inline void ligar(Conjunto& c, int i) {
    c[static_cast<std::size_t>(i >> 6)] |= std::uint64_t{1} << (i & 63);
}

// f(i) for every i of c, the smallest first.
template <typename F> void paraCada(const Conjunto& c, F&& f) {
    for (std::size_t k = 0; k < 4; ++k)
        for (std::uint64_t x = c[k]; x != 0; x &= x - 1)
            f(static_cast<int>(64 * k) + std::countr_zero(x));
}

// Every element of a in b.
inline bool dentro(const Conjunto& a, const Conjunto& b) {
    return ((a[0] & ~b[0]) | (a[1] & ~b[1]) | (a[2] & ~b[2]) | (a[3] & ~b[3])) == 0;
}

inline bool disjuntos(const Conjunto& a, const Conjunto& b) {
    return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) == 0;
}

inline Conjunto uniao(const Conjunto& a, const Conjunto& b) {
    Conjunto r;
    for (std::size_t w = 0; w < 4; ++w) r[w] = a[w] | b[w];
    return r;
}

} // namespace korventa::bits
