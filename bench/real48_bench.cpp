// Real48 at the balancing's pace: station loads are sums of operation times compared with
// the cycle time, millions of times per run.
#include "nucleo/real48.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using korventa::Real48;

// 225 operation times of 0.01 to 5.00 minutes, typed with two decimals.
std::vector<Real48> tempos() {
    std::mt19937 gerador(3116);
    std::uniform_int_distribution<int> centesimos(1, 500);
    std::vector<Real48> t;
    for (int i = 0; i < 225; ++i) {
        const int c = centesimos(gerador);
        Real48 v;
        Real48::deTexto(std::to_string(c / 100) + "." + std::to_string(100 + c % 100).substr(1), v);
        t.push_back(v);
    }
    return t;
}

// One addition and one comparison per operation: fill stations up to the cycle time.
void somarComparar(benchmark::State& estado) {
    const std::vector<Real48> t = tempos();
    Real48 ciclo;
    Real48::deTexto("7.5", ciclo);
    for (auto _ : estado) {
        Real48 carga;
        int estacoes = 1;
        for (const Real48 x : t) {
            const Real48 soma = carga + x;
            if (soma > ciclo) {
                ++estacoes;
                carga = x;
            } else {
                carga = soma;
            }
        }
        benchmark::DoNotOptimize(estacoes);
        benchmark::DoNotOptimize(carga);
    }
    estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(t.size()));
}
BENCHMARK(somarComparar);

void multiplicarDividir(benchmark::State& estado) {
    const std::vector<Real48> t = tempos();
    for (auto _ : estado) {
        Real48 acumulado = Real48::deInteiro(1);
        for (const Real48 x : t) acumulado = acumulado * x / t[0];
        benchmark::DoNotOptimize(acumulado);
    }
    estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(t.size()));
}
BENCHMARK(multiplicarDividir);

void escreverTexto(benchmark::State& estado) {
    const std::vector<Real48> t = tempos();
    for (auto _ : estado)
        for (const Real48 x : t) benchmark::DoNotOptimize(x.texto(2));
    estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(t.size()));
}
BENCHMARK(escreverTexto);

void lerTexto(benchmark::State& estado) {
    const char* textos[] = {"0.01", "4.99", "123.456", "7.5", "1E-8", "60"};
    for (auto _ : estado) {
        for (const char* s : textos) {
            Real48 v;
            benchmark::DoNotOptimize(Real48::deTexto(s, v));
            benchmark::DoNotOptimize(v);
        }
    }
    estado.SetItemsProcessed(estado.iterations() * 6);
}
BENCHMARK(lerTexto);

} // namespace

BENCHMARK_MAIN();
