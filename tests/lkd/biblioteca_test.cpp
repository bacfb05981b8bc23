// Libraries as bytes: the canonical stream lkd compiles, what only a whole library can
// break, and round trips of hand-written sources and of generated libraries.
#include "biblioteca.hpp"
#include "casos_nomeados.hpp"
#include "fonte.hpp"
#include "mostrar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace korventa::lkd {
namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

Fonte fonte(const std::string& texto, Especie especie = Especie::tela, int numero = 1,
            std::string nome = "") {
    Fonte f = fonteVazia(especie);
    f.numero = numero;
    f.nome = std::move(nome);
    f.origem = std::to_string(numero) + (especie == Especie::tela ? ".tela" : ".modelo");
    Diagnosticos d;
    EXPECT_TRUE(lerFonte(texto, f, d) && validarFonte(f, d)) << texto;
    return f;
}

std::string todas(const Diagnosticos& d) {
    std::string s;
    for (const Diagnostico& x : d.itens()) s += formatar(x) + "\n";
    return s;
}

Bytes compilar(Especie especie, std::vector<Fonte> fontes, Diagnosticos& d) {
    Bytes b;
    EXPECT_TRUE(compilarBiblioteca(especie, std::move(fontes), "fontes", b, d)) << todas(d);
    return b;
}

Bytes compilar(Especie especie, std::vector<Fonte> fontes) {
    Diagnosticos d;
    return compilar(especie, std::move(fontes), d);
}

std::vector<Fonte> decompilar(Especie especie, const Bytes& b, std::vector<Canto> cantos = {}) {
    Diagnosticos d;
    std::vector<Fonte> fontes;
    EXPECT_TRUE(decompilarBiblioteca(especie, b, "LIB", cantos, fontes, d)) << todas(d);
    EXPECT_FALSE(d.temErros()) << todas(d);
    return fontes;
}

// ---- The canonical stream ---------------------------------------------------------------

struct CasoBytes {
    const char* nome;
    Especie especie;
    std::string texto;
    Bytes esperado; // the entry after its 9Dh
};

using teste::PrintTo;

class BytesCanonicos : public ::testing::TestWithParam<CasoBytes> {};

TEST_P(BytesCanonicos, Entrada) {
    const CasoBytes& c = GetParam();
    EXPECT_EQ(compilarEntrada(fonte(c.texto, c.especie)), c.esperado);
}

const Especie T = Especie::tela;
const Especie M = Especie::modelo;

std::string linha80() {
    return "|" + std::string(80, 'x') + "|\n|y|\n";
}
Bytes bytes80() {
    Bytes b(80, 'x');
    b.push_back('y');
    b.push_back(0x9E);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Lkd, BytesCanonicos,
    ::testing::Values(
        CasoBytes{"Vazia", T, "", {0x9E}}, CasoBytes{"Seguidos", T, "|AB|\n", {'A', 'B', 0x9E}},
        // Untouched cells are moved over; written blanks are bytes.
        CasoBytes{"MoveSobreIntocadas", T, "|A B|\n", {'A', 0x9C, 3, 1, 'B', 0x9E}},
        CasoBytes{"BrancoEscrito", T, "|A B|\n: t\n", {'A', ' ', 'B', 0x9E}},
        CasoBytes{"ComecaAdiante", T, "| A|\n", {0x9C, 2, 1, 'A', 0x9E}},
        CasoBytes{"Destaque", T, "|Ab|\n: d\n", {'A', 0xE2, 0x9E}},
        CasoBytes{"LiteralOndePrecisa", T, "|═A═|\n", {0xFF, 0xCD, 0x0A, 'A', 0xFF, 0xCD, 0x9E}},
        CasoBytes{"LiteralDestaque", T, "|══|\n:DT\n", {0xFE, 0xCD, 0xFF, 0xCD, 0x9E}},
        CasoBytes{"TilDestacado", T, "|a~|\n: D\n", {'a', 0xFE, '~', 0x9E}},
        CasoBytes{"NuloEOitenta", T, "|␀␀|\n: D\n", {0x00, 0xFE, 0x00, 0x9E}},
        CasoBytes{"QuebraDeLinha", T, "|A|\n|B|\n", {'A', 0x9C, 1, 2, 'B', 0x9E}},
        // Past column 80 the text goes on at column 1 of the next row, without a move.
        CasoBytes{"Coluna80", T, linha80(), bytes80()},
        // In a window it goes on at the window's left column.
        CasoBytes{"QuebraNaJanela",
                  T,
                  "janela 1 71\n|1234567890|\n|a|\n",
                  {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'a', 0x9E}},
        CasoBytes{"JanelaRelativa", T, "janela 10 20\n|  a|\n", {0x9C, 3, 1, 'a', 0x9E}},
        CasoBytes{
            "Campos", T, "1 $ 2 3 4 nome\n2 ^ 80 25 1\n", {0x9E, '$', 2, 3, 4, '^', 80, 25, 1}},
        // Templates: the width byte first; the text goes on at column 1 past W.
        CasoBytes{"ModeloQuebraEmW", M, "largura 3\n|abc|\n|d|\n", {3, 'a', 'b', 'c', 'd', 0x9E}},
        CasoBytes{"ModeloAlemDeW", M, "largura 2\n|abc|\n", {2, 'a', 'b', 0x9C, 3, 1, 'c', 0x9E}},
        CasoBytes{"ModeloCampo", M, "largura 132\n1 # 130 64 3\n", {132, 0x9E, '#', 130, 64, 3}}),
    [](const ::testing::TestParamInfo<CasoBytes>& i) { return std::string(i.param.nome); });

