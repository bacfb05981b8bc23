// The window unit: definition, opening, closing, stacking, moving, and its error screen.
#include "ambiente_telas.hpp"
#include "casos_nomeados.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace korventa::teste {
namespace {

using plataforma::Celula;

// Screen 1: a full screen with a text field. Screen 2: a window "NOME:" with a 10-cell text
// field. Screen 3: a window with a number and a text field. Screen 4: text only. Screen 5: a
// window 20 rows high. Screens 6 to 25: empty windows with one field each.
std::vector<std::uint8_t> bibliotecaJanelas() {
    Biblioteca b;
    b.tela()
        .ir(1, 1)
        .texto("TELA PRINCIPAL")
        .ir(1, 7)
        .texto("LINHA SETE.....................")
        .campos();
    b.campo('$', 20, 3, 10);
    b.tela().ir(2, 2).texto("NOME:").campos().campo('$', 8, 2, 10);
    b.tela().ir(1, 1).texto("QT D").campos().campo('#', 5, 1, 4).campo('$', 5, 2, 4);
    b.tela().ir(3, 2).texto("SO TEXTO").ir(5, 4).texto("X").campos();
    b.tela().ir(1, 2).texto("FIM").campos().campo('$', 1, 20, 5);
    for (int i = 6; i <= 25; ++i) b.tela().campos().campo('$', 1, 1, 2);
    return b.fim();
}

class Janelas : public ::testing::Test {
protected:
    void SetUp() override {
        a.carregar(bibliotecaJanelas());
        mostrarTela(s, 1);
    }
    Ambiente a;
    ContextoTelas& s = a.s;
};

TEST_F(Janelas, DefinirCalculaAExtensaoEAbrirMostraAJanela) {
    DEFINIR(s, 2, 5, 10, true);
    const Janela& j = s.telas.tabelaJanelas.janelas[1];
    EXPECT_EQ(j.topo, 5);
    EXPECT_EQ(j.esquerda, 10);
    EXPECT_EQ(j.base, 6);     // 5 - 1 + the field's row 2
    EXPECT_EQ(j.direita, 26); // 10 - 1 + 8 + 10 - 1
    EXPECT_EQ(j.figura.size(), 2u * 17u);
    EXPECT_EQ(s.telas.janelaAtiva, 0);
    a.p.mostrarCursor(true);

    ABRIR(s, 2);
    EXPECT_EQ(s.telas.janelaAtiva, 1);
    EXPECT_FALSE(a.p.cursorVisivel());
    EXPECT_EQ(a.tela(10, 6, 17), " NOME:           ");
    EXPECT_EQ(a.espelho(10, 6, 17), " NOME:           ");
    EXPECT_EQ(a.tela(10, 5, 17), std::string(17, ' ')); // the window's own blank row
    EXPECT_EQ(a.tela(1, 7, 10), "LINHA SETE");          // below it, untouched
    EXPECT_EQ(a.tela(27, 6, 1), " ");
    ASSERT_EQ(s.telas.tabelaCampos.quantidade, 1);
    EXPECT_EQ(s.telas.tabelaCampos.campos[1].coluna, 17);
    EXPECT_EQ(s.telas.tabelaCampos.campos[1].linha, 6);
}

TEST_F(Janelas, TextoDigitadoSobreviveAoFecharEReabrir) {
    DEFINIR(s, 2, 6, 5, true);
    ABRIR(s, 2);
    int f = 1;
    a.p.teclar({'J', 'O', 'A', 'O', tecla::esc});
    editarCampos(s, f, conjunto({tecla::esc}));
    EXPECT_EQ(a.tela(12, 7, 4), "JOAO");
    FECHAR(s, 2);
    // The area beneath is back, and with it the full screen's fields.
    EXPECT_EQ(a.tela(1, 7, 31), "LINHA SETE.....................");
    EXPECT_EQ(s.telas.janelaAtiva, 0);
    ASSERT_EQ(s.telas.tabelaCampos.quantidade, 1);
    EXPECT_EQ(s.telas.tabelaCampos.campos[1].coluna, 20);
    ABRIR(s, 2);
    EXPECT_EQ(a.tela(12, 7, 4), "JOAO");
    TextoCurto<10> nome;
    EXPECT_EQ(lerCampo(s, 1, nome, false), leituraEfetuada);
    EXPECT_EQ(nome.vista(), "JOAO      ");
}

TEST_F(Janelas, DuasJanelasEmpilhadas) {
    DEFINIR(s, 2, 5, 10, true);
    DEFINIR(s, 3, 6, 20, true); // overlaps window 2's field
    ABRIR(s, 2);
    escreverCampo(s, 1, "ABCDEFGHIJ");
    ABRIR(s, 3);
    EXPECT_EQ(s.telas.janelaAtiva, 2);
    EXPECT_EQ(a.tela(20, 6, 8), "QT D    ");
    ASSERT_EQ(s.telas.tabelaCampos.quantidade, 2);
    EXPECT_EQ(s.telas.tabelaCampos.campos[1].coluna, 24);
    escreverCampo(s, 1, std::int16_t{42});
    FECHAR(s, 3);
    // Window 2 shows again under it, and its fields are current with its coordinates.
    EXPECT_EQ(a.tela(17, 6, 10), "ABCDEFGHIJ");
    EXPECT_EQ(s.telas.janelaAtiva, 1);
    ASSERT_EQ(s.telas.tabelaCampos.quantidade, 1);
    EXPECT_EQ(s.telas.tabelaCampos.campos[1].coluna, 17);
    EXPECT_EQ(s.telas.tabelaCampos.campos[1].linha, 6);
    EXPECT_FALSE(a.p.cursorVisivel());
    FECHAR(s, 2);
    EXPECT_EQ(s.telas.tabelaCampos.campos[1].coluna, 20);
    EXPECT_EQ(a.tela(17, 6, 10), "          ");
    // Window 3 keeps what was typed into it.
    ABRIR(s, 3);
    EXPECT_EQ(a.tela(24, 6, 4), "  42");
}

TEST_F(Janelas, MostrarTelaFechaTodas) {
    DEFINIR(s, 2, 5, 10, true);
    DEFINIR(s, 3, 6, 20, true);
    ABRIR(s, 2);
    ABRIR(s, 3);
    mostrarTela(s, 1);
    EXPECT_EQ(s.telas.janelaAtiva, 0);
    EXPECT_EQ(s.telas.tabelaJanelas.janelas[1].anterior, 0);
    EXPECT_EQ(s.telas.tabelaJanelas.janelas[2].anterior, 0);
    ABRIR(s, 2); // closed, so it opens again without error
    EXPECT_EQ(s.telas.janelaAtiva, 1);
}

TEST_F(Janelas, CarregarBibliotecaApagaAsJanelas) {
    DEFINIR(s, 2, 5, 10, true);
    DEFINIR(s, 3, 6, 20, true);
    ABRIR(s, 2);
    a.carregar(bibliotecaJanelas());
    EXPECT_EQ(s.telas.tabelaJanelas.quantidade, 0);
    EXPECT_EQ(s.telas.janelaAtiva, 0);
}

TEST_F(Janelas, JanelaSoDeTextoTemAExtensaoDoTexto) {
    DEFINIR(s, 4, 10, 30, true);
    const Janela& j = s.telas.tabelaJanelas.janelas[1];
    EXPECT_EQ(j.base, 13);    // "X" on the window's row 4
    EXPECT_EQ(j.direita, 39); // "SO TEXTO" ends at the window's column 10
    EXPECT_EQ(j.quantidadeCampos, 0);
    ABRIR(s, 4);
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 0);
    FECHAR(s, 4);
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 1);
}

