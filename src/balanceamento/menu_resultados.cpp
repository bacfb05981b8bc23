#include "balanceamento/menu_resultados.hpp"

namespace korventa {

void menuResultados(Sistema&) {}

} // namespace korventa
