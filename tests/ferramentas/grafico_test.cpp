// The station-load chart: drawn to PNG for a line whose stations are known, and looked at
// where it must show something: a bar per station in its class's colour, each as high as
// its load per worker, the idle time hatched above it, the cycle time as a line across at
// its height, the worker count over a station of several; then the formats and the
// refusals of korventa-balancear --grafico.
#include "ferramentas/saidas_teste.hpp"

#include "balancear/grafico.hpp"

#include <gmock/gmock.h>

namespace korventa {
namespace {

using ferramentas::FormatoDesenho;
using teste::ImagemPng;
using teste::Rgb;
using testing::HasSubstr;

class GraficoPostos : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(teste::balancearLinha(teste::linhaCadeia(), teste::parametros(100, 10, 3), b_));
        ASSERT_EQ(b_.execucao->numeroPostos, 3);
        g_ = balancear::disporGrafico(b_.balanceamento());
    }

    // The top of the bar in the column `x`, in points: the topmost pixel of its colour
    // going up from the base, past the thin lines between its segments, until 3 points of
    // something else.
    static double topoDaBarra(const ImagemPng& img, double x, double base, Rgb cor) {
        double topo = base;
        int fora = 0;
        for (int py = img.px(base) - 2; py > 0; --py) {
            if (teste::perto(img.pixel(img.px(x), py), cor)) {
                topo = py / img.escala();
                fora = 0;
            } else if (++fora > 3 * img.escala()) {
                break;
            }
        }
        return topo;
    }

    teste::Balanceado b_;
    balancear::GeometriaGrafico g_;
};

TEST_F(GraficoPostos, geometriaSegueOResultado) {
    ASSERT_EQ(g_.barras.size(), 3u);
    EXPECT_EQ(g_.classes, (std::vector<std::string>{"P", "E"}));
    // Loads per worker: 4 + 5; (25 + 3) over 3 workers; 2 + 6.
    const double cargas[] = {9, 28.0 / 3, 8};
    const int operadores[] = {1, 3, 1};
    const std::vector<std::vector<int>> operacoes = {{1, 2}, {3, 4}, {5, 6}};
    for (std::size_t i = 0; i < 3; ++i) {
        const balancear::BarraGrafico& x = g_.barras[i];
        SCOPED_TRACE("posto " + std::to_string(i + 1));
        EXPECT_EQ(x.posto, static_cast<int>(i) + 1);
        EXPECT_EQ(x.operadores, operadores[i]);
        EXPECT_NEAR(x.carga, cargas[i], 1e-9);
        std::vector<int> ops;
        for (const auto& s : x.segmentos) ops.push_back(s.operacao);
        EXPECT_EQ(ops, operacoes[i]);
        // The segments stack without gaps from 0 to the load.
        EXPECT_DOUBLE_EQ(x.segmentos.front().inferior, 0);
        EXPECT_NEAR(x.segmentos.back().superior, cargas[i], 1e-9);
        EXPECT_DOUBLE_EQ(x.segmentos[0].superior, x.segmentos[1].inferior);
        EXPECT_LT(x.esquerda, x.direita);
        if (i > 0) {
            EXPECT_LT(g_.barras[i - 1].direita, x.esquerda);
        }
    }
    EXPECT_EQ(g_.barras[2].classe, 1);
    // The scale holds the tallest of the cycle and the loads.
    EXPECT_LT(g_.topo, g_.y(10));
}

