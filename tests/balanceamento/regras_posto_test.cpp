// The station rules, in their one home: which stations a search may hand over, and the
// order a station's operations are put in.
#include "balanceamento/heuristica.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/regras_posto.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korventa {
namespace {

using teste::inteiro;
using teste::linhaDe;
using teste::parametros;

// A completed run of the line at cycle 10 (available time 10, volume 1).
std::unique_ptr<ExecucaoBalanceamento> executar(const LinhaMontagem& l) {
    auto e = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso silencioso;
    EXPECT_EQ(executarBalanceamento(l, parametros(10, 1, 1), *e, silencioso),
              ResultadoExecucao::concluida);
    return e;
}

// Operations 1..7: 1 -> 2 -> 3 of class P in zone 1 (2 may also go to zone 2), 4 of class D,
// 5 in zone 2, 6 longer than the cycle (two workers) and 7 too; an alternative zone equal
// to the zone is none.
LinhaMontagem linhaDasRegras() {
    return linhaDe({{inteiro(3), "P", 1, 1},
                    {inteiro(3), "P", 1, 2, {1}},
                    {inteiro(3), "P", 1, 1, {2}},
                    {inteiro(3), "D", 1, 1},
                    {inteiro(3), "P", 2, 2},
                    {inteiro(15), "P", 1, 1},
                    {inteiro(15), "P", 1, 1}});
}

struct CasoPostos {
    const char* nome;
    Postos postos;
    bool validos; // as they stand
    bool ordenaveis;
};

class RegrasPostos : public ::testing::TestWithParam<CasoPostos> {};

TEST_P(RegrasPostos, ValidosEOrdenados) {
    const LinhaMontagem l = linhaDasRegras();
    const auto e = executar(l);
    const CasoPostos& c = GetParam();
    EXPECT_EQ(postosValidos(l, *e, c.postos), c.validos);
    Postos ordenados = c.postos;
    ASSERT_EQ(ordenarPostos(l, *e, ordenados), c.ordenaveis);
    if (c.ordenaveis) {
        EXPECT_TRUE(postosValidos(l, *e, ordenados));
    }
    // Valid stations keep their order.
    if (c.validos) {
        EXPECT_EQ(ordenados, c.postos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Regras, RegrasPostos,
    ::testing::Values(
        CasoPostos{"certos", {{1, 2, 3}, {4}, {5}, {6}, {7}}, true, true},
        // 2 accepts zone 2 as its alternative zone, so a station of zone 2 takes it.
        CasoPostos{"zonaAlternativa", {{1}, {5, 2}, {3}, {4}, {6}, {7}}, true, true},
        // ... but a station opened by 2 does not take 5, whose zones are 2 only: zone 1.
        CasoPostos{"zonaDoPrimeiro", {{1}, {2, 5}, {3}, {4}, {6}, {7}}, false, true},
        CasoPostos{"predecessorDepois", {{2, 1, 3}, {4}, {5}, {6}, {7}}, false, true},
        CasoPostos{"predecessorEmPostoPosterior", {{2, 3}, {1}, {4}, {5}, {6}, {7}}, false, false},
        CasoPostos{"duasClasses", {{1, 2, 3, 4}, {5}, {6}, {7}}, false, false},
        CasoPostos{"doisComVariosOperadores", {{1, 2, 3}, {4}, {5}, {6, 7}}, false, false},
        // 3 + 3 + 3 + 3 is more than the cycle of 10.
        CasoPostos{"acimaDoCiclo", {{1, 2, 3, 5}, {4}, {6}, {7}}, false, false},
        // The first operation alone goes in whatever its share.
        CasoPostos{"longaSozinha", {{6}, {1, 2, 3}, {4}, {5}, {7}}, true, true},
        CasoPostos{"faltaUma", {{1, 2, 3}, {4}, {5}, {6}}, false, false},
        CasoPostos{"repetida", {{1, 2, 3}, {3}, {4}, {5}, {6}, {7}}, false, false},
        CasoPostos{"foraDaLinha", {{1, 2, 3}, {4}, {5}, {6}, {7}, {8}}, false, false},
        CasoPostos{"postoVazio", {{1, 2, 3}, {}, {4}, {5}, {6}, {7}}, false, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(RegrasPostos, PodemPartilhar) {
    const LinhaMontagem l = linhaDasRegras();
    const auto e = executar(l);
    EXPECT_TRUE(podemPartilhar(l, *e, 1, 3));
    EXPECT_TRUE(podemPartilhar(l, *e, 2, 5));  // zone 2 in common
    EXPECT_FALSE(podemPartilhar(l, *e, 1, 5)); // no zone in common
    EXPECT_FALSE(podemPartilhar(l, *e, 1, 4)); // two classes
    EXPECT_FALSE(podemPartilhar(l, *e, 6, 7)); // both with several workers
    EXPECT_TRUE(podemPartilhar(l, *e, 1, 6));
    EXPECT_TRUE(aceitaZona(l.operacoes[2], 2));
    EXPECT_FALSE(aceitaZona(l.operacoes[5], 1));
}

} // namespace
} // namespace korventa
