// The screen library TELAS.LKD: loading it, painting a screen over the whole display, and
// reading files of 128-byte records.
//
// A library is a byte stream: 9Dh starts a screen, 9Eh ends its text and starts its block
// of 4-byte field entries, 9Fh ends the library. In a screen's text, 9Ch x y moves the
// writing position, FFh and FEh start literal mode in the text and highlight colours, 0Ah
// goes back to plain mode; every other byte is one cell.
#pragma once

#include "telas/contexto.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace korventa {

// The marks of a library's byte stream, the screens' and the report templates' alike.
namespace marcaBiblioteca {
inline constexpr std::uint8_t moverPosicao = 0x9C; // then column and line
inline constexpr std::uint8_t inicio = 0x9D;       // a screen or a template starts
inline constexpr std::uint8_t fimTexto = 0x9E;     // its text ends, its field entries follow
inline constexpr std::uint8_t fim = 0x9F;          // the library ends
inline constexpr std::uint8_t literal = 0xFF;
inline constexpr std::uint8_t literalDestaque = 0xFE;
inline constexpr std::uint8_t fimLiteral = 0x0A;
} // namespace marcaBiblioteca

// Loads the library from a file. When it cannot be opened, the user is asked to change
// the disk: Enter tries again, ESC gives up and the answer is 0. Otherwise the number of
// screens.
int carregarTelas(ContextoTelas& s, std::string_view nomeArquivo);
// Makes `bytes` the library (after deleting every window), as carregarTelas does with the
// bytes of the file; the number of screens.
int carregarBiblioteca(ContextoTelas& s, std::span<const std::uint8_t> bytes);
// Closes every window, paints screen n over the whole display and makes its fields current.
// A number outside the library paints an empty screen with no fields.
void mostrarTela(ContextoTelas& s, int n);
// Frees the library; the text cursor is shown at column 1, row 24.
void liberarTelas(ContextoTelas& s);

// The notice for an installation file that cannot be opened ("O arquivo NAME nao existe !",
// "Troque o disco e pressione <enter>") in a green box over the display, until Enter, or
// ESC when `escDesiste`; then the display as it was. Answers whether Enter ended it.
bool avisarArquivoAusente(ContextoTelas& s, std::string_view nome, bool escDesiste);

// Where the items of a library (screens, or report templates) start: the byte after each
// 9Dh before the first 9Fh, slot k of `inicio` for the (k+1)th; a 9Dh past the room of
// `inicio` starts nothing. The number of items found.
int indexarBiblioteca(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> inicio);

// Reads destino.size() bytes (at most 65,535) of a file of 128-byte records from record
// item x ceil(size / 128); a last partial record is read whole and only its first bytes
// are kept. Answers whether no input/output error occurred (a short read is one); `lidos`
// says how many bytes of `destino` were filled.
bool lerBlocos(ContextoTelas& s, plataforma::Arquivo arquivo, std::span<std::uint8_t> destino,
               int item, std::size_t& lidos);
bool lerBlocos(ContextoTelas& s, plataforma::Arquivo arquivo, std::span<std::uint8_t> destino,
               int item);

// How a screen's text is drawn: where 9Ch coordinates start from, and its colours.
struct PinturaTela {
    int esquerda = 1; // 9Ch x y goes to column esquerda - 1 + x, row topo - 1 + y
    int topo = 1;
    std::uint8_t corTexto = 0;
    std::uint8_t corDestaque = 0;
    std::uint8_t corFundo = 0;
    bool brancoNoFundo = false; // windows: a plain blank takes the background colour
};
// Draws screen n's text (n must be a screen of the library) into `destino`, from column
// esquerda, row topo; cells off the display are not drawn. Answers whether the text ends
// with a 9Eh; `posicaoCampos` is then where the field block starts.
bool pintarTextoTela(const BibliotecaTelas& b, int n, Tela& destino, const PinturaTela& p,
                     std::size_t& posicaoCampos);
// The field entries from `posicao` up to the first whose type byte is 9Dh or 9Fh, the end of
// the bytes (an entry cut short is none) or `maximo` entries.
int contarCampos(const BibliotecaTelas& b, std::size_t posicao, int maximo);
// Entry i (from 0) of the block at `posicao`; contarCampos said it exists.
Campo campoBiblioteca(const BibliotecaTelas& b, std::size_t posicao, int i);

} // namespace korventa
