// korventa-impressao as a user runs it: a known stream drawn to PNG and read back, its
// dots and letters checked at the pixels where they must be and must not be; the pages
// of a PDF; the arguments, the exit codes and what it says.
#include "casos_nomeados.hpp"
#include "impressao/fluxo_teste.hpp"
#include "impressao/interpretador.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace korventa::impressao {
namespace {

namespace fs = std::filesystem;
using teste::Bytes;
using teste::CR;
using teste::FF;
using teste::Fluxo;
using teste::LF;
using testing::HasSubstr;

struct Saida {
    int codigo = -1;
    std::string saida;
    std::string erro;
};

std::string lerArquivo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A PNG read back, its pixels as grey levels 0 (black) to 255 (white).
class Imagem {
public:
    explicit Imagem(const fs::path& p)
        : s_(cairo_image_surface_create_from_png(p.c_str()), cairo_surface_destroy) {}
    bool lida() const { return cairo_surface_status(s_.get()) == CAIRO_STATUS_SUCCESS; }
    int largura() const { return cairo_image_surface_get_width(s_.get()); }
    int altura() const { return cairo_image_surface_get_height(s_.get()); }
    int cinza(int x, int y) const {
        const unsigned char* d = cairo_image_surface_get_data(s_.get());
        const int passo = cairo_image_surface_get_stride(s_.get());
        std::uint32_t v;
        std::memcpy(&v, d + y * passo + 4 * x, 4);
        return static_cast<int>(((v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF)) / 3);
    }
    // The darkest pixel of a rectangle of pixels [x0, x1) x [y0, y1).
    int maisEscuro(int x0, int y0, int x1, int y1) const {
        int m = 255;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) m = std::min(m, cinza(x, y));
        return m;
    }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> s_;
};

// Pixels of the printer's coordinates at 360 dpi: 3 a unit across, 5 a dot row down.
constexpr int px(int x) {
    return (margemEsquerda + x) * 3;
}
constexpr int py(int y) {
    return y * 5;
}
// The pixel under the centre of a dot of ESC K (2 units wide) or ESC L (1 unit).
constexpr int centroX(int x, int largura) {
    return px(x) + largura * 3 / 2;
}
constexpr int centroY(int y) {
    return py(y) + 2;
}

constexpr int tinta = 128;  // darker than this is ink
constexpr int solido = 64;  // and this, solid ink
constexpr int branco = 250; // lighter than this is bare paper

// The known stream. Sheet 1: at the top, five columns of ESC K (FF, 00, AA, 00, 81); a
// line lower, at 10 cpi, "e", the printer's byte for é, a blank, "NORMAL", a blank and
// "FORTE" struck three times as the page stream emphasises; from 40/72 inch down, two page
// lines of a box's side, the vertical stroke drawn in the first cell and extended 4/72
// inch lower down to the next line. Sheet 2: one dot of ESC L at column 10, 16/72 inch
// down. Then the form feed that ejects it.
Bytes fluxoConhecido() {
    Fluxo f;
    f.imagem('K', {0xFF, 0x00, 0xAA, 0x00, 0x81}).crlf();
    f.texto("e").bytes({0x81}).texto(" NORMAL FORTE");
    f.bytes({CR}).texto("          FORTE").bytes({CR}).texto("          FORTE").crlf();
    f.esc('A', {16}).bytes({LF});
    for (int linha = 0; linha < 2; ++linha) {
        f.imagem('K', {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}).bytes({CR}).texto(" ");
        f.esc('A', {4}).crlf();
        f.imagem('K', {0x00, 0x00, 0x0F, 0x0F, 0x00, 0x00}).esc('A', {8}).crlf();
    }
    f.bytes({FF});
    f.esc('A', {8}).bytes({LF, LF}).imagem('L', {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80});
    f.crlf().bytes({FF});
    return f.b;
}

class PreviaFerramenta : public testing::Test {
protected:
    void SetUp() override {
        char modelo[] = "/tmp/korventa-impressao-XXXXXX";
        ASSERT_NE(::mkdtemp(modelo), nullptr);
        dir_ = modelo;
    }
    void TearDown() override {
        std::error_code e;
        fs::remove_all(dir_, e);
    }

