// The letterhead every printed page starts with: the logo on the left and, beside it, a box
// of dotted rules holding the department's titles.
#pragma once

#include "estado/sistema.hpp"

namespace korventa {

// Sends the letterhead in the width that goes with pages of the given density. False when
// the printer refused a byte (what followed was not sent).
bool imprimirCabecalho(Sistema& s, Densidade densidade);

} // namespace korventa
