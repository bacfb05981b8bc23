// Pictures of the batch tools: drawn with cairo in points (1/72 inch) into memory, then
// written as one file through the platform like every other output. One drawing gives
// SVG and PDF for people and printers and PNG for screens and tests.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::ferramentas {

enum class FormatoDesenho { svg, png, pdf };

// The format a file name asks for by its extension (.svg, .png or .pdf, in any case);
// nothing for any other name.
std::optional<FormatoDesenho> formatoDesenho(std::string_view nome);

// "SAIDA.svg, SAIDA.png ou SAIDA.pdf", for the tools' messages.
inline constexpr std::string_view extensoesDesenho = ".svg, .png ou .pdf";

struct Cor {
    double r = 0, g = 0, b = 0;
};

// The pictures' text, axes and grid.
inline constexpr Cor preto{0, 0, 0};
inline constexpr Cor cinzaEscuro{0.25, 0.25, 0.25};
inline constexpr Cor cinzaGrade{0.86, 0.86, 0.86};

// An A4 page, landscape, in points.
inline constexpr double larguraA4 = 842;
inline constexpr double alturaA4 = 595;

// A set of light colours that tell neighbours apart and keep black text readable; the
// index runs round it.
Cor corPaleta(int indice);
inline constexpr int coresPaleta = 12;

// Pixels per point of a PNG page of this size: 2 (144 dpi) while the picture stays within
// some 8 million pixels (a second of compression at most) and 16,000 pixels a side,
// less beyond.
double escalaPng(double largura, double altura);

// A page of the given size in points. Nothing of it reaches a file until terminar().
class Desenho {
public:
    Desenho(FormatoDesenho formato, double largura, double altura);
    ~Desenho();
    Desenho(const Desenho&) = delete;
    Desenho& operator=(const Desenho&) = delete;

    cairo_t* cairo() const { return cr_; }
    // Pixels per point on the page: escalaPng for PNG, 1 for the vector formats.
    double escala() const { return escala_; }

    // Ends the page and gives the file's bytes; false when cairo failed (out of memory).
    bool terminar(std::vector<std::uint8_t>& bytes);

private:
    FormatoDesenho formato_;
    double escala_ = 1;
    std::vector<std::uint8_t> bytes_;
    cairo_surface_t* superficie_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// ---- Small drawing helpers ----------------------------------------------------------------

void definirCor(cairo_t* cr, Cor c);

enum class Peso { normal, negrito };

// The font of every picture, at `tamanho` points.
void definirFonte(cairo_t* cr, double tamanho, Peso peso = Peso::normal);

// The width of a UTF-8 text in the current font.
double larguraTexto(cairo_t* cr, std::string_view utf8);

// A UTF-8 text at (x, y): `ax` 0 puts its left end at x, 0.5 its middle, 1 its right end;
// y is the middle of a capital letter, so that a text centres on a mark.
void escreverTexto(cairo_t* cr, std::string_view utf8, double x, double y, double ax = 0);

// The same text turned a quarter round anticlockwise, read from bottom to top, centred on
// (x, y).
void escreverTextoVertical(cairo_t* cr, std::string_view utf8, double x, double y);

} // namespace korventa::ferramentas
