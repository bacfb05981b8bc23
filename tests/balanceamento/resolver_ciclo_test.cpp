// The shortest cycle for at most M stations against an independent brute force on small
// random lines (classes, zones, alternative zones, operations longer than the cycle), and
// against the published optimum of small pairs of Scholl's SALBP-2 set; every answer's
// stations checked by the station rules.
#include "balanceamento/heuristica.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/postos.hpp"
#include "balanceamento/regras_posto.hpp"
#include "balanceamento/resolver_ciclo.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace korventa {
namespace {

using teste::DadosOperacao;
using teste::inteiro;

// ---- The brute force: whole times, whole cycles ------------------------------------------
// A station is a set of operations that has an order in which the first fixes class and
// zone, every other has its class and that zone as zone or alternative zone, at most one
// takes several workers, each comes after its predecessors in the set, and the shares
// summed so far stay within the cycle. The fewest stations come from a search over the sets
// of operations already placed.
struct Referencia {
    std::vector<DadosOperacao> ops;

    int trabalhadores(int t, int c) const { return (t + c - 1) / c; }
    int parte(int t, int c) const { return t - (trabalhadores(t, c) - 1) * c; }

    bool ordemValida(const std::vector<int>& ordem, unsigned conjunto, int c) const {
        const DadosOperacao& primeira = ops[static_cast<std::size_t>(ordem[0])];
        int carga = 0, varios = 0;
        unsigned antes = 0;
        for (const int i : ordem) {
            const DadosOperacao& o = ops[static_cast<std::size_t>(i)];
            if (o.classe != primeira.classe) return false;
            if (o.zona != primeira.zona && o.zonaAlternativa != primeira.zona) return false;
            if (trabalhadores(static_cast<int>(o.tempo.paraDouble()), c) > 1) ++varios;
            carga += parte(static_cast<int>(o.tempo.paraDouble()), c);
            if (varios > 1 || carga > c) return false;
            for (const int p : o.predecessores) {
                const unsigned bit = 1u << (p - 1);
                if ((conjunto & bit) != 0 && (antes & bit) == 0) return false;
            }
            antes |= 1u << i;
        }
        return true;
    }

    bool postoValido(unsigned conjunto, int c) const {
        std::vector<int> ordem;
        for (int i = 0; i < static_cast<int>(ops.size()); ++i)
            if (conjunto & (1u << i)) ordem.push_back(i);
        do {
            if (ordemValida(ordem, conjunto, c)) return true;
        } while (std::next_permutation(ordem.begin(), ordem.end()));
        return false;
    }

    // The fewest stations at cycle c, none when an operation is longer than 60 cycles.
    std::optional<int> menosPostos(int c) const {
        const int n = static_cast<int>(ops.size());
        for (const DadosOperacao& o : ops)
            if (static_cast<int>(o.tempo.paraDouble()) > 60 * c) return std::nullopt;
        const unsigned todos = (1u << n) - 1;
        std::vector<bool> valido(todos + 1);
        for (unsigned s = 1; s <= todos; ++s) valido[s] = postoValido(s, c);
        std::vector<int> dist(todos + 1, 1000);
        dist[0] = 0;
        for (unsigned a = 0; a <= todos; ++a) {
            if (dist[a] >= 1000) continue;
            const unsigned resto = todos & ~a;
            for (unsigned s = resto; s != 0; s = (s - 1) & resto) {
                if (!valido[s]) continue;
                bool pronto = true; // every predecessor placed already or in the station
                for (int i = 0; i < n && pronto; ++i) {
                    if ((s & (1u << i)) == 0) continue;
                    for (const int p : ops[static_cast<std::size_t>(i)].predecessores)
                        pronto = pronto && ((a | s) & (1u << (p - 1))) != 0;
                }
                if (pronto) dist[a | s] = std::min(dist[a | s], dist[a] + 1);
            }
        }
        return dist[todos];
    }

