// The print jobs over the program's own templates: what each report puts on its pages and
// how many pages it takes, the parts of the balancing report, the wait for an off-line
// printer, F10 and a printer that fails.
#include "ambiente_relatorio.hpp"

#include "casos_nomeados.hpp"
#include "relatorio/trabalhos_impressao.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/teclado.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace korventa::teste {
namespace {

// The row of the print menu's message field (field 4 of screen 16).
constexpr int linhaMensagensTela16 = 21;

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr int telaImpressao = 16;
// The first row of a table page is line 7 of the templates.
constexpr std::size_t primeiraLinhaTabela = 6;

// Texts at their columns (a number given by the column of its last digit, a text by that
// of its first character), blanks between, as conteudo() gives a line.
std::string colunas(std::initializer_list<std::pair<int, std::string>> partes) {
    std::string r;
    for (const auto& [coluna, t] : partes) {
        const bool numero = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
        const int inicio = numero ? coluna - static_cast<int>(t.size()) + 1 : coluna;
        if (static_cast<int>(r.size()) < inicio - 1)
            r.resize(static_cast<std::size_t>(inicio - 1), ' ');
        r.replace(static_cast<std::size_t>(inicio - 1), t.size(), t);
    }
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

Real48 real(const char* t) {
    Real48 r;
    EXPECT_TRUE(Real48::deTexto(t, r));
    return r;
}

class Trabalhos : public ::testing::Test {
protected:
    void SetUp() override {
        a.carregarBibliotecas();
        mostrarTela(s, telaImpressao);
    }

    // A line of n operations; operation i is "OPERACAO i".
    void linha(int n) {
        LinhaMontagem& l = s.linha;
        l.nomeLinha = TextoCurto<8>("MONT01");
        l.cabecalho.dia = 2;
        l.cabecalho.mes = 6;
        l.cabecalho.ano = 95;
        l.cabecalho.usuario = TextoCurto<25>("ENG. ANA");
        l.numOperacoes = static_cast<std::uint8_t>(n);
        for (int i = 1; i <= n; ++i) {
            Operacao& o = l.operacoes[i];
            o = Operacao{};
            o.descricao = TextoCurto<35>("OPERACAO " + std::to_string(i));
            o.codigoCargo = 100;
            o.referencia = static_cast<std::uint16_t>(7000 + i);
            o.tempo = real("0.5");
        }
    }

    void cargos(int n) {
        ListaCargos& c = s.listaCargos;
        c.quantidade = static_cast<std::uint16_t>(n);
        c.cabecalho.dia = 15;
        c.cabecalho.mes = 3;
        c.cabecalho.ano = 95;
        c.cabecalho.texto = TextoCurto<25>("LISTA DA FABRICA");
        for (int i = 1; i <= n; ++i) {
            c.cargos[i].codigo = static_cast<std::uint16_t>(100 + i);
            c.cargos[i].nome = TextoCurto<45>("CARGO " + std::to_string(100 + i));
        }
        s.cargosDisponiveis = true;
    }

    // Result rows: one entry a station, the number of its operations.
    void postos(const std::vector<int>& operacoesPorPosto) {
        int j = 0;
        for (std::size_t p = 0; p < operacoesPorPosto.size(); ++p) {
            for (int k = 1; k <= operacoesPorPosto[p]; ++k) {
                LinhaResultado& r = s.resultado.linhas[++j];
                r = LinhaResultado{};
                r.posto = static_cast<std::uint8_t>(p + 1);
                r.operacao = static_cast<std::uint8_t>(j);
                r.descricao = TextoCurto<35>("OPERACAO " + std::to_string(j));
                r.referencia = static_cast<std::uint16_t>(7000 + j);
                if (k == operacoesPorPosto[p]) {
                    r.codigoCargo = 101;
                    r.operadores = 2;
                    r.classe = TextoCurto<2>("P");
                    r.ociosidade = real("1.25");
                    r.aproveitamento = real("87.5");
                }
            }
        }
        s.linha.numOperacoes = static_cast<std::uint8_t>(j);
    }

    // Every page's lines as the page held them.
    std::vector<std::vector<std::string>> paginas() {
        const Impressao i = a.impressao();
        EXPECT_EQ(i.erro, "");
        std::vector<std::vector<std::string>> r;
        for (const PaginaImpressa& p : i.paginas) {
            EXPECT_TRUE(p.avancada);
            EXPECT_EQ(p.linhas.size(), 58u);
            std::vector<std::string> linhas;
            for (const LinhaImpressa& l : p.linhas) linhas.push_back(conteudo(l));
            r.push_back(linhas);
        }
        return r;
    }

    // The rows of a table page that hold something.
    static int linhasUsadas(const std::vector<std::string>& pagina) {
        int n = 0;
        for (std::size_t i = primeiraLinhaTabela; i < primeiraLinhaTabela + 50; ++i) {
            n += !pagina[i].empty();
        }
        return n;
    }

    AmbienteRelatorio a;
    Sistema& s = a.s;
    TrabalhoImpressao t;
};

TEST_F(Trabalhos, ListaDeOperacoesDe120EmTresPaginas) {
    linha(120);
    Operacao& o = s.linha.operacoes[13];
    o.numPrecedencias = 3;
    o.precedencias[1] = 3;
    o.precedencias[2] = 5;
    o.precedencias[3] = 12;
    s.linha.operacoes[14].numPrecedencias = 1;
    s.linha.operacoes[14].precedencias[1] = 7;
    relatorioLinha(s, t, true);
    EXPECT_EQ(t.estado, impressaoEmOrdem);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(linhasUsadas(p[0]), 50);
    EXPECT_EQ(linhasUsadas(p[1]), 50);
    EXPECT_EQ(linhasUsadas(p[2]), 20);
    EXPECT_THAT(p[0][primeiraLinhaTabela], StartsWith("  1 OPERACAO 1 "));
    EXPECT_THAT(p[1][primeiraLinhaTabela], StartsWith(" 51 OPERACAO 51 "));
    EXPECT_THAT(p[2][primeiraLinhaTabela + 19], StartsWith("120 OPERACAO 120 "));
    EXPECT_THAT(p[0][primeiraLinhaTabela + 12], HasSubstr(" 7013     0.500 3,5,12"));
    EXPECT_THAT(p[0][primeiraLinhaTabela + 13], HasSubstr(" 7014     0.500 7"));
    // The page number restarts with the report; the heading is on the first page only.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_THAT(p[i][1], HasSubstr("PAGINA :   " + std::to_string(i + 1))) << i;
    }
    EXPECT_THAT(p[0][2], HasSubstr("LINHA : MONT01"));
    EXPECT_THAT(p[0][2], HasSubstr("DATA : 2/6/95"));
    EXPECT_THAT(p[0][2], HasSubstr("USUARIO : ENG. ANA"));
    EXPECT_THAT(p[1][2], Not(HasSubstr("LINHA")));
    // Double density, with the letterhead of its width.
    for (const PaginaImpressa& pg : a.impressao().paginas) EXPECT_TRUE(pg.dupla);
}

TEST_F(Trabalhos, ListaSemCabecalhoDeixaOsCamposComoOModelo) {
    linha(3);
    relatorioLinha(s, t, false);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_THAT(p[0][2], Not(HasSubstr("LINHA")));
    EXPECT_THAT(p[0][2], Not(HasSubstr("MONT01")));
    EXPECT_EQ(linhasUsadas(p[0]), 3);
}

TEST_F(Trabalhos, ListaDeCargos50EmUmaPagina) {
    cargos(50);
    relatorioCargos(s, t);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(linhasUsadas(p[0]), 50);
    EXPECT_THAT(p[0][2], HasSubstr("DATA : 15/ 3/95    LISTA DA FABRICA"));
    EXPECT_EQ(p[0][primeiraLinhaTabela + 49], colunas({{7, "150"}, {11, "CARGO 150"}}));
}

TEST_F(Trabalhos, ListaDeCargos51EmDuasPaginas) {
    cargos(51);
    relatorioCargos(s, t);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(linhasUsadas(p[1]), 1);
    EXPECT_THAT(p[1][1], HasSubstr("PAGINA :   2"));
    // The list's date and text are on every page.
    EXPECT_THAT(p[1][2], HasSubstr("LISTA DA FABRICA"));
    EXPECT_EQ(p[1][primeiraLinhaTabela], colunas({{7, "151"}, {11, "CARGO 151"}}));
}

TEST_F(Trabalhos, PostosNumeroNaPrimeiraLinhaFigurasNaUltima) {
    // Station 1 of three operations, station 2 of one, then a station of 45 that runs on to
    // the next page.
    postos({3, 1, 45});
    relatorioPostos(s, t);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 2u);
    const auto& l = p[0];
    const std::size_t r = primeiraLinhaTabela;
    EXPECT_THAT(l[r], StartsWith("    1      1    OPERACAO 1 "));
    EXPECT_THAT(l[r + 1], StartsWith("           2    OPERACAO 2 "));
    EXPECT_THAT(l[r], Not(HasSubstr("%")));
    EXPECT_THAT(l[r + 2],
                HasSubstr("7003     101          2       P           1.250        87.50 %"));
    // Two slots left as the template has them, then the next station.
    EXPECT_EQ(l[r + 3], "");
    EXPECT_EQ(l[r + 4], "");
    EXPECT_THAT(l[r + 5], StartsWith("    2      4    OPERACAO 4 "));
    EXPECT_THAT(l[r + 5], HasSubstr("87.50 %"));
    EXPECT_THAT(l[r + 8], StartsWith("    3      5    OPERACAO 5 "));
    // Slots 9 to 50 take operations 5 to 46; the station goes on on the next page without
    // its number, its figures on its last row.
    EXPECT_THAT(l[r + 49], StartsWith("          46    OPERACAO 46 "));
    EXPECT_THAT(p[1][r], StartsWith("          47    OPERACAO 47 "));
    EXPECT_THAT(p[1][r + 1], Not(HasSubstr("%")));
    EXPECT_THAT(p[1][r + 2], HasSubstr("OPERACAO 49 "));
    EXPECT_THAT(p[1][r + 2], HasSubstr("87.50 %"));
    EXPECT_EQ(linhasUsadas(p[1]), 3);
    EXPECT_THAT(p[1][1], HasSubstr("PAGINA :   2"));
}

