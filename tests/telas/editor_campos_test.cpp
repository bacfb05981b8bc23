// Field editors, the number syntax, the next-field rule and the form input loops.
#include "ambiente_telas.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace korventa::teste {
namespace {

// ---- Number syntax ------------------------------------------------------------------------

struct CasoNumero {
    const char* texto;
    bool aceitavel;
    int posicao;
};

void PrintTo(const CasoNumero& c, std::ostream* os) {
    *os << '[';
    for (const char* p = c.texto; *p != 0; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch >= 32 && ch < 127) {
            *os << *p;
        } else {
            *os << "\\x" << std::hex << int{ch} << std::dec;
        }
    }
    *os << ']';
}

class SintaxeNumero : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(SintaxeNumero, Analisa) {
    const CasoNumero& c = GetParam();
    const AnaliseNumero a = analisarNumero(c.texto);
    EXPECT_EQ(a.aceitavel, c.aceitavel) << '"' << c.texto << '"';
    if (!c.aceitavel) {
        EXPECT_EQ(a.posicao, c.posicao) << '"' << c.texto << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, SintaxeNumero,
    ::testing::Values(
        CasoNumero{"", true, 0}, CasoNumero{"      ", true, 0}, CasoNumero{"12    ", true, 0},
        CasoNumero{"  12  ", true, 0}, CasoNumero{"-1.5  ", true, 0}, CasoNumero{"+3", true, 0},
        CasoNumero{"1E5", true, 0}, CasoNumero{"1.5E-3", true, 0}, CasoNumero{"1E+3  ", true, 0},
        CasoNumero{"0.25", true, 0}, CasoNumero{"\xB1\xB2", true, 0}, // bit 7 is not looked at
        CasoNumero{"1E23  ", false, 3},                               // one exponent digit only
        CasoNumero{"1.    ", false, 2}, CasoNumero{"1.", false, 1}, CasoNumero{".5    ", false, 0},
        CasoNumero{"1 2   ", false, 2}, CasoNumero{"--1   ", false, 1},
        CasoNumero{"E1    ", false, 0}, CasoNumero{"12a   ", false, 2},
        CasoNumero{"1.2.3 ", false, 3}, CasoNumero{"1E", false, 1}, CasoNumero{"1E-", false, 2},
        CasoNumero{"1e5   ", false, 1}, CasoNumero{"-     ", false, 1},
        CasoNumero{" - 1  ", false, 2}, CasoNumero{"1+    ", false, 1}));

// ---- Next field ---------------------------------------------------------------------------

TabelaCampos tabela(std::initializer_list<Campo> campos) {
    TabelaCampos t;
    for (const Campo& c : campos) t.campos[++t.quantidade] = c;
    return t;
}

struct CasoProximo {
    int tecla;
    int de;
    int para;
};

void PrintTo(const CasoProximo& c, std::ostream* os) {
    *os << "key " << c.tecla << " from " << c.de;
}

class ProximoCampo : public ::testing::TestWithParam<CasoProximo> {
protected:
    //   row 2:  1 '#' col 10    2 '$' col 30    3 '@' col 50
    //   row 4:  4 '#' col 12    5 '#' col 28    6 '$' col 40
    //   row 6:  7 '@' col 10    8 '^' col 20
    //   row 8:  9 '@' col 70 (last, output only)
    TabelaCampos t = tabela({{'#', 10, 2, 5},
                             {'$', 30, 2, 5},
                             {'@', 50, 2, 5},
                             {'#', 12, 4, 5},
                             {'#', 28, 4, 5},
                             {'$', 40, 4, 5},
                             {'@', 10, 6, 5},
                             {'^', 20, 6, 3},
                             {'@', 70, 8, 5}});
};

TEST_P(ProximoCampo, Geometria) {
    const CasoProximo& c = GetParam();
    EXPECT_EQ(proximoCampo(c.tecla, c.de, t), c.para) << "key " << c.tecla << " from " << c.de;
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ProximoCampo,
    ::testing::Values(CasoProximo{tecla::baixo, 1, 4}, CasoProximo{tecla::baixo, 2, 5},
                      CasoProximo{tecla::baixo, 3, 6}, CasoProximo{tecla::baixo, 6, 8},
                      CasoProximo{tecla::baixo, 8, 8}, // only an output field below
                      CasoProximo{tecla::cima, 8, 5},  // 4 and 5 both 8 columns away: 5
                      CasoProximo{tecla::cima, 4, 1}, CasoProximo{tecla::cima, 6, 2},
                      CasoProximo{tecla::cima, 1, 1}, CasoProximo{tecla::tab, 2, 4},
                      CasoProximo{tecla::tab, 8, 9}, CasoProximo{tecla::tab, 9, 9},
                      CasoProximo{tecla::direita, 6, 8}, CasoProximo{tecla::shiftTab, 4, 2},
                      CasoProximo{tecla::esquerda, 1, 1}, CasoProximo{tecla::backspace, 5, 4},
                      CasoProximo{tecla::shiftTab, 9, 8}, CasoProximo{'A', 5, 5},
                      CasoProximo{tecla::esc, 2, 2}, CasoProximo{tecla::tab, 0, 0}));

TEST(ProximoCampoEmpate, AbaixoGanhaONumeroMaior) {
    const TabelaCampos t =
        tabela({{'#', 20, 1, 2}, {'#', 10, 3, 2}, {'#', 30, 3, 2}, {'#', 20, 5, 2}});
    EXPECT_EQ(proximoCampo(tecla::baixo, 1, t), 3);
    EXPECT_EQ(proximoCampo(tecla::cima, 4, t), 3);
    // The row below is the first row after f that holds an editable field, not the nearest.
    const TabelaCampos u = tabela({{'#', 20, 5, 2}, {'#', 20, 9, 2}, {'#', 20, 7, 2}});
    EXPECT_EQ(proximoCampo(tecla::baixo, 1, u), 2);
}

// ---- Editors ------------------------------------------------------------------------------

class Editor : public ::testing::Test {
protected:
    void SetUp() override {
        a.carregar(Biblioteca()
                       .tela()
                       .campos()
                       .campo('$', 5, 2, 5)   // 1
                       .campo('#', 5, 3, 6)   // 2
                       .campo('{', 5, 4, 4)   // 3
                       .campo('!', 20, 3, 4)  // 4
                       .campo('\\', 20, 2, 5) // 5
                       .campo('^', 30, 2, 3)  // 6
                       .fim());
        mostrarTela(s, 1);
        s.telas.teclasSaida =
            conjunto({tecla::tab, tecla::shiftTab, tecla::cima, tecla::baixo, tecla::esc});
    }
    std::string campo(int n) {
        return a.espelho(s.telas.tabelaCampos.campos[n].coluna,
                         s.telas.tabelaCampos.campos[n].linha,
                         s.telas.tabelaCampos.campos[n].comprimento);
    }
    Ambiente a;
    ContextoTelas& s = a.s;
};

struct CasoTexto {
    const char* nome;
    const char* inicial;
    std::int16_t ultimaTecla;
    bool insercao;
    std::vector<int> teclas;
    int resultado;
    const char* final;
};

TEST_F(Editor, Texto) {
    const CasoTexto casos[] = {
        {"typing then Tab", "     ", 0, false, {'A', 'B', tecla::tab}, tecla::tab, "AB   "},
        {"past the end counts as Tab",
         "     ",
         0,
         false,
         {'A', 'B', 'C', 'D', 'E'},
         tecla::tab,
         "ABCDE"},
        {"Backspace at the first column",
         "XYZ  ",
         0,
         false,
         {tecla::backspace},
         tecla::backspace,
         " YZ  "},
        {"after Backspace it starts at the end",
         "XYZ  ",
         tecla::backspace,
         false,
         {'Q'},
         tecla::tab,
         "XYZ Q"},
        {"after Left too",
         "XYZ  ",
         tecla::esquerda,
         false,
         {tecla::backspace, tecla::esquerda, tecla::esquerda, tecla::backspace, tecla::esc},
         tecla::esc,
         "X Z  "},
        {"Left at the first column",
         "ABCDE",
         0,
         false,
         {tecla::esquerda},
         tecla::esquerda,
         "ABCDE"},
        {"Right past the end",
         "ABCDE",
         0,
         false,
         {205, 205, 205, 205, 205},
         tecla::direita,
         "ABCDE"},
        {"Del moves the rest left",
         "ABCDE",
         0,
         false,
         {tecla::direita, tecla::del, tecla::tab},
         tecla::tab,
         "ACDE "},
        {"Del at the last column",
         "ABCDE",
         tecla::backspace,
         false,
         {tecla::del, tecla::tab},
         tecla::tab,
         "ABCD "},
        {"insert mode loses the last", "ABCDE", 0, true, {'X', tecla::tab}, tecla::tab, "XABCD"},
        {"overwrite", "ABCDE", 0, false, {'X', 'Y', tecla::esc}, tecla::esc, "XYCDE"},
        {"Ctrl-F1 and Ctrl-F10",
         "     ",
         0,
         false,
         {tecla::ctrlF1, tecla::ctrlF10, tecla::tab},
         tecla::tab,
         "\xE0\x9F   "},
        {"other keys do nothing",
         "AB   ",
         0,
         false,
         {tecla::f2, 127, 130, tecla::home, tecla::tab},
         tecla::tab,
         "AB   "},
        {"exit keys end the edit", "     ", 0, false, {'A', tecla::cima}, tecla::cima, "A    "},
    };
    for (const CasoTexto& c : casos) {
        escreverCampo(s, 1, c.inicial);
        s.telas.ultimaTeclaSaida = c.ultimaTecla;
        s.telas.modoInsercao = c.insercao;
        for (int k : c.teclas) a.p.teclar(k, a.p.agora());
        EXPECT_EQ(editarTexto(s, 1), c.resultado) << c.nome;
        EXPECT_EQ(campo(1), c.final) << c.nome;
        EXPECT_EQ(a.p.teclasPendentes(), 0u) << c.nome;
        EXPECT_EQ(a.tela(5, 2, 5), c.final) << c.nome;
    }
}

TEST_F(Editor, InsToggleFicaDeCampoEmCampo) {
    a.p.teclar({tecla::ins, tecla::tab});
    editarTexto(s, 1);
    EXPECT_TRUE(s.telas.modoInsercao);
    escreverCampo(s, 5, "ABCDE");
    a.p.teclar({'Z', tecla::ins, 'Y', tecla::tab});
    editarTexto(s, 5);
    EXPECT_EQ(campo(5), "ZYBCD");
    EXPECT_FALSE(s.telas.modoInsercao);
}

TEST_F(Editor, TextoRecusaCamposNumericosEInexistentes) {
    EXPECT_EQ(editarTexto(s, 2), -1);
    EXPECT_EQ(editarTexto(s, 4), -1);
    EXPECT_EQ(editarTexto(s, 0), -1);
    EXPECT_EQ(editarTexto(s, 7), -1);
    EXPECT_EQ(editarNumero(s, 7), -1);
    bool chaves[6] = {};
    EXPECT_EQ(comutarSimNao(s, 0, chaves, tecla::enter), -1);
}

// The field in its edit attribute and the editing position blinking, while a key is awaited.
TEST_F(Editor, AtributosDeEdicaoECursor) {
    struct Caso {
        int campo;
        int coluna, linha;
        std::uint8_t edicao, cursor;
    };
    s.cores[TabelaCores::edicao1] = 0x30;
    const Caso casos[] = {
        {1, 5, 2, 0x30, 0x8F}, // entry 7 above 31: 8Fh
        {3, 5, 4, 0x44, 0x33}, // hidden text
        {5, 20, 2, 15, 0xAF},  // entry 8
        {2, 5, 3, 0x30, 0x8F},
    };
    for (const Caso& c : casos) {
        Ambiente b;
        b.s.cores[TabelaCores::edicao1] = 0x30;
        b.carregar(Biblioteca()
                       .tela()
                       .campos()
                       .campo('$', 5, 2, 5)
                       .campo('#', 5, 3, 6)
                       .campo('{', 5, 4, 4)
                       .campo('!', 20, 3, 4)
                       .campo('\\', 20, 2, 5)
                       .fim());
        mostrarTela(b.s, 1);
        b.p.teclar({tecla::direita});
        EXPECT_EQ(
            b.rodar([&] { c.campo == 2 ? editarNumero(b.s, c.campo) : editarTexto(b.s, c.campo); }),
            plataforma::codigoRoteiroEsgotado);
        EXPECT_EQ(b.atributo(c.coluna, c.linha), c.edicao) << c.campo;
        EXPECT_EQ(b.atributo(c.coluna + 1, c.linha), c.cursor) << c.campo;
        EXPECT_EQ(b.atributo(c.coluna + 2, c.linha), c.edicao) << c.campo;
        EXPECT_EQ(b.atributoEspelho(c.coluna + 1, c.linha), c.edicao)
            << "the cursor is on the display only";
    }
    // After the edit the field's own attributes are back.
    a.p.teclar({tecla::tab});
    editarTexto(s, 1);
    for (int c = 5; c <= 9; ++c) EXPECT_EQ(a.atributo(c, 2), 10);
    EXPECT_EQ(a.atributoEspelho(5, 2), 10);
}

struct CasoNumeroEditor {
    const char* nome;
    const char* inicial;
    std::vector<int> teclas;
    int resultado;
    const char* final;
};

TEST_F(Editor, Numero) {
    const CasoNumeroEditor casos[] = {
        {"digits then Tab", "      ", {'1', '2', tecla::tab}, tecla::tab, "12    "},
        {"other characters are skipped",
         "      ",
         {'1', 'a', 'e', '/', '2', tecla::tab},
         tecla::tab,
         "12    "},
        {"past the end is Tab", "      ", {'1', '2', '3', '4', '5', '6'}, tecla::tab, "123456"},
        {"Right past the end is Tab",
         "1     ",
         {205, 205, 205, 205, 205, 205},
         tecla::tab,
         "1     "},
        {"Left at the first column", "1     ", {tecla::esquerda}, tecla::esquerda, "1     "},
        {"Backspace at the first column", "7     ", {tecla::backspace}, tecla::backspace, "      "},
        {"Home", "      ", {'1', '2', '3', tecla::home, '9', tecla::tab}, tecla::tab, "923   "},
        {"End", "      ", {tecla::end, '7'}, tecla::tab, "     7"},
        {"a blank field is a number", "      ", {tecla::esc}, tecla::esc, "      "},
        {"an exponent digit too many keeps the user in",
         "1E23  ",
         {tecla::esc, tecla::del, tecla::esc},
         tecla::esc,
         "1E2   "},
        {"the position goes where the text went wrong",
         "1..5  ",
         {tecla::tab, '0', tecla::tab},
         tecla::tab,
         "1.05  "},
        {"ending early is wrong at the last column",
         "12345.",
         {tecla::tab, '0'},
         tecla::tab,
         "123450"},
        {"insert mode", "123   ", {tecla::ins, '9', tecla::ins, tecla::tab}, tecla::tab, "9123  "},
        {"E and signs", "      ", {'2', 'E', '-', '3', tecla::tab}, tecla::tab, "2E-3  "},
        // A Brazilian keyboard's decimal comma means the point: 0,75 is 0.75, not 75.
        {"a comma is the decimal point",
         "      ",
         {'0', ',', '7', '5', tecla::tab},
         tecla::tab,
         "0.75  "},
        {"a second comma is a second point",
         "      ",
         {'1', ',', '5', ',', tecla::tab, tecla::del, tecla::tab},
         tecla::tab,
         "1.5   "},
    };
    for (const CasoNumeroEditor& c : casos) {
        escreverCampo(s, 2, c.inicial);
        s.telas.ultimaTeclaSaida = 0;
        s.telas.modoInsercao = false;
        for (int k : c.teclas) a.p.teclar(k, a.p.agora());
        EXPECT_EQ(editarNumero(s, 2), c.resultado) << c.nome;
        EXPECT_EQ(campo(2), c.final) << c.nome;
        EXPECT_EQ(a.p.teclasPendentes(), 0u) << c.nome;
    }
}

TEST_F(Editor, NumeroInvalidoNaoDeixaSair) {
    escreverCampo(s, 2, "1E23");
    a.p.teclar({tecla::esc, tecla::tab, tecla::cima});
    EXPECT_EQ(a.rodar([&] { editarNumero(s, 2); }), plataforma::codigoRoteiroEsgotado);
    // The cursor stands on the second exponent digit.
    EXPECT_EQ(a.atributo(8, 3), 0xAF);
}

// Every refusal to leave rings the bell once, so that a field that cannot be left is felt;
// a field that is left rings nothing.
TEST_F(Editor, NumeroRecusadoTocaACampainha) {
    escreverCampo(s, 2, "25 10");
    a.p.teclar({tecla::tab, tecla::esc, tecla::cima});
    EXPECT_EQ(a.rodar([&] { editarNumero(s, 2); }), plataforma::codigoRoteiroEsgotado);
    EXPECT_EQ(a.p.campainhas(), 3);
    // Typing past the end is a refusal too.
    escreverCampo(s, 2, "");
    a.p.teclar({'1', ' ', '2', '3', '4', '5'});
    EXPECT_EQ(a.rodar([&] { editarNumero(s, 2); }), plataforma::codigoRoteiroEsgotado);
    EXPECT_EQ(a.p.campainhas(), 4);
    a.p.teclar({tecla::home, tecla::direita, tecla::del, tecla::tab});
    EXPECT_EQ(editarNumero(s, 2), tecla::tab);
    EXPECT_EQ(campo(2), "12345 ");
    EXPECT_EQ(a.p.campainhas(), 4);
}

TEST_F(Editor, ComutarSimNao) {
    bool chaves[6] = {};
    a.p.teclar({'x', tecla::enter});
    EXPECT_EQ(comutarSimNao(s, 6, chaves, tecla::enter), tecla::tab);
    EXPECT_TRUE(chaves[5]);
    EXPECT_EQ(a.tela(30, 2, 3), "SIM");
    EXPECT_EQ(a.atributo(30, 2), 15); // written in the '^' colour, not put back
    a.p.teclar({tecla::enter});
    comutarSimNao(s, 6, chaves, tecla::enter);
    EXPECT_FALSE(chaves[5]);
    EXPECT_EQ(a.tela(30, 2, 3), "NAO");

    pintarAtributo(s, 2, 30, 32, 0x1E);
    for (int k : {tecla::cima, tecla::esquerda, tecla::backspace, tecla::baixo, tecla::direita,
                  tecla::esc}) {
        a.p.teclar({k});
        EXPECT_EQ(comutarSimNao(s, 6, chaves, tecla::enter), k);
        EXPECT_EQ(a.atributo(31, 2), 0x1E) << "attributes put back after " << k;
        EXPECT_FALSE(chaves[5]);
    }
}

TEST_F(Editor, ComutarSimNaoMostraOCampoEm47) {
    bool chaves[6] = {};
    EXPECT_EQ(a.rodar([&] { comutarSimNao(s, 6, chaves, tecla::enter); }),
              plataforma::codigoRoteiroEsgotado);
    for (int c = 30; c <= 32; ++c) {
        EXPECT_EQ(a.atributo(c, 2), 47);
        EXPECT_EQ(a.atributoEspelho(c, 2), 47);
    }
}

TEST_F(Editor, PintarAtributo) {
    pintarAtributo(s, 7, 78, 83, 0x4E); // cut at column 80
    for (int c = 78; c <= 80; ++c) {
        EXPECT_EQ(a.atributo(c, 7), 0x4E);
        EXPECT_EQ(a.atributoEspelho(c, 7), 0x4E);
    }
    EXPECT_EQ(a.atributo(1, 8), 10);
}

// ---- Form input loops ---------------------------------------------------------------------

class Formulario : public ::testing::Test {
protected:
    void carregarCampos(std::initializer_list<Campo> campos) {
        Biblioteca b;
        b.tela().campos();
        for (const Campo& c : campos)
            b.campo(static_cast<char>(c.tipo), c.coluna, c.linha, c.comprimento);
        a.carregar(b.fim());
        mostrarTela(s, 1);
    }
    Ambiente a;
    ContextoTelas& s = a.s;
};

TEST_F(Formulario, TabNoUltimoEditavelPassaPeloCampoDeSaidaEVoltaAoPrimeiro) {
    carregarCampos({{'$', 1, 1, 3}, {'$', 1, 2, 3}, {'@', 1, 3, 3}});
    int f = 2;
    a.p.teclar({tecla::tab, 'A', tecla::esc});
    EXPECT_EQ(editarCampos(s, f, conjunto({tecla::esc})), tecla::esc);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(a.tela(1, 1, 3), "A  ");
    EXPECT_EQ(s.telas.ultimaTeclaSaida, tecla::esc);
    EXPECT_TRUE(s.telas.teclasSaida.test(tecla::shiftTab));
    EXPECT_TRUE(s.telas.teclasSaida.test(tecla::esc));
}

TEST_F(Formulario, BaixoNoUltimoVoltaAoPrimeiroCimaNoTopoFica) {
    carregarCampos({{'$', 1, 1, 3}, {'#', 1, 2, 3}});
    int f = 2;
    a.p.teclar({tecla::baixo, tecla::f1});
    EXPECT_EQ(editarCampos(s, f, conjunto({tecla::f1})), tecla::f1);
    EXPECT_EQ(f, 1);
    a.p.teclar({tecla::cima, tecla::f1});
    EXPECT_EQ(editarCampos(s, f, conjunto({tecla::f1})), tecla::f1);
    EXPECT_EQ(f, 1);
}

TEST_F(Formulario, TeclaDeSaidaQueMoveSoTerminaOndeNaoMove) {
    carregarCampos({{'$', 1, 1, 3}, {'$', 1, 2, 3}, {'$', 1, 3, 3}});
    int f = 1;
    a.p.teclar({tecla::baixo, tecla::baixo, tecla::esc});
    EXPECT_EQ(editarCampos(s, f, conjunto({tecla::esc})), tecla::esc);
    EXPECT_EQ(f, 3);
    f = 1;
    a.p.teclar({tecla::tab, tecla::tab, tecla::tab});
    EXPECT_EQ(editarCampos(s, f, conjunto({tecla::tab})), tecla::tab);
    EXPECT_EQ(f, 3);
}

TEST_F(Formulario, VoltarParaOCampoAnteriorComecaNoFim) {
    carregarCampos({{'$', 1, 1, 3}, {'$', 1, 2, 3}});
    int f = 2;
    a.p.teclar({tecla::backspace, 'Z', tecla::esc});
    editarCampos(s, f, conjunto({tecla::esc}));
    EXPECT_EQ(a.tela(1, 1, 3), "  Z");
}

TEST_F(Formulario, SemCamposEditaveisSoEsperaSaida) {
    carregarCampos({{'@', 1, 1, 3}, {'^', 1, 2, 3}});
    int f = 1;
    a.p.teclar({'a', tecla::tab, tecla::esc});
    EXPECT_EQ(editarCampos(s, f, conjunto({tecla::esc})), tecla::esc);
    carregarCampos({});
    a.p.teclar({tecla::f1});
    EXPECT_EQ(editarCampos(s, f, conjunto({tecla::f1})), tecla::f1);
}

TEST_F(Formulario, SimNaoComoNaConfiguracao) {
    // Three switches, two numbers (fields 4 and 5), a message field.
    carregarCampos({{'^', 40, 2, 3},
                    {'^', 40, 3, 3},
                    {'^', 40, 4, 3},
                    {'#', 40, 5, 4},
                    {'#', 40, 6, 4},
                    {'&', 1, 25, 80}});
    std::array<bool, 6> chaves{};
    a.p.teclar({tecla::enter,               // flips 1, stays
                tecla::tab,                 // stays on a switch
                tecla::baixo, tecla::enter, // 2 on
                tecla::baixo, tecla::baixo, // 3, then 4
                '7', tecla::tab,            // 4 -> 5
                '8', tecla::tab,            // 5 -> 6, passed over, back to 1
                tecla::enter,               // 1 off
                tecla::esc});
    EXPECT_EQ(editarCamposSimNao(s, 1, conjunto({tecla::esc, tecla::f1}), chaves, tecla::enter),
              tecla::esc);
    EXPECT_FALSE(chaves[0]);
    EXPECT_TRUE(chaves[1]);
    EXPECT_FALSE(chaves[2]);
    EXPECT_EQ(a.tela(40, 2, 3), "NAO");
    EXPECT_EQ(a.tela(40, 3, 3), "SIM");
    EXPECT_EQ(a.tela(40, 5, 4), "7   ");
    EXPECT_EQ(a.tela(40, 6, 4), "8   ");
    EXPECT_EQ(a.p.teclasPendentes(), 0u);
}

TEST_F(Formulario, SimNaoNoUltimoCampoVoltaAoPrimeiro) {
    carregarCampos({{'^', 40, 2, 3}, {'^', 40, 3, 3}});
    std::array<bool, 2> chaves{};
    a.p.teclar({tecla::enter, tecla::enter, tecla::esc});
    editarCamposSimNao(s, 2, conjunto({tecla::esc}), chaves, tecla::enter);
    // The toggle on the last switch wraps to the first, whose switch the next Enter flips.
    EXPECT_TRUE(chaves[0]);
    EXPECT_TRUE(chaves[1]);
}

TEST_F(Formulario, Bloqueados) {
    carregarCampos({{'$', 1, 1, 3}, {'$', 1, 2, 3}, {'$', 1, 3, 3}, {'@', 1, 4, 3}});
    int f = 1;
    a.p.teclar({'A', tecla::tab});
    EXPECT_EQ(editarCamposBloqueados(s, f, conjunto({tecla::esc}), conjunto({2})), 0);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(s.telas.ultimaTeclaSaida, 0);
    // Input that starts on a locked field ends at once.
    EXPECT_EQ(editarCamposBloqueados(s, f, conjunto({tecla::esc}), conjunto({2})), 0);
    EXPECT_EQ(a.p.teclasPendentes(), 0u);
    // A locked output field is passed over.
    f = 3;
    a.p.teclar({tecla::tab, tecla::esc});
    EXPECT_EQ(editarCamposBloqueados(s, f, conjunto({tecla::esc}), conjunto({4})), tecla::esc);
    EXPECT_EQ(f, 1);
    // A locked last field sets the field to 1.
    carregarCampos({{'$', 1, 1, 3}, {'$', 1, 2, 3}});
    f = 2;
    EXPECT_EQ(editarCamposBloqueados(s, f, conjunto({tecla::esc}), conjunto({2})), 0);
    EXPECT_EQ(f, 1);
}

} // namespace
} // namespace korventa::teste
