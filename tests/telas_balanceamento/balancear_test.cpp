// Main-menu option 4 driven through its screen: the parameters typed on screen 6 reach the
// run, and the run behind the screen is the heuristic itself, draw for draw.
#include "balanceamento/heuristica.hpp"
#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/teclado.hpp"
#include "telas_balanceamento/parametros_balanceamento.hpp"

#include "balanceamento/linhas_teste.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace korventa {
namespace {

// Keys typed ahead are there during the run, and the run takes one after every trial; the
// key that leaves the screen afterwards is typed later.
constexpr std::uint64_t depois = 10000;

// After a run, ESC leaves the results menu, a second ESC confirms leaving with the
// personnel figures unedited, and a third leaves the parameters screen.
void sairAposResultado(plataforma::PlataformaMemoria& p) {
    for (int i = 0; i < 3; ++i) p.teclar(tecla::esc, depois);
}

// A Sistema over the headless platform with the program's own screens (found next to the
// test program, in the build's data directory) and a line in memory.
struct Opcao4 {
    plataforma::PlataformaMemoria p;
    std::unique_ptr<Sistema> s = std::make_unique<Sistema>(p);

    explicit Opcao4(const LinhaMontagem& linha) {
        obterDataAtual(*s);
        EXPECT_GT(carregarTelas(*s, "TELAS.LKD"), 6);
        s->linha = linha;
        s->linha.nomeLinha.atribuir("TESTE");
        s->linhaDisponivel = true;
    }
    int executar() {
        return plataforma::executarRoteiro(p, [&] { balancear(*s); });
    }
};

TEST(Balancear, ORodarDaTelaEOMesmoDaChamadaDireta) {
    std::mt19937 rng(20261223);
    teste::PerfilLinha perfil;
    perfil.maxOperacoes = 60;
    perfil.classes = {"P", "E", "D"};
    perfil.numZonas = 3;
    perfil.alternativa = 0.3;
    perfil.longa = 0.1;
    for (int caso = 0; caso < 5; ++caso) {
        const teste::LinhaGerada g = teste::gerarLinha(rng, perfil, 20);
        Opcao4 o(g.linha);
        // The text field first, then the volume, the available time and the trials.
        o.p.teclar({tecla::tab});
        o.p.digitar(std::to_string(g.parametros.volumeProducao));
        o.p.teclar({tecla::tab, tecla::del, tecla::del, tecla::del, tecla::del, tecla::del});
        o.p.digitar(std::to_string(g.parametros.tempoDisponivel));
        o.p.teclar({tecla::tab, tecla::del, tecla::del, tecla::del, tecla::del, tecla::del});
        o.p.digitar(std::to_string(g.parametros.tentativas));
        o.p.teclar({tecla::enter});
        sairAposResultado(o.p);
        EXPECT_EQ(o.executar(), 0);

        const ParametrosBalanceamento& lido = o.s->parametros;
        EXPECT_EQ(lido.volumeProducao, g.parametros.volumeProducao);
        EXPECT_EQ(lido.tempoDisponivel, g.parametros.tempoDisponivel);
        EXPECT_EQ(lido.tentativas, g.parametros.tentativas);
        EXPECT_TRUE(o.s->resultadoDisponivel);
        EXPECT_FALSE(o.s->linhaDisponivel); // leaving the option lets go of the line

        auto direta = std::make_unique<ExecucaoBalanceamento>();
        MonitorSilencioso m;
        ASSERT_EQ(executarBalanceamento(g.linha, lido, *direta, m), ResultadoExecucao::concluida);
        EXPECT_EQ(o.s->execucao.numeroPostos, direta->numeroPostos);
        EXPECT_EQ(o.s->execucao.tempoCiclo, direta->tempoCiclo);
        for (int j = 1; j <= g.linha.numOperacoes; ++j) {
            EXPECT_EQ(o.s->execucao.melhorSequencia()[static_cast<std::size_t>(j)],
                      direta->melhorSequencia()[static_cast<std::size_t>(j)])
                << "caso " << caso << ", par " << j;
        }
    }
}

TEST(Balancear, F10DigitadoAntesParaDepoisDaPrimeiraTentativa) {
    const LinhaMontagem linha =
        teste::linhaDe({{teste::inteiro(1)}, {teste::inteiro(2), "P", 1, 0, {1}}});
    Opcao4 o(linha);
    o.p.teclar({tecla::tab});
    o.p.digitar("10");
    o.p.teclar({tecla::enter, tecla::f10});
    o.p.teclar(tecla::esc, depois);
    EXPECT_EQ(o.executar(), 0);
    EXPECT_EQ(o.s->execucao.tentativasConcluidas, 1);
    EXPECT_FALSE(o.s->resultadoDisponivel);
}

TEST(Balancear, OutraTeclaDuranteORodarNaoInterrompe) {
    const LinhaMontagem linha =
        teste::linhaDe({{teste::inteiro(1)}, {teste::inteiro(2), "P", 1, 0, {1}}});
    Opcao4 o(linha);
    o.p.teclar({tecla::tab});
    o.p.digitar("10");
    o.p.teclar({tecla::enter, 'x', 'y'});
    sairAposResultado(o.p);
    EXPECT_EQ(o.executar(), 0);
    EXPECT_EQ(o.s->execucao.tentativasConcluidas, 10);
    EXPECT_TRUE(o.s->resultadoDisponivel);
}

} // namespace
} // namespace korventa
