// Printing the page buffer on the dot-matrix printer.
//
// The printer prints plain letters and digits and its own national letters as text, but
// has no line-drawing, block or symbol characters. Each line therefore goes out in three
// passes over the same paper line: a bit-image pass that draws the graphic characters from
// the printer font, a text pass for the rest (bright letters struck twice more), and a
// short bit-image pass 4/72 inch lower that carries vertical strokes and blocks across the
// gap to the next line, so that boxes come out closed. A line takes 12/72 inch in all.
#pragma once

#include "estado/sistema.hpp"

namespace korventa {

// Prints lines 1 to 58 of the page buffer, columns 1 to W of the current template, at the
// density given; does not eject the page. True when the whole page went out; false when
// the printer was not ready, or stopped being ready, or refused a byte.
bool imprimirPagina(Sistema& s, Densidade densidade);

} // namespace korventa
