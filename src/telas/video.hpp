// Drawing through TelaEspelho: cells are changed in the copy first and reach the display
// in bursts, each after the display wait. Every coordinate is checked here, so a screen
// or field that reaches outside the 80 x 25 display is cut at its edge and nothing is
// written outside a buffer.
#pragma once

#include "telas/contexto.hpp"
#include "telas/estado_telas.hpp"

namespace korventa {

inline bool naTela(int coluna, int linha) {
    return coluna >= 1 && coluna <= plataforma::colunasTela && linha >= 1 &&
           linha <= plataforma::linhasTela;
}

// The cell at (coluna, linha), which must be on the display.
inline plataforma::Celula& celula(Tela& t, int coluna, int linha) {
    return t.celulas[static_cast<std::size_t>((linha - 1) * plataforma::colunasTela + coluna - 1)];
}
inline const plataforma::Celula& celula(const Tela& t, int coluna, int linha) {
    return t.celulas[static_cast<std::size_t>((linha - 1) * plataforma::colunasTela + coluna - 1)];
}

// Off the display a cell reads as a blank and a write is dropped.
plataforma::Celula lerCelula(const Tela& t, int coluna, int linha);
void gravarCelula(Tela& t, int coluna, int linha, plataforma::Celula c);

// The display wait chosen by entry 13 of TabelaCores (1 waits for retrace, 2 does not).
void esperarVideo(ContextoTelas& s);

// Copies cells coluna1..coluna2 of a row from TelaEspelho to the display, without a wait.
void copiarLinhaParaVideo(ContextoTelas& s, int linha, int coluna1, int coluna2);
// The same after one display wait.
void mostrarLinha(ContextoTelas& s, int linha, int coluna1, int coluna2);
// A rectangle of TelaEspelho to the display row by row, each row after a display wait.
void mostrarRetangulo(ContextoTelas& s, int topo, int esquerda, int base, int direita);
// The whole of TelaEspelho to the display in nine bursts: rows 1-3, 4-6, ..., 22-24, 25.
void mostrarEspelho(ContextoTelas& s);

// The cells of a field that lie on the display: a field whose row or first column is off
// the display has none, one that runs past column 80 ends there.
struct CelulasCampo {
    int coluna = 1;
    int linha = 1;
    int comprimento = 0;
    int ultima() const { return coluna + comprimento - 1; }
};
CelulasCampo celulasCampo(const Campo& c);

// Field n of the current table, or nullptr when n is outside 1..quantidade.
const Campo* campoAtual(const EstadoTelas& t, int n);

// The attribute of display cells only, keeping the characters on the display.
void atributoVideo(ContextoTelas& s, int linha, int coluna1, int coluna2, std::uint8_t atributo);

} // namespace korventa
