// Main-menu option 5: the print menu.
#pragma once

namespace korventa {

struct Sistema;

// Screen 16 with its three jobs: the operation listing, the job-position list and the
// balancing report, each refused with a message when what it prints is not there.
void imprimirRelatorios(Sistema& s);

} // namespace korventa
