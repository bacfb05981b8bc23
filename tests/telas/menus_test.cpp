// Menus and the paged choice.
#include "ambiente_telas.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace korventa::teste {
namespace {

class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        Biblioteca b;
        b.tela().ir(30, 2).texto("MENU").campos();
        for (int i = 0; i < 6; ++i) b.campo('^', 30, 5 + i, 10);
        b.campo('&', 1, 25, 80);
        a.carregar(b.fim());
        mostrarTela(s, 1);
    }
    // The option whose cells carry the highlight bar on the display, 0 for none.
    int destacada() const {
        int n = 0;
        for (int i = 1; i <= 6; ++i) {
            if (a.atributo(30, 4 + i) == 47) {
                EXPECT_EQ(n, 0) << "two options highlighted";
                n = i;
            } else {
                EXPECT_EQ(a.atributo(39, 4 + i), 15) << "option " << i;
            }
        }
        return n;
    }
    Ambiente a;
    ContextoTelas& s = a.s;
};

TEST_F(Menu, EscolherOpcao) {
    struct Caso {
        int inicio;
        std::vector<int> teclas;
        int resultado;
        int destaque; // where the bar stays
    };
    const Caso casos[] = {
        {1, {tecla::enter}, 1, 1},
        {6, {tecla::baixo, tecla::enter}, 1, 1}, // from the last to the first
        {1, {tecla::cima, tecla::enter}, 6, 6},  // and back
        {3, {tecla::direita, tecla::direita, tecla::esquerda, tecla::enter}, 4, 4},
        {2, {tecla::baixo, tecla::esc}, -1, 3}, // cancelled: the bar stays where it was
        {2, {'x', tecla::f1, tecla::tab, tecla::enter}, 2, 2},
    };
    for (const Caso& c : casos) {
        for (int k : c.teclas) a.p.teclar(k, a.p.agora());
        EXPECT_EQ(escolherOpcao(s, c.inicio, tecla::enter, tecla::esc), c.resultado) << c.inicio;
        EXPECT_EQ(destacada(), c.destaque) << c.inicio;
        EXPECT_EQ(a.p.teclasPendentes(), 0u);
    }
    // The menus colour the display only.
    EXPECT_EQ(a.atributoEspelho(30, 5), 10);
}

TEST_F(Menu, InicioForaDasOpcoes) {
    EXPECT_EQ(escolherOpcao(s, 0, tecla::enter, tecla::esc), -1);
    EXPECT_EQ(escolherOpcao(s, 8, tecla::enter, tecla::esc), -1);
    EXPECT_EQ(escolherOpcao(s, 7, tecla::enter, tecla::esc), -1); // a field, not an option
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(a.atributo(30, 4 + i), 10);
}

// A menu without options still waits for the user: the choose key has nothing to choose,
// and only the cancel key leaves, with -1. Without a key it does not return at all.
TEST(MenuSemOpcoes, EsperaOCancelamento) {
    const std::vector<std::uint8_t> telas[] = {
        Biblioteca().tela().texto("e").fim(), // no fields at all
        Biblioteca().tela().campos().campo('@', 1, 1, 3).campo('$', 1, 2, 3).fim(), // none '^'
    };
    for (const auto& bytes : telas) {
        Ambiente a;
        a.carregar(bytes);
        mostrarTela(a.s, 1);
        a.p.teclar({tecla::baixo, 'x', tecla::enter, tecla::esc, 'z'});
        EXPECT_EQ(escolherOpcao(a.s, 1, tecla::enter, tecla::esc), -1);
        EXPECT_EQ(a.p.teclasPendentes(), 1u); // the keys up to ESC were read, no more
        EXPECT_EQ(a.rodar([&] { escolherOpcao(a.s, 1, tecla::enter, tecla::esc); }), 124)
            << "the key after ESC is no cancel key: the menu waits for another";
    }
}

TEST(MenuMisto, AsOpcoesSaoOsCamposCircunflexo) {
    Ambiente a;
    a.carregar(Biblioteca()
                   .tela()
                   .campos()
                   .campo('^', 1, 1, 3)
                   .campo('@', 1, 2, 3)
                   .campo('^', 1, 3, 3)
                   .fim());
    mostrarTela(a.s, 1);
    a.p.teclar({tecla::baixo, tecla::enter});
    EXPECT_EQ(escolherOpcao(a.s, 1, tecla::enter, tecla::esc), 2);
    EXPECT_EQ(a.atributo(1, 3), 47);
    EXPECT_EQ(a.atributo(1, 2), 10);
}

class Itens : public ::testing::Test {
protected:
    void SetUp() override {
        Biblioteca b;
        b.tela().campos();
        for (int r = 0; r < 6; ++r) {
            for (int k = 0; k < 4; ++k) b.campo('^', 5 + 12 * k, 3 + r, 8);
        }
        a.carregar(b.fim());
        mostrarTela(s, 1);
    }
    std::vector<TextoCurto<8>> nomes(int n) {
        std::vector<TextoCurto<8>> v;
        for (int i = 1; i <= n; ++i) {
            char t[16];
            std::snprintf(t, sizeof t, "ARQ%02d", i);
            v.emplace_back(t);
        }
        return v;
    }
    // The name in position p (1..24) of the grid.
    std::string naPosicao(int p) const {
        return a.tela(5 + 12 * ((p - 1) % 4), 3 + (p - 1) / 4, 8);
    }
    std::uint8_t corPosicao(int p) const {
        return a.atributo(5 + 12 * ((p - 1) % 4), 3 + (p - 1) / 4);
    }
    Ambiente a;
    ContextoTelas& s = a.s;
};

