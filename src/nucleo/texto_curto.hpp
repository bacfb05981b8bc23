// Short strings as the files and the system keep them: a length byte and fixed room.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korventa {

template <std::size_t N> struct TextoCurto {
    static_assert(N >= 1 && N <= 255);
    static constexpr std::size_t capacidade = N;

    std::uint8_t comprimento = 0;
    std::array<char, N> caracteres{};

    TextoCurto() = default;
    TextoCurto(std::string_view s) { atribuir(s); } // NOLINT: reads like the system's :=

    // Cut to the room, as every assignment to a short string is.
    void atribuir(std::string_view s) {
        comprimento = static_cast<std::uint8_t>(std::min(s.size(), N));
        std::copy_n(s.begin(), comprimento, caracteres.begin());
    }
    std::string_view vista() const { return {caracteres.data(), comprimento}; }
    std::string str() const { return std::string(vista()); }
    bool vazio() const { return comprimento == 0; }

    // The record image: length byte then N bytes (those past the length as they stand).
    static constexpr std::size_t tamanhoRegistro = N + 1;
    void gravar(std::uint8_t* destino) const {
        destino[0] = comprimento;
        std::copy_n(caracteres.begin(), N, destino + 1);
    }
    // A length byte above the room is clamped to the room: a reader never trusts it.
    void ler(const std::uint8_t* origem) {
        comprimento = static_cast<std::uint8_t>(std::min<std::size_t>(origem[0], N));
        std::copy_n(origem + 1, N, caracteres.begin());
    }

    friend bool operator==(const TextoCurto& a, const TextoCurto& b) {
        return a.vista() == b.vista();
    }
};

} // namespace korventa
