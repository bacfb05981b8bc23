// The start-up picture in braille cells.
#include "plataforma/terminal/imagem_braille.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace korventa::plataforma {
namespace {

class Desenho {
public:
    std::vector<std::uint8_t> pixels =
        std::vector<std::uint8_t>(Imagem::altura * Imagem::bytesLinha, 0);
    void acender(int x, int y) {
        pixels[y * Imagem::bytesLinha + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    std::array<char32_t, celulasTela> glifos() const { return glifosDaImagem(Imagem{pixels}); }
};

char32_t celula(const std::array<char32_t, celulasTela>& g, int coluna, int linha) {
    return g[(linha - 1) * colunasTela + (coluna - 1)];
}

TEST(ImagemBraille, VaziaECheia) {
    Desenho d;
    for (char32_t g : d.glifos()) ASSERT_EQ(g, U' ');
    for (auto& b : d.pixels) b = 0xFF;
    for (char32_t g : d.glifos()) ASSERT_EQ(g, U'\u28FF');
}

TEST(ImagemBraille, CadaPontoNoSeuLugar) {
    // Each dot stands for 4 x 2 pixels of the cell's 8 x 8; the braille bits are not in
    // reading order (dots 7 and 8 are the bottom row).
    struct Caso {
        int x, y; // top-left pixel of the dot's block in cell (1, 1)
        char32_t glifo;
    };
    const Caso casos[] = {
        {0, 0, U'\u2801'}, {0, 2, U'\u2802'}, {0, 4, U'\u2804'}, {0, 6, U'\u2840'},
        {4, 0, U'\u2808'}, {4, 2, U'\u2810'}, {4, 4, U'\u2820'}, {4, 6, U'\u2880'},
    };
    for (const Caso& c : casos) {
        Desenho d;
        for (int dx = 0; dx < 4; ++dx) d.acender(c.x + dx, c.y);
        const auto g = d.glifos();
        EXPECT_EQ(celula(g, 1, 1), c.glifo) << c.x << "," << c.y;
        EXPECT_EQ(celula(g, 2, 1), U' ');
        EXPECT_EQ(celula(g, 1, 2), U' ');
    }
}

TEST(ImagemBraille, LinhasFinasFicamPontosSoltosNao) {
    Desenho d;
    for (int x = 0; x < Imagem::largura; ++x) d.acender(x, 9);  // across, in row 2
    for (int y = 0; y < Imagem::altura; ++y) d.acender(633, y); // down, left half of column 80
    d.acender(300, 100);                                        // a pixel alone
    const auto g = d.glifos();
    EXPECT_EQ(celula(g, 1, 2), U'\u2809'); // the top dots of both columns
    EXPECT_EQ(celula(g, 40, 2), U'\u2809');
    EXPECT_EQ(celula(g, 80, 5), U'\u2847'); // the left column of dots
    EXPECT_EQ(celula(g, 38, 13), U' ');
}

TEST(ImagemBraille, ImagemCurtaNaoLeAlemDoFim) {
    std::vector<std::uint8_t> pouco(100, 0xFF); // little more than one row of pixels
    const auto g = glifosDaImagem(Imagem{pouco});
    EXPECT_EQ(celula(g, 1, 1), U'\u2809'); // rows 0 and 1 of the cell: the top dots
    EXPECT_EQ(celula(g, 1, 2), U' ');
}

// The program's own picture, as the build made it: every dot the terminal draws stands for
// a block of 4 x 2 pixels all set or all clear, so that its lettering shows as drawn, dot
// for dot; and the 25th text row is blank, so that a terminal of 24 rows shows all of it.
TEST(ImagemBraille, AberturaPontoAPontoEmVinteEQuatroLinhas) {
    std::ifstream f(KORVENTA_IDENTIF, std::ios::binary);
    const std::vector<std::uint8_t> des(std::istreambuf_iterator<char>(f), {});
    ASSERT_EQ(des.size(), 16128u);
    const Imagem imagem{
        std::span<const std::uint8_t>(des).subspan(4, Imagem::altura * Imagem::bytesLinha)};
    int acesos = 0;
    for (int y = 0; y < Imagem::altura; y += 2) {
        for (int x = 0; x < Imagem::largura; x += 4) {
            int n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 4; ++dx) n += imagem.pixel(x + dx, y + dy);
            }
            ASSERT_TRUE(n == 0 || n == 8)
                << "the dot at pixel " << x << "," << y << " is " << n << "/8 set";
            acesos += n / 8;
        }
    }
    EXPECT_GT(acesos, 1000) << "a picture, not a blank";
    const auto g = glifosDaImagem(imagem);
    for (int c = 1; c <= colunasTela; ++c) EXPECT_EQ(celula(g, c, linhasTela), U' ') << c;
}

} // namespace
} // namespace korventa::plataforma
