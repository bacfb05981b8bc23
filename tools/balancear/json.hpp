// The balancing of a line as JSON: the parameters, the stations' count with its lower
// bound and whether it is proven the fewest, the assignments, one object per station and
// the line's figures. Times and ratios are strings written as the screens write them: 3
// decimals, the use of a station 2.
#pragma once

#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korventa::balancear {

struct Balanceamento {
    std::string_view nomeLinha;
    const LinhaMontagem* linha = nullptr;
    const ParametrosBalanceamento* parametros = nullptr;
    const ExecucaoBalanceamento* execucao = nullptr;
    const ResultadoBalanceamento* resultado = nullptr;
    const ResumoPessoal* resumo = nullptr;
    int limiteInferior = 0;                 // no assignment has fewer stations
    bool otimo = false;                     // numeroPostos is proven the fewest
    std::string_view metodo = "heuristica"; // where the stations come from: or "exato"
    // The trials that ran, when not those of the parameters (the exact search started from
    // a larger run).
    std::optional<std::uint16_t> tentativas;
    // The shortest cycle for at most so many stations (--postos); 0 for a balancing at a
    // volume. Then `otimo` says the cycle is proven the shortest, and cicloMinimo, when
    // given, is the proven lower bound on the cycle.
    int postosMaximos = 0;
    std::optional<Real48> cicloMinimo{};
};

std::string jsonBalanceamento(const Balanceamento& b);

// A JSON string: quotes, backslashes and control bytes escaped, bytes from 80h up taken
// as code page 437 (the line's own texts) and written as UTF-8.
std::string textoJson(std::string_view s);

// The same for a text in UTF-8 already (a file's name, as nomeDaLinha gives it).
std::string textoJsonUtf8(std::string_view s);

} // namespace korventa::balancear