    void gravar(const std::string& nome, const Bytes& b) const {
        std::ofstream f(dir_ / nome, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    Saida rodar(const std::string& argumentos) const {
        const std::string comando = "cd '" + dir_.string() + "' && '" KORVENTA_IMPRESSAO "' " +
                                    argumentos + " >saida.txt 2>erro.txt";
        const int estado = std::system(comando.c_str());
        Saida s;
        s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        s.saida = lerArquivo(dir_ / "saida.txt");
        s.erro = lerArquivo(dir_ / "erro.txt");
        return s;
    }

    fs::path dir_;
};

TEST_F(PreviaFerramenta, PontosOndeDevemEstarENadaOndeNao) {
    gravar("LPT1", fluxoConhecido());
    const Saida s = rodar("LPT1 --png pagina");
    ASSERT_EQ(s.codigo, 0) << s.erro;
    EXPECT_EQ(s.saida, "pagina-001.png\npagina-002.png\n");
    EXPECT_EQ(s.erro, "");
    EXPECT_FALSE(fs::exists(dir_ / "pagina-003.png"));

    const Imagem a(dir_ / "pagina-001.png");
    ASSERT_TRUE(a.lida());
    EXPECT_EQ(a.largura(), 3060); // 8.5 x 11 inches at 360 dpi
    EXPECT_EQ(a.altura(), 3960);
    const std::uint8_t colunas[] = {0xFF, 0x00, 0xAA, 0x00, 0x81};
    for (int c = 0; c < 5; ++c) {
        for (int linha = 0; linha < 8; ++linha) {
            const bool ponto = (colunas[c] & (0x80 >> linha)) != 0;
            const int g = a.cinza(centroX(2 * c, 2), centroY(linha));
            if (ponto) {
                EXPECT_LT(g, tinta) << "column " << c << " row " << linha;
            } else {
                EXPECT_GT(g, branco) << "column " << c << " row " << linha;
            }
        }
    }
    // Nothing left of the line, right of the last column, or below the head's 8 pins.
    EXPECT_GT(a.cinza(px(0) - 6, centroY(0)), branco);
    EXPECT_GT(a.cinza(centroX(12, 2), centroY(0)), branco);
    EXPECT_GT(a.cinza(centroX(0, 2), centroY(8)), branco);

    const Imagem b(dir_ / "pagina-002.png");
    ASSERT_TRUE(b.lida());
    EXPECT_LT(b.cinza(centroX(10, 1), centroY(16)), tinta);
    EXPECT_GT(b.cinza(centroX(8, 1), centroY(16)), branco);
    EXPECT_GT(b.cinza(centroX(10, 1), centroY(17)), branco);
    // A new sheet: none of the first sheet's marks.
    EXPECT_EQ(b.maisEscuro(0, 0, 3060, py(15)), 255);
    EXPECT_EQ(b.maisEscuro(0, py(18), 3060, 3960), 255);
}

// The side of a box runs on from line to line: the extension closes the 4/72 inch between
// them, and the dots of a column touch.
TEST_F(PreviaFerramenta, OLadoDeUmaCaixaSaiInteiro) {
    gravar("LPT1", fluxoConhecido());
    ASSERT_EQ(rodar("LPT1 --png p").codigo, 0);
    const Imagem a(dir_ / "p-001.png");
    ASSERT_TRUE(a.lida());
    for (const int x : {4, 6}) {
        for (int y = py(40) + 2; y < py(64) - 2; ++y) {
            ASSERT_LT(a.cinza(centroX(x, 2), y), solido) << "x " << x << " pixel row " << y;
        }
        EXPECT_GT(a.cinza(centroX(x, 2), py(64) + 2), branco);
    }
    EXPECT_GT(a.maisEscuro(centroX(2, 2) - 1, py(40), centroX(2, 2) + 1, py(64)), branco);
    EXPECT_GT(a.maisEscuro(centroX(8, 2) - 1, py(40), centroX(8, 2) + 1, py(64)), branco);
}

TEST_F(PreviaFerramenta, LetrasEmSuasCelulasAcentoEEnfase) {
    gravar("LPT1", fluxoConhecido());
    ASSERT_EQ(rodar("LPT1 --png p").codigo, 0);
    const Imagem a(dir_ / "p-001.png");
    ASSERT_TRUE(a.lida());
    // Cell k of the text line (1/10 inch, 12 units), rows [y0, y1) of pixels.
    const int topo = py(12);
    const auto escuro = [&](int k, int y0, int y1, int margem = 0) {
        return a.maisEscuro(px(12 * k) + margem, y0, px(12 * k + 12) - margem, y1);
    };
    const int base = topo + py(7);                // capitals fill 7 of the 8 rows
    EXPECT_LT(escuro(0, topo, base + 10), tinta); // e
    EXPECT_LT(escuro(1, topo, base + 10), tinta); // é
    // The blanks between words stay bare: the strikes of FORTE fall on FORTE.
    EXPECT_GT(escuro(2, topo - 10, base + 15, 6), branco);
    EXPECT_GT(escuro(9, topo - 10, base + 15, 6), branco);
    // The accent of é stands above the x-height, where e has no ink.
    const int alturaX = base - 25;
    EXPECT_GT(escuro(0, topo - 10, alturaX - 2), branco);
    EXPECT_LT(escuro(1, topo - 10, alturaX - 2), tinta);
    // Nothing of the line's letters above or below it.
    EXPECT_EQ(a.maisEscuro(px(0), py(9), px(12 * 14), topo - 10), 255);
    EXPECT_EQ(a.maisEscuro(px(0), base + 20, px(12 * 14), py(39)), 255);

    // NORMAL (cells 3 to 8) struck once, FORTE (cells 10 to 14) three times: darker.
    const int normal = a.maisEscuro(px(36), topo, px(36 + 72), base);
    const int forte = a.maisEscuro(px(120), topo, px(120 + 60), base);
    EXPECT_LT(normal, tinta);
    EXPECT_LT(forte, normal - 25) << "normal " << normal << ", emphasised " << forte;
}

TEST_F(PreviaFerramenta, UmaPaginaDePdfPorFolha) {
    gravar("LPT1", Fluxo()
                       .texto("1")
                       .bytes({FF})
                       .texto("2")
                       .bytes({FF, FF})
                       .texto("4")
                       .esc('K', {1, 0, 0xFF})
                       .bytes({FF})
                       .b);
    const Saida s = rodar("--pdf relatorio.pdf LPT1");
    ASSERT_EQ(s.codigo, 0) << s.erro;
    EXPECT_EQ(s.saida, "relatorio.pdf: 4 paginas\n");
    const std::string pdf = lerArquivo(dir_ / "relatorio.pdf");
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    int paginas = 0;
    for (std::size_t i = pdf.find("/Type /Page"); i != std::string::npos;
         i = pdf.find("/Type /Page", i + 1)) {
        if (pdf.compare(i, 12, "/Type /Pages") != 0) ++paginas;
    }
    EXPECT_EQ(paginas, 4);
}

TEST_F(PreviaFerramenta, FluxoDefeituosoDesenhadoComAvisosNoErroPadrao) {
    gravar("LPT1", Fluxo().texto("AB").esc('@').texto("C").esc('K', {9, 0, 0xFF}).b);
    const Saida s = rodar("LPT1 --png p");
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.saida, "p-001.png\n");
    EXPECT_THAT(s.erro, HasSubstr("LPT1:2 (0x2): ESC '@' (40) desconhecido, ignorado\n"));
    EXPECT_THAT(s.erro, HasSubstr("LPT1:5 (0x5): ESC K de 9 colunas truncado"));
    const Imagem a(dir_ / "p-001.png");
    ASSERT_TRUE(a.lida());
    EXPECT_LT(a.cinza(centroX(36, 2), centroY(7)), tinta);        // the column that came
    EXPECT_LT(a.maisEscuro(px(24), py(0), px(36), py(8)), tinta); // C after the unknown ESC
}

TEST_F(PreviaFerramenta, PrefixoComDiretorio) {
    gravar("LPT1", Fluxo().texto("A").b);
    fs::create_directory(dir_ / "saida");
    const Saida s = rodar("LPT1 --png saida/folha");
    EXPECT_EQ(s.codigo, 0) << s.erro;
    EXPECT_TRUE(fs::exists(dir_ / "saida" / "folha-001.png"));
}

TEST_F(PreviaFerramenta, PaginasSoSubstituemQuandoTodasSaoGravadas) {
    // Three sheets over three old pages, the third of which cannot be written: the old
    // pages stay, and no temporary is left beside them.
    gravar("LPT1", Fluxo().texto("A").bytes({FF}).texto("B").bytes({FF}).texto("C").b);
    gravar("folha-001.png", {'v', '1'});
    gravar("folha-002.png", {'v', '2'});
    fs::create_directory(dir_ / "folha-003.png");
    const Saida s = rodar("LPT1 --png folha");
    EXPECT_EQ(s.codigo, 3) << s.erro;
    EXPECT_NE(s.erro.find("folha-003.png: nao foi possivel gravar"), std::string::npos) << s.erro;
    EXPECT_NE(s.erro.find("folha: nada foi gravado"), std::string::npos) << s.erro;
    EXPECT_EQ(s.saida, "");
    EXPECT_EQ(lerArquivo(dir_ / "folha-001.png"), "v1");
    EXPECT_EQ(lerArquivo(dir_ / "folha-002.png"), "v2");
    for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
    // Once the third can be written, all three are replaced.
    fs::remove(dir_ / "folha-003.png");
    const Saida t = rodar("LPT1 --png folha");
    EXPECT_EQ(t.codigo, 0) << t.erro;
    EXPECT_EQ(t.saida, "folha-001.png\nfolha-002.png\nfolha-003.png\n");
    EXPECT_NE(lerArquivo(dir_ / "folha-001.png"), "v1");
}

struct Chamada {
    const char* nome;
    const char* argumentos;
    int codigo;
    const char* diz; // in standard error, or in standard output for --help
};

const Chamada chamadas[] = {
    {"help", "--help", 0, "uso: korventa-impressao ENTRADA (--pdf SAIDA.pdf | --png PREFIXO)"},
    {"help among others", "LPT1 -h", 0, "--png PREFIXO"},
    {"no arguments", "", 2, "falta o arquivo de entrada"},
    {"no output", "LPT1", 2, "falta --pdf SAIDA.pdf ou --png PREFIXO"},
    {"an option without its file", "LPT1 --png", 2, "falta o arquivo de saida depois de --png"},
    {"both outputs", "LPT1 --png a --pdf b.pdf", 2, "so um de --pdf e --png"},
    {"an unknown option", "LPT1 --jpg a", 2, "opcao desconhecida --jpg"},
    {"two inputs", "LPT1 LPT2 --png a", 2, "argumentos demais"},
    {"an empty name", "LPT1 --png ''", 2, "o nome de saida esta vazio"},
    {"an input that is not there", "NADA --png a", 4, "NADA: nao foi possivel ler o arquivo"},
    {"an output that cannot be written", "LPT1 --png nao/existe", 3, "nao/existe-001.png"},
    {"a PDF that cannot be written", "LPT1 --pdf nao/existe.pdf", 3, "nao/existe.pdf"},
    {"nothing printed", "VAZIO --pdf a.pdf", 1, "VAZIO: nada impresso"},
    {"for an ESC/P printer, to standard output", "LPT1 --escp -", 0, "\x1B@\x1Bt\x01"},
    {"for an ESC/P printer, in code page 850", "LPT1 --escp - --tabela 850", 0, "\x1B(t\x03"},
    {"--escp without its output", "LPT1 --escp", 2, "falta a saida depois de --escp"},
    {"an unknown table", "LPT1 --escp a --tabela 852", 2, "a tabela e 437 ou 850"},
    {"a table without --escp", "LPT1 --imprimir --tabela 850", 2, "--tabela so com --escp"},
    {"--escp and --imprimir", "LPT1 --escp a --imprimir", 2, "so um de --escp e --imprimir"},
    {"--escp of an input that is not there", "NADA --escp a", 4, "NADA: nao foi possivel ler"},
    {"--escp that cannot be written", "LPT1 --escp nao/existe", 3, "nao/existe"},
    {"--imprimir without an input", "--imprimir", 2, "falta o arquivo de entrada"},
    {"following without printing", "--seguir F", 2, "--seguir pede --imprimir [FILA]"},
    {"following and an input", "LPT1 --seguir F --imprimir", 2, "nao ha outra entrada"},
    {"a pause out of range", "--seguir F --imprimir --pausa 0", 2, "a pausa e de 1 a 600000"},
    {"a pause without following", "LPT1 --imprimir --pausa 10", 2, "--pausa so com --seguir"},
    {"a picture and printing", "LPT1 --png a --imprimir", 2, "--png nao vai com --escp"},
};

using teste::PrintTo;

class ChamadaTeste : public PreviaFerramenta, public testing::WithParamInterface<Chamada> {};

TEST_P(ChamadaTeste, CodigoDeSaidaEOQueDiz) {
    const Chamada& c = GetParam();
    gravar("LPT1", Fluxo().texto("A").b);
    gravar("VAZIO", Fluxo().bytes({CR, LF, FF}).b);
    const Saida s = rodar(c.argumentos);
    EXPECT_EQ(s.codigo, c.codigo) << s.erro;
    EXPECT_THAT(c.codigo == 0 ? s.saida : s.erro, HasSubstr(c.diz));
    if (c.codigo == 2) {
        EXPECT_THAT(s.erro, HasSubstr("uso: korventa-impressao"));
    }
    if (c.codigo != 0) {
        // Nothing is left behind: no output and no temporary file.
        std::size_t arquivos = 0;
        for (const auto& e : fs::directory_iterator(dir_)) {
            (void)e;
            ++arquivos;
        }
        EXPECT_EQ(arquivos, 4u) << "LPT1, VAZIO, saida.txt, erro.txt";
    }
}

INSTANTIATE_TEST_SUITE_P(PreviaArgumentos, ChamadaTeste, testing::ValuesIn(chamadas),
                         [](const auto& i) { return "caso" + std::to_string(i.index); });

} // namespace
} // namespace korventa::impressao
