// The trials on several threads and the trials that give up early: the same kept trial
// (stations, sequence, largest load) as the plain run one trial after another, the monitor
// told of every trial in order on the caller's thread, and a stop that takes effect at
// once. Also the generator's jump, on which every thread's start depends.
#include "balanceamento/heuristica.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace korventa {
namespace {

using teste::PrintTo;

TEST(GeradorSalto, AvancarEhSortearTantasVezes) {
    for (const std::uint64_t passos : {0ull, 1ull, 2ull, 3ull, 225ull, 1000ull, 65534ull * 17}) {
        GeradorAleatorio sorteando;
        sorteando.semear(sementeBalanceamento);
        for (std::uint64_t i = 0; i < passos; ++i) sorteando.sortear(7);
        GeradorAleatorio saltando;
        saltando.semear(sementeBalanceamento);
        saltando.avancar(passos);
        EXPECT_EQ(saltando.estado(), sorteando.estado()) << passos << " draws";
    }
    // The period is 2^32: a jump of a whole period comes back.
    GeradorAleatorio g;
    g.semear(12345);
    g.avancar(std::uint64_t{1} << 32);
    EXPECT_EQ(g.estado(), 12345u);
}

// What the monitor hears, and a stop after trial `pararApos` (0: never).
class Ouvinte final : public MonitorBalanceamento {
public:
    struct Relato {
        bool completa;
        int postos;
        Real48 maiorCarga;
        bool mantida;
        int melhorPostos;
    };
    explicit Ouvinte(int pararApos = 0) : pararApos_(pararApos) {}

    void iniciada(std::uint16_t) override { ++inicios; }
    void tentativaConcluida(const ProgressoBalanceamento& p) override {
        EXPECT_EQ(std::this_thread::get_id(), fio_) << "told on another thread";
        EXPECT_EQ(p.tentativa, relatos.size() + 1) << "out of order";
        relatos.push_back(
            {p.completa, p.postosTentativa, p.maiorCargaTentativa, p.mantida, p.melhorPostos});
    }
    bool parar() override {
        ++perguntas;
        return pararApos_ != 0 && static_cast<int>(relatos.size()) == pararApos_;
    }