// ---- The whole library -----------------------------------------------------------------

TEST(BibliotecaLkd, NumeroQueFaltaViraTelaVazia) {
    Diagnosticos d;
    const Bytes b = compilar(T, {fonte("|A|\n", T, 3, "c"), fonte("|B|\n", T, 1, "a")}, d);
    const std::string nota = "lkd 1\n01 a 0 0\n03 c 0 0\n";
    Bytes esperado{0x9D, 'B', 0x9E, 0x9D, 0x9E, 0x9D, 'A', 0x9E, 0x9F};
    esperado.insert(esperado.end(), nota.begin(), nota.end());
    EXPECT_EQ(b, esperado);
    EXPECT_EQ(todas(d), "fontes: warning: no source for screen 2; an empty screen takes its "
                        "place\n");

    // The filler does not come back as a source; the others come back under their names.
    const auto fontes = decompilar(T, b);
    ASSERT_EQ(fontes.size(), 3u);
    EXPECT_EQ(fontes[0].nome, "a");
    EXPECT_TRUE(fontes[1].preenchimento);
    EXPECT_EQ(fontes[2].nome, "c");
}

TEST(BibliotecaLkd, ErrosDaBiblioteca) {
    Diagnosticos d;
    Bytes b;
    EXPECT_FALSE(compilarBiblioteca(T, {fonte("", T, 41, "x")}, "fontes", b, d));
    EXPECT_EQ(todas(d), "41.tela: error: number 41: a library holds at most 40 screens\n");

    Diagnosticos d2;
    Fonte outra = fonte("largura 1\n", M, 2);
    outra.origem = "02-outra.modelo";
    EXPECT_FALSE(compilarBiblioteca(M, {fonte("largura 1\n", M, 2), outra}, "fontes", b, d2));
    EXPECT_THAT(todas(d2), HasSubstr("error: number 2 is also "));

    Diagnosticos d3;
    EXPECT_FALSE(compilarBiblioteca(T, {fonte("", T, 0)}, "fontes", b, d3));
    EXPECT_THAT(todas(d3), HasSubstr("error: numbers start at 1"));
}

// A full screen whose every cell changes colour needs a byte each.
std::string telaCheia() {
    std::string s;
    for (int l = 0; l < 25; ++l) {
        s += "|" + std::string(80, 'x') + "|\n:";
        for (int c = 0; c < 80; ++c) s += c % 2 ? 'd' : ' ';
        s += '\n';
    }
    return s;
}

TEST(BibliotecaLkd, BibliotecaDeTelasAte65280Bytes) {
    // 32 screens of 2,002 bytes fit (64,065 with the 9Fh); a 33rd does not.
    std::vector<Fonte> fontes;
    const Fonte cheia = fonte(telaCheia());
    for (int n = 1; n <= 33; ++n) {
        Fonte f = cheia;
        f.numero = n;
        f.origem = std::to_string(n) + "-cheia.tela";
        fontes.push_back(f);
    }
    Diagnosticos d;
    Bytes b;
    EXPECT_FALSE(compilarBiblioteca(T, fontes, "fontes", b, d));
    EXPECT_EQ(todas(d), "33-cheia.tela: error: the screen library reaches 66067 bytes with screen "
                        "33, over 65,280\n");
    fontes.pop_back();
    EXPECT_EQ(compilar(T, fontes).size(), 64065u + 6 + 32 * 9); // and the note "01 - 0 0"...

    // Templates have no such limit.
    std::vector<Fonte> modelos;
    for (int n = 1; n <= 40; ++n) {
        Fonte f = fonte("largura 80\n" + telaCheia(), M, n);
        modelos.push_back(f);
    }
    EXPECT_GT(compilar(M, modelos).size(), maxBytesTelas);
}

