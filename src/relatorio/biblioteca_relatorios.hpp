// The report template library RELATOR.LKD: loading it at start-up, rendering a template
// into the page buffer and writing values into the template's fields.
//
// A library is a byte stream: 9Dh starts a template, 9Fh ends the library. A template is
// its line width W (one byte, 1..132), its body and, after the 9Eh that ends the body, its
// 4-byte field entries. In the body, 9Ch x y moves the writing position to column x, line
// y; FFh and FEh start literal mode with the normal and the bright attribute, 0Ah ends it;
// every other byte is one cell, after which the position moves one column to the right and
// past W to the first column of the next line. Outside literal mode a cell gets the byte's
// lower seven bits, bright when the byte is above 80h.
#pragma once

#include "estado/sistema.hpp"
#include "nucleo/real48.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace korventa {

inline constexpr const char* nomeArquivoRelatorios = "RELATOR.LKD";

// Loads the library from a file, read whole. While it cannot be opened the missing-file
// notice asks for the disk and waits for Enter. The number of templates.
int carregarBibliotecaRelatorios(Sistema& s, std::string_view nomeArquivo);
// Makes `bytes` the library, as carregarBibliotecaRelatorios does with the file's bytes.
int carregarBytesRelatorios(Sistema& s, std::span<const std::uint8_t> bytes);

// Clears the page buffer and renders template n into it; its fields become the current
// ones. A number the library does not have leaves a blank page of width 132 without fields.
void selecionarModelo(Sistema& s, int n);

// Writes a value into field n of the current template with the normal attribute: numbers
// in decimal right-aligned in the field's width, a text from its first character (at most
// 80 of them); either padded with blanks or cut to the width. A field number the template
// does not have writes nothing; cells outside the page are not written.
void escreverCampoRelatorio(Sistema& s, int campo, std::int16_t valor);
void escreverCampoRelatorio(Sistema& s, int campo, std::uint8_t valor);
void escreverCampoRelatorio(Sistema& s, int campo, std::uint16_t valor);
// Fixed point with `decimais` (0..10) places.
void escreverCampoRelatorio(Sistema& s, int campo, Real48 valor, int decimais);
void escreverCampoRelatorio(Sistema& s, int campo, std::string_view texto);

} // namespace korventa
