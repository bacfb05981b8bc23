// Inserting and deleting operations renumber every precedence of the line.
#include "linha/edicao_linha.hpp"
#include "linhas_teste.hpp"

#include <gtest/gtest.h>

namespace korventa {
namespace {

using teste::LinhaTeste;
using V = std::vector<int>;

TEST(Edicao, InserirAbreEspacoERenumera) {
    LinhaTeste l(5);
    l.lista(5, {3, 4});
    l.op(4).descricao = TextoCurto<35>("QUARTA");
    inserirOperacao(*l.linha, *l.validade, 4);
    EXPECT_EQ(l.linha->numOperacoes, 6);
    EXPECT_EQ(l.precedencias(6), (V{3, 5}));
    EXPECT_EQ(l.op(5).descricao.vista(), "QUARTA");
    // The new slot is empty to the user: nothing entered, no predecessors.
    for (int k = 1; k <= itensOperacao; ++k) EXPECT_FALSE(l.v(4)[k]) << k;
    EXPECT_EQ(l.op(4).numPrecedencias, 0);
    EXPECT_TRUE(l.v(5)[itemDescricao]);
    EXPECT_TRUE(l.v(6)[itemDescricao]);
    EXPECT_EQ(ultimaOperacaoUsada(*l.validade), 6);
}

TEST(Edicao, ExcluirDescartaERenumera) {
    LinhaTeste l(5);
    l.lista(5, {2, 3, 4});
    l.lista(4, {3});
    excluirOperacao(*l.linha, *l.validade, 3);
    EXPECT_EQ(l.linha->numOperacoes, 4);
    EXPECT_EQ(l.precedencias(4), (V{2, 3}));
    EXPECT_EQ(l.precedencias(3), V{});
    for (int k = 1; k <= itensOperacao; ++k) EXPECT_FALSE(l.v(5)[k]) << k;
    EXPECT_EQ(l.op(5).numPrecedencias, 0);
    EXPECT_EQ(ultimaOperacaoUsada(*l.validade), 4);
}

TEST(Edicao, ForaDosLimitesNadaMuda) {
    LinhaTeste cheia(maxOperacoes);
    inserirOperacao(*cheia.linha, *cheia.validade, 1);
    EXPECT_EQ(cheia.linha->numOperacoes, maxOperacoes);
    LinhaTeste l(3);
    inserirOperacao(*l.linha, *l.validade, 4);
    excluirOperacao(*l.linha, *l.validade, 4);
    excluirOperacao(*l.linha, *l.validade, 0);
    EXPECT_EQ(l.linha->numOperacoes, 3);
}

// A number that no operation has stays a number that no operation has.
TEST(Edicao, PrecedenciaInvalidaNaoDaVolta) {
    LinhaTeste l(3);
    l.lista(3, {255, 2});
    inserirOperacao(*l.linha, *l.validade, 1);
    EXPECT_EQ(l.precedencias(4), (V{255, 3}));
}

TEST(Edicao, UltimaOperacaoIgnoraContagemDePrecedencias) {
    LinhaTeste l(0);
    l.v(9)[itemPrecedencias] = true;
    EXPECT_EQ(ultimaOperacaoUsada(*l.validade), 0);
    l.v(7)[itemZonaAlternativa] = true;
    EXPECT_EQ(ultimaOperacaoUsada(*l.validade), 7);
}

TEST(Edicao, ValidadeComoOEditorLe) {
    LinhaTeste l(3);
    l.op(2).descricao = TextoCurto<35>("   ");
    l.op(3).classe = TextoCurto<2>("");
    preencherValidadeLida(*l.validade, *l.linha);
    EXPECT_TRUE(l.v(1)[itemDescricao]);
    EXPECT_FALSE(l.v(2)[itemDescricao]);
    EXPECT_FALSE(l.v(3)[itemClasse]);
    EXPECT_FALSE(l.v(1)[itemPrecedencias]);
    EXPECT_FALSE(l.v(4)[itemDescricao]);
}

} // namespace
} // namespace korventa