TEST(BibliotecaLkd, SemEspacoParaANota) {
    // 32 full screens and one that brings the library to 65,280 bytes exactly: the note of
    // names is left out rather than the library refused.
    std::vector<Fonte> fontes;
    const Fonte cheia = fonte(telaCheia());
    for (int n = 1; n <= 32; ++n) {
        Fonte f = cheia;
        f.numero = n;
        fontes.push_back(f);
    }
    // 65,280 - 64,065 = 1,215 bytes: 9Dh, 1,213 characters in a row, 9Eh.
    std::string texto;
    for (int l = 0; l < 15; ++l) texto += "|" + std::string(80, 'x') + "|\n";
    texto += "|" + std::string(13, 'x') + "|\n";
    fontes.push_back(fonte(texto, T, 33, "ultima"));
    Diagnosticos d;
    const Bytes b = compilar(T, fontes, d);
    EXPECT_EQ(b.size(), maxBytesTelas);
    EXPECT_EQ(b.back(), 0x9F);
    EXPECT_THAT(todas(d), HasSubstr("warning: the library leaves no room for lkd's note"));
}

TEST(BibliotecaLkd, ErrosAoDecompilar) {
    struct Caso {
        const char* nome;
        Especie especie;
        Bytes bytes;
        const char* mensagem;
    };
    const Bytes semFim{0x9D, 'A', 'B'};
    const Bytes texto9D{0x9D, 'A', 0x9D, 0x9E, 0x9F};
    const Bytes campoCortado{0x9D, 0x9E, '$', 1, 0x9F};
    const Bytes moveCortado{0x9D, 0x9C, 1};
    Bytes muitas(41, 0x9D);
    Bytes grande(maxBytesTelas + 1, ' ');
    const Caso casos[] = {
        {"SemFimDeTexto", T, semFim,
         "LIB (screen 1): error: the library ends inside its text (no 9Eh)"},
        {"TextoAte9D", T, texto9D,
         "LIB (screen 1): error: its text runs into 9Dh before its end (9Eh)"},
        {"CampoCortado", T, campoCortado, "the library ends inside a field"},
        {"MoveCortado", T, moveCortado, "the library ends inside a move (9Ch)"},
        {"Muitas", T, muitas, "LIB: error: the library holds 41 screens, more than 40"},
        {"MuitosModelos", M, muitas, "LIB: error: the library holds 41 templates, more than 40"},
        {"Grande", T, grande, "LIB: error: the screen library has 65281 bytes, over 65,280"},
        {"ModeloSemLargura", M, Bytes{0x9D}, "the library ends inside it"},
    };
    for (const Caso& c : casos) {
        Diagnosticos d;
        std::vector<Fonte> fontes;
        EXPECT_FALSE(decompilarBiblioteca(c.especie, c.bytes, "LIB", {}, fontes, d)) << c.nome;
        EXPECT_THAT(todas(d), HasSubstr(c.mensagem)) << c.nome;
    }
}

