// The production run against the plain reference: every trial, the best trial, the
// division and the cycle time must agree on generated lines of every kind and on published
// benchmark graphs. On the graphs the stations are also checked for what any valid
// assignment must satisfy.
#include "balanceamento/encaixe.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/heuristica_referencia.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace korventa {
namespace {

using teste::PrintTo;

class MonitorTentativas final : public MonitorBalanceamento {
public:
    explicit MonitorTentativas(int n) : n_(n) {}
    void tentativaConcluida(const ProgressoBalanceamento& p) override {
        referencia::Tentativa t{p.postosTentativa, p.maiorCargaTentativa, {}};
        for (int j = 1; j <= n_; ++j)
            t.sequencia.push_back((*p.sequencia)[static_cast<std::size_t>(j)]);
        tentativas.push_back(t);
    }
    std::vector<referencia::Tentativa> tentativas;

private:
    int n_;
};

// Runs both and compares everything they leave behind.
void compararComReferencia(const LinhaMontagem& l, const ParametrosBalanceamento& p,
                           const std::string& caso) {
    SCOPED_TRACE(caso);
    const int n = l.numOperacoes;
    const referencia::Execucao ref = referencia::executar(l, p);
    auto exec = std::make_unique<ExecucaoBalanceamento>();
    MonitorTentativas monitor(n);
    const ResultadoExecucao r = executarBalanceamento(l, p, *exec, monitor);
    ASSERT_EQ(r, ref.resultado);
    if (r != ResultadoExecucao::concluida) return;

    EXPECT_EQ(exec->tempoCiclo, ref.tempoCiclo);
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(exec->divisao[static_cast<std::size_t>(i)].operadores,
                  ref.divisao[static_cast<std::size_t>(i)].operadores)
            << "operation " << i;
        EXPECT_EQ(exec->divisao[static_cast<std::size_t>(i)].carga,
                  ref.divisao[static_cast<std::size_t>(i)].carga)
            << "operation " << i;
    }
    ASSERT_EQ(monitor.tentativas.size(), ref.tentativas.size());
    for (std::size_t t = 0; t < ref.tentativas.size(); ++t) {
        ASSERT_EQ(monitor.tentativas[t].sequencia, ref.tentativas[t].sequencia)
            << "trial " << t + 1;
        EXPECT_EQ(monitor.tentativas[t].postos, ref.tentativas[t].postos) << "trial " << t + 1;
        EXPECT_EQ(monitor.tentativas[t].maiorCarga, ref.tentativas[t].maiorCarga)
            << "trial " << t + 1;
    }
    EXPECT_EQ(exec->numeroPostos, ref.numeroPostos);
    EXPECT_EQ(exec->maiorCargaMelhor, ref.maiorCargaMelhor);
    std::vector<ParSequencia> melhor;
    for (int j = 1; j <= n; ++j)
        melhor.push_back(exec->melhorSequencia()[static_cast<std::size_t>(j)]);
    EXPECT_EQ(melhor, ref.melhor);
}

using teste::perfil;

struct CasoPerfil {
    const char* nome;
    teste::PerfilLinha perfil;
    int linhas;
    int maxTentativas;
};

class EquivalenciaTest : public ::testing::TestWithParam<CasoPerfil> {};

