// The program's own screens, read from their sources: what every one of them must leave
// alone for the program to fit where it is used.
#include "biblioteca.hpp"
#include "fonte.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korventa::lkd {
namespace {

// Every screen and window leaves row 25 of the display blank, so that a terminal of 24
// rows (the usual default) shows all of it: nothing written there but blanks, no field
// there, and a window's extent above it.
TEST(TelasDoPrograma, DeixamALinha25EmBranco) {
    int lidas = 0;
    for (const auto& e : std::filesystem::directory_iterator(KORVENTA_TELAS_FONTES)) {
        Fonte f = fonteVazia(Especie::tela);
        if (!lerNomeArquivo(e.path().filename().string(), Especie::tela, f.numero, f.nome)) {
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        const std::string texto{std::istreambuf_iterator<char>(in), {}};
        Diagnosticos d;
        ASSERT_TRUE(lerFonte(texto, f, d)) << e.path();
        ++lidas;
        const std::string nome = e.path().filename().string();
        if (f.janela()) {
            EXPECT_LT(extensaoJanela(f).inferior, linhasTela) << nome;
            continue;
        }
        for (int c = 1; c <= colunasTela; ++c) {
            const Celula& x = f.desenho.em(c, linhasTela);
            EXPECT_TRUE(x.modo == Modo::intocada || x.caractere == ' ')
                << nome << ": column " << c << " of row 25";
        }
        for (const Campo& c : f.campos) EXPECT_LT(c.linha, linhasTela) << nome << ": a field";
    }
    EXPECT_GT(lidas, 5);
}

} // namespace
} // namespace korventa::lkd
