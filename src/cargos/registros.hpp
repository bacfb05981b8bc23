// Records of the job positions.
#pragma once

#include "nucleo/tabela.hpp"
#include "nucleo/texto_curto.hpp"

#include <cstdint>

namespace korventa {

inline constexpr int maxCargos = 75;

// One job position, 48 bytes in memory and in KORVENTA.CAR.
struct Cargo {
    std::uint16_t codigo = 0;
    TextoCurto<45> nome;
};

struct CabecalhoCargos {
    std::uint8_t dia = 0;
    std::uint8_t mes = 0;
    std::uint8_t ano = 0;
    TextoCurto<25> texto;
};

struct ListaCargos {
    Tabela<Cargo, maxCargos> cargos; // the 3,600-byte block of 75 slots
    std::uint16_t quantidade = 0;
    CabecalhoCargos cabecalho;
    bool excedentes = false; // the file read held more than 75 entries: only 75 were taken
};

} // namespace korventa
