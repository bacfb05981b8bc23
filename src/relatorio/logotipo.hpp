// The letterhead logo: 197 dot columns by 56 dots, as 7 bands of 8 dots printed one under
// the other. Each band is 197 column bytes, left to right, bit 7 the top dot; the bands
// follow one another. The picture is installation data (data/logo.pbm), turned into this
// table when the program is built.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korventa {

inline constexpr int colunasLogotipo = 197;
inline constexpr int faixasLogotipo = 7;
inline constexpr std::size_t bytesLogotipo = colunasLogotipo * faixasLogotipo; // 1,379
// The table has room for one byte more than the picture uses.
inline constexpr std::size_t tamanhoTabelaLogotipo = 1380;

std::span<const std::uint8_t, bytesLogotipo> logotipo();

} // namespace korventa
