// The CSV form of a line: what it writes, what it reads back, and what it refuses.
#include "casos_nomeados.hpp"
#include "linha/csv_linha.hpp"
#include "linha/data_linha.hpp"
#include "linha/formato_linha.hpp"
#include "linhas_teste.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace korventa {
namespace {

using teste::LinhaTeste;

const std::string nomes =
    "numero;descricao;codigoCargo;classe;zona;zonaAlternativa;referencia;tempo;precedencias\n";

TEST(Csv, EscreveCabecalhoEOperacoes) {
    LinhaTeste l(3);
    l.linha->cabecalho.dia = 7;
    l.linha->cabecalho.mes = 3;
    l.linha->cabecalho.ano = 95;
    l.linha->cabecalho.usuario = TextoCurto<25>("ENG. ANA");
    l.op(1).descricao = TextoCurto<35>("FIXAR TAMPA; APERTAR");
    l.op(2).descricao = TextoCurto<35>("ROTULO \"A\"   ");
    l.op(2).zonaAlternativa = 3;
    l.op(3) = teste::operacao({1, 2});
    l.op(3).tempo = teste::tempo("1.0625");
    EXPECT_EQ(exportarLinhaCsv(l.linha->cabecalho, l.linha->operacoes, 3),
              "\xEF\xBB\xBF#;data;07/03/95;usuario;ENG. ANA\n" + nomes +
                  "1;\"FIXAR TAMPA; APERTAR\";100;P;1;0;1;0,500;\n"
                  "2;\"ROTULO \"\"A\"\"   \";100;P;1;3;1;0,500;\n"
                  "3;MONTAR;100;P;1;0;1;1,0625;1,2\n");
}

// A text a spreadsheet would run as a formula is marked as a text; reading takes the mark
// away again, and numbers, negative ones among them, are never marked.
TEST(Csv, TextoQueSeriaFormulaLevaApostrofo) {
    struct Caso {
        const char* texto;
        const char* celula;
    };
    const Caso casos[] = {
        {"=SOMA(A1:A9)", "'=SOMA(A1:A9)"},
        {"+55 11 5555", "'+55 11 5555"},
        {"-2+3", "'-2+3"},
        {"@AGORA", "'@AGORA"},
        {"'CITADO'", "''CITADO'"},
        {"=A;B", "\"'=A;B\""},
        {" =ESPACO", "\" =ESPACO\""},
        {"A=B-C", "A=B-C"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(celulaCsv(c.texto), c.celula);
        // Read back, one apostrophe comes off, a quoted cell's inside the quotes.
        if (c.celula[0] != '"') {
            EXPECT_EQ(textoDaCelula(c.celula), c.texto);
        }
    }
    LinhaTeste l(4);
    l.linha->cabecalho.dia = 5;
    l.linha->cabecalho.mes = 1;
    l.linha->cabecalho.usuario = TextoCurto<25>("@ENG");
    l.op(1).descricao = TextoCurto<35>("=HYPERLINK(\"x\";\"y\") 123456789012345");
    l.op(2).descricao = TextoCurto<35>("-");
    l.op(3).classe = TextoCurto<2>("+P");
    l.op(4).descricao = TextoCurto<35>("'");
    l.op(4).tempo = teste::tempo("0.75");
    const std::string csv = exportarLinhaCsv(l.linha->cabecalho, l.linha->operacoes, 4);
    EXPECT_NE(csv.find(";usuario;'@ENG\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n1;\"'=HYPERLINK(\"\"x\"\";\"\"y\"\") 123456789012345\";"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\n2;'-;"), std::string::npos) << csv;
    EXPECT_NE(csv.find(";'+P;"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n4;'';100;P;1;0;1;0,750;\n"), std::string::npos) << csv;
    // A cell of 35 characters with its mark still fits: the mark is not the text's.
    LinhaMontagem lida;
    for (const std::string& texto : {csv, csv.substr(marcaUtf8.size())}) {
        const ResultadoImportacao r = importarLinhaCsv(texto, lida);
        ASSERT_TRUE(r.aceito) << descreverErroImportacao(r.erro);
        EXPECT_EQ(imagemGravacao(lida), imagemGravacao(*l.linha));
    }
}

// Three decimals where they give the same number back, more only where needed.
TEST(Csv, TempoExato) {
    EXPECT_EQ(textoTempoCsv(teste::tempo("0.45")), "0,450");
    EXPECT_EQ(textoTempoCsv(Real48()), "0,000");
    EXPECT_EQ(textoTempoCsv(teste::tempo("12.5")), "12,500");
    for (const char* t : {"0.1", "0.333333333333", "1E-30", "1E30", "-2.75", "65535.001"}) {
        const Real48 v = teste::tempo(t);
        std::string texto = textoTempoCsv(v);
        for (char& c : texto) {
            if (c == ',') c = '.';
        }
        Real48 lido;
        ASSERT_TRUE(Real48::deTexto(texto, lido)) << t << " " << texto;
        EXPECT_EQ(lido, v) << t << " " << texto;
    }
}

// Whatever a line holds comes back byte for byte, every code of the character set included.
TEST(Csv, IdaEVoltaDaMesmaImagem) {
    LinhaTeste l(12);
    l.linha->cabecalho.usuario = TextoCurto<25>("  ESPACOS NAS PONTAS  ");
    l.linha->cabecalho.dia = 31;
    l.linha->cabecalho.mes = 12;
    l.linha->cabecalho.ano = 0;
    std::string todos;
    for (int c = 0; c < 256; ++c) todos += static_cast<char>(c);
    for (int i = 1; i <= 8; ++i) {
        l.op(i).descricao =
            TextoCurto<35>(todos.substr(static_cast<std::size_t>(32 * (i - 1)), 32));
    }
    l.op(9).descricao = TextoCurto<35>("");
    l.op(9).classe = TextoCurto<2>("");
    l.op(10).classe = TextoCurto<2>("x;");
    l.op(10).codigoCargo = 65535;
    l.op(10).referencia = 65535;
    l.op(10).zona = 255;
    l.op(11).tempo = teste::tempo("1E-30");
    l.op(12) = teste::operacao({0, 255, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    const std::vector<std::uint8_t> antes = imagemGravacao(*l.linha);
    const std::string csv = exportarLinhaCsv(l.linha->cabecalho, l.linha->operacoes, 12);
    LinhaMontagem lida;
    const ResultadoImportacao r = importarLinhaCsv(csv, lida);
    ASSERT_TRUE(r.aceito) << descreverErroImportacao(r.erro);
    EXPECT_EQ(imagemGravacao(lida), antes);
    EXPECT_EQ(exportarLinhaCsv(lida.cabecalho, lida.operacoes, lida.numOperacoes), csv);
}

// What a spreadsheet may make of the file is still read as the same line.
TEST(Csv, LeOQueUmaPlanilhaDevolve) {
    const std::string base = "#;data;15/03/95;usuario;JOAO\n" + nomes +
                             "1;SOLDAR;110;E;2;0;7;0,25;\n2;LIXAR;120;p;2;3;8;1,5;1\n";
    LinhaMontagem esperada;
    ASSERT_TRUE(importarLinhaCsv(base, esperada).aceito);
    const std::vector<std::uint8_t> imagem = imagemGravacao(esperada);
    const std::string variantes[] = {
        // a byte-order mark and CRLF line ends
        "\xEF\xBB\xBF#;data;15/03/95;usuario;JOAO\r\n"
        "numero;descricao;codigoCargo;classe;zona;zonaAlternativa;referencia;tempo;precedencias\r\n"
        "1;SOLDAR;110;E;2;0;7;0.25;\r\n2;LIXAR;120;p;2;3;8;1.5;1\r\n",
        // a four-digit year, quoted cells, padding cells and blank rows
        "#;data;15/03/1995;usuario;\"JOAO\";;;;\n" + nomes +
            "\"1\";\"SOLDAR\";110;E;2;0;7;0,250;;;\n;;;;;;;;\n2;LIXAR;120,00;p;2;3;8;1,50; 1 \n",
        // columns in another order, and a column of notes
        "#;data;15/03/95;usuario;JOAO\nobservacao;tempo;numero;descricao;codigoCargo;classe;zona;"
        "zonaAlternativa;referencia;precedencias\nok;0,25;1;SOLDAR;110;E;2;0;7;\n;1,5;2;LIXAR;120;"
        "p;2;3;8;1\n",
    };
    for (const std::string& v : variantes) {
        LinhaMontagem lida;
        const ResultadoImportacao r = importarLinhaCsv(v, lida);
        ASSERT_TRUE(r.aceito) << descreverErroImportacao(r.erro) << "\n" << v;
        EXPECT_EQ(imagemGravacao(lida), imagem) << v;
    }
}

struct Recusa {
    const char* nome;
    std::string linhas; // after the names row
    int linha;
    int coluna;
    std::string descricao; // as reported
};

using teste::PrintTo;

const Recusa recusas[] = {
    {"descricao longa", "1;" + std::string(36, 'A') + ";1;P;1;0;1;1;\n", 3, 2,
     "linha 3, coluna descricao (B): mais de 35 caracteres"},
    {"cargo acima de 65535", "1;X;65536;P;1;0;1;1;\n", 3, 3,
     "linha 3, coluna codigoCargo (C): nao e um numero inteiro de 0 a 65535"},
    {"zona negativa", "1;X;1;P;-1;0;1;1;\n", 3, 5,
     "linha 3, coluna zona (E): nao e um numero inteiro de 0 a 255"},
    {"zona alternativa 256", "1;X;1;P;1;256;1;1;\n", 3, 6,
     "linha 3, coluna zonaAlternativa (F): nao e um numero inteiro de 0 a 255"},
    {"zona com fracao", "1;X;1;P;1,5;0;1;1;\n", 3, 5,
     "linha 3, coluna zona (E): nao e um numero inteiro de 0 a 255"},
    {"classe de tres letras", "1;X;1;PPP;1;0;1;1;\n", 3, 4,
     "linha 3, coluna classe (D): mais de 2 caracteres"},
    {"tempo que nao e numero", "1;X;1;P;1;0;1;1h;\n", 3, 8,
     "linha 3, coluna tempo (H): nao e um numero que a linha possa guardar"},
    {"tempo alem do Real48", "1;X;1;P;1;0;1;1E50;\n", 3, 8,
     "linha 3, coluna tempo (H): nao e um numero que a linha possa guardar"},
    {"dezesseis precedencias", "1;X;1;P;1;0;1;1;1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n", 3, 9,
     "linha 3, coluna precedencias (I): mais de 15 precedencias"},
    {"precedencia 256", "1;X;1;P;1;0;1;1;3,256\n", 3, 9,
     "linha 3, coluna precedencias (I): \"256\" nao e um numero inteiro de 0 a 255"},
    {"numero fora de ordem", "1;X;1;P;1;0;1;1;\n3;X;1;P;1;0;1;1;\n", 4, 1,
     "linha 4, coluna numero (A): esperado o numero 2 (as operacoes vem em ordem, de 1 em diante)"},
    {"caractere sem codigo",
     "1;PE\xC3\x87"
     "A \xE2\x82\xAC;1;P;1;0;1;1;\n",
     3, 2, "linha 3, coluna descricao (B): o caractere U+20AC nao existe na pagina de codigo 437"},
    {"texto que nao e UTF-8",
     "1;P\xE7"
     "A;1;P;1;0;1;1;\n",
     3, 2, "linha 3, coluna descricao (B): texto que nao esta em UTF-8"},
    {"aspas sem fechamento", "1;\"X;1;P;1;0;1;1;\n", 3, 2,
     "linha 3, coluna B: celula entre aspas sem as aspas de fechamento"},
    {"texto depois das aspas", "1;\"X\"Y;1;P;1;0;1;1;\n", 3, 2,
     "linha 3, coluna B: texto depois das aspas de fechamento da celula"},
    {"celula alem das colunas", "1;X;1;P;1;0;1;1;;sobra\n", 3, 10,
     "linha 3, coluna J: celula fora das colunas da linha dos nomes"},
};

class RecusaCsv : public testing::TestWithParam<Recusa> {};

TEST_P(RecusaCsv, DizLinhaEColunaENadaMuda) {
    const Recusa& c = GetParam();
    LinhaTeste l(2);
    const std::vector<std::uint8_t> antes = imagemGravacao(*l.linha);
    const ResultadoImportacao r =
        importarLinhaCsv("#;data;15/03/95;usuario;X\n" + nomes + c.linhas, *l.linha);
    EXPECT_FALSE(r.aceito);
    EXPECT_EQ(r.erro.linha, c.linha);
    EXPECT_EQ(r.erro.coluna, c.coluna);
    EXPECT_EQ(descreverErroImportacao(r.erro), c.descricao);
    EXPECT_EQ(imagemGravacao(*l.linha), antes);
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusaCsv, testing::ValuesIn(recusas));

TEST(Csv, RecusasDoArquivoComoUmTodo) {
    LinhaMontagem l;
    std::string muitas = nomes;
    for (int i = 1; i <= 226; ++i) muitas += std::to_string(i) + ";X;1;P;1;0;1;1;\n";
    ResultadoImportacao r = importarLinhaCsv(muitas, l);
    EXPECT_EQ(descreverErroImportacao(r.erro), "linha 227: mais de 225 operacoes");
    r = importarLinhaCsv("#;data;15/03/95\n1;X;1;P;1;0;1;1;\n", l);
    EXPECT_EQ(descreverErroImportacao(r.erro),
              "linha 2: falta a coluna numero na linha dos nomes das colunas");
    r = importarLinhaCsv("# so comentario\n", l);
    EXPECT_EQ(descreverErroImportacao(r.erro), "linha 2: falta a linha dos nomes das colunas");
    r = importarLinhaCsv(nomes.substr(0, nomes.size() - 1) + ";zona\n", l);
    EXPECT_EQ(descreverErroImportacao(r.erro), "linha 1, coluna zona (J): coluna repetida");
    r = importarLinhaCsv("#;data;32-03-95\n" + nomes, l);
    EXPECT_EQ(descreverErroImportacao(r.erro), "linha 1, coluna data (C): data que nao e DD/MM/AA");
    // A names row alone is a line of no operations, the header as the comment says.
    r = importarLinhaCsv("#;usuario;ANA;data;01/02/93\n" + nomes, l);
    ASSERT_TRUE(r.aceito);
    EXPECT_EQ(l.numOperacoes, 0);
    EXPECT_EQ(l.cabecalho.usuario.vista(), "ANA");
    EXPECT_EQ(l.cabecalho.ano, 93);
}

// The header's date: a day, month and year that a byte holds are taken, with a warning
// where the editor would refuse them (a day of 1 to 31, a month of 1 to 12, a year of two
// digits; four are taken modulo 100), so that importar takes back what exportar writes. A
// line without a date has none the editor could show.
TEST(Csv, DataComoOEditorAAceita) {
    struct Data {
        int dia = 0, mes = 0, ano = 0;
    };
    struct Caso {
        const char* comentario; // the first row
        const char* erro;       // as reported; nullptr when accepted
        Data data;
        const char* aviso = ""; // a date the .LIN holds but the editor refuses, where it is
    };
    const Caso casos[] = {
        {"#;data;15/03/95", nullptr, {15, 3, 95}},
        {"#;data;31/12/99", nullptr, {31, 12, 99}},
        {"#;data;01/01/00", nullptr, {1, 1, 0}},
        {"#;data;24/12/2026;usuario;ANA", nullptr, {24, 12, 26}},
        {"#;data;1/7/24", nullptr, {1, 7, 24}},
        // What exportar writes of any .LIN header comes back, with a warning.
        {"#;data;99/99/99",
         nullptr,
         {99, 99, 99},
         "linha 1, coluna data (C): dia 99 fora de 1 a 31"},
        {"#;data;00/03/95", nullptr, {0, 3, 95}, "linha 1, coluna data (C): dia 0 fora de 1 a 31"},
        {"#;data;32/03/95",
         nullptr,
         {32, 3, 95},
         "linha 1, coluna data (C): dia 32 fora de 1 a 31"},
        {"#;data;15/13/95",
         nullptr,
         {15, 13, 95},
         "linha 1, coluna data (C): mes 13 fora de 1 a 12"},
        {"#;data;15/00/95", nullptr, {15, 0, 95}, "linha 1, coluna data (C): mes 0 fora de 1 a 12"},
        {"#;data;15/03/100",
         nullptr,
         {15, 3, 100},
         "linha 1, coluna data (C): ano 100 fora de 00 a 99"},
        {"#;usuario;ANA;data;15/03/255",
         nullptr,
         {15, 3, 255},
         "linha 1, coluna data (E): ano 255 fora de 00 a 99"},
        {"#;data;32/13/95",
         nullptr,
         {32, 13, 95},
         "linha 1, coluna data (C): dia 32 fora de 1 a 31"},
        // Beyond a byte nothing holds it.
        {"#;data;256/03/95", "linha 1, coluna data (C): dia 256 fora de 1 a 31", {}},
        {"#;data;15/999/95", "linha 1, coluna data (C): mes 999 fora de 1 a 12", {}},
        {"#;data;15/03/256", "linha 1, coluna data (C): ano 256 fora de 00 a 99", {}},
        {"#;data;", "linha 1, coluna data (C): falta a data (DD/MM/AA)", {}},
        {"#;usuario;ANA",
         "linha 2: falta a data (#;data;DD/MM/AA antes dos nomes das colunas)",
         {}},
    };
    for (const Caso& c : casos) {
        LinhaTeste l(2);
        const std::vector<std::uint8_t> antes = imagemGravacao(*l.linha);
        const ResultadoImportacao r = importarLinhaCsv(
            std::string(c.comentario) + "\n" + nomes + "1;X;1;P;1;0;1;1;\n", *l.linha);
        if (c.erro == nullptr) {
            ASSERT_TRUE(r.aceito) << c.comentario << ": " << descreverErroImportacao(r.erro);
            EXPECT_EQ(l.linha->cabecalho.dia, c.data.dia) << c.comentario;
            EXPECT_EQ(l.linha->cabecalho.mes, c.data.mes) << c.comentario;
            EXPECT_EQ(l.linha->cabecalho.ano, c.data.ano) << c.comentario;
            if (*c.aviso == 0) {
                EXPECT_EQ(r.avisoData.motivo, "") << c.comentario;
            } else {
                EXPECT_EQ(descreverErroImportacao(r.avisoData), c.aviso);
            }
        } else {
            EXPECT_FALSE(r.aceito) << c.comentario;
            EXPECT_EQ(descreverErroImportacao(r.erro), c.erro);
            EXPECT_EQ(imagemGravacao(*l.linha), antes) << c.comentario;
        }
    }
}

// Every header date a .LIN can hold goes out through exportar and back through importar
// unchanged: the two agree on all of them.
TEST(Csv, QualquerDataDoArquivoVaiEVolta) {
    for (int valor : {0, 1, 12, 13, 31, 32, 99, 100, 255}) {
        for (int campo = 0; campo < 3; ++campo) {
            LinhaTeste l(1);
            CabecalhoLinha cab = l.linha->cabecalho;
            cab.dia = 15;
            cab.mes = 3;
            cab.ano = 95;
            (campo == 0   ? cab.dia
             : campo == 1 ? cab.mes
                          : cab.ano) = static_cast<std::uint8_t>(valor);
            const std::string csv =
                exportarLinhaCsv(cab, l.linha->operacoes, l.linha->numOperacoes);
            LinhaTeste volta(1);
            const ResultadoImportacao r = importarLinhaCsv(csv, *volta.linha);
            ASSERT_TRUE(r.aceito) << csv.substr(0, csv.find('\n')) << ": "
                                  << descreverErroImportacao(r.erro);
            EXPECT_EQ(volta.linha->cabecalho.dia, cab.dia);
            EXPECT_EQ(volta.linha->cabecalho.mes, cab.mes);
            EXPECT_EQ(volta.linha->cabecalho.ano, cab.ano);
            EXPECT_EQ(r.avisoData.motivo.empty(), avisoDataLinha(cab).empty()) << valor;
        }
    }
}

} // namespace
} // namespace korventa