TEST_F(Janelas, CoresDaJanela) {
    s.cores[TabelaCores::fundo] = 0x17;
    s.cores[TabelaCores::texto] = 0x1E;
    s.cores[TabelaCores::campoEntrada1] = 0x30;
    DEFINIR(s, 3, 10, 10, true);
    s.cores[TabelaCores::fundo] = 0x00; // the colours are taken when the window is defined
    ABRIR(s, 3);
    EXPECT_EQ(a.p.lerCelula(10, 10), (Celula{'Q', 0x1E}));
    EXPECT_EQ(a.p.lerCelula(12, 10), (Celula{' ', 0x17})); // a plain blank: background
    EXPECT_EQ(a.p.lerCelula(13, 10), (Celula{'D', 0x1E}));
    EXPECT_EQ(a.atributo(14, 10), 0x30); // '#' field: entry 3
    EXPECT_EQ(a.atributo(14, 11), 0x30); // '$' field
}

TEST_F(Janelas, JanelaQueNaoGuardaOFundoFicaNaTela) {
    DEFINIR(s, 2, 6, 1, false);
    ABRIR(s, 2);
    FECHAR(s, 2);
    EXPECT_EQ(a.tela(1, 7, 7), " NOME: ");
    EXPECT_EQ(s.telas.janelaAtiva, 0);
}

