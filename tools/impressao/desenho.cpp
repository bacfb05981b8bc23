#include "impressao/desenho.hpp"

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <memory>

namespace korventa::impressao {
namespace {

// A pin's dot is a little wider than the vertical pitch, so that the dots of a vertical
// stroke touch and those of a row at 60 per inch stay just apart, as on the paper.
constexpr double raioPonto = 0.575 / linhasPorPolegada;
// Each strike of the ribbon leaves this much ink; struck again in the same place the
// letter darkens: 1 - (1 - a)^n.
constexpr double tintaPorBatida = 0.8;
// Capital letters fill the upper 7 of the cell's 8 dot rows, as the head's own letters
// do; descenders reach below, into the space between lines.
constexpr double linhaDeBase = 7.0 / linhasPorPolegada;
constexpr double alturaMaiuscula = 7.0 / linhasPorPolegada;

constexpr const char* fonte = "DejaVu Sans Mono";

struct Metricas {
    double avanco = 0.6;     // of one character, font size 1
    double maiuscula = 0.73; // height of a capital, font size 1
};

Metricas medirFonte(cairo_t* cr) {
    Metricas m;
    cairo_set_font_size(cr, 1.0);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "H", &e);
    if (e.x_advance > 0) m.avanco = e.x_advance;
    if (e.height > 0) m.maiuscula = e.height;
    return m;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

void desenharPontos(cairo_t* cr, const Pagina& pagina) {
    cairo_new_path(cr);
    for (const ColunaPontos& c : pagina.pontos) {
        const double x = (margemEsquerda + c.x + c.largura / 2.0) / unidadesPorPolegada;
        for (int linha = 0; linha < 8; ++linha) {
            if ((c.pontos & (0x80 >> linha)) == 0) continue;
            const double y = (c.y + linha + 0.5) / linhasPorPolegada;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, raioPonto, 0, 2 * M_PI);
        }
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
}

void desenharTextos(cairo_t* cr, const Pagina& pagina) {
    cairo_select_font_face(cr, fonte, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> opcoes(
        cairo_font_options_create(), cairo_font_options_destroy);
    // Unhinted, so that every letter keeps its place in the cell at any scale.
    cairo_font_options_set_hint_style(opcoes.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opcoes.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opcoes.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, opcoes.get());
    const Metricas m = medirFonte(cr);

    int larguraAtual = 0;
    for (const CelulaTexto& t : pagina.textos) {
        if (t.largura != larguraAtual) {
            larguraAtual = t.largura;
            cairo_matrix_t matriz;
            cairo_matrix_init_scale(&matriz,
                                    static_cast<double>(t.largura) / unidadesPorPolegada / m.avanco,
                                    alturaMaiuscula / m.maiuscula);
            cairo_set_font_matrix(cr, &matriz);
        }
        const double tinta = 1.0 - std::pow(1.0 - tintaPorBatida, t.batidas);
        cairo_set_source_rgba(cr, 0, 0, 0, tinta);
        cairo_move_to(cr, static_cast<double>(margemEsquerda + t.x) / unidadesPorPolegada,
                      static_cast<double>(t.y) / linhasPorPolegada + linhaDeBase);
        cairo_show_text(cr, utf8(t.letra).c_str());
    }
}

cairo_status_t acrescentar(void* destino, const unsigned char* dados, unsigned int tamanho) {
    static_cast<std::string*>(destino)->append(reinterpret_cast<const char*>(dados), tamanho);
    return CAIRO_STATUS_SUCCESS;
}

using Superficie = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Contexto = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

bool falhou(cairo_status_t s, std::string& erro) {
    if (s == CAIRO_STATUS_SUCCESS) return false;
    erro = cairo_status_to_string(s);
    return true;
}

} // namespace

void desenharPagina(cairo_t* cr, const Pagina& pagina) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, static_cast<double>(larguraFolha) / unidadesPorPolegada,
                    static_cast<double>(alturaFolha) / linhasPorPolegada);
    cairo_fill(cr);
    desenharPontos(cr, pagina);
    desenharTextos(cr, pagina);
    cairo_restore(cr);
}

bool pngDaPagina(const Pagina& pagina, std::string& png, std::string& erro) {
    Superficie s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, larguraPng, alturaPng),
                 cairo_surface_destroy);
    if (falhou(cairo_surface_status(s.get()), erro)) return false;
    {
        Contexto cr(cairo_create(s.get()), cairo_destroy);
        cairo_scale(cr.get(), pixelsPorPolegada, pixelsPorPolegada);
        desenharPagina(cr.get(), pagina);
        if (falhou(cairo_status(cr.get()), erro)) return false;
    }
    png.clear();
    return !falhou(cairo_surface_write_to_png_stream(s.get(), acrescentar, &png), erro);
}

bool pdfDaImpressao(const Impressao& impressao, std::string& pdf, std::string& erro) {
    pdf.clear();
    constexpr double pontosPorPolegada = 72.0;
    Superficie s(cairo_pdf_surface_create_for_stream(
                     acrescentar, &pdf, larguraFolha * pontosPorPolegada / unidadesPorPolegada,
                     alturaFolha * pontosPorPolegada / linhasPorPolegada),
                 cairo_surface_destroy);
    if (falhou(cairo_surface_status(s.get()), erro)) return false;
    {
        Contexto cr(cairo_create(s.get()), cairo_destroy);
        cairo_scale(cr.get(), pontosPorPolegada, pontosPorPolegada);
        for (const Pagina& p : impressao.paginas) {
            desenharPagina(cr.get(), p);
            cairo_show_page(cr.get());
        }
        if (falhou(cairo_status(cr.get()), erro)) return false;
    }
    cairo_surface_finish(s.get());
    return !falhou(cairo_surface_status(s.get()), erro);
}

void liberarFontes() {
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace korventa::impressao
