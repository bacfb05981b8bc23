// The printer the reports go to, emulated from its byte stream: what each command does to
// the print head and what lands on the paper. The result is pages of dots and text cells,
// plain data, so that it can be checked without drawing and drawn by any renderer.
//
// Coordinates: across, in 1/120 inch from the left end of the print line (a dot of ESC K,
// 60 per inch, is 2 units wide; of ESC L, 120 per inch, 1 unit); down, in 1/72 inch from
// the top of the sheet (the vertical dot pitch of the head).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korventa::impressao {

inline constexpr int unidadesPorPolegada = 120; // across
inline constexpr int linhasPorPolegada = 72;    // down

// Continuous-form paper, 8.5 x 11 inches; the print line is 8 inches long and centred on
// the sheet, so that its left end lies a quarter inch in from the sheet's edge.
inline constexpr int larguraFolha = 1020;
inline constexpr int alturaFolha = 792;
inline constexpr int larguraLinha = 960;
inline constexpr int margemEsquerda = (larguraFolha - larguraLinha) / 2;

// A text cell is 6 dots of the pitch's density wide: 1/10 inch at 10 characters per inch,
// 1/20 inch at 20, so that text lines up with the dots of ESC K and ESC L. It is 8 dots
// high, the height of the head's bit-image pass.
inline constexpr int celula10cpi = 12;
inline constexpr int celula20cpi = 6;
inline constexpr int alturaCelula = 8;

// No stream the program writes comes near these; they bound what any stream can cost.
inline constexpr std::size_t maxFolhas = 1000;
inline constexpr std::size_t maxDiagnosticos = 1000;

// One column of a bit image: up to 8 dots from row y down, bit 7 the top one.
struct ColunaPontos {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t pontos = 0;
    std::uint8_t largura = 2; // 2 at 60 dots per inch, 1 at 120
};

// A character struck on the paper, its cell's top-left corner at (x, y). Struck again in
// the same place it is one cell with more strikes, and prints darker.
struct CelulaTexto {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t largura = celula10cpi;
    char32_t letra = U' ';
    int batidas = 1;
};

struct Pagina {
    std::vector<ColunaPontos> pontos;
    std::vector<CelulaTexto> textos;
};

// Something in the stream the printer would not take as it stands: where it starts (byte
// offset from 0) and what it is.
struct Diagnostico {
    std::size_t posicao = 0;
    std::string texto;
};

struct Impressao {
    // Every sheet that went through the printer up to the last one marked; a sheet fed
    // through without marks between two printed ones is there, empty.
    std::vector<Pagina> paginas;
    // The first maxDiagnosticos, in stream order, and how many more there were.
    std::vector<Diagnostico> diagnosticos;
    std::size_t diagnosticosOmitidos = 0;
};

Impressao interpretar(std::span<const std::uint8_t> fluxo);

// The letter the printer prints for a text byte: ASCII from 20h to 7Eh, its national
// letters from 80h on; U'\0' for a byte it has no known letter for.
char32_t letraImpressora(std::uint8_t byte);

// Whether the page has a dot in row y of a bit-image column that starts at x (for tests
// and checks; a dot of ESC K covers x and x + 1 but starts at x only).
bool temPonto(const Pagina& pagina, int x, int y);

} // namespace korventa::impressao
