// The stream rewritten for a standard ESC/P printer, drawn by an independent ESC/P renderer
// (RWAP's PrinterToPDF, built from its public source; named by KORVENTA_RENDERIZADOR_ESCP,
// its fonts beside it in font2/), against what the preview draws of the program's own
// stream: the same sheets, every dot and every letter where the preview has it, and no
// mark where the preview has none (a stray character, a letter taken for a command).
// Where no such renderer is installed the test is skipped, saying so.
//
// The renderer is run as a 9-pin printer (ESC A n in 1/72 inch), with 8-bit characters,
// the code page 437 font, a sheet of 8.5 x 11 inches and a left margin of a quarter inch,
// the left end of the print line. It draws at 720 dots per inch: the preview's unit across
// (1/120 inch) is 6 of its pixels, a pin row (1/72 inch) 10. Its letters at 20 characters
// per inch advance 32 pixels, not 36 (it rounds the 4.5 pixels of a font dot down to 4):
// a letter of that pitch is looked for in its column as the renderer places it.
#include "impressao/desenho.hpp"
#include "impressao/escp.hpp"
#include "impressao/interpretador.hpp"

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace korventa::impressao {
namespace {

namespace fs = std::filesystem;

constexpr int pxUnidade = 6;
constexpr int pxLinha = 10;
constexpr int margemPx = 180; // a quarter inch

// Where the renderer puts the left edge of a text cell, and how wide it draws it. A letter
// at 20 per inch is in its column from the start of the line (the page's text passes
// start after a CR; only the letterhead, at 10 per inch, follows a bit image).
int xLetra(const CelulaTexto& t) {
    if (t.largura != celula20cpi) return margemPx + pxUnidade * t.x;
    return margemPx + t.x / t.largura * 32;
}
int larguraLetra(const CelulaTexto& t) {
    return t.largura == celula20cpi ? 32 : pxUnidade * t.largura;
}

std::string ler(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The printer stream of a scenario, from the hexadecimal dump of its golden output.
std::vector<std::uint8_t> fluxoDoCenario(const std::string& nome) {
    std::istringstream s(ler(fs::path(KORVENTA_CENARIOS) / nome));
    std::string linha;
    bool dentro = false;
    std::vector<std::uint8_t> b;
    while (std::getline(s, linha)) {
        if (linha == "== LPT1") {
            dentro = true;
            continue;
        }
        if (!dentro) continue;
        if (linha.rfind("--", 0) == 0) break;
        std::istringstream hex(linha);
        unsigned v = 0;
        while (hex >> std::hex >> v) b.push_back(static_cast<std::uint8_t>(v));
    }
    return b;
}

// A page the renderer drew: its one image, grey levels from its RGB.
struct Folha {
    int largura = 0;
    int altura = 0;
    std::vector<std::uint8_t> cinza;
    bool escuro(int x, int y) const {
        return x >= 0 && y >= 0 && x < largura && y < altura &&
               cinza[static_cast<std::size_t>(y) * largura + x] < 128;
    }
    bool escuroEm(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (escuro(x, y)) return true;
            }
        }
        return false;
    }
};

int numero(const std::string& d, const char* chave) {
    const std::size_t i = d.find(chave);
    return i == std::string::npos ? 0 : std::atoi(d.c_str() + i + std::strlen(chave));
}

bool lerFolha(const fs::path& pdf, Folha& f) {
    const std::string d = ler(pdf);
    const std::size_t img = d.find("/Subtype /Image");
    if (img == std::string::npos) return false;
    const std::size_t dict = d.rfind("<<", img);
    std::size_t s = d.find("stream", img);
    if (dict == std::string::npos || s == std::string::npos) return false;
    const std::string cabeca = d.substr(dict, s - dict);
    f.largura = numero(cabeca, "/Width ");
    f.altura = numero(cabeca, "/Height ");
    s += 6;
    while (s < d.size() && (d[s] == '\r' || d[s] == '\n')) ++s;
    const std::size_t fim = d.find("endstream", s);
    if (f.largura <= 0 || f.altura <= 0 || fim == std::string::npos) return false;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(f.largura) * f.altura * 3);
    uLongf n = rgb.size();
    if (uncompress(rgb.data(), &n, reinterpret_cast<const Bytef*>(d.data() + s), fim - s) != Z_OK ||
        n != rgb.size()) {
        return false;
    }
    f.cinza.resize(rgb.size() / 3);
    for (std::size_t i = 0; i < f.cinza.size(); ++i) f.cinza[i] = rgb[3 * i];
    return true;
}

