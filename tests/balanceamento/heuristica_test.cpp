// The balancing heuristic: the generator, the division of long operations, the refusals,
// the station rules (fit, class, zone and alternative zone, one multiple-worker operation),
// the keep-best rule, repeatability, the monitor, and the lines that cannot be balanced.
#include "balanceamento/heuristica.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace korventa {
namespace {

using teste::PrintTo;

using teste::DadosOperacao;
using teste::inteiro;
using teste::linhaDe;
using teste::parametros;
using teste::real;

// Records every trial; stops the run after trial `pararApos` (0: never).
class MonitorGravador final : public MonitorBalanceamento {
public:
    struct Tentativa {
        int postos = 0;
        Real48 maiorCarga;
        bool mantida = false;
        int melhorPostos = 0;
        std::vector<ParSequencia> sequencia;
    };

    explicit MonitorGravador(int numOperacoes, int pararApos = 0)
        : numOperacoes_(numOperacoes), pararApos_(pararApos) {}

    void iniciada(std::uint16_t t) override {
        ++inicios;
        anunciadas = t;
    }
    void tentativaConcluida(const ProgressoBalanceamento& p) override {
        EXPECT_EQ(p.tentativa, tentativas.size() + 1);
        EXPECT_EQ(p.tentativas, anunciadas);
        Tentativa t{p.postosTentativa, p.maiorCargaTentativa, p.mantida, p.melhorPostos, {}};
        for (int j = 1; j <= numOperacoes_; ++j)
            t.sequencia.push_back((*p.sequencia)[static_cast<std::size_t>(j)]);
        tentativas.push_back(t);
    }
    bool parar() override {
        ++perguntas;
        return pararApos_ != 0 && static_cast<int>(tentativas.size()) == pararApos_;
    }

