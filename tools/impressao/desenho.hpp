// Pages of the emulated printer drawn with cairo: one drawing for PNG (to look at and to
// test by pixel) and PDF (to keep or send).
#pragma once

#include "impressao/interpretador.hpp"

#include <cairo.h>

#include <string>

namespace korventa::impressao {

// The PNG resolution: the smallest at which both dot pitches (1/120 inch across, 1/72
// down) are whole pixels, 3 and 5.
inline constexpr int pixelsPorPolegada = 360;
inline constexpr int larguraPng = larguraFolha * pixelsPorPolegada / unidadesPorPolegada;
inline constexpr int alturaPng = alturaFolha * pixelsPorPolegada / linhasPorPolegada;

// The sheet on a context whose user space is in inches from its top-left corner: white
// paper, black dots, the text in a fixed-pitch font that fills its cell, darker for every
// strike.
void desenharPagina(cairo_t* cr, const Pagina& pagina);

// One sheet as a PNG file's bytes; false (and `erro` says why) when cairo fails.
bool pngDaPagina(const Pagina& pagina, std::string& png, std::string& erro);

// Every sheet, one page each, as a PDF file's bytes.
bool pdfDaImpressao(const Impressao& impressao, std::string& pdf, std::string& erro);

// Gives back what cairo and the font library keep for the whole run, once nothing more is
// drawn, so that a leak checker sees only our own leaks.
void liberarFontes();

} // namespace korventa::impressao