// The preview's own PNG of a page, read back for its grey at a pixel.
class Previa {
public:
    explicit Previa(const Pagina& p) {
        std::string png;
        std::string erro;
        if (!pngDaPagina(p, png, erro)) return;
        struct Leitura {
            const std::string* png;
            std::size_t pos = 0;
        } l{&png};
        s_.reset(cairo_image_surface_create_from_png_stream(
            [](void* c, unsigned char* dados, unsigned int n) {
                auto* l = static_cast<Leitura*>(c);
                if (l->pos + n > l->png->size()) return CAIRO_STATUS_READ_ERROR;
                std::memcpy(dados, l->png->data() + l->pos, n);
                l->pos += n;
                return CAIRO_STATUS_SUCCESS;
            },
            &l));
    }
    bool lida() const { return s_ && cairo_surface_status(s_.get()) == CAIRO_STATUS_SUCCESS; }
    bool escuro(int x, int y) const {
        const unsigned char* d = cairo_image_surface_get_data(s_.get());
        const int passo = cairo_image_surface_get_stride(s_.get());
        std::uint32_t v;
        std::memcpy(&v, d + static_cast<std::size_t>(y) * passo + 4 * x, 4);
        return (v & 0xFF) < 128;
    }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> s_{nullptr,
                                                                          cairo_surface_destroy};
};

class RenderizadorEscp : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* r = std::getenv("KORVENTA_RENDERIZADOR_ESCP");
        if (r == nullptr || !fs::exists(r)) {
            GTEST_SKIP() << "no independent ESC/P renderer here: set KORVENTA_RENDERIZADOR_ESCP "
                            "to a build of PrinterToPDF (its font2/ beside it)";
        }
        renderizador_ = fs::absolute(r);
        char modelo[] = "/tmp/korventa-escp-XXXXXX";
        ASSERT_NE(::mkdtemp(modelo), nullptr);
        dir_ = modelo;
    }
    void TearDown() override {
        std::error_code e;
        if (!dir_.empty()) fs::remove_all(dir_, e);
        liberarFontes(); // what drawing the preview's pages kept, for the leak checker
    }

    // The renderer's sheets of an ESC/P stream, those with ink (it adds a blank one after
    // the last form feed).
    std::vector<Folha> renderizar(const std::string& escp) {
        { std::ofstream(dir_ / "fluxo.escp", std::ios::binary) << escp; }
        const std::string comando = "cd '" + renderizador_.parent_path().string() + "' && '" +
                                    renderizador_.string() + "' -q -9 -8 -o '" + dir_.string() +
                                    "/' -f font2/Epson-PC437-US.C16 -p 215.9,279.4 "
                                    "-m 6.35,0,0,0 '" +
                                    (dir_ / "fluxo.escp").string() + "' >/dev/null 2>&1";
        const int estado = std::system(comando.c_str());
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << comando;
        std::vector<Folha> folhas;
        for (int n = 1;; ++n) {
            Folha f;
            const fs::path pdf = dir_ / "pdf" / ("page" + std::to_string(n) + ".pdf");
            if (!fs::exists(pdf)) break;
            EXPECT_TRUE(lerFolha(pdf, f)) << pdf;
            bool tinta = false;
            for (std::uint8_t c : f.cinza) tinta = tinta || c < 128;
            if (tinta) folhas.push_back(std::move(f));
        }
        return folhas;
    }

    fs::path renderizador_;
    fs::path dir_;
};

