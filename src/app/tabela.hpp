// Fixed tables with the system's 1-based numbering and declared bounds.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace korventa {

// Slots 1..N; t[i] reads like the system's own descriptions. Bounds are checked in debug
// builds.
template <typename T, std::size_t N> struct Tabela {
    std::array<T, N> itens{};

    static constexpr std::size_t capacidade = N;
    constexpr T& operator[](std::size_t i) {
        assert(i >= 1 && i <= N);
        return itens[i - 1];
    }
    constexpr const T& operator[](std::size_t i) const {
        assert(i >= 1 && i <= N);
        return itens[i - 1];
    }
    constexpr T* begin() { return itens.data(); }
    constexpr T* end() { return itens.data() + N; }
    constexpr const T* begin() const { return itens.data(); }
    constexpr const T* end() const { return itens.data() + N; }
};

} // namespace korventa
