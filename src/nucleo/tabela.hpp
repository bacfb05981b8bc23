// Fixed tables with the system's 1-based numbering and declared bounds.
#pragma once

#include <array>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <type_traits>

namespace korventa {

// Slots 1..N; t[i] reads like the system's own descriptions. The index is whatever whole
// number type the records count in (a byte, a word, an int). Bounds are checked in debug
// builds.
template <typename T, std::size_t N> struct Tabela {
    std::array<T, N> itens{};

    static constexpr std::size_t capacidade = N;
    template <std::integral I> constexpr T& operator[](I i) {
        assert(valido(i));
        return itens[static_cast<std::size_t>(i) - 1];
    }
    template <std::integral I> constexpr const T& operator[](I i) const {
        assert(valido(i));
        return itens[static_cast<std::size_t>(i) - 1];
    }
    constexpr T* begin() { return itens.data(); }
    constexpr T* end() { return itens.data() + N; }
    constexpr const T* begin() const { return itens.data(); }
    constexpr const T* end() const { return itens.data() + N; }

private:
    template <std::integral I> static constexpr bool valido(I i) {
        if constexpr (std::is_signed_v<I>) {
            if (i < 1) return false;
        } else {
            if (i == 0) return false;
        }
        return static_cast<std::make_unsigned_t<I>>(i) <= N;
    }
};

} // namespace korventa
