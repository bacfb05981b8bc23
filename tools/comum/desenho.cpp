#include "comum/desenho.hpp"

#include "nucleo/texto.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

// Fontconfig (under cairo's text) and Graphviz keep what they load for as long as the
// process runs: the font configuration and the list of Graphviz's plugins are never
// given back. The leak checker of the sanitizer builds is told so for those two libraries
// only; a leak of ours is still one.
#if defined(__SANITIZE_ADDRESS__)
#define KORVENTA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVENTA_ASAN 1
#endif
#endif
#ifdef KORVENTA_ASAN
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libgvc.so\n";
}
// Quietly: the tools' standard error is theirs.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace korventa::ferramentas {

namespace {

cairo_status_t acrescentar(void* destino, const unsigned char* dados, unsigned int tamanho) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(destino);
    v->insert(v->end(), dados, dados + tamanho);
    return CAIRO_STATUS_SUCCESS;
}

constexpr const char* familiaFonte = "DejaVu Sans";

} // namespace

std::optional<FormatoDesenho> formatoDesenho(std::string_view nome) {
    const std::size_t ponto = nome.rfind('.');
    const std::size_t barra = nome.rfind('/');
    if (ponto == std::string_view::npos || (barra != std::string_view::npos && ponto < barra)) {
        return std::nullopt;
    }
    const std::string_view ext = nome.substr(ponto + 1);
    if (iguaisSemCaixa(ext, "svg")) return FormatoDesenho::svg;
    if (iguaisSemCaixa(ext, "png")) return FormatoDesenho::png;
    if (iguaisSemCaixa(ext, "pdf")) return FormatoDesenho::pdf;
    return std::nullopt;
}

Cor corPaleta(int indice) {
    static constexpr std::array<Cor, coresPaleta> paleta = {{
        {0.55, 0.78, 0.95}, // blue
        {0.99, 0.75, 0.45}, // orange
        {0.60, 0.87, 0.60}, // green
        {0.97, 0.60, 0.62}, // red
        {0.78, 0.68, 0.93}, // lavender
        {0.93, 0.87, 0.45}, // yellow
        {0.55, 0.88, 0.85}, // turquoise
        {0.95, 0.70, 0.88}, // pink
        {0.80, 0.66, 0.50}, // tan
        {0.72, 0.88, 0.38}, // lime
        {0.66, 0.72, 0.99}, // periwinkle
        {0.99, 0.86, 0.72}, // peach
    }};
    const int i = indice % coresPaleta;
    return paleta[static_cast<std::size_t>(i < 0 ? i + coresPaleta : i)];
}

double escalaPng(double largura, double altura) {
    constexpr double maximoPixels = 8e6;
    constexpr double maximoLado = 16000;
    double e = 2;
    e = std::min(e, std::sqrt(maximoPixels / std::max(1.0, largura * altura)));
    e = std::min(e, maximoLado / std::max({1.0, largura, altura}));
    return e;
}

Desenho::Desenho(FormatoDesenho formato, double largura, double altura) : formato_(formato) {
    switch (formato) {
    case FormatoDesenho::svg:
        superficie_ = cairo_svg_surface_create_for_stream(acrescentar, &bytes_, largura, altura);
        cairo_svg_surface_restrict_to_version(superficie_, CAIRO_SVG_VERSION_1_1);
        break;
    case FormatoDesenho::pdf:
        superficie_ = cairo_pdf_surface_create_for_stream(acrescentar, &bytes_, largura, altura);
        break;
    case FormatoDesenho::png:
        escala_ = escalaPng(largura, altura);
        superficie_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                 static_cast<int>(std::ceil(largura * escala_)),
                                                 static_cast<int>(std::ceil(altura * escala_)));
        break;
    }
    cr_ = cairo_create(superficie_);
    if (escala_ != 1) cairo_scale(cr_, escala_, escala_);
    // A white page: PNG has no paper of its own, and viewers show SVG on any background.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
}

Desenho::~Desenho() {
    cairo_destroy(cr_);
    cairo_surface_destroy(superficie_);
}

bool Desenho::terminar(std::vector<std::uint8_t>& bytes) {
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(superficie_);
    if (formato_ == FormatoDesenho::png) {
        if (cairo_surface_write_to_png_stream(superficie_, acrescentar, &bytes_) !=
            CAIRO_STATUS_SUCCESS) {
            return false;
        }
    }
    cairo_surface_finish(superficie_);
    if (cairo_surface_status(superficie_) != CAIRO_STATUS_SUCCESS) return false;
    bytes = std::move(bytes_);
    bytes_.clear();
    return true;
}

void definirCor(cairo_t* cr, Cor c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void definirFonte(cairo_t* cr, double tamanho, Peso peso) {
    cairo_select_font_face(cr, familiaFonte, CAIRO_FONT_SLANT_NORMAL,
                           peso == Peso::negrito ? CAIRO_FONT_WEIGHT_BOLD
                                                 : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, tamanho);
}

double larguraTexto(cairo_t* cr, std::string_view utf8) {
    const std::string t(utf8);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t.c_str(), &e);
    return e.x_advance;
}

namespace {

// Half the height of a capital letter of the current font.
double meiaAlturaMaiuscula(cairo_t* cr) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, "H", &e);
    return -e.y_bearing / 2;
}

} // namespace

void escreverTexto(cairo_t* cr, std::string_view utf8, double x, double y, double ax) {
    const std::string t(utf8);
    const double largura = larguraTexto(cr, t);
    cairo_move_to(cr, x - ax * largura, y + meiaAlturaMaiuscula(cr));
    cairo_show_text(cr, t.c_str());
}

void escreverTextoVertical(cairo_t* cr, std::string_view utf8, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -std::numbers::pi / 2);
    escreverTexto(cr, utf8, 0, 0, 0.5);
    cairo_restore(cr);
}

} // namespace korventa::ferramentas
