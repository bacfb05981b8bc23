// The printer font: a glyph of 6 dot columns by 8 dots for every graphic character, drawn
// in the bit-image pass where the printer has no character of its own. Kept readable in
// data/fonte-impressora.txt and turned into this table when the program is built.
#pragma once

#include "relatorio/tabela_impressora.hpp"

#include <cstdint>

namespace korventa {

// The glyph of character c; six empty columns for a character the font does not draw.
const GlifoImpressora& glifoImpressora(std::uint8_t c);
// Whether the font draws c (exactly the graphic characters).
bool temGlifoImpressora(std::uint8_t c);

} // namespace korventa