TEST_F(Trabalhos, PostosAPaginaAcabaAntesDaPosicao51) {
    // 48 operations in slots 1..48 and the two closing slots: the page is full.
    postos({48});
    relatorioPostos(s, t);
    EXPECT_EQ(paginas().size(), 1u);
}

TEST_F(Trabalhos, PostosAEstacaoSeguinteAbreAPagina) {
    // The second station would start in slot 51: it starts the next page, with its number.
    postos({48, 1});
    relatorioPostos(s, t);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_THAT(p[1][primeiraLinhaTabela], StartsWith("    2     49    OPERACAO 49 "));
}

TEST_F(Trabalhos, PessoalComLinhasNP1E3) {
    cargos(3);
    ResumoPessoal& r = s.resumoPessoal;
    r.numEntradas = 2;
    r.entradas[1] = {102, 4};
    r.entradas[2] = {999, 1}; // not in the list: the name stays as the template has it
    s.tabelaNP.linhas[1] = {101, 2};
    s.tabelaNP.usada[1] = true;
    s.tabelaNP.linhas[2] = {103, 9}; // an empty row between rows in use
    s.tabelaNP.linhas[3] = {103, 1};
    s.tabelaNP.usada[3] = true;
    s.tabelaNP.ultimaUsada = 3;
    s.tabelaNP.usada[4] = true; // beyond ultimaUsada: not in the list
    s.tabelaFaltas.linhas[1] = {101, 3};
    s.tabelaFaltas.usada[1] = true;
    s.tabelaFaltas.ultimaUsada = 1;
    relatorioPessoal(s, t);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 1u);
    const std::size_t l = primeiraLinhaTabela;
    EXPECT_EQ(p[0][l], colunas({{7, "102"}, {11, "CARGO 102"}, {65, "4"}}));
    EXPECT_EQ(p[0][l + 1], colunas({{7, "999"}, {65, "1"}}));
    EXPECT_EQ(p[0][l + 2], colunas({{7, "101"}, {11, "    PESSOAL  NP  "}, {65, "2"}}));
    EXPECT_EQ(p[0][l + 3], colunas({{7, "103"}, {11, "    PESSOAL  NP  "}, {65, "1"}}));
    EXPECT_EQ(p[0][l + 4], colunas({{7, "101"}, {11, "    PESSOAL FALTAS"}, {65, "3"}}));
    EXPECT_EQ(linhasUsadas(p[0]), 5);
    ASSERT_EQ(t.listaPessoal.quantidade, 5);
    EXPECT_EQ(t.listaPessoal.linhas[3].origem, OrigemPessoal::np);
    EXPECT_EQ(t.listaPessoal.linhas[5].origem, OrigemPessoal::faltas);
}