TEST(BibliotecaLkd, BibliotecaAlheiaForaDosLimites) {
    // Read as the program would read them, but refused for recompiling: a field past
    // column 80, a template width of 0, a window that does not fit where it is shown.
    Diagnosticos d;
    std::vector<Fonte> fontes;
    const Bytes b{0x9D, 'a', 0x9E, '$', 79, 1, 5, 0x9F};
    EXPECT_TRUE(decompilarBiblioteca(T, b, "LIB", {}, fontes, d));
    EXPECT_THAT(todas(d), HasSubstr("LIB (screen 1): error: field 1 (column 79, row 1, length 5) "
                                    "lies outside 80 x 25"));
    Diagnosticos d2;
    EXPECT_TRUE(decompilarBiblioteca(M, Bytes{0x9D, 0, 'a', 0x9E, 0x9F}, "LIB", {}, fontes, d2));
    EXPECT_THAT(todas(d2), HasSubstr("the width 0 is outside 1..132"));

    Diagnosticos d5;
    EXPECT_TRUE(decompilarBiblioteca(T, Bytes{0x9D, 'a', 0x9E, '$', 5, 1, 5, 0x9F}, "LIB",
                                     {Canto{1, 3, 77}}, fontes, d5));
    EXPECT_THAT(todas(d5),
                HasSubstr("LIB (screen 1): error: the window does not fit the display: "
                          "field 1 (column 5, row 1, length 5) ends at display column 85"));

    // Bytes before the first 9Dh and after the 9Fh are not the library's.
    Diagnosticos d3;
    EXPECT_TRUE(decompilarBiblioteca(T, Bytes{'x', 0x9E, 0x9D, 'a', 0x9E, 0x9F, 0x9D, 0x9D}, "LIB",
                                     {}, fontes, d3));
    EXPECT_EQ(fontes.size(), 1u);
    EXPECT_EQ(todas(d3), "");

    // Text past the display is dropped, as the painter drops it.
    Diagnosticos d4;
    EXPECT_TRUE(decompilarBiblioteca(T, Bytes{0x9D, 0x9C, 80, 25, 'a', 'b', 0x9E, 0x9F}, "LIB", {},
                                     fontes, d4));
    EXPECT_THAT(todas(d4), HasSubstr("warning: text written outside the display is dropped"));
    EXPECT_EQ(fontes[0].desenho.em(80, 25).caractere, 'a');
}

TEST(BibliotecaLkd, CantosDaNotaEDaLinhaDeComando) {
    const Bytes b =
        compilar(T, {fonte("janela 12 39\n|ab|\n", T, 1, "nome-linha"), fonte("|x|\n", T, 2)});
    auto fontes = decompilar(T, b);
    EXPECT_EQ(fontes[0].nome, "nome-linha");
    EXPECT_EQ(fontes[0].topo, 12);
    EXPECT_EQ(fontes[0].esquerda, 39);
    EXPECT_EQ(fontes[1].topo, 0);
    // A corner given on the command line wins.
    fontes = decompilar(T, b, {Canto{2, 3, 4}});
    EXPECT_EQ(fontes[1].topo, 3);
    EXPECT_EQ(fontes[1].esquerda, 4);
    // Without the note, full screens without names.
    const Bytes semNota(b.begin(), std::find(b.begin(), b.end(), 0x9F) + 1);
    fontes = decompilar(T, semNota);
    EXPECT_EQ(fontes[0].nome, "");
    EXPECT_EQ(fontes[0].topo, 0);
}

// ---- Round trips -----------------------------------------------------------------------

std::string lerArquivo(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Fonte> lerDiretorio(const std::filesystem::path& dir, Especie especie) {
    std::vector<Fonte> fontes;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        Fonte f = fonteVazia(especie);
        if (!lerNomeArquivo(e.path().filename().string(), especie, f.numero, f.nome)) continue;
        f.origem = e.path().string();
        Diagnosticos d;
        EXPECT_TRUE(lerFonte(lerArquivo(e.path()), f, d)) << todas(d);
        fontes.push_back(std::move(f));
    }
    return fontes;
}

TEST(IdaEVoltaLkd, FontesEscritasAMao) {
    for (const Especie especie : {T, M}) {
        const std::filesystem::path dir =
            std::filesystem::path(LKD_FONTES) / (especie == T ? "telas" : "modelos");
        const std::vector<Fonte> fontes = lerDiretorio(dir, especie);
        ASSERT_FALSE(fontes.empty()) << dir;
        const Bytes b = compilar(especie, fontes);
        const std::vector<Fonte> de = decompilar(especie, b);
        for (const Fonte& f : fontes) {
            ASSERT_LE(static_cast<std::size_t>(f.numero), de.size());
            const Fonte& g = de[static_cast<std::size_t>(f.numero) - 1];
            // The same picture, fields, corner, width and name; the text is the canonical one.
            EXPECT_EQ(g.desenho, f.desenho) << f.origem;
            EXPECT_EQ(g.campos, f.campos) << f.origem;
            EXPECT_EQ(g.topo, f.topo) << f.origem;
            EXPECT_EQ(g.esquerda, f.esquerda) << f.origem;
            EXPECT_EQ(g.largura, f.largura) << f.origem;
            EXPECT_EQ(g.nome, f.nome) << f.origem;
            Fonte relida = fonteVazia(especie);
            Diagnosticos d;
            ASSERT_TRUE(lerFonte(escreverFonte(g), relida, d)) << todas(d);
            EXPECT_EQ(relida.desenho, f.desenho) << f.origem;
        }
        std::vector<Fonte> sem;
        for (const Fonte& f : de) {
            if (!f.preenchimento) sem.push_back(f);
        }
        EXPECT_EQ(compilar(especie, sem), b);
    }
}

