// The personnel figures the editors set, and the editors' tables as the user leaves them:
// driven through the program's own screens over the headless platform.
#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/janelas.hpp"
#include "telas/teclado.hpp"
#include "telas_balanceamento/editor_pessoal.hpp"
#include "telas_balanceamento/menu_resultados.hpp"

#include "balanceamento/linhas_teste.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korventa {
namespace {

using teste::real;

// ---------------------------------------------------------------------------------------
// The figures.

struct CasoNP {
    int totalDireto, pessoalNP;
};

TEST(PessoalNP, DezPorCentoComMeiosParaCima) {
    // 0.5, 1.5, 2.5 and 1372.5 go up; 1.4 goes down.
    for (const CasoNP& c :
         std::vector<CasoNP>{{0, 0}, {4, 0}, {5, 1}, {14, 1}, {15, 2}, {25, 3}, {13725, 1373}}) {
        EXPECT_EQ(calcularPessoalNP(static_cast<std::uint16_t>(c.totalDireto)), c.pessoalNP)
            << "totalDireto " << c.totalDireto;
    }
}

struct CasoFaltas {
    std::uint32_t base;
    const char* percentual;
    std::uint32_t somados;
    bool aceito;
    int pessoalFaltas;
};

TEST(PessoalFaltas, InteiroMaisUmDesdeOitoDecimos) {
    for (const CasoFaltas& c : std::vector<CasoFaltas>{
             {20, "3.5", 0, true, 0},     // 0.7
             {20, "3.9", 0, true, 0},     // 0.78
             {20, "4", 0, true, 1},       // 0.8
             {20, "11", 0, true, 2},      // 2.2
             {20, "14", 0, true, 3},      // 2.8, a hair below in binary
             {20, "3.99995", 0, true, 0}, // 0.799999
             {10000, "123.458", 0, true, 12346},
             {10000, "123.457", 0, true, 12345},
             {20, "0", 0, true, 0},    //
             {20, "100", 0, true, 20}, //
             {0, "1E9", 0, true, 0},   // nobody to be absent
             {1, "6553500", 0, true, 65535},
             // What the totals cannot count is refused, and no figure is given.
             {1, "6553500", 1, false, 99},
             {1, "6553600", 0, false, 99},
             {13725, "1E9", 0, false, 99},
             {20, "50", 65530, false, 99}, // 10 more than 65,535 can hold
             {20, "25", 65530, true, 5},
             {20, "1", 65536, false, 99},
         }) {
        std::uint16_t faltas = 99;
        EXPECT_EQ(calcularPessoalFaltas(c.base, real(c.percentual), c.somados, faltas), c.aceito)
            << c.base << " x " << c.percentual << " %, " << c.somados << " others";
        EXPECT_EQ(faltas, c.pessoalFaltas) << c.base << " x " << c.percentual << " %";
    }
}

struct CasoAviso {
    bool resumo, np, indireto, faltas;
    const char* aviso;
};

TEST(AvisoNaoEditado, SoAsPartesQueFaltamESoComOResumoNoRelatorio) {
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    for (const CasoAviso& c : std::vector<CasoAviso>{
             {true, false, false, false,
              "NAO EDITADO  - NP - PESSOAL INDIRETO - PESSOAL DE FALTAS"},
             {true, true, true, false, "NAO EDITADO  - PESSOAL DE FALTAS"},
             {true, false, true, true, "NAO EDITADO  - NP"},
             {true, true, false, true, "NAO EDITADO  - PESSOAL INDIRETO"},
             {true, true, true, true, ""},
             {false, false, false, false, ""},
         }) {
        s->configuracao.imprimirResumoPessoal = c.resumo;
        s->editadoNP = c.np;
        s->editadoIndireto = c.indireto;
        s->editadoFaltas = c.faltas;
        EXPECT_EQ(avisoNaoEditado(*s), c.aviso);
    }
}

// ---------------------------------------------------------------------------------------
// The editors.

// Messages stay 3000 ms: keys due later than this find the editor listening again.
constexpr std::uint64_t depoisDaMensagem = 4000;

struct Editores {
    plataforma::PlataformaMemoria p;
    std::unique_ptr<Sistema> s = std::make_unique<Sistema>(p);