TEST_F(Trabalhos, PessoalDe196Linhas) {
    // The list at its largest: 150 direct entries, 16 NP rows, 30 absence rows.
    cargos(3);
    s.resumoPessoal.numEntradas = 150;
    for (int i = 1; i <= 150; ++i) s.resumoPessoal.entradas[i] = {101, 1};
    for (int i = 1; i <= 16; ++i) s.tabelaNP.usada[i] = true;
    s.tabelaNP.ultimaUsada = 16;
    for (int i = 1; i <= 30; ++i) s.tabelaFaltas.usada[i] = true;
    s.tabelaFaltas.ultimaUsada = 30;
    relatorioPessoal(s, t);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(linhasUsadas(p[3]), 46);
    EXPECT_THAT(p[3][primeiraLinhaTabela + 45], HasSubstr("PESSOAL FALTAS"));
}

TEST_F(Trabalhos, IndiretoSoAsLinhasUsadas) {
    cargos(3);
    s.tabelaIndireto.linhas[2] = {103, 5};
    s.tabelaIndireto.usada[2] = true;
    s.tabelaIndireto.linhas[5] = {101, 1};
    s.tabelaIndireto.usada[5] = true;
    s.tabelaIndireto.ultimaUsada = 5;
    relatorioIndireto(s, t);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_THAT(p[0][1], HasSubstr("PESSOAL INDIRETO POR CARGO"));
    EXPECT_EQ(p[0][primeiraLinhaTabela], colunas({{7, "103"}, {11, "CARGO 103"}, {65, "5"}}));
    EXPECT_EQ(p[0][primeiraLinhaTabela + 1], colunas({{7, "101"}, {11, "CARGO 101"}, {65, "1"}}));
    EXPECT_EQ(linhasUsadas(p[0]), 2);
}

