// The screen library: loading, painting, and what a malformed library does.
#include "ambiente_telas.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace korventa::teste {
namespace {

using plataforma::Celula;

class Pintura : public ::testing::Test {
protected:
    Ambiente a;
    ContextoTelas& s = a.s;
};

TEST_F(Pintura, TextoNormalDestaqueEMovimento) {
    a.carregar(Biblioteca().tela().texto("AB").destaque("CD").ir(10, 3).texto("X").campos().fim());
    mostrarTela(s, 1);
    EXPECT_EQ(a.tela(1, 1, 5), "ABCD ");
    EXPECT_EQ(a.atributo(1, 1), 10);
    EXPECT_EQ(a.atributo(3, 1), 15);
    EXPECT_EQ(a.tela(10, 3, 1), "X");
    // The rest is a blank in colour entry 0.
    s.cores[TabelaCores::fundo] = 0x17;
    mostrarTela(s, 1);
    EXPECT_EQ(a.atributo(80, 25), 0x17);
    EXPECT_EQ(a.caractere(80, 25), ' ');
    EXPECT_FALSE(a.p.cursorVisivel());
}

TEST_F(Pintura, ModoLiteralGuardaOByteNaCorDoCodigo) {
    s.cores[TabelaCores::texto] = 0x1E;
    s.cores[TabelaCores::destaque] = 0x4F;
    a.carregar(Biblioteca()
                   .tela()
                   .literal()
                   .byte(0xC9)
                   .byte(0xCD)
                   .literalDestaque()
                   .byte(0xBB)
                   .normal()
                   .byte(0xC1) // 'A' highlighted in plain mode
                   .texto("a")
                   .campos()
                   .fim());
    mostrarTela(s, 1);
    const std::vector<Celula> esperadas{
        {0xC9, 0x1E}, {0xCD, 0x1E}, {0xBB, 0x4F}, {'A', 0x4F}, {'a', 0x1E}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.p.lerCelula(1 + i, 1), esperadas[static_cast<std::size_t>(i)]) << i;
}

TEST_F(Pintura, Bytes80hEA0hNoModoNormal) {
    a.carregar(Biblioteca().tela().byte(0x80).byte(0xA0).campos().fim());
    mostrarTela(s, 1);
    EXPECT_EQ(a.p.lerCelula(1, 1), (Celula{0, 10}));
    EXPECT_EQ(a.p.lerCelula(2, 1), (Celula{' ', 15}));
}

TEST_F(Pintura, TextoAlemDaColuna80ContinuaNaLinhaSeguinte) {
    a.carregar(Biblioteca().tela().ir(79, 4).texto("XYZ").campos().fim());
    mostrarTela(s, 1);
    EXPECT_EQ(a.tela(79, 4, 2), "XY");
    EXPECT_EQ(a.tela(1, 5, 1), "Z");
}

TEST_F(Pintura, BytesAntesDoPrimeiroInicioSaoIgnorados) {
    Biblioteca b;
    b.texto("lixo\x9E\x9C").tela().texto("UM").campos().tela().texto("DOIS").campos();
    a.carregar(b.fim());
    EXPECT_EQ(s.telas.biblioteca.numTelas, 2);
    mostrarTela(s, 2);
    EXPECT_EQ(a.tela(1, 1, 4), "DOIS");
}

TEST_F(Pintura, CamposDaTelaFicamAtuais) {
    a.carregar(Biblioteca()
                   .tela()
                   .texto("A")
                   .campos()
                   .campo('#', 5, 2, 3)
                   .campo('$', 1, 3, 10)
                   .tela()
                   .campos() // no text, no fields
                   .fim());
    mostrarTela(s, 1);
    ASSERT_EQ(s.telas.tabelaCampos.quantidade, 2);
    EXPECT_EQ(s.telas.tabelaCampos.campos[2].tipo, '$');
    EXPECT_EQ(s.telas.tabelaCampos.campos[2].comprimento, 10);
    mostrarTela(s, 2);
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 0);
}

TEST_F(Pintura, CoresDosCamposPorTipoSoQuandoAsEntradas0a4Diferem) {
    Biblioteca b;
    b.tela().campos();
    const std::string tipos = "{#$;@!\\}&^";
    for (std::size_t i = 0; i < tipos.size(); ++i) b.campo(tipos[i], 1, static_cast<int>(i + 1), 2);
    a.carregar(b.fim());
    mostrarTela(s, 1);
    for (int l = 1; l <= 10; ++l) EXPECT_EQ(a.atributo(1, l), 10) << "default colours: no change";

    for (int e = 0; e <= 4; ++e) s.cores[e] = static_cast<std::uint8_t>(0x10 + e);
    s.cores[TabelaCores::opcao] = 0x19;
    mostrarTela(s, 1);
    const std::vector<std::uint8_t> esperadas{0x00, 0x13, 0x13, 0x11, 0x11,
                                              0x14, 0x14, 0x12, 0x12, 0x19};
    for (int l = 1; l <= 10; ++l) {
        EXPECT_EQ(a.atributo(2, l), esperadas[static_cast<std::size_t>(l - 1)])
            << tipos[static_cast<std::size_t>(l - 1)];
        EXPECT_EQ(a.atributo(3, l), 0x10);
    }
}

