// The satisfiability solver's stations: on small generated lines with classes, zones,
// alternative zones and long operations, it finds stations for the brute force's count,
// and they keep every rule (checked apart from it); with whole shares it proves that one
// station fewer is impossible, and with decimal ones it never claims fewer than the
// brute force allows. On a thread of its own the same model, rounded up or down, gives the
// same answer, and being destroyed stops its search.
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/balancear_exato.hpp"
#include "balanceamento/exato/postos_sat.hpp"
#include "balanceamento/exato/postos_sat_paralelo.hpp"
#include "balanceamento/exato_teste.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/postos_teste.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace korventa {
namespace {

using SemLimite = SemParada;

PostosSat::Saida esperar(const PostosSatParalelo& p) {
    for (;;) {
        if (const auto saida = p.saida()) return *saida;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct CasoSat {
    const char* nome;
    unsigned semente;
    int casos;
    teste::PerfilLinha perfil;
};

using teste::PrintTo;

teste::PerfilLinha pequeno(std::vector<std::string> classes, int zonas, double alternativa,
                           double longa, double densidade, bool inteiros, double fracao = 0.7) {
    teste::PerfilLinha p = teste::perfil(4, 10, std::move(classes), zonas, alternativa, longa,
                                         densidade, 0, 0, true, inteiros);
    p.fracaoCiclo = fracao;
    return p;
}

class PostosSatForcaBruta : public ::testing::TestWithParam<CasoSat> {};

TEST_P(PostosSatForcaBruta, PostosDoMinimoValidosEUmAMenosImpossivel) {
    const CasoSat& c = GetParam();
    std::mt19937 rng(c.semente);
    int provados = 0;
    for (int caso = 0; caso < c.casos; ++caso) {
        teste::LinhaGerada g = teste::gerarLinha(rng, c.perfil, 1);
        SCOPED_TRACE(std::string(c.nome) + " case " + std::to_string(caso));
        auto execucao = std::make_unique<ExecucaoBalanceamento>();
        MonitorSilencioso silencioso;
        if (executarBalanceamento(g.linha, g.parametros, *execucao, silencioso) !=
            ResultadoExecucao::concluida)
            continue;
        const int n = g.linha.numOperacoes;
        CargasInteiras cargas;
        ASSERT_TRUE(converterCargas(*execucao, n, cargas));
        const int minimo = teste::ForcaBruta(g.linha, *execucao).minimo();
        SemLimite monitor;

        PostosSat noMinimo(g.linha, *execucao, cargas, minimo, monitor);
        const PostosSat::Saida d = noMinimo.procurar(1 << 20);
        if (noMinimo.exata()) {
            ASSERT_EQ(d, PostosSat::Saida::achou);
        } else {
            // Rounded up, the shares may leave no room where the run's sums just fit.
            ASSERT_NE(d, PostosSat::Saida::esgotou);
        }
        if (d == PostosSat::Saida::achou) {
            std::vector<std::vector<int>> postos = noMinimo.postos();
            EXPECT_LE(static_cast<int>(postos.size()), minimo);
            ASSERT_TRUE(ordenarPostos(g.linha, *execucao, postos));
            gravarPostos(postos, *execucao);
            EXPECT_EQ(execucao->numeroPostos, static_cast<int>(postos.size()));
            EXPECT_EQ(teste::verificarPostos(g.linha, *execucao), "");
        }

        if (minimo > 1) {
            PostosSat menos(g.linha, *execucao, cargas, minimo - 1, monitor);
            EXPECT_EQ(menos.procurar(1 << 20), PostosSat::Saida::impossivel);
            provados += menos.exata() ? 1 : 0;
        }

        // The same model on a thread of its own, in one call: the same answer, and
        // stations that keep the rules.
        {
            PostosSatParalelo paralelo(g.linha, *execucao, cargas, minimo);
            ASSERT_EQ(esperar(paralelo), d);
            EXPECT_EQ(paralelo.alvo(), minimo);
            if (d == PostosSat::Saida::achou) {
                std::vector<std::vector<int>> postos = paralelo.sat().postos();
                EXPECT_LE(static_cast<int>(postos.size()), minimo);
                EXPECT_TRUE(ordenarPostos(g.linha, *execucao, postos));
            }
        }
        if (minimo > 1) {
            PostosSatParalelo menos(g.linha, *execucao, cargas, minimo - 1);
            EXPECT_EQ(esperar(menos), PostosSat::Saida::impossivel);
        }

        // Rounded down, the count of the brute force has room, and what is found, once the
        // stations that hold too much are forbidden, keeps the rules where the run's sums
        // are the whole shares; one station fewer is proven impossible.
        PostosSat relaxada(g.linha, *execucao, cargas, minimo, monitor, true);
        EXPECT_TRUE(relaxada.exata());
        ASSERT_EQ(relaxada.procurar(1 << 20), PostosSat::Saida::achou);
        std::vector<std::vector<int>> postos = relaxada.postos();
        EXPECT_LE(static_cast<int>(postos.size()), minimo);
        for (const std::vector<int>& p : postos) {
            std::int64_t soma = 0;
            for (const int op : p) soma += cargas.pesoLimitado(op);
            EXPECT_TRUE(p.size() == 1 || soma <= cargas.capacidadeFolgada());
        }
        if (cargas.exato) {
            ASSERT_TRUE(ordenarPostos(g.linha, *execucao, postos));
            gravarPostos(postos, *execucao);
            EXPECT_EQ(teste::verificarPostos(g.linha, *execucao), "");
        }
        if (minimo > 1) {
            PostosSat menos(g.linha, *execucao, cargas, minimo - 1, monitor, true);
            EXPECT_EQ(menos.procurar(1 << 20), PostosSat::Saida::impossivel);
        }
        // Rounded down on a thread of its own: the search goes on past the stations it
        // forbids until none holds too much, and one station fewer has no room.
        {
            PostosSatParalelo paralelo(g.linha, *execucao, cargas, minimo, true);
            ASSERT_EQ(esperar(paralelo), PostosSat::Saida::achou);
            for (const std::vector<int>& p : paralelo.sat().postos()) {
                std::int64_t soma = 0;
                for (const int op : p) soma += cargas.pesoLimitado(op);
                EXPECT_TRUE(p.size() == 1 || soma <= cargas.capacidadeFolgada());
            }
        }
        if (minimo > 1) {
            PostosSatParalelo menos(g.linha, *execucao, cargas, minimo - 1, true);
            EXPECT_EQ(esperar(menos), PostosSat::Saida::impossivel);
        }

        // The same with the stations that the groups, classes and pairs need required of
        // the model: they cut no assignment of the line.
        LimiteTipos tipos;
        tipos.prepararDaLinha(g.linha, *execucao, cargas);
        LimiteGrupos grupos(tipos, 40);
        grupos.calcular(1000000);
        const std::vector<MinimoTipos> minimos = grupos.minimos();
        PostosSat comMinimos(g.linha, *execucao, cargas, minimo, monitor, true, minimos);
        ASSERT_EQ(comMinimos.procurar(1 << 20), PostosSat::Saida::achou);
        EXPECT_LE(static_cast<int>(comMinimos.postos().size()), minimo);
        if (minimo > 1) {
            PostosSat menos(g.linha, *execucao, cargas, minimo - 1, monitor, true, minimos);
            EXPECT_EQ(menos.procurar(1 << 20), PostosSat::Saida::impossivel);
        }
    }
    if (c.perfil.inteiros) {
        EXPECT_GT(provados, 0); // the whole shares are taken as they are
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sat, PostosSatForcaBruta,
    ::testing::Values(CasoSat{"umaClasse", 71, 40, pequeno({"P"}, 1, 0, 0, 0.2, true)},
                      CasoSat{"classesEZonas", 72, 40, pequeno({"P", "E"}, 3, 0, 0, 0.15, true)},
                      // A station's zone is its first operation's: one with predecessors
                      // in the station cannot give it.
                      CasoSat{"zonasAlternativas", 73, 60, pequeno({"P"}, 3, 0.5, 0, 0.3, true)},
                      CasoSat{"longas", 74, 40, pequeno({"P", "D"}, 2, 0.2, 0.3, 0.1, true)},
                      CasoSat{"tiposDecidem", 75, 60,
                              pequeno({"P", "D", "E"}, 3, 0.4, 0.1, 0.25, true, 0.25)},
                      CasoSat{"decimais", 76, 40, pequeno({"P", "E"}, 2, 0.3, 0.15, 0.15, false)},
                      CasoSat{"cadeias", 77, 60, pequeno({"P", "E"}, 2, 0.2, 0.2, 0.6, true)}),
    [](const auto& info) { return std::string(info.param.nome); });

// A line of `n` operations alike of `tempo` each, balanced in a cycle of 10.
struct OperacoesIguais {
    LinhaMontagem linha;
    std::unique_ptr<ExecucaoBalanceamento> execucao = std::make_unique<ExecucaoBalanceamento>();
    CargasInteiras cargas;
};

std::unique_ptr<OperacoesIguais> operacoesIguais(int n, const char* tempo) {
    auto r = std::make_unique<OperacoesIguais>();
    r->linha = teste::linhaDe(
        std::vector<teste::DadosOperacao>(static_cast<std::size_t>(n), {teste::real(tempo)}));
    MonitorSilencioso silencioso;
    EXPECT_EQ(
        executarBalanceamento(r->linha, teste::parametros(10, 1, 1), *r->execucao, silencioso),
        ResultadoExecucao::concluida);
    EXPECT_TRUE(converterCargas(*r->execucao, n, r->cargas));
    return r;
}

// Eight operations of 2.501 in a cycle of 10: rounded down to thousandths of the cycle
// four fit a station, but together they hold 10.004. Those stations are forbidden as they
// are found, so that two stations are impossible and three are found, each of three
// operations at most.
TEST(PostosSat, RelaxadaProibeOsPostosQueExcedem) {
    const auto iguais = operacoesIguais(8, "2.501");
    ASSERT_FALSE(::testing::Test::HasFailure());
    auto& [l, execucao, cargas] = *iguais;
    SemLimite monitor;

    // Each call tries a few solutions; the next resumes.
    PostosSat dois(l, *execucao, cargas, 2, monitor, true);
    PostosSat::Saida d = PostosSat::Saida::esgotou;
    for (int vez = 0; vez < 100 && d == PostosSat::Saida::esgotou; ++vez)
        d = dois.procurar(1 << 20);
    EXPECT_EQ(d, PostosSat::Saida::impossivel);
    EXPECT_TRUE(dois.exata());
    EXPECT_GT(dois.cortes(), 0);

    PostosSat tres(l, *execucao, cargas, 3, monitor, true);
    d = PostosSat::Saida::esgotou;
    for (int vez = 0; vez < 100 && d == PostosSat::Saida::esgotou; ++vez)
        d = tres.procurar(1 << 20);
    ASSERT_EQ(d, PostosSat::Saida::achou);
    std::vector<std::vector<int>> postos = tres.postos();
    EXPECT_EQ(postos.size(), 3u);
    for (const std::vector<int>& p : postos) EXPECT_LE(p.size(), 3u);
    ASSERT_TRUE(ordenarPostos(l, *execucao, postos));
    gravarPostos(postos, *execucao);
    EXPECT_EQ(teste::verificarPostos(l, *execucao), "");

    // Rounded up, two stations have no room either, but that proves nothing.
    PostosSat acima(l, *execucao, cargas, 2, monitor);
    EXPECT_EQ(acima.procurar(1 << 20), PostosSat::Saida::impossivel);
    EXPECT_FALSE(acima.exata());
}

// A monitor that has already stopped: the solver gives up at once, keeping nothing.
TEST(PostosSat, ParadoPeloMonitor) {
    std::mt19937 rng(78);
    teste::LinhaGerada g = teste::gerarLinha(rng, pequeno({"P", "E"}, 2, 0.2, 0.1, 0.2, true), 1);
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso silencioso;
    ASSERT_EQ(executarBalanceamento(g.linha, g.parametros, *execucao, silencioso),
              ResultadoExecucao::concluida);
    CargasInteiras cargas;
    ASSERT_TRUE(converterCargas(*execucao, g.linha.numOperacoes, cargas));
    teste::ParaDepois parado(0);
    PostosSat sat(g.linha, *execucao, cargas, execucao->numeroPostos, parado);
    EXPECT_EQ(sat.procurar(1 << 20), PostosSat::Saida::parou);
    EXPECT_EQ(sat.procurar(1 << 20), PostosSat::Saida::parou);
}

// Thirty operations of 2.6 in a cycle of 10: three fit a station, so that nine stations
// have no room, which the solver can only find out the long way (thirty into nine places
// of three). Destroying it while it searches stops the search and waits for its thread.
TEST(PostosSatParalelo, ParadoAoSerDestruido) {
    const auto iguais = operacoesIguais(30, "2.6");
    ASSERT_FALSE(::testing::Test::HasFailure());
    auto& [l, execucao, cargas] = *iguais;
    for (int vez = 0; vez < 3; ++vez) {
        auto paralelo = std::make_unique<PostosSatParalelo>(l, *execucao, cargas, 9);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * vez));
        const auto saida = paralelo->saida();
        EXPECT_TRUE(!saida || *saida == PostosSat::Saida::impossivel);
        paralelo.reset();
    }
    // Ten have room.
    PostosSatParalelo dez(l, *execucao, cargas, 10);
    ASSERT_EQ(esperar(dez), PostosSat::Saida::achou);
    std::vector<std::vector<int>> postos = dez.sat().postos();
    EXPECT_EQ(postos.size(), 10u);
    ASSERT_TRUE(ordenarPostos(l, *execucao, postos));
}

// Asked to stop at once, while its model is still being made or its search has just begun:
// it ends as stopped with no model to read, or with what it had already decided, which is
// still the truth; and it is destroyed without waiting for a search to run out.
TEST(PostosSatParalelo, ParadoEnquantoOModeloEFeito) {
    std::mt19937 rng(91);
    for (int caso = 0; caso < 4; ++caso) {
        teste::LinhaGerada g =
            teste::gerarLinha(rng, teste::perfilTresClasses(30, 60, 0.3, 0.05, 0.06, 0.3), 1);
        CargasInteiras cargas;
        const auto e = teste::executarComCargas(g, cargas);
        if (!e) continue;
        for (const bool relaxada : {false, true}) {
            // One station fewer than a quarter of the heuristic's: no room, the long way.
            PostosSatParalelo p(g.linha, *e, cargas, e->numeroPostos / 4, relaxada);
            p.pedirParada();
            const PostosSat::Saida saida = esperar(p);
            if (saida == PostosSat::Saida::parou) {
                EXPECT_EQ(p.grade(), 0);
            } else {
                EXPECT_EQ(saida, PostosSat::Saida::impossivel);
            }
        }
    }
}

// A model that would pass its share of the memory limit is built on a coarser grid that
// fits it, or not at all (the search fails at once); what it finds, when it finds, is still
// stations of the line, and with the shares rounded down its "impossible" still proves.
TEST(PostosSatParalelo, DentroDaMemoria) {
    std::mt19937 rng(77);
    int menores = 0;
    for (int caso = 0; caso < 6; ++caso) {
        teste::LinhaGerada g =
            teste::gerarLinha(rng, teste::perfilTresClasses(30, 60, 0.3, 0.05, 0.06, 0.3), 1);
        SCOPED_TRACE("case " + std::to_string(caso));
        CargasInteiras cargas;
        const auto e = teste::executarComCargas(g, cargas);
        if (!e) continue;
        for (const std::size_t mib : {std::size_t{1}, std::size_t{8}, std::size_t{16}}) {
            AjustesBusca ajustes;
            ajustes.memoriaMiB = mib;
            for (const bool relaxada : {false, true}) {
                PostosSatParalelo p(g.linha, *e, cargas, e->numeroPostos - 1, relaxada, {},
                                    ajustes);
                const PostosSat::Saida saida = esperar(p);
                if (saida == PostosSat::Saida::falhou) continue;
                EXPECT_LE(p.grade(), ajustes.gradeSat);
                if (p.grade() < ajustes.gradeSat) {
                    ++menores;
                    EXPECT_GE(p.grade(), ajustes.gradeMinimaSat);
                }
                EXPECT_FALSE(p.sat().excedeu()); // built whole
                if (saida == PostosSat::Saida::achou && !relaxada) {
                    Postos postos = p.sat().postos();
                    EXPECT_LE(postos.size(), static_cast<std::size_t>(e->numeroPostos - 1));
                }
                if (saida == PostosSat::Saida::impossivel && relaxada) {
                    EXPECT_TRUE(p.sat().exata());
                }
            }
        }
    }
    EXPECT_GT(menores, 0); // some models did not fit the grid of the settings
}

} // namespace
} // namespace korventa