TEST_P(EquivalenciaTest, ProducaoIgualAReferencia) {
    const CasoPerfil& c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(std::hash<std::string>{}(c.nome)));
    for (int i = 0; i < c.linhas; ++i) {
        const teste::LinhaGerada g = teste::gerarLinha(rng, c.perfil, c.maxTentativas);
        compararComReferencia(g.linha, g.parametros,
                              std::string(c.nome) + " line " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Balanceamento, EquivalenciaTest,
    ::testing::Values(
        // Every pending operation eligible all the time.
        CasoPerfil{"semPrecedencias", perfil(1, 100, {"P"}, 1, 0, 0, 0), 25, 20},
        CasoPerfil{"classesEZonas", perfil(1, 100, {"D", "E", "P"}, 4, 0.3, 0, 0.05), 30, 30},
        CasoPerfil{"alternativas", perfil(20, 100, {"P"}, 6, 0.8, 0, 0.02), 25, 30},
        CasoPerfil{"longas", perfil(1, 100, {"D", "P"}, 2, 0.2, 0.3, 0.05), 30, 30},
        CasoPerfil{"quaseTodasLongas", perfil(1, 60, {"P"}, 1, 0, 0.9, 0.03), 20, 30},
        CasoPerfil{"densas", perfil(1, 100, {"D", "E", "P"}, 3, 0.2, 0.1, 0.3), 25, 30},
        CasoPerfil{"emOrdem", perfil(1, 100, {"P", "E"}, 2, 0.2, 0.1, 0.1, 0, 0, false), 20, 30},
        // Predecessors named twice, odd classes, zones 0 and 255 (which keeps a station
        // open to every eligible operation): lines the editor would refuse.
        CasoPerfil{"estranhas", perfil(1, 80, {"P", "p", "", "PX"}, 3, 0.4, 0.15, 0.1, 0.3, 0.15),
                   30, 30},
        // Whole times: stations filled exactly to the cycle, and equal largest loads.
        CasoPerfil{"inteiras", perfil(1, 100, {"D", "P"}, 2, 0.3, 0, 0.05, 0, 0, true, true), 30,
                   30},
        CasoPerfil{"inteirasLongas", perfil(1, 60, {"P"}, 1, 0, 0.3, 0.1, 0, 0, true, true), 20,
                   30},
        CasoPerfil{"pequenas", perfil(1, 8, {"D", "E"}, 2, 0.5, 0.2, 0.3), 60, 50},
        CasoPerfil{"muitasTentativas", perfil(30, 100, {"D", "E", "P"}, 3, 0.3, 0.1, 0.08), 6, 50}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------
// Published graphs, at each cycle time of their problem tables.

struct Par {
    std::string instancia;
    int ciclo;
    int otimo;
};

std::vector<Par> lerOtimos() {
    std::vector<Par> r;
    const auto linhas = teste::linhasTexto(
        teste::lerArquivo(std::string(KORVENTA_DADOS_BALANCEAMENTO) + "/otimos.csv"));
    for (std::size_t i = 1; i < linhas.size(); ++i) {
        char nome[64];
        int c = 0, m = 0;
        if (std::sscanf(linhas[i].c_str(), "%63[^,],%d,%d", nome, &c, &m) == 3)
            r.push_back({nome, c, m});
    }
    return r;
}

LinhaMontagem linhaPublicada(const std::string& instancia) {
    const std::string base = std::string(KORVENTA_DADOS_BALANCEAMENTO) + "/" + instancia;
    return instancia.rfind("instance_n=", 0) == 0
               ? teste::linhaDoGrafo(teste::lerAlb(base + ".alb"))
               : teste::linhaDoGrafo(teste::lerIn2(base + ".IN2"));
}

TEST(BalanceamentoPublicadas, ProducaoIgualAReferenciaEPostosValidos) {
    const std::vector<Par> pares = lerOtimos();
    ASSERT_GT(pares.size(), 100u);
    for (const Par& par : pares) {
        const LinhaMontagem l = linhaPublicada(par.instancia);
        ASSERT_GT(l.numOperacoes, 0) << par.instancia;
        const ParametrosBalanceamento p = teste::parametros(par.ciclo, 1, 10);
        const std::string caso = par.instancia + " c=" + std::to_string(par.ciclo);
        compararComReferencia(l, p, caso);
        if (HasFatalFailure()) return;

        auto exec = std::make_unique<ExecucaoBalanceamento>();
        MonitorSilencioso silencioso;
        ASSERT_EQ(executarBalanceamento(l, p, *exec, silencioso), ResultadoExecucao::concluida);
        // No heuristic beats the proven optimum; every station within the cycle; every
        // operation after its predecessors.
        EXPECT_GE(exec->numeroPostos, par.otimo) << caso;
        std::vector<long> carga(exec->numeroPostos + 1u, 0);
        std::vector<int> ordem(l.numOperacoes + 1u, 0);
        for (int j = 1; j <= l.numOperacoes; ++j) {
            const ParSequencia& s = exec->melhorSequencia()[static_cast<std::size_t>(j)];
            carga[s.posto] += l.operacoes[s.operacao].tempo.truncar();
            ordem[s.operacao] = j;
        }
        for (std::size_t s = 1; s < carga.size(); ++s) EXPECT_LE(carga[s], par.ciclo) << caso;
        for (int i = 1; i <= l.numOperacoes; ++i) {
            const Operacao& o = l.operacoes[static_cast<std::size_t>(i)];
            for (int k = 1; k <= o.numPrecedencias; ++k)
                EXPECT_LT(ordem[o.precedencias[static_cast<std::size_t>(k)]],
                          ordem[static_cast<std::size_t>(i)])
                    << caso;
        }
    }
}

// ---------------------------------------------------------------------------------------
// What the fast candidate upkeep relies on: with operands that are not negative, a larger
// operand never gives a smaller Real48 sum, so a station's load only grows and an
// operation that did not fit never fits later in the same station.

TEST(BalanceamentoSomaReal48, MonotonaParaParcelasNaoNegativas) {
    std::mt19937_64 rng(48);
    auto aleatorio = [&](int expoenteMin, int expoenteMax) {
        Real48::Bytes b{};
        b[0] = static_cast<std::uint8_t>(
            std::uniform_int_distribution<int>(expoenteMin, expoenteMax)(rng));
        const std::uint64_t f = rng();
        for (int i = 1; i <= 5; ++i)
            b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(f >> (8 * i));
        b[5] &= 0x7F;
        // Often a fraction of all ones or zeros: the edges of a binade.
        const int extremo = std::uniform_int_distribution<int>(0, 3)(rng);
        if (extremo == 1) std::fill(b.begin() + 1, b.end(), 0), b[5] = 0;
        if (extremo == 2) std::fill(b.begin() + 1, b.end(), 0xFF), b[5] = 0x7F;
        return Real48::deBytes(b);
    };
#if defined(__OPTIMIZE__)
    const int casos = 2000000;
#else
    const int casos = 200000;
#endif
    for (int i = 0; i < casos; ++i) {
        const int e = std::uniform_int_distribution<int>(120, 150)(rng);
        const Real48 a = aleatorio(e - 45, e + 45);
        Real48 b1 = aleatorio(e - 45, e + 45);
        Real48 b2 = aleatorio(e - 45, e + 45);
        if (b2 < b1) std::swap(b1, b2);
        ASSERT_LE(a + b1, a + b2) << a.paraDouble() << " + " << b1.paraDouble() << " / "
                                  << b2.paraDouble();
        ASSERT_LE(b1 + a, b2 + a);
        ASSERT_EQ(a + b1, b1 + a);
    }
}

// The largest load that still takes a share: a load fits the share exactly when it is at
// most the threshold, and the count of the shares that fit is exact from any guess. Loads
// at the threshold, a hair either side of it, and of ciclo - share give the boundary
// cases; shares of a whole cycle and above it the edges.
TEST(BalanceamentoEncaixe, LimiarSeparaAsCargasQueCabem) {
    std::mt19937_64 rng(17);
    auto uniforme = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const Real48 fio = Real48::deInteiro(1) / Real48::deNatural(1u << 30);
#if defined(__OPTIMIZE__)
    const int casos = 4000;
#else
    const int casos = 800;
#endif
    for (int caso = 0; caso < casos; ++caso) {
        const Real48 ciclo =
            Real48::deInteiro(uniforme(1, 500)) / Real48::deInteiro(uniforme(1, 60));
        std::vector<Real48> cargas;
        const int n = uniforme(0, 30);
        for (int i = 0; i < n; ++i) {
            Real48 c = ciclo * Real48::deInteiro(uniforme(0, 1001)) / Real48::deInteiro(1000);
            for (int k = uniforme(0, 3); k > 0; --k) c = c + fio;
            cargas.push_back(c);
        }
        std::sort(cargas.begin(), cargas.end());
        cargas.erase(std::unique(cargas.begin(), cargas.end()), cargas.end());
        const int m = static_cast<int>(cargas.size());
        Real48::Bytes maximo;
        maximo.fill(0xFF);
        maximo[5] = 0x7F;
        std::vector<Real48> limiares{Real48::deBytes(maximo)};
        for (const Real48& c : cargas) limiares.push_back(limiarEncaixe(c, ciclo));
        limiares.push_back(Real48::deInteiro(-1));

        std::vector<Real48> cargasPosto{Real48(), ciclo, ciclo + fio};
        for (const Real48& c : cargas) {
            const Real48 l = limiarEncaixe(c, ciclo);
            if (!l.negativo()) {
                ASSERT_LE(l + c, ciclo) << "case " << caso;
                cargasPosto.push_back(l);
                cargasPosto.push_back(l + fio);
                if (l > fio) cargasPosto.push_back(l - fio);
            } else {
                ASSERT_GT(c, ciclo) << "case " << caso;
            }
            if (!(ciclo - c).negativo()) cargasPosto.push_back(ciclo - c);
        }
        for (const Real48& carga : cargasPosto) {
            int esperado = 0;
            for (int k = 0; k < m; ++k) {
                const bool cabe = carga + cargas[static_cast<std::size_t>(k)] <= ciclo;
                ASSERT_EQ(carga <= limiares[static_cast<std::size_t>(k + 1)], cabe)
                    << "case " << caso << " share " << k;
                if (cabe) esperado = k + 1;
            }
            for (int palpite = 0; palpite <= m; ++palpite)
                ASSERT_EQ(contarEncaixe(limiares.data(), carga, palpite), esperado)
                    << "case " << caso << " guess " << palpite;
        }
    }
}

// Counting and selecting set bits give the same with and without the population-count
// instruction; this machine may run only one of them in the trials.
TEST(BalanceamentoBits, ContagemESelecaoIguaisComESemInstrucao) {
    std::mt19937_64 rng(64);
    for (int caso = 0; caso < 20000; ++caso) {
        std::uint64_t x = rng();
        // Sparse and dense words too.
        if (caso % 3 == 1) x &= rng() & rng();
        if (caso % 3 == 2) x |= rng() | rng();
        if (caso == 0) x = 0;
        if (caso == 1) x = ~std::uint64_t{0};
        int esperado = 0;
        std::vector<int> posicoes;
        for (int b = 0; b < 64; ++b)
            if ((x >> b) & 1) {
                ++esperado;
                posicoes.push_back(b);
            }
        ASSERT_EQ(bitsLigados<false>(x), esperado) << std::hex << x;
        ASSERT_EQ(bitsLigados<true>(x), esperado) << std::hex << x;
        for (int r = 0; r < esperado; ++r) {
            ASSERT_EQ(selecionarPalavra<false>(x, r), posicoes[static_cast<std::size_t>(r)])
                << std::hex << x << " r " << std::dec << r;
            ASSERT_EQ(selecionarPalavra<true>(x, r), posicoes[static_cast<std::size_t>(r)])
                << std::hex << x << " r " << std::dec << r;
        }
    }
}

} // namespace
} // namespace korventa