TEST_F(Pintura, TelaForaDaBibliotecaEVazia) {
    a.carregar(Biblioteca().tela().texto("A").campos().campo('#', 1, 1, 2).fim());
    mostrarTela(s, 1);
    mostrarTela(s, 7);
    EXPECT_EQ(a.tela(1, 1, 1), " ");
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 0);
    mostrarTela(s, 0);
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 0);
}

TEST_F(Pintura, LiberarTelasMostraOCursorNaLinha24) {
    a.carregar(Biblioteca().tela().campos().fim());
    mostrarTela(s, 1);
    liberarTelas(s);
    EXPECT_FALSE(s.telas.biblioteca.carregada);
    EXPECT_TRUE(a.p.cursorVisivel());
    EXPECT_EQ(a.p.cursorColuna(), 1);
    EXPECT_EQ(a.p.cursorLinha(), 24);
}

// The display wait before each burst of writes, chosen by entry 13.
class PlataformaEsperas : public plataforma::PlataformaMemoria {
public:
    int esperas = 0;
    void esperarRetraco() override { ++esperas; }
};

TEST(EsperaVideo, NoveRajadasPorTelaENenhumaComEntrada13Em2) {
    PlataformaEsperas p;
    ContextoTelas s(p);
    carregarBiblioteca(s, Biblioteca().tela().texto("A").campos().campo('$', 1, 2, 3).fim());
    mostrarTela(s, 1);
    EXPECT_EQ(p.esperas, 9);
    p.esperas = 0;
    pintarAtributo(s, 3, 1, 10, 0x1F);
    EXPECT_EQ(p.esperas, 1);
    p.esperas = 0;
    escreverCampo(s, 1, "XY");
    EXPECT_EQ(p.esperas, 1);
    s.cores[TabelaCores::esperaVideo] = 2;
    p.esperas = 0;
    mostrarTela(s, 1);
    escreverCampo(s, 1, "XY");
    EXPECT_EQ(p.esperas, 0);
}

// ---- A malformed library never writes outside a buffer ---------------------------------

TEST_F(Pintura, BibliotecaTruncadaNoTextoPintaOQueHa) {
    Biblioteca b;
    b.tela().texto("ABC").ir(5, 5).byte(0x9C).byte(7); // a move cut short
    a.carregar(b.bytes());
    ASSERT_EQ(s.telas.biblioteca.numTelas, 1);
    mostrarTela(s, 1);
    EXPECT_EQ(a.tela(1, 1, 3), "ABC");
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 0);
}

TEST_F(Pintura, TelaSem9EhTerminaNoInicioDaSeguinte) {
    a.carregar(
        Biblioteca().tela().texto("UM").tela().texto("DOIS").campos().campo('$', 1, 2, 3).fim());
    mostrarTela(s, 1);
    EXPECT_EQ(a.tela(1, 1, 4), "UM  ");
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 0);
    mostrarTela(s, 2);
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 1);
}

TEST_F(Pintura, EntradaDeCampoIncompletaNaoEUmCampo) {
    Biblioteca b;
    b.tela().campos().campo('#', 1, 1, 2).byte('$').byte(3);
    a.carregar(b.bytes());
    mostrarTela(s, 1);
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 1);
}

TEST_F(Pintura, MovimentoParaForaDaTelaNaoDesenha) {
    a.carregar(Biblioteca()
                   .tela()
                   .ir(200, 30)
                   .texto("XX")
                   .ir(0, 0)
                   .texto("Y")
                   .ir(80, 25)
                   .texto("QR")
                   .campos()
                   .fim());
    mostrarTela(s, 1);
    const std::string t = a.p.textoTela();
    EXPECT_EQ(t.find('X'), std::string::npos);
    EXPECT_EQ(t.find('Y'), std::string::npos);
    EXPECT_EQ(a.tela(80, 25, 1), "Q");
    EXPECT_EQ(t.find('R'), std::string::npos); // row 26
}

