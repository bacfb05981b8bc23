// Main-menu option 2: the line editor on screen 3.
#pragma once

#include "linha/edicao_linha.hpp"
#include "linha/verificacao_linha.hpp"

namespace korventa {

struct Sistema;

// Names or picks a line, then edits its header and operations fifteen to a page, with the
// predecessors of each operation in window 19 and an overview of them on screen 4;
// verifies (F2) and saves (F1) it. Leaving decides whether the line in memory counts as
// available for balancing and printing: it does when it was found consistent, saved or
// not.
void editarLinha(Sistema& s);

// The verification as the line editor runs it: messages in field 141 of screen 3, held
// 1500 ms (3000 ms for precedence errors). Answers the field to go to, 0 when the line is
// consistent; `pagina` becomes the page of that field, and `redesenhar` is set when it
// changed.
int verificarLinha(Sistema& s, const TabelaValidade& v, int& pagina, bool& redesenhar);

} // namespace korventa
