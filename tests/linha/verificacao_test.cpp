// The verification of a line: which operation and item it names, with the exact text the
// user reads and the screen-3 field the cursor goes to; and the header's date, checked as
// the editor checks it.
#include "linha/data_linha.hpp"
#include "linha/editor_linha.hpp"
#include "linha/verificacao_linha.hpp"
#include "linhas_teste.hpp"

#include "casos_nomeados.hpp"
#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace korventa {
namespace {

using teste::LinhaTeste;

const std::string semSatisfeita = "ERRO : SEM PRECEDENCIA SATISFEITA - Oper :";
const std::string implicita = "ERRO : OPERACAO IMPLICITA - Oper ";

struct Caso {
    const char* nome;
    int operacoes;
    std::function<void(LinhaTeste&)> montar;
    Achado achado;
    int operacao; // in error
    int item;
    std::string texto;
    int campo; // of screen 3
    // What verificarItens leaves: the last operation that passed every check, or the
    // count as it was when the first operation fails.
    int numOperacoesDepois;
};
using teste::PrintTo;

void nada(LinhaTeste&) {}

const Caso casos[] = {
    {"uma operacao consistente", 1, nada, Achado::nenhum, 0, 0, "LINHA DE MONTAGEM CONSISTENTE", 0,
     1},
    {"tempo zero", 1, [](LinhaTeste& l) { l.op(1).tempo = Real48(); }, Achado::itemInconsistente, 1,
     7, "OPERACAO INCONSISTENTE", 13, 1},
    {"tempo negativo", 1, [](LinhaTeste& l) { l.op(1).tempo = -teste::tempo("0.5"); },
     Achado::itemInconsistente, 1, 7, "OPERACAO INCONSISTENTE", 13, 1},
    {"zona zero", 1, [](LinhaTeste& l) { l.op(1).zona = 0; }, Achado::itemInconsistente, 1, 4,
     "OPERACAO INCONSISTENTE", 10, 1},
    {"zona 51", 1, [](LinhaTeste& l) { l.op(1).zona = 51; }, Achado::itemInconsistente, 1, 4,
     "OPERACAO INCONSISTENTE", 10, 1},
    {"zona alternativa em branco passa", 1,
     [](LinhaTeste& l) {
         l.v(1)[itemZonaAlternativa] = false;
         l.op(1).zonaAlternativa = 0;
     },
     Achado::nenhum, 0, 0, "LINHA DE MONTAGEM CONSISTENTE", 0, 1},
    {"zona alternativa 51 falha mesmo sem ser digitada", 1,
     [](LinhaTeste& l) {
         l.v(1)[itemZonaAlternativa] = false;
         l.op(1).zonaAlternativa = 51;
     },
     Achado::itemInconsistente, 1, 5, "OPERACAO INCONSISTENTE", 11, 1},
    {"classe minuscula passa", 1, [](LinhaTeste& l) { l.op(1).classe = TextoCurto<2>("d"); },
     Achado::nenhum, 0, 0, "LINHA DE MONTAGEM CONSISTENTE", 0, 1},
    {"classe X", 1, [](LinhaTeste& l) { l.op(1).classe = TextoCurto<2>("X"); },
     Achado::itemInconsistente, 1, 3, "OPERACAO INCONSISTENTE", 9, 1},
    {"classe de duas letras", 1, [](LinhaTeste& l) { l.op(1).classe = TextoCurto<2>("DE"); },
     Achado::itemInconsistente, 1, 3, "OPERACAO INCONSISTENTE", 9, 1},
    {"classe nao digitada", 1, [](LinhaTeste& l) { l.v(1)[itemClasse] = false; },
     Achado::itemInconsistente, 1, 3, "OPERACAO INCONSISTENTE", 9, 1},
    {"cargo nao digitado na linha 2 da pagina", 2, [](LinhaTeste& l) { l.v(2)[itemCargo] = false; },
     Achado::itemInconsistente, 2, 2, "OPERACAO INCONSISTENTE", 17, 1},
    {"referencia nao digitada", 1, [](LinhaTeste& l) { l.v(1)[itemReferencia] = false; },
     Achado::itemInconsistente, 1, 6, "OPERACAO INCONSISTENTE", 12, 1},
    {"mesma precedencia duas vezes", 3,
     [](LinhaTeste& l) {
         l.lista(3, {1, 2, 1});
     },
     Achado::itemInconsistente, 3, 8, "OPERACAO INCONSISTENTE", 32, 2},
    {"precedencia zero", 2, [](LinhaTeste& l) { l.lista(2, {0}); }, Achado::itemInconsistente, 2, 8,
     "OPERACAO INCONSISTENTE", 23, 1},
    {"precedencia 226", 2, [](LinhaTeste& l) { l.lista(2, {226}); }, Achado::itemInconsistente, 2,
     8, "OPERACAO INCONSISTENTE", 23, 1},
    {"descricao da operacao 7 apagada entre 10", 10,
     [](LinhaTeste& l) { l.v(7)[itemDescricao] = false; }, Achado::itemInconsistente, 7, 1,
     "OPERACAO INCONSISTENTE", 61, 6},
    {"descricao na linha 1 da pagina 3 com 5 operacoes", 5,
     [](LinhaTeste& l) {
         l.op(31) = teste::operacao();
         l.v(31)[itemDescricao] = true;
     },
     Achado::itemInconsistente, 6, 1, "OPERACAO INCONSISTENTE", 52, 5},
    {"ciclo entre 2 e 3", 3,
     [](LinhaTeste& l) {
         l.lista(2, {3});
         l.lista(3, {2});
     },
     Achado::semPrecedenciaSatisfeita, 2, 0, semSatisfeita + "   2   3", 16, 3},
    {"precedencia alem da linha", 4, [](LinhaTeste& l) { l.lista(4, {6}); },
     Achado::semPrecedenciaSatisfeita, 4, 0, semSatisfeita + "   4", 34, 4},
    {"duas precedencias alem da linha contam duas vezes", 3,
     [](LinhaTeste& l) {
         l.lista(2, {7, 9});
     },
     Achado::semPrecedenciaSatisfeita, 2, 0, semSatisfeita + "   2   2", 16, 3},
    {"operacao que lista a si mesma", 2, [](LinhaTeste& l) { l.lista(2, {2}); },
     Achado::semPrecedenciaSatisfeita, 2, 0, semSatisfeita + "   2", 16, 2},
    {"dependente de um ciclo tambem nao e satisfeita", 4,
     [](LinhaTeste& l) {
         l.lista(1, {2});
         l.lista(2, {1});
         l.lista(4, {2});
     },
     Achado::semPrecedenciaSatisfeita, 1, 0, semSatisfeita + "   1   2   4", 7, 4},
    {"doze operacoes em ciclo: as oito primeiras", 12,
     [](LinhaTeste& l) {
         for (int i = 1; i <= 12; ++i) l.lista(i, {i % 12 + 1});
     },
     Achado::semPrecedenciaSatisfeita, 1, 0, semSatisfeita + "   1   2   3   4   5   6   7   8", 7,
     12},
    {"precedencia implicita", 3,
     [](LinhaTeste& l) {
         l.lista(3, {1, 2});
         l.lista(2, {1});
     },
     Achado::operacaoImplicita, 3, 0, implicita + "  3:    1 implicito   2", 25, 3},
    {"implicita so pelo que a linha anterior ja conhecia", 4,
     [](LinhaTeste& l) {
         l.lista(1, {2});
         l.lista(2, {3});
         l.lista(4, {1, 3});
     },
     Achado::nenhum, 0, 0, "LINHA DE MONTAGEM CONSISTENTE", 0, 4},
    {"implicita por dois niveis", 4,
     [](LinhaTeste& l) {
         l.lista(2, {1});
         l.lista(3, {2});
         l.lista(4, {3, 1});
     },
     Achado::operacaoImplicita, 4, 0, implicita + "  4:    1 implicito   3", 34, 4},
};

class Verificacao : public testing::TestWithParam<Caso> {};

TEST_P(Verificacao, NomeiaOperacaoCampoETexto) {
    const Caso& c = GetParam();
    LinhaTeste l(c.operacoes);
    c.montar(l);
    const ResultadoVerificacao r = analisarLinha(*l.linha, *l.validade);
    EXPECT_EQ(r.achado, c.achado);
    EXPECT_EQ(r.operacao, c.operacao);
    EXPECT_EQ(r.item, c.item);
    EXPECT_EQ(r.texto, c.texto);
    EXPECT_LE(r.texto.size(), 74u);
    EXPECT_EQ(campoVerificacao(r), c.campo);
    EXPECT_EQ(l.linha->numOperacoes, c.numOperacoesDepois);
}

INSTANTIATE_TEST_SUITE_P(Casos, Verificacao, testing::ValuesIn(casos));

// The precedence checks run only when every item passes: a damaged item hides a cycle.
TEST(Verificacao, ItensAntesDasPrecedencias) {
    LinhaTeste l(3);
    l.lista(2, {3}).lista(3, {2});
    l.op(1).zona = 0;
    EXPECT_EQ(analisarLinha(*l.linha, *l.validade).achado, Achado::itemInconsistente);
}

// Lines as long as the table: a chain that frees one operation per pass, and one in the
// order of the numbers.
TEST(Verificacao, CadeiasDe225) {
    LinhaTeste inversa(maxOperacoes);
    for (int i = 1; i < maxOperacoes; ++i) inversa.lista(i, {i + 1});
    EXPECT_EQ(analisarLinha(*inversa.linha, *inversa.validade).achado, Achado::nenhum);
    LinhaTeste direta(maxOperacoes);
    for (int i = 2; i <= maxOperacoes; ++i) direta.lista(i, {i - 1});
    EXPECT_EQ(analisarLinha(*direta.linha, *direta.validade).achado, Achado::nenhum);
    // Closing the chain into a cycle leaves every operation unsatisfied: ten entries and
    // the one that passes the tenth are listed, eight of them visible.
    inversa.lista(maxOperacoes, {1});
    const ResultadoVerificacao r = analisarLinha(*inversa.linha, *inversa.validade);
    EXPECT_EQ(r.achado, Achado::semPrecedenciaSatisfeita);
    EXPECT_EQ(r.texto, semSatisfeita + "   1   2   3   4   5   6   7   8");
}

// The editor's layer: the page moves to the operation in error, and only then is a redraw
// asked for; the message is held for its time.
TEST(Verificacao, PaginaDoErroNoEditor) {
    plataforma::PlataformaMemoria p;
    Sistema s(p);
    LinhaTeste l(60);
    l.lista(50, {50});
    s.linha = *l.linha;
    int pagina = 1;
    bool redesenhar = false;
    EXPECT_EQ(verificarLinha(s, *l.validade, pagina, redesenhar), 43);
    EXPECT_EQ(pagina, 4);
    EXPECT_TRUE(redesenhar);
    EXPECT_EQ(p.agora(), 3000u);

    redesenhar = false;
    pagina = 4;
    EXPECT_EQ(verificarLinha(s, *l.validade, pagina, redesenhar), 43);
    EXPECT_FALSE(redesenhar);

    LinhaTeste ok(20);
    s.linha = *ok.linha;
    pagina = 2;
    EXPECT_EQ(verificarLinha(s, *ok.validade, pagina, redesenhar), 0);
    EXPECT_EQ(pagina, 2);
    EXPECT_FALSE(redesenhar);
    EXPECT_EQ(p.agora(), 3000u + 3000u + 1500u);
}

// The header's date: the first field out of range, named with its value for the tools and
// in capitals for the editor; a field whose text the header could not take is named with
// its range only.
TEST(DataLinha, OPrimeiroCampoForaDaFaixa) {
    struct Caso {
        int dia, mes, ano;
        int campo;
        const char* aviso;
        const char* mensagem;
    };
    const Caso casos[] = {
        {15, 3, 95, 0, "", ""},
        {31, 12, 0, 0, "", ""},
        {32, 13, 95, campoDiaLinha, "data do cabecalho: dia 32 fora de 1 a 31",
         "DATA INVALIDA NO CABECALHO : DIA 32 FORA DE 1 A 31"},
        {0, 3, 95, campoDiaLinha, "data do cabecalho: dia 0 fora de 1 a 31",
         "DATA INVALIDA NO CABECALHO : DIA 0 FORA DE 1 A 31"},
        {5, 13, 95, campoMesLinha, "data do cabecalho: mes 13 fora de 1 a 12",
         "DATA INVALIDA NO CABECALHO : MES 13 FORA DE 1 A 12"},
        {5, 3, 100, campoAnoLinha, "data do cabecalho: ano 100 fora de 00 a 99",
         "DATA INVALIDA NO CABECALHO : ANO 100 FORA DE 00 A 99"},
    };
    for (const Caso& c : casos) {
        CabecalhoLinha cab;
        cab.dia = static_cast<std::uint8_t>(c.dia);
        cab.mes = static_cast<std::uint8_t>(c.mes);
        cab.ano = static_cast<std::uint8_t>(c.ano);
        EXPECT_EQ(campoDataInvalida(cab), c.campo) << c.dia << '/' << c.mes << '/' << c.ano;
        EXPECT_EQ(avisoDataLinha(cab), c.aviso);
        if (c.campo != 0) {
            EXPECT_EQ(mensagemDataLinha(cab, c.campo), c.mensagem);
        }
    }
    CabecalhoLinha valida;
    valida.dia = 15;
    valida.mes = 3;
    valida.ano = 95;
    EXPECT_EQ(mensagemDataLinha(valida, campoMesLinha),
              "DATA INVALIDA NO CABECALHO : MES DE 1 A 12");
    EXPECT_EQ(mensagemDataLinha(valida, 5), "");
}

} // namespace
} // namespace korventa
