// For the tests of the exact search and the lower bounds: small lines for the brute force,
// a run of the heuristic with its shares as whole numbers, a run of the heuristic then of
// the exact search from its stations, monitors that stop it, and what every run must give
// however it stopped.
#pragma once

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/balancear_exato.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/postos_teste.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korventa::teste {

// Lines of three classes (P, D and E) and three zones, of minOps to maxOps operations: so
// many of them with an alternative zone and with several workers, so many predecessors,
// the other operations at most fracaoCiclo cycles long; with `inteiros`, whole times and
// cycle.
inline PerfilLinha perfilTresClasses(int minOps, int maxOps, double alternativa, double longa,
                                     double densidade, double fracaoCiclo, bool inteiros = false) {
    PerfilLinha p = perfil(minOps, maxOps, {"P", "D", "E"}, 3, alternativa, longa, densidade, 0, 0,
                           true, inteiros);
    p.fracaoCiclo = fracaoCiclo;
    return p;
}

// Lines of 4 to 10 operations for the brute force, the other operations at most 0.7 cycles
// long.
inline PerfilLinha perfilPequeno(std::vector<std::string> classes, int zonas, double alternativa,
                                 double longa, double densidade, bool inteiros) {
    PerfilLinha p = perfil(4, 10, std::move(classes), zonas, alternativa, longa, densidade, 0, 0,
                           true, inteiros);
    p.fracaoCiclo = 0.7;
    return p;
}

// The heuristic's run of a generated line, with its shares as whole numbers; none where the
// heuristic does not complete.
inline std::unique_ptr<ExecucaoBalanceamento> executarComCargas(const LinhaGerada& g,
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

// Never stops the search.
using SemLimite = SemParada;

// Stops the search the first time it asks, counting the questions (from any thread: the
// local search asks from its own).
class JaParou final : public Parada {
public:
    bool parar() override {
        ++perguntas;
        return true;
    }
    std::atomic<int> perguntas{0};
};

// Stops the search from its k-th question on, whichever thread asks.
class ParaDepois final : public Parada {
public:
    explicit ParaDepois(int k) : restam_(k) {}
    bool parar() override { return --restam_ <= 0; }

private:
    std::atomic<int> restam_;
};

struct Exata {
    ResultadoExecucao heuristica = ResultadoExecucao::concluida;
    std::unique_ptr<ExecucaoBalanceamento> execucao = std::make_unique<ExecucaoBalanceamento>();
    int postosHeuristica = 0;
    ResultadoExato exato;
};

// The heuristic, then the exact search from its stations.
inline std::unique_ptr<Exata> resolverExato(const LinhaMontagem& l,
                                            const ParametrosBalanceamento& p, Parada& monitor) {
    auto r = std::make_unique<Exata>();
    MonitorSilencioso silencioso;
    r->heuristica = executarBalanceamento(l, p, *r->execucao, silencioso);
    if (r->heuristica != ResultadoExecucao::concluida) return r;
    r->postosHeuristica = r->execucao->numeroPostos;
    r->exato = balancearExato(l, *r->execucao, monitor);
    return r;
}

inline std::unique_ptr<Exata> resolverExato(const LinhaMontagem& l,
                                            const ParametrosBalanceamento& p) {
    SemLimite monitor;
    return resolverExato(l, p, monitor);
}

// What every run must give, however it was stopped: no more stations than the heuristic,
// written as the run's best sequence, keeping every rule, above the bound it gives.
inline void verificarExata(const LinhaMontagem& l, const Exata& r) {
    EXPECT_LE(r.exato.postos, r.postosHeuristica);
    EXPECT_EQ(r.execucao->numeroPostos, r.exato.postos);
    EXPECT_LE(r.exato.limiteInferior, r.exato.postos);
    EXPECT_EQ(r.exato.melhorou, r.exato.postos < r.postosHeuristica);
    EXPECT_EQ(verificarPostos(l, *r.execucao), "");
}

} // namespace korventa::teste
