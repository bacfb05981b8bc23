// The configuration record: five settings that survive between runs.
#pragma once

#include <cstdint>

namespace korventa {

// 7 bytes in KORVENTA.CNF: three switch bytes (0 or 1), then two little-endian words.
struct Configuracao {
    bool imprimirOperacoes = true;
    bool imprimirResumoPessoal = true;
    bool imprimirTotaisPessoal = true;
    std::uint16_t tentativas = 10;
    std::uint16_t tempoDisponivel = 480;
};

} // namespace korventa