TEST_F(Pintura, CampoForaDaTelaNaoTemCelulas) {
    for (int e = 0; e <= 4; ++e) s.cores[e] = static_cast<std::uint8_t>(0x10 + e);
    a.carregar(Biblioteca()
                   .tela()
                   .campos()
                   .campo('$', 75, 1, 20) // runs past column 80: cut there
                   .campo('$', 1, 26, 5)  // below the display
                   .campo('$', 0, 3, 5)   // left of it
                   .campo('$', 200, 3, 5)
                   .fim());
    mostrarTela(s, 1);
    EXPECT_EQ(a.atributo(80, 1), 0x13);
    EXPECT_EQ(a.atributo(1, 2), 0x10);
    escreverCampo(s, 1, "ABCDEFGHIJ");
    EXPECT_EQ(a.tela(75, 1, 6), "ABCDEF");
    EXPECT_EQ(a.tela(1, 2, 5), "     ");
    for (int n = 2; n <= 4; ++n) {
        escreverCampo(s, n, "XYZ");
        std::string lido = "velho";
        EXPECT_EQ(lerCampo(s, n, lido, false), leituraBranco);
        EXPECT_EQ(lido, "velho");
    }
    EXPECT_EQ(a.p.textoTela().find('X'), std::string::npos);
    a.p.teclar({'A', 'B', tecla::esc});
    EXPECT_EQ(editarTexto(s, 2), tecla::tab);
}

TEST_F(Pintura, MaisDe40TelasFicamNas40Primeiras) {
    Biblioteca b;
    for (int i = 1; i <= 45; ++i) b.tela().texto(std::to_string(i)).campos().campo('$', 1, 2, 2);
    a.carregar(b.fim());
    EXPECT_EQ(s.telas.biblioteca.numTelas, 40);
    mostrarTela(s, 40);
    EXPECT_EQ(a.tela(1, 1, 2), "40");
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 1);
}

TEST_F(Pintura, MaisDe500CamposFicamNos500Primeiros) {
    Biblioteca b;
    b.tela().campos();
    for (int i = 0; i < 600; ++i) b.campo('@', 1 + i % 80, 1 + (i / 80) % 25, 1);
    a.carregar(b.fim());
    mostrarTela(s, 1);
    EXPECT_EQ(s.telas.tabelaCampos.quantidade, 500);
}

TEST_F(Pintura, SemFimDeBibliotecaLeAteOFimDosBytes) {
    Biblioteca b;
    b.tela().texto("A").campos().tela().texto("B").campos().campo('#', 1, 2, 1);
    a.carregar(b.bytes());
    EXPECT_EQ(s.telas.biblioteca.numTelas, 2);
    // After the 9Fh nothing counts.
    Biblioteca c;
    c.tela().campos().byte(0x9F).tela().campos();
    a.carregar(c.bytes());
    EXPECT_EQ(s.telas.biblioteca.numTelas, 1);
}

// ---- Files --------------------------------------------------------------------------------

