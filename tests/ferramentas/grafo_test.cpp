// The precedence diagram: its layout (a node per operation, an arrow per precedence, left
// to right, the classes as shapes, the colours by zone or station), the PNG looked at
// where the nodes and arrows must be, and korventa-linha grafo as a user runs it.
#include "ferramentas/json_teste.hpp"
#include "ferramentas/saidas_teste.hpp"

#include "linha/grafo.hpp"

#include <gmock/gmock.h>

#include <set>

namespace korventa {
namespace {

using ferramentas::FormatoDesenho;
using grafo::GeometriaGrafo;
using teste::ImagemPng;
using testing::HasSubstr;

// Five operations as a line file may hold them before any verification: 4 names 2
// twice, 5 names operations 0 and 9, which the line does not have.
LinhaMontagem linhaLosango() {
    return teste::linhaDe({{teste::inteiro(3), "P", 3, 0, {}},
                           {teste::inteiro(4), "E", 1, 0, {1}},
                           {teste::inteiro(2), "P", 3, 0, {1}},
                           {teste::inteiro(5), "X", 2, 0, {2, 3, 2}},
                           {teste::inteiro(1), "E", 1, 0, {4, 0, 9}}});
}

std::set<std::pair<int, int>> pares(const GeometriaGrafo& g) {
    std::set<std::pair<int, int>> r;
    for (const auto& a : g.arestas) r.insert({a.de, a.para});
    return r;
}

TEST(GrafoPrecedencias, umNoPorOperacaoDaEsquerdaParaADireita) {
    const LinhaMontagem l = linhaLosango();
    GeometriaGrafo g;
    std::string erro;
    ASSERT_TRUE(grafo::disporGrafo(l, {}, g, erro)) << erro;
    ASSERT_EQ(g.nos.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(g.nos[i].operacao, static_cast<int>(i) + 1);
    // One arrow per pair; the entries without an operation left out and counted.
    EXPECT_EQ(g.arestas.size(), 5u);
    EXPECT_EQ(pares(g), (std::set<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 5}}));
    EXPECT_EQ(g.precedenciasFora, 2);

    for (const auto& a : g.arestas) {
        const auto& de = g.nos[static_cast<std::size_t>(a.de - 1)];
        const auto& para = g.nos[static_cast<std::size_t>(a.para - 1)];
        SCOPED_TRACE(std::to_string(a.de) + " -> " + std::to_string(a.para));
        EXPECT_LT(de.centro.x, para.centro.x); // left to right
        ASSERT_GE(a.curva.size(), 4u);
        EXPECT_EQ((a.curva.size() - 1) % 3, 0u);
        // The arrow leaves its predecessor and points into the operation's node.
        EXPECT_NEAR(a.curva.front().x, de.centro.x + de.largura / 2, de.largura / 2);
        ASSERT_TRUE(a.ponta.has_value());
        EXPECT_NEAR(a.ponta->x, para.centro.x, para.largura / 2 + 1);
        EXPECT_NEAR(a.ponta->y, para.centro.y, para.altura / 2 + 1);
    }
    // Every node on the page, none over another.
    for (const auto& a : g.nos) {
        EXPECT_GE(a.centro.x - a.largura / 2, 0);
        EXPECT_LE(a.centro.x + a.largura / 2, g.largura);
        EXPECT_GE(a.centro.y - a.altura / 2, 0);
        EXPECT_LE(a.centro.y + a.altura / 2, g.altura);
        for (const auto& b : g.nos) {
            if (a.operacao >= b.operacao) continue;
            const bool separados =
                std::abs(a.centro.x - b.centro.x) >= (a.largura + b.largura) / 2 ||
                std::abs(a.centro.y - b.centro.y) >= (a.altura + b.altura) / 2;
            EXPECT_TRUE(separados) << a.operacao << " and " << b.operacao;
        }
    }
}

TEST(GrafoPrecedencias, classesEmFormasZonasEmCores) {
    GeometriaGrafo g;
    std::string erro;
    ASSERT_TRUE(grafo::disporGrafo(linhaLosango(), {}, g, erro)) << erro;
    EXPECT_EQ(g.classes, (std::vector<std::string>{"P", "E", "X"}));
    EXPECT_EQ(g.zonas, (std::vector<int>{1, 2, 3}));
    const int classes[] = {0, 1, 0, 2, 1};
    const int cores[] = {2, 0, 2, 1, 0};          // zones 3, 1, 3, 2, 1 among 1, 2, 3
    const std::size_t cantos[] = {4, 0, 4, 6, 0}; // box, ellipse, hexagon
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("operacao " + std::to_string(i + 1));
        EXPECT_EQ(g.nos[i].classe, classes[i]);
        EXPECT_EQ(g.nos[i].cor, cores[i]);
        EXPECT_EQ(g.nos[i].contorno.size(), cantos[i]);
        // The outline's corners reach the node's sides.
        for (const auto& p : g.nos[i].contorno) {
            EXPECT_LE(std::abs(p.x - g.nos[i].centro.x), g.nos[i].largura / 2 + 0.5);
            EXPECT_LE(std::abs(p.y - g.nos[i].centro.y), g.nos[i].altura / 2 + 0.5);
        }
    }
}

