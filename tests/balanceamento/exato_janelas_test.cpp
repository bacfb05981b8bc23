// The exact search on lines of several kinds of station, where the heuristic's stations are
// first shortened by windows and by moving operations between stations: stopped at any
// point, the stations written keep every rule and are never more than the heuristic's; the
// same line and the same answers of the monitor give the same stations; and stations of
// one class that lie far apart on the line, out of reach of a window, are merged.
#include "balanceamento/exato_teste.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/postos_teste.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace korventa {
namespace {

using teste::DadosOperacao;
using teste::inteiro;
using teste::real;

using teste::Exata;
using teste::ParaDepois;
using teste::verificarExata;

std::unique_ptr<Exata> resolver(const LinhaMontagem& l, const ParametrosBalanceamento& p,
                                int perguntas) {
    ParaDepois monitor(perguntas);
    return teste::resolverExato(l, p, monitor);
}

struct CasoPerfil {
    const char* nome;
    teste::PerfilLinha perfil; // of three classes and three zones
};

using teste::PrintTo;

class JanelasValidas : public testing::TestWithParam<CasoPerfil> {};

// Many short operations of three classes and three zones, some with alternative zones and
// some with several workers: stopped at once, early or later.
TEST_P(JanelasValidas, PostosValidosOndeQuerQueParem) {
    const teste::PerfilLinha& perfil = GetParam().perfil;
    std::mt19937 rng(913);
    int melhorados = 0;
    for (int caso = 0; caso < 6; ++caso) {
        const teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 1);
        for (const int perguntas : {2, 30, 120}) {
            SCOPED_TRACE("case " + std::to_string(caso) + ", " + std::to_string(perguntas));
            const auto r = resolver(g.linha, g.parametros, perguntas);
            if (r->heuristica != ResultadoExecucao::concluida) continue;
            verificarExata(g.linha, *r);
            melhorados += r->exato.melhorou ? 1 : 0;
        }
    }
    EXPECT_GT(melhorados, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Perfis, JanelasValidas,
    testing::Values(
        CasoPerfil{"curtas", teste::perfilTresClasses(80, 140, 0.3, 0.0, 0.04, 0.3)},
        CasoPerfil{"variosOperadores", teste::perfilTresClasses(60, 120, 0.3, 0.08, 0.05, 0.4)},
        CasoPerfil{"zonasAlternativas", teste::perfilTresClasses(60, 120, 0.8, 0.02, 0.06, 0.3)},
        // Loads that meet the cycle exactly, where the Real48 sum decides.
        CasoPerfil{"cargasExatas", teste::perfilTresClasses(40, 80, 0.3, 0.0, 0.06, 1.0, true)},
        CasoPerfil{"densas", teste::perfilTresClasses(60, 120, 0.3, 0.03, 0.15, 0.3)}),
    [](const testing::TestParamInfo<CasoPerfil>& i) { return std::string(i.param.nome); });

// Stops after so many questions of the search's own threads. The calling thread, where the
// coordinator asks as the threads' news comes in (so as often as the timing has it), is
// answered without being counted.
class ParaDepoisNosFios final : public Parada {
public:
    explicit ParaDepoisNosFios(int k) : restam_(k), chamador_(std::this_thread::get_id()) {}
    bool parar() override {
        if (std::this_thread::get_id() == chamador_) return restam_.load() <= 0;
        return --restam_ <= 0;
    }

private:
    std::atomic<int> restam_;
    const std::thread::id chamador_;
};

// The local search alone on its thread (one thread beside it at a time), stopped after so
// many of its own questions.
std::unique_ptr<Exata> resolverSo(const LinhaMontagem& l, const ParametrosBalanceamento& p,
                                  int perguntas) {
    auto r = std::make_unique<Exata>();
    MonitorSilencioso silencioso;
    r->heuristica = executarBalanceamento(l, p, *r->execucao, silencioso);
    if (r->heuristica != ResultadoExecucao::concluida) return r;
    r->postosHeuristica = r->execucao->numeroPostos;
    AjustesBusca ajustes;
    ajustes.fios = 1;
    ParaDepoisNosFios parada(perguntas);
    r->exato = balancearExato(l, *r->execucao, parada, ajustes);
    return r;
}

// The same line and the same answers to the search's questions: the same stations,
// operation by operation.
TEST(JanelasDeterministicas, MesmasRespostasMesmosPostos) {
    const teste::PerfilLinha perfil = teste::perfilTresClasses(100, 140, 0.3, 0.03, 0.04, 0.3);
    std::mt19937 rng(5);
    const teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 1);
    for (const int perguntas : {30, 300}) {
        SCOPED_TRACE(perguntas);
        const auto a = resolverSo(g.linha, g.parametros, perguntas);
        const auto b = resolverSo(g.linha, g.parametros, perguntas);
        ASSERT_EQ(a->heuristica, ResultadoExecucao::concluida);
        EXPECT_EQ(a->exato.postos, b->exato.postos);
        EXPECT_EQ(a->exato.nos, b->exato.nos);
        const SequenciaPostos& sa = a->execucao->melhorSequencia();
        const SequenciaPostos& sb = b->execucao->melhorSequencia();
        for (int j = 1; j <= g.linha.numOperacoes; ++j) {
            EXPECT_EQ(sa[j].posto, sb[j].posto) << j;
            EXPECT_EQ(sa[j].operacao, sb[j].operacao) << j;
        }
    }
}

// A chain of 40 operations of class P, each a full cycle, and two short operations of
// class D: one with no predecessor, one after the whole chain. The heuristic opens a D
// station at each end of the line; the two fit in one, 40 stations from one of them, out of
// reach of every window. The moves merge them before the search from both ends is started:
// the line's minimum, 41, is reached with no station of that search tried.
TEST(JanelasMovimentos, PostosDistantesDaMesmaClasseJuntados) {
    std::vector<DadosOperacao> ops;
    ops.emplace_back(real("1"), "D", 1, 0, std::vector<int>{});
    for (int i = 0; i < 40; ++i)
        ops.emplace_back(inteiro(10), "P", 1, 0,
                         i == 0 ? std::vector<int>{} : std::vector<int>{i + 1});
    ops.emplace_back(real("1"), "D", 1, 0, std::vector<int>{41});
    const LinhaMontagem l = teste::linhaDe(ops);
    // A cycle of 10: 480 over 48.
    const auto r = resolver(l, teste::parametros(480, 48, 1), 1000);
    ASSERT_EQ(r->heuristica, ResultadoExecucao::concluida);
    ASSERT_EQ(r->postosHeuristica, 42);
    verificarExata(l, *r);
    EXPECT_EQ(r->exato.estado, EstadoExato::provado);
    EXPECT_EQ(r->exato.postos, 41);
    EXPECT_EQ(r->exato.nos, 0u);
}

} // namespace
} // namespace korventa