    // The shortest whole cycle at which the line fits in m stations.
    std::optional<int> menorCiclo(int m) const {
        int soma = 0;
        for (const DadosOperacao& o : ops) soma += static_cast<int>(o.tempo.paraDouble());
        for (int c = 1; c <= soma; ++c) {
            const std::optional<int> p = menosPostos(c);
            if (p && *p <= m) return c;
        }
        return std::nullopt;
    }
};

// The answer's stations obey the rules at its own cycle, in their order and in one the
// rules allow, within M.
void verificarResposta(const LinhaMontagem& linha, const ExecucaoBalanceamento& e, int m) {
    const Postos postos = postosDaSequencia(e, linha.numOperacoes);
    EXPECT_TRUE(postosValidos(linha, e, postos));
    Postos ordenados = postos;
    EXPECT_TRUE(ordenarPostos(linha, e, ordenados));
    EXPECT_LE(static_cast<int>(postos.size()), m);
    EXPECT_EQ(static_cast<int>(e.numeroPostos), static_cast<int>(postos.size()));
    for (int i = 1; i <= linha.numOperacoes; ++i) {
        const DivisaoOperacao d = dividirOperacao(linha.operacoes[i].tempo, e.tempoCiclo);
        EXPECT_EQ(e.divisao[i].operadores, d.operadores) << "operation " << i;
    }
}

struct Perfil {
    const char* nome;
    int minOps, maxOps;
    std::vector<std::string> classes;
    int zonas;
    double alternativa; // chance of an alternative zone
    int tempoMaximo;    // times 1..tempoMaximo; a long one up to 4 x that
    double longa;       // chance of a long one
    double densidade;   // chance of each earlier operation as a predecessor
    int linhas;
};

const std::vector<Perfil> perfis = {
    {"one class and zone, chains", 4, 7, {"P"}, 1, 0.0, 9, 0.0, 0.3, 12},
    {"classes and zones", 4, 7, {"P", "D"}, 2, 0.0, 9, 0.0, 0.25, 12},
    {"alternative zones", 4, 7, {"P"}, 3, 0.5, 9, 0.0, 0.2, 12},
    {"long operations", 3, 7, {"P", "E"}, 2, 0.3, 6, 0.35, 0.2, 15},
    {"everything, no precedences", 4, 7, {"P", "D"}, 2, 0.3, 8, 0.2, 0.0, 12},
};

void PrintTo(const Perfil& p, std::ostream* os) {
    *os << p.nome;
}

class CicloContraForcaBruta : public testing::TestWithParam<Perfil> {};

TEST_P(CicloContraForcaBruta, oMenorCicloEOsPostosDasRegras) {
    const Perfil& perfil = GetParam();
    std::mt19937 rng(4242);
    auto uniforme = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    for (int caso = 0; caso < perfil.linhas; ++caso) {
        Referencia ref;
        const int n = uniforme(perfil.minOps, perfil.maxOps);
        for (int i = 0; i < n; ++i) {
            DadosOperacao d;
            const int t = chance(perfil.longa)
                              ? uniforme(perfil.tempoMaximo, 4 * perfil.tempoMaximo)
                              : uniforme(1, perfil.tempoMaximo);
            d.tempo = inteiro(t);
            d.classe = perfil.classes[static_cast<std::size_t>(
                uniforme(0, static_cast<int>(perfil.classes.size()) - 1))];
            d.zona = uniforme(1, perfil.zonas);
            if (chance(perfil.alternativa)) d.zonaAlternativa = uniforme(1, perfil.zonas);
            for (int j = 0; j < i; ++j)
                if (chance(perfil.densidade)) d.predecessores.push_back(j + 1);
            ref.ops.push_back(d);
        }
        const LinhaMontagem linha = teste::linhaDe(ref.ops);
        const int m = uniforme(1, n);
        SCOPED_TRACE(std::string(perfil.nome) + ", line " + std::to_string(caso) + ", n " +
                     std::to_string(n) + ", m " + std::to_string(m));
        const std::optional<int> esperado = ref.menorCiclo(m);

        PedidoCiclo pedido;
        pedido.postos = m;
        pedido.tentativas = 50;
        pedido.nucleos = 1;
        pedido.exato = true;
        auto e = std::make_unique<ExecucaoBalanceamento>();
        const ResolucaoCiclo r = resolverCiclo(linha, pedido, *e);
        if (!esperado) {
            EXPECT_EQ(r.estado, EstadoCiclo::nenhum);
            EXPECT_TRUE(r.impossivel);
            continue;
        }
        ASSERT_EQ(r.estado, EstadoCiclo::encontrado);
        EXPECT_EQ(r.tempoCiclo.paraDouble(), *esperado);
        EXPECT_TRUE(r.otimo);
        EXPECT_EQ(r.cicloMinimo.paraDouble(), *esperado);
        EXPECT_EQ(r.denominador, 1);
        verificarResposta(linha, *e, m);

        // The heuristic alone: never below the shortest, its stations as valid.
        pedido.exato = false;
        auto h = std::make_unique<ExecucaoBalanceamento>();
        const ResolucaoCiclo rh = resolverCiclo(linha, pedido, *h);
        if (rh.estado == EstadoCiclo::encontrado) {
            EXPECT_GE(rh.tempoCiclo.paraDouble(), *esperado);
            verificarResposta(linha, *h, m);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Perfis, CicloContraForcaBruta, testing::ValuesIn(perfis),
                         [](const testing::TestParamInfo<Perfil>& i) {
                             std::string s;
                             for (const char c : std::string(i.param.nome))
                                 if (std::isalnum(static_cast<unsigned char>(c))) s += c;
                             return s;
                         });

// An operation of 10 and one of 1 after it, one station: at 10 and above they cannot share
// it (11 > 10 needs c >= 11), but below 10 the long one takes k = ceil(10 / c) workers and
// weighs 10 - (k - 1) c, so the station holds both while 11 <= k c: not at 2 (k 5), at 3
// (k 4). Below 3 no whole cycle fits: the shortest is 3, with four workers.
TEST(CicloMultiplosOperadores, oCicloDesceComMaisTrabalhadores) {
    const LinhaMontagem linha = teste::linhaDe({{inteiro(10)}, {inteiro(1), "P", 1, 0, {1}}});
    PedidoCiclo pedido;
    pedido.postos = 1;
    pedido.exato = true;
    auto e = std::make_unique<ExecucaoBalanceamento>();
    ResolucaoCiclo r = resolverCiclo(linha, pedido, *e);
    ASSERT_EQ(r.estado, EstadoCiclo::encontrado);
    EXPECT_EQ(r.tempoCiclo.paraDouble(), 3.0);
    EXPECT_EQ(e->divisao[1].operadores, 4);
    EXPECT_TRUE(r.otimo);
    verificarResposta(linha, *e, 1);

    // A time in tenths puts the cycles on the tenths' grid; the answer still shares the
    // long operation, and is proven.
    const LinhaMontagem decimal =
        teste::linhaDe({{inteiro(10)}, {teste::real("1.5"), "P", 1, 0, {1}}});
    r = resolverCiclo(decimal, pedido, *e);
    ASSERT_EQ(r.estado, EstadoCiclo::encontrado);
    EXPECT_EQ(r.denominador, 10);
    EXPECT_LT(r.tempoCiclo.paraDouble(), 10.0);
    EXPECT_GT(e->divisao[1].operadores, 1);
    EXPECT_TRUE(r.otimo);
    verificarResposta(decimal, *e, 1);
}

// Two stations always do with one class each; none fits one station at any cycle.
TEST(CicloMultiplosOperadores, classesQueNaoPartilhamNuncaCabem) {
    const LinhaMontagem linha = teste::linhaDe({{inteiro(3), "P"}, {inteiro(4), "D"}});
    PedidoCiclo pedido;
    pedido.postos = 1;
    pedido.exato = true;
    auto e = std::make_unique<ExecucaoBalanceamento>();
    const ResolucaoCiclo r = resolverCiclo(linha, pedido, *e);
    EXPECT_EQ(r.estado, EstadoCiclo::nenhum);
    EXPECT_TRUE(r.impossivel);
}

// ---- Published SALBP-2 pairs ------------------------------------------------------------

struct ParSalbp2 {
    const char* arquivo;
    int m;
    int ciclo;
};

void PrintTo(const ParSalbp2& p, std::ostream* os) {
    *os << p.arquivo << " m=" << p.m;
}

class CicloPublicado : public testing::TestWithParam<ParSalbp2> {};

TEST_P(CicloPublicado, igualAoOtimoPublicado) {
    const ParSalbp2& p = GetParam();
    const LinhaMontagem linha = teste::linhaDoGrafo(
        teste::lerIn2(std::string(KORVENTA_DADOS_BALANCEAMENTO) + "/" + p.arquivo));
    PedidoCiclo pedido;
    pedido.postos = p.m;
    pedido.nucleos = 1;
    pedido.exato = true;
    pedido.partilhar = false; // the published cycles hold every task in one worker's cycle
    auto e = std::make_unique<ExecucaoBalanceamento>();
    const ResolucaoCiclo r = resolverCiclo(linha, pedido, *e);
    ASSERT_EQ(r.estado, EstadoCiclo::encontrado);
    EXPECT_EQ(r.tempoCiclo.paraDouble(), p.ciclo);
    EXPECT_TRUE(r.otimo);
    verificarResposta(linha, *e, p.m);
}

INSTANTIATE_TEST_SUITE_P(Scholl, CicloPublicado,
                         testing::Values(ParSalbp2{"GUNTHER.IN2", 6, 84},
                                         ParSalbp2{"GUNTHER.IN2", 10, 50},
                                         ParSalbp2{"KILBRID.IN2", 5, 111},
                                         ParSalbp2{"SAWYER30.IN2", 7, 47},
                                         ParSalbp2{"LUTZ2.IN2", 20, 25}),
                         [](const testing::TestParamInfo<ParSalbp2>& i) {
                             std::string s;
                             for (const char c : std::string(i.param.arquivo))
                                 if (std::isalnum(static_cast<unsigned char>(c))) s += c;
                             return s + "m" + std::to_string(i.param.m);
                         });

} // namespace
} // namespace korventa
