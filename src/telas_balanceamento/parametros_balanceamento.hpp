// Main-menu option 4: the balancing parameters (screen 6) and the runs.
#pragma once

namespace korventa {

struct Sistema;

// Makes sure a line is in memory, lets the user fill in the parameters and balances on
// Enter, as many times as wanted; ESC leaves and the next entry asks for a line again.
void balancear(Sistema& s);

// Reads fields 2 to 8 of screen 6 into the parameters: the first field in error, or 0.
int validarParametros(Sistema& s);

} // namespace korventa
