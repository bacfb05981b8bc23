// The line's quality figures against examples worked by hand: chains, so that every trial
// makes the same stations whatever the draws.
#include "balanceamento/indicadores_linha.hpp"

#include "balanceamento/heuristica.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/resultado.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace korventa {
namespace {

using teste::inteiro;
using teste::linhaDe;

struct PostoEsperado {
    int zona;
    int operadores;
    const char* tempoPosto;
    const char* cargaOperador;
};

struct CasoIndicadores {
    const char* nome;
    std::vector<teste::DadosOperacao> operacoes; // a chain, cycle 10
    std::vector<PostoEsperado> postos;
    int operadores;
    const char* eficiencia;
    const char* atraso;
    const char* suavidade;
};

void PrintTo(const CasoIndicadores& c, std::ostream* os) {
    *os << c.nome;
}

class Indicadores : public testing::TestWithParam<CasoIndicadores> {};

TEST_P(Indicadores, comoFeitosAMao) {
    const CasoIndicadores& c = GetParam();
    const LinhaMontagem linha = linhaDe(c.operacoes);
    ParametrosBalanceamento par;
    par.volumeProducao = 10;
    par.tempoDisponivel = 100;
    par.tentativas = 3;
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso monitor;
    ASSERT_EQ(executarBalanceamento(linha, par, *execucao, monitor), ResultadoExecucao::concluida);
    auto resultado = std::make_unique<ResultadoBalanceamento>();
    auto resumo = std::make_unique<ResumoPessoal>();
    TotaisPessoal totais;
    ASSERT_TRUE(calcularResultado(linha, par, *execucao, *resultado, *resumo, totais));

    const IndicadoresLinha ind = calcularIndicadores(linha, *resultado);
    ASSERT_EQ(ind.postos.size(), c.postos.size());
    for (std::size_t i = 0; i < c.postos.size(); ++i) {
        SCOPED_TRACE("posto " + std::to_string(i + 1));
        EXPECT_EQ(ind.postos[i].posto, i + 1);
        EXPECT_EQ(ind.postos[i].zona, c.postos[i].zona);
        EXPECT_EQ(ind.postos[i].operadores, c.postos[i].operadores);
        EXPECT_EQ(ind.postos[i].tempoPosto.texto(3), c.postos[i].tempoPosto);
        EXPECT_EQ(ind.postos[i].cargaOperador.texto(3), c.postos[i].cargaOperador);
    }
    EXPECT_EQ(ind.operadores, c.operadores);
    EXPECT_EQ(ind.eficiencia.texto(3), c.eficiencia);
    EXPECT_EQ(ind.atrasoBalanceamento.texto(3), c.atraso);
    EXPECT_EQ(ind.indiceSuavidade.texto(3), c.suavidade);

    // The balance delay is the program's own balance loss.
    atualizarTotaisPessoal(*resultado, totais);
    EXPECT_EQ(ind.atrasoBalanceamento.texto(3), totais.perdaBalanceamento.texto(3));
}

INSTANTIATE_TEST_SUITE_P(
    Linhas, Indicadores,
    testing::Values(
        // Two full stations: every load is the largest. Station 2 takes the zone of its first
        // operation, 2; operation 4 (zone 3) joins it through its alternative zone.
        CasoIndicadores{"suavidadeZero",
                        {{inteiro(5), "P", 1, 0, {}},
                         {inteiro(5), "P", 1, 0, {1}},
                         {inteiro(5), "P", 2, 0, {2}},
                         {inteiro(5), "P", 3, 2, {3}}},
                        {{1, 1, "10.000", "10.000"}, {2, 1, "10.000", "10.000"}},
                        2,
                        "100.000",
                        "0.000",
                        "0.000"},
        // 4 + 5 fill station 1; 6 does not fit and opens station 2: sqrt(0 + 3^2).
        CasoIndicadores{"umPostoMenor",
                        {{inteiro(4), "P", 1, 0, {}},
                         {inteiro(5), "P", 1, 0, {1}},
                         {inteiro(6), "P", 1, 0, {2}}},
                        {{1, 1, "9.000", "9.000"}, {1, 1, "6.000", "6.000"}},
                        2,
                        "75.000",
                        "25.000",
                        "3.000"},
        // Operation 3 (25) takes three workers and 4 (3) joins it: 28 over 3 a worker. The
        // work content, 45, over 5 workers' cycles; the loads per worker 9, 9.333 and 8 give
        // sqrt(0.333^2 + 0 + 1.333^2). Station 3 takes zone 2 of operation 5; operation 6 of
        // zone 3 joins through its alternative.
        CasoIndicadores{
            "operacaoLonga",
            {{inteiro(4), "P", 1, 0, {}, 12},
             {inteiro(5), "P", 1, 0, {1}, 7},
             {inteiro(25), "P", 1, 0, {2}, 7},
             {inteiro(3), "P", 1, 0, {3}, 3},
             {inteiro(2), "E", 2, 0, {4}, 12},
             {inteiro(6), "E", 3, 2, {5}, 12}},
            {{1, 1, "9.000", "9.000"}, {1, 3, "28.000", "9.333"}, {2, 1, "8.000", "8.000"}},
            5,
            "90.000",
            "10.000",
            "1.374"}),
    [](const testing::TestParamInfo<CasoIndicadores>& i) { return std::string(i.param.nome); });

TEST(Indicadores, semPostosTudoZero) {
    const LinhaMontagem linha;
    const auto resultado = std::make_unique<ResultadoBalanceamento>();
    const IndicadoresLinha ind = calcularIndicadores(linha, *resultado);
    EXPECT_TRUE(ind.postos.empty());
    EXPECT_EQ(ind.operadores, 0);
    EXPECT_TRUE(ind.eficiencia.zero());
    EXPECT_TRUE(ind.indiceSuavidade.zero());
}

} // namespace
} // namespace korventa
