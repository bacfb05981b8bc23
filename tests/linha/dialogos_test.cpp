// The new-or-open choice and the editor's first screen, over the program's own screens:
// what stays in memory when nothing is chosen, and a year the date fields refuse.
#include "linha/arquivo_linha.hpp"
#include "linha/editor_linha.hpp"
#include "linhas_teste.hpp"

#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "telas/telas.hpp"
#include "telas/video.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace korventa {
namespace {

namespace fs = std::filesystem;

class Dialogo : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(carregarTelas(s, KORVENTA_TELAS_LKD), 19);
        DEFINIR(s, 17, 12, 39, true);
        DEFINIR(s, 18, 13, 14, true);
        DEFINIR(s, 19, 5, 66, true);
        std::string modelo = (fs::temp_directory_path() / "kvd.XXXXXX").string();
        ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
        dir_ = modelo + "/";
        // A line in memory, available, as a previous option left it.
        teste::LinhaTeste l(4);
        s.linha.operacoes = l.linha->operacoes;
        s.linha.numOperacoes = 4;
        s.linha.cabecalho = {1, 2, 95, TextoCurto<25>("ANTES")};
        s.linha.nomeLinha = TextoCurto<8>("ANTIGA");
        s.linhaDisponivel = true;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void arquivo(const std::string& nome, std::size_t bytes) {
        std::ofstream f(dir_ + nome, std::ios::binary);
        f << std::string(bytes, '\0');
    }
    int abrir() {
        int r = -1;
        plataforma::executarRoteiro(p, [&] { r = abrirLinha(s); });
        return r;
    }
    void intacta() {
        EXPECT_EQ(s.linha.numOperacoes, 4);
        EXPECT_EQ(s.linha.operacoes[4].descricao.vista(), "MONTAR");
        EXPECT_EQ(s.linha.cabecalho.usuario.vista(), "ANTES");
        EXPECT_EQ(s.linha.nomeLinha.vista(), "ANTIGA");
        EXPECT_TRUE(s.linha.diretorioLinha.vazio());
        EXPECT_TRUE(s.linhaDisponivel);
    }

    plataforma::PlataformaMemoria p;
    Sistema s{p};
    std::string dir_;
};

TEST_F(Dialogo, EscNoNomeDeixaALinhaComoEstava) {
    p.digitar("OUTRA");
    p.teclar({27});
    EXPECT_EQ(abrir(), nadaEscolhido);
    intacta();
}

TEST_F(Dialogo, NomeIlegivelDaListaENadaEscolhido) {
    arquivo("CURTO.LIN", 10);
    p.digitar(dir_);
    p.teclar({13, 13}); // the directory alone: the list; CURTO, the only name
    EXPECT_EQ(abrir(), nadaEscolhido);
    intacta();
}

TEST_F(Dialogo, EscNaListaENadaEscolhido) {
    arquivo("UMA.LIN", 29);
    p.digitar(dir_);
    p.teclar({13, 27});
    EXPECT_EQ(abrir(), nadaEscolhido);
    intacta();
}

TEST_F(Dialogo, LinhaNovaNaoFicaDisponivel) {
    p.digitar(dir_ + "NO VA.TXT");
    p.teclar({13});
    EXPECT_EQ(abrir(), linhaNova);
    EXPECT_EQ(s.linha.nomeLinha.vista(), "NOVA");
    EXPECT_EQ(s.linha.diretorioLinha.vista(), dir_);
    EXPECT_EQ(s.linha.numOperacoes, 0);
    EXPECT_TRUE(s.linha.operacoes[1].descricao.vazio());
    EXPECT_FALSE(s.linhaDisponivel);
}

TEST_F(Dialogo, LinhaEscolhidaNaListaELida) {
    arquivo("B.LIN", 29);
    arquivo("A.LIN", 29);
    s.resultadoDisponivel = true;
    p.digitar(dir_);
    p.teclar({13, 205, 13}); // the second name: B
    EXPECT_EQ(abrir(), linhaLida);
    EXPECT_EQ(s.linha.nomeLinha.vista(), "B");
    EXPECT_EQ(s.linha.numOperacoes, 0);
    EXPECT_TRUE(s.linhaDisponivel);
    EXPECT_FALSE(s.resultadoDisponivel);
}

// Today in 2024: a new line takes the year 24 as its own, and an operation typed in is
// verified without the date being touched.
TEST_F(Dialogo, DataDeHojeDepoisDe1999) {
    p.definirData({1, 7, 2024});
    obterDataAtual(s);
    p.digitar(dir_ + "NOVA");
    p.teclar({13, 9});
    p.digitar("MONTAR\t100\tP\t1\t\t1\t1.5");
    p.teclar({188}); // F2
    plataforma::executarRoteiro(p, [&] { editarLinha(s); });
    auto texto = [&](int coluna, int linha, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) {
            t += static_cast<char>(p.lerCelula(coluna + i, linha).caractere);
        }
        return t;
    };
    const int linha = campoAtual(s.telas, 2)->linha; // the header's row on the line's screen
    EXPECT_EQ(texto(27, linha, 8), " 1/ 7/24");
    EXPECT_EQ(s.linha.cabecalho.ano, 24);
    EXPECT_EQ(s.linha.numOperacoes, 1);
    for (int c = 27; c <= 34; ++c) EXPECT_EQ(p.lerCelula(c, linha).atributo & 0x80, 0) << c;
    EXPECT_TRUE(anoValido(s.linha.cabecalho.ano));
}

// The windows of a line, each over the screen it opens on: the title of the top edge is
// highlighted from its first letter to its last, and the window stays inside the
// screen's frame, whose right edge (column 80) shows through beside it.
TEST_F(Dialogo, JanelasDentroDaMolduraComTituloInteiro) {
    struct Caso {
        int janela, tela, topo;
        const char* titulo;
    };
    const Caso casos[] = {
        {17, 1, 12, "LINHA DE MONTAGEM"},
        {18, 3, 13, "ARQUIVOS DE LINHA"},
        {19, 3, 5, "PRECEDENTES"},
    };
    for (const Caso& c : casos) {
        mostrarTela(s, c.tela);
        std::vector<plataforma::Celula> moldura;
        for (int l = 1; l <= 25; ++l) moldura.push_back(p.lerCelula(80, l));
        ABRIR(s, static_cast<std::uint8_t>(c.janela));
        std::string linha;
        for (int col = 1; col <= 80; ++col)
            linha += static_cast<char>(p.lerCelula(col, c.topo).caractere);
        const std::size_t i = linha.find(c.titulo);
        ASSERT_NE(i, std::string::npos) << c.janela;
        for (std::size_t k = 0; k < std::string_view(c.titulo).size(); ++k) {
            if (c.titulo[k] == ' ') continue;
            EXPECT_EQ(p.lerCelula(static_cast<int>(i + k) + 1, c.topo).atributo,
                      s.cores[TabelaCores::destaque])
                << "window " << c.janela << ", letter " << k + 1 << " of " << c.titulo;
        }
        for (int l = 1; l <= 25; ++l) {
            EXPECT_EQ(p.lerCelula(80, l), moldura[static_cast<std::size_t>(l - 1)])
                << "window " << c.janela << " covers the frame at row " << l;
        }
        FECHAR(s, static_cast<std::uint8_t>(c.janela));
    }
}

} // namespace
} // namespace korventa