TEST(GrafoPrecedencias, postosDaoAsCores) {
    grafo::OpcoesGrafo o;
    o.postos.emplace();
    o.postos->postoDe = {0, 1, 2, 1, 3, 3};
    o.postos->numeroPostos = 3;
    GeometriaGrafo g;
    std::string erro;
    ASSERT_TRUE(grafo::disporGrafo(linhaLosango(), o, g, erro)) << erro;
    std::vector<int> cores;
    for (const auto& n : g.nos) cores.push_back(n.cor);
    EXPECT_EQ(cores, (std::vector<int>{0, 1, 0, 2, 2}));
}

TEST(GrafoPrecedencias, pngMostraCadaNoECadaSeta) {
    const LinhaMontagem l = linhaLosango();
    std::vector<std::uint8_t> bytes;
    std::string erro;
    GeometriaGrafo g;
    ASSERT_TRUE(grafo::desenharGrafo(l, {}, FormatoDesenho::png, bytes, erro, &g)) << erro;
    const ImagemPng img(bytes, g.largura);
    ASSERT_TRUE(img.valida());
    for (const auto& n : g.nos) {
        // Left of the node's text, inside any of the shapes: its zone's colour.
        const teste::Rgb c = img.em(n.centro.x - n.largura * 0.3, n.centro.y);
        EXPECT_TRUE(teste::perto(c, teste::rgb(ferramentas::corPaleta(n.cor))))
            << "operacao " << n.operacao << ": " << c.r << "," << c.g << "," << c.b;
    }
    for (const auto& a : g.arestas) {
        // The middle of the arrow's first piece is ink.
        const auto& p = a.curva;
        const double x = (p[0].x + 3 * p[1].x + 3 * p[2].x + p[3].x) / 8;
        const double y = (p[0].y + 3 * p[1].y + 3 * p[2].y + p[3].y) / 8;
        int escuro = 0;
        for (double dx = -1; dx <= 1; dx += 0.5)
            for (double dy = -1; dy <= 1; dy += 0.5)
                if (img.em(x + dx, y + dy).r < 160) ++escuro;
        EXPECT_GT(escuro, 0) << a.de << " -> " << a.para;
    }
}

TEST(GrafoPrecedencias, cicloDesenhadoComoEstaVaziaRecusada) {
    GeometriaGrafo g;
    std::string erro;
    const LinhaMontagem ciclo =
        teste::linhaDe({{teste::inteiro(1), "P", 1, 0, {2}}, {teste::inteiro(1), "P", 1, 0, {1}}});
    ASSERT_TRUE(grafo::disporGrafo(ciclo, {}, g, erro)) << erro;
    EXPECT_EQ(pares(g), (std::set<std::pair<int, int>>{{1, 2}, {2, 1}}));
    EXPECT_FALSE(grafo::disporGrafo(teste::linhaDe({}), {}, g, erro));
    EXPECT_EQ(erro, "a linha nao tem operacoes");
}

