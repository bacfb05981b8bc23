// The balancing run, production against the plain reference of the tests, on generated
// lines of 225 operations. The time per trial is the figure that matters: a run is
// `tentativas` trials plus a set-up that does not depend on them.
#include "../tests/balanceamento/heuristica_referencia.hpp"
#include "../tests/balanceamento/linhas_teste.hpp"
#include "balanceamento/heuristica.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace korventa {
namespace {

// 0: classes, zones, alternative zones, some long operations and precedences;
// 1: one class and zone, no precedences (every pending operation always eligible).
teste::LinhaGerada linhaBench(int tipo) {
    std::mt19937 rng(tipo == 0 ? 225 : 226);
    teste::PerfilLinha p;
    p.minOperacoes = p.maxOperacoes = 225;
    if (tipo == 0) {
        p.classes = {"D", "E", "P"};
        p.numZonas = 3;
        p.alternativa = 0.2;
        p.longa = 0.05;
        p.densidade = 0.02;
    } else {
        p.densidade = 0;
    }
    p.fracaoCiclo = 0.3; // some 6 or 7 operations a station
    return teste::gerarLinha(rng, p, 1);
}

void porTentativa(benchmark::State& state, int tentativas) {
    state.counters["por_tentativa"] = benchmark::Counter(
        tentativas, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void producao(benchmark::State& state) {
    teste::LinhaGerada g = linhaBench(static_cast<int>(state.range(0)));
    g.parametros.tentativas = static_cast<std::uint16_t>(state.range(1));
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso monitor;
    for (auto _ : state) {
        const ResultadoExecucao r =
            executarBalanceamento(g.linha, g.parametros, *execucao, monitor);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(execucao->numeroPostos);
    }
    porTentativa(state, g.parametros.tentativas);
    state.counters["postos"] = execucao->numeroPostos;
}

// 65535 trials on `nucleos` threads (0: all), with or without the trials that give up.
void opcoes(benchmark::State& state) {
    teste::LinhaGerada g = linhaBench(static_cast<int>(state.range(0)));
    g.parametros.tentativas = 65535;
    OpcoesExecucao o;
    o.nucleos = static_cast<unsigned>(state.range(1));
    o.cortar = state.range(2) != 0;
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso monitor;
    for (auto _ : state) {
        const ResultadoExecucao r =
            executarBalanceamento(g.linha, g.parametros, *execucao, monitor, o);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(execucao->numeroPostos);
    }
    porTentativa(state, g.parametros.tentativas);
    state.counters["postos"] = execucao->numeroPostos;
}

void referencia(benchmark::State& state) {
    teste::LinhaGerada g = linhaBench(static_cast<int>(state.range(0)));
    g.parametros.tentativas = static_cast<std::uint16_t>(state.range(1));
    int postos = 0;
    for (auto _ : state) {
        const referencia::Execucao r = referencia::executar(g.linha, g.parametros);
        postos = r.numeroPostos;
        benchmark::DoNotOptimize(postos);
    }
    porTentativa(state, g.parametros.tentativas);
    state.counters["postos"] = postos;
}

// 65535 trials, the most a run takes: the target case for the time per trial (the
// reference's does not depend on the number of trials).
BENCHMARK(producao)
    ->ArgNames({"linha", "tentativas"})
    ->ArgsProduct({{0, 1}, {1, 10, 100, 1000, 65535}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(opcoes)
    ->ArgNames({"linha", "nucleos", "cortar"})
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8, 15}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(referencia)
    ->ArgNames({"linha", "tentativas"})
    ->ArgsProduct({{0, 1}, {1, 10, 100}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korventa

BENCHMARK_MAIN();
