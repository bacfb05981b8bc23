// The balancing over the program's state: a run, its result and the personnel totals read
// and write the records Sistema holds.
#include "telas_balanceamento/balanceamento_sistema.hpp"

#include "balanceamento/linhas_teste.hpp"
#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace korventa {
namespace {

using teste::inteiro;

TEST(ResultadoDaExecucao, PeloSistema) {
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    s->linha = teste::linhaDe({{inteiro(4)}, {inteiro(5), "P", 1, 0, {1}}, {inteiro(3)}});
    s->parametros = teste::parametros(480, 60, 10); // cycle 8
    MonitorSilencioso m;
    ASSERT_EQ(executarBalanceamento(*s, m), ResultadoExecucao::concluida);
    ASSERT_TRUE(calcularResultado(*s));
    s->totaisPessoal.pessoalIndireto = 1;
    atualizarTotaisPessoal(*s);
    EXPECT_EQ(s->resultado.numeroPostos, 2);
    EXPECT_EQ(s->resultado.tempoCiclo, inteiro(8));
    EXPECT_EQ(s->resultado.conteudoTrabalho, inteiro(12));
    EXPECT_EQ(s->resumoPessoal.totalDireto, 2);
    EXPECT_EQ(s->totaisPessoal.totalPessoal, 3);
}

} // namespace
} // namespace korventa
