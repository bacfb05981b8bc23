// The exact search and the lower bounds: on small generated lines with classes, zones,
// alternative zones and long operations, the count proven is the fewest a brute force over
// all assignments finds, the stations keep every rule (checked apart from the search), the
// bounds never exceed it and the heuristic's count is never bettered by giving more; on
// published instances the proven count is the published optimum.
#include "balanceamento/conjunto_bits.hpp"
#include "balanceamento/exato/balancear_exato.hpp"
#include "balanceamento/exato/melhora_grupos.hpp"
#include "balanceamento/exato/postos_sat.hpp"
#include "balanceamento/exato_teste.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/limite_inferior.hpp"
#include "balanceamento/limite_padroes.hpp"
#include "balanceamento/limite_tipos.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/postos_teste.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace korventa {
namespace {

// Parameterised cases print as their name.
template <typename Caso>
requires requires(const Caso& c) {
    c.nome;
}
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

using teste::inteiro;
using teste::linhaDe;
using teste::parametros;
using teste::real;

using SemLimite = SemParada;

// Stops the search the first time it asks.
class JaParou final : public Parada {
public:
    bool parar() override {
        ++perguntas;
        return true;
    }
    int perguntas = 0;
};

using teste::Exata;
using teste::ParaDepois;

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

teste::PerfilLinha perfilPequeno(std::vector<std::string> classes, int zonas, double alternativa,
                                 double longa, double densidade, bool inteiros) {
    teste::PerfilLinha p = teste::perfil(4, 10, std::move(classes), zonas, alternativa, longa,
                                         densidade, 0, 0, true, inteiros);
    p.fracaoCiclo = 0.7;
    return p;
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

// The heuristic's run of a generated line, with its shares as whole numbers; none where the
// heuristic does not complete.
std::unique_ptr<ExecucaoBalanceamento> executarComCargas(const teste::LinhaGerada& g,
                                                         CargasInteiras& cargas) {
    auto e = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso silencioso;
    if (executarBalanceamento(g.linha, g.parametros, *e, silencioso) !=
        ResultadoExecucao::concluida)
        return nullptr;
    // A completed run's shares always convert.
    EXPECT_TRUE(converterCargas(*e, g.linha.numOperacoes, cargas));
    return e;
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
    return instancia.rfind("OTTO", 0) == 0 ? teste::linhaDoGrafo(teste::lerAlb(base + ".alb"))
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

// ---------------------------------------------------------------------------------------
// The bounds.

struct CasoEmpacotamento {
    const char* nome;
    std::vector<std::int64_t> pesos;
    std::int64_t capacidade;
    int limite;
};

class LimiteEmpacotamento : public ::testing::TestWithParam<CasoEmpacotamento> {};

TEST_P(LimiteEmpacotamento, LimiteDeCaixas) {
    const CasoEmpacotamento& c = GetParam();
    EXPECT_EQ(limiteEmpacotamento(c.pesos.data(), static_cast<int>(c.pesos.size()), c.capacidade),
              c.limite);
}

INSTANTIATE_TEST_SUITE_P(
    Limites, LimiteEmpacotamento,
    ::testing::Values(CasoEmpacotamento{"nada", {}, 10, 0},
                      CasoEmpacotamento{"soma", {3, 3, 3, 3}, 10, 2},
                      CasoEmpacotamento{"somaExata", {5, 5, 5, 5}, 10, 2},
                      // Above half a cycle no two share: the sum says 2.
                      CasoEmpacotamento{"acimaDaMetade", {6, 6, 6}, 10, 3},
                      // Exactly half: two a station.
                      CasoEmpacotamento{"metades", {5, 5, 5}, 10, 2},
                      // Above a third no three share: the sum says 2.
                      CasoEmpacotamento{"acimaDoTerco", {4, 4, 4, 4, 4}, 10, 3},
                      CasoEmpacotamento{"grandesEPequenos", {7, 7, 7, 3, 3, 3}, 10, 3},
                      CasoEmpacotamento{"cheias", {10, 10, 1}, 10, 3}),
    [](const auto& info) { return std::string(info.param.nome); });

// The bound as first written, every threshold counted item by item, against the one the
// search calls at every node, on random weights: many ties, items at exactly half and a
// third, items of a whole capacity, and the sums passed in by a caller that keeps them.
TEST(LimiteDeCaixas, IgualAoDeUmaPassagemPorLimiar) {
    auto direto = [](std::vector<std::int64_t> p, std::int64_t c) {
        std::sort(p.begin(), p.end(), std::greater<>());
        const auto k = static_cast<int>(p.size());
        std::int64_t soma = 0;
        for (const std::int64_t w : p) soma += w;
        std::int64_t melhor = (soma + c - 1) / c;
        for (int f = 1; f <= 12; ++f) {
            std::int64_t s = 0;
            for (const std::int64_t w : p) s += (f + 1) * w % c == 0 ? f * w : (f + 1) * w / c * c;
            melhor = std::max(melhor, (s + f * c - 1) / (f * c));
        }
        for (int t = k; t >= 0; --t) {
            const std::int64_t a = t == k ? 0 : p[static_cast<std::size_t>(t)];
            if (2 * a > c) break;
            std::int64_t n1 = 0, n2 = 0, soma2 = 0, soma3 = 0;
            for (const std::int64_t w : p) {
                if (w > c - a) {
                    ++n1;
                } else if (2 * w > c) {
                    ++n2;
                    soma2 += w;
                } else if (w >= a) {
                    soma3 += w;
                }
            }
            const std::int64_t resto = soma3 - (n2 * c - soma2);
            melhor = std::max(melhor, n1 + n2 + (resto <= 0 ? 0 : (resto + c - 1) / c));
        }
        return static_cast<int>(melhor);
    };
    std::mt19937 rng(2027);
    for (int caso = 0; caso < 3000; ++caso) {
        const std::int64_t c = 2 + static_cast<std::int64_t>(rng() % 60);
        std::vector<std::int64_t> p(rng() % 40);
        for (std::int64_t& w : p) {
            const unsigned forma = rng() % 4;
            w = forma == 0   ? c / 2
                : forma == 1 ? (c + 2) / 3
                             : 1 + static_cast<std::int64_t>(rng() % static_cast<unsigned>(c));
        }
        const auto k = static_cast<int>(p.size());
        ASSERT_EQ(limiteEmpacotamento(p.data(), k, c), direto(p, c)) << "caso " << caso;
        std::vector<std::int64_t> ordenados = p;
        std::sort(ordenados.begin(), ordenados.end(), std::greater<>());
        std::array<std::int64_t, maxFuncoesDuais> duais{};
        for (const std::int64_t w : ordenados)
            for (int f = 1; f <= maxFuncoesDuais; ++f)
                duais[static_cast<std::size_t>(f - 1)] += funcaoDual(w, f, c);
        ASSERT_EQ(limiteEmpacotamentoOrdenado(ordenados.data(), k, c, duais), direto(p, c))
            << "caso " << caso;
    }
}

// The patterns' bound against the others, on the times of a published line whose 75 tasks
// are mostly of 21 to 27: with a cycle of 54, two or three a station, the sum and the
// bins' bounds say 30 and the patterns 31, the proven minimum of the line.
TEST(LimitePadroes, PrecosDosPadroes) {
    const std::vector<std::int64_t> weeMag = {
        23, 24, 25, 26, 23, 22, 6,  22, 23, 21, 22, 15, 5,  23, 4,  26, 21, 5,  24,
        25, 26, 26, 24, 27, 20, 23, 25, 13, 3,  11, 21, 22, 21, 22, 25, 8,  22, 24,
        22, 21, 6,  26, 22, 6,  21, 25, 11, 22, 21, 25, 22, 22, 23, 22, 22, 25, 23,
        21, 22, 22, 22, 22, 21, 27, 23, 2,  26, 25, 24, 22, 24, 4,  22, 10, 25};
    const auto k = static_cast<int>(weeMag.size());
    EXPECT_EQ(limiteEmpacotamento(weeMag.data(), k, 54), 30);
    EXPECT_EQ(limitePadroes(weeMag.data(), k, 54), 31);
    struct Caso {
        const char* nome;
        std::vector<std::int64_t> pesos;
        std::int64_t capacidade;
        int limite;
    };
    const std::vector<Caso> casos = {
        {"nada", {}, 10, 0},
        {"soma", {3, 3, 3, 3}, 10, 2},
        {"acimaDaMetade", {6, 6, 6}, 10, 3},
        // An item of the capacity or more is a bin alone.
        {"cheias", {10, 12, 1}, 10, 3},
        // Three of 4: two a bin, the patterns need 1.5 bins, so 2.
        {"tresDeQuatro", {4, 4, 4}, 10, 2},
        // Too large a capacity for the knapsack: no bound.
        {"capacidadeGrande", {6000, 6000}, maxCapacidadePadroes + 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(limitePadroes(c.pesos.data(), static_cast<int>(c.pesos.size()), c.capacidade),
                  c.limite);
    }
}

TEST(LimiteInferiorLinha, ClassesMultiplasEPrecedencias) {
    struct Caso {
        const char* nome;
        std::vector<teste::DadosOperacao> ops;
        int trabalho, classes, precedencias, valor;
    };
    const std::vector<Caso> casos = {
        // 4 + 4 + 4 of a cycle of 10: two stations by the sum, the class of each makes 3.
        {"classes", {{inteiro(4), "P"}, {inteiro(4), "E"}, {inteiro(4), "D"}}, 2, 3, 1, 3},
        // Two operations with several workers cannot share, even with shares of 1.
        {"multiplas", {{inteiro(11)}, {inteiro(11)}}, 1, 2, 1, 2},
        // 6, 5 and 6 in a chain: no two of them share a cycle of 10, which the packing
        // bound sees (the 5 counts half), and so does the chain through the 5.
        {"cadeia",
         {{inteiro(6)}, {inteiro(5), "P", 1, 0, {1}}, {inteiro(6), "P", 1, 0, {2}}},
         2,
         3,
         3,
         3},
        // 3 before 8 before 3: the head 11 and the tail 11 need 2 each, the 8 counted in
        // both: 3 stations, where the sum says 2.
        {"cabecaECauda",
         {{inteiro(3)}, {inteiro(8), "P", 1, 0, {1}}, {inteiro(3), "P", 1, 0, {2}}},
         2,
         2,
         3,
         3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const LinhaMontagem l = linhaDe(c.ops);
        auto e = std::make_unique<ExecucaoBalanceamento>();
        MonitorSilencioso m;
        ASSERT_EQ(executarBalanceamento(l, parametros(10, 1, 1), *e, m),
                  ResultadoExecucao::concluida);
        const LimiteInferior li = calcularLimiteInferior(l, *e);
        EXPECT_EQ(li.trabalho, c.trabalho);
        EXPECT_EQ(li.classes, c.classes);
        EXPECT_EQ(li.precedencias, c.precedencias);
        EXPECT_EQ(li.valor, c.valor);
    }
}

// The kinds of station: class and zone, and the stretches of a chain. Mostly shares of 1 in
// a cycle of 10, so that only the kinds and the precedences count; the exact search must
// reach the same count.
TEST(LimiteInferiorLinha, TiposDeEstacao) {
    struct Caso {
        const char* nome;
        std::vector<teste::DadosOperacao> ops;
        int tipos, minimo;
    };
    const Real48 um = inteiro(1);
    const std::vector<Caso> casos = {
        // One kind, a chain of 3, 4, 4, 3, 4, 4, 3 in a cycle of 10: the shares say 3, and so
        // do the head and tail of every operation, but a chain's stations are its stretches,
        // and no three of these fit: 4.
        {"trechosDeUmaCadeia",
         {{inteiro(3)},
          {inteiro(4), "P", 1, 0, {1}},
          {inteiro(4), "P", 1, 0, {2}},
          {inteiro(3), "P", 1, 0, {3}},
          {inteiro(4), "P", 1, 0, {4}},
          {inteiro(4), "P", 1, 0, {5}},
          {inteiro(3), "P", 1, 0, {6}}},
         4,
         4},
        // Two chains that leave zone 1 for zone 2 and come back, one of class P, one of D:
        // each needs two stations of zone 1 and one of zone 2, six in all, where any
        // one chain shows three.
        {"duasCadeias",
         {{um, "P", 1},
          {um, "P", 2, 0, {1}},
          {um, "P", 1, 0, {2}},
          {um, "D", 1},
          {um, "D", 2, 0, {4}},
          {um, "D", 1, 0, {5}}},
         6,
         6},
        // The middle operation may join zone 1 by its alternative zone: one station.
        {"alternativaJunta", {{um, "P", 1}, {um, "P", 2, 1, {1}}, {um, "P", 1, 0, {2}}}, 1, 1},
        // Two operations may take zone 2 by their alternative, but the only operation of
        // zone 2 follows them: it cannot be the first of their station, so zone 1 and zone
        // 2 need a station each.
        {"alternativaSoDepois", {{um, "D", 1, 2}, {um, "D", 1, 2}, {um, "D", 2, 0, {1, 2}}}, 2, 2},
        // Zones 1 and 2 joined by alternatives, with an operation of zone 3 between two of
        // them: two stations of the group and one of zone 3.
        {"grupoInterrompido",
         {{um, "P", 1, 2}, {um, "P", 3, 0, {1}}, {um, "P", 2, 1, {2}}, {um, "P", 1}},
         3,
         3},
        // Two branches of class D, 6 then 3 each, an operation of class P between the two
        // of a branch. No path shows more than two D stations, and the D shares pack into
        // two; but the 6s cannot share and each 3 comes after its own 6's station, so D
        // alone needs three stations, and the whole four.
        {"ramosQueNaoSeJuntam",
         {{inteiro(6), "D", 1},
          {inteiro(6), "D", 1},
          {um, "P", 1, 0, {1}},
          {um, "P", 1, 0, {2}},
          {inteiro(3), "D", 1, 0, {3}},
          {inteiro(3), "D", 1, 0, {4}}},
         4,
         4},
        // Two of class D and two of class E, each pair free to share a station, but a D
        // before an E and an E before the other D: one station each cannot be ordered,
        // and only the two classes together show it.
        {"classesCruzadas",
         {{um, "D", 1}, {um, "E", 1}, {um, "D", 1, 0, {2}}, {um, "E", 1, 0, {1}}},
         3,
         3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const LinhaMontagem l = linhaDe(c.ops);
        const auto r = resolver(l, parametros(10, 1, 1));
        ASSERT_EQ(r->heuristica, ResultadoExecucao::concluida);
        EXPECT_EQ(calcularLimiteInferior(l, *r->execucao).tipos, c.tipos);
        EXPECT_EQ(r->exato.estado, EstadoExato::provado);
        EXPECT_EQ(r->exato.postos, c.minimo);
        EXPECT_EQ(teste::verificarPostos(l, *r->execucao), "");
    }
}

// The groups' own stations searched, against brute force on small lines of many kinds:
// never above the fewest stations, never below the kinds' bound without the search, and
// above it on some lines, so that the search itself is tried.
TEST(LimiteTiposGrupos, NuncaAcimaDaForcaBruta) {
    struct Caso {
        const char* nome;
        teste::PerfilLinha perfil;
        int casos;
    };
    // Three classes and zones; and two, mostly with alternative zones, where moving an
    // operation of a zone that others may take into an earlier station can leave its own
    // without a first operation.
    const std::vector<Caso> perfis = {
        {"tresClasses", perfilPequeno({"P", "D", "E"}, 3, 0.4, 0.1, 0.3, true), 150},
        {"alternativas", perfilPequeno({"P", "D"}, 2, 0.8, 0.1, 0.3, true), 600}};
    for (Caso c : perfis) {
        c.perfil.fracaoCiclo = 0.6;
        std::mt19937 rng(91);
        int acima = 0, justos = 0, deVarios = 0;
        for (int caso = 0; caso < c.casos; ++caso) {
            teste::LinhaGerada g = teste::gerarLinha(rng, c.perfil, 1);
            SCOPED_TRACE(std::string(c.nome) + " case " + std::to_string(caso));
            CargasInteiras cargas;
            const auto e = executarComCargas(g, cargas);
            if (!e) continue;
            const int n = g.linha.numOperacoes;
            LimiteTipos::Conjunto todas{};
            std::vector<std::int64_t> pesos(static_cast<std::size_t>(n + 1));
            for (int op = 1; op <= n; ++op) {
                bits::ligar(todas, op - 1);
                pesos[static_cast<std::size_t>(op)] = cargas.pesoLimitado(op);
            }
            LimiteTipos tipos;
            tipos.prepararDaLinha(g.linha, *e, pesos.data(), cargas.capacidadeFolgada());
            const int semBusca = tipos.calcular(todas, true);
            const int comBusca = tipos.calcularComGrupos(1000000);
            const int minimo = teste::ForcaBruta(g.linha, *e).minimo();
            EXPECT_GE(comBusca, semBusca);
            EXPECT_LE(comBusca, minimo);
            EXPECT_LE(calcularLimiteInferior(g.linha, *e).valor, minimo);
            acima += comBusca > semBusca ? 1 : 0;
            // Resumed with more steps each time from a single one, what the searches
            // remember of one call sound in the next: never down, never above the
            // fewest, at the end at least what one long search proves.
            LimiteGrupos retomado(tipos, 40);
            int anterior = semBusca;
            for (std::uint64_t passos = 1; passos <= (std::uint64_t{1} << 24); passos *= 8) {
                const int v = retomado.calcular(passos);
                EXPECT_GE(v, anterior) << passos;
                EXPECT_LE(v, minimo) << passos;
                anterior = v;
            }
            EXPECT_GE(anterior, comBusca);
            // The stations each group, class and pair needs, which the exact search and
            // the solver require of every assignment: no assignment has fewer of them.
            std::vector<int> tipoComoPrimeira;
            for (const LimiteTipos::Operacao& o : tiposDasOperacoes(g.linha, *e, pesos.data()))
                tipoComoPrimeira.push_back(o.tipo1);
            teste::ForcaBruta bruta(g.linha, *e);
            for (const MinimoTipos& m : retomado.minimos()) {
                const int menor = bruta.minimoDeTipos(tipoComoPrimeira, m.tipos);
                EXPECT_LE(m.postos, menor) << m.tipos.size() << " kinds";
                justos += m.postos == menor && m.postos > 1 ? 1 : 0;
                deVarios += m.tipos.size() > 1 && m.postos > 1 ? 1 : 0;
            }
            // Stopped at once, it keeps to what it has proven.
            LimiteGrupos parado(tipos, 64);
            const int v = parado.calcular(1000000, [] { return true; });
            EXPECT_GE(v, semBusca);
            EXPECT_LE(v, minimo);
        }
        EXPECT_GT(acima, 0) << c.nome;
        EXPECT_GT(justos, 0) << c.nome;
        EXPECT_GT(deVarios, 0) << c.nome;
    }
}

// Each block of one or two groups taken alone by the solver, shares rounded down, against
// brute force on small lines of many kinds: the fewest stations of the block's kinds over
// every assignment of the line have room, so that what the solver proves impossible,
// told to the groups' bound, never takes it above the fewest stations of the line; and on
// some lines one station fewer is impossible where the groups' own search had not shown
// it.
TEST(LimiteTiposGrupos, BlocosSozinhosPeloResolvedor) {
    teste::PerfilLinha perfil = perfilPequeno({"P", "D", "E"}, 3, 0.4, 0.1, 0.3, true);
    perfil.fracaoCiclo = 0.6;
    std::mt19937 rng(93);
    int blocos = 0, alemDaBusca = 0;
    for (int caso = 0; caso < 150; ++caso) {
        teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 1);
        SCOPED_TRACE("case " + std::to_string(caso));
        CargasInteiras cargas;
        const auto e = executarComCargas(g, cargas);
        if (!e) continue;
        LimiteTipos tipos;
        tipos.prepararDaLinha(g.linha, *e, cargas);
        LimiteGrupos grupos(tipos, 40);
        const int antes = grupos.calcular(1);
        std::vector<int> tipoComoPrimeira;
        for (int i = 0; i < tipos.numOperacoes(); ++i)
            tipoComoPrimeira.push_back(tipos.operacao(i).tipo1);
        teste::ForcaBruta bruta(g.linha, *e);
        const int minimo = bruta.minimo();
        for (const LimiteGrupos::Aberto& a : grupos.abertos()) {
            std::vector<int> doBloco;
            for (int i = 0; i < tipos.numOperacoes(); ++i)
                if (tipos.grupo(i) == a.g || tipos.grupo(i) == a.h)
                    for (const int t : {tipos.operacao(i).tipo1, tipos.operacao(i).tipo2})
                        if (std::find(doBloco.begin(), doBloco.end(), t) == doBloco.end())
                            doBloco.push_back(t);
            const int menor = bruta.minimoDeTipos(tipoComoPrimeira, doBloco);
            ASSERT_GE(menor, a.postos) << a.g << " " << a.h;
            const ProblemaPostos problema =
                problemaDoBloco(tipos, grupos.operacoes(a.g, a.h), cargas);
            SemLimite monitor;
            PostosSat justo(problema, menor, monitor, true);
            EXPECT_EQ(justo.procurar(1 << 20), PostosSat::Saida::achou) << a.g << " " << a.h;
            ++blocos;
            if (menor - 1 < a.postos) continue;
            PostosSat menos(problema, menor - 1, monitor, true);
            if (menos.procurar(1 << 20) == PostosSat::Saida::impossivel) {
                grupos.provar(a.g, a.h, menor);
                ++alemDaBusca;
            }
        }
        const int depois = grupos.calcular(1);
        EXPECT_GE(depois, antes);
        EXPECT_LE(depois, minimo);
    }
    EXPECT_GT(blocos, 0);
    EXPECT_GT(alemDaBusca, 0);
}

} // namespace
} // namespace korventa