TEST_F(Janelas, Reposicionar) {
    DEFINIR(s, 2, 6, 1, true);
    ABRIR(s, 2);
    escreverCampo(s, 1, "ZZ");
    REPOSICIONAR(s, 2, 10, 30);
    EXPECT_EQ(a.tela(1, 7, 10), "LINHA SETE"); // the old place shows what was beneath
    EXPECT_EQ(a.tela(30, 11, 9), " NOME: ZZ");
    EXPECT_EQ(s.telas.tabelaCampos.campos[1].coluna, 37);
    EXPECT_EQ(s.telas.tabelaCampos.campos[1].linha, 11);
    const Janela& j = s.telas.tabelaJanelas.janelas[1];
    EXPECT_EQ(j.base, 11);
    EXPECT_EQ(j.direita, 46);
    escreverCampo(s, 1, "YY");
    FECHAR(s, 2);
    EXPECT_EQ(a.tela(30, 11, 9), "         ");
    ABRIR(s, 2);
    EXPECT_EQ(a.tela(30, 11, 9), " NOME: YY");
}

TEST_F(Janelas, DeletarJanelaAbertaATiraDaCadeia) {
    DEFINIR(s, 2, 5, 10, true);
    DEFINIR(s, 3, 6, 20, true);
    DEFINIR(s, 6, 1, 1, true);
    ABRIR(s, 3);
    ABRIR(s, 6);
    DELETAR(s, 2); // slots close up: 3 and 6 move down
    EXPECT_EQ(s.telas.janelaAtiva, 2);
    EXPECT_EQ(s.telas.tabelaJanelas.janelas[2].anterior, 1);
    DELETAR(s, 3); // open beneath the active window
    EXPECT_EQ(s.telas.janelaAtiva, 1);
    EXPECT_EQ(s.telas.tabelaJanelas.janelas[1].anterior, 0);
    FECHAR(s, 6);
    EXPECT_EQ(s.telas.janelaAtiva, 0);
    fecharJanelas(s);
    deletarJanelas(s);
    EXPECT_EQ(s.telas.tabelaJanelas.quantidade, 0);
}

TEST_F(Janelas, AjustarCursor) {
    ajustarCursor(s, 1);
    EXPECT_TRUE(a.p.cursorVisivel());
    ajustarCursor(s, 2);
    EXPECT_FALSE(a.p.cursorVisivel());
    ajustarCursor(s, 3);
    EXPECT_FALSE(a.p.cursorVisivel());
}

// ---- The error screen -------------------------------------------------------------------

struct CasoErro {
    const char* nome;
    std::function<void(ContextoTelas&, plataforma::PlataformaMemoria&)> uso;
    const char* texto;
};

using teste::PrintTo;

class ErroJanela : public ::testing::TestWithParam<CasoErro> {};