    int inicios = 0;
    int perguntas = 0;
    int anunciadas = 0;
    std::vector<Tentativa> tentativas;

private:
    int numOperacoes_;
    int pararApos_;
};

std::vector<ParSequencia> melhorDe(const ExecucaoBalanceamento& e, int n) {
    std::vector<ParSequencia> r;
    for (int j = 1; j <= n; ++j) r.push_back(e.melhorSequencia()[static_cast<std::size_t>(j)]);
    return r;
}

// The stations of a sequence: the operations of each, in the order assigned.
std::vector<std::vector<int>> postosDe(const std::vector<ParSequencia>& s) {
    std::vector<std::vector<int>> r;
    for (const ParSequencia& p : s) {
        if (p.posto > r.size()) r.resize(p.posto);
        r[p.posto - 1u].push_back(p.operacao);
    }
    return r;
}

struct Execucao {
    ResultadoExecucao resultado;
    ExecucaoBalanceamento execucao;
    MonitorGravador monitor;
};

std::unique_ptr<Execucao> executar(const LinhaMontagem& l, const ParametrosBalanceamento& p,
                                   int pararApos = 0) {
    auto e = std::make_unique<Execucao>(
        Execucao{ResultadoExecucao::concluida, {}, MonitorGravador(l.numOperacoes, pararApos)});
    e->resultado = executarBalanceamento(l, p, e->execucao, e->monitor);
    return e;
}

// ---------------------------------------------------------------------------------------

TEST(BalanceamentoGerador, PrimeirosSorteiosAposASemente) {
    GeradorAleatorio g;
    g.semear(sementeBalanceamento);
    EXPECT_EQ(g.sortear(100), 10u);
    EXPECT_EQ(g.estado(), 0xC7A6ECDDu);
    EXPECT_EQ(g.sortear(100), 52u);
    EXPECT_EQ(g.sortear(100), 1u);
}

TEST(BalanceamentoGerador, SorteioDeUmEhSempreZero) {
    GeradorAleatorio g;
    g.semear(sementeBalanceamento);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(g.sortear(1), 0u);
}

struct CasoDivisao {
    const char* nome;
    int tempoDisponivel;
    int volume;
    const char* tempo; // in cycles when `emCiclos`
    bool emCiclos;
    int operadores;
    const char* carga; // 3 decimals
};

class DivisaoTest : public ::testing::TestWithParam<CasoDivisao> {};

TEST_P(DivisaoTest, OperadoresECarga) {
    const CasoDivisao& c = GetParam();
    const Real48 tc = inteiro(c.tempoDisponivel) / inteiro(c.volume);
    const Real48 t = c.emCiclos ? real(c.tempo) * tc : real(c.tempo);
    const DivisaoOperacao d = dividirOperacao(t, tc);
    EXPECT_EQ(d.operadores, c.operadores);
    EXPECT_EQ(d.carga.texto(3), c.carga);
    if (c.operadores == 1) {
        EXPECT_EQ(d.carga, t); // the time itself, not rounded
    } else {
        // The share is rounded to 3 decimals: carga * 1000 is whole.
        const double milesimos = d.carga.paraDouble() * 1000;
        EXPECT_NEAR(milesimos, std::round(milesimos), 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Balanceamento, DivisaoTest,
    ::testing::Values(CasoDivisao{"dentroDoCiclo", 10, 1, "3.7", false, 1, "3.700"},
                      CasoDivisao{"umCicloExato", 10, 1, "10", false, 1, "10.000"},
                      CasoDivisao{"doisEMeioCiclos", 10, 1, "25", false, 3, "5.000"},
                      CasoDivisao{"doisCiclos", 10, 1, "20", false, 2, "10.000"},
                      CasoDivisao{"doisEMeioCiclosFracionario", 480, 7, "2.5", true, 3, "34.286"},
                      CasoDivisao{"doisCiclosFracionario", 480, 7, "2", true, 2, "68.571"},
                      CasoDivisao{"poucoAlemDoCiclo", 10, 1, "10.001", false, 2, "0.001"},
                      CasoDivisao{"metadeArredondaParaCima", 8, 1, "8.0625", false, 2, "0.063"},
                      CasoDivisao{"sessentaCiclos", 10, 1, "600", false, 60, "10.000"},
                      // 60 cycles of 480/7 computed in Real48 lie a rounding above 60 cycles:
                      // the quotient decides, and a 61st worker gets a share of 0.
                      CasoDivisao{"sessentaCiclosArredondados", 480, 7, "60", true, 61, "0.000"}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------
// Refusals before any trial.

TEST(BalanceamentoExecucao, VolumeOuTentativasZeroSaoRecusados) {
    const LinhaMontagem l = linhaDe({{real("1")}});
    for (const auto& p : {parametros(480, 0, 10), parametros(480, 10, 0)}) {
        auto e = executar(l, p);
        EXPECT_EQ(e->resultado, ResultadoExecucao::parametrosRecusados);
        EXPECT_EQ(e->monitor.inicios, 0);
        EXPECT_TRUE(e->monitor.tentativas.empty());
        EXPECT_EQ(textoFalha(e->resultado, e->execucao), "ERRO NO PREENCHIMENTO DOS DADOS");
    }
}

TEST(BalanceamentoExecucao, SessentaCiclosPassamESessentaEUmNao) {
    {
        auto e = executar(linhaDe({{real("1")}, {inteiro(600)}}), parametros(10, 1, 3));
        EXPECT_EQ(e->resultado, ResultadoExecucao::concluida);
        EXPECT_EQ(e->execucao.divisao[2].operadores, 60);
    }
    for (const Real48 t : {inteiro(610), real("600.001")}) {
        auto e = executar(linhaDe({{real("1")}, {t}}), parametros(10, 1, 3));
        EXPECT_EQ(e->resultado, ResultadoExecucao::volumeIncompativel);
        EXPECT_EQ(e->monitor.inicios, 0);
        EXPECT_EQ(textoFalha(e->resultado, e->execucao), "ERRO - VOLUME DE PRODUCAO INCOMPATIVEL");
    }
}

// ---------------------------------------------------------------------------------------
// Station rules.

TEST(BalanceamentoPostos, SemPrecedenciasUmaClasseEUmaZona) {
    // Times up to the cycle, no precedences, one class and zone: a station takes
    // operations until none of those still pending fits.
    std::mt19937 rng(7);
    std::vector<DadosOperacao> ops;
    double total = 0;
    for (int i = 0; i < 40; ++i) {
        const int milesimos = std::uniform_int_distribution<int>(1, 10000)(rng);
        ops.push_back({inteiro(milesimos) / inteiro(1000)});
        total += ops.back().tempo.paraDouble();
    }
    const LinhaMontagem l = linhaDe(ops);
    auto e = executar(l, parametros(10, 1, 20));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    const Real48 tc = inteiro(10);
    EXPECT_GE(e->execucao.numeroPostos, static_cast<int>(std::ceil(total / 10 - 1e-9)));
    for (const auto& t : e->monitor.tentativas) {
        const auto postos = postosDe(t.sequencia);
        ASSERT_EQ(postos.size(), static_cast<std::size_t>(t.postos));
        for (std::size_t s = 0; s + 1 < postos.size(); ++s) {
            Real48 carga;
            for (int op : postos[s])
                carga = carga + l.operacoes[static_cast<std::size_t>(op)].tempo;
            EXPECT_LE(carga, tc);
            for (std::size_t r = s + 1; r < postos.size(); ++r)
                for (int op : postos[r])
                    EXPECT_GT(carga + l.operacoes[static_cast<std::size_t>(op)].tempo, tc)
                        << "operation " << op << " would still fit station " << s + 1;
        }
    }
}

struct CasoSomaReal {
    const char* nome;
    int ciclo;
    int operacoes; // of 0.1 each: together exactly the cycle in decimals
    int postos;
};

class SomaRealTest : public ::testing::TestWithParam<CasoSomaReal> {};

TEST_P(SomaRealTest, EncaixeDecididoPelaSomaReal48) {
    // Ten times 0.1 comes out a little above 1 in Real48, thirty times a little below 3:
    // the tenth operation does not fit a cycle of 1, the thirtieth fits one of 3.
    const CasoSomaReal& c = GetParam();
    std::vector<DadosOperacao> ops(static_cast<std::size_t>(c.operacoes),
                                   DadosOperacao{real("0.1")});
    auto e = executar(linhaDe(ops), parametros(c.ciclo, 1, 5));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(e->execucao.numeroPostos, c.postos);
}

INSTANTIATE_TEST_SUITE_P(Balanceamento, SomaRealTest,
                         ::testing::Values(CasoSomaReal{"dezDecimos", 1, 10, 2},
                                           CasoSomaReal{"trintaDecimos", 3, 30, 1}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(BalanceamentoPostos, ArredondamentoDaSomaPodeFazerCaber) {
    // 1 - 2^-40 plus 1.25 * 2^-40 is a little above 1, but the Real48 sum rounds to 1: the
    // second operation joins a cycle of 1.
    const Real48 quaseUm = Real48::deBytes(Real48::Bytes{0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    const Real48 resto = Real48::deBytes(Real48::Bytes{0x59, 0, 0, 0, 0, 0x20});
    ASSERT_EQ(quaseUm + resto, inteiro(1));
    ASSERT_GT(quaseUm.paraDouble() + resto.paraDouble(), 1.0);
    auto e = executar(linhaDe({{quaseUm}, {resto, "P", 1, 0, {1}}}), parametros(1, 1, 3));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(e->execucao.numeroPostos, 1);
}

TEST(BalanceamentoPostos, ClassesDiferentesNuncaDividemPosto) {
    std::vector<DadosOperacao> ops;
    const char* classes[] = {"D", "E", "P", "PX", "p"};
    for (int i = 0; i < 30; ++i) ops.push_back({real("0.5"), classes[i % 5]});
    const LinhaMontagem l = linhaDe(ops);
    auto e = executar(l, parametros(100, 1, 10));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    // The time would fit all in one station; the classes make five.
    EXPECT_EQ(e->execucao.numeroPostos, 5);
    for (const auto& t : e->monitor.tentativas) {
        for (const auto& posto : postosDe(t.sequencia)) {
            std::set<std::string> vistas;
            for (int op : posto)
                vistas.insert(l.operacoes[static_cast<std::size_t>(op)].classe.str());
            EXPECT_EQ(vistas.size(), 1u);
        }
    }
}

struct CasoZona {
    const char* nome;
    int zona1, alternativa1; // the station's first operation
    int zona2, alternativa2; // the second, which must follow it
    int postos;
};

class ZonaTest : public ::testing::TestWithParam<CasoZona> {};

TEST_P(ZonaTest, ZonaAlternativaContaSoParaQuemEntra) {
    const CasoZona& c = GetParam();
    const LinhaMontagem l = linhaDe({{real("1"), "P", c.zona1, c.alternativa1},
                                     {real("1"), "P", c.zona2, c.alternativa2, {1}}});
    auto e = executar(l, parametros(10, 1, 5));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(e->execucao.numeroPostos, c.postos);
}

INSTANTIATE_TEST_SUITE_P(Balanceamento, ZonaTest,
                         ::testing::Values(CasoZona{"mesmaZona", 3, 0, 3, 0, 1},
                                           CasoZona{"outraZona", 3, 0, 4, 0, 2},
                                           CasoZona{"alternativaDaQueEntra", 3, 0, 4, 3, 1},
                                           CasoZona{"alternativaDaPrimeiraNaoConta", 3, 4, 4, 0, 2},
                                           CasoZona{"alternativasIguaisNaoContam", 3, 5, 4, 5, 2}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoMultiplo {
    const char* nome;
    const char* ciclos1; // in cycles; the second operation follows the first
    const char* ciclos2;
    int postos;
};

class MultiploTest : public ::testing::TestWithParam<CasoMultiplo> {};

TEST_P(MultiploTest, UmaOperacaoDeVariosOperadoresPorPosto) {
    const CasoMultiplo& c = GetParam();
    const Real48 tc = inteiro(10);
    const LinhaMontagem l =
        linhaDe({{real(c.ciclos1) * tc}, {real(c.ciclos2) * tc, "P", 1, 0, {1}}});
    auto e = executar(l, parametros(10, 1, 3));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(e->execucao.numeroPostos, c.postos);
}

INSTANTIATE_TEST_SUITE_P(Balanceamento, MultiploTest,
                         ::testing::Values(
                             // Shares of 0.5 and 0.4 cycles would fit together.
                             CasoMultiplo{"duasMultiplas", "2.5", "3.4", 2},
                             CasoMultiplo{"multiplaEDepoisSimples", "2.5", "0.4", 1},
                             CasoMultiplo{"simplesEDepoisMultipla", "0.4", "2.5", 1},
                             // The first operation goes in without a fit test; then 0.6 +
                             // 0.5 does not fit.
                             CasoMultiplo{"cargaNaoCabe", "0.6", "2.5", 2}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(BalanceamentoPostos, CicloCheioFechaOPosto) {
    // An operation of exactly the cycle fills its station; a thousandth more opens another.
    const LinhaMontagem l = linhaDe({{inteiro(10)}, {real("0.001")}});
    auto e = executar(l, parametros(10, 1, 4));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(e->execucao.numeroPostos, 2);
}

TEST(BalanceamentoPostos, UmaOperacao) {
    const LinhaMontagem l = linhaDe({{real("7.5")}});
    auto e = executar(l, parametros(480, 100, 10));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    ASSERT_EQ(e->monitor.tentativas.size(), 10u);
    for (const auto& t : e->monitor.tentativas) {
        EXPECT_EQ(t.postos, 1);
        EXPECT_EQ(t.maiorCarga, Real48()); // no station before the last
    }
    EXPECT_EQ(e->execucao.numeroPostos, 1);
    EXPECT_EQ(melhorDe(e->execucao, 1), (std::vector<ParSequencia>{{1, 1}}));
}

TEST(BalanceamentoPostos, LinhaSemOperacoesTemUmPostoVazio) {
    auto e = executar(LinhaMontagem{}, parametros(480, 10, 3));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(e->execucao.numeroPostos, 1);
    EXPECT_EQ(e->monitor.tentativas.size(), 3u);
}

// ---------------------------------------------------------------------------------------
// The best trial.

TEST(BalanceamentoMelhor, EmpateNaoSubstituiATentativaMantida) {
    // Every trial gives three stations of load 2 before the last: all tie, so the first
    // trial stays the best although later ones differ from it.
    std::vector<DadosOperacao> ops(6, DadosOperacao{inteiro(1)});
    auto e = executar(linhaDe(ops), parametros(2, 1, 10));
    ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
    const auto& t = e->monitor.tentativas;
    ASSERT_EQ(t.size(), 10u);
    bool outraOrdem = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].postos, 3);
        EXPECT_EQ(t[i].maiorCarga, inteiro(2));
        EXPECT_EQ(t[i].mantida, i == 0);
        outraOrdem = outraOrdem || !(t[i].sequencia == t[0].sequencia);
    }
    ASSERT_TRUE(outraOrdem);
    EXPECT_EQ(melhorDe(e->execucao, 6), t[0].sequencia);
    EXPECT_EQ(e->execucao.maiorCargaMelhor, inteiro(2));
}

TEST(BalanceamentoMelhor, PrimeiraTentativaComMenosPostosEMenorCarga) {
    // Over generated lines: the kept trial is the first with the fewest stations and, among
    // those, the smallest largest load; some lines must show a replacement at an equal
    // number of stations for the rule to be tested at all.
    std::mt19937 rng(2024);
    teste::PerfilLinha perfil;
    perfil.maxOperacoes = 40;
    perfil.classes = {"D", "E", "P"};
    perfil.numZonas = 2;
    perfil.alternativa = 0.3;
    perfil.densidade = 0.05;
    int substituicoesEmpatadas = 0;
    for (int caso = 0; caso < 30; ++caso) {
        teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 50);
        g.parametros.tentativas = 50;
        auto e = executar(g.linha, g.parametros);
        ASSERT_EQ(e->resultado, ResultadoExecucao::concluida);
        const auto& t = e->monitor.tentativas;
        std::size_t melhor = 0;
        for (std::size_t i = 1; i < t.size(); ++i) {
            const bool melhora =
                t[i].postos < t[melhor].postos ||
                (t[i].postos == t[melhor].postos && t[i].maiorCarga < t[melhor].maiorCarga);
            EXPECT_EQ(t[i].mantida, melhora) << "case " << caso << " trial " << i + 1;
            if (melhora && t[i].postos == t[melhor].postos) ++substituicoesEmpatadas;
            if (melhora) melhor = i;
            EXPECT_EQ(t[i].melhorPostos, t[melhor].postos);
        }
        EXPECT_EQ(e->execucao.numeroPostos, t[melhor].postos);
        EXPECT_EQ(e->execucao.maiorCargaMelhor, t[melhor].maiorCarga);
        EXPECT_EQ(melhorDe(e->execucao, g.linha.numOperacoes), t[melhor].sequencia);
    }
    EXPECT_GT(substituicoesEmpatadas, 0);
}

TEST(BalanceamentoMelhor, VinteTentativasComecamPelasDezDeDez) {
    std::mt19937 rng(99);
    teste::PerfilLinha perfil;
    perfil.maxOperacoes = 60;
    perfil.classes = {"D", "P"};
    perfil.longa = 0.1;
    perfil.densidade = 0.08;
    for (int caso = 0; caso < 5; ++caso) {
        teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 1);
        g.parametros.tentativas = 10;
        auto dez = executar(g.linha, g.parametros);
        g.parametros.tentativas = 20;
        auto vinte = executar(g.linha, g.parametros);
        ASSERT_EQ(dez->resultado, ResultadoExecucao::concluida);
        ASSERT_EQ(vinte->resultado, ResultadoExecucao::concluida);
        ASSERT_EQ(vinte->monitor.tentativas.size(), 20u);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(vinte->monitor.tentativas[i].sequencia, dez->monitor.tentativas[i].sequencia);
            EXPECT_EQ(vinte->monitor.tentativas[i].mantida, dez->monitor.tentativas[i].mantida);
        }
        const auto& a = dez->execucao;
        const auto& b = vinte->execucao;
        EXPECT_TRUE(b.numeroPostos < a.numeroPostos ||
                    (b.numeroPostos == a.numeroPostos && b.maiorCargaMelhor <= a.maiorCargaMelhor));
    }
}

TEST(BalanceamentoMelhor, MesmaLinhaMesmoResultado) {
    std::mt19937 rng(5);
    teste::PerfilLinha perfil;
    perfil.classes = {"D", "E", "P"};
    perfil.numZonas = 3;
    perfil.alternativa = 0.2;
    perfil.longa = 0.1;
    const teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 30);
    auto a = executar(g.linha, g.parametros);
    // The generator is seeded again: a run in between changes nothing.
    auto b = executar(g.linha, g.parametros);
    ASSERT_EQ(a->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(a->execucao.numeroPostos, b->execucao.numeroPostos);
    EXPECT_EQ(melhorDe(a->execucao, g.linha.numOperacoes),
              melhorDe(b->execucao, g.linha.numOperacoes));
}

// ---------------------------------------------------------------------------------------
// The monitor.

TEST(BalanceamentoMonitor, ParaDepoisDaTentativaEmCurso) {
    std::vector<DadosOperacao> ops(12, DadosOperacao{inteiro(3)});
    const LinhaMontagem l = linhaDe(ops);
    for (const int parada : {1, 3, 10}) {
        auto e = executar(l, parametros(10, 1, 10), parada);
        EXPECT_EQ(e->resultado, ResultadoExecucao::abortada) << parada;
        EXPECT_EQ(e->monitor.tentativas.size(), static_cast<std::size_t>(parada));
        EXPECT_EQ(e->monitor.perguntas, parada);
        EXPECT_EQ(textoFalha(e->resultado, e->execucao), "BALANCEAMENTO ABORTADO");
    }
    auto e = executar(l, parametros(10, 1, 10));
    EXPECT_EQ(e->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(e->monitor.inicios, 1);
    EXPECT_EQ(e->monitor.anunciadas, 10);
    EXPECT_EQ(e->monitor.perguntas, 10);
    EXPECT_EQ(e->execucao.tentativasConcluidas, 10);
    EXPECT_EQ(textoFalha(e->resultado, e->execucao), "");
}

// ---------------------------------------------------------------------------------------
// Lines that cannot be balanced: refused before any trial, never a hang.

struct CasoRecusa {
    const char* nome;
    std::vector<DadosOperacao> operacoes;
    MotivoRecusa motivo;
    int operacao;
    const char* texto;
};

class RecusaTest : public ::testing::TestWithParam<CasoRecusa> {};

TEST_P(RecusaTest, LinhaRecusadaComTexto) {
    const CasoRecusa& c = GetParam();
    const LinhaMontagem l = linhaDe(c.operacoes);
    auto e = executar(l, parametros(480, 10, 10));
    EXPECT_EQ(e->resultado, ResultadoExecucao::linhaInvalida);
    EXPECT_EQ(e->monitor.inicios, 0);
    EXPECT_TRUE(e->monitor.tentativas.empty());
    EXPECT_EQ(e->execucao.recusa.motivo, c.motivo);
    EXPECT_EQ(e->execucao.recusa.operacao, c.operacao);
    EXPECT_EQ(textoFalha(e->resultado, e->execucao), c.texto);
}

const Real48 um = inteiro(1);

INSTANTIATE_TEST_SUITE_P(
    Balanceamento, RecusaTest,
    ::testing::Values(CasoRecusa{"ciclo",
                                 {{um}, {um, "P", 1, 0, {3}}, {um, "P", 1, 0, {2}}},
                                 MotivoRecusa::precedenciaInsatisfeita,
                                 2,
                                 "ERRO : SEM PRECEDENCIA SATISFEITA - Oper :   2   3"},
                      CasoRecusa{
                          "dependenteDeCiclo",
                          {{um, "P", 1, 0, {4}}, {um}, {um, "P", 1, 0, {1}}, {um, "P", 1, 0, {3}}},
                          MotivoRecusa::precedenciaInsatisfeita,
                          1,
                          "ERRO : SEM PRECEDENCIA SATISFEITA - Oper :   1   3   4"},
                      CasoRecusa{"listaASiMesma",
                                 {{um}, {um, "P", 1, 0, {1, 2}}},
                                 MotivoRecusa::precedenciaInsatisfeita,
                                 2,
                                 "ERRO : SEM PRECEDENCIA SATISFEITA - Oper :   2"},
                      CasoRecusa{"predecessorAlemDaLinha",
                                 {{um}, {um}, {um}, {um, "P", 1, 0, {6}}},
                                 MotivoRecusa::precedenciaInsatisfeita,
                                 4,
                                 "ERRO : SEM PRECEDENCIA SATISFEITA - Oper :   4"},
                      CasoRecusa{"predecessorZero",
                                 {{um, "P", 1, 0, {0}}, {um, "P", 1, 0, {1}}},
                                 MotivoRecusa::precedenciaInsatisfeita,
                                 1,
                                 "ERRO : SEM PRECEDENCIA SATISFEITA - Oper :   1   2"},
                      CasoRecusa{"tempoZero",
                                 {{um}, {Real48()}},
                                 MotivoRecusa::tempoInvalido,
                                 2,
                                 "OPERACAO INCONSISTENTE - TEMPO - Oper :  2"},
                      CasoRecusa{"tempoNegativo",
                                 {{-real("0.5")}},
                                 MotivoRecusa::tempoInvalido,
                                 1,
                                 "OPERACAO INCONSISTENTE - TEMPO - Oper :  1"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(BalanceamentoRecusa, TextoMostraOitoOperacoes) {
    // Twelve operations on one cycle: the text names the first eight, as many as the
    // message field holds.
    std::vector<DadosOperacao> ops;
    for (int i = 1; i <= 12; ++i) ops.push_back({um, "P", 1, 0, {i % 12 + 1}});
    RecusaLinha r;
    EXPECT_FALSE(verificarBalanceavel(linhaDe(ops), r));
    EXPECT_EQ(r.texto.str(),
              "ERRO : SEM PRECEDENCIA SATISFEITA - Oper :   1   2   3   4   5   6   7   8");
    EXPECT_EQ(r.operacao, 1);
}

TEST(BalanceamentoRecusa, PrecedenciasDemaisEOperacoesDemais) {
    LinhaMontagem l = linhaDe({{um}, {um}});
    l.operacoes[2].numPrecedencias = 16; // more than the table holds: never read
    RecusaLinha r;
    EXPECT_FALSE(verificarBalanceavel(l, r));
    EXPECT_EQ(r.motivo, MotivoRecusa::precedenciasDemais);
    EXPECT_EQ(r.texto.str(), "OPERACAO INCONSISTENTE - PRECEDENCIAS - Oper :  2");

    LinhaMontagem grande;
    grande.numOperacoes = 226;
    EXPECT_FALSE(verificarBalanceavel(grande, r));
    EXPECT_EQ(r.motivo, MotivoRecusa::operacoesDemais);
    EXPECT_EQ(r.texto.str(), "OPERACAO INCONSISTENTE - Oper :226");
}

TEST(BalanceamentoRecusa, LinhaVerificadaPassa) {
    // Repeated predecessors, numbers out of precedence order: still balanceable.
    const LinhaMontagem l =
        linhaDe({{um, "P", 1, 0, {3, 3}}, {um}, {um, "P", 1, 0, {2}}, {um, "P", 1, 0, {1, 2}}});
    RecusaLinha r;
    EXPECT_TRUE(verificarBalanceavel(l, r));
    EXPECT_EQ(r.motivo, MotivoRecusa::nenhum);
    auto e = executar(l, parametros(10, 1, 5));
    EXPECT_EQ(e->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(melhorDe(e->execucao, 4)[0].operacao, 2);
}

TEST(BalanceamentoRecusa, PrecedenciasQueNaoCabemNaLinha) {
    // A published graph whose last task has 23 immediate predecessors.
    const LinhaMontagem l = teste::linhaDoGrafo(
        teste::lerIn2(std::string(KORVENTA_DADOS_BALANCEAMENTO) + "/ARC111.IN2"));
    ASSERT_EQ(l.numOperacoes, 111);
    auto e = executar(l, parametros(5785, 1, 10));
    EXPECT_EQ(e->resultado, ResultadoExecucao::linhaInvalida);
    EXPECT_EQ(e->execucao.recusa.motivo, MotivoRecusa::precedenciasDemais);
    EXPECT_EQ(e->execucao.recusa.operacao, 111);
}

TEST(BalanceamentoRecusa, ParametrosAntesDaLinhaELinhaAntesDoVolume) {
    const LinhaMontagem ciclo = linhaDe({{inteiro(1000), "P", 1, 0, {1}}});
    EXPECT_EQ(executar(ciclo, parametros(480, 0, 10))->resultado,
              ResultadoExecucao::parametrosRecusados);
    EXPECT_EQ(executar(ciclo, parametros(1, 1, 10))->resultado, ResultadoExecucao::linhaInvalida);
}

} // namespace
} // namespace korventa