// A dense line, each operation after the 15 before it, with a cycle at its end: every
// arrow is drawn, the long ones as arches that end on the top of their operation, and the
// page holds them all.
TEST(GrafoPrecedencias, linhaDensaTemTodasAsSetasDentroDaPagina) {
    constexpr int n = 100;
    auto linha = std::make_unique<LinhaMontagem>();
    std::set<std::pair<int, int>> esperados;
    for (int i = 1; i <= n; ++i) {
        Operacao& op = linha->operacoes[i];
        op.tempo = teste::inteiro(1);
        op.classe = TextoCurto<2>("P");
        op.zona = 1;
        for (int p = std::max(1, i - maxPrecedencias); p < i; ++p) {
            op.precedencias[++op.numPrecedencias] = static_cast<std::uint8_t>(p);
            esperados.insert({p, i});
        }
    }
    linha->operacoes[n - 1].precedencias[1] = n; // n - 1 after n, and n after n - 1
    esperados.erase({n - 1 - maxPrecedencias, n - 1});
    esperados.insert({n, n - 1});
    linha->numOperacoes = n;
    GeometriaGrafo g;
    std::string erro;
    ASSERT_TRUE(grafo::disporGrafo(*linha, {}, g, erro)) << erro;
    EXPECT_EQ(pares(g), esperados);
    ASSERT_EQ(g.arestas.size(), esperados.size());
    for (int i = 2; i <= n - 2; ++i) {
        EXPECT_LT(g.nos[static_cast<std::size_t>(i - 2)].centro.x,
                  g.nos[static_cast<std::size_t>(i - 1)].centro.x)
            << i;
    }
    int arcos = 0;
    for (const auto& a : g.arestas) {
        SCOPED_TRACE(std::to_string(a.de) + " -> " + std::to_string(a.para));
        ASSERT_GE(a.curva.size(), 4u);
        ASSERT_TRUE(a.ponta.has_value());
        // The curve itself, piece by piece (its control points may lie beyond it).
        for (std::size_t k = 0; k + 3 < a.curva.size(); k += 3) {
            for (double t = 0; t <= 1; t += 0.05) {
                const double u = 1 - t;
                const auto& c = a.curva;
                const double x = u * u * u * c[k].x + 3 * u * u * t * c[k + 1].x +
                                 3 * u * t * t * c[k + 2].x + t * t * t * c[k + 3].x;
                const double y = u * u * u * c[k].y + 3 * u * u * t * c[k + 1].y +
                                 3 * u * t * t * c[k + 2].y + t * t * t * c[k + 3].y;
                EXPECT_GT(x, 0);
                EXPECT_LT(x, g.largura);
                EXPECT_GT(y, 0);
                EXPECT_LT(y, g.altura);
            }
        }
        const grafo::NoGrafo& para = g.nos[static_cast<std::size_t>(a.para - 1)];
        if (std::abs(a.ponta->y - (para.centro.y - para.altura / 2)) < 1e-6 &&
            a.ponta->x == para.centro.x) {
            ++arcos;
        }
    }
    EXPECT_GT(arcos, static_cast<int>(esperados.size()) / 2);
}

// ---- korventa-linha grafo ---------------------------------------------------------------------

class GrafoCli : public teste::DiretorioTeste {
protected:
    void SetUp() override {
        DiretorioTeste::SetUp();
        teste::gravarLinha(dir_ / "LINHA.LIN", teste::linhaCadeia());
        teste::gravarLinha(dir_ / "CICLO.LIN",
                           teste::linhaDe({{teste::inteiro(1), "P", 1, 0, {2}},
                                           {teste::inteiro(1), "P", 1, 0, {1}}}));
        teste::gravarLinha(dir_ / "VAZIA.LIN", teste::linhaDe({}));
    }
    teste::Execucao linha(const std::string& a) const { return rodar(KORVENTA_LINHA, a); }
};

struct CasoGrafo {
    const char* nome;
    const char* argumentos;
    int codigo;
    const char* erro;    // a part of standard error
    const char* arquivo; // written when the code is 0
    std::string_view inicio;
};

class GrafoArgumentos : public GrafoCli, public testing::WithParamInterface<CasoGrafo> {};

TEST_P(GrafoArgumentos, codigoMensagemEArquivo) {
    const CasoGrafo& c = GetParam();
    const auto antes = arquivos();
    const teste::Execucao r = linha(c.argumentos);
    EXPECT_EQ(r.codigo, c.codigo) << r.erro;
    EXPECT_THAT(r.erro, HasSubstr(c.erro));
    EXPECT_EQ(r.saida, "");
    if (c.codigo == 0) {
        EXPECT_TRUE(teste::lerTudo(dir_ / c.arquivo).starts_with(c.inicio));
    } else {
        EXPECT_EQ(arquivos(), antes); // nothing written
    }
}

