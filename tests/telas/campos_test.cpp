// Fields by number, messages and the keyboard layer.
#include "ambiente_telas.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace korventa::teste {
namespace {

Real48 real(const char* t) {
    Real48 r;
    EXPECT_TRUE(Real48::deTexto(t, r)) << t;
    return r;
}

class Campos : public ::testing::Test {
protected:
    void SetUp() override {
        a.carregar(Biblioteca()
                       .tela()
                       .campos()
                       .campo('#', 1, 1, 3)   // 1
                       .campo('@', 1, 2, 2)   // 2
                       .campo('}', 1, 3, 5)   // 3
                       .campo('$', 1, 4, 4)   // 4
                       .campo('&', 1, 5, 20)  // 5
                       .campo('^', 1, 6, 3)   // 6
                       .campo('!', 1, 7, 12)  // 7
                       .campo(';', 1, 8, 10)  // 8
                       .campo('{', 1, 9, 4)   // 9
                       .campo('\\', 1, 10, 6) // 10
                       .fim());
        mostrarTela(s, 1);
    }
    Ambiente a;
    ContextoTelas& s = a.s;
};

TEST_F(Campos, EscreverFormataECorta) {
    struct Caso {
        const char* nome;
        int campo;
        std::function<void()> escrever;
        const char* tela;
    };
    const Caso casos[] = {
        {"byte right-aligned", 1, [&] { escreverCampo(s, 1, std::uint8_t{7}); }, "  7"},
        {"over-long word loses its last digits", 2,
         [&] { escreverCampo(s, 2, std::uint16_t{567}); }, "56"},
        {"negative integer", 3, [&] { escreverCampo(s, 3, std::int16_t{-42}); }, "  -42"},
        {"smallest integer", 7, [&] { escreverCampo(s, 7, std::int16_t{-32768}); }, "      -32768"},
        {"real with decimals", 7, [&] { escreverCampo(s, 7, real("2.5"), 2); }, "        2.50"},
        {"real without decimals", 3, [&] { escreverCampo(s, 3, real("3.25"), 0); }, "    3"},
        {"real cut at the field", 2, [&] { escreverCampo(s, 2, real("123.456"), 3); }, "12"},
        {"text cut to the field", 4, [&] { escreverCampo(s, 4, "ABCDEFGHIJ"); }, "ABCD"},
        {"short text padded", 8, [&] { escreverCampo(s, 8, "OK"); }, "OK        "},
        {"switch as text", 6, [&] { escreverCampo(s, 6, "SIM"); }, "SIM"},
        {"empty text blanks", 4, [&] { escreverCampo(s, 4, ""); }, "    "},
    };
    for (const Caso& c : casos) {
        escreverCampo(s, c.campo, "XXXXXXXXXXXXXXXXXXXXXXX");
        c.escrever();
        const Campo& f = s.telas.tabelaCampos.campos[c.campo];
        EXPECT_EQ(a.tela(f.coluna, f.linha, f.comprimento), c.tela) << c.nome;
        EXPECT_EQ(a.espelho(f.coluna, f.linha, f.comprimento), c.tela) << c.nome;
    }
}

TEST_F(Campos, CorDaEscritaPorTipoOuEntrada12) {
    for (int e = 1; e <= 4; ++e) s.cores[e] = static_cast<std::uint8_t>(0x20 + e);
    s.cores[TabelaCores::opcao] = 0x29;
    const std::pair<int, std::uint8_t> esperadas[] = {{1, 0x23}, {2, 0x21}, {3, 0x22}, {4, 0x23},
                                                      {5, 0x22}, {6, 0x29}, {7, 0x24}, {8, 0x21},
                                                      {9, 0x23}, {10, 0x24}};
    for (auto [n, cor] : esperadas) {
        escreverCampo(s, n, "1");
        const Campo& f = s.telas.tabelaCampos.campos[n];
        EXPECT_EQ(a.atributo(f.coluna, f.linha), cor) << n;
        EXPECT_EQ(a.atributo(f.coluna + 1, f.linha), cor) << n;
    }
    s.cores[TabelaCores::escritaCampo] = 0x5A;
    escreverCampo(s, 4, "1");
    EXPECT_EQ(a.atributo(1, 4), 0x5A);
    // Blanking by number does not take entry 12.
    ConjuntoCampos c;
    c.set(4);
    limparCampos(s, c);
    EXPECT_EQ(a.atributo(1, 4), 0x23);
}

TEST_F(Campos, CampoInexistenteAvisaEEsperaUmaTecla) {
    a.p.teclar({'q'});
    escreverCampo(s, 11, "X");
    EXPECT_EQ(a.tela(1, 1, 43), " Tentativa de Escrita em campo Inexistente ");
    EXPECT_EQ(a.p.teclasPendentes(), 1u); // left unread
    EXPECT_EQ(a.p.consoleLinha(), 2);     // a line end followed
    std::string t = "velho";
    EXPECT_EQ(lerCampo(s, 0, t, true), leituraNaoAceitavel);
    EXPECT_EQ(t, "velho");
    EXPECT_EQ(a.tela(1, 2, 43), " Tentativa de Leitura em campo Inexistente ");
    EXPECT_EQ(a.p.consoleColuna(), 44);
    EXPECT_EQ(lerTecla(s), 'q');
    // Without a key the write waits.
    EXPECT_EQ(a.rodar([&] { escreverCampo(s, 0, std::int16_t{1}); }),
              plataforma::codigoRoteiroEsgotado);
}

struct CasoLeitura {
    const char* celulas;
    int codigo; // -1, -2, -3 or 1..10 (Real48)
    int status;
    double valor;
};

void PrintTo(const CasoLeitura& c, std::ostream* os) {
    *os << '"' << c.celulas << "\" code " << c.codigo;
}

class LeituraNumero : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(LeituraNumero, StatusEValor) {
    const CasoLeitura& c = GetParam();
    Ambiente a;
    a.carregar(Biblioteca().tela().campos().campo('#', 1, 1, 12).fim());
    mostrarTela(a.s, 1);
    escreverCampo(a.s, 1, c.celulas);
    const double antes = 99;
    double lido = antes;
    int status = 0;
    switch (c.codigo) {
    case -1: {
        std::int16_t v = 99;
        status = lerCampo(a.s, 1, v, false);
        lido = v;
        break;
    }
    case -2: {
        std::uint8_t v = 99;
        status = lerCampo(a.s, 1, v, false);
        lido = v;
        break;
    }
    case -3: {
        std::uint16_t v = 99;
        status = lerCampo(a.s, 1, v, false);
        lido = v;
        break;
    }
    default: {
        Real48 v = Real48::deInteiro(99);
        status = lerCampo(a.s, 1, v, false);
        lido = v.paraDouble();
        break;
    }
    }
    EXPECT_EQ(status, c.status) << '"' << c.celulas << "\" code " << c.codigo;
    EXPECT_DOUBLE_EQ(lido, c.status == leituraEfetuada ? c.valor : antes)
        << '"' << c.celulas << "\" code " << c.codigo;
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, LeituraNumero,
    ::testing::Values(CasoLeitura{"  12 AB", -2, 3, 12}, CasoLeitura{"2.5", -2, 1, 0},
                      CasoLeitura{"2.5", 2, 3, 2.5}, CasoLeitura{"-3", 3, 1, 0},
                      CasoLeitura{"-3", -1, 3, -3}, CasoLeitura{"-3", -3, 1, 0},
                      CasoLeitura{"-3", -2, 1, 0}, CasoLeitura{"", -1, 2, 0},
                      CasoLeitura{"", 5, 2, 0}, CasoLeitura{"2.999999999", -1, 1, 0},
                      CasoLeitura{"3.000000001", -1, 3, 3}, CasoLeitura{"-3.000000001", -1, 3, -3},
                      CasoLeitura{"32767", -1, 3, 32767}, CasoLeitura{"32768", -1, 1, 0},
                      CasoLeitura{"-32768", -1, 3, -32768}, CasoLeitura{"255", -2, 3, 255},
                      CasoLeitura{"256", -2, 1, 0}, CasoLeitura{"65535", -3, 3, 65535},
                      CasoLeitura{"65536", -3, 1, 0}, CasoLeitura{"1E3", -1, 3, 1000},
                      CasoLeitura{"1E9", -1, 1, 0}, CasoLeitura{"1E12", 1, 3, 1e12},
                      CasoLeitura{"ABC", -1, 1, 0}, CasoLeitura{"ABC", 1, 1, 0},
                      CasoLeitura{"0", 10, 3, 0}, CasoLeitura{"+7", -3, 3, 7},
                      CasoLeitura{"  0.5 x", 1, 3, 0.5}));

TEST_F(Campos, LimparSeBranco) {
    std::int16_t i = 5;
    std::uint8_t b = 5;
    std::uint16_t w = 5;
    Real48 r = Real48::deInteiro(5);
    std::string t = "abc";
    TextoCurto<10> curto("abc");
    EXPECT_EQ(lerCampo(s, 1, i, false), leituraBranco);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(lerCampo(s, 1, i, true), leituraBranco);
    EXPECT_EQ(lerCampo(s, 1, b, true), leituraBranco);
    EXPECT_EQ(lerCampo(s, 1, w, true), leituraBranco);
    EXPECT_EQ(lerCampo(s, 1, r, true), leituraBranco);
    EXPECT_EQ(lerCampo(s, 4, t, true), leituraBranco);
    EXPECT_EQ(lerCampo(s, 4, curto, true), leituraBranco);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(r.zero());
    EXPECT_EQ(t, "");
    EXPECT_EQ(curto.comprimento, 0);
    EXPECT_EQ(curto.caracteres[0], 0);
    EXPECT_EQ(curto.caracteres[1], 'b'); // only the first two bytes
}

TEST_F(Campos, LerTexto) {
    std::string t;
    escreverCampo(s, 5, "ABC");
    EXPECT_EQ(lerCampo(s, 5, t, false), leituraEfetuada);
    EXPECT_EQ(t, "ABC" + std::string(17, ' '));
    // A short string receives the field cut to its room.
    TextoCurto<8> curto;
    EXPECT_EQ(lerCampo(s, 5, curto, false), leituraEfetuada);
    EXPECT_EQ(curto.vista(), "ABC     ");
    // A hidden-text field reads like any text.
    escreverCampo(s, 9, "segr");
    EXPECT_EQ(lerCampo(s, 9, t, false), leituraEfetuada);
    EXPECT_EQ(t, "segr");
    // A switch that holds something is not a value; numbers and texts do not mix.
    escreverCampo(s, 6, "SIM");
    t = "x";
    EXPECT_EQ(lerCampo(s, 6, t, true), leituraNaoAceitavel);
    EXPECT_EQ(t, "x");
    std::int16_t i = 3;
    EXPECT_EQ(lerCampo(s, 5, i, true), leituraNaoAceitavel);
    escreverCampo(s, 1, std::uint8_t{12});
    EXPECT_EQ(lerCampo(s, 1, t, true), leituraNaoAceitavel);
    EXPECT_EQ(i, 3);
}

TEST_F(Campos, ExibirMensagemCentraNoCampo) {
    struct Caso {
        const char* texto;
        const char* tela;
    };
    const Caso casos[] = {
        {"ABCD", "   ABCD   "},         {"ABC", "   ABC    "}, // the odd blank goes right
        {"ABCDEFGHIJKL", "ABCDEFGHIJ"}, {"ABCDEFGHIJ", "ABCDEFGHIJ"}, {"", "          "},
        {"ABCDEFGHI", "ABCDEFGHI "},
    };
    for (const Caso& c : casos) {
        exibirMensagem(s, 8, c.texto);
        EXPECT_EQ(a.tela(1, 8, 10), c.tela) << c.texto;
        EXPECT_EQ(a.espelho(1, 8, 10), c.tela) << c.texto;
        for (int col = 1; col <= 10; ++col) EXPECT_EQ(a.atributo(col, 8), 47);
        EXPECT_EQ(a.atributo(11, 8), 10);
    }
    exibirMensagem(s, 5, mensagem(38));
    EXPECT_EQ(a.tela(1, 5, 20), "   IMPRIMINDO ...   ");
    // A field that is not there shows nothing.
    exibirMensagem(s, 11, "X");
    exibirMensagem(s, 0, "X");
    EXPECT_EQ(a.p.textoTela().find('X'), std::string::npos);
}

TEST_F(Campos, LimparCamposSoOsDoConjunto) {
    for (int n : {1, 4, 5, 8}) escreverCampo(s, n, "99");
    ConjuntoCampos c;
    c.set(4);
    c.set(5);
    c.set(200);
    limparCampos(s, c);
    EXPECT_EQ(a.tela(1, 1, 3), "99 ");
    EXPECT_EQ(a.tela(1, 4, 4), "    ");
    EXPECT_EQ(a.tela(1, 5, 2), "  ");
    EXPECT_EQ(a.tela(1, 8, 2), "99");
}

TEST_F(Campos, MostrarMensagemCampoComoLegenda) {
    s.cores[TabelaCores::campoSaida2] = 10;
    mostrarMensagemCampo(s, 5, 9);
    EXPECT_EQ(a.tela(1, 5, 20), "NAO EDITADO         ");
    EXPECT_EQ(a.atributo(1, 5), 15);
    EXPECT_EQ(s.cores[TabelaCores::campoSaida2], 10);
    mudarCorSaida(s, 0x1C);
    escreverCampo(s, 3, std::int16_t{1});
    EXPECT_EQ(a.atributo(5, 3), 0x1C);
}

TEST(Mensagens, TabelaVerbatim) {
    for (int n = 1; n <= 39; ++n) {
        EXPECT_FALSE(mensagem(n).empty()) << n;
        EXPECT_LE(mensagem(n).size(), 74u) << n;
        const bool brancoFinal = mensagem(n).back() == ' ';
        EXPECT_EQ(brancoFinal, n == 3 || n == 9 || n == 36) << n;
    }
    EXPECT_EQ(mensagem(0), "");
    EXPECT_EQ(mensagem(40), "");
    EXPECT_EQ(mensagem(1), "ARQUIVO DE CONFIGURACAO NAO ENCONTRADO");
    EXPECT_EQ(mensagem(3), "ERRO : OPERACAO IMPLICITA - Oper ");
    EXPECT_EQ(mensagem(16),
              "ESC - RETORNAR   F1 - GRAVAR   F2 - VERIFICAR   F3 - COMUTAR   F4 - EDICAO");
    EXPECT_EQ(mensagem(23), "     ESC - RETORNAR          ENTER - SELECIONAR          F1 - GRAVAR");
    EXPECT_EQ(mensagem(36), "ESPACO EM DISCO INSUFICIENTE ");
    EXPECT_EQ(mensagem(39), "ERRO DE IMPRESSAO");
}

// ---- Keyboard -----------------------------------------------------------------------------

TEST(Teclado, CodigosEstendidosEComuns) {
    Ambiente a;
    a.p.teclar({tecla::f10, 'a', tecla::ctrlPgUp, tecla::enter});
    a.p.digitar("\x87"); // a typed character above 127 arrives unchanged
    EXPECT_EQ(lerTecla(a.s), 196);
    EXPECT_EQ(lerTecla(a.s), 'a');
    EXPECT_EQ(testarTecla(a.s), 132);
    EXPECT_EQ(testarTecla(a.s), 13);
    EXPECT_EQ(testarTecla(a.s), 0x87);
    EXPECT_EQ(testarTecla(a.s), 0);
}

TEST(Teclado, LerTeclaEsperaPelaTecla) {
    Ambiente a;
    a.p.teclar('z', 5000);
    EXPECT_EQ(lerTecla(a.s), 'z');
    EXPECT_EQ(a.p.agora(), 5000u);
}

TEST(Teclado, TeclaF10) {
    Ambiente a;
    EXPECT_FALSE(teclaF10(a.s));
    a.p.teclar({'x', tecla::f10, tecla::f9});
    EXPECT_FALSE(teclaF10(a.s)); // the letter is consumed and lost
    EXPECT_EQ(a.p.teclasPendentes(), 2u);
    EXPECT_TRUE(teclaF10(a.s));
    EXPECT_FALSE(teclaF10(a.s));
    EXPECT_EQ(a.p.teclasPendentes(), 0u);
}

TEST(Teclado, LerSimNao) {
    Ambiente a;
    a.p.teclar({'x', tecla::enter, tecla::esc, 's', 'q', 'N', 'S', 'n'});
    EXPECT_EQ(lerSimNao(a.s), 'S');
    EXPECT_EQ(lerSimNao(a.s), 'N');
    EXPECT_EQ(lerSimNao(a.s), 'S');
    EXPECT_EQ(lerSimNao(a.s), 'N');
}

TEST(Teclado, ImpressoraPronta) {
    Ambiente a;
    EXPECT_TRUE(impressoraPronta(a.s));
    a.p.agendarImpressora(0, false);
    EXPECT_FALSE(impressoraPronta(a.s));
}

// A port whose two readings differ: selected on the first, paper out on the second.
class PortaOscilante : public plataforma::PlataformaMemoria {
public:
    std::vector<std::uint8_t> leituras;
    std::uint8_t statusImpressora() override {
        const std::uint8_t v = leituras.front();
        leituras.erase(leituras.begin());
        return v;
    }
};

TEST(Teclado, ImpressoraLeAPortaDuasVezes) {
    struct Caso {
        std::uint8_t primeira, segunda;
        bool pronta;
    };
    const Caso casos[] = {
        {0x10, 0x10, true}, {0x10, 0x30, false}, {0x00, 0x10, false}, {0x30, 0x00, true}};
    for (const Caso& c : casos) {
        PortaOscilante p;
        ContextoTelas s(p);
        p.leituras = {c.primeira, c.segunda};
        EXPECT_EQ(impressoraPronta(s), c.pronta) << int(c.primeira) << " " << int(c.segunda);
        EXPECT_TRUE(p.leituras.empty());
    }
}

} // namespace
} // namespace korventa::teste
