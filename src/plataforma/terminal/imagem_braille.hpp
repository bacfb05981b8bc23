// The start-up picture in text cells.
//
// A cell of the 80 x 25 display covers 8 x 8 pixels of the 640 x 200 picture, as a
// character cell covers them on the original display. Each cell becomes a braille pattern
// of 2 x 4 dots, a dot standing for 4 x 2 pixels; a dot is drawn when at least two of its
// eight pixels are set, which keeps lines one pixel thin in either direction and drops
// pixels standing alone. A cell without dots is a blank.
#pragma once

#include "plataforma/plataforma.hpp"
#include "plataforma/terminal/tela_virtual.hpp"

#include <array>

namespace korventa::plataforma {

std::array<char32_t, celulasTela> glifosDaImagem(const Imagem& imagem);

} // namespace korventa::plataforma
