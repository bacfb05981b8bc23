// The exact search: on small generated lines with classes, zones, alternative zones and
// long operations, the count proven is the fewest a brute force over all assignments finds,
// the stations keep every rule (checked apart from the search), the lower bound never
// exceeds it and the heuristic's count is never bettered by giving more; on published
// instances the proven count is the published optimum. The bounds themselves:
// limite_inferior_test.cpp.
#include "balanceamento/exato/balancear_exato.hpp"
#include "balanceamento/exato/melhora_grupos.hpp"
#include "balanceamento/exato/postos_sat.hpp"
#include "balanceamento/exato_teste.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/postos_teste.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace korventa {
namespace {

using teste::PrintTo;

using teste::inteiro;
using teste::linhaDe;
using teste::parametros;
using teste::real;

using teste::Exata;
using teste::executarComCargas;
using teste::JaParou;
using teste::ParaDepois;
using teste::perfilPequeno;
using teste::SemLimite;

std::unique_ptr<Exata> resolver(const LinhaMontagem& l, const ParametrosBalanceamento& p,
                                Parada& monitor) {
    return teste::resolverExato(l, p, monitor);
}

std::unique_ptr<Exata> resolver(const LinhaMontagem& l, const ParametrosBalanceamento& p) {
    SemLimite monitor;
    return resolver(l, p, monitor);
}

// ---------------------------------------------------------------------------------------
// Against brute force.

struct CasoForca {
    const char* nome;
    unsigned semente;
    int casos;
    teste::PerfilLinha perfil;
};

class ExatoForcaBruta : public ::testing::TestWithParam<CasoForca> {};

TEST_P(ExatoForcaBruta, MinimoDaForcaBrutaComPostosValidos) {
    const CasoForca& c = GetParam();
    std::mt19937 rng(c.semente);
    int melhorados = 0, acimaDoLimite = 0;
    for (int caso = 0; caso < c.casos; ++caso) {
        teste::LinhaGerada g = teste::gerarLinha(rng, c.perfil, 1);
        SCOPED_TRACE(std::string(c.nome) + " case " + std::to_string(caso));
        const auto r = resolver(g.linha, g.parametros);
        if (r->heuristica == ResultadoExecucao::volumeIncompativel) continue;
        ASSERT_EQ(r->heuristica, ResultadoExecucao::concluida);
        const int minimo = teste::ForcaBruta(g.linha, *r->execucao).minimo();
        const LimiteInferior limite = calcularLimiteInferior(g.linha, *r->execucao);

        ASSERT_EQ(r->exato.estado, EstadoExato::provado);
        EXPECT_EQ(r->exato.postos, minimo);
        EXPECT_EQ(r->execucao->numeroPostos, minimo);
        EXPECT_EQ(r->exato.limiteInferior, minimo);
        EXPECT_EQ(r->exato.melhorou, minimo < r->postosHeuristica);
        EXPECT_EQ(teste::verificarPostos(g.linha, *r->execucao), "");
        EXPECT_LE(limite.valor, minimo);
        EXPECT_LE(limite.trabalho, limite.classes);
        melhorados += r->exato.melhorou ? 1 : 0;
        acimaDoLimite += limite.valor < minimo ? 1 : 0;
    }
    // The cases must reach the search itself, not only the bounds.
    EXPECT_GT(melhorados + acimaDoLimite, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Exato, ExatoForcaBruta,
    ::testing::Values(
        CasoForca{"umaClasseInteiros", 61, 40, perfilPequeno({"P"}, 1, 0, 0, 0.2, true)},
        CasoForca{"semPrecedencias", 62, 40, perfilPequeno({"P"}, 1, 0, 0, 0, true)},
        CasoForca{"classesEZonas", 63, 40, perfilPequeno({"P", "E"}, 3, 0, 0, 0.15, true)},
        // Alternative zones: a station's zone is its first operation's, so a load can lose
        // it; the search must not count on maximal loads there.
        CasoForca{"zonasAlternativas", 64, 60, perfilPequeno({"P"}, 3, 0.5, 0, 0.1, true)},
        CasoForca{"longas", 65, 40, perfilPequeno({"P", "D"}, 2, 0.2, 0.3, 0.1, true)},
        // Short operations of many kinds: the stations the kinds need decide, alternative
        // zones join kinds into groups.
        CasoForca{"tiposDecidem", 67, 60,
                  [] {
                      auto p = perfilPequeno({"P", "D", "E"}, 3, 0.4, 0.1, 0.25, true);
                      p.fracaoCiclo = 0.25;
                      return p;
                  }()},
        // Decimal times: where the Real48 sum decides, in the station's order.
        CasoForca{"decimais", 66, 40, perfilPequeno({"P", "E"}, 2, 0.3, 0.15, 0.15, false)},
        // Long chains: an operation's window of stations, between what its predecessors
        // need before it and what its successors need after it, is narrow.
        CasoForca{"cadeias", 67, 60, perfilPequeno({"P", "E"}, 2, 0.2, 0.2, 0.6, true)},
        // Mostly alternative zones in two classes: groups, and pairs of groups that follow
        // one another both ways, whose fewest stations bound every node.
        CasoForca{"paresDeGrupos", 68, 300,
                  [] {
                      auto p = perfilPequeno({"D", "E"}, 3, 0.8, 0.1, 0.3, true);
                      p.fracaoCiclo = 0.6;
                      return p;
                  }()}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------
// The Real48 sum in the station's order.

struct CasoSoma {
    const char* nome;
    std::vector<const char*> tempos;
    int ciclo;
    int postos;
};

class ExatoSomaReal : public ::testing::TestWithParam<CasoSoma> {};

TEST_P(ExatoSomaReal, EncaixeDaSomaReal48NaOrdemDoPosto) {
    const CasoSoma& c = GetParam();
    std::vector<teste::DadosOperacao> ops;
    for (const char* t : c.tempos) ops.push_back({real(t)});
    const LinhaMontagem l = linhaDe(ops);
    const auto r = resolver(l, parametros(c.ciclo, 1, 3));
    ASSERT_EQ(r->exato.estado, EstadoExato::provado);
    EXPECT_EQ(r->exato.postos, c.postos);
    EXPECT_EQ(teste::ForcaBruta(l, *r->execucao).minimo(), c.postos);
    EXPECT_EQ(teste::verificarPostos(l, *r->execucao), "");
}

INSTANTIATE_TEST_SUITE_P(
    Exato, ExatoSomaReal,
    ::testing::Values(
        // Ten times 0.1 is a little above 1 in Real48 in any order: two stations.
        CasoSoma{"dezDecimos", std::vector<const char*>(10, "0.1"), 1, 2},
        // 0.3 + 0.3 + 0.4 is 1 in decimals; some order of it fits a cycle of 1.
        CasoSoma{"somaExataEmDecimais", {"0.3", "0.4", "0.3", "0.6", "0.4"}, 1, 2},
        CasoSoma{"quintos", {"0.2", "0.2", "0.2", "0.2", "0.2", "0.6", "0.4"}, 1, 2}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------
// The station rules, on lines made for them.

TEST(ExatoRegras, ZonaDaPrimeiraOperacao) {
    // 2 and 3 may join a station of zone 1 by their alternative zone, but not one another
    // (zones 2 and 3), nor 4 and 5 (too long): {1, 2, 3}, {4}, {5}.
    const LinhaMontagem l = linhaDe({{inteiro(4), "P", 1, 0},
                                     {inteiro(3), "P", 2, 1},
                                     {inteiro(3), "P", 3, 1},
                                     {inteiro(9), "P", 2, 0},
                                     {inteiro(9), "P", 3, 0}});
    const auto r = resolver(l, parametros(10, 1, 5));
    ASSERT_EQ(r->exato.estado, EstadoExato::provado);
    EXPECT_EQ(r->exato.postos, teste::ForcaBruta(l, *r->execucao).minimo());
    EXPECT_EQ(r->exato.postos, 3);
    EXPECT_EQ(teste::verificarPostos(l, *r->execucao), "");
}

TEST(ExatoRegras, UmaOperacaoDeVariosOperadoresPorPosto) {
    // Shares of 3 and 3 of a cycle of 10 would fit together, but both need several
    // workers.
    const LinhaMontagem l = linhaDe({{inteiro(23)}, {inteiro(33)}, {inteiro(4)}});
    const auto r = resolver(l, parametros(10, 1, 5));
    ASSERT_EQ(r->exato.estado, EstadoExato::provado);
    EXPECT_EQ(r->exato.postos, 2);
    EXPECT_EQ(teste::verificarPostos(l, *r->execucao), "");
}

TEST(ExatoRegras, PrecedenciasNaOrdemDoPosto) {
    // 3 before 1 before 2 in one station: the sequence puts them so.
    const LinhaMontagem l =
        linhaDe({{inteiro(2), "P", 1, 0, {3}}, {inteiro(2), "P", 1, 0, {1}}, {inteiro(2)}});
    const auto r = resolver(l, parametros(6, 1, 1));
    ASSERT_EQ(r->exato.postos, 1);
    EXPECT_EQ(teste::verificarPostos(l, *r->execucao), "");
}

TEST(ExatoRegras, LinhaSemOperacoesEUmaOperacao) {
    const auto vazia = resolver(LinhaMontagem{}, parametros(480, 10, 3));
    EXPECT_EQ(vazia->exato.estado, EstadoExato::provado);
    EXPECT_EQ(vazia->exato.postos, 1);
    const auto uma = resolver(linhaDe({{inteiro(30)}}), parametros(10, 1, 3));
    EXPECT_EQ(uma->exato.estado, EstadoExato::provado);
    EXPECT_EQ(uma->exato.postos, 1);
}

TEST(ExatoRegras, ZonaDaEstacaoVaziaRecusada) {
    // Zone 255 marks an empty station in the heuristic: such a line (which verification
    // refuses) is not searched.
    const LinhaMontagem l = linhaDe({{inteiro(3), "P", 255, 0}, {inteiro(4)}});
    const auto r = resolver(l, parametros(10, 1, 3));
    ASSERT_EQ(r->heuristica, ResultadoExecucao::concluida);
    EXPECT_EQ(r->exato.estado, EstadoExato::recusado);
    EXPECT_FALSE(r->exato.melhorou);
}

// ---------------------------------------------------------------------------------------
// The time limit: stopped at once, the heuristic's stations stand, valid and not proven.

TEST(ExatoLimite, InterrompidoDevolveOsPostosDaHeuristica) {
    const LinhaMontagem l = teste::linhaDoGrafo(
        teste::lerIn2(std::string(KORVENTA_DADOS_BALANCEAMENTO) + "/WEE-MAG.IN2"));
    JaParou monitor;
    // A cycle whose minimum takes long to prove: 33 stations, bounds of 32.
    const auto r = resolver(l, parametros(47, 1, 10), monitor);
    ASSERT_EQ(r->heuristica, ResultadoExecucao::concluida);
    EXPECT_EQ(r->exato.estado, EstadoExato::interrompido);
    EXPECT_GT(monitor.perguntas, 0);
    EXPECT_LE(r->exato.postos, r->postosHeuristica);
    EXPECT_LE(r->exato.limiteInferior, r->exato.postos);
    EXPECT_EQ(r->execucao->numeroPostos, r->exato.postos);
    EXPECT_EQ(teste::verificarPostos(l, *r->execucao), "");
}

// Lines of 30 to 60 operations of three classes and three zones, short operations and a few
// with several workers, with so many predecessors.
teste::PerfilLinha perfilMisto(double densidade) {
    return teste::perfilTresClasses(30, 60, 0.3, 0.05, densidade, 0.3);
}

// Longer lines of many kinds, where the heuristic leaves room: stopped early, in the windows
// or in the search, the stations written keep every rule and are never more than the
// heuristic's; and the search does shorten some of them.
TEST(ExatoLimite, ParadoCedoDevolvePostosValidos) {
    const teste::PerfilLinha perfil = perfilMisto(0.08);
    std::mt19937 rng(71);
    int melhorados = 0;
    for (int caso = 0; caso < 8; ++caso) {
        teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 1);
        for (const int perguntas : {1, 8}) {
            SCOPED_TRACE("case " + std::to_string(caso) + ", " + std::to_string(perguntas));
            ParaDepois monitor(perguntas);
            const auto r = resolver(g.linha, g.parametros, monitor);
            if (r->heuristica != ResultadoExecucao::concluida) continue;
            teste::verificarExata(g.linha, *r);
            melhorados += r->exato.melhorou ? 1 : 0;
        }
    }
    EXPECT_GT(melhorados, 0);
}

// A group's stations placed anew among the others, from the heuristic's stations of
// longer lines of many kinds: every station written keeps the rules, never more of them,
// a call on its own result finds nothing more, and some lines are shortened.
TEST(ExatoGrupos, GrupoPostoDeNovoEntreOsOutros) {
    const teste::PerfilLinha perfil = perfilMisto(0.06);
    std::mt19937 rng(73);
    int encurtadas = 0;
    for (int caso = 0; caso < 12; ++caso) {
        teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 1);
        SCOPED_TRACE("case " + std::to_string(caso));
        CargasInteiras cargas;
        const auto e = executarComCargas(g, cargas);
        if (!e) continue;
        const int antes = e->numeroPostos;
        std::vector<std::vector<int>> postos = postosDaSequencia(*e, g.linha.numOperacoes);
        SemLimite monitor;
        LimiteTipos tipos;
        tipos.prepararDaLinha(g.linha, *e, cargas.peso.data(), cargas.capacidade - cargas.folga);
        const bool menos = melhorarPorGrupos(tipos, cargas, postos, 1, monitor);
        EXPECT_EQ(menos, static_cast<int>(postos.size()) < antes);
        EXPECT_LE(static_cast<int>(postos.size()), antes);
        gravarPostos(postos, *e);
        EXPECT_EQ(teste::verificarPostos(g.linha, *e), "");
        EXPECT_FALSE(melhorarPorGrupos(tipos, cargas, postos, 1, monitor));
        EXPECT_GE(static_cast<int>(postos.size()), calcularLimiteInferior(g.linha, *e).valor);
        encurtadas += menos ? 1 : 0;
    }
    EXPECT_GT(encurtadas, 0);
}

// ---------------------------------------------------------------------------------------
// The published optima.

struct Otimo {
    std::string instancia;
    int ciclo;
    int otimo;
};

std::vector<Otimo> otimos() {
    std::vector<Otimo> r;
    std::istringstream s(
        teste::lerArquivo(std::string(KORVENTA_DADOS_BALANCEAMENTO) + "/otimos.csv"));
    std::string l;
    std::getline(s, l);
    while (std::getline(s, l)) {
        std::istringstream campos(l);
        Otimo o;
        std::string ciclo, otimo;
        std::getline(campos, o.instancia, ',');
        std::getline(campos, ciclo, ',');
        std::getline(campos, otimo, ',');
        o.ciclo = std::stoi(ciclo);
        o.otimo = std::stoi(otimo);
        r.push_back(o);
    }
    return r;
}

LinhaMontagem linhaPublicada(const std::string& instancia) {
    const std::string base = std::string(KORVENTA_DADOS_BALANCEAMENTO) + "/" + instancia;
    return instancia.rfind("instance_n=", 0) == 0
               ? teste::linhaDoGrafo(teste::lerAlb(base + ".alb"))
               : teste::linhaDoGrafo(teste::lerIn2(base + ".IN2"));
}

TEST(ExatoPublicado, OtimosPublicados) {
    // The pairs whose proof takes well under a second; the few that take longer are
    // measured by the benchmark instead.
    const std::vector<std::pair<std::string, int>> demorados = {
        {"LUTZ2", 11}, {"LUTZ2", 12}, {"LUTZ2", 13}, {"LUTZ2", 14}, {"LUTZ2", 15}, {"WEE-MAG", 47}};
    std::string anterior;
    std::unique_ptr<LinhaMontagem> linha;
    int provados = 0;
    for (const Otimo& o : otimos()) {
        if (std::find(demorados.begin(), demorados.end(), std::pair{o.instancia, o.ciclo}) !=
            demorados.end())
            continue;
        if (o.instancia != anterior) {
            linha = std::make_unique<LinhaMontagem>(linhaPublicada(o.instancia));
            anterior = o.instancia;
        }
        SCOPED_TRACE(o.instancia + " c=" + std::to_string(o.ciclo));
        const auto r = resolver(*linha, parametros(o.ciclo, 1, 100));
        ASSERT_EQ(r->heuristica, ResultadoExecucao::concluida);
        EXPECT_EQ(r->exato.estado, EstadoExato::provado);
        EXPECT_EQ(r->exato.postos, o.otimo);
        EXPECT_LE(r->exato.postos, r->postosHeuristica);
        EXPECT_EQ(teste::verificarPostos(*linha, *r->execucao), "");
        ++provados;
    }
    EXPECT_GT(provados, 100);
}

} // namespace
} // namespace korventa
