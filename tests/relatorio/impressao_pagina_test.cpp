// Printing the page buffer: the three passes of a line as exact bytes, the printer font and
// its extensions, and a printer that is not ready or refuses bytes.
#include "ambiente_relatorio.hpp"

#include "casos_nomeados.hpp"
#include "relatorio/fonte_impressora.hpp"
#include "relatorio/impressao_pagina.hpp"
#include "relatorio/tabela_impressora.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace korventa::teste {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes vezes(const Bytes& b, int n) {
    Bytes r;
    for (int i = 0; i < n; ++i) r = r + b;
    return r;
}
Bytes zeros(int n) {
    return Bytes(static_cast<std::size_t>(n), 0);
}
Bytes glifo(std::uint8_t c) {
    const GlifoImpressora& g = glifoImpressora(c);
    return Bytes(g.begin(), g.end());
}
Bytes texto(std::string_view t) {
    return Bytes(t.begin(), t.end());
}

constexpr std::uint8_t ESC = 0x1B, CR = 0x0D, LF = 0x0A;
const Bytes meiaLinha{ESC, 'A', 0x04, CR, LF};
const Bytes resto{ESC, 'A', 0x08, CR, LF};
const Bytes fechamento{0x1E, '0', CR, LF, ESC, 'A', CR, LF};

Bytes inicio(Densidade d) {
    return {CR,
            ESC,
            'R',
            0x00,
            ESC,
            '[',
            d == Densidade::simples ? std::uint8_t{'1'} : std::uint8_t{'4'}};
}
std::uint8_t letra(Densidade d) {
    return d == Densidade::simples ? 'K' : 'L';
}
Bytes linhaEmBranco(Densidade d) {
    return Bytes{ESC, letra(d), 6, 0} + zeros(6) + Bytes{CR, ' '} + meiaLinha + resto;
}

struct Celula {
    int coluna;
    std::uint8_t caractere;
    bool realce = false;
};

struct CasoLinha {
    const char* nome;
    Densidade densidade;
    int largura;
    std::vector<Celula> celulas; // of line 1; every other line is blank
    Bytes linha1;
};

using teste::PrintTo;

void montarPagina(Sistema& s, int largura, const std::vector<Celula>& celulas) {
    s.pagina.celulas.fill(CelulaPagina{});
    s.pagina.largura = largura;
    for (const Celula& c : celulas) {
        s.pagina.em(c.coluna, 1) = {c.caractere,
                                    c.realce ? atributoRealceRelatorio : atributoNormalRelatorio};
    }
}

class LinhaImpressaBytes : public ::testing::TestWithParam<CasoLinha> {};

TEST_P(LinhaImpressaBytes, Exatos) {
    const CasoLinha& c = GetParam();
    AmbienteRelatorio a;
    montarPagina(a.s, c.largura, c.celulas);
    ASSERT_TRUE(imprimirPagina(a.s, c.densidade));
    const Bytes esperado =
        inicio(c.densidade) + c.linha1 + vezes(linhaEmBranco(c.densidade), 57) + fechamento;
    EXPECT_EQ(a.p.bytesImpressora(), esperado);
}

std::vector<Celula> emFila(int de, int ate, std::uint8_t c) {
    std::vector<Celula> r;
    for (int k = de; k <= ate; ++k) r.push_back({k, c});
    return r;
}

const Bytes traco = {0x00, 0x00, 0x0F, 0x0F, 0x00, 0x00}; // extension of a single stroke

