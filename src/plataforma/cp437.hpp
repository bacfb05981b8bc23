// Code page 437, the display's character set, and its Unicode glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korventa::plataforma {

// The Unicode code point of each of the 256 codes (1..31 the ☺☻♥… glyphs, 127 ⌂, 0 the
// null character).
char32_t unicodeDeCp437(std::uint8_t codigo);

// How a display cell shows code `codigo`: as unicodeDeCp437, but 0 shows as a blank.
char32_t glifoDeCp437(std::uint8_t codigo);

// The code whose glyph is `u`, or -1 when code page 437 has none. ASCII maps to itself.
int cp437DeUnicode(char32_t u);

// Appends the UTF-8 form of a code point.
void acrescentarUtf8(std::string& destino, char32_t u);

// Decodes one UTF-8 sequence from s[i..]; advances i. Malformed input gives U+FFFD and
// advances by one byte.
char32_t lerUtf8(const std::string& s, std::size_t& i);

} // namespace korventa::plataforma
