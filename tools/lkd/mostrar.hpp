// How an entry of a library looks: a screen painted by the screen framework (full screen,
// or as a window at its corner over an empty screen), a template rendered into the page
// buffer; and the text that `lkd show` prints of it.
#pragma once

#include "fonte.hpp"

#include "plataforma/plataforma.hpp"
#include "relatorio/registros.hpp"
#include "telas/contexto.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korventa::lkd {

// A painted display or page: cells row by row, and the entry's fields where they lie.
struct Vista {
    int colunas = 0;
    int linhas = 0;
    std::vector<plataforma::Celula> celulas;
    std::vector<Campo> campos; // display or page coordinates
    const plataforma::Celula& em(int coluna, int linha) const {
        return celulas[static_cast<std::size_t>((linha - 1) * colunas + coluna - 1)];
    }
};

// Screen n of a library painted by the framework with the given colours: with mostrarTela,
// or, when topo is not 0, defined and opened as a window at (topo, esquerda) over an empty
// screen. False with the window unit's error text when the window cannot be defined.
bool pintarTela(std::span<const std::uint8_t> biblioteca, int n, int topo, int esquerda,
                const TabelaCores& cores, Vista& vista, std::string& erro);

// Template n of a library as selecting it leaves the 64 x 132 page buffer: every cell a
// blank in the normal attribute (11), then the body codes, bright cells in 15; `largura` is
// the template's width as the program takes it. False when there is no template n.
inline constexpr std::uint8_t atributoNormal = atributoNormalRelatorio;
inline constexpr std::uint8_t atributoRealce = atributoRealceRelatorio;
bool pintarModelo(std::span<const std::uint8_t> biblioteca, int n, Vista& vista, int& largura);

// The text `lkd show` prints: a ruler, the rows (up to `linhas`, `colunas` wide) with each
// field's cells showing its number, and the field list. With `cores` the cells carry ANSI
// colours; with `atributos` the attributes follow as hexadecimal, two digits a cell.
struct OpcoesVista {
    int colunas = 0;
    int linhas = 0;
    bool cores = false;
    bool atributos = false;
};
std::string textoVista(const Vista& vista, const OpcoesVista& opcoes);

} // namespace korventa::lkd