INSTANTIATE_TEST_SUITE_P(
    Pagina, LinhaImpressaBytes,
    ::testing::Values(
        CasoLinha{"Brancos132", Densidade::simples, 132, {}, linhaEmBranco(Densidade::simples)},
        CasoLinha{"TracoVerticalNaColuna5",
                  Densidade::simples,
                  80,
                  {{5, 0xB3}},
                  Bytes{ESC, 'K', 30, 0} + zeros(24) + Bytes{0, 0, 0xFF, 0xFF, 0, 0} +
                      Bytes{CR, ' '} + meiaLinha + Bytes{ESC, 'K', 30, 0} + zeros(24) + traco +
                      resto},
        CasoLinha{"CemGraficosEmDoisComandos", Densidade::dupla, 132, emFila(1, 100, 0xC4),
                  Bytes{ESC, 'L', 0xE0, 0x01} + vezes(glifo(0xC4), 80) + Bytes{ESC, 'L', 120, 0} +
                      vezes(glifo(0xC4), 20) + Bytes{CR, ' '} + meiaLinha + resto},
        CasoLinha{"PalavraRealcadaBatidaTresVezes",
                  Densidade::simples,
                  80,
                  {{3, 'A', true}, {4, 'B', true}, {5, 'C', true}, {6, 'D', true}, {7, 'E', true}},
                  Bytes{ESC, 'K', 6, 0} + zeros(6) + Bytes{CR} + texto("  ABCDE") + Bytes{CR} +
                      texto("  ABCDE") + Bytes{CR} + texto("  ABCDE") + meiaLinha + resto},
        CasoLinha{"GraficoEmBrancoELetraNacional",
                  Densidade::simples,
                  80,
                  {{1, 0xC4}, {2, 130}},
                  Bytes{ESC, 'K', 6, 0} + glifo(0xC4) + Bytes{CR, ' ', 0x81} + meiaLinha + resto},
        // The bright national letter is struck again with its printer code; a bright graphic
        // character is not.
        CasoLinha{"RealceNacionalSimGraficoNao",
                  Densidade::simples,
                  80,
                  {{1, 0xCD, true}, {2, 160, true}},
                  Bytes{ESC, 'K', 6, 0} + glifo(0xCD) +
                      Bytes{CR, ' ', 0x80, CR, ' ', 0x80, CR, ' ', 0x80} + meiaLinha + resto},
        // A marker prints as a blank; a silent character sends nothing, so what follows moves
        // one column to the left.
        CasoLinha{"MarcadorESilencioso",
                  Densidade::simples,
                  80,
                  {{1, '#'}, {2, 0x07}, {3, 'A'}},
                  Bytes{ESC, 'K', 6, 0} + zeros(6) + Bytes{CR, ' ', 'A'} + meiaLinha + resto},
        // A 0 inside the graphics ends the run before it and goes out alone as a blank cell.
        CasoLinha{"ZeroInterrompeOComando",
                  Densidade::dupla,
                  80,
                  {{1, 0xC4}, {2, 0x00}, {3, 0xC4}, {4, 0xC4}},
                  Bytes{ESC, 'L', 6, 0} + glifo(0xC4) + Bytes{ESC, 'L', 6, 0} + zeros(6) +
                      Bytes{ESC, 'L', 12, 0} + glifo(0xC4) + glifo(0xC4) + Bytes{CR, ' '} +
                      meiaLinha + resto},
        // The corners reach the bottom of their cells and are carried on, the rule between
        // them is not.
        CasoLinha{"CantosDeUmaCaixa",
                  Densidade::simples,
                  80,
                  {{2, 0xDA}, {3, 0xC4}, {4, 0xBF}},
                  Bytes{ESC, 'K', 24, 0} + zeros(6) + glifo(0xDA) + glifo(0xC4) + glifo(0xBF) +
                      Bytes{CR, ' '} + meiaLinha + Bytes{ESC, 'K', 24, 0} + zeros(6) + traco +
                      zeros(6) + traco + resto},
        // Text after the last graphic character; only the cells up to the last of either go.
        CasoLinha{"TextoDepoisDoGrafico",
                  Densidade::simples,
                  80,
                  {{1, 0xBA}, {3, 'O'}, {4, 'K'}},
                  Bytes{ESC, 'K', 6, 0} + glifo(0xBA) + Bytes{CR, ' ', ' ', 'O', 'K'} + meiaLinha +
                      Bytes{ESC, 'K', 6, 0} + Bytes{0x00, 0x0F, 0x0F, 0x00, 0x0F, 0x0F} + resto},
        // Columns past the template's width are not printed.
        CasoLinha{"AlemDaLargura",
                  Densidade::simples,
                  10,
                  {{11, 0xB3}, {12, 'X'}},
                  linhaEmBranco(Densidade::simples)}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ImprimirPagina, SoAsPrimeiras58Linhas) {
    AmbienteRelatorio a;
    montarPagina(a.s, 80, {});
    a.s.pagina.em(1, 58) = {'F', atributoNormalRelatorio};
    a.s.pagina.em(1, 59) = {'X', atributoNormalRelatorio};
    ASSERT_TRUE(imprimirPagina(a.s, Densidade::simples));
    const Bytes& b = a.p.bytesImpressora();
    const Bytes linha58 = Bytes{ESC, 'K', 6, 0} + zeros(6) + Bytes{CR, 'F'} + meiaLinha + resto;
    const Bytes esperado = inicio(Densidade::simples) +
                           vezes(linhaEmBranco(Densidade::simples), 57) + linha58 + fechamento;
    EXPECT_EQ(b, esperado);
}

// ---- A printer that is not ready or refuses bytes ----------------------------------------

TEST(ImprimirPagina, ImpressoraParadaAntesSoRecebeCR) {
    AmbienteRelatorio a;
    montarPagina(a.s, 80, {{1, 'A'}});
    a.p.fingirParada = true;
    EXPECT_FALSE(imprimirPagina(a.s, Densidade::simples));
    EXPECT_EQ(a.p.bytesImpressora(), Bytes{CR});
}

TEST(ImprimirPagina, ImpressoraQueRecusaOPrimeiroByte) {
    AmbienteRelatorio a;
    montarPagina(a.s, 80, {{1, 'A'}});
    a.p.aceitarAte = 0;
    bool resultado = true;
    EXPECT_EQ(a.rodar([&] { resultado = imprimirPagina(a.s, Densidade::simples); }), -1);
    EXPECT_FALSE(resultado);
    EXPECT_TRUE(a.p.bytesImpressora().empty());
    EXPECT_EQ(a.p.escritas, 1);
}

TEST(ImprimirPagina, ImpressoraQueParaNoMeioTerminaAPaginaNaLinha) {
    AmbienteRelatorio a;
    montarPagina(a.s, 80, {});
    // The ready test reads the port twice: once before the page, then three tests a blank
    // line (its bit-image pass, its text pass, the feed). The third line fails at once.
    a.p.leiturasProntas = 2 + 2 * 2 * 3;
    EXPECT_FALSE(imprimirPagina(a.s, Densidade::simples));
    EXPECT_EQ(a.p.bytesImpressora(), inicio(Densidade::simples) +
                                         vezes(linhaEmBranco(Densidade::simples), 2) + fechamento);
}

TEST(ImprimirPagina, EscritaRecusadaNoMeioNaoEncerraOPrograma) {
    AmbienteRelatorio a;
    montarPagina(a.s, 80, {});
    // The CR, then the start and the first two lines go through; the third line's bytes are
    // refused, and nothing more is sent.
    const std::size_t aceitos = 1 + 6 + 2 * linhaEmBranco(Densidade::simples).size();
    a.p.aceitarAte = aceitos;
    bool resultado = true;
    EXPECT_EQ(a.rodar([&] { resultado = imprimirPagina(a.s, Densidade::simples); }), -1);
    EXPECT_FALSE(resultado);
    EXPECT_EQ(a.p.bytesImpressora(),
              inicio(Densidade::simples) + vezes(linhaEmBranco(Densidade::simples), 2));
    EXPECT_EQ(a.p.fimExecucao().codigo, 0);
}

// ---- The printer font --------------------------------------------------------------------

TEST(FonteImpressora, DesenhaExatamenteOsGraficos) {
    for (int c = 0; c < 256; ++c) {
        const auto k = static_cast<std::uint8_t>(c);
        EXPECT_EQ(temGlifoImpressora(k), classeCaractere(k) == ClasseCaractere::grafico) << c;
        if (classeCaractere(k) == ClasseCaractere::grafico && k != 0xFF) {
            EXPECT_NE(glifoImpressora(k), GlifoImpressora{}) << "an empty glyph for " << c;
        }
    }
}

TEST(FonteImpressora, ExemplosDoTraco) {
    const std::vector<std::pair<std::uint8_t, GlifoImpressora>> exemplos{
        {0xC4, {0x08, 0x08, 0x08, 0x08, 0x08, 0x08}}, {0xB3, {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},
        {0xC5, {0x08, 0x08, 0xFF, 0xFF, 0x08, 0x08}}, {0xDA, {0x00, 0x00, 0x0F, 0x0F, 0x08, 0x08}},
        {0xCD, {0x28, 0x28, 0x28, 0x28, 0x28, 0x28}}, {0xBA, {0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF}},
        {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, {0xDC, {0x03, 0x03, 0x03, 0x03, 0x03, 0x03}},
    };
    for (const auto& [c, g] : exemplos) EXPECT_EQ(glifoImpressora(c), g) << int{c};
}

// The extension carries on what reaches the bottom of the cell, and nothing else: the
// strokes and blocks by their bottom dots, the shades by their pattern.
TEST(FonteImpressora, ExtensoesContinuamOGlifo) {
    int comExtensao = 0;
    for (int c = 0; c < 256; ++c) {
        const auto k = static_cast<std::uint8_t>(c);
        const int tipo = tipoExtensao(k);
        if (tipo == 0) continue;
        ++comExtensao;
        const GlifoImpressora& g = glifoImpressora(k);
        const GlifoImpressora e = glifoExtensao(tipo);
        for (std::size_t col = 0; col < 6; ++col) {
            EXPECT_EQ(e[col] & 0xF0, 0) << c;
            if (tipo <= 3) {
                EXPECT_EQ(e[col], g[col] & 0x0F) << c << " column " << col + 1;
            } else {
                EXPECT_EQ(e[col] != 0, (g[col] & 0x01) != 0) << c << " column " << col + 1;
            }
        }
    }
    EXPECT_EQ(comExtensao, 34);
}

// The arms of the line-drawing characters: up, down, left, right; 1 single, 2 double.
struct Bracos {
    std::uint8_t c;
    int cima, baixo, esquerda, direita;
};

const std::vector<Bracos> caixas{
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// Whether dot row `linha` (1 top .. 8 bottom) of each column is set, as a string of 6.
std::string fileira(const GlifoImpressora& g, int linha) {
    std::string r;
    for (std::uint8_t col : g) r += (col >> (8 - linha)) & 1 ? '#' : '.';
    return r;
}

TEST(FonteImpressora, TracosSeEncontramNasBordas) {
    const std::array<std::string, 3> vertical{"......", "..##..", ".##.##"};
    const std::array<std::uint8_t, 3> horizontal{0x00, 0x08, 0x28};
    for (const Bracos& b : caixas) {
        const GlifoImpressora& g = glifoImpressora(b.c);
        // Up and down the strokes leave the cell in their columns, so that the character
        // above or below goes on with them.
        EXPECT_EQ(fileira(g, 1), vertical[static_cast<std::size_t>(b.cima)]) << int{b.c};
        EXPECT_EQ(fileira(g, 8), vertical[static_cast<std::size_t>(b.baixo)]) << int{b.c};
        // Left and right they leave it in their dot rows; a double vertical stroke fills the
        // last column itself.
        EXPECT_EQ(g[0], horizontal[static_cast<std::size_t>(b.esquerda)]) << int{b.c};
        const std::uint8_t h = horizontal[static_cast<std::size_t>(b.direita)];
        if (std::max(b.cima, b.baixo) == 2) {
            EXPECT_EQ(g[5] & h, h) << int{b.c};
        } else {
            EXPECT_EQ(g[5], h) << int{b.c};
        }
    }
}

} // namespace
} // namespace korventa::teste
