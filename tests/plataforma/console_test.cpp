// The console text output of the base class, over the headless display.
#include "plataforma/memoria/memoria.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korventa::plataforma {
namespace {

// Row `linha` from column c1 to c2, as text.
std::string trecho(const PlataformaMemoria& p, int linha, int c1, int c2) {
    std::string s;
    for (int c = c1; c <= c2; ++c) s += static_cast<char>(p.lerCelula(c, linha).caractere);
    return s;
}

// A console window of 5 x 3 cells at columns 11..15, rows 4..6, over a display filled
// with dots, so that anything written outside the window shows.
class Console : public ::testing::Test {
protected:
    PlataformaMemoria p;
    void SetUp() override {
        for (int l = 1; l <= linhasTela; ++l) {
            for (int c = 1; c <= colunasTela; ++c) p.escreverCelula(c, l, Celula{'.', 0x07});
        }
        p.consoleJanela(11, 4, 15, 6);
        p.consoleCorFundo(1);
        p.consoleCorTexto(14);
    }
    // The window's three rows and the dots around them.
    std::string janela() const {
        std::string s;
        for (int l = 3; l <= 7; ++l) s += trecho(p, l, 10, 16) + "|";
        return s;
    }
};

TEST_F(Console, EscreveNaJanelaComOAtributoEOCursorAcompanha) {
    p.consoleEscrever("AB");
    EXPECT_EQ(p.lerCelula(11, 4), (Celula{'A', 0x1E}));
    EXPECT_EQ(p.lerCelula(12, 4), (Celula{'B', 0x1E}));
    EXPECT_EQ(p.consoleColuna(), 3);
    EXPECT_EQ(p.consoleLinha(), 1);
    EXPECT_EQ(p.cursorColuna(), 13);
    EXPECT_EQ(p.cursorLinha(), 4);
}

TEST_F(Console, QuebraNaMargemDireitaERolaNoFundo) {
    p.consoleEscrever("12345abcde");
    EXPECT_EQ(janela(), ".......|.12345.|.abcde.|.......|.......|");
    EXPECT_EQ(p.consoleColuna(), 1);
    EXPECT_EQ(p.consoleLinha(), 3);
    // Writing the window's last cell moves the cursor past it: the window scrolls up, the
    // new bottom row in the console colours, and the cursor starts it.
    p.consoleEscrever("VWXYZ");
    EXPECT_EQ(janela(), ".......|.abcde.|.VWXYZ.|.     .|.......|");
    EXPECT_EQ(p.lerCelula(15, 6).atributo, 0x1E);
    EXPECT_EQ(p.consoleColuna(), 1);
    EXPECT_EQ(p.consoleLinha(), 3);
    EXPECT_EQ(p.cursorColuna(), 11);
    EXPECT_EQ(p.cursorLinha(), 6);
    p.consoleEscrever("!");
    EXPECT_EQ(janela(), ".......|.abcde.|.VWXYZ.|.!    .|.......|");
}

TEST_F(Console, CrVoltaAColunaLfDesceBelSoToca) {
    p.consoleEscrever("ab\rX\ny\a");
    EXPECT_EQ(janela(), ".......|.Xb....|..y....|.......|.......|");
    EXPECT_EQ(trecho(p, 4, 11, 12), "Xb");
    EXPECT_EQ(trecho(p, 5, 11, 13), ".y."); // LF keeps the column
    EXPECT_EQ(p.campainhas(), 1);
    EXPECT_EQ(p.consoleColuna(), 3);
    EXPECT_EQ(p.consoleLinha(), 2);
    // LF on the bottom row scrolls.
    p.consoleEscrever("\n\nz");
    EXPECT_EQ(trecho(p, 4, 11, 13), ".y.");
    EXPECT_EQ(trecho(p, 6, 11, 15), "  z  ");
}

TEST_F(Console, LimparPintaAJanelaNoFundoEVaiAoInicio) {
    p.consoleIrPara(3, 2);
    p.consoleLimpar();
    EXPECT_EQ(janela(), ".......|.     .|.     .|.     .|.......|");
    EXPECT_EQ(p.lerCelula(13, 5).atributo, 0x1E);
    EXPECT_EQ(p.consoleColuna(), 1);
    EXPECT_EQ(p.consoleLinha(), 1);
    EXPECT_EQ(p.cursorColuna(), 11);
    EXPECT_EQ(p.cursorLinha(), 4);
}

TEST_F(Console, PosicoesEJanelasForaDaTelaSaoIgnoradas) {
    p.consoleIrPara(2, 3);
    p.consoleIrPara(6, 1); // beyond the window's width
    p.consoleIrPara(1, 4);
    p.consoleIrPara(0, 1);
    EXPECT_EQ(p.consoleColuna(), 2);
    EXPECT_EQ(p.consoleLinha(), 3);
    p.consoleJanela(1, 1, 81, 25);
    p.consoleJanela(5, 5, 4, 6);
    p.consoleJanela(0, 1, 10, 10);
    p.consoleEscrever("q");
    EXPECT_EQ(p.lerCelula(12, 6).caractere, 'q');
}

TEST_F(Console, CoresDeTextoEFundo) {
    struct Caso {
        int texto, fundo;
        std::uint8_t atributo;
    };
    const Caso casos[] = {{0, 7, 0x70}, {15, 1, 0x1F}, {0x8E, 0, 0x8E}, {4, 9, 0x14}};
    for (const Caso& c : casos) {
        p.consoleCorTexto(static_cast<std::uint8_t>(c.texto));
        p.consoleCorFundo(static_cast<std::uint8_t>(c.fundo));
        p.consoleIrPara(1, 1);
        p.consoleEscrever("c");
        EXPECT_EQ(p.lerCelula(11, 4).atributo, c.atributo) << c.texto << "/" << c.fundo;
    }
}

// The window unit's error screen: a 59-column window of 6 rows, its last row filled up to
// column 58 and then written again from column 1, with two bells. Nothing may scroll.
TEST(ConsoleTelaErro, UltimaLinhaSemRolar) {
    PlataformaMemoria p;
    p.consoleJanela(11, 11, 69, 16);
    p.consoleCorFundo(7);
    p.consoleCorTexto(0);
    p.consoleLimpar();
    p.consoleEscrever(" ERRO");
    p.consoleIrPara(1, 6);
    p.consoleCorFundo(1);
    p.consoleCorTexto(15);
    p.consoleEscrever(std::string(58, ' '));
    p.consoleIrPara(1, 6);
    p.consoleEscrever(std::string(15, ' ') + "Qualquer tecla para sair\a\a");
    EXPECT_EQ(trecho(p, 11, 11, 15), " ERRO");
    EXPECT_EQ(trecho(p, 16, 26, 49), "Qualquer tecla para sair");
    EXPECT_EQ(p.lerCelula(68, 16).atributo, 0x1F);
    EXPECT_EQ(p.lerCelula(69, 16).atributo, 0x70);
    EXPECT_EQ(p.campainhas(), 2);
    // The whole display as the window again: home is the display's top-left corner.
    p.consoleJanela(1, 1, 80, 25);
    EXPECT_EQ(p.cursorColuna(), 1);
    EXPECT_EQ(p.cursorLinha(), 1);
}

} // namespace
} // namespace korventa::plataforma
