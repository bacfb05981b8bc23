// Sets of up to 256 small numbers (operations numbered from 0, or positions of a list) as
// four words of bits: the one set type of the balancing, with its one hash.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace korventa {

struct Conjunto {
    std::array<std::uint64_t, 4> w{};

    bool tem(int i) const { return ((w[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1u) != 0; }
    void ligar(int i) { w[static_cast<std::size_t>(i >> 6)] |= std::uint64_t{1} << (i & 63); }
    void desligar(int i) { w[static_cast<std::size_t>(i >> 6)] &= ~(std::uint64_t{1} << (i & 63)); }
    bool vazio() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    int contar() const {
        return std::popcount(w[0]) + std::popcount(w[1]) + std::popcount(w[2]) +
               std::popcount(w[3]);
    }
    // No element outside b.
    bool dentro(const Conjunto& b) const {
        return ((w[0] & ~b.w[0]) | (w[1] & ~b.w[1]) | (w[2] & ~b.w[2]) | (w[3] & ~b.w[3])) == 0;
    }
    // Some element in b too.
    bool cruza(const Conjunto& b) const {
        return ((w[0] & b.w[0]) | (w[1] & b.w[1]) | (w[2] & b.w[2]) | (w[3] & b.w[3])) != 0;
    }
    Conjunto operator&(const Conjunto& b) const {
        return {{w[0] & b.w[0], w[1] & b.w[1], w[2] & b.w[2], w[3] & b.w[3]}};
    }
    Conjunto operator|(const Conjunto& b) const {
        return {{w[0] | b.w[0], w[1] | b.w[1], w[2] | b.w[2], w[3] | b.w[3]}};
    }
    Conjunto menos(const Conjunto& b) const {
        return {{w[0] & ~b.w[0], w[1] & ~b.w[1], w[2] & ~b.w[2], w[3] & ~b.w[3]}};
    }
    friend bool operator==(const Conjunto&, const Conjunto&) = default;
};

// f(i) for every i of c, the smallest first.
template <typename F> void paraCada(const Conjunto& c, F&& f) {
    for (std::size_t k = 0; k < 4; ++k)
        for (std::uint64_t x = c.w[k]; x != 0; x &= x - 1)
            f(static_cast<int>(64 * k) + std::countr_zero(x));
}

struct HashConjunto {
    std::size_t operator()(const Conjunto& a) const {
        std::uint64_t h = 0x9E3779B97F4A7C15u;
        for (const std::uint64_t x : a.w) {
            h ^= x + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9u;
        }
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

} // namespace korventa