class ComArquivos : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("korventa_telas_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        antes_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(antes_);
        std::filesystem::remove_all(dir_);
    }
    static void gravar(const std::string& nome, const std::vector<std::uint8_t>& bytes) {
        std::ofstream f(nome, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir_, antes_;
};

TEST_F(ComArquivos, CarregarTelasLeOArquivo) {
    Ambiente a;
    gravar("TELAS.LKD", Biblioteca().tela().texto("OLA").campos().tela().campos().fim());
    EXPECT_EQ(carregarTelas(a.s, "TELAS.LKD"), 2);
    a.s.telas.modoInsercao = true;
    EXPECT_EQ(carregarTelas(a.s, "TELAS.LKD"), 2);
    EXPECT_FALSE(a.s.telas.modoInsercao);
    mostrarTela(a.s, 1);
    EXPECT_EQ(a.tela(1, 1, 3), "OLA");
}

TEST_F(ComArquivos, BibliotecaAlemDe510RegistrosELidaAte65408Bytes) {
    Ambiente a;
    Biblioteca b;
    b.tela().texto("A").campos();
    while (b.bytes().size() < 65400) b.byte('.');
    b.tela().texto("B").campos(); // starts at byte 65401: still in the block
    while (b.bytes().size() < 66000) b.byte('.');
    b.tela().texto("C").campos(); // beyond it
    gravar("TELAS.LKD", b.fim());
    EXPECT_EQ(carregarTelas(a.s, "TELAS.LKD"), 2);
    EXPECT_EQ(a.s.telas.biblioteca.bytes.size(), 65408u);
}

TEST_F(ComArquivos, ArquivoAusenteMostraOAvisoEEscDesiste) {
    Ambiente a;
    a.carregar(Biblioteca().tela().texto("ANTES").campos().fim());
    mostrarTela(a.s, 1);
    a.p.teclar({'x', tecla::f1, tecla::esc});
    int resultado = -1;
    EXPECT_EQ(a.rodar([&] { resultado = carregarTelas(a.s, "FALTA.LKD"); }), -1);
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(a.s.telas.biblioteca.numTelas, 1); // the library loaded before stays
    EXPECT_EQ(a.tela(1, 1, 5), "ANTES");         // the display is put back
    EXPECT_EQ(a.atributo(20, 13), 10);
    EXPECT_EQ(a.p.teclasPendentes(), 0u);
}

// The prompt as it stands while it waits for a key.
TEST_F(ComArquivos, AvisoDeArquivoAusente) {
    Ambiente a;
    EXPECT_EQ(a.rodar([&] { carregarTelas(a.s, "FALTA.LKD"); }), plataforma::codigoRoteiroEsgotado);
    const std::string aviso = "O arquivo FALTA.LKD nao existe !"; // 32 characters
    EXPECT_EQ(a.tela(20 + (41 - 32) / 2, 15, 32), aviso);
    EXPECT_EQ(a.tela(22, 17, 36), " Troque o disco e pressione <enter> ");
    for (int l = 13; l <= 19; ++l) {
        EXPECT_EQ(a.atributo(20, l), 0x2F);
        EXPECT_EQ(a.atributo(60, l), 0x2F);
        EXPECT_EQ(a.atributo(19, l), 0x07);
        EXPECT_EQ(a.atributo(61, l), 0x07);
    }
    EXPECT_EQ(a.tela(20, 14, 41), std::string(41, ' '));
    EXPECT_FALSE(a.p.cursorVisivel());
}

TEST_F(ComArquivos, AvisoComNomeLongoComecaForaDaCaixa) {
    Ambiente a;
    const std::string nome(45, 'N');
    EXPECT_EQ(a.rodar([&] { carregarTelas(a.s, nome); }), plataforma::codigoRoteiroEsgotado);
    // 68 characters from column 20 + (41 - 68) div 2 = 7; the cells keep their colours.
    EXPECT_EQ(a.tela(7, 15, 10), "O arquivo ");
    EXPECT_EQ(a.atributo(7, 15), 0x07);
    EXPECT_EQ(a.tela(61, 15, 14), "N nao existe !");
}

// A disk that is put in while the prompt waits.
class PlataformaDiscoTrocado : public plataforma::PlataformaMemoria {
public:
    int falhas = 1;
    int tentativas = 0;
    int abrirArquivo(std::string_view nome, plataforma::ModoArquivo modo,
                     plataforma::Arquivo& arquivo) override {
        ++tentativas;
        if (falhas > 0) {
            --falhas;
            return plataforma::erro::arquivoNaoEncontrado;
        }
        return PlataformaMemoria::abrirArquivo(nome, modo, arquivo);
    }
};

TEST_F(ComArquivos, EnterTentaDeNovo) {
    gravar("TELAS.LKD", Biblioteca().tela().texto("OK").campos().fim());
    PlataformaDiscoTrocado p;
    p.falhas = 2;
    ContextoTelas s(p);
    p.teclar({'a', tecla::enter, tecla::enter});
    int resultado = -1;
    plataforma::executarRoteiro(p, [&] { resultado = carregarTelas(s, "TELAS.LKD"); });
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(p.tentativas, 3);
    EXPECT_EQ(p.teclasPendentes(), 0u);
}

TEST_F(ComArquivos, LerBlocos) {
    Ambiente a;
    std::vector<std::uint8_t> conteudo(300);
    for (std::size_t i = 0; i < conteudo.size(); ++i) conteudo[i] = static_cast<std::uint8_t>(i);
    gravar("DADOS.BIN", conteudo);
    plataforma::Arquivo arq = plataforma::semArquivo;
    ASSERT_EQ(a.p.abrirArquivo("DADOS.BIN", plataforma::ModoArquivo::leitura, arq), 0);
    struct Caso {
        std::size_t contagem;
        int item;
        bool ok;
        std::size_t lidos;
    };
    const Caso casos[] = {
        {200, 0, true, 200}, // one record and 72 bytes of the next
        {128, 1, true, 128}, // record 1
        {100, 2, false, 44}, // record 2 holds only 44 bytes: a short read
        {200, 1, false, 44}, // item 1 of 2-record blocks starts at byte 256
        {10, 29, false, 0},  // past the end
    };
    for (const Caso& c : casos) {
        std::vector<std::uint8_t> destino(c.contagem, 0xEE);
        std::size_t lidos = 0;
        const bool ok = lerBlocos(a.s, arq, destino, c.item, lidos);
        EXPECT_EQ(ok, c.ok) << c.contagem << " " << c.item;
        EXPECT_EQ(lidos, c.lidos) << c.contagem << " " << c.item;
        if (c.ok) {
            const std::size_t inicio =
                static_cast<std::size_t>(c.item) * ((c.contagem + 127) / 128) * 128;
            for (std::size_t i = 0; i < c.contagem; ++i)
                ASSERT_EQ(destino[i], conteudo[inicio + i]);
        }
    }
    a.p.fecharArquivo(arq);
}

} // namespace
} // namespace korventa::teste