TEST_P(ErroJanela, MostraATelaETerminaComCodigo0) {
    const CasoErro& c = GetParam();
    Ambiente a;
    a.carregar(bibliotecaJanelas());
    mostrarTela(a.s, 1);
    a.p.teclar({'k'});
    EXPECT_EQ(a.rodar([&] { c.uso(a.s, a.p); }), 0) << c.nome;
    EXPECT_EQ(a.p.teclasPendentes(), 1u) << "the key is left unread";
    // The frame.
    EXPECT_EQ(a.p.lerCelula(10, 10), (Celula{0xDA, 0x70}));
    EXPECT_EQ(a.p.lerCelula(70, 10), (Celula{0xBF, 0x70}));
    EXPECT_EQ(a.p.lerCelula(10, 17), (Celula{0xC0, 0x70}));
    EXPECT_EQ(a.p.lerCelula(70, 17), (Celula{0xD9, 0x70}));
    for (int col = 11; col <= 69; ++col) {
        EXPECT_EQ(a.p.lerCelula(col, 10), (Celula{0xC4, 0x70}));
        EXPECT_EQ(a.p.lerCelula(col, 17), (Celula{0xC4, 0x70}));
    }
    for (int l = 11; l <= 16; ++l) {
        EXPECT_EQ(a.p.lerCelula(10, l), (Celula{0xB3, 0x70}));
        EXPECT_EQ(a.p.lerCelula(70, l), (Celula{0xB3, 0x70}));
    }
    // The texts, black on light grey.
    EXPECT_EQ(a.tela(11, 11, 20), " ERRO UNIT TELAS6J :");
    EXPECT_EQ(a.atributo(11, 11), 0x70);
    const std::string texto = c.texto;
    const int coluna = 10 + (60 - static_cast<int>(texto.size())) / 2;
    EXPECT_EQ(a.tela(coluna, 13, static_cast<int>(texto.size())), texto) << c.nome;
    if (coluna > 11) {
        EXPECT_EQ(a.tela(coluna - 1, 13, 1), " ");
    }
    EXPECT_EQ(a.atributo(coluna, 13), 0x70);
    EXPECT_EQ(a.atributo(69, 14) & 0xF0, 0x70); // cleared in light grey
    // The last row of the window, white on blue over 58 cells.
    EXPECT_EQ(a.tela(11, 16, 40), "               Qualquer tecla para sair ");
    EXPECT_EQ(a.atributo(11, 16), 0x1F);
    EXPECT_EQ(a.atributo(68, 16), 0x1F);
    EXPECT_EQ(a.atributo(69, 16) & 0xF0, 0x70);
    EXPECT_EQ(a.p.campainhas(), 2);
    EXPECT_TRUE(a.p.cursorVisivel());
}

