// The letterhead: its exact bytes in both widths, and the logo it prints from.
#include "ambiente_relatorio.hpp"

#include "comum/pbm.hpp"
#include "relatorio/cabecalho.hpp"
#include "relatorio/logotipo.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace korventa::teste {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t ESC = 0x1B;

struct Largura {
    Densidade densidade;
    std::uint8_t regra1, regra2; // the rule's command parameters
    int grupos;
    int barra;
    std::string titulo1, titulo2;
};

const Largura simples{Densidade::simples,
                      0x16,
                      0x01,
                      46,
                      47,
                      "|            ENGENHARIA INDUSTRIAL",
                      "|              METODOS E TEMPOS"};
const Largura dupla{Densidade::dupla,
                    0x0A,
                    0x01,
                    44,
                    45,
                    "|           ENGENHARIA INDUSTRIAL",
                    "|             METODOS E TEMPOS"};

// The letterhead as the printer must receive it.
Bytes esperado(const Largura& l) {
    Bytes b{0x12, ESC, 'A', 0x08};
    const auto logo = logotipo();
    auto faixa = [&](int n) {
        b.insert(b.end(), {ESC, 'K', 0xC5, 0x00});
        b.insert(b.end(), logo.begin() + (n - 1) * 197, logo.begin() + n * 197);
    };
    auto regra = [&](std::uint8_t p) {
        b.insert(b.end(), {ESC, 'K', l.regra1, l.regra2});
        for (int g = 0; g < l.grupos; ++g) b.insert(b.end(), {0x00, p, p, p, p, p});
        b.insert(b.end(), {p, 0xE7});
    };
    auto texto = [&](const std::string& t) { b.insert(b.end(), t.begin(), t.end()); };
    auto fim = [&] { b.insert(b.end(), {0x0D, 0x0A}); };
    const std::string barra = std::string(static_cast<std::size_t>(l.barra - 1), ' ') + "|";
    faixa(1), regra(0x80), fim();
    faixa(2), texto(l.titulo1), fim();
    faixa(3), texto(barra), fim();
    faixa(4), texto("|"), fim();
    faixa(5), texto(barra), fim();
    faixa(6), texto(l.titulo2), fim();
    faixa(7), regra(0x01), b.insert(b.end(), {ESC, '2'}), fim();
    return b;
}

class Cabecalho : public ::testing::TestWithParam<Largura> {};

TEST_P(Cabecalho, BytesExatosEDoisSeguidosIguais) {
    const Largura& l = GetParam();
    AmbienteRelatorio a;
    ASSERT_TRUE(imprimirCabecalho(a.s, l.densidade));
    const Bytes um = a.p.bytesImpressora();
    EXPECT_EQ(um, esperado(l));
    // The logo counter and the rules start again with every letterhead.
    ASSERT_TRUE(imprimirCabecalho(a.s, l.densidade));
    EXPECT_EQ(Bytes(a.p.bytesImpressora().begin() + static_cast<std::ptrdiff_t>(um.size()),
                    a.p.bytesImpressora().end()),
              um);
}

INSTANTIATE_TEST_SUITE_P(Relatorios, Cabecalho, ::testing::Values(simples, dupla),
                         [](const auto& info) {
                             return info.param.densidade == Densidade::simples ? "Simples"
                                                                               : "Dupla";
                         });

TEST(Cabecalho, LarguraSimplesTemSeteFaixasEDuasRegras) {
    AmbienteRelatorio a;
    imprimirCabecalho(a.s, Densidade::simples);
    const Bytes& b = a.p.bytesImpressora();
    int faixas = 0, regras = 0;
    for (std::size_t i = 0; i + 3 < b.size(); ++i) {
        if (b[i] != ESC || b[i + 1] != 'K') continue;
        const std::size_t n = b[i + 2] + 256u * b[i + 3];
        faixas += n == 197;
        regras += n == 278;
        i += 3 + n;
    }
    EXPECT_EQ(faixas, 7);
    EXPECT_EQ(regras, 2);
    // 7 x (4 + 197) logo bytes, two rules of 4 + 278, the rest text and line ends.
    EXPECT_EQ(b.size(), 4u + 7 * 201 + 2 * 282 + 34 + 47 + 1 + 47 + 31 + 2 + 7 * 2);
}

TEST(Cabecalho, RecusadoDizQueFalhou) {
    AmbienteRelatorio a;
    a.p.aceitarAte = 0;
    bool ok = true;
    EXPECT_EQ(a.rodar([&] { ok = imprimirCabecalho(a.s, Densidade::dupla); }), -1);
    EXPECT_FALSE(ok);
}

// The logo table holds the picture in data/ column by column, bit 7 the top dot of each
// band of 8 rows.
TEST(Logotipo, TabelaDoDesenho) {
    std::ifstream in(KORVENTA_LOGOTIPO, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ferramentas::ImagemPbm pbm;
    std::string erro;
    ASSERT_TRUE(ferramentas::lerPbm(s, pbm, erro)) << erro;
    ASSERT_EQ(pbm.largura, 197);
    ASSERT_EQ(pbm.altura, 56);
    const auto logo = logotipo();
    int pontos = 0;
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 197; ++x) {
            const std::uint8_t col = logo[static_cast<std::size_t>(y / 8 * 197 + x)];
            EXPECT_EQ(((col >> (7 - y % 8)) & 1) != 0, pbm.ponto(x, y)) << x << "," << y;
            pontos += pbm.ponto(x, y);
        }
    }
    EXPECT_GT(pontos, 0);
}

} // namespace
} // namespace korventa::teste