// Libraries as another tool might have written them: any order of writes, moves over
// written cells, modes switched anywhere, plain blanks, 80h, junk around the library.
class Gerador {
public:
    explicit Gerador(unsigned semente) : rng_(semente) {}

    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

    std::uint8_t caractere() {
        for (;;) {
            const auto b = static_cast<std::uint8_t>(entre(0, 255));
            if (!reservado(b)) return b;
        }
    }

    Bytes biblioteca(Especie especie, std::vector<Canto>& cantos) {
        Bytes b;
        for (int i = entre(0, 4); i > 0; --i)
            b.push_back(static_cast<std::uint8_t>(entre(0, 0x9C)));
        const int n = entre(1, maxEntradas);
        for (int k = 1; k <= n; ++k) {
            b.push_back(0x9D);
            int colunas = especie == T ? colunasTela : colunasModelo;
            int linhas = especie == T ? linhasTela : linhasModelo;
            bool janela = false;
            if (especie == M) {
                b.push_back(static_cast<std::uint8_t>(entre(1, colunasModelo)));
            } else if (entre(0, 3) == 0) {
                janela = true;
                const Canto c{k, entre(1, linhasTela), entre(1, colunasTela)};
                cantos.push_back(c);
                colunas = colunasTela - c.esquerda + 1;
                linhas = linhasTela - c.topo + 1;
            }
            for (int op = entre(0, 250); op > 0; --op) {
                const int r = entre(0, 99);
                if (r < 6) {
                    b.push_back(0x9C);
                    // Now and then a move off the display, whose text is not drawn.
                    const bool fora = !janela && r == 0;
                    b.push_back(static_cast<std::uint8_t>(fora ? entre(0, 90) : entre(1, colunas)));
                    b.push_back(static_cast<std::uint8_t>(fora ? entre(0, 30) : entre(1, linhas)));
                } else if (r < 12) {
                    const std::uint8_t modos[] = {0xFF, 0xFE, 0x0A};
                    b.push_back(modos[entre(0, 2)]);
                } else if (r < 20) {
                    b.push_back(entre(0, 1) ? 0x20 : 0xA0);
                } else {
                    b.push_back(caractere());
                }
            }
            b.push_back(0x9E);
            const std::string tipos = "#!$\\{^@};&";
            for (int c = entre(0, 25); c > 0; --c) {
                b.push_back(
                    static_cast<std::uint8_t>(tipos[static_cast<std::size_t>(entre(0, 9))]));
                if (especie == T) {
                    const int coluna = entre(1, colunas);
                    b.push_back(static_cast<std::uint8_t>(coluna));
                    b.push_back(static_cast<std::uint8_t>(entre(1, linhas)));
                    b.push_back(static_cast<std::uint8_t>(entre(1, colunas - coluna + 1)));
                } else {
                    const int coluna = entre(1, colunasModelo);
                    b.push_back(static_cast<std::uint8_t>(coluna));
                    b.push_back(static_cast<std::uint8_t>(entre(1, linhasModelo)));
                    b.push_back(static_cast<std::uint8_t>(
                        entre(1, std::min(maxLarguraCampoModelo, colunasModelo - coluna + 1))));
                }
            }
        }
        b.push_back(0x9F);
        for (int i = entre(0, 4); i > 0; --i) b.push_back(static_cast<std::uint8_t>(entre(0, 255)));
        return b;
    }

private:
    std::mt19937 rng_;
};

// Every entry distinct, so that a cell painted in the wrong colour shows.
TabelaCores coresDistintas() {
    TabelaCores c;
    for (std::size_t i = 0; i < c.cores.size(); ++i)
        c.cores[i] = static_cast<std::uint8_t>(0x11 * i + 1);
    c.cores[TabelaCores::esperaVideo] = 2;
    return c;
}

