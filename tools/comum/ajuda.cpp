#include "comum/ajuda.hpp"

#include <algorithm>
#include <iostream>

namespace korventa::ferramentas {

std::string textoVersao(std::string_view programa) {
    return std::string(programa) + " (korventa) " KORVENTA_VERSAO;
}

std::optional<int> responderAjuda(const std::vector<std::string>& argumentos,
                                  std::string_view programa, std::string_view uso) {
    const auto tem = [&](std::string_view a) {
        return std::find(argumentos.begin(), argumentos.end(), a) != argumentos.end();
    };
    if (tem("--help") || tem("-h")) {
        std::cout << uso << std::flush;
        return 0;
    }
    if (tem("--version")) {
        std::cout << textoVersao(programa) << "\n" << std::flush;
        return 0;
    }
    return std::nullopt;
}

} // namespace korventa::ferramentas
