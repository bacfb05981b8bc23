// The balancing result: the rows and station figures, the bottleneck time and capacity,
// the direct workers per job position with the limits of the summary, and the personnel
// totals; then the whole path from a run to its result.
#include "balanceamento/heuristica.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/resultado.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korventa {
namespace {

using teste::PrintTo;

using teste::DadosOperacao;
using teste::inteiro;
using teste::real;

// A line, a cycle time and a best trial given station by station.
class ResultadoTest : public ::testing::Test {
protected:
    void montar(const std::vector<DadosOperacao>& ops, int tempoDisponivel, int volume,
                const std::vector<std::vector<int>>& postos) {
        linha = teste::linhaDe(ops);
        for (int i = 1; i <= linha.numOperacoes; ++i) {
            Operacao& o = linha.operacoes[static_cast<std::size_t>(i)];
            o.descricao.atribuir("OPERACAO " + std::to_string(i));
            o.referencia = static_cast<std::uint16_t>(100 + i);
        }
        parametros = teste::parametros(tempoDisponivel, volume, 1);
        execucao.tempoCiclo = inteiro(tempoDisponivel) / inteiro(volume);
        for (int i = 1; i <= linha.numOperacoes; ++i)
            execucao.divisao[static_cast<std::size_t>(i)] = dividirOperacao(
                linha.operacoes[static_cast<std::size_t>(i)].tempo, execucao.tempoCiclo);
        execucao.indiceMelhor = 1;
        int j = 0;
        for (std::size_t s = 0; s < postos.size(); ++s)
            for (int op : postos[s])
                execucao.sequencias[1][static_cast<std::size_t>(++j)] = {
                    static_cast<std::uint8_t>(s + 1), static_cast<std::uint8_t>(op)};
        execucao.numeroPostos = static_cast<std::uint8_t>(std::max<std::size_t>(postos.size(), 1));
    }

    bool calcular() {
        return calcularResultado(linha, parametros, execucao, resultado, resumo, totais);
    }
    const LinhaResultado& row(int j) const { return resultado.linhas[static_cast<std::size_t>(j)]; }

