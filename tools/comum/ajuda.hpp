// What every command answers: --help (or -h) with its usage on standard output, --version
// with its name and the version of korventa, both with exit code 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::ferramentas {

// "korventa-linha (korventa) 1.0.0"
std::string textoVersao(std::string_view programa);

// When --help, -h or --version is among the arguments: the answer given, and the exit
// code 0. Nothing otherwise.
std::optional<int> responderAjuda(const std::vector<std::string>& argumentos,
                                  std::string_view programa, std::string_view uso);

} // namespace korventa::ferramentas
