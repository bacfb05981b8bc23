// The lower bounds: the bins' bound against its first writing, the patterns' prices, the
// line's bound by work, classes, precedences and kinds of station on lines made for them,
// and the groups' own stations, searched and proven by the solver, never above the fewest
// a brute force over all assignments finds.
#include "balanceamento/conjunto.hpp"
#include "balanceamento/exato/postos_sat.hpp"
#include "balanceamento/exato_teste.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/limites/empacotamento_exato.hpp"
#include "balanceamento/limites/limite_empacotamento.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/limites/limite_padroes.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/postos_teste.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace korventa {
namespace {

using teste::PrintTo;

using teste::executarComCargas;
using teste::inteiro;
using teste::linhaDe;
using teste::parametros;
using teste::perfilPequeno;
using teste::SemLimite;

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
// The fewest bins by brute force: a bin holding the lowest item left, every way.
int caixasForcaBruta(const std::vector<std::int64_t>& pesos, std::int64_t capacidade) {
    const auto n = static_cast<unsigned>(pesos.size());
    std::vector<int> melhor(std::size_t{1} << n, 0);
    for (unsigned m = 1; m < (1u << n); ++m) {
        const unsigned baixo = m & -m;
        int r = 1 << 20;
        for (unsigned s = m; s != 0; s = (s - 1) & m) {
            if ((s & baixo) == 0) continue;
            std::int64_t soma = 0;
            for (unsigned i = 0; i < n; ++i)
                if ((s >> i) & 1u) soma += pesos[i];
            if (soma <= capacidade) r = std::min(r, 1 + melhor[m & ~s]);
        }
        melhor[m] = r;
    }
    return melhor[(1u << n) - 1];
}

// The fewest bins searched: the brute force's count, whatever rest of the first weights is
// asked (the answers remembered from one question serving the next), never below the
// cheaper bounds; with too few steps, nothing rather than a wrong count. The weights are
// drawn near a half, a third and a quarter of the capacity, where bins must fit closely.
TEST(EmpacotamentoExato, IgualAForcaBruta) {
    std::mt19937 rng(2027);
    int acimaDosLimites = 0, semPassos = 0;
    for (int caso = 0; caso < 120; ++caso) {
        const std::int64_t capacidade = 100;
        const int n = 4 + caso % 9;
        const std::int64_t centro = std::array<std::int64_t, 4>{50, 34, 26, 60}[caso % 4];
        std::uniform_int_distribution<std::int64_t> perto(centro - 12, centro + 8);
        std::vector<std::int64_t> pesos;
        for (int i = 0; i < n; ++i) pesos.push_back(std::min(capacidade, perto(rng)));
        std::sort(pesos.begin(), pesos.end(), std::greater<>());
        SCOPED_TRACE("case " + std::to_string(caso));
        EmpacotamentoExato exato(pesos, capacidade, 1 << 12, 1 << 20);
        for (int k = n; k >= 1; k -= 3) {
            const std::vector<std::int64_t> primeiros(pesos.begin(), pesos.begin() + k);
            const int forca = caixasForcaBruta(primeiros, capacidade);
            ASSERT_EQ(exato.minimo(primeiros.data(), k), forca) << k << " weights";
            const int limite = limiteEmpacotamento(primeiros.data(), k, capacidade);
            EXPECT_LE(limite, forca);
            acimaDosLimites += forca > limite ? 1 : 0;
        }
        EmpacotamentoExato curto(pesos, capacidade, 1 << 12, 1);
        const int r = curto.minimo(pesos.data(), n);
        if (r < 0) {
            ++semPassos;
        } else {
            EXPECT_EQ(r, caixasForcaBruta(pesos, capacidade));
        }
    }
    EXPECT_GT(acimaDosLimites, 0);
    EXPECT_GT(semPassos, 0);
    // Weights it was not told of, or above the capacity: nothing.
    const std::vector<std::int64_t> pesos = {60, 50, 40};
    EmpacotamentoExato exato(pesos, 100, 16, 1000);
    const std::vector<std::int64_t> outro = {55};
    EXPECT_EQ(exato.minimo(outro.data(), 1), -1);
    EXPECT_EQ(exato.minimo(pesos.data(), 0), 0);
}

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
        const auto r = teste::resolverExato(l, parametros(10, 1, 1));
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
            Conjunto todas{};
            std::vector<std::int64_t> pesos(static_cast<std::size_t>(n + 1));
            for (int op = 1; op <= n; ++op) {
                todas.ligar(op - 1);
                pesos[static_cast<std::size_t>(op)] = cargas.pesoLimitado(op);
            }
            LimiteTipos tipos;
            tipos.prepararDaLinha(g.linha, *e, pesos.data(), cargas.capacidadeFolgada());
            const int semBusca = tipos.calcular(todas, true);
            const int comBusca = calcularComGrupos(tipos, 1000000);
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
            teste::JaParou jaParou;
            const int v = parado.calcular(1000000, &jaParou);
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

// The groups' searches within a memory budget shared by their blocks: whatever the budget,
// even none, their memos together stay within it, and what they prove stays sound (never
// below the bound without them, never above the fewest stations, or the heuristic's on
// longer lines); with room for every state, they prove what the default budget proves.
TEST(LimiteTiposGrupos, MemosDentroDoOrcamento) {
    struct Caso {
        const char* nome;
        teste::PerfilLinha perfil;
        int casos;
        bool forcaBruta;
    };
    teste::PerfilLinha pequeno = perfilPequeno({"D", "E"}, 3, 0.8, 0.1, 0.3, true);
    pequeno.fracaoCiclo = 0.6;
    const std::vector<Caso> perfis = {
        {"pequenas", pequeno, 40, true},
        {"misturadas", teste::perfilTresClasses(30, 60, 0.3, 0.05, 0.06, 0.3), 6, false}};
    for (const Caso& c : perfis) {
        std::mt19937 rng(95);
        int esquecidos = 0;
        for (int caso = 0; caso < c.casos; ++caso) {
            teste::LinhaGerada g = teste::gerarLinha(rng, c.perfil, 1);
            SCOPED_TRACE(std::string(c.nome) + " case " + std::to_string(caso));
            CargasInteiras cargas;
            const auto e = executarComCargas(g, cargas);
            if (!e) continue;
            LimiteTipos tipos;
            tipos.prepararDaLinha(g.linha, *e, cargas);
            Conjunto todas{};
            for (int i = 0; i < tipos.numOperacoes(); ++i) todas.ligar(i);
            const int semBusca = tipos.calcular(todas, true);
            const int maximo =
                c.forcaBruta ? teste::ForcaBruta(g.linha, *e).minimo() : e->numeroPostos;
            constexpr std::uint64_t passos = std::uint64_t{1} << 16;
            LimiteGrupos folgado(tipos, 40, BuscaGrupo::memoriaDe(std::size_t{1} << 30));
            EXPECT_EQ(folgado.calcular(passos), calcularComGrupos(tipos, passos));
            for (const std::size_t estados : {std::size_t{0}, std::size_t{1}, std::size_t{40}}) {
                const std::size_t orcamento = BuscaGrupo::memoriaDe(estados);
                LimiteGrupos grupos(tipos, 40, orcamento);
                for (std::uint64_t p = 64; p <= passos; p *= 16) {
                    const int v = grupos.calcular(p);
                    EXPECT_LE(grupos.memoriaUsada(), orcamento) << estados << " " << p;
                    EXPECT_GE(v, semBusca) << estados;
                    EXPECT_LE(v, maximo) << estados;
                }
                esquecidos += folgado.memoriaUsada() > orcamento ? 1 : 0;
            }
        }
        if (!c.forcaBruta) {
            EXPECT_GT(esquecidos, 0) << c.nome; // budgets too small for every state
        }
    }
}

} // namespace
} // namespace korventa