    LinhaMontagem linha;
    ParametrosBalanceamento parametros;
    ExecucaoBalanceamento execucao;
    ResultadoBalanceamento resultado;
    ResumoPessoal resumo;
    TotaisPessoal totais;
};

TEST_F(ResultadoTest, PostoDeUmaOperacaoDeDoisCiclosEMeio) {
    montar({{inteiro(25)}}, 10, 1, {{1}});
    ASSERT_TRUE(calcular());
    EXPECT_EQ(row(1).operadores, 3);
    EXPECT_EQ(row(1).ociosidade, inteiro(5));
    EXPECT_EQ(row(1).aproveitamento.texto(6), "83.333333");
    EXPECT_EQ(resultado.tempoGargalo, inteiro(25) / inteiro(3));
    EXPECT_EQ(resultado.capacidade, 1); // 10 / 8.33
    EXPECT_EQ(resumo.totalDireto, 3);
    EXPECT_EQ(totais.totalDireto, 3);
}

TEST_F(ResultadoTest, LinhasNaOrdemDaAtribuicaoComOPostoNaUltima) {
    // Station 1: operations 3, 1; station 2: 2 (two workers), 5; station 3: 4.
    montar({{inteiro(3), "P", 1, 0, {}, 4},
            {inteiro(15), "P", 1, 0, {}, 2},
            {inteiro(4), "P", 1, 0, {}, 6},
            {inteiro(9), "D", 1, 0, {}, 1},
            {inteiro(2), "E", 1, 0, {}, 3}},
           10, 1, {{3, 1}, {2, 5}, {4}});
    LinhaResultado marca;
    marca.posto = 99;
    marca.operadores = 7;
    resultado.linhas[6] = marca; // beyond the line: left as it was
    ASSERT_TRUE(calcular());

    const int postos[] = {1, 1, 2, 2, 3};
    const int ops[] = {3, 1, 2, 5, 4};
    const int operadores[] = {0, 1, 0, 2, 1};
    for (int j = 1; j <= 5; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(row(j).posto, postos[j - 1]);
        EXPECT_EQ(row(j).operacao, ops[j - 1]);
        EXPECT_EQ(row(j).descricao.str(), "OPERACAO " + std::to_string(ops[j - 1]));
        EXPECT_EQ(row(j).referencia, 100 + ops[j - 1]);
        EXPECT_EQ(row(j).operadores, operadores[j - 1]);
    }
    // Station figures: the largest job position, the class of the last row's operation.
    EXPECT_EQ(row(2).codigoCargo, 6);
    EXPECT_EQ(row(2).classe.str(), "P");
    EXPECT_EQ(row(2).ociosidade, inteiro(3));
    EXPECT_EQ(row(2).aproveitamento, inteiro(70));
    EXPECT_EQ(row(4).codigoCargo, 3);
    EXPECT_EQ(row(4).classe.str(), "E");
    EXPECT_EQ(row(4).ociosidade, inteiro(3)); // 2 x 10 - 17
    EXPECT_EQ(row(4).aproveitamento, inteiro(85));
    EXPECT_EQ(row(5).codigoCargo, 1);
    EXPECT_EQ(row(5).classe.str(), "D");
    EXPECT_EQ(row(5).ociosidade, inteiro(1));
    EXPECT_EQ(resultado.linhas[6].posto, 99);
    EXPECT_EQ(resultado.linhas[6].operadores, 7);

    // Per worker: 7, 8.5, 9.
    EXPECT_EQ(resultado.tempoGargalo, inteiro(9));
    EXPECT_EQ(resultado.capacidade, 1);
    EXPECT_EQ(resultado.conteudoTrabalho, inteiro(33));
    EXPECT_EQ(resultado.numeroPostos, 3);
    EXPECT_EQ(resultado.tempoCiclo, inteiro(10));
    EXPECT_EQ(resumo.totalDireto, 4);
}

struct CasoCargo {
    const char* nome;
    std::vector<int> cargos; // one operation each, all in one station
    int esperado;
};

class CargoPostoTest : public ResultadoTest, public ::testing::WithParamInterface<CasoCargo> {};

TEST_P(CargoPostoTest, PostoLevaOMaiorCargo) {
    std::vector<DadosOperacao> ops;
    std::vector<int> posto;
    for (std::size_t i = 0; i < GetParam().cargos.size(); ++i) {
        ops.push_back({inteiro(1), "P", 1, 0, {}, GetParam().cargos[i]});
        posto.push_back(static_cast<int>(i) + 1);
    }
    montar(ops, 10, 1, {posto});
    ASSERT_TRUE(calcular());
    EXPECT_EQ(row(static_cast<int>(ops.size())).codigoCargo, GetParam().esperado);
    ASSERT_EQ(resumo.numEntradas, 1);
    EXPECT_EQ(resumo.entradas[1].codigoCargo, GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Resultado, CargoPostoTest,
                         ::testing::Values(CasoCargo{"dozeESete", {12, 7}, 12},
                                           CasoCargo{"seteEDoze", {7, 12}, 12},
                                           CasoCargo{"zero", {0}, 0},
                                           CasoCargo{"varios", {3, 65535, 40}, 65535}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ResultadoTest, ResumoSomaPostosDoMesmoCargo) {
    montar({{inteiro(5), "P", 1, 0, {}, 5},
            {inteiro(15), "P", 1, 0, {}, 5},
            {inteiro(5), "P", 1, 0, {}, 3}},
           10, 1, {{1}, {2}, {3}});
    ASSERT_TRUE(calcular());
    ASSERT_EQ(resumo.numEntradas, 2);
    EXPECT_EQ(resumo.entradas[1].codigoCargo, 5);
    EXPECT_EQ(resumo.entradas[1].quantidade, 3);
    EXPECT_EQ(resumo.entradas[2].codigoCargo, 3);
    EXPECT_EQ(resumo.entradas[2].quantidade, 1);
    EXPECT_EQ(resumo.totalDireto, 4);
    EXPECT_EQ(resumo.operadoresForaDoResumo, 0);
}

TEST_F(ResultadoTest, UmaOperacao) {
    montar({{real("0.5")}}, 480, 100, {{1}});
    ASSERT_TRUE(calcular());
    EXPECT_EQ(row(1).posto, 1);
    EXPECT_EQ(row(1).operacao, 1);
    EXPECT_GE(row(1).operadores, 1);
    EXPECT_EQ(resultado.capacidade, 960);
}

TEST_F(ResultadoTest, ZeraOPessoalEGuardaOPercentualDeFaltas) {
    montar({{inteiro(5)}}, 10, 1, {{1}});
    totais.pessoalIndireto = 4;
    totais.pessoalFaltas = 3;
    totais.pessoalNP = 2;
    totais.totalPessoal = 10;
    totais.percentualFaltas = real("3.5");
    ASSERT_TRUE(calcular());
    EXPECT_EQ(totais.pessoalIndireto, 0);
    EXPECT_EQ(totais.pessoalFaltas, 0);
    EXPECT_EQ(totais.pessoalNP, 0);
    EXPECT_EQ(totais.totalPessoal, 0);
    EXPECT_EQ(totais.totalDireto, 1);
    EXPECT_EQ(totais.percentualFaltas, real("3.5"));
}

TEST_F(ResultadoTest, SequenciaIncompletaNaoEscreveNada) {
    montar({{inteiro(1)}, {inteiro(1)}}, 10, 1, {{1, 1}}); // operation 1 twice
    resultado.capacidade = 1234;
    EXPECT_FALSE(calcular());
    EXPECT_EQ(resultado.capacidade, 1234);
    montar({{inteiro(1)}, {inteiro(1)}}, 10, 1, {{}, {1, 2}}); // starts at station 2
    EXPECT_FALSE(calcular());
    montar({{inteiro(1)}}, 10, 1, {{3}}); // not an operation of the line
    EXPECT_FALSE(calcular());
}

// ---------------------------------------------------------------------------------------
// The limits of the figures.

TEST_F(ResultadoTest, LinhaSemOperacoes) {
    montar({}, 480, 10, {});
    ASSERT_TRUE(calcular());
    EXPECT_EQ(resultado.tempoGargalo, Real48());
    EXPECT_EQ(resultado.capacidade, 0);
    EXPECT_EQ(resultado.conteudoTrabalho, Real48());
    EXPECT_EQ(resumo.numEntradas, 0);
    EXPECT_EQ(resumo.totalDireto, 0);
    atualizarTotaisPessoal(resultado, totais);
    EXPECT_EQ(totais.totalPessoal, 0);
    EXPECT_EQ(totais.producaoPorPessoaDireta, Real48());
    EXPECT_EQ(totais.producaoPorPessoaIndireta, Real48());
    EXPECT_EQ(totais.producaoPorPessoa, Real48());
    EXPECT_EQ(totais.perdaBalanceamento, Real48());
}

struct CasoCapacidade {
    const char* nome;
    int tempoDisponivel;
    Real48 gargalo;
    int capacidade;
};

class CapacidadeTest : public ResultadoTest,
                       public ::testing::WithParamInterface<CasoCapacidade> {};

TEST_P(CapacidadeTest, DisponivelSobreGargalo) {
    const CasoCapacidade& c = GetParam();
    montar({{c.gargalo}}, c.tempoDisponivel, 1, {{1}});
    ASSERT_TRUE(calcular());
    EXPECT_EQ(resultado.tempoGargalo, c.gargalo);
    EXPECT_EQ(resultado.capacidade, c.capacidade);
}

Real48 potencia2(int e) {
    Real48 r = inteiro(1);
    for (int i = 0; i < e; ++i) r = r / inteiro(2);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Resultado, CapacidadeTest,
    ::testing::Values(CasoCapacidade{"fracaoDescartada", 480, inteiro(7), 68},
                      CasoCapacidade{"exata", 480, inteiro(8), 60},
                      CasoCapacidade{"limite", 65535, inteiro(1), 65535},
                      CasoCapacidade{"acimaDoLimite", 65535, real("0.5"), 65535},
                      CasoCapacidade{"tempoMinimo", 480, real("0.001"), 65535},
                      CasoCapacidade{"logoAbaixoDoLimite", 65535, real("1.00001"), 65534},
                      CasoCapacidade{"quaseZero", 1, potencia2(120), 65535},
                      CasoCapacidade{"decimalInteira", 480, real("1.2"), 400},
                      CasoCapacidade{"decimalInteiraPequena", 480, real("0.048"), 10000},
                      CasoCapacidade{"decimalNaoInteira", 480, real("1.201"), 399},
                      CasoCapacidade{"maisDeTresDecimais", 480, real("1.2001"), 399}),
    [](const auto& info) { return std::string(info.param.nome); });

// A capacity whole in decimal stays whole: 480 / 1.2 is 400, though in binary the quotient
// comes out a hair below. Three operations of 1.2, one a station, at the volumes around
// 400: a station takes as many workers as its operation needs, and the capacity is 400
// pieces for each of them.
struct CasoCapacidadeDecimal {
    int volume;
    int operadores;
    int capacidade;
};

void PrintTo(const CasoCapacidadeDecimal& c, std::ostream* os) {
    *os << "volume " << c.volume;
}

class CapacidadeDecimalTest : public ResultadoTest,
                              public ::testing::WithParamInterface<CasoCapacidadeDecimal> {};

TEST_P(CapacidadeDecimalTest, QuocienteInteiroFicaInteiro) {
    const CasoCapacidadeDecimal& c = GetParam();
    montar({{real("1.2")}, {real("1.2")}, {real("1.2")}}, 480, c.volume, {{1}, {2}, {3}});
    ASSERT_TRUE(calcular());
    EXPECT_EQ(row(3).operadores, c.operadores);
    // The bottleneck stays the Real48 quotient it always was.
    EXPECT_EQ(resultado.tempoGargalo, real("1.2") / inteiro(c.operadores));
    EXPECT_EQ(resultado.capacidade, c.capacidade);
    atualizarTotaisPessoal(resultado, totais);
    EXPECT_EQ(totais.producaoPorPessoaDireta, inteiro(c.capacidade) / inteiro(3 * c.operadores));
}

INSTANTIATE_TEST_SUITE_P(Resultado, CapacidadeDecimalTest,
                         ::testing::Values(CasoCapacidadeDecimal{399, 1, 400},
                                           CasoCapacidadeDecimal{400, 1, 400},
                                           CasoCapacidadeDecimal{401, 2, 800},
                                           CasoCapacidadeDecimal{9999, 25, 10000}));

TEST_F(ResultadoTest, MaisDeCentoECinquentaCargos) {
    std::vector<DadosOperacao> ops;
    std::vector<std::vector<int>> postos;
    for (int i = 1; i <= 160; ++i) {
        ops.push_back({inteiro(10), "P", 1, 0, {}, i});
        postos.push_back({i});
    }
    montar(ops, 10, 1, postos);
    ASSERT_TRUE(calcular());
    ASSERT_EQ(resumo.numEntradas, 150);
    for (int e = 1; e <= 150; ++e) {
        EXPECT_EQ(resumo.entradas[static_cast<std::size_t>(e)].codigoCargo, e);
        EXPECT_EQ(resumo.entradas[static_cast<std::size_t>(e)].quantidade, 1);
    }
    // The summary lists 150 job positions; the totals still count every worker.
    EXPECT_EQ(resumo.operadoresForaDoResumo, 10);
    EXPECT_EQ(resumo.totalDireto, 160);
    EXPECT_EQ(totais.totalDireto, 160);
}

TEST_F(ResultadoTest, MaisDeDuzentosECinquentaECincoOperadoresDeUmCargo) {
    // Six stations of 60 workers of job position 9, one of job position 4 between them.
    std::vector<DadosOperacao> ops;
    std::vector<std::vector<int>> postos;
    for (int i = 1; i <= 7; ++i) {
        ops.push_back(i == 6 ? DadosOperacao{inteiro(1), "P", 1, 0, {}, 4}
                             : DadosOperacao{inteiro(600), "P", 1, 0, {}, 9});
        postos.push_back({i});
    }
    montar(ops, 10, 1, postos);
    ASSERT_TRUE(calcular());
    ASSERT_EQ(resumo.numEntradas, 3);
    EXPECT_EQ(resumo.entradas[1].codigoCargo, 9);
    EXPECT_EQ(resumo.entradas[1].quantidade, 255);
    EXPECT_EQ(resumo.entradas[2].codigoCargo, 9);
    EXPECT_EQ(resumo.entradas[2].quantidade, 105);
    EXPECT_EQ(resumo.entradas[3].codigoCargo, 4);
    EXPECT_EQ(resumo.entradas[3].quantidade, 1);
    EXPECT_EQ(resumo.totalDireto, 361);
    EXPECT_EQ(resumo.operadoresForaDoResumo, 0);
}

// ---------------------------------------------------------------------------------------
// Personnel totals.

struct CasoTotais {
    const char* nome;
    int capacidade, direto, np, faltas, indireto;
    int totalPessoal;
    const char *porDireta, *porIndireta, *porPessoa, *perda; // 3 decimals
};

class TotaisTest : public ::testing::TestWithParam<CasoTotais> {};

TEST_P(TotaisTest, RazoesEPerda) {
    const CasoTotais& c = GetParam();
    ResultadoBalanceamento r;
    r.capacidade = static_cast<std::uint16_t>(c.capacidade);
    r.tempoCiclo = inteiro(10);
    r.conteudoTrabalho = inteiro(37);
    TotaisPessoal t;
    t.totalDireto = static_cast<std::uint16_t>(c.direto);
    t.pessoalNP = static_cast<std::uint16_t>(c.np);
    t.pessoalFaltas = static_cast<std::uint16_t>(c.faltas);
    t.pessoalIndireto = static_cast<std::uint16_t>(c.indireto);
    atualizarTotaisPessoal(r, t);
    EXPECT_EQ(t.totalPessoal, c.totalPessoal);
    EXPECT_EQ(t.producaoPorPessoaDireta.texto(3), c.porDireta);
    EXPECT_EQ(t.producaoPorPessoaIndireta.texto(3), c.porIndireta);
    EXPECT_EQ(t.producaoPorPessoa.texto(3), c.porPessoa);
    EXPECT_EQ(t.perdaBalanceamento.texto(3), c.perda);
}

INSTANTIATE_TEST_SUITE_P(
    Resultado, TotaisTest,
    ::testing::Values(
        // (4 x 10 - 37) x 100 / 40 = 7.5 %.
        CasoTotais{"completo", 68, 4, 1, 1, 2, 8, "11.333", "34.000", "8.500", "7.500"},
        CasoTotais{"semIndireto", 68, 4, 0, 0, 0, 4, "17.000", "0.000", "17.000", "7.500"},
        CasoTotais{"semDireto", 68, 0, 0, 0, 2, 2, "0.000", "34.000", "34.000", "0.000"},
        CasoTotais{"totalSatura", 1000, 5000, 500, 65000, 100, 65535, "0.014", "10.000", "0.015",
                   "99.926"}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------
// From a run to its result.

TEST(ResultadoDaExecucao, FigurasCoerentesComAExecucao) {
    std::mt19937 rng(31);
    teste::PerfilLinha perfil;
    perfil.classes = {"D", "E", "P"};
    perfil.numZonas = 3;
    perfil.alternativa = 0.3;
    perfil.longa = 0.2;
    for (int caso = 0; caso < 20; ++caso) {
        SCOPED_TRACE(caso);
        const teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 20);
        auto e = std::make_unique<ExecucaoBalanceamento>();
        auto r = std::make_unique<ResultadoBalanceamento>();
        ResumoPessoal resumo;
        TotaisPessoal totais;
        MonitorSilencioso m;
        ASSERT_EQ(executarBalanceamento(g.linha, g.parametros, *e, m),
                  ResultadoExecucao::concluida);
        ASSERT_TRUE(calcularResultado(g.linha, g.parametros, *e, *r, resumo, totais));

        const int n = g.linha.numOperacoes;
        int ultimas = 0, operadores = 0;
        Real48 gargalo, tempoPosto, conteudo;
        int maior = 1;
        for (int j = 1; j <= n; ++j) {
            const LinhaResultado& row = r->linhas[static_cast<std::size_t>(j)];
            const ParSequencia& par = e->melhorSequencia()[static_cast<std::size_t>(j)];
            EXPECT_EQ(row.posto, par.posto);
            EXPECT_EQ(row.operacao, par.operacao);
            tempoPosto = tempoPosto + g.linha.operacoes[par.operacao].tempo;
            maior = std::max<int>(maior, e->divisao[par.operacao].operadores);
            const bool ultima =
                j == n || e->melhorSequencia()[static_cast<std::size_t>(j + 1)].posto != par.posto;
            EXPECT_EQ(row.operadores > 0, ultima) << "row " << j;
            if (ultima) {
                EXPECT_EQ(row.operadores, maior);
                ++ultimas;
                operadores += row.operadores;
                const Real48 porOperador = tempoPosto / inteiro(maior);
                if (porOperador > gargalo) gargalo = porOperador;
                tempoPosto = Real48();
                maior = 1;
            }
            conteudo = conteudo + g.linha.operacoes[static_cast<std::size_t>(j)].tempo;
        }
        EXPECT_EQ(ultimas, e->numeroPostos);
        EXPECT_EQ(resumo.totalDireto, operadores);
        int soma = 0;
        for (int i = 1; i <= resumo.numEntradas; ++i)
            soma += resumo.entradas[static_cast<std::size_t>(i)].quantidade;
        EXPECT_EQ(soma, operadores);
        EXPECT_EQ(r->tempoGargalo, gargalo);
        EXPECT_EQ(r->conteudoTrabalho, conteudo);
        // Real48 division: with the bottleneck equal to the cycle the quotient is the volume
        // again, which a double quotient may miss by a hair.
        const Real48 q = inteiro(g.parametros.tempoDisponivel) / gargalo;
        EXPECT_EQ(r->capacidade, std::min(q.truncar(), 65535));
    }
}

} // namespace
} // namespace korventa