// ---- The balancing report -----------------------------------------------------------------

struct CasoPartes {
    const char* nome;
    bool operacoes, resumoPessoal, totais, editadoIndireto;
    std::vector<std::string> titulos; // of the pages, in order
};

using teste::PrintTo;

class PartesBalanceamento : public Trabalhos, public ::testing::WithParamInterface<CasoPartes> {};

// What tells a page: a text of its second or third line.
std::string titulo(const std::vector<std::string>& pagina) {
    for (const char* t : {"LISTA DE OPERACOES", "RESUMO DE PESSOAL", "PESSOAL INDIRETO",
                          "POSTOS DE TRABALHO", "TOTAIS DE PESSOAL", "RESUMO"}) {
        if (pagina[1].find(t) != std::string::npos || pagina[2].find(t) != std::string::npos)
            return t;
    }
    return "?";
}

TEST_P(PartesBalanceamento, NaOrdemQueAConfiguracaoEscolhe) {
    const CasoPartes& c = GetParam();
    cargos(2);
    linha(3);
    postos({2, 1});
    s.resumoPessoal.numEntradas = 1;
    s.resumoPessoal.entradas[1] = {101, 3};
    s.tabelaIndireto.usada[1] = true;
    s.tabelaIndireto.ultimaUsada = 1;
    s.configuracao.imprimirOperacoes = c.operacoes;
    s.configuracao.imprimirResumoPessoal = c.resumoPessoal;
    s.configuracao.imprimirTotaisPessoal = c.totais;
    s.editadoIndireto = c.editadoIndireto;
    relatorioBalanceamento(s, t);
    EXPECT_EQ(t.estado, impressaoEmOrdem);
    std::vector<std::string> titulos;
    for (const auto& p : paginas()) titulos.push_back(titulo(p));
    EXPECT_EQ(titulos, c.titulos);
}