void definirVinteEUma(ContextoTelas& s) {
    for (int n = 5; n <= 25; ++n) DEFINIR(s, static_cast<std::uint8_t>(n), 1, 1, true);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ErroJanela,
    ::testing::Values(
        CasoErro{"a 21st window", [](ContextoTelas& s, auto&) { definirVinteEUma(s); },
                 "TENTOU DEFINIR , E EXCEDEU LIMITE JANELAS !"},
        CasoErro{"no memory to define",
                 [](ContextoTelas& s, plataforma::PlataformaMemoria& p) {
                     p.definirMemoriaLivre(33);
                     DEFINIR(s, 2, 1, 1, true);
                 },
                 "TENTOU DEFINIR , E FALTOU MEMORIA !"},
        CasoErro{"no memory to open",
                 [](ContextoTelas& s, plataforma::PlataformaMemoria& p) {
                     DEFINIR(s, 2, 1, 1, true);
                     p.definirMemoriaLivre(3999);
                     ABRIR(s, 2);
                 },
                 "TENTOU ABRIR , E FALTOU MEMORIA !"},
        CasoErro{"opening an undefined window", [](ContextoTelas& s, auto&) { ABRIR(s, 9); },
                 "TENTOU ABRIR JANELA NAO DEFINIDA !"},
        CasoErro{"closing an undefined window", [](ContextoTelas& s, auto&) { FECHAR(s, 9); },
                 "TENTOU FECHAR JANELA NAO DEFINIDA !"},
        CasoErro{"deleting an undefined window", [](ContextoTelas& s, auto&) { DELETAR(s, 9); },
                 "TENTOU DELETAR JANELA NAO DEFINIDA !"},
        CasoErro{"moving an undefined window",
                 [](ContextoTelas& s, auto&) { REPOSICIONAR(s, 9, 1, 1); },
                 "TENTOU REPOSICIONAR JANELA NAO DEFINIDA !"},
        CasoErro{"defining twice",
                 [](ContextoTelas& s, auto&) {
                     DEFINIR(s, 2, 1, 1, true);
                     DEFINIR(s, 2, 3, 3, true);
                 },
                 "TENTOU DEFINIR JANELA JA DEFINIDA !"},
        CasoErro{"a window below the display",
                 [](ContextoTelas& s, auto&) { DEFINIR(s, 5, 7, 1, true); },
                 "TENTOU DEFINIR JANELA QUE EXCEDEU LIMITES DO VIDEO !"},
        CasoErro{"a window right of the display",
                 [](ContextoTelas& s, auto&) { DEFINIR(s, 2, 1, 70, true); },
                 "TENTOU DEFINIR JANELA QUE EXCEDEU LIMITES DO VIDEO !"},
        CasoErro{"top row 0", [](ContextoTelas& s, auto&) { DEFINIR(s, 2, 0, 1, true); },
                 "TENTOU DEFINIR JANELA QUE EXCEDEU LIMITES DO VIDEO !"},
        CasoErro{"moving off the display",
                 [](ContextoTelas& s, auto&) {
                     DEFINIR(s, 2, 1, 1, true);
                     ABRIR(s, 2);
                     REPOSICIONAR(s, 2, 1, 65); // 17 columns wide: 65 + 17 > 81
                 },
                 "TENTOU REPOSICIONAR JANELA QUE EXCEDEU LIMITES DO VIDEO !"},
        CasoErro{"moving a closed window",
                 [](ContextoTelas& s, auto&) {
                     DEFINIR(s, 2, 1, 1, true);
                     REPOSICIONAR(s, 2, 3, 3);
                 },
                 "TENTOU REPOSICIONAR JANELA NAO ABERTA !"},
        CasoErro{"a screen the library lacks",
                 [](ContextoTelas& s, auto&) { DEFINIR(s, 26, 1, 1, true); },
                 "TENTOU DEFINIR TELA NAO EXISTENTE !"},
        CasoErro{"screen 0", [](ContextoTelas& s, auto&) { DEFINIR(s, 0, 1, 1, true); },
                 "TENTOU DEFINIR TELA NAO EXISTENTE !"},
        CasoErro{"opening the window beneath",
                 [](ContextoTelas& s, auto&) {
                     DEFINIR(s, 2, 1, 1, true);
                     DEFINIR(s, 3, 10, 10, true);
                     ABRIR(s, 2);
                     ABRIR(s, 3);
                     ABRIR(s, 2);
                 },
                 "TENTOU ABRIR JANELA JA ABERTA !"},
        CasoErro{"opening the active window",
                 [](ContextoTelas& s, auto&) {
                     DEFINIR(s, 2, 1, 1, true);
                     ABRIR(s, 2);
                     ABRIR(s, 2);
                 },
                 "TENTOU ABRIR JANELA JA ATIVA !"},
        CasoErro{"closing the window beneath",
                 [](ContextoTelas& s, auto&) {
                     DEFINIR(s, 2, 1, 1, true);
                     DEFINIR(s, 3, 10, 10, true);
                     ABRIR(s, 2);
                     ABRIR(s, 3);
                     FECHAR(s, 2);
                 },
                 "TENTOU FECHAR JANELA NAO ATIVA !"},
        CasoErro{"closing a closed window",
                 [](ContextoTelas& s, auto&) {
                     DEFINIR(s, 2, 1, 1, true);
                     FECHAR(s, 2);
                 },
                 "TENTOU FECHAR JANELA NAO ATIVA !"}));

TEST(ErroJanelaSemBiblioteca, DefinirNaPartidaSemTelas) {
    // With no library loaded every screen number is missing.
    Ambiente a;
    a.p.teclar({tecla::enter});
    EXPECT_EQ(a.rodar([&] { DEFINIR(a.s, 17, 5, 5, true); }), 0);
    EXPECT_EQ(a.tela(10 + (60 - 35) / 2, 13, 35), "TENTOU DEFINIR TELA NAO EXISTENTE !");
}

TEST(TextosErroJanela, Verbatim) {
    const char* esperados[] = {" , E EXCEDEU LIMITE JANELAS",
                               " , E FALTOU MEMORIA",
                               " JANELA NAO DEFINIDA",
                               " JANELA JA DEFINIDA",
                               " JANELA QUE EXCEDEU LIMITES DO VIDEO",
                               " JANELA NAO ABERTA",
                               " TELA NAO EXISTENTE",
                               " JANELA JA ABERTA",
                               " JANELA JA ATIVA",
                               " JANELA NAO ATIVA"};
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(textoErroJanela(c), esperados[c - 1]);
    EXPECT_EQ(textoErroJanela(0), "");
}

} // namespace
} // namespace korventa::teste