TEST_F(GraficoPostos, pngMostraBarrasCicloEOciosidade) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(balancear::desenharGrafico(b_.balanceamento(), {}, FormatoDesenho::png, bytes));
    const ImagemPng img(bytes, g_.largura);
    ASSERT_TRUE(img.valida());
    EXPECT_NEAR(img.altura() / img.escala(), g_.altura, 1);

    // A bar per station: along a row just above the base, runs of the class colours and
    // nothing else coloured between them.
    const Rgb corP = teste::rgb(ferramentas::corPaleta(0));
    const Rgb corE = teste::rgb(ferramentas::corPaleta(1));
    std::vector<Rgb> corridas;
    bool dentro = false;
    for (int px = img.px(g_.esquerda) + 2; px < img.px(g_.direita); ++px) {
        const Rgb c = img.pixel(px, img.px(g_.base - 1.5));
        const bool barra = teste::perto(c, corP) || teste::perto(c, corE);
        if (barra && !dentro) corridas.push_back(c);
        dentro = barra || (dentro && teste::cinza(c)); // an outline keeps the bar going
    }
    ASSERT_EQ(corridas.size(), 3u);
    EXPECT_TRUE(teste::perto(corridas[0], corP));
    EXPECT_TRUE(teste::perto(corridas[1], corP));
    EXPECT_TRUE(teste::perto(corridas[2], corE));

    // Each bar as high as its load per worker, within a pixel and a half.
    const double cargas[] = {9, 28.0 / 3, 8};
    const Rgb cores[] = {corP, corP, corE};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& x = g_.barras[i];
        const double coluna = x.esquerda + (x.direita - x.esquerda) * 0.15;
        const double topo = topoDaBarra(img, coluna, g_.base, cores[i]);
        EXPECT_NEAR(topo, g_.y(cargas[i]), 1.5) << "posto " << i + 1;
        // Between the top and the cycle time, the hatched idle time: grey, no class colour.
        const double meio = (topo + g_.y(10)) / 2;
        bool hachura = false;
        for (double xx = x.esquerda + 2; xx < x.direita - 2; xx += 0.5) {
            const Rgb c = img.em(xx, meio);
            EXPECT_FALSE(teste::perto(c, cores[i])) << "posto " << i + 1 << " at " << xx;
            hachura = hachura || teste::cinza(c);
        }
        EXPECT_TRUE(hachura) << "posto " << i + 1;
    }

    // The cycle time: the row of the plot with most red, at the height of 10.
    int melhor = -1, maisVermelho = 0;
    for (int py = img.px(g_.topo); py < img.px(g_.base); ++py) {
        int vermelhos = 0;
        for (int px = img.px(g_.esquerda) + 2; px < img.px(g_.direita); ++px) {
            const Rgb c = img.pixel(px, py);
            if (c.r > 180 && c.g < 80 && c.b < 80) ++vermelhos;
        }
        if (vermelhos > maisVermelho) {
            maisVermelho = vermelhos;
            melhor = py;
        }
    }
    EXPECT_NEAR((melhor + 0.5) / img.escala(), g_.y(10), 1.5);
    EXPECT_GT(maisVermelho, (img.px(g_.direita) - img.px(g_.esquerda)) / 2);

    // "×3" over station 2, nothing over station 1.
    const auto tinta = [&](const balancear::BarraGrafico& x) {
        int n = 0;
        for (double yy = g_.y(10) - 15; yy < g_.y(10) - 3; yy += 0.5)
            for (double xx = x.esquerda; xx < x.direita; xx += 0.5)
                if (img.em(xx, yy).r < 90) ++n;
        return n;
    };
    EXPECT_GT(tinta(g_.barras[1]), 10);
    EXPECT_EQ(tinta(g_.barras[0]), 0);
}

// The lower bound appears in the title only once the balancing gives one.
TEST_F(GraficoPostos, limiteInferiorSoQuandoDado) {
    std::vector<std::uint8_t> sem, com;
    ASSERT_TRUE(balancear::desenharGrafico(b_.balanceamento(), {}, FormatoDesenho::svg, sem));
    balancear::OpcoesGrafico o;
    o.limiteInferior = 2;
    ASSERT_TRUE(balancear::desenharGrafico(b_.balanceamento(), o, FormatoDesenho::svg, com));
    EXPECT_NE(sem, com);
    EXPECT_EQ(balancear::disporGrafico(b_.balanceamento()).barras.size(), 3u);
}

// Many stations widen the page rather than squeeze the bars.
TEST(GraficoPostosLargo, muitosPostosAlarganAPagina) {
    std::vector<teste::DadosOperacao> ops;
    for (int i = 1; i <= 80; ++i) {
        ops.push_back(
            {teste::inteiro(10), "P", 1, 0, i > 1 ? std::vector<int>{i - 1} : std::vector<int>{}});
    }
    teste::Balanceado b;
    ASSERT_TRUE(teste::balancearLinha(teste::linhaDe(ops), teste::parametros(100, 10, 1), b));
    const auto g = balancear::disporGrafico(b.balanceamento());
    ASSERT_EQ(g.barras.size(), 80u);
    EXPECT_GT(g.largura, 842);
    for (const auto& x : g.barras) EXPECT_GE(x.direita - x.esquerda, 12);
}

