// What `lkd show` draws: screens through the framework's painter, full screen or as a window
// at its corner, templates through the page renderer.
#include "biblioteca.hpp"
#include "fonte.hpp"
#include "mostrar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korventa::lkd {
namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

Bytes compilar(Especie especie, const std::vector<std::string>& textos) {
    std::vector<Fonte> fontes;
    Diagnosticos d;
    for (std::size_t i = 0; i < textos.size(); ++i) {
        Fonte f = fonteVazia(especie);
        f.numero = static_cast<int>(i) + 1;
        EXPECT_TRUE(lerFonte(textos[i], f, d));
        fontes.push_back(std::move(f));
    }
    Bytes b;
    EXPECT_TRUE(compilarBiblioteca(especie, fontes, "fontes", b, d));
    return b;
}

std::string linha(const Vista& v, int l) {
    std::string s;
    for (int c = 1; c <= v.colunas; ++c) s += static_cast<char>(v.em(c, l).caractere);
    return s;
}

TabelaCores cores() {
    TabelaCores c;
    c[TabelaCores::fundo] = 0x01;
    c[TabelaCores::texto] = 0x02;
    c[TabelaCores::destaque] = 0x03;
    c[TabelaCores::campoEntrada1] = 0x04;
    c[TabelaCores::esperaVideo] = 2;
    return c;
}

TEST(MostrarLkd, JanelaNoSeuCanto) {
    // As another tool may have written it: text running past column 80 goes on at the
    // window's left column; a plain blank takes the background, highlighted or not, a
    // literal one the text colour; the fields come in display coordinates.
    const Bytes b{0x9D, 'x', 0x9E, 0x9D, 'a',  'b', 'c', 'd', 'e', 'f',
                  'g',  'h', 'i',  'j',  0x9C, 1,   3,   'k', ' ', 0xA0,
                  0xFF, ' ', 0x0A, 'm',  0x9E, '$', 1,   2,   3,   0x9F};
    std::string erro;
    Vista v;
    ASSERT_TRUE(pintarTela(b, 2, 20, 75, cores(), v, erro)) << erro;
    EXPECT_EQ(linha(v, 19), std::string(80, ' '));
    EXPECT_EQ(linha(v, 20).substr(74), "abcdef");
    EXPECT_EQ(linha(v, 21).substr(74), "ghij  ");
    EXPECT_EQ(linha(v, 22).substr(74), "k   m ");
    EXPECT_EQ(v.em(75, 20).atributo, 0x02);
    EXPECT_EQ(v.em(76, 22).atributo, 0x01); // plain blank
    EXPECT_EQ(v.em(77, 22).atributo, 0x01); // plain highlighted blank: background too
    EXPECT_EQ(v.em(78, 22).atributo, 0x02); // literal blank
    ASSERT_EQ(v.campos.size(), 1u);
    EXPECT_EQ(v.campos[0].coluna, 75);
    EXPECT_EQ(v.campos[0].linha, 21);
    EXPECT_EQ(v.em(75, 21).atributo, 0x04); // coloured by its type

    OpcoesVista o;
    o.colunas = 80;
    o.linhas = 25;
    const std::string texto = textoVista(v, o);
    EXPECT_THAT(texto, HasSubstr(" 20|" + std::string(74, ' ') + "abcdef|\n"));
    EXPECT_THAT(texto, HasSubstr(" 21|" + std::string(74, ' ') + "1__j  |\n"));
    EXPECT_THAT(texto, HasSubstr("    1  $         75   21       3\n"));

    // Compiled from a source with the window's corner, it is drawn there and the same.
    std::vector<Fonte> fontes;
    Diagnosticos d;
    ASSERT_TRUE(decompilarBiblioteca(Especie::tela, b, "LIB", {Canto{2, 20, 75}}, fontes, d));
    Bytes c;
    ASSERT_TRUE(compilarBiblioteca(Especie::tela, fontes, "LIB", c, d));
    Vista w;
    ASSERT_TRUE(pintarTela(c, 2, 20, 75, cores(), w, erro)) << erro;
    EXPECT_EQ(w.celulas, v.celulas);
}

TEST(MostrarLkd, JanelaQueNaoCabe) {
    // The window unit's own refusal: this one is only wrong where it is shown.
    const Bytes b = compilar(Especie::tela, {"1 $ 70 1 11\n"});
    std::string erro;
    Vista v;
    EXPECT_FALSE(pintarTela(b, 1, 5, 5, cores(), v, erro));
    EXPECT_EQ(erro, "the window unit refuses it: JANELA QUE EXCEDEU LIMITES DO VIDEO");
    EXPECT_FALSE(pintarTela(b, 2, 0, 0, cores(), v, erro));
}

TEST(MostrarLkd, TelaCheiaComCamposMarcados) {
    std::string texto = "|AB|\n: d\n"
                        "1 ^ 4 1 2\n"
                        "2 ; 7 1 12\n"
                        "3 $ 20 1 1\n";
    for (int n = 4; n <= 9; ++n) texto += std::to_string(n) + " $ " + std::to_string(n) + " 2 1\n";
    texto += "10 $ 30 1 1\n";
    const Bytes b = compilar(Especie::tela, {texto});
    std::string erro;
    Vista v;
    ASSERT_TRUE(pintarTela(b, 1, 0, 0, cores(), v, erro)) << erro;
    EXPECT_EQ(v.em(1, 1).atributo, 0x02);
    EXPECT_EQ(v.em(2, 1).atributo, 0x03);
    EXPECT_EQ(v.em(3, 1).atributo, 0x01);
    OpcoesVista o;
    o.colunas = 80;
    o.linhas = 1;
    o.atributos = true;
    const std::string s = textoVista(v, o);
    // First as painted, then with each field's cells showing its number ('*' when it does
    // not fit).
    EXPECT_THAT(s, HasSubstr("  1|AB" + std::string(78, ' ') + "|\nattributes:\n  1|020301"));
    EXPECT_THAT(s, HasSubstr("fields:\n"));
    EXPECT_THAT(s, HasSubstr("  1|AB 1_ 2___________ 3         *" + std::string(50, ' ') + "|\n"));
    EXPECT_THAT(s, HasSubstr("   10  $         30    1       1\n"));
}

TEST(MostrarLkd, ModeloNaPagina) {
    // W = 10: the eleventh character opens the next line; bright cells in 15.
    const Bytes b = compilar(Especie::modelo, {"largura 10\n|ABCDEFGHIJ|\n|K|\n: \n",
                                               "largura 5\n|═x|\n:Dd\n1 # 3 2 4\n"});
    Vista v;
    int w = 0;
    ASSERT_TRUE(pintarModelo(b, 1, v, w));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(v.em(1, 2).caractere, 'K');
    ASSERT_TRUE(pintarModelo(b, 2, v, w));
    EXPECT_EQ(v.em(1, 1), (plataforma::Celula{0xCD, atributoRealce}));
    EXPECT_EQ(v.em(2, 1), (plataforma::Celula{'x', atributoRealce}));
    EXPECT_EQ(v.em(3, 1), (plataforma::Celula{' ', atributoNormal}));
    ASSERT_EQ(v.campos.size(), 1u);
    EXPECT_EQ(v.campos[0].coluna, 3);
    EXPECT_FALSE(pintarModelo(b, 3, v, w));
}

} // namespace
} // namespace korventa::lkd
