// The balancing of a line as JSON: the parameters, the best trial's assignments, one
// object per station and the line's figures. Times and ratios are strings written as the
// screens write them: 3 decimals, the use of a station 2.
#pragma once

#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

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
};

std::string jsonBalanceamento(const Balanceamento& b);

// A JSON string: quotes, backslashes and control bytes escaped, bytes from 80h up taken
// as code page 437 (the line's own texts) and written as UTF-8.
std::string textoJson(std::string_view s);

} // namespace korventa::balancear