INSTANTIATE_TEST_SUITE_P(
    Relatorios, PartesBalanceamento,
    ::testing::Values(
        CasoPartes{"Tudo",
                   true,
                   true,
                   true,
                   true,
                   {"RESUMO", "LISTA DE OPERACOES", "TOTAIS DE PESSOAL", "RESUMO DE PESSOAL",
                    "PESSOAL INDIRETO", "POSTOS DE TRABALHO"}},
        CasoPartes{"IndiretoNaoEditado",
                   true,
                   true,
                   true,
                   false,
                   {"RESUMO", "LISTA DE OPERACOES", "TOTAIS DE PESSOAL", "RESUMO DE PESSOAL",
                    "POSTOS DE TRABALHO"}},
        CasoPartes{"SemOperacoes",
                   false,
                   true,
                   true,
                   false,
                   {"RESUMO", "TOTAIS DE PESSOAL", "RESUMO DE PESSOAL", "POSTOS DE TRABALHO"}},
        CasoPartes{"SemTotais",
                   true,
                   true,
                   false,
                   false,
                   {"RESUMO", "LISTA DE OPERACOES", "RESUMO DE PESSOAL", "POSTOS DE TRABALHO"}},
        // Without the personnel summary neither list is printed, edited or not.
        CasoPartes{"SemResumoDePessoal",
                   true,
                   false,
                   true,
                   true,
                   {"RESUMO", "LISTA DE OPERACOES", "TOTAIS DE PESSOAL", "POSTOS DE TRABALHO"}},
        CasoPartes{"SoResumoEPostos", false, false, false, true, {"RESUMO", "POSTOS DE TRABALHO"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Trabalhos, ResumoEPaginasDoBalanceamentoComSeusValores) {
    linha(3);
    postos({2, 1});
    ParametrosBalanceamento& pr = s.parametros;
    pr.dia = 15;
    pr.mes = 3;
    pr.ano = 95;
    pr.texto = TextoCurto<25>("TURNO A");
    pr.volumeProducao = 120;
    pr.tempoDisponivel = 480;
    pr.tentativas = 10;
    s.resultado.tempoCiclo = real("4");
    s.resultado.capacidade = 124;
    s.resultado.tempoGargalo = real("3.85");
    s.resultado.numeroPostos = 2;
    relatorioResumo(s, t);
    TotaisPessoal& tp = s.totaisPessoal;
    tp.totalDireto = 21;
    tp.pessoalIndireto = 2;
    tp.pessoalNP = 1;
    tp.pessoalFaltas = 3;
    tp.totalPessoal = 27;
    tp.producaoPorPessoaDireta = real("4.96");
    tp.perdaBalanceamento = real("12.5");
    relatorioTotaisPessoal(s, t);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 2u);
    const std::string resumo = [&] {
        std::string r;
        for (const std::string& l : p[0]) r += l + "\n";
        return r;
    }();
    EXPECT_THAT(resumo, HasSubstr("LINHA DE MONTAGEM ............................... MONT01\n"));
    EXPECT_THAT(resumo, HasSubstr("............ 15/ 3/95\n"));
    EXPECT_THAT(resumo, HasSubstr("TEXTO ........................................... TURNO A\n"));
    EXPECT_THAT(resumo, HasSubstr("(PECAS) ......................   120\n"));
    EXPECT_THAT(resumo, HasSubstr("TEMPO DE CICLO (MIN) ............................     4.000\n"));
    EXPECT_THAT(resumo, HasSubstr("NUMERO DE POSTOS ................................     2\n"));
    EXPECT_THAT(resumo, HasSubstr("(MIN) ..........................     3.850\n"));
    EXPECT_THAT(resumo, HasSubstr("(PECAS) .....................   124\n"));
    std::string totais;
    for (const std::string& l : p[1]) totais += l + "\n";
    EXPECT_THAT(totais, HasSubstr("TOTAL DE PESSOAL ...............................     27\n"));
    EXPECT_THAT(totais, HasSubstr("(PECAS) .............      4.960\n"));
    EXPECT_THAT(totais, HasSubstr("(%) .....................     12.500\n"));
    // The titles are struck three times.
    const Impressao i = a.impressao();
    EXPECT_EQ(i.paginas[0].linhas[1].realces.size(), 2u);
    EXPECT_THAT(i.paginas[0].linhas[1].realces[0], HasSubstr("RELATORIO DE BALANCEAMENTO"));
    EXPECT_FALSE(i.paginas[0].dupla);
}

// ---- Waiting for the printer, F10 and failures ---------------------------------------------

TEST_F(Trabalhos, ImpressoraForaDeLinha5Segundos) {
    cargos(3);
    a.p.agendarImpressora(0, false);
    a.p.agendarImpressora(5000, true);
    a.p.agendarFoto(2500, false);
    EXPECT_EQ(a.rodar([&] { relatorioCargos(s, t); }), -1);
    EXPECT_EQ(t.estado, impressaoEmOrdem);
    EXPECT_EQ(paginas().size(), 1u);
    EXPECT_EQ(a.p.agora(), 5000u); // five waits of a second
    EXPECT_THAT(a.p.fotos(), HasSubstr("IMPRESSORA NAO DISPONIVEL"));
    // The page went out: the message field is clear.
    EXPECT_EQ(a.tela(3, linhaMensagensTela16, 76), std::string(76, ' '));
}

TEST_F(Trabalhos, ImpressoraForaDeLinha25Segundos) {
    cargos(3);
    a.p.agendarImpressora(0, false);
    a.p.agendarImpressora(25000, true);
    EXPECT_EQ(a.rodar([&] { relatorioCargos(s, t); }), -1);
    EXPECT_EQ(t.estado, impressoraIndisponivel);
    EXPECT_TRUE(a.p.bytesImpressora().empty());
    EXPECT_EQ(a.p.agora(), 20000u);
    EXPECT_THAT(a.tela(3, linhaMensagensTela16, 76), HasSubstr("IMPRESSORA NAO DISPONIVEL"));
}

TEST_F(Trabalhos, F10DuranteAEsperaSoEncerraAEspera) {
    cargos(3);
    a.p.agendarImpressora(0, false);
    a.p.teclar(tecla::f10, 3500);
    EXPECT_EQ(a.rodar([&] { relatorioCargos(s, t); }), -1);
    EXPECT_EQ(t.estado, impressoraIndisponivel);
    EXPECT_EQ(a.p.agora(), 4000u);
    EXPECT_TRUE(a.p.bytesImpressora().empty());
}

TEST_F(Trabalhos, F10NaUltimaPaginaDaListaNaoAborta) {
    linha(120);
    // Each page takes one key after it: the third is F10.
    a.p.teclar({'x', 'x', tecla::f10});
    relatorioLinha(s, t, true);
    EXPECT_EQ(t.estado, impressaoEmOrdem);
    EXPECT_EQ(paginas().size(), 3u);
}

TEST_F(Trabalhos, F10NaSegundaPaginaDaListaAborta) {
    linha(120);
    a.p.teclar({'x', tecla::f10});
    relatorioLinha(s, t, true);
    EXPECT_EQ(t.estado, impressaoAbortada);
    EXPECT_EQ(paginas().size(), 2u);
}

TEST_F(Trabalhos, F10NoResumoAbortaORestoDoBalanceamento) {
    linha(3);
    postos({3});
    a.p.teclar({tecla::f10});
    relatorioBalanceamento(s, t);
    EXPECT_EQ(t.estado, impressaoAbortada);
    const auto p = paginas();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(titulo(p[0]), "RESUMO");
}

TEST_F(Trabalhos, F10NaUltimaPaginaDaListaOBalanceamentoContinua) {
    linha(3);
    postos({3});
    s.configuracao.imprimirResumoPessoal = false;
    s.configuracao.imprimirTotaisPessoal = false;
    a.p.teclar({'x', tecla::f10});
    relatorioBalanceamento(s, t);
    EXPECT_EQ(t.estado, impressaoEmOrdem);
    EXPECT_EQ(paginas().size(), 3u);
}

TEST_F(Trabalhos, ImpressoraQueFalhaNoMeioEncerraOTrabalhoComErro) {
    linha(120);
    // The first page and part of the second.
    a.p.aceitarAte = 20000;
    EXPECT_EQ(a.rodar([&] { relatorioLinha(s, t, true); }), -1);
    EXPECT_EQ(t.estado, impressaoComErro);
    EXPECT_EQ(a.p.fimExecucao().codigo, 0);
    // The message of the page in progress stays for the menu to replace.
    EXPECT_THAT(a.tela(3, linhaMensagensTela16, 76), HasSubstr("IMPRIMINDO ..."));
    const Impressao i = a.impressao();
    ASSERT_GE(i.paginas.size(), 1u);
    EXPECT_TRUE(i.paginas[0].avancada);
}

TEST_F(Trabalhos, CabecalhoRecusadoNaoImprimeAPagina) {
    cargos(3);
    a.p.aceitarAte = 0;
    EXPECT_EQ(a.rodar([&] { relatorioCargos(s, t); }), -1);
    EXPECT_EQ(t.estado, impressaoComErro);
    EXPECT_EQ(a.p.escritas, 1);
}

TEST_F(Trabalhos, NadaParaImprimirNaoImprime) {
    linha(0);
    relatorioLinha(s, t, true);
    cargos(0);
    relatorioCargos(s, t);
    relatorioPessoal(s, t);
    relatorioIndireto(s, t);
    relatorioPostos(s, t);
    EXPECT_EQ(t.estado, impressaoEmOrdem);
    EXPECT_TRUE(a.p.bytesImpressora().empty());
}

} // namespace
} // namespace korventa::teste