TEST_P(RenderizadorEscp, MesmasFolhasPontosELetras) {
    const std::vector<std::uint8_t> fluxo = fluxoDoCenario(GetParam());
    ASSERT_FALSE(fluxo.empty());
    const Impressao imp = interpretar(fluxo);
    ASSERT_TRUE(imp.diagnosticos.empty());
    const std::vector<Folha> folhas = renderizar(paraEscp(fluxo, TabelaEscp::pc437));
    ASSERT_EQ(folhas.size(), imp.paginas.size());

    for (std::size_t p = 0; p < folhas.size(); ++p) {
        SCOPED_TRACE("sheet " + std::to_string(p + 1));
        const Folha& f = folhas[p];
        const Pagina& pg = imp.paginas[p];
        const Previa previa(pg);
        ASSERT_TRUE(previa.lida());
        // Where the preview has a mark, both pictures have ink; around every mark, a
        // little wider than its dots or its cell (a 9-pin letter reaches a pin row above
        // and a descender three below the cell), the only place the renderer may have any.
        std::vector<bool> permitido(static_cast<std::size_t>(f.largura) * f.altura);
        const auto permitir = [&](int x0, int y0, int x1, int y1) {
            for (int y = std::max(0, y0); y < std::min(f.altura, y1); ++y) {
                for (int x = std::max(0, x0); x < std::min(f.largura, x1); ++x) {
                    permitido[static_cast<std::size_t>(y) * f.largura + x] = true;
                }
            }
        };
        std::size_t pontos = 0, pontosAchados = 0;
        for (const ColunaPontos& c : pg.pontos) {
            for (int r = 0; r < 8; ++r) {
                if ((c.pontos & (0x80 >> r)) == 0) continue;
                const int x0 = margemPx + pxUnidade * c.x;
                const int y0 = pxLinha * (c.y + r);
                const int x1 = x0 + pxUnidade * c.largura;
                ++pontos;
                const bool seu =
                    previa.escuro(3 * (30 + c.x) + 3 * c.largura / 2, 5 * (c.y + r) + 2);
                if (seu && f.escuroEm(x0, y0, x1, y0 + pxLinha)) ++pontosAchados;
                permitir(x0 - 6, y0 - 6, x1 + 6, y0 + pxLinha + 6);
            }
        }
        std::size_t letras = 0, letrasAchadas = 0;
        for (const CelulaTexto& t : pg.textos) {
            if (t.largura == celula20cpi) {
                ASSERT_EQ(t.x % t.largura, 0) << "off its column";
            }
            const int x0 = xLetra(t);
            const int y0 = pxLinha * t.y;
            const int x1 = x0 + larguraLetra(t);
            const int y1 = y0 + pxLinha * alturaCelula;
            ++letras;
            if (f.escuroEm(x0, y0, x1, y1)) ++letrasAchadas;
            permitir(x0 - 6, y0 - pxLinha, x1 + 6, y1 + 3 * pxLinha);
        }
        std::size_t tinta = 0, tintaFora = 0;
        for (int y = 0; y < f.altura; ++y) {
            for (int x = 0; x < f.largura; ++x) {
                if (!f.escuro(x, y)) continue;
                ++tinta;
                if (!permitido[static_cast<std::size_t>(y) * f.largura + x]) ++tintaFora;
            }
        }
        EXPECT_EQ(pontosAchados, pontos) << "dots the renderer lacks";
        EXPECT_EQ(letrasAchadas, letras) << "letters the renderer lacks";
        EXPECT_EQ(tintaFora, 0u) << "of " << tinta << " dark pixels, where the preview has no mark";
    }
}

// The balancing report of a line (its summary, listing, personnel and stations, single and
// double density), and a job-position list with accented names.
INSTANTIATE_TEST_SUITE_P(Relatorios, RenderizadorEscp,
                         ::testing::Values("relatorio/balanceamento.saida",
                                           "relatorio/cargos-51.saida"),
                         [](const auto& i) {
                             std::string n = i.param;
                             return n.substr(n.find('/') + 1, n.find('.') - n.find('/') - 1) ==
                                            "balanceamento"
                                        ? std::string("balanceamento")
                                        : std::string("cargos51");
                         });

} // namespace
} // namespace korventa::impressao
