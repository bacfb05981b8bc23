// The key sequences the terminal description (terminfo) names, for terminals whose keys
// the decoder's own tables do not know.
#pragma once

#include "plataforma/terminal/decodificador_teclas.hpp"

#include <vector>

namespace korventa::plataforma {

// The keys of the description of the terminal named by TERM; none when there is no such
// description. Only sequences that begin with ESC are kept: a single byte is a typed
// character whatever the description says.
std::vector<SequenciaTecla> lerTeclasTerminfo();

} // namespace korventa::plataforma
