// Records of the assembly line in memory and in its .LIN file.
#pragma once

#include "nucleo/real48.hpp"
#include "nucleo/tabela.hpp"
#include "nucleo/texto_curto.hpp"

#include <cstdint>

namespace korventa {

// The operations a line holds, and so the rows of a balancing result.
inline constexpr int maxOperacoes = 225;
inline constexpr int maxPrecedencias = 15;

// The line header, 29 bytes.
struct CabecalhoLinha {
    std::uint8_t dia = 0;
    std::uint8_t mes = 0;
    std::uint8_t ano = 0;
    TextoCurto<25> usuario;
};

// One operation, 67 bytes in the file.
struct Operacao {
    TextoCurto<35> descricao;
    std::uint16_t codigoCargo = 0;
    TextoCurto<2> classe{"P"};
    std::uint8_t zona = 0;
    std::uint8_t zonaAlternativa = 0; // 0: none
    std::uint16_t referencia = 0;
    Real48 tempo;
    std::uint8_t numPrecedencias = 0;
    Tabela<std::uint8_t, maxPrecedencias> precedencias; // entries 1..numPrecedencias
};

using TabelaOperacoes = Tabela<Operacao, maxOperacoes>;

// The one line in memory.
struct LinhaMontagem {
    CabecalhoLinha cabecalho;
    TabelaOperacoes operacoes;
    std::uint8_t numOperacoes = 0;
    TextoCurto<8> nomeLinha;
    TextoCurto<67> diretorioLinha; // "" or ending with a separator
};

} // namespace korventa