    // The screens, and the two windows where the program defines them at start-up.
    Editores() {
        EXPECT_GE(carregarTelas(*s, "TELAS.LKD"), 21);
        DEFINIR(*s, 20, 10, 1, true);
        DEFINIR(*s, 21, 16, 22, true);
    }

    // Answers whether the editor ended by itself (not by running out of keys).
    template <typename F> bool executar(F editor) {
        return plataforma::executarRoteiro(p, [&] { editor(*s); }) == 0 && p.teclasPendentes() == 0;
    }
    // A code and a quantity typed into a row from its code field, then Tab on.
    void linha(const std::string& codigo, const std::string& quantidade) {
        p.digitar(codigo);
        p.teclar({tecla::tab});
        p.digitar(quantidade);
        p.teclar({tecla::tab});
    }
    std::vector<int> usadas(const TabelaPessoal<30>& t) const {
        std::vector<int> r;
        for (int i = 1; i <= 30; ++i)
            if (t.usada[i]) r.push_back(i);
        return r;
    }
};

TEST(EditorPessoal, DuplicidadeNaOutraPaginaNaoDeixaAsLinhasDaPrimeira) {
    Editores e;
    // Page 1: rows 1 to 3; page 2: row 16 repeats row 2's job position.
    e.linha("100", "3");
    e.linha("101", "2");
    e.linha("102", "1");
    e.p.teclar({tecla::pgDn});
    e.linha("101", "1");
    e.p.teclar({tecla::pgUp, tecla::esc});
    // Shown on page 2, the cursor on row 16: F6 takes it out and ESC leaves.
    e.p.teclar(tecla::f6, depoisDaMensagem);
    e.p.teclar(tecla::esc, depoisDaMensagem);
    ASSERT_TRUE(e.executar(editarPessoalIndireto));
    EXPECT_EQ(e.usadas(e.s->tabelaIndireto), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e.s->totaisPessoal.pessoalIndireto, 6);
    EXPECT_TRUE(e.s->editadoIndireto);
}

TEST(EditorPessoal, InserirEExcluirMovemAsLinhasComSuasMarcas) {
    Editores e;
    e.linha("100", "1");
    e.linha("101", "2");
    e.linha("102", "4");
    // F5 on row 2 (read back first): rows 2 and 3 go to 3 and 4; then row 1 goes.
    e.p.teclar({tecla::shiftTab, tecla::shiftTab, tecla::shiftTab, tecla::f5, tecla::cima,
                tecla::f6, tecla::esc});
    ASSERT_TRUE(e.executar(editarPessoalIndireto));
    const TabelaPessoal<30>& t = e.s->tabelaIndireto;
    EXPECT_EQ(e.usadas(t), (std::vector<int>{2, 3}));
    EXPECT_EQ(t.linhas[2].codigoCargo, 101);
    EXPECT_EQ(t.linhas[3].codigoCargo, 102);
    EXPECT_EQ(t.linhas[3].quantidade, 4);
    EXPECT_EQ(t.ultimaUsada, 3);
    EXPECT_EQ(e.s->totaisPessoal.pessoalIndireto, 6);
}

TEST(EditorPessoal, InserirComALinha30EmUsoSoMoveOCursor) {
    Editores e;
    e.linha("100", "1");
    e.p.teclar({tecla::pgDn});
    for (int i = 0; i < 14; ++i) e.p.teclar({tecla::baixo});
    e.linha("130", "1"); // row 30
    e.p.teclar({tecla::pgUp, tecla::f5, tecla::esc});
    ASSERT_TRUE(e.executar(editarPessoalIndireto));
    EXPECT_EQ(e.usadas(e.s->tabelaIndireto), (std::vector<int>{1, 30}));
    EXPECT_EQ(e.s->tabelaIndireto.linhas[1].codigoCargo, 100);
}

TEST(EditorPessoal, QuantidadeZeroGuardadaEDepoisRecusada) {
    Editores e;
    e.linha("100", "0");
    // The page comes back with the quantity empty: reading it back refuses the row, and
    // ESC does not leave until a quantity is typed.
    e.p.teclar({tecla::pgDn, tecla::pgUp, tecla::esc});
    e.p.teclar('5', depoisDaMensagem); // where the message left the cursor
    e.p.teclar(tecla::esc, depoisDaMensagem);
    ASSERT_TRUE(e.executar(editarPessoalIndireto));
    EXPECT_EQ(e.s->tabelaIndireto.linhas[1].quantidade, 5);
    EXPECT_EQ(e.s->totaisPessoal.pessoalIndireto, 5);
}

TEST(EditorPessoal, NPTemDeSomarODecimoDoDireto) {
    Editores e;
    e.s->totaisPessoal.totalDireto = 25; // 2.5: 3 NP
    e.linha("100", "2");
    e.p.teclar({tecla::esc}); // 2 of 3: refused, the cursor stays on row 2
    for (int k : {int{'1'}, int{'5'}, int{'0'}, tecla::tab, int{'1'}, tecla::esc})
        e.p.teclar(k, depoisDaMensagem);
    ASSERT_TRUE(e.executar(editarPessoalNP));
    EXPECT_EQ(e.s->totaisPessoal.pessoalNP, 3);
    EXPECT_EQ(e.s->tabelaNP.ultimaUsada, 2);
    EXPECT_TRUE(e.s->editadoNP);
}

TEST(EditorPessoal, PercentualGuardadoQueNaoCabeMaisERecusado) {
    Editores e;
    // 500 % was fine for an earlier result; for 13,725 direct workers and their 1,373 NP
    // it would be 75,490 people. An empty field keeps it, so it is refused: the window
    // stays open until ESC, which counts as edited and changes nothing.
    e.s->totaisPessoal.percentualFaltas = real("500");
    e.s->totaisPessoal.totalDireto = 13725;
    e.s->totaisPessoal.pessoalNP = 1373;
    e.s->totaisPessoal.pessoalFaltas = 7;
    e.p.teclar({tecla::enter, tecla::enter, tecla::esc});
    ASSERT_TRUE(e.executar(editarPessoalFaltas));
    EXPECT_EQ(e.s->totaisPessoal.percentualFaltas, real("500"));
    EXPECT_EQ(e.s->totaisPessoal.pessoalFaltas, 7);
    EXPECT_TRUE(e.s->editadoFaltas);
}

TEST(MenuResultados, AbreComTabelasVaziasEAtualizaOsTotaisAoSair) {
    Editores e;
    e.s->resultado.capacidade = 48;
    e.s->totaisPessoal.totalDireto = 4;
    e.s->editadoNP = true;
    e.s->tabelaIndireto.usada[2] = true;
    e.s->tabelaIndireto.linhas[2] = {100, 7};
    e.s->tabelaIndireto.ultimaUsada = 2;
    // Option 4 with nothing typed, then ESC twice: past the warning of NP and absences.
    e.p.teclar({tecla::baixo, tecla::baixo, tecla::baixo, tecla::enter, tecla::esc, tecla::esc,
                tecla::esc});
    ASSERT_TRUE(e.executar(menuResultados));
    EXPECT_FALSE(e.s->tabelaIndireto.usada[2]);
    EXPECT_EQ(e.s->tabelaIndireto.linhas[2].quantidade, 7); // rows keep what they held
    EXPECT_EQ(e.s->tabelaIndireto.ultimaUsada, 0);
    EXPECT_FALSE(e.s->editadoNP);
    EXPECT_TRUE(e.s->editadoIndireto);
    EXPECT_EQ(e.s->totaisPessoal.pessoalIndireto, 0);
    EXPECT_EQ(e.s->totaisPessoal.totalPessoal, 4);
    EXPECT_EQ(e.s->totaisPessoal.producaoPorPessoa.texto(3), "12.000");
}

} // namespace
} // namespace korventa
