// The verification of a line: the 225-operation sample, and chains of 225 operations that
// make the satisfaction passes work hardest (numbered against the order of the chain, so
// that each pass frees a single operation) or least.
#include "linha/csv_linha.hpp"
#include "linha/editor_linha.hpp"
#include "linha/verificacao_linha.hpp"

#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace korventa;

std::unique_ptr<LinhaMontagem> amostra() {
    const auto csv = std::filesystem::path(__FILE__).parent_path().parent_path() / "data" /
                     "linhas" / "geladeir.csv";
    std::ifstream f(csv);
    std::ostringstream texto;
    texto << f.rdbuf();
    auto l = std::make_unique<LinhaMontagem>();
    if (!importarLinhaCsv(texto.str(), *l).aceito || l->numOperacoes != 225) std::abort();
    return l;
}

// Operation i after i + 1 (inversa) or after i - 1.
std::unique_ptr<LinhaMontagem> cadeia(bool inversa) {
    auto l = std::make_unique<LinhaMontagem>();
    for (int i = 1; i <= maxOperacoes; ++i) {
        Operacao& op = l->operacoes[static_cast<std::size_t>(i)];
        op.descricao = TextoCurto<35>("OPERACAO");
        op.classe = TextoCurto<2>("P");
        op.zona = 1;
        Real48::deTexto("0.5", op.tempo);
        const int p = inversa ? i + 1 : i - 1;
        if (p >= 1 && p <= maxOperacoes) {
            op.numPrecedencias = 1;
            op.precedencias[1] = static_cast<std::uint8_t>(p);
        }
    }
    l->numOperacoes = maxOperacoes;
    return l;
}

void verificar(benchmark::State& estado, std::unique_ptr<LinhaMontagem> linha) {
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    s->linha = *linha;
    auto v = std::make_unique<TabelaValidade>();
    preencherValidade(*v, linha->numOperacoes);
    for (auto _ : estado) {
        int pagina = 1;
        bool redesenhar = false;
        benchmark::DoNotOptimize(verificarLinha(*s, *v, pagina, redesenhar));
    }
}

void BM_verificarLinha_amostra225(benchmark::State& e) {
    verificar(e, amostra());
}
void BM_verificarLinha_cadeiaInversa225(benchmark::State& e) {
    verificar(e, cadeia(true));
}
void BM_verificarLinha_cadeiaDireta225(benchmark::State& e) {
    verificar(e, cadeia(false));
}

} // namespace

BENCHMARK(BM_verificarLinha_amostra225)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_verificarLinha_cadeiaInversa225)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_verificarLinha_cadeiaDireta225)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