void esperarMesmaPintura(Especie especie, const Bytes& a, const Bytes& b, int n, const Canto* canto,
                         unsigned semente) {
    Vista va, vb;
    if (especie == T) {
        std::string ea, eb;
        const int topo = canto ? canto->topo : 0, esquerda = canto ? canto->esquerda : 0;
        ASSERT_TRUE(pintarTela(a, n, topo, esquerda, coresDistintas(), va, ea)) << ea;
        ASSERT_TRUE(pintarTela(b, n, topo, esquerda, coresDistintas(), vb, eb)) << eb;
    } else {
        int wa = 0, wb = 0;
        ASSERT_TRUE(pintarModelo(a, n, va, wa));
        ASSERT_TRUE(pintarModelo(b, n, vb, wb));
        EXPECT_EQ(wa, wb);
    }
    EXPECT_EQ(va.campos, vb.campos) << "seed " << semente << ", entry " << n;
    ASSERT_EQ(va.celulas.size(), vb.celulas.size());
    for (std::size_t i = 0; i < va.celulas.size(); ++i) {
        ASSERT_EQ(va.celulas[i], vb.celulas[i])
            << "seed " << semente << ", entry " << n << ", column " << i % va.colunas + 1
            << ", row " << i / va.colunas + 1;
    }
}

TEST(IdaEVoltaLkd, BibliotecasGeradas) {
    for (const Especie especie : {T, M}) {
        // Templates are big pages; fewer of them cover the same ground.
        const unsigned sementes = especie == T ? 25 : 12;
        for (unsigned semente = 1; semente <= sementes; ++semente) {
            Gerador g(semente);
            std::vector<Canto> cantos;
            const Bytes original = g.biblioteca(especie, cantos);
            const std::vector<Fonte> fontes = decompilar(especie, original, cantos);
            const Bytes compilada = compilar(especie, fontes);
            ASSERT_EQ(fontes.size(), decompilar(especie, compilada).size());
            for (const Fonte& f : fontes) {
                const Canto* canto = nullptr;
                for (const Canto& c : cantos) {
                    if (c.numero == f.numero) canto = &c;
                }
                esperarMesmaPintura(especie, original, compilada, f.numero, canto, semente);
            }
            // Once lkd has compiled it, decompiling and compiling again gives the same bytes,
            // and the text written in between reads back as it was.
            std::vector<Fonte> relidas;
            for (const Fonte& f : decompilar(especie, compilada)) {
                Fonte r = fonteVazia(especie);
                r.numero = f.numero;
                r.nome = f.nome;
                Diagnosticos d;
                EXPECT_TRUE(lerFonte(escreverFonte(f), r, d)) << todas(d);
                relidas.push_back(std::move(r));
            }
            EXPECT_EQ(compilar(especie, relidas), compilada) << "seed " << semente;
        }
    }
}

TEST(IdaEVoltaLkd, BytesQuaisquer) {
    // Any bytes at all, codes frequent: reading them never fails unsafely, and whatever lkd
    // reads without an error compiles to a library that paints the same.
    std::mt19937 rng(7);
    const std::uint8_t frequentes[] = {0x9C, 0x9D, 0x9E, 0x9F, 0xFE, 0xFF, 0x0A, 0x20, 0xA0, 0x80};
    int aceitas = 0;
    for (int k = 0; k < 300; ++k) {
        const Especie especie = k % 2 ? M : T;
        Bytes b(std::uniform_int_distribution<std::size_t>(0, 400)(rng));
        for (auto& x : b) {
            const unsigned r = rng() % 100;
            x = r < 30 ? frequentes[rng() % std::size(frequentes)]
                       : static_cast<std::uint8_t>(r < 60 ? rng() % 81 + 1 : rng());
        }
        Diagnosticos d;
        std::vector<Fonte> fontes;
        const bool lida = decompilarBiblioteca(especie, b, "LIB", {}, fontes, d);
        for (int n = 1; n <= 41; ++n) {
            Vista v;
            int w = 0;
            std::string e;
            if (especie == M) {
                pintarModelo(b, n, v, w);
            } else {
                pintarTela(b, n, 0, 0, coresDistintas(), v, e);
            }
        }
        if (!lida || d.temErros()) continue;
        ++aceitas;
        Bytes c;
        Diagnosticos d2;
        ASSERT_TRUE(compilarBiblioteca(especie, fontes, "LIB", c, d2)) << todas(d2);
        for (const Fonte& f : fontes) esperarMesmaPintura(especie, b, c, f.numero, nullptr, 7);
    }
    EXPECT_GT(aceitas, 10);
}

} // namespace
} // namespace korventa::lkd
