// The template library: loading, rendering a template into the page buffer, writing values
// into its fields, and what a malformed library does.
#include "ambiente_relatorio.hpp"

#include "casos_nomeados.hpp"
#include "nucleo/real48.hpp"
#include "relatorio/biblioteca_relatorios.hpp"
#include "telas/teclado.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace korventa::teste {
namespace {

constexpr std::uint8_t N = atributoNormalRelatorio;
constexpr std::uint8_t R = atributoRealceRelatorio;

// A cell the page buffer must hold.
struct CelulaEsperada {
    int coluna, linha;
    std::uint8_t caractere, atributo;
};

struct CasoCorpo {
    const char* nome;
    int largura;
    std::vector<std::uint8_t> corpo;
    std::vector<CelulaEsperada> celulas;
};

using teste::PrintTo;

class Corpo : public ::testing::TestWithParam<CasoCorpo> {};

TEST_P(Corpo, DeixaAsCelulas) {
    const CasoCorpo& c = GetParam();
    AmbienteRelatorio a;
    std::vector<std::uint8_t> b{0x9D, static_cast<std::uint8_t>(c.largura)};
    b.insert(b.end(), c.corpo.begin(), c.corpo.end());
    b.push_back(0x9E);
    b.push_back(0x9F);
    ASSERT_EQ(carregarBytesRelatorios(a.s, b), 1);
    selecionarModelo(a.s, 1);
    for (const CelulaEsperada& e : c.celulas) {
        EXPECT_EQ(a.s.pagina.em(e.coluna, e.linha), (CelulaPagina{e.caractere, e.atributo}))
            << "column " << e.coluna << ", line " << e.linha;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modelos, Corpo,
    ::testing::Values(
        CasoCorpo{"BitDeCimaRealca",
                  80,
                  {0x41, 0x42, 0xC1},
                  {{1, 1, 'A', N}, {2, 1, 'B', N}, {3, 1, 'A', R}, {4, 1, ' ', N}}},
        CasoCorpo{"OnzeBytesNaLargura10",
                  10,
                  {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'X'},
                  {{10, 1, '0', N}, {11, 1, ' ', N}, {1, 2, 'X', N}}},
        CasoCorpo{
            "LiteralGuardaOByte", 80, {0xFF, 0xC4, 0x0A, 0xC4}, {{1, 1, 0xC4, N}, {2, 1, 'D', R}}},
        CasoCorpo{"LiteralRealcado",
                  80,
                  {0xFE, 0xCD, 0x41, 0x0A, 0x41},
                  {{1, 1, 0xCD, R}, {2, 1, 'A', R}, {3, 1, 'A', N}}},
        // 80h in plain mode is character 0, normal; A0h a bright blank.
        CasoCorpo{"Bytes80hEA0h", 80, {0x80, 0xA0}, {{1, 1, 0x00, N}, {2, 1, ' ', R}}},
        CasoCorpo{"MoverParaColunaELinha",
                  132,
                  {0x9C, 131, 64, 'Z', 'W'},
                  {{131, 64, 'Z', N}, {132, 64, 'W', N}}},
        // Off the page nothing is written, and the text after a move back lands where it
        // should.
        CasoCorpo{"ForaDaPaginaNadaEscreve",
                  132,
                  {0x9C, 200, 70, 'Q', 0x9C, 1, 1, 'P'},
                  {{1, 1, 'P', N}}},
        CasoCorpo{"PassaDaLinha64", 1, {0x9C, 1, 64, 'A', 'B', 'C'}, {{1, 64, 'A', N}}},
        // A width outside 1..132 is held at the nearer end.
        CasoCorpo{"Largura0ComoUm", 0, {'A', 'B'}, {{1, 1, 'A', N}, {1, 2, 'B', N}}},
        CasoCorpo{"Largura200Como132",
                  200,
                  {0x9C, 132, 1, 'A', 'B'},
                  {{132, 1, 'A', N}, {1, 2, 'B', N}}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(BibliotecaRelatorios, ModelosContadosAteO9Fh) {
    AmbienteRelatorio a;
    // Bytes before the first 9Dh are not part of it; nothing after the 9Fh is.
    const std::vector<std::uint8_t> b{'x', 0x01, 0x9D, 10,   'A', 0x9E, 0x9D, 10,
                                      'B', 0x9E, 0x9F, 0x9D, 10,  'C',  0x9E};
    EXPECT_EQ(carregarBytesRelatorios(a.s, b), 2);
    selecionarModelo(a.s, 2);
    EXPECT_EQ(a.s.pagina.em(1, 1).caractere, 'B');
    EXPECT_EQ(a.s.pagina.largura, 10);

    EXPECT_EQ(carregarBytesRelatorios(a.s, std::vector<std::uint8_t>{0x9F, 0x9D, 10, 0x9E}), 0);
    // A second library replaces the first.
    selecionarModelo(a.s, 1);
    EXPECT_EQ(a.s.pagina.em(1, 1).caractere, ' ');
}

TEST(BibliotecaRelatorios, NoMaximo40Modelos) {
    AmbienteRelatorio a;
    BibliotecaModelos b;
    for (int n = 1; n <= 41; ++n) b.modelo(10).texto(std::string(1, static_cast<char>('0' + n)));
    EXPECT_EQ(carregarBytesRelatorios(a.s, b.fim()), 40);
}

TEST(BibliotecaRelatorios, SelecionarLimpaAPaginaEOsCamposDoAnterior) {
    AmbienteRelatorio a;
    carregarBytesRelatorios(a.s, BibliotecaModelos()
                                     .modelo(20)
                                     .corpo({0xFE})
                                     .texto("TITULO")
                                     .campos()
                                     .campo('#', 1, 2, 4)
                                     .campo('$', 5, 2, 6)
                                     .modelo(8)
                                     .texto("X")
                                     .campos()
                                     .fim());
    selecionarModelo(a.s, 1);
    ASSERT_EQ(a.s.pagina.campos.size(), 2u);
    escreverCampoRelatorio(a.s, 2, "ABC");
    selecionarModelo(a.s, 2);
    EXPECT_EQ(a.s.pagina.largura, 8);
    EXPECT_TRUE(a.s.pagina.campos.empty());
    EXPECT_EQ(linhaPagina(a.s, 1, 7), "X      ");
    EXPECT_EQ(linhaPagina(a.s, 2, 10), std::string(10, ' '));
    EXPECT_EQ(a.s.pagina.em(2, 1).atributo, N);
}

// ---- Fields -----------------------------------------------------------------------------

struct CasoCampo {
    const char* nome;
    char tipo;
    int largura;
    std::function<void(Sistema&)> escrever; // into field 1
    std::string esperado;
};

class Campos : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(Campos, FormataNaLargura) {
    const CasoCampo& c = GetParam();
    AmbienteRelatorio a;
    // The template has text under the field, which the value replaces cell by cell.
    carregarBytesRelatorios(a.s, BibliotecaModelos()
                                     .modelo(132)
                                     .corpo({0x9C, 10, 3, 0xC1})
                                     .texto(std::string(120, '.'))
                                     .campos()
                                     .campo(c.tipo, 10, 3, c.largura)
                                     .fim());
    selecionarModelo(a.s, 1);
    c.escrever(a.s);
    std::string escrito;
    for (int i = 0; i < c.largura; ++i) {
        const CelulaPagina& cel = a.s.pagina.em(10 + i, 3);
        escrito += static_cast<char>(cel.caractere);
        EXPECT_EQ(cel.atributo, N) << i;
    }
    EXPECT_EQ(escrito, c.esperado);
    // Beyond the field the template's text stays.
    EXPECT_EQ(a.s.pagina.em(10 + c.largura, 3).caractere, '.');
}

Real48 real(const char* t) {
    Real48 r;
    EXPECT_TRUE(Real48::deTexto(t, r));
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Modelos, Campos,
    ::testing::Values(
        CasoCampo{"Inteiro7EmQuatro", '#', 4,
                  [](Sistema& s) { escreverCampoRelatorio(s, 1, std::uint16_t{7}); }, "   7"},
        CasoCampo{"CincoDigitosEmTres", '#', 3,
                  [](Sistema& s) { escreverCampoRelatorio(s, 1, std::uint16_t{54321}); }, "543"},
        CasoCampo{"ByteEmTres", '#', 3,
                  [](Sistema& s) { escreverCampoRelatorio(s, 1, std::uint8_t{255}); }, "255"},
        CasoCampo{"NegativoComSinal", '#', 6,
                  [](Sistema& s) { escreverCampoRelatorio(s, 1, std::int16_t{-32768}); }, "-32768"},
        CasoCampo{"Real2v5ComTresDecimais", '#', 8,
                  [](Sistema& s) { escreverCampoRelatorio(s, 1, real("2.5"), 3); }, "   2.500"},
        CasoCampo{"RealArredondado", '#', 7,
                  [](Sistema& s) { escreverCampoRelatorio(s, 1, real("83.3333"), 2); }, "  83.33"},
        CasoCampo{"TextoCortado", '$', 6,
                  [](Sistema& s) { escreverCampoRelatorio(s, 1, "ABCDEFGHIJ"); }, "ABCDEF"},
        CasoCampo{"TextoCompletadoComBrancos", '$', 6,
                  [](Sistema& s) { escreverCampoRelatorio(s, 1, "AB"); }, "AB    "},
        // A text is cut to its first 80 characters before it is fitted to the field.
        CasoCampo{"TextoDeMaisDe80", ';', 90,
                  [](Sistema& s) { escreverCampoRelatorio(s, 1, std::string(85, 'Y')); },
                  std::string(80, 'Y') + std::string(10, ' ')},
        CasoCampo{"SegundaEscritaFica", '$', 5,
                  [](Sistema& s) {
                      escreverCampoRelatorio(s, 1, "PRIMEIRA");
                      escreverCampoRelatorio(s, 1, "2A");
                  },
                  "2A   "}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(CamposRelatorio, ForaDaPaginaOuInexistentesNadaEscrevem) {
    AmbienteRelatorio a;
    carregarBytesRelatorios(a.s, BibliotecaModelos()
                                     .modelo(132)
                                     .campos()
                                     .campo('$', 128, 5, 10) // runs past column 132
                                     .campo('$', 1, 65, 10)  // below the page
                                     .campo('$', 0, 6, 3)    // column 0
                                     .campo('$', 1, 7, 200)  // wider than 80
                                     .fim());
    selecionarModelo(a.s, 1);
    ASSERT_EQ(a.s.pagina.campos.size(), 4u);
    const std::array<CelulaPagina, 64 * 132> antes = a.s.pagina.celulas;
    for (int n = 1; n <= 4; ++n) escreverCampoRelatorio(a.s, n, std::string(100, 'Z'));
    escreverCampoRelatorio(a.s, 0, "X");
    escreverCampoRelatorio(a.s, 5, "X");
    EXPECT_EQ(linhaPagina(a.s, 5, 132), std::string(127, ' ') + "ZZZZZ");
    EXPECT_EQ(linhaPagina(a.s, 6, 3), "ZZ ");
    EXPECT_EQ(linhaPagina(a.s, 7, 132), std::string(80, 'Z') + std::string(52, ' '));
    int mudadas = 0;
    for (std::size_t i = 0; i < antes.size(); ++i) mudadas += antes[i] != a.s.pagina.celulas[i];
    EXPECT_EQ(mudadas, 5 + 2 + 80);
}

TEST(BibliotecaRelatorios, ModeloQueNaoExisteDaPaginaEmBranco) {
    AmbienteRelatorio a;
    // A library of fewer templates than the reports use.
    carregarBytesRelatorios(a.s, BibliotecaModelos().modelo(80).texto("UM").campos().fim());
    selecionarModelo(a.s, 1);
    selecionarModelo(a.s, 7);
    EXPECT_EQ(linhaPagina(a.s, 1, 2), "  ");
    EXPECT_EQ(a.s.pagina.largura, colunasPaginaRelatorio);
    EXPECT_TRUE(a.s.pagina.campos.empty());
    escreverCampoRelatorio(a.s, 1, "X"); // nothing to write into
    EXPECT_EQ(linhaPagina(a.s, 1, 2), "  ");
    selecionarModelo(a.s, 0);
    EXPECT_TRUE(a.s.pagina.campos.empty());
}

TEST(BibliotecaRelatorios, SemFimDeCorpoNaoHaCampos) {
    AmbienteRelatorio a;
    // The first template lacks its 9Eh: its body ends at the next 9Dh; a 9Ch cut short by
    // the end of the bytes ends the second.
    carregarBytesRelatorios(
        a.s, std::vector<std::uint8_t>{0x9D, 20, 'A', '#', 1, 1, 1, 0x9D, 20, 'B', 0x9C, 5});
    selecionarModelo(a.s, 1);
    EXPECT_EQ(linhaPagina(a.s, 1, 6), std::string("A#\x01\x01\x01 ", 6));
    EXPECT_TRUE(a.s.pagina.campos.empty());
    selecionarModelo(a.s, 2);
    EXPECT_EQ(linhaPagina(a.s, 1, 2), "B ");
    EXPECT_TRUE(a.s.pagina.campos.empty());
    // Field entries end at the end of the bytes; a partial one is none.
    carregarBytesRelatorios(a.s, std::vector<std::uint8_t>{0x9D, 20, 0x9E, '#', 1, 1, 3, '$', 2});
    selecionarModelo(a.s, 1);
    EXPECT_EQ(a.s.pagina.campos.size(), 1u);
}

// ---- Loading from the file --------------------------------------------------------------

// The file cannot be opened the first `falhas` times.
class PlataformaDisco : public PlataformaImpressora {
public:
    int falhas = 0;
    int abrirArquivo(std::string_view nome, plataforma::ModoArquivo modo,
                     plataforma::Arquivo& a) override {
        if (nome == "RELATOR.LKD" && falhas > 0) {
            --falhas;
            return plataforma::erro::arquivoNaoEncontrado;
        }
        return PlataformaImpressora::abrirArquivo(nome, modo, a);
    }
};

TEST(CarregarBibliotecaRelatorios, SemOArquivoPedeODiscoAteEnter) {
    PlataformaDisco p;
    auto s = std::make_unique<Sistema>(p);
    p.falhas = 2;
    p.escreverCelula(30, 15, {'M', 0x07});
    // ESC does not give up: only Enter tries again.
    p.teclar({'x', tecla::esc});
    int modelos = -1;
    const int codigo = plataforma::executarRoteiro(
        p, [&] { modelos = carregarBibliotecaRelatorios(*s, nomeArquivoRelatorios); });
    EXPECT_EQ(codigo, plataforma::codigoRoteiroEsgotado);
    const std::string aviso = "O arquivo RELATOR.LKD nao existe !";
    const int coluna = (41 - static_cast<int>(aviso.size())) / 2 + 20;
    EXPECT_EQ(p.textoLinha(15).substr(static_cast<std::size_t>(coluna - 1), aviso.size()), aviso);
    EXPECT_EQ(p.textoLinha(17).substr(21, 36), " Troque o disco e pressione <enter> ");
    EXPECT_EQ(p.lerCelula(20, 13).atributo, 0x2F);
    EXPECT_EQ(p.lerCelula(60, 19).atributo, 0x2F);
    EXPECT_EQ(modelos, -1);

    // Enter twice: the second try still fails, the third opens the file.
    PlataformaDisco q;
    auto t = std::make_unique<Sistema>(q);
    q.falhas = 2;
    q.escreverCelula(30, 15, {'M', 0x07});
    q.teclar({tecla::enter, 'x', tecla::enter});
    const int r = plataforma::executarRoteiro(
        q, [&] { modelos = carregarBibliotecaRelatorios(*t, nomeArquivoRelatorios); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(modelos, 7);
    EXPECT_EQ(q.teclasPendentes(), 0u);
    // The display is as it was.
    EXPECT_EQ(q.lerCelula(30, 15), (plataforma::Celula{'M', 0x07}));
    EXPECT_EQ(q.lerCelula(20, 13).atributo, 0x07);
}

} // namespace
} // namespace korventa::teste
