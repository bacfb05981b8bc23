// Reading and writing sources, and what lkd refuses in them.
#include "biblioteca.hpp"
#include "casos_nomeados.hpp"
#include "fonte.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korventa::lkd {
namespace {

using ::testing::HasSubstr;

Fonte ler(const std::string& texto, Especie especie, Diagnosticos& d, bool& lida) {
    Fonte f = fonteVazia(especie);
    f.numero = 1;
    f.origem = especie == Especie::tela ? "01-teste.tela" : "01-teste.modelo";
    lida = lerFonte(texto, f, d);
    return f;
}

// Everything reported about a source, one message a line, parse and checks together.
std::string mensagens(const std::string& texto, Especie especie = Especie::tela) {
    Diagnosticos d;
    bool lida = false;
    const Fonte f = ler(texto, especie, d, lida);
    if (lida) validarFonte(f, d);
    std::string s;
    for (const Diagnostico& x : d.itens()) s += formatar(x) + "\n";
    return s;
}

Fonte lerValida(const std::string& texto, Especie especie = Especie::tela) {
    Diagnosticos d;
    bool lida = false;
    Fonte f = ler(texto, especie, d, lida);
    EXPECT_TRUE(lida && validarFonte(f, d)) << mensagens(texto, especie);
    return f;
}

TEST(FonteLkd, MarcasDizemModoECor) {
    // Blanks without a mark are untouched, other characters plain when 7-bit, literal
    // otherwise; t d T D say plain/literal and text/highlight.
    const Fonte f = lerValida("|A ═ B C D E|\n"
                              ":  D t T D\n");
    const Quadro& q = f.desenho;
    EXPECT_EQ(q.em(1, 1), (Celula{Modo::simples, false, 'A'}));
    EXPECT_EQ(q.em(2, 1).modo, Modo::intocada);
    EXPECT_EQ(q.em(3, 1), (Celula{Modo::literal, true, 0xCD}));
    EXPECT_EQ(q.em(5, 1), (Celula{Modo::simples, false, 'B'}));
    EXPECT_EQ(q.em(7, 1), (Celula{Modo::literal, false, 'C'}));
    EXPECT_EQ(q.em(9, 1), (Celula{Modo::literal, true, 'D'}));
    EXPECT_EQ(q.em(11, 1), (Celula{Modo::simples, false, 'E'}));
}

TEST(FonteLkd, BrancosMarcadosSaoEscritos) {
    const Fonte f = lerValida("|X   |\n"
                              ": tdT\n");
    EXPECT_EQ(f.desenho.em(2, 1), (Celula{Modo::simples, false, ' '}));
    EXPECT_EQ(f.desenho.em(3, 1), (Celula{Modo::simples, true, ' '}));
    EXPECT_EQ(f.desenho.em(4, 1), (Celula{Modo::literal, false, ' '}));
}

TEST(FonteLkd, GlifosDeCodigosInvisiveis) {
    // Code 0 is spelt ␀; ☺ and ⌂ are codes 1 and 7Fh, not control characters.
    const Fonte f = lerValida("|␀☺⌂|\n");
    EXPECT_EQ(f.desenho.em(1, 1).caractere, 0);
    EXPECT_EQ(f.desenho.em(2, 1).caractere, 1);
    EXPECT_EQ(f.desenho.em(3, 1).caractere, 0x7F);
    EXPECT_EQ(glifoFonte(0), U'\u2400');
    EXPECT_EQ(glifoFonte(0xFF), U'\u2423');
    EXPECT_EQ(codigoDeGlifo(U'\u00A0'), 0xFF);
}

TEST(FonteLkd, EscreverELerDevolvemAMesmaFonte) {
    const std::string texto = "janela 5 60\n"
                              "\n"
                              "|┌───┐ |\n"
                              "|│␀~ │ |\n"
                              ":  DT\n"
                              "|└───┘x|\n"
                              ":     d\n"
                              "\n"
                              "// campo  tipo  coluna  linha  comprimento  conteudo\n"
                              "  1  $       2    2    3  nome\n"
                              "  2  0x01    1    4    1\n";
    const Fonte f = lerValida(texto);
    EXPECT_EQ(escreverFonte(f), texto);
    EXPECT_EQ(f.topo, 5);
    EXPECT_EQ(f.esquerda, 60);
    EXPECT_EQ(f.campos[0].comentario, "nome");
    EXPECT_EQ(f.campos[1].tipo, 1);
}

TEST(FonteLkd, NomesDeArquivo) {
    struct Caso {
        const char* arquivo;
        Especie especie;
        bool valido;
        int numero;
        const char* nome;
    } casos[] = {
        {"05-cargos.tela", Especie::tela, true, 5, "cargos"},
        {"17-nome_linha-2.tela", Especie::tela, true, 17, "nome_linha-2"},
        {"7.tela", Especie::tela, true, 7, ""},
        {"03-balanceamento.modelo", Especie::modelo, true, 3, "balanceamento"},
        {"03-balanceamento.modelo", Especie::tela, false, 0, ""},
        {"cargos.tela", Especie::tela, false, 0, ""},
        {"05-.tela", Especie::tela, false, 0, ""},
        {"05_cargos.tela", Especie::tela, false, 0, ""},
        {"05--x.tela", Especie::tela, false, 0, ""},
        {"05-ação.tela", Especie::tela, false, 0, ""},
    };
    for (const Caso& c : casos) {
        int numero = 0;
        std::string nome;
        EXPECT_EQ(lerNomeArquivo(c.arquivo, c.especie, numero, nome), c.valido) << c.arquivo;
        if (c.valido) {
            EXPECT_EQ(numero, c.numero) << c.arquivo;
            EXPECT_EQ(nome, c.nome) << c.arquivo;
        }
    }
    Fonte f = fonteVazia(Especie::modelo);
    f.numero = 3;
    f.nome = "balanceamento";
    EXPECT_EQ(nomeArquivo(f), "03-balanceamento.modelo");
    f.nome.clear();
    EXPECT_EQ(nomeArquivo(f), "03.modelo");
}

// What the format cannot hold, and what the text cannot say, each with its line.
struct CasoErro {
    const char* nome;
    Especie especie;
    std::string texto;
    const char* mensagem;
};

std::string campos(int n, int coluna = 1) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        s += std::to_string(i) + " $ " + std::to_string(coluna) + " 1 1\n";
    }
    return s;
}