INSTANTIATE_TEST_SUITE_P(
    Linha, GrafoArgumentos,
    testing::Values(
        CasoGrafo{"svg", "grafo LINHA.LIN g.svg", 0, "", "g.svg", "<?xml"},
        CasoGrafo{"png", "grafo LINHA.LIN g.png", 0, "", "g.png", "\x89PNG"},
        CasoGrafo{"pdf", "grafo LINHA.LIN g.pdf", 0, "", "g.pdf", "%PDF-"},
        CasoGrafo{"comBalanceamento", "grafo LINHA.LIN g.svg --volume 10 --tempo=100", 0, "",
                  "g.svg", "<?xml"},
        // Drawn as it is, so that the user sees the cycle.
        CasoGrafo{"cicloSemVolume", "grafo CICLO.LIN g.svg", 0, "", "g.svg", "<?xml"},
        CasoGrafo{"extensao", "grafo LINHA.LIN g.jpg", 2,
                  "o grafo se grava em .svg, .png ou .pdf: \"g.jpg\"", "", ""},
        CasoGrafo{"semSaida", "grafo LINHA.LIN", 2, "grafo quer LINHA.LIN e SAIDA", "", ""},
        CasoGrafo{"tempoSemVolume", "grafo LINHA.LIN g.svg --tempo 100", 2,
                  "--tempo e --tentativas pedem --volume", "", ""},
        CasoGrafo{"opcaoDesconhecida", "grafo LINHA.LIN g.svg --turno 2", 2,
                  "opcao desconhecida --turno", "", ""},
        CasoGrafo{"volumeTexto", "grafo LINHA.LIN g.svg --volume dez", 2,
                  "--volume quer um inteiro de 1 a 65535: \"dez\"", "", ""},
        CasoGrafo{"volumeGrande", "grafo LINHA.LIN g.svg --volume 65536", 2,
                  "--volume quer um inteiro de 1 a 65535: \"65536\"", "", ""},
        // Each option is named with its range, never the line's data.
        CasoGrafo{"volumeZero", "grafo LINHA.LIN g.svg --volume 0", 2,
                  "--volume quer um inteiro de 1 a 65535: \"0\"", "", ""},
        CasoGrafo{"tempoZero", "grafo LINHA.LIN g.svg --volume 10 --tempo 0", 2,
                  "--tempo quer um inteiro de 1 a 65535: \"0\"", "", ""},
        CasoGrafo{"tentativasZero", "grafo LINHA.LIN g.svg --volume 10 --tentativas=0", 2,
                  "--tentativas quer um inteiro de 1 a 65535: \"0\"", "", ""},
        CasoGrafo{"usoDizAFaixa", "grafo LINHA.LIN", 2, "V, T (minutos) e N de 1 a 65535", "", ""},
        CasoGrafo{"linhaFaltando", "grafo FALTA.LIN g.svg", 1, "nao foi possivel ler", "", ""},
        CasoGrafo{"semOperacoes", "grafo VAZIA.LIN g.svg", 1, "a linha nao tem operacoes", "", ""},
        CasoGrafo{"cicloComVolume", "grafo CICLO.LIN g.svg --volume 1", 1,
                  "ERRO : SEM PRECEDENCIA SATISFEITA", "", ""},
        CasoGrafo{"diretorioQueNaoExiste", "grafo LINHA.LIN falta/g.svg", 1,
                  "falta/g.svg: nao foi possivel gravar: caminho nao encontrado", "", ""}),
    [](const testing::TestParamInfo<CasoGrafo>& i) { return std::string(i.param.nome); });

// With --volume each node takes the colour of the station korventa-balancear gives it.
TEST_F(GrafoCli, coresDosPostosDoBalanceamento) {
    const teste::Execucao b = rodar(KORVENTA_BALANCEAR, "LINHA.LIN --volume 10 --tempo 100");
    ASSERT_EQ(b.codigo, 0) << b.erro;
    teste::ValorJson j;
    ASSERT_TRUE(teste::LeitorJson(b.saida).ler(j));
    grafo::OpcoesGrafo o;
    o.nomeLinha = "LINHA";
    o.postos.emplace();
    o.postos->postoDe.assign(7, 0);
    for (const teste::ValorJson& par : j.membro("sequencia")->itens) {
        o.postos->postoDe[static_cast<std::size_t>(par.itens[1].inteiro())] =
            static_cast<int>(par.itens[0].inteiro());
    }
    GeometriaGrafo g;
    std::string erro;
    ASSERT_TRUE(grafo::disporGrafo(teste::linhaCadeia(), o, g, erro)) << erro;

    const teste::Execucao r = linha("grafo LINHA.LIN g.png --volume 10 --tempo 100");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const ImagemPng img(teste::bytesDe(teste::lerTudo(dir_ / "g.png")), g.largura);
    ASSERT_TRUE(img.valida());
    ASSERT_NEAR(img.altura() / img.escala(), g.altura, 1); // the same layout
    for (const auto& n : g.nos) {
        const int posto = o.postos->postoDe[static_cast<std::size_t>(n.operacao)];
        const teste::Rgb c = img.em(n.centro.x - n.largura * 0.3, n.centro.y);
        EXPECT_TRUE(teste::perto(c, teste::rgb(ferramentas::corPaleta(posto - 1))))
            << "operacao " << n.operacao << " no posto " << posto;
    }
}

} // namespace
} // namespace korventa
