// Records of the balancing result.
#pragma once

#include "app/real48.hpp"
#include "app/tabela.hpp"
#include "app/texto_curto.hpp"

#include <cstdint>

namespace korventa {

inline constexpr int maxOperacoes = 225;

// One row of the result table (58 bytes in the system's block of 225 rows).
struct LinhaResultado {
    std::uint8_t posto = 0;
    std::uint8_t operacao = 0;
    TextoCurto<35> descricao;
    std::uint16_t codigoCargo = 0;
    std::uint8_t operadores = 0; // > 0 only in a station's last row
    TextoCurto<2> classe;
    std::uint16_t referencia = 0;
    Real48 ociosidade;
    Real48 aproveitamento;
};

struct ResultadoBalanceamento {
    Tabela<LinhaResultado, maxOperacoes> linhas; // the 13,050-byte block
};

} // namespace korventa
