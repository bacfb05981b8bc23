// The reading of published instances and the lines made of them.
#include "casos_nomeados.hpp"
#include "importar/importacao.hpp"
#include "linha/edicao_linha.hpp"
#include "linha/verificacao_linha.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace korventa {
namespace {

using importacao::Arco;
using importacao::ArcoImplicito;
using testing::HasSubstr;

std::string lerDados(const std::string& nome) {
    std::ifstream f(std::string(KORVENTA_DADOS_FERRAMENTAS) + "/" + nome, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool consistente(LinhaMontagem linha) {
    auto v = std::make_unique<TabelaValidade>();
    preencherValidade(*v, linha.numOperacoes);
    return analisarLinha(linha, *v).achado == Achado::nenhum;
}

// Every "a before b" the precedences of the line imply, directly or through others.
std::set<std::pair<int, int>> fecho(const LinhaMontagem& linha) {
    std::set<std::pair<int, int>> r;
    const int n = linha.numOperacoes;
    for (int j = 1; j <= n; ++j) {
        std::vector<int> pilha{j};
        std::set<int> visto;
        while (!pilha.empty()) {
            const int x = pilha.back();
            pilha.pop_back();
            const Operacao& op = linha.operacoes[x];
            for (int k = 1; k <= op.numPrecedencias; ++k) {
                const int p = op.precedencias[k];
                if (visto.insert(p).second) pilha.push_back(p);
            }
        }
        for (const int p : visto) r.insert({p, j});
    }
    return r;
}

int totalPrecedencias(const LinhaMontagem& linha) {
    int t = 0;
    for (int i = 1; i <= linha.numOperacoes; ++i) t += linha.operacoes[i].numPrecedencias;
    return t;
}

struct CasoReal {
    const char* arquivo;
    int tarefas;
    int arcosLidos;
    int precedencias; // in the line, once the implied arcs are dropped
    std::vector<ArcoImplicito> implicitos;
    int tempoCiclo;
};

// Named as the ctest line and a failure show it.
void PrintTo(const CasoReal& c, std::ostream* os) {
    *os << c.arquivo;
}

class ArquivoReal : public testing::TestWithParam<CasoReal> {};

// The originals with their quirks: CRLF everywhere, a 1Ah byte at the end of ARC83 and
// LUTZ2, notes after the end mark of LUTZ2, decimal commas in the .alb of n = 20. The
// line made of each passes the verification and still implies every arc of the file.
TEST_P(ArquivoReal, daUmaLinhaConsistenteComAsMesmasPrecedencias) {
    const CasoReal& c = GetParam();
    const importacao::Instancia inst = importacao::lerInstancia(lerDados(c.arquivo));
    ASSERT_TRUE(inst.aceita) << inst.erro;
    EXPECT_EQ(inst.numTarefas, c.tarefas);
    EXPECT_EQ(static_cast<int>(inst.arcos.size()), c.arcosLidos);
    EXPECT_EQ(inst.tempoCiclo, c.tempoCiclo);

    auto linha = std::make_unique<LinhaMontagem>();
    const importacao::ResultadoMontagem r = importacao::montarLinha(inst, c.arquivo, *linha);
    ASSERT_TRUE(r.aceita) << r.erro;
    EXPECT_EQ(r.implicitos, c.implicitos);
    EXPECT_TRUE(r.repetidos.empty());
    EXPECT_EQ(linha->numOperacoes, c.tarefas);
    EXPECT_EQ(totalPrecedencias(*linha), c.precedencias);
    EXPECT_TRUE(consistente(*linha));

    const std::set<std::pair<int, int>> implicadas = fecho(*linha);
    for (const Arco& a : inst.arcos)
        EXPECT_TRUE(implicadas.count({a.antes, a.depois})) << a.antes << "," << a.depois;
    for (const ArcoImplicito& x : r.implicitos) {
        EXPECT_TRUE(implicadas.count({x.arco.antes, x.intermediaria}));
        EXPECT_TRUE(implicadas.count({x.intermediaria, x.arco.depois}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Originais, ArquivoReal,
    testing::Values(CasoReal{"JACKSON.IN2", 11, 13, 13, {}, 0},
                    CasoReal{"ARC83.IN2", 83, 113, 112, {{{39, 75}, 68}}, 0},
                    CasoReal{"GUNTHER.IN2", 35, 45, 43, {{{1, 7}, 6}, {{21, 32}, 31}}, 0},
                    // Dropping 80,87 leaves 86,89 implied through 87.
                    CasoReal{"LUTZ2.IN2", 89, 118, 116, {{{80, 87}, 86}, {{86, 89}, 87}}, 0},
                    CasoReal{"instance_n=20_1.alb", 20, 16, 16, {}, 1000},
                    CasoReal{"instance_n=50_1.alb", 50, 58, 58, {}, 1000}));

TEST(Importacao, cadaTarefaViraUmaOperacaoComSeuTempoESuasPredecessoras) {
    auto linha = std::make_unique<LinhaMontagem>();
    const importacao::Instancia inst = importacao::lerIn2(lerDados("JACKSON.IN2"));
    ASSERT_TRUE(importacao::montarLinha(inst, "JACKSON.IN2", *linha).aceita);
    EXPECT_EQ(linha->cabecalho.dia, 1);
    EXPECT_EQ(linha->cabecalho.mes, 1);
    EXPECT_EQ(linha->cabecalho.ano, 95);
    EXPECT_EQ(linha->cabecalho.usuario.vista(), "JACKSON.IN2");

    // Task 7 of the graph: time 3, after tasks 3, 4 and 5 in the file's order.
    const Operacao& op = linha->operacoes[7];
    EXPECT_EQ(op.descricao.vista(), "TAREFA 7");
    EXPECT_EQ(op.codigoCargo, 1);
    EXPECT_EQ(op.classe.vista(), "P");
    EXPECT_EQ(op.zona, 1);
    EXPECT_EQ(op.zonaAlternativa, 0);
    EXPECT_EQ(op.referencia, 7);
    EXPECT_EQ(op.tempo, Real48::deInteiro(3));
    ASSERT_EQ(op.numPrecedencias, 3);
    EXPECT_EQ(op.precedencias[1], 3);
    EXPECT_EQ(op.precedencias[2], 4);
    EXPECT_EQ(op.precedencias[3], 5);
    EXPECT_EQ(linha->operacoes[1].numPrecedencias, 0);
    EXPECT_EQ(linha->operacoes[11].tempo, Real48::deInteiro(4));
}

// ARC111's note after the end mark lists three arcs deleted by hand; they are not
// precedences of the graph. Its task 111 has 23 immediate predecessors, more than an
// operation holds.
TEST(Importacao, notasDepoisDaMarcaDeFimNaoSaoLidas) {
    const importacao::Instancia inst = importacao::lerIn2(lerDados("ARC111.IN2"));
    ASSERT_TRUE(inst.aceita) << inst.erro;
    EXPECT_EQ(inst.arcos.size(), 176u);
    for (const Arco a : {Arco{43, 91}, Arco{72, 91}, Arco{75, 91}}) {
        EXPECT_EQ(std::count(inst.arcos.begin(), inst.arcos.end(), a), 0)
            << a.antes << "," << a.depois;
    }
    ASSERT_EQ(inst.avisos.size(), 1u);
    EXPECT_THAT(inst.avisos[0], HasSubstr("depois da marca -1,-1"));

    auto linha = std::make_unique<LinhaMontagem>();
    const importacao::ResultadoMontagem r = importacao::montarLinha(inst, "ARC111.IN2", *linha);
    EXPECT_FALSE(r.aceita);
    EXPECT_THAT(r.erro, HasSubstr("tarefa 111 tem 23 predecessoras"));
}

struct CasoTexto {
    const char* nome;
    std::string texto;
    const char* erro; // "" when accepted
};

using teste::PrintTo;

class LeituraTexto : public testing::TestWithParam<CasoTexto> {};

TEST_P(LeituraTexto, aceitaOuRecusaDizendoPorque) {
    const CasoTexto& c = GetParam();
    const importacao::Instancia inst = importacao::lerInstancia(c.texto);
    if (std::string_view(c.erro).empty()) {
        EXPECT_TRUE(inst.aceita) << inst.erro;
    } else {
        EXPECT_FALSE(inst.aceita);
        EXPECT_THAT(inst.erro, HasSubstr(c.erro));
    }
}

const std::string albInicio = "<number of tasks>\r\n2\r\n<cycle time>\r\n10\r\n"
                              "<order strength>\r\n0,5\r\n<task times>\r\n1 3\r\n2 4\r\n";

INSTANTIATE_TEST_SUITE_P(
    Formatos, LeituraTexto,
    testing::Values(
        CasoTexto{"in2LF", "2\n3\n4\n1,2\n-1,-1\n", ""},
        CasoTexto{"in2Espacos", " 2 \r\n 3\r\n4 \r\n\r\n 1 , 2 \r\n-1,-1", ""},
        CasoTexto{"in2FimDos", "2\r\n3\r\n4\r\n1,2\r\n-1,-1\r\n\x1A\x94 lixo", ""},
        CasoTexto{"in2FimDosAntesDaMarca", "2\r\n3\r\n4\r\n1,2\r\n\x1A-1,-1\r\n",
                  "(-1,-1) nao foi encontrada"},
        CasoTexto{"in2SemMarca", "2\r\n3\r\n4\r\n1,2\r\n", "(-1,-1) nao foi encontrada"},
        CasoTexto{"in2Vazio", "\r\n\r\n", "arquivo vazio"},
        CasoTexto{"in2MaisDe225", "226\r\n", "linha 1: 226 tarefas"},
        CasoTexto{"in2SemTarefas", "0\r\n-1,-1\r\n", "nao tem tarefas"},
        CasoTexto{"in2NumeroIlegivel", "dez\r\n", "o numero de tarefas deve ser um inteiro"},
        CasoTexto{"in2TemposFaltando", "3\r\n1\r\n2\r\n", "acaba depois de 2 dos 3 tempos"},
        CasoTexto{"in2TempoIlegivel", "2\r\n1\r\nx\r\n-1,-1\r\n", "linha 3: o tempo da tarefa 2"},
        // A damaged file's bytes are quoted without their control codes.
        CasoTexto{"in2ControleCitado", "2\r\n1\r\n\x1B[2J\r\n-1,-1\r\n",
                  "nao e um numero: \"?[2J\""},
        CasoTexto{"in2TarefaFora", "2\r\n1\r\n1\r\n1,3\r\n-1,-1\r\n", "linha 4: precedencia 1,3"},
        CasoTexto{"in2TarefaZero", "2\r\n1\r\n1\r\n0,1\r\n-1,-1\r\n", "fora de 1..2"},
        CasoTexto{"in2Laco", "2\r\n1\r\n1\r\n2,2\r\n-1,-1\r\n", "a tarefa 2 precede a si mesma"},
        CasoTexto{"in2ArcoIlegivel", "2\r\n1\r\n1\r\n1;2\r\n-1,-1\r\n", "precedencia ilegivel"},
        CasoTexto{"alb", albInicio + "<precedence relations>\r\n1,2\r\n\r\n<end>\r\n", ""},
        CasoTexto{"albSemPrecedencias", albInicio + "<end>\r\n", ""},
        CasoTexto{"albTextoDepoisDoFim", albInicio + "<end>\r\nnotas\r\n<end>\r\n", ""},
        CasoTexto{"albSemFim", albInicio + "<precedence relations>\r\n1,2\r\n",
                  "<end> nao foi encontrada"},
        CasoTexto{"albFimDosAntesDoFim", albInicio + "\x1A<end>\r\n", "<end> nao foi encontrada"},
        CasoTexto{"albTempoFaltando", "<number of tasks>\r\n2\r\n<task times>\r\n1 3\r\n<end>\r\n",
                  "a tarefa 2 nao tem tempo"},
        CasoTexto{"albTempoRepetido", albInicio + "2 5\r\n<end>\r\n", "segundo tempo da tarefa 2"},
        CasoTexto{"albTarefaFora", albInicio + "3 5\r\n<end>\r\n", "tarefa 3 fora de 1..2"},
        CasoTexto{"albTemposAntesDoNumero", "<task times>\r\n1 3\r\n<end>\r\n",
                  "antes de <number of tasks>"},
        CasoTexto{"albTextoForaDeSecao", "<end\r\n", "texto fora de uma secao"},
        CasoTexto{"albMaisDe225", "<number of tasks>\r\n300\r\n<end>\r\n", "300 tarefas"},
        CasoTexto{"albMarcaDoIn2", albInicio + "<precedence relations>\r\n-1,-1\r\n<end>\r\n",
                  "-1,-1 nao e uma precedencia"}));

TEST(Importacao, secoesDesconhecidasFicamDeLadoComUmAviso) {
    const importacao::Instancia inst = importacao::lerAlb(
        albInicio + "<setup times>\r\n1 2 5\r\n<precedence relations>\r\n1,2\r\n<end>\r\n");
    ASSERT_TRUE(inst.aceita) << inst.erro;
    EXPECT_EQ(inst.arcos, (std::vector<Arco>{{1, 2}}));
    ASSERT_EQ(inst.avisos.size(), 1u);
    EXPECT_THAT(inst.avisos[0], HasSubstr("secao <setup times> ignorada"));
}

struct CasoMontagem {
    const char* nome;
    std::string texto;
    const char* erro;
};

class Montagem : public testing::TestWithParam<CasoMontagem> {};

// What the line format cannot hold, or what the verification can never pass, is refused.
TEST_P(Montagem, recusaOQueALinhaNaoComporta) {
    const CasoMontagem& c = GetParam();
    const importacao::Instancia inst = importacao::lerIn2(c.texto);
    ASSERT_TRUE(inst.aceita) << inst.erro;
    auto linha = std::make_unique<LinhaMontagem>();
    const importacao::ResultadoMontagem r = importacao::montarLinha(inst, "X", *linha);
    EXPECT_FALSE(r.aceita);
    EXPECT_THAT(r.erro, HasSubstr(c.erro));
}

std::string grafoEstrela(int predecessoras, bool repetir) {
    std::string s = std::to_string(predecessoras + 1) + "\r\n";
    for (int i = 0; i <= predecessoras; ++i) s += "1\r\n";
    for (int i = 1; i <= predecessoras; ++i)
        s += std::to_string(i) + "," + std::to_string(predecessoras + 1) + "\r\n";
    if (repetir) s += "1," + std::to_string(predecessoras + 1) + "\r\n";
    return s + "-1,-1\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Limites, Montagem,
    testing::Values(
        CasoMontagem{"tempoZero", "3\r\n1\r\n0\r\n1\r\n-1,-1\r\n", "a tarefa 2 tem tempo 0.000"},
        CasoMontagem{"tempoNegativo", "2\r\n1\r\n-2.5\r\n-1,-1\r\n", "tempo -2.500"},
        CasoMontagem{"dezesseisPredecessoras", grafoEstrela(16, false),
                     "a tarefa 17 tem 16 predecessoras imediatas"},
        CasoMontagem{
            "ciclo", "3\r\n1\r\n1\r\n1\r\n1,2\r\n2,3\r\n3,2\r\n-1,-1\r\n",
            "ERRO : SEM PRECEDENCIA SATISFEITA - Oper :   2   3 (precedencias em ciclo)"}));

TEST(Importacao, arcoRepetidoContaUmaVez) {
    // 15 distinct predecessors and one of them twice: the operation holds them.
    const importacao::Instancia inst = importacao::lerIn2(grafoEstrela(15, true));
    auto linha = std::make_unique<LinhaMontagem>();
    const importacao::ResultadoMontagem r = importacao::montarLinha(inst, "X", *linha);
    ASSERT_TRUE(r.aceita) << r.erro;
    EXPECT_EQ(r.repetidos, (std::vector<Arco>{{1, 16}}));
    EXPECT_EQ(linha->operacoes[16].numPrecedencias, 15);
    EXPECT_TRUE(consistente(*linha));
}

// Task 4 after 1, 2 and 3, with 1 before 2 before 3: the verification finds 1 implied by
// 2, then, once 1 is gone, 2 implied by 3. Only 3 is left.
TEST(Importacao, arcosImplicitosSaemUmDeCadaVezAtePassar) {
    const importacao::Instancia inst =
        importacao::lerIn2("4\r\n1\r\n1\r\n1\r\n1\r\n1,2\r\n2,3\r\n1,4\r\n2,4\r\n3,4\r\n-1,-1\r\n");
    auto linha = std::make_unique<LinhaMontagem>();
    const importacao::ResultadoMontagem r = importacao::montarLinha(inst, "X", *linha);
    ASSERT_TRUE(r.aceita) << r.erro;
    EXPECT_EQ(r.implicitos, (std::vector<ArcoImplicito>{{{1, 4}, 2}, {{2, 4}, 3}}));
    const Operacao& op = linha->operacoes[4];
    ASSERT_EQ(op.numPrecedencias, 1);
    EXPECT_EQ(op.precedencias[1], 3);
    EXPECT_EQ(op.precedencias[2], 0); // nothing stale past the count in the file
}

// The verification builds an operation's row from its predecessors' rows as they stand,
// so with tasks not in topological order it may not see an implied arc: 3 before 2 before
// 1 before 4, and 4 also after 3. The line passes as it is, and nothing is dropped.
TEST(Importacao, soSaiOQueAVerificacaoRecusa) {
    const importacao::Instancia inst =
        importacao::lerIn2("4\r\n1\r\n1\r\n1\r\n1\r\n2,1\r\n3,2\r\n1,4\r\n3,4\r\n-1,-1\r\n");
    auto linha = std::make_unique<LinhaMontagem>();
    const importacao::ResultadoMontagem r = importacao::montarLinha(inst, "X", *linha);
    ASSERT_TRUE(r.aceita) << r.erro;
    EXPECT_TRUE(r.implicitos.empty());
    EXPECT_EQ(linha->operacoes[4].numPrecedencias, 2);
}

TEST(Importacao, nomeDaLinhaVemDoArquivo) {
    const std::pair<const char*, const char*> casos[] = {
        {"../shared/data/salbp/scholl1993/JACKSON.IN2", "JACKSON"},
        {"wee-mag.in2", "WEE-MAG"},
        {"instance_n=20_1.alb", "INSTANCE"},
        {"dir.x/mont_01", "MONT_01"},
        {"C:\\DADOS\\lutz1.in2", "LUTZ1"},
        {"a.b.IN2", "AB"},
        {"+++.IN2", ""},
        {".alb", ""},
    };
    for (const auto& [caminho, nome] : casos)
        EXPECT_EQ(importacao::nomeLinhaDe(caminho), nome) << caminho;
}

} // namespace
} // namespace korventa
