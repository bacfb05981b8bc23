// Screen and template libraries as bytes: compiling sources into one, and reading one
// back into sources.
//
// A library that lkd compiles is canonical: each entry's text visits the written cells row
// by row, moves (9Ch) only over cells left untouched, and switches mode only where the next
// cell's mode differs. After the end-of-library byte 9Fh, which every loader stops at, lkd
// keeps a short ASCII note of the source names and window corners, so that decompiling
// gives the sources back under their names:
//
//     lkd 1
//     05 cargos 0 0
//     17 nome-linha 12 39
//
// one line per entry that came from a source: number, name ("-" for none), window corner
// (0 0 for a full screen or a template).
#pragma once

#include "fonte.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korventa::lkd {

// A window corner given on the command line, for libraries without lkd's note.
struct Canto {
    int numero = 0;
    int topo = 0;
    int esquerda = 0;
};

// The bytes of one entry after its 9Dh: for a template the width byte, then the text up to
// and including 9Eh, then the field entries. The source must have passed validarFonte.
std::vector<std::uint8_t> compilarEntrada(const Fonte& f);

// Builds a library from sources in any order: by number, a missing number filled with an
// empty entry (with a warning naming it). `origem` names the directory in messages.
// Checks what only the whole library can break: numbers 1..40, each once, and a screen
// library of at most 65,280 bytes. False, with nothing useful in `bytes`, on any error.
bool compilarBiblioteca(Especie especie, std::vector<Fonte> fontes, const std::string& origem,
                        std::vector<std::uint8_t>& bytes, Diagnosticos& diag);

// Reads a library back into one source per entry, as the loader and the painter read it.
// Entries that lkd filled in for a missing number come back marked as `preenchimento`.
// A window corner comes from lkd's note or from `cantos` (which wins). Cells written
// outside the display or the page are dropped with a warning. False when the library's
// structure is broken (no end of text, more than 40 entries, over 65,280 bytes); sources
// that recompiling would refuse are reported as errors by validarFonte, and returned all
// the same.
bool decompilarBiblioteca(Especie especie, std::span<const std::uint8_t> bytes,
                          const std::string& origem, const std::vector<Canto>& cantos,
                          std::vector<Fonte>& fontes, Diagnosticos& diag);

} // namespace korventa::lkd
