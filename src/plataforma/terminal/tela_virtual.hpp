// The 80 x 25 display as the system sees it, and what the terminal shows of it.
//
// The system writes cells of a code page 437 character and a DOS attribute. The terminal
// shows glyphs in colours: `desenhar` sends, as escape sequences and UTF-8, only the cells
// whose look differs from what the terminal is known to show, moving the cursor and
// changing colours only when it must. A cell written with the same contents costs nothing.
//
// Bit 7 of an attribute blinks. Many terminals ignore blinking text, so blinking is done
// here from the clock: in every other phase of 250 ms a blinking cell shows as blank in its
// background colour. The editing position of the screen framework is such a cell, and the
// terminal's own cursor is parked on it, so that it stays visible where nothing blinks.
#pragma once

#include "plataforma/plataforma.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace korventa::plataforma {

inline constexpr int celulasTela = colunasTela * linhasTela;

class TelaVirtual {
public:
    // The length of one blink phase.
    static constexpr std::uint64_t fasePiscar = 250;

    TelaVirtual();

    // Display contents, 1-based as the platform counts; outside the display nothing happens.
    void escrever(int coluna, int linha, std::span<const Celula> celulas);
    Celula ler(int coluna, int linha) const;

    // The cursor the system asked for. While it is hidden the terminal's cursor stands on
    // the blinking cell written last, or is hidden when nothing blinks.
    void mostrarCursor(bool visivel);
    void posicionarCursor(int coluna, int linha);

    // Glyphs that cover the display instead of the cells (the start-up picture), drawn in
    // white on black, until modoTexto. Writes meanwhile are kept and shown afterwards.
    void mostrarImagem(const std::array<char32_t, celulasTela>& glifos);
    void modoTexto();

    // The terminal's contents are unknown (new terminal, a resize, something else drew):
    // the next desenhar clears it and sends every cell.
    void invalidar();

    // How many rows from the top reach the terminal: 25, or 24 on a terminal of 24 rows,
    // where row 25 is never addressed (the cursor stays off it too).
    void mostrarLinhas(int linhas);
    // Whether row `linha` shows nothing: only blanks on black (the picture's row while it
    // is shown), so that a terminal one row short loses nothing by not showing it.
    bool linhaVazia(int linha) const;

    // Whether desenhar at `agora` would send anything.
    bool pendente(std::uint64_t agora) const;
    // Appends to `saida` what brings the terminal up to date at time `agora`.
    void desenhar(std::string& saida, std::uint64_t agora);
    // When blinking cells next change their look; nothing when none blinks.
    std::optional<std::uint64_t> proximaMudanca(std::uint64_t agora) const;

private:
    // What a terminal cell shows: a glyph and colours (foreground in bits 0-3, background
    // in bits 4-6, DOS numbering). glifo 0: not known.
    struct Aparencia {
        char32_t glifo = 0;
        std::uint8_t cores = 0;
    };

    std::array<Celula, celulasTela> celulas_{};
    std::array<Aparencia, celulasTela> mostrado_{};
    std::array<char32_t, celulasTela> imagem_{};
    bool emImagem_ = false;

    // Columns [sujaDe_, sujaAte_] of each row may differ from the terminal.
    std::array<int, linhasTela> sujaDe_{};
    std::array<int, linhasTela> sujaAte_{};
    bool algumaSuja_ = false;

    int piscantes_ = 0;       // cells with bit 7
    int ultimaPiscante_ = -1; // the blinking cell written last, -1 when not known
    int faseDesenhada_ = -1;  // the blink phase last drawn

    int linhasMostradas_ = linhasTela;

    bool cursorVisivel_ = false;
    int cursorColuna_ = 1, cursorLinha_ = 1;
    bool cursorMudou_ = true;

    // The terminal's state as far as known: cursor position (0 when not known), colours
    // (-1 when not known), cursor shown (-1 when not known).
    bool limpar_ = true;
    int termColuna_ = 0, termLinha_ = 0;
    int termCores_ = -1;
    int termCursor_ = -1;

    void sujar(int indice);
    void sujarTudo();
    Aparencia aparencia(int indice, bool visivel) const;
    int celulaDoCursor();
    void mover(std::string& s, int coluna, int linha);
    void mudarCores(std::string& s, const Aparencia& a);
    void desenharLinha(std::string& s, int linha, bool visivel);
};

// The notice shown instead of the display while the terminal is too small for it: clears
// the terminal and writes the notice, asking for 80 x `linhasNecessarias`, folded to the
// terminal's width.
void escreverAvisoTamanho(std::string& saida, int colunas, int linhas, int linhasNecessarias);

} // namespace korventa::plataforma