class ErrosFonte : public ::testing::TestWithParam<CasoErro> {};

TEST_P(ErrosFonte, RelatadoComArquivoELinha) {
    const CasoErro& c = GetParam();
    const std::string m = mensagens(c.texto, c.especie);
    EXPECT_THAT(m, HasSubstr(c.mensagem)) << m;
    EXPECT_THAT(m, HasSubstr(": error: ")) << m;
}

const Especie T = Especie::tela;
const Especie M = Especie::modelo;

using teste::PrintTo;

INSTANTIATE_TEST_SUITE_P(
    Lkd, ErrosFonte,
    ::testing::Values(
        // Reserved bytes where they would be read as codes.
        CasoErro{"Libra", T, "|£|\n",
                 "01-teste.tela:1: error: column 1: '£' (9Ch) in literal mode is read as a code"},
        CasoErro{"Quadrado", T, "\n|ab■|\n",
                 "01-teste.tela:2: error: column 3: '■' (FEh) in literal mode"},
        CasoErro{"EspacoRigido", T, "|\u00A0|\n", "'␣' (FFh) in literal mode is read as a code"},
        CasoErro{"FFVisivel", T, "|␣|\n", "'␣' (FFh) in literal mode is read as a code"},
        CasoErro{"Yen", T, "|¥|\n", "'¥' (9Dh) in literal mode"},
        CasoErro{"Pts", T, "|₧|\n", "'₧' (9Eh) in literal mode"},
        CasoErro{"Florim", T, "|ƒ|\n", "'ƒ' (9Fh) in literal mode"},
        CasoErro{"FimDeLiteralNoTexto", T, "|◙|\n",
                 "'◙' (0Ah) in plain mode would be 0Ah, which is read as a code; only highlighted "
                 "(mark d)"},
        CasoErro{"FimDeLiteralLiteral", T, "|◙|\n:T\n",
                 "'◙' (0Ah) in literal mode is read as a code"},
        CasoErro{"TilDestacado", T, "|~|\n:d\n",
                 "a highlighted '~' (7Eh) in plain mode would be FEh, which is read as a code; "
                 "mark it D"},
        CasoErro{"CasaDestacada", T, "|⌂|\n:d\n", "would be FFh"},
        CasoErro{"AnguloDestacado", T, "|∟|\n:d\n", "would be 9Ch"},
        CasoErro{"NuloDestacado", T, "|␀|\n:d\n", "would be 80h, which shows in the text colour"},
        CasoErro{"SimplesAcima7F", T, "|═|\n:t\n", "plain mode holds only codes below 80h"},
        CasoErro{"ModeloReservado", M, "largura 10\n|x£|\n",
                 "01-teste.modelo:2: error: column 2: '£' (9Ch)"},
        // Fields outside the display or the page.
        CasoErro{"CampoColuna0", T, "1 $ 0 1 5 nome\n",
                 "01-teste.tela:1: error: field 1 (column 0, row 1, length 5): column, row and "
                 "length start at 1"},
        CasoErro{"CampoComprimento0", T, "1 $ 1 1 0\n", "start at 1"},
        CasoErro{
            "CampoLinha26", T, "\n1 $ 1 26 5\n",
            "01-teste.tela:2: error: field 1 (column 1, row 26, length 5) lies outside 80 x 25"},
        CasoErro{"CampoPassaDa80", T, "1 # 75 3 7\n",
                 "field 1 (column 75, row 3, length 7) lies outside 80 x 25"},
        CasoErro{"CampoModeloLargo", M, "largura 132\n1 $ 1 1 81\n", "a field is at most 80 wide"},
        CasoErro{"CampoModeloPassaDa132", M, "largura 132\n1 $ 100 1 40\n",
                 "lies outside 132 x 64"},
        CasoErro{"CampoModeloLinha65", M, "largura 132\n1 $ 1 65 4\n", "lies outside 132 x 64"},
        CasoErro{"TipoQueEncerra", T, "1 0x9D 1 1 1\n", "type 9Dh would end the field list"},
        // Too many fields.
        CasoErro{"Campos501", T, campos(501), "01-teste.tela:501: error: more than 500 fields"},
        CasoErro{"Campos1001Modelo", M, "largura 80\n" + campos(1001),
                 "01-teste.modelo:1002: error: more than 1000 fields"},
        CasoErro{"CamposJanela256", T, "janela 1 1\n" + campos(256),
                 "01-teste.tela:257: error: more than 255 fields in a window"},
        // Windows that do not fit the display.
        CasoErro{"JanelaLarga", T, "janela 3 70\n|123456789012|\n",
                 "01-teste.tela:2: error: the window does not fit the display: row 1 of the "
                 "picture reaches display column 81"},
        CasoErro{"JanelaAlta", T, "janela 24 1\n|a|\n|b|\n|c|\n",
                 "01-teste.tela:4: error: the window does not fit the display: row 3 of the "
                 "picture falls on display row 26"},
        CasoErro{"JanelaCampoLargo", T, "janela 10 70\n1 $ 5 1 8\n",
                 "01-teste.tela:2: error: the window does not fit the display: field 1 (column 5, "
                 "row 1, length 8) ends at display column 81"},
        CasoErro{"JanelaCampoBaixo", T, "janela 20 1\n1 $ 1 7 8\n", "falls on display row 26"},
        CasoErro{"JanelaForaDaTela", T, "janela 26 1\n",
                 "01-teste.tela:1: error: the window does not fit the display: its corner (row 26, "
                 "column 1)"},
        // What the text cannot say.
        CasoErro{"LinhaDesconhecida", T, "tela\n",
                 "01-teste.tela:1: error: expected a picture row"},
        CasoErro{"SemBarraFinal", T, "|abc\n", "a picture row ends with '|'"},
        CasoErro{"DesenhoLargo", T, "|" + std::string(81, 'x') + "|\n", "wider than 80 columns"},
        CasoErro{"Linhas26", T,
                 [] {
                     std::string s;
                     for (int i = 0; i < 26; ++i) s += "|x|\n";
                     return s;
                 }(),
                 "01-teste.tela:26: error: the picture has more than 25 rows"},
        CasoErro{"Tab", T, "|a\tb|\n", "column 2: a tab in the picture"},
        CasoErro{"ForaDoCp437", T, "|ã|\n", "'ã' (U+00E3) is not in code page 437"},
        CasoErro{"Controle", T, "|\x01|\n", "is a control character; write its glyph"},
        CasoErro{"MarcaDesconhecida", T, "|ab|\n: x\n",
                 "01-teste.tela:2: error: column 2: unknown mark 'x'"},
        CasoErro{"MarcaAlemDaLinha", T, "|ab|\n:  d\n",
                 "column 3: a mark past the end of the picture row"},
        CasoErro{"MarcaSemDesenho", T, "// x\n:d\n",
                 "01-teste.tela:2: error: a marks line (:...) belongs right under its picture row"},
        CasoErro{"CampoForaDeOrdem", T, "1 $ 1 1 1\n3 $ 1 2 1\n",
                 "01-teste.tela:2: error: field 3 where field 2 comes next"},
        CasoErro{"CampoIncompleto", T, "1 $ 1 1\n",
                 "expected a field: NUMBER TYPE COLUMN ROW LENGTH"},
        CasoErro{"JanelaEmModelo", M, "janela 1 1\n", "a template has no window"},
        CasoErro{"LarguraEmTela", T, "largura 80\n", "only a template has a width"},
        CasoErro{"ModeloSemLargura", M, "|x|\n",
                 "a template needs its width: 'largura W' (1..132)"},
        CasoErro{"LarguraGrande", M, "largura 133\n",
                 "01-teste.modelo:1: error: the width 133 is outside 1..132"},
        CasoErro{"JanelaDuasVezes", T, "janela 1 1\njanela 2 2\n",
                 "01-teste.tela:2: error: the window is already given"}),
    [](const ::testing::TestParamInfo<CasoErro>& i) { return std::string(i.param.nome); });

TEST(FonteLkd, AvisosDoQueNaoAparece) {
    // A coloured blank past a window's last character is cut away by the window unit;
    // a template's text past W or line 58 is never printed; unknown screen field types.
    EXPECT_THAT(mensagens("janela 2 2\n|ab   |\n:   TT\n"),
                HasSubstr("warning: column 4: a blank beyond the window's last character"));
    EXPECT_THAT(mensagens("janela 2 2\n"), HasSubstr("warning: the window shows nothing"));
    EXPECT_THAT(mensagens("largura 5\n|123456|\n", M), HasSubstr("column 6: past the width 5"));
    EXPECT_THAT(mensagens("largura 5\n1 $ 4 1 3\n", M), HasSubstr("runs past the width 5"));
    EXPECT_THAT(mensagens("1 Z 1 1 1\n"), HasSubstr("warning: field 1: type 'Z'"));
    EXPECT_EQ(mensagens("janela 2 2\n|ab  x|\n:   T\n"), "");
}

} // namespace
} // namespace korventa::lkd
