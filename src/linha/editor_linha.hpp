// Main-menu option 2: the line editor on screen 3.
#pragma once

namespace korventa {

struct Sistema;

// Names or picks a line, then edits its header and operations fifteen to a page, with the
// predecessors of each operation in window 19 and an overview of them on screen 4;
// verifies (F2) and saves (F1) it. Leaving decides whether the line in memory counts as
// available for balancing and printing: it does when it was found consistent, saved or
// not.
void editarLinha(Sistema& s);

} // namespace korventa