TEST_F(Itens, TrintaItensEmDuasPaginas) {
    const auto v = nomes(30);
    a.p.teclar({tecla::pgDn, tecla::pgDn, tecla::direita, tecla::direita, tecla::enter});
    EXPECT_EQ(escolherItem(s, 1, tecla::enter, tecla::esc, v, 4, 6), 27);
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(naPosicao(p), v[static_cast<std::size_t>(24 + p - 1)].str() + "   ");
    for (int p = 7; p <= 24; ++p) EXPECT_EQ(naPosicao(p), "        ") << p;
    EXPECT_EQ(corPosicao(3), 47);
    EXPECT_EQ(corPosicao(1), 15);
}

TEST_F(Itens, PrimeiraPagina) {
    const auto v = nomes(30);
    a.p.teclar({tecla::pgUp, tecla::ctrlPgUp, tecla::esc});
    EXPECT_EQ(escolherItem(s, 5, tecla::enter, tecla::esc, v, 4, 6), -1);
    for (int p = 1; p <= 24; ++p)
        EXPECT_EQ(naPosicao(p), v[static_cast<std::size_t>(p - 1)].str() + "   ");
    EXPECT_EQ(corPosicao(5), 47); // cancelled: the bar stays
}

TEST_F(Itens, QuarentaEOitoItensEnchemAsDuasPaginas) {
    const auto v = nomes(48);
    a.p.teclar({tecla::ctrlPgDn, tecla::esc});
    EXPECT_EQ(escolherItem(s, 1, tecla::enter, tecla::esc, v, 4, 6), -1);
    for (int p = 1; p <= 24; ++p)
        EXPECT_EQ(naPosicao(p), v[static_cast<std::size_t>(24 + p - 1)].str() + "   ");
    a.p.teclar(
        {tecla::ctrlPgDn, tecla::ctrlPgUp, tecla::baixo, tecla::pgDn, tecla::pgUp, tecla::enter});
    EXPECT_EQ(escolherItem(s, 1, tecla::enter, tecla::esc, v, 4, 6), 1);
}

TEST_F(Itens, Movimentos) {
    struct Caso {
        const char* nome;
        int n;
        int inicio;
        std::vector<int> teclas;
        int resultado;
    };
    const Caso casos[] = {
        {"Down one row", 30, 2, {tecla::baixo, tecla::enter}, 6},
        {"Down in the last row", 30, 22, {tecla::baixo, tecla::enter}, 22},
        {"Up in the first row", 30, 3, {tecla::cima, tecla::enter}, 3},
        {"Up one row", 30, 10, {tecla::cima, tecla::enter}, 6},
        {"Left from the first wraps to the last", 30, 1, {tecla::esquerda, tecla::enter}, 24},
        {"Right from the last wraps to the first", 30, 24, {tecla::direita, tecla::enter}, 1},
        {"Down where the row below is empty",
         30,
         1,
         {tecla::pgDn, tecla::direita, tecla::direita, tecla::baixo, tecla::enter},
         27},
        {"Down where it holds an item",
         30,
         1,
         {tecla::pgDn, tecla::direita, tecla::baixo, tecla::enter},
         30},
        {"Left wraps to the last on a short page",
         30,
         1,
         {tecla::pgDn, tecla::esquerda, tecla::enter},
         30},
        {"a page change goes to position 1", 48, 7, {tecla::pgDn, tecla::enter}, 25},
        {"other keys", 30, 4, {'a', tecla::f1, tecla::home, tecla::enter}, 4},
        {"one page only",
         5,
         2,
         {tecla::pgDn, tecla::ctrlPgDn, tecla::direita, tecla::direita, tecla::direita,
          tecla::direita, tecla::enter},
         1},
    };
    for (const Caso& c : casos) {
        for (int k : c.teclas) a.p.teclar(k, a.p.agora());
        EXPECT_EQ(escolherItem(s, c.inicio, tecla::enter, tecla::esc, nomes(c.n), 4, 6),
                  c.resultado)
            << c.nome;
        EXPECT_EQ(a.p.teclasPendentes(), 0u) << c.nome;
    }
}

TEST_F(Itens, InicioForaDaPagina) {
    EXPECT_EQ(escolherItem(s, 0, tecla::enter, tecla::esc, nomes(30), 4, 6), -1);
    EXPECT_EQ(escolherItem(s, 25, tecla::enter, tecla::esc, nomes(30), 4, 6), -1);
    EXPECT_EQ(escolherItem(s, 6, tecla::enter, tecla::esc, nomes(5), 4, 6), -1);
    EXPECT_EQ(escolherItem(s, 1, tecla::enter, tecla::esc, nomes(0), 4, 6), -1);
    EXPECT_EQ(escolherItem(s, 1, tecla::enter, tecla::esc, nomes(3), 0, 6), -1);
}

} // namespace
} // namespace korventa::teste
