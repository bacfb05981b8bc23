// The results menu after a successful balancing.
#pragma once

namespace korventa {

struct Sistema;

// The views of the result and the staffing editors. Until they exist the menu returns at
// once, leaving the result as calcularResultado made it.
void menuResultados(Sistema& s);

} // namespace korventa
