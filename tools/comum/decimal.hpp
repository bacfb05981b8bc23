// Numbers for people who write a decimal comma: the spreadsheets and the pictures.
#pragma once

#include <algorithm>
#include <string>

namespace korventa::ferramentas {

// A number written with a point, as Real48::texto writes it, with a comma instead.
inline std::string comVirgula(std::string texto) {
    std::replace(texto.begin(), texto.end(), '.', ',');
    return texto;
}

} // namespace korventa::ferramentas