// ---- korventa-balancear --grafico ------------------------------------------------------------

class GraficoCli : public teste::DiretorioTeste {
protected:
    void SetUp() override {
        DiretorioTeste::SetUp();
        teste::gravarLinha(dir_ / "LINHA.LIN", teste::linhaCadeia());
    }
    teste::Execucao balancear(const std::string& a) const { return rodar(KORVENTA_BALANCEAR, a); }
};

struct CasoFormato {
    const char* arquivo;
    std::string_view inicio;
};

TEST_F(GraficoCli, cadaFormatoPelaExtensao) {
    const CasoFormato casos[] = {{"carga.svg", "<?xml"},
                                 {"MAIUSCULA.SVG", "<?xml"},
                                 {"carga.png", "\x89PNG\r\n\x1A\n"},
                                 {"carga.pdf", "%PDF-"}};
    const teste::Execucao so = balancear("LINHA.LIN --volume 10 --tempo 100");
    ASSERT_EQ(so.codigo, 0) << so.erro;
    for (const CasoFormato& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const teste::Execucao r =
            balancear(std::string("LINHA.LIN --volume 10 --tempo 100 --grafico ") + c.arquivo);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(r.erro, "");
        EXPECT_EQ(r.saida, so.saida); // the JSON as without the chart
        EXPECT_TRUE(teste::lerTudo(dir_ / c.arquivo).starts_with(c.inicio));
    }
    EXPECT_THAT(teste::lerTudo(dir_ / "carga.svg"), HasSubstr("<svg"));
}

struct CasoRecusa {
    const char* nome;
    const char* argumentos;
    int codigo;
    const char* erro;
};

class GraficoRecusado : public GraficoCli, public testing::WithParamInterface<CasoRecusa> {};

TEST_P(GraficoRecusado, nadaGravadoEMotivoDito) {
    const CasoRecusa& c = GetParam();
    std::filesystem::create_directory(dir_ / "pasta.png");
    const auto antes = arquivos();
    const teste::Execucao r = balancear(std::string("LINHA.LIN --volume 10 ") + c.argumentos);
    EXPECT_EQ(r.codigo, c.codigo) << r.erro;
    EXPECT_THAT(r.erro, HasSubstr(c.erro));
    EXPECT_EQ(r.saida, ""); // no JSON either: the run did not do what was asked
    EXPECT_EQ(arquivos(), antes);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "pasta.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Balancear, GraficoRecusado,
    testing::Values(
        CasoRecusa{"extensaoDesconhecida", "--grafico carga.jpg", 2,
                   "--grafico quer um arquivo .svg, .png ou .pdf: \"carga.jpg\""},
        CasoRecusa{"semExtensao", "--grafico carga", 2, "--grafico quer um arquivo"},
        CasoRecusa{"pontoNoDiretorio", "--grafico d.png/carga", 2, "--grafico quer um arquivo"},
        CasoRecusa{"semValor", "--grafico", 2, "falta o valor de --grafico"},
        CasoRecusa{"valorVazio", "--grafico=", 2, "falta o arquivo de --grafico"},
        CasoRecusa{"repetido", "--grafico a.svg --grafico b.svg", 2, "opcao repetida --grafico"},
        CasoRecusa{"diretorioQueNaoExiste", "--grafico falta/carga.png", 5,
                   "falta/carga.png: nao foi possivel gravar: caminho nao encontrado"},
        CasoRecusa{"umDiretorio", "--grafico pasta.png", 5, "pasta.png: nao foi possivel gravar"},
        CasoRecusa{"planilhaNumDiretorioQueNaoExiste", "--csv falta/postos.csv", 5,
                   "falta/postos.csv: nao foi possivel gravar"}),
    [](const testing::TestParamInfo<CasoRecusa>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace korventa
