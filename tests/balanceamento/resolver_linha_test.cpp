// The batch solving policy: the heuristic alone gives a plain run's stations and bound; the
// exact search proves the minimum; the search starts from 1,000 trials exactly when they
// give fewer stations than the run's own; a time limit or an outer stop leaves valid
// stations, not proven; and threads beyond the machine's give the same stations.
#include "balanceamento/resolver_linha.hpp"

#include "balanceamento/exato_teste.hpp"
#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/postos.hpp"
#include "balanceamento/regras_posto.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korventa {
namespace {

using teste::inteiro;
using teste::linhaDe;
using teste::parametros;

using teste::PrintTo;

LinhaMontagem publicada(const std::string& arquivo) {
    return teste::linhaDoGrafo(
        teste::lerIn2(std::string(KORVENTA_DADOS_BALANCEAMENTO) + "/" + arquivo));
}

std::vector<ParSequencia> sequencia(const ExecucaoBalanceamento& e, int n) {
    std::vector<ParSequencia> r;
    for (int j = 1; j <= n; ++j) r.push_back(e.melhorSequencia()[j]);
    return r;
}

// The stations of the run's best sequence keep every rule, each in its order.
bool validos(const LinhaMontagem& l, const ExecucaoBalanceamento& e) {
    return postosValidos(l, e, postosDaSequencia(e, l.numOperacoes));
}

// A plain run of the heuristic, as the policy's trials run.
std::unique_ptr<ExecucaoBalanceamento> executar(const LinhaMontagem& l,
                                                const ParametrosBalanceamento& p) {
    auto e = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso silencioso;
    OpcoesExecucao o;
    o.cortar = true;
    EXPECT_EQ(executarBalanceamento(l, p, *e, silencioso, o), ResultadoExecucao::concluida);
    return e;
}

struct Resolvida {
    std::unique_ptr<ExecucaoBalanceamento> execucao = std::make_unique<ExecucaoBalanceamento>();
    ResolucaoLinha r;
};

Resolvida resolver(const LinhaMontagem& l, const ParametrosBalanceamento& p,
                   const PedidoResolucao& pedido, MonitorResolucao* monitor = nullptr,
                   Parada* parada = nullptr) {
    Resolvida x;
    x.r = resolverLinha(l, p, *x.execucao, pedido, monitor, parada);
    return x;
}

PedidoResolucao pedidoExato(std::optional<double> limite = std::nullopt) {
    PedidoResolucao p;
    p.exato = true;
    p.limiteSegundos = limite;
    return p;
}

// ---------------------------------------------------------------------------------------
// The heuristic alone.

struct CasoHeuristica {
    const char* nome;
    const char* arquivo;
    int ciclo;
    int tentativas;
};

class ResolverHeuristica : public testing::TestWithParam<CasoHeuristica> {};

// The stations, sequence and bound of a plain run; the exact search not run.
TEST_P(ResolverHeuristica, OsPostosDeUmaExecucaoSimples) {
    const CasoHeuristica& c = GetParam();
    const LinhaMontagem l = publicada(c.arquivo);
    const ParametrosBalanceamento p = parametros(c.ciclo, 1, c.tentativas);
    const auto simples = executar(l, p);
    const int limite = calcularLimiteInferior(l, *simples).valor;

    const Resolvida x = resolver(l, p, PedidoResolucao{});
    ASSERT_EQ(x.r.heuristica, ResultadoExecucao::concluida);
    EXPECT_EQ(x.r.postos, simples->numeroPostos);
    EXPECT_EQ(x.r.postosHeuristica, simples->numeroPostos);
    EXPECT_EQ(sequencia(*x.execucao, l.numOperacoes), sequencia(*simples, l.numOperacoes));
    EXPECT_EQ(x.r.limiteLinha, limite);
    EXPECT_EQ(x.r.limiteInferior, limite);
    EXPECT_EQ(x.r.otimo, simples->numeroPostos <= limite);
    EXPECT_EQ(x.r.metodo, "heuristica");
    EXPECT_FALSE(x.r.comecoMaior);
    EXPECT_EQ(x.r.exato.nos, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Resolver, ResolverHeuristica,
    testing::Values(CasoHeuristica{"acimaDoLimite", "MITCHELL.IN2", 14, 1},
                    CasoHeuristica{"noLimite", "HESKIA.IN2", 138, 1},
                    CasoHeuristica{"muitasTentativas", "ARC83.IN2", 3985, 400}),
    [](const testing::TestParamInfo<CasoHeuristica>& i) { return std::string(i.param.nome); });

TEST(Resolver, ParametrosRecusadosSemBusca) {
    const LinhaMontagem l = publicada("JACKSON.IN2");
    const Resolvida x = resolver(l, parametros(7, 1, 0), pedidoExato());
    EXPECT_EQ(x.r.heuristica, ResultadoExecucao::parametrosRecusados);
    EXPECT_EQ(x.r.exato.nos, 0u);
}

// ---------------------------------------------------------------------------------------
// The exact search and where it starts.

struct CasoExato {
    const char* nome;
    const char* arquivo;
    int ciclo;
    int tentativas;
    int minimo;
};

class ResolverExato : public testing::TestWithParam<CasoExato> {};

// The minimum proven, with valid stations; the search starts from 1,000 trials exactly when
// fewer were asked, the run's own are not at the bound, and the 1,000 give fewer stations;
// "exato" exactly when the stations are no longer the run's own.
TEST_P(ResolverExato, ProvaOMinimoComecandoDeMilTentativasSoQuandoDaoMenos) {
    const CasoExato& c = GetParam();
    const LinhaMontagem l = publicada(c.arquivo);
    const ParametrosBalanceamento p = parametros(c.ciclo, 1, c.tentativas);
    const auto proprias = executar(l, p);
    const auto mil = executar(l, parametros(c.ciclo, 1, 1000));
    const int limiteLinha = calcularLimiteInferior(l, *proprias).valor;
    const bool maior = c.tentativas < 1000 && proprias->numeroPostos > limiteLinha &&
                       mil->numeroPostos < proprias->numeroPostos;

    const Resolvida x = resolver(l, p, pedidoExato());
    ASSERT_EQ(x.r.heuristica, ResultadoExecucao::concluida);
    EXPECT_EQ(x.r.postosHeuristica, proprias->numeroPostos);
    EXPECT_EQ(x.r.limiteLinha, limiteLinha);
    EXPECT_EQ(x.r.exato.estado, EstadoExato::provado);
    EXPECT_TRUE(x.r.otimo);
    EXPECT_EQ(x.r.postos, c.minimo);
    EXPECT_EQ(x.r.limiteInferior, c.minimo);
    EXPECT_EQ(x.execucao->numeroPostos, c.minimo);
    EXPECT_TRUE(validos(l, *x.execucao));

    EXPECT_EQ(x.r.comecoMaior, maior);
    const int comeco = maior ? mil->numeroPostos : proprias->numeroPostos;
    EXPECT_EQ(x.r.exato.melhorou, c.minimo < comeco);
    if (!x.r.exato.melhorou) {
        EXPECT_EQ(sequencia(*x.execucao, l.numOperacoes),
                  sequencia(maior ? *mil : *proprias, l.numOperacoes));
    }
    EXPECT_EQ(x.r.metodo, maior || x.r.exato.melhorou ? "exato" : "heuristica");
}

INSTANTIATE_TEST_SUITE_P(
    Resolver, ResolverExato,
    testing::Values(
        // 1 trial 9 stations, 1,000 give the minimum, which the search proves above the bounds.
        CasoExato{"jackson7DeMil", "JACKSON.IN2", 7, 1, 8},
        // 1 trial 10, 1,000 give 9, the search finds 8.
        CasoExato{"mitchell14DeMilEMelhora", "MITCHELL.IN2", 14, 1, 8},
        // 10 trials and 1,000 both 9: the run's own stations are the start.
        CasoExato{"mitchell14MilNaoDaoMenos", "MITCHELL.IN2", 14, 10, 8},
        CasoExato{"mitchell14ComMil", "MITCHELL.IN2", 14, 1000, 8},
        CasoExato{"sawyer31MilNaoDaoMenos", "SAWYER30.IN2", 31, 1, 11},
        // The heuristic's 11 proven the fewest, above the bounds' 10: still the heuristic's.
        CasoExato{"mukherje423ProvaAHeuristica", "MUKHERJE.IN2", 423, 1, 11},
        // At the bound: no larger run, nothing to search.
        CasoExato{"heskia138NoLimite", "HESKIA.IN2", 138, 1, 8}),
    [](const testing::TestParamInfo<CasoExato>& i) { return std::string(i.param.nome); });

// Counts what the monitor is told.
class MonitorContador final : public MonitorResolucao {
public:
    void tentativaConcluida(const ProgressoBalanceamento&) override { ++tentativas; }
    void buscaExataComeca(int p, bool d) override {
        ++comecos;
        postos = p;
        doComeco = d;
    }
    int tentativas = 0;
    int comecos = 0;
    int postos = 0;
    bool doComeco = false;
};

// The monitor sees the run's own trials only, then where the search starts.
TEST(Resolver, MonitorVeAsTentativasDaExecucaoEOComecoDaBusca) {
    const LinhaMontagem l = publicada("JACKSON.IN2");
    MonitorContador monitor;
    const Resolvida x = resolver(l, parametros(7, 1, 1), pedidoExato(), &monitor);
    ASSERT_TRUE(x.r.comecoMaior);
    EXPECT_EQ(monitor.tentativas, 1);
    EXPECT_EQ(monitor.comecos, 1);
    EXPECT_TRUE(monitor.doComeco);
    EXPECT_EQ(monitor.postos, executar(l, parametros(7, 1, 1000))->numeroPostos);

    MonitorContador semExato;
    resolver(l, parametros(7, 1, 1), PedidoResolucao{}, &semExato);
    EXPECT_EQ(semExato.tentativas, 1);
    EXPECT_EQ(semExato.comecos, 0);
}

// A line the search does not take: the heuristic's stations and bound stand.
TEST(Resolver, LinhaRecusadaPelaBuscaFicaComAHeuristica) {
    const LinhaMontagem l = linhaDe({{inteiro(3), "P", 255, 0}, {inteiro(4)}});
    const Resolvida x = resolver(l, parametros(10, 1, 3), pedidoExato());
    ASSERT_EQ(x.r.heuristica, ResultadoExecucao::concluida);
    EXPECT_EQ(x.r.exato.estado, EstadoExato::recusado);
    EXPECT_EQ(x.r.postos, x.r.postosHeuristica);
    EXPECT_EQ(x.r.limiteInferior, x.r.limiteLinha);
    EXPECT_EQ(x.r.metodo, "heuristica");
}

// ---------------------------------------------------------------------------------------
// Stopped before the proof.

using teste::JaParou;

// WEE-MAG on a cycle of 47: the minimum takes long to prove, 33 stations against bounds of
// 32. A limit of 0 s, or an outer stop, leaves valid stations, no more than the trials',
// not proven.
TEST(Resolver, LimiteDeZeroOuParadaExternaDaPostosValidosSemProva) {
    const LinhaMontagem l = publicada("WEE-MAG.IN2");
    const ParametrosBalanceamento p = parametros(47, 1, 1000);
    JaParou externa;
    struct Modo {
        const char* nome;
        PedidoResolucao pedido;
        Parada* parada;
    };
    for (const Modo& m :
         {Modo{"0 s", pedidoExato(0.0), nullptr}, Modo{"outer stop", pedidoExato(), &externa}}) {
        SCOPED_TRACE(m.nome);
        const Resolvida x = resolver(l, p, m.pedido, nullptr, m.parada);
        ASSERT_EQ(x.r.heuristica, ResultadoExecucao::concluida);
        EXPECT_EQ(x.r.exato.estado, EstadoExato::interrompido);
        EXPECT_FALSE(x.r.otimo);
        EXPECT_LE(x.r.postos, x.r.postosHeuristica);
        EXPECT_EQ(x.r.postos, x.execucao->numeroPostos);
        EXPECT_LT(x.r.limiteInferior, x.r.postos);
        EXPECT_TRUE(validos(l, *x.execucao));
    }
    EXPECT_GT(externa.perguntas, 0);
}

// ---------------------------------------------------------------------------------------
// Threads.

// Far more threads than the machine has run on those it has: the stations of one thread.
TEST(Resolver, NucleosAlemDaMaquinaDaoOsPostosDeUmFio) {
    struct Caso {
        const char* arquivo;
        int ciclo;
        int tentativas;
        bool exato;
    };
    // The trials alone; the exact search from the run's own stations and from 1,000 trials.
    for (const Caso& c : {Caso{"ARC83.IN2", 3985, 400, false}, Caso{"MITCHELL.IN2", 14, 10, true},
                          Caso{"JACKSON.IN2", 7, 1, true}}) {
        SCOPED_TRACE(c.arquivo);
        const LinhaMontagem l = publicada(c.arquivo);
        const ParametrosBalanceamento p = parametros(c.ciclo, 1, c.tentativas);
        PedidoResolucao um;
        um.exato = c.exato;
        um.nucleos = 1;
        PedidoResolucao muitos = um;
        muitos.nucleos = 65535;
        const Resolvida a = resolver(l, p, um);
        const Resolvida b = resolver(l, p, muitos);
        ASSERT_EQ(b.r.heuristica, ResultadoExecucao::concluida);
        EXPECT_EQ(b.r.postosHeuristica, a.r.postosHeuristica);
        EXPECT_EQ(b.r.postos, a.r.postos);
        EXPECT_EQ(b.r.otimo, a.r.otimo);
        EXPECT_EQ(b.r.comecoMaior, a.r.comecoMaior);
        if (!c.exato) {
            EXPECT_EQ(sequencia(*b.execucao, l.numOperacoes),
                      sequencia(*a.execucao, l.numOperacoes));
            EXPECT_EQ(b.execucao->maiorCargaMelhor, a.execucao->maiorCargaMelhor);
        }
    }
}

} // namespace
} // namespace korventa