    int inicios = 0;
    int perguntas = 0;
    std::vector<Relato> relatos;

private:
    int pararApos_;
    std::thread::id fio_ = std::this_thread::get_id();
};

struct Rodada {
    explicit Rodada(int pararApos) : ouvinte(pararApos) {}
    ResultadoExecucao resultado = ResultadoExecucao::concluida;
    std::unique_ptr<ExecucaoBalanceamento> execucao = std::make_unique<ExecucaoBalanceamento>();
    Ouvinte ouvinte;
};

std::unique_ptr<Rodada> rodar(const LinhaMontagem& l, const ParametrosBalanceamento& p,
                              OpcoesExecucao opcoes, int pararApos = 0) {
    auto r = std::make_unique<Rodada>(pararApos);
    r->resultado = executarBalanceamento(l, p, *r->execucao, r->ouvinte, opcoes);
    return r;
}

std::vector<ParSequencia> melhorDe(const ExecucaoBalanceamento& e, int n) {
    std::vector<ParSequencia> r;
    for (int j = 1; j <= n; ++j) r.push_back(e.melhorSequencia()[j]);
    return r;
}

// Every way of running the trials against the plain one on one thread without cuts.
void compararModos(const LinhaMontagem& l, const ParametrosBalanceamento& p,
                   const std::string& caso) {
    SCOPED_TRACE(caso);
    const int n = l.numOperacoes;
    const auto base = rodar(l, p, {});
    ASSERT_EQ(base->resultado, ResultadoExecucao::concluida);
    const auto& todos = base->ouvinte.relatos;
    ASSERT_EQ(todos.size(), p.tentativas);
    int mantida = 0;
    for (std::size_t t = 0; t < todos.size(); ++t)
        if (todos[t].mantida) mantida = static_cast<int>(t);

    for (const unsigned nucleos : {1u, 2u, 3u, 7u}) {
        for (const bool cortar : {false, true}) {
            if (nucleos == 1 && !cortar) continue;
            SCOPED_TRACE(std::to_string(nucleos) + " threads" + (cortar ? ", cuts" : ""));
            const auto r = rodar(l, p, {nucleos, cortar});
            ASSERT_EQ(r->resultado, ResultadoExecucao::concluida);
            EXPECT_EQ(r->ouvinte.inicios, 1);
            EXPECT_EQ(r->ouvinte.perguntas, p.tentativas);
            EXPECT_EQ(r->execucao->tentativasConcluidas, p.tentativas);
            EXPECT_EQ(r->execucao->numeroPostos, base->execucao->numeroPostos);
            EXPECT_EQ(r->execucao->maiorCargaMelhor, base->execucao->maiorCargaMelhor);
            EXPECT_EQ(melhorDe(*r->execucao, n), melhorDe(*base->execucao, n));

            const auto& relatos = r->ouvinte.relatos;
            ASSERT_EQ(relatos.size(), todos.size());
            for (std::size_t t = 0; t < todos.size(); ++t) {
                SCOPED_TRACE("trial " + std::to_string(t + 1));
                if (!cortar) {
                    EXPECT_TRUE(relatos[t].completa);
                }
                if (relatos[t].completa) {
                    EXPECT_EQ(relatos[t].postos, todos[t].postos);
                    EXPECT_EQ(relatos[t].maiorCarga, todos[t].maiorCarga);
                } else {
                    // Only a trial that the plain run does not keep in the end gives up.
                    EXPECT_NE(static_cast<int>(t), mantida);
                }
                if (!cortar) {
                    EXPECT_EQ(relatos[t].mantida, todos[t].mantida);
                    EXPECT_EQ(relatos[t].melhorPostos, todos[t].melhorPostos);
                }
            }
            // The trial told as kept last is the one kept.
            int ultima = -1;
            for (std::size_t t = 0; t < relatos.size(); ++t)
                if (relatos[t].mantida) ultima = static_cast<int>(t);
            EXPECT_EQ(ultima, mantida);
        }
    }
}

struct CasoGerado {
    const char* nome;
    unsigned semente;
    int tentativas;
    teste::PerfilLinha perfil;
};

class ModosGerados : public ::testing::TestWithParam<CasoGerado> {};

TEST_P(ModosGerados, MesmoResultadoComQualquerNumeroDeFios) {
    const CasoGerado& c = GetParam();
    std::mt19937 rng(c.semente);
    for (int caso = 0; caso < 4; ++caso) {
        teste::LinhaGerada g = teste::gerarLinha(rng, c.perfil, 1);
        g.parametros.tentativas = static_cast<std::uint16_t>(c.tentativas);
        compararModos(g.linha, g.parametros, std::string(c.nome) + " " + std::to_string(caso));
    }
}

teste::PerfilLinha perfilMisto() {
    teste::PerfilLinha p;
    p.minOperacoes = 30;
    p.maxOperacoes = 120;
    p.classes = {"D", "E", "P"};
    p.numZonas = 3;
    p.alternativa = 0.25;
    p.longa = 0.08;
    p.densidade = 0.04;
    p.fracaoCiclo = 0.5;
    return p;
}

teste::PerfilLinha perfilInteiro() {
    // Whole times and cycle: many trials tie on stations and load, so the earliest must win.
    teste::PerfilLinha p;
    p.minOperacoes = 8;
    p.maxOperacoes = 30;
    p.inteiros = true;
    p.densidade = 0.05;
    return p;
}

teste::PerfilLinha perfilUmaOperacao() {
    teste::PerfilLinha p;
    p.minOperacoes = p.maxOperacoes = 1;
    return p;
}

INSTANTIATE_TEST_SUITE_P(Paralelo, ModosGerados,
                         ::testing::Values(CasoGerado{"classesZonasELongas", 31, 200,
                                                      perfilMisto()},
                                           CasoGerado{"empatesInteiros", 32, 300, perfilInteiro()},
                                           // Fewer trials than threads.
                                           CasoGerado{"poucasTentativas", 33, 2, perfilMisto()},
                                           CasoGerado{"umaOperacao", 34, 9, perfilUmaOperacao()}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoPublicado {
    const char* nome;
    const char* arquivo;
    int ciclo;
};

class ModosPublicados : public ::testing::TestWithParam<CasoPublicado> {};

TEST_P(ModosPublicados, MesmoResultadoComQualquerNumeroDeFios) {
    const CasoPublicado& c = GetParam();
    const std::string caminho = std::string(KORVENTA_DADOS_BALANCEAMENTO) + "/" + c.arquivo;
    const LinhaMontagem l = teste::linhaDoGrafo(teste::lerIn2(caminho));
    compararModos(l, teste::parametros(c.ciclo, 1, 500), c.nome);
}

INSTANTIATE_TEST_SUITE_P(Paralelo, ModosPublicados,
                         ::testing::Values(CasoPublicado{"kilbrid", "KILBRID.IN2", 69},
                                           CasoPublicado{"tonge70", "TONGE70.IN2", 251},
                                           CasoPublicado{"lutz2", "LUTZ2.IN2", 16}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(ParaleloMonitor, ParadaVemDepoisDaTentativaDitaENaoEsperaAsOutras) {
    std::mt19937 rng(40);
    teste::LinhaGerada g = teste::gerarLinha(rng, perfilMisto(), 1);
    g.parametros.tentativas = 5000;
    for (const bool cortar : {false, true}) {
        for (const int parada : {1, 2, 37}) {
            SCOPED_TRACE(std::to_string(parada) + (cortar ? ", cuts" : ""));
            const auto r = rodar(g.linha, g.parametros, {4, cortar}, parada);
            EXPECT_EQ(r->resultado, ResultadoExecucao::abortada);
            EXPECT_EQ(r->ouvinte.relatos.size(), static_cast<std::size_t>(parada));
            EXPECT_EQ(r->ouvinte.perguntas, parada);
            EXPECT_EQ(r->execucao->tentativasConcluidas, parada);
        }
    }
}

TEST(ParaleloMonitor, TodosOsFiosDaMaquina) {
    EXPECT_GE(nucleosEfetivos(0), 1u);
    EXPECT_EQ(nucleosEfetivos(3), 3u);
    const LinhaMontagem l = teste::linhaDe({{teste::inteiro(3)}, {teste::inteiro(4)}});
    const auto r = rodar(l, teste::parametros(5, 1, 40), {0, true});
    ASSERT_EQ(r->resultado, ResultadoExecucao::concluida);
    EXPECT_EQ(r->execucao->numeroPostos, 2);
    EXPECT_EQ(r->ouvinte.relatos.size(), 40u);
}

TEST(ParaleloRecusa, RecusasAntesDeQualquerFio) {
    const LinhaMontagem ciclo =
        teste::linhaDe({{teste::inteiro(1), "P", 1, 0, {2}}, {teste::inteiro(1), "P", 1, 0, {1}}});
    const auto r = rodar(ciclo, teste::parametros(10, 1, 10), {4, true});
    EXPECT_EQ(r->resultado, ResultadoExecucao::linhaInvalida);
    EXPECT_EQ(r->ouvinte.inicios, 0);
    const auto v = rodar(ciclo, teste::parametros(10, 0, 10), {4, true});
    EXPECT_EQ(v->resultado, ResultadoExecucao::parametrosRecusados);
}

} // namespace
} // namespace korventa
