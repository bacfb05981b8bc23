// The exact search's portfolio piece by piece: the board keeps only stations the rules take
// and never lets the bound pass the best; each worker, alone against a board, ends with a
// best no lower and a bound no higher than the fewest stations a brute force finds, and
// proven only at that count.
#include "balanceamento/exato/aprofundamento_grupos.hpp"
#include "balanceamento/exato/balancear_exato.hpp"
#include "balanceamento/exato/busca_dois_lados.hpp"
#include "balanceamento/exato/busca_melhor_primeiro.hpp"
#include "balanceamento/exato/melhora_local.hpp"
#include "balanceamento/exato/melhora_sat.hpp"
#include "balanceamento/exato/prova_sat.hpp"
#include "balanceamento/exato/quadro.hpp"
#include "balanceamento/exato_teste.hpp"
#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/postos_teste.hpp"
#include "balanceamento/regras_posto.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace korventa {
namespace {

using teste::inteiro;
using teste::linhaDe;
using teste::parametros;

// A small line, its heuristic's run and what the search needs of it.
struct Caso {
    teste::LinhaGerada g;
    std::unique_ptr<ExecucaoBalanceamento> execucao;
    CargasInteiras cargas;
    int limite = 0;
    int minimo = 0; // by brute force
};

// Lines of 4 to 10 operations (several classes and zones when `misturadas`) whose heuristic
// leaves room above the bound, so that the workers have something to do.
std::vector<Caso> casos(bool misturadas, int quantos) {
    const teste::PerfilLinha perfil =
        misturadas ? teste::perfilPequeno({"D", "E"}, 3, 0.5, 0.15, 0.3, true)
                   : teste::perfilPequeno({"P"}, 1, 0, 0.15, 0.3, true);
    std::mt19937 rng(misturadas ? 41 : 43);
    std::vector<Caso> r;
    for (int tentativa = 0; tentativa < 400 && static_cast<int>(r.size()) < quantos; ++tentativa) {
        Caso c;
        c.g = teste::gerarLinha(rng, perfil, 1);
        c.execucao = teste::executarComCargas(c.g, c.cargas);
        if (!c.execucao) continue;
        c.limite = calcularLimiteInferior(c.g.linha, *c.execucao, c.cargas).valor;
        if (c.execucao->numeroPostos <= c.limite) continue;
        c.minimo = teste::ForcaBruta(c.g.linha, *c.execucao).minimo();
        r.push_back(std::move(c));
    }
    EXPECT_EQ(static_cast<int>(r.size()), quantos);
    return r;
}

std::unique_ptr<Quadro> quadroDe(const Caso& c) {
    return std::make_unique<Quadro>(
        c.g.linha, *c.execucao, postosDaSequencia(*c.execucao, c.g.linha.numOperacoes), c.limite);
}

// What every board must show against the brute force; its stations keep every rule.
void verificar(const Caso& c, const Quadro& q) {
    EXPECT_GE(q.melhor(), c.minimo);
    EXPECT_LE(q.limite(), c.minimo);
    if (q.provado()) {
        EXPECT_EQ(q.melhor(), c.minimo);
    }
    EXPECT_TRUE(postosValidos(c.g.linha, *c.execucao, q.postos()));
}

// Steps the workers until the board is proven or none is left to step, waiting for their
// threads as the coordinator does.
void ate(Quadro& q, const std::vector<Trabalhador*>& ts) {
    for (int passo = 0; passo < 10000 && !q.provado(); ++passo) {
        const std::uint64_t visto = q.avisos();
        bool algum = false;
        for (Trabalhador* t : ts) {
            if (t->encerrado()) continue;
            t->passo(q);
            algum = true;
        }
        if (!algum) return;
        bool ocupado = false;
        for (Trabalhador* t : ts) ocupado = ocupado || (!t->encerrado() && !t->aguardando());
        if (!ocupado) q.esperar(visto, std::chrono::milliseconds(20));
    }
}

// Waits for a worker's thread to end (it tells the board), for at most some seconds.
void esperarFim(Quadro& q, const Trabalhador& t) {
    for (int vez = 0; vez < 10000 && !t.encerrado(); ++vez) {
        const std::uint64_t visto = q.avisos();
        if (!t.encerrado()) q.esperar(visto, std::chrono::milliseconds(1));
    }
}

TEST(Quadro, GuardaSoPostosQueAsRegrasAceitamEMenos) {
    // 1 -> 2 -> 3 of 4 each at cycle 10: two stations at least.
    const LinhaMontagem l =
        linhaDe({{inteiro(4)}, {inteiro(4), "P", 1, 0, {1}}, {inteiro(4), "P", 1, 0, {2}}});
    auto e = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso silencioso;
    ASSERT_EQ(executarBalanceamento(l, parametros(10, 1, 1), *e, silencioso),
              ResultadoExecucao::concluida);
    Quadro q(l, *e, {{1}, {2}, {3}}, 2);
    EXPECT_FALSE(q.oferecer({{1}, {2}, {3}}));    // not fewer
    EXPECT_FALSE(q.oferecer({{1, 2, 3}}));        // above the cycle
    EXPECT_FALSE(q.oferecer({{2}, {1, 3}}));      // 1 after its successor 2
    EXPECT_FALSE(q.oferecer({{1, 2}}));           // 3 left out
    EXPECT_TRUE(q.oferecer({{2, 1}, {3}}, true)); // put into order
    EXPECT_EQ(q.postos(), (Postos{{1, 2}, {3}}));
    EXPECT_TRUE(q.melhorou());
    EXPECT_TRUE(q.porSat());
    EXPECT_TRUE(q.provado());
}

TEST(Quadro, LimiteNuncaPassaOMelhor) {
    const LinhaMontagem l = linhaDe({{inteiro(4)}, {inteiro(4)}, {inteiro(4)}});
    auto e = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso silencioso;
    ASSERT_EQ(executarBalanceamento(l, parametros(10, 1, 1), *e, silencioso),
              ResultadoExecucao::concluida);
    Quadro q(l, *e, {{1}, {2}, {3}}, 1);
    q.elevarLimite(2);
    EXPECT_EQ(q.limite(), 2);
    q.elevarLimite(1); // a lower bound changes nothing
    EXPECT_EQ(q.limite(), 2);
    EXPECT_FALSE(q.provado());
    // Above the best is a worker's fault: caught where assertions are on, clamped elsewhere.
    EXPECT_DEBUG_DEATH(q.elevarLimite(4), "");
#ifdef NDEBUG
    EXPECT_EQ(q.limite(), 3);
#endif
}

TEST(Quadro, EsperaAcordaComUmAviso) {
    const LinhaMontagem l = linhaDe({{inteiro(4)}});
    auto e = std::make_unique<ExecucaoBalanceamento>();
    Quadro q(l, *e, {{1}}, 1);
    const std::uint64_t visto = q.avisos();
    std::thread outro([&] { q.avisar(); });
    // Returns on the news, not at the end of the hour.
    q.esperar(visto, std::chrono::hours(1));
    outro.join();
    EXPECT_GT(q.avisos(), visto);
    q.esperar(q.avisos() - 1, std::chrono::hours(1)); // news already seen: at once
}

TEST(Trabalhadores, BuscaDoisLadosSozinha) {
    // The fewest bins asked as the defaults say (only after some thousands of nodes, which
    // these small lines seldom need), from the first node within the budget, and from the
    // first node at every node that leaves no station to spare.
    struct Bins {
        std::uint64_t nosAntes, amostra;
    };
    const AjustesBusca padrao;
    for (const Bins b : {Bins{padrao.nosAntesEmpacotamento, padrao.amostraEmpacotamento},
                         Bins{0, padrao.amostraEmpacotamento},
                         Bins{0, std::numeric_limits<std::uint64_t>::max() / 2}})
        for (const bool misturadas : {false, true}) {
            int provados = 0;
            for (const Caso& c : casos(misturadas, 12)) {
                SemParada sem;
                AjustesBusca ajustes;
                ajustes.nosAntesEmpacotamento = b.nosAntes;
                ajustes.amostraEmpacotamento = b.amostra;
                BuscaDoisLados busca(c.g.linha, *c.execucao, c.cargas, sem, ajustes);
                auto q = quadroDe(c);
                ate(*q, {&busca});
                verificar(c, *q);
                EXPECT_TRUE(busca.encerrado() || q->provado());
                provados += q->provado() ? 1 : 0;
            }
            EXPECT_GT(provados, 6) << misturadas << " " << b.nosAntes;
        }
}

// The best-first search alone: what it offers keeps every rule and is never below the
// fewest; run out, it proves the fewest. With room for a handful of states it ends without
// a proof, and on a line of several kinds it does nothing at all.
TEST(Trabalhadores, MelhorPrimeiroSozinho) {
    int provados = 0, melhorados = 0;
    for (const Caso& c : casos(false, 16)) {
        SemParada sem;
        const AjustesBusca ajustes;
        auto q = quadroDe(c);
        BuscaMelhorPrimeiro busca(c.g.linha, c.cargas, sem, ajustes, false);
        ate(*q, {&busca});
        verificar(c, *q);
        EXPECT_TRUE(busca.encerrado() || q->provado());
        provados += q->provado() ? 1 : 0;
        melhorados += q->melhorou() ? 1 : 0;

        AjustesBusca apertados;
        apertados.memoriaMiB = 1;
        apertados.partesMelhorPrimeiro = (std::size_t{1} << 20) / (192 * 3); // three states
        auto pouco = quadroDe(c);
        BuscaMelhorPrimeiro curta(c.g.linha, c.cargas, sem, apertados, false);
        ate(*pouco, {&curta});
        verificar(c, *pouco);
        EXPECT_TRUE(curta.encerrado());
    }
    EXPECT_GT(provados, 6);
    EXPECT_GT(melhorados, 4);

    for (const Caso& c : casos(true, 3)) {
        SemParada sem;
        const AjustesBusca ajustes;
        auto q = quadroDe(c);
        BuscaMelhorPrimeiro busca(c.g.linha, c.cargas, sem, ajustes, true);
        EXPECT_TRUE(busca.encerrado());
        busca.passo(*q);
        EXPECT_FALSE(q->melhorou());
        EXPECT_FALSE(q->provado());
    }
}

TEST(Trabalhadores, GruposSozinhos) {
    for (const Caso& c : casos(true, 8)) {
        SemParada sem;
        const AjustesBusca ajustes;
        AprofundamentoGrupos grupos(c.g.linha, *c.execucao, c.cargas, sem, ajustes);
        auto q = quadroDe(c);
        for (int passo = 0; passo < 6 && !q->provado(); ++passo) grupos.passo(*q);
        verificar(c, *q);
        EXPECT_GT(q->versaoMinimos(), 0);
        EXPECT_EQ(q->minimos().size(), static_cast<std::size_t>(grupos.tipos().numGrupos()));
    }
}

TEST(Trabalhadores, ProvaEMelhoraSat) {
    for (const Caso& c : casos(true, 8)) {
        const AjustesBusca ajustes;
        for (const bool comMelhora : {false, true}) {
            // The board outlives the workers: their threads tell it as they end.
            auto q = quadroDe(c);
            ProvaSat prova(c.g.linha, *c.execucao, c.cargas, c.limite, ajustes);
            std::unique_ptr<MelhoraSat> melhora;
            std::vector<Trabalhador*> ts = {&prova};
            if (comMelhora) {
                melhora = std::make_unique<MelhoraSat>(c.g.linha, *c.execucao, c.cargas, prova,
                                                       nullptr, ajustes);
                prova.juntar(melhora.get());
                ts.push_back(melhora.get());
            }
            ate(*q, ts);
            verificar(c, *q);
        }
    }
}

// The local search on its own thread: the stations it hands the board keep every rule and
// are never below the fewest; it ends by itself, or at once when the board is already
// proven by another worker.
TEST(Trabalhadores, MelhoraLocalSozinha) {
    int melhorados = 0;
    for (const Caso& c : casos(true, 10)) {
        const AjustesBusca ajustes;
        SemParada sem;
        // Each board outlives its worker: the worker's thread tells it as it ends.
        auto q = quadroDe(c);
        auto provado = quadroDe(c);
        MelhoraLocal local(c.g.linha, *c.execucao, c.cargas, c.limite, sem, ajustes);
        ate(*q, {&local});
        esperarFim(*q, local);
        EXPECT_TRUE(local.encerrado());
        verificar(c, *q);
        melhorados += q->melhorou() ? 1 : 0;

        provado->elevarLimite(provado->melhor());
        MelhoraLocal parada(c.g.linha, *c.execucao, c.cargas, c.limite, sem, ajustes);
        parada.passo(*provado);
        esperarFim(*provado, parada);
        EXPECT_TRUE(parada.encerrado());
        EXPECT_FALSE(provado->melhorou());
    }
    EXPECT_GT(melhorados, 0);
}

// However many threads the portfolio may keep busy beside its local search, from one (the
// local search first and alone) to one a worker, what it proves is the fewest stations and
// what it writes keeps every rule; stopped early, likewise, the bound never above the best.
TEST(Trabalhadores, FiosDoComecoProvamOMesmo) {
    for (const Caso& c : casos(true, 6)) {
        for (const unsigned fios : {1u, 2u, 4u}) {
            for (const int perguntas : {0, 3}) {
                SCOPED_TRACE(std::to_string(fios) + " threads, stop " + std::to_string(perguntas));
                AjustesBusca ajustes;
                ajustes.fios = fios;
                ExecucaoBalanceamento e = *c.execucao;
                SemParada sem;
                teste::ParaDepois depois(perguntas);
                Parada& parada = perguntas == 0 ? static_cast<Parada&>(sem) : depois;
                const ResultadoExato r = balancearExato(c.g.linha, e, parada, ajustes);
                EXPECT_GE(r.postos, c.minimo);
                EXPECT_LE(r.limiteInferior, c.minimo);
                EXPECT_LE(r.limiteInferior, r.postos);
                if (r.estado == EstadoExato::provado) {
                    EXPECT_EQ(r.postos, c.minimo);
                }
                if (perguntas == 0) {
                    EXPECT_EQ(r.estado, EstadoExato::provado);
                }
                EXPECT_EQ(static_cast<int>(e.numeroPostos), r.postos);
                EXPECT_EQ(teste::verificarPostos(c.g.linha, e), "");
            }
        }
    }
}

// A memory limit far below what the memos would take: they remember less, and what is proven
// stays the fewest stations.
TEST(Trabalhadores, MemoriaApertadaProvaOMesmo) {
    for (const bool misturadas : {false, true}) {
        for (const Caso& c : casos(misturadas, 6)) {
            AjustesBusca ajustes;
            ajustes.memoriaMiB = 1;
            ExecucaoBalanceamento e = *c.execucao;
            SemParada sem;
            const ResultadoExato r = balancearExato(c.g.linha, e, sem, ajustes);
            EXPECT_GE(r.postos, c.minimo);
            EXPECT_LE(r.limiteInferior, c.minimo);
            if (r.estado == EstadoExato::provado) {
                EXPECT_EQ(r.postos, c.minimo);
            }
            EXPECT_EQ(teste::verificarPostos(c.g.linha, e), "");
        }
    }
}

} // namespace
} // namespace korventa
