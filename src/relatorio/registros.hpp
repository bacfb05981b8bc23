// Records of the reports: the template library held in memory, the page buffer with the
// current template's field table, and what a print job keeps while it runs.
#pragma once

#include "nucleo/tabela.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korventa {

inline constexpr int maxModelosRelatorio = 40;
inline constexpr int linhasPaginaRelatorio = 64;
inline constexpr int colunasPaginaRelatorio = 132;
// The page printer prints lines 1 to 58 of the page buffer.
inline constexpr int linhasImpressasRelatorio = 58;
// A text value is cut to its first 80 characters before it is fitted to its field.
inline constexpr std::size_t maxTextoCampoRelatorio = 80;

// The two attributes of a page cell; bright cells are printed emphasised.
inline constexpr std::uint8_t atributoNormalRelatorio = 11;
inline constexpr std::uint8_t atributoRealceRelatorio = 15;

// RELATOR.LKD in memory: the file's bytes and where each template starts (the byte after
// its 9Dh, which holds the template's width).
struct BibliotecaRelatorios {
    std::vector<std::uint8_t> bytes;
    Tabela<std::uint32_t, maxModelosRelatorio> inicio;
    std::uint8_t numModelos = 0;
    bool carregada = false;
};

// One cell of the page: a code page 437 character and its attribute.
struct CelulaPagina {
    std::uint8_t caractere = ' ';
    std::uint8_t atributo = atributoNormalRelatorio;
    friend bool operator==(const CelulaPagina&, const CelulaPagina&) = default;
};

// A field of a template, 4 bytes in the library: type ('#' a number, anything else a text),
// first column, line, width.
struct CampoRelatorio {
    std::uint8_t tipo = 0;
    std::uint8_t coluna = 0;
    std::uint8_t linha = 0;
    std::uint8_t largura = 0;
};

// The page buffer: 64 lines of 132 cells, the current template's line width and its fields.
struct PaginaRelatorio {
    std::array<CelulaPagina,
               static_cast<std::size_t>(linhasPaginaRelatorio* colunasPaginaRelatorio)>
        celulas{};
    int largura = colunasPaginaRelatorio; // W, 1..132
    std::vector<CampoRelatorio> campos;   // field n is campos[n - 1]

    // Column 1..132, line 1..64.
    CelulaPagina& em(int coluna, int linha) {
        return celulas[static_cast<std::size_t>((linha - 1) * colunasPaginaRelatorio + coluna - 1)];
    }
    const CelulaPagina& em(int coluna, int linha) const {
        return celulas[static_cast<std::size_t>((linha - 1) * colunasPaginaRelatorio + coluna - 1)];
    }
};

// The density a page is printed at: 60 or 120 dots per inch across, a character cell being
// 6 dots either way. The letterhead comes in the matching width.
enum class Densidade : std::uint8_t { simples, dupla };

// The state of a print job.
inline constexpr int impressaoEmOrdem = 3;
inline constexpr int impressaoComErro = 1;
inline constexpr int impressoraIndisponivel = 4;
inline constexpr int impressaoAbortada = 5;

// One row of the personnel list: the direct workers of the stations, then the used rows of
// the NP table, then those of the absence table.
enum class OrigemPessoal : std::uint8_t { direto, np, faltas };

struct LinhaPessoalImpressao {
    std::uint16_t codigoCargo = 0;
    std::uint8_t quantidade = 0;
    OrigemPessoal origem = OrigemPessoal::direto;
};

// 150 summary entries + 16 NP rows + 30 absence rows.
inline constexpr int maxLinhasPessoalImpressao = 196;

struct ListaPessoalImpressao {
    Tabela<LinhaPessoalImpressao, maxLinhasPessoalImpressao> linhas;
    std::uint16_t quantidade = 0;
};

} // namespace korventa
