#include "linha/grafo.hpp"

#include "comum/decimal.hpp"
#include "linha/csv_linha.hpp"

#include <gvc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <utility>

namespace korventa::grafo {

namespace {

using ferramentas::cinzaEscuro;
using ferramentas::comVirgula;
using ferramentas::Cor;
using ferramentas::definirCor;
using ferramentas::definirFonte;
using ferramentas::escreverTexto;
using ferramentas::Peso;
using ferramentas::preto;

constexpr double margem = 36;
constexpr double alturaTitulo = 64;
constexpr double alturaLegenda = 56;
constexpr double menorLargura = 595; // A4 across

constexpr Cor corAresta{0.30, 0.30, 0.34};

// The shapes that tell the classes apart, in order of their first appearance; beyond
// them the shapes come round again.
constexpr std::array<const char*, 8> formas = {"box",     "ellipse", "hexagon",  "octagon",
                                               "diamond", "house",   "invhouse", "parallelogram"};

// Graphviz takes plain char pointers; the text lives as long as the call.
class Texto {
public:
    explicit Texto(std::string_view t) : t_(t) {}
    operator char*() { return t_.data(); }

private:
    std::string t_;
};

void atributo(void* objeto, std::string_view nome, std::string_view valor) {
    agsafeset(objeto, Texto(nome), Texto(valor), Texto(""));
}

// The layout's owners, released in the order Graphviz needs.
struct Leiaute {
    GVC_t* gvc = nullptr;
    Agraph_t* g = nullptr;
    bool disposto = false;
    ~Leiaute() {
        if (disposto) gvFreeLayout(gvc, g);
        if (g != nullptr) agclose(g);
        if (gvc != nullptr) gvFreeContext(gvc);
    }
};

int indiceDe(std::vector<std::string>& lista, const std::string& v) {
    const auto it = std::find(lista.begin(), lista.end(), v);
    if (it != lista.end()) return static_cast<int>(it - lista.begin());
    lista.push_back(v);
    return static_cast<int>(lista.size()) - 1;
}

std::string textoClasse(const std::string& classe) {
    return classe.empty() ? "(sem classe)" : classe;
}

// What Graphviz's layout is allowed to spend. Its crossing minimisation and its network
// simplex passes grow far faster than the graph: a dense line of 225 operations with 15
// predecessors each took minutes. The work follows the graph Graphviz actually lays out,
// in which an arrow spanning k columns becomes k pieces, so the bound is taken from the
// sum of those spans (the columns being the operations' longest chains of predecessors).
// Up to `completo` the whole layout runs; beyond it the passes are cut to their first
// feasible answer and a few crossing rounds; beyond `retas` Graphviz is given only the
// arrows between neighbouring columns, which fix the columns, drawn straight, so that the
// long ones cost it nothing: they are drawn here as arches over the nodes.
struct LimitesLeiaute {
    int completo = 4000; // spans: a line of 45 operations with 15 predecessors is about 5000
    int retas = 8000;    // spans: a line of 60 operations with 15 predecessors is about 8000
    const char* mclimit = "0.1"; // crossing rounds, as a fraction of Graphviz's own 24
    const char* nslimit = "0";   // network simplex rounds beyond the first feasible tree
    const char* mclimitRetas = "0.01";
};
constexpr LimitesLeiaute limitesLeiaute{};

// The column of each operation, by its longest chain of predecessors; -1 for one on a
// cycle or after one.
std::vector<int> colunasDasOperacoes(int n, const std::set<std::pair<int, int>>& pares) {
    std::vector<int> entradas(static_cast<std::size_t>(n) + 1, 0);
    std::vector<std::vector<int>> saidas(static_cast<std::size_t>(n) + 1);
    for (const auto& [de, para] : pares) {
        ++entradas[static_cast<std::size_t>(para)];
        saidas[static_cast<std::size_t>(de)].push_back(para);
    }
    std::vector<int> coluna(static_cast<std::size_t>(n) + 1, -1);
    std::vector<int> prontas;
    for (int i = 1; i <= n; ++i) {
        if (entradas[static_cast<std::size_t>(i)] == 0) {
            prontas.push_back(i);
            coluna[static_cast<std::size_t>(i)] = 0;
        }
    }
    while (!prontas.empty()) {
        const int i = prontas.back();
        prontas.pop_back();
        for (int j : saidas[static_cast<std::size_t>(i)]) {
            int& c = coluna[static_cast<std::size_t>(j)];
            c = std::max(c, coluna[static_cast<std::size_t>(i)] + 1);
            if (--entradas[static_cast<std::size_t>(j)] == 0) prontas.push_back(j);
        }
    }
    for (int i = 1; i <= n; ++i) {
        if (entradas[static_cast<std::size_t>(i)] > 0) coluna[static_cast<std::size_t>(i)] = -1;
    }
    return coluna;
}

// The columns an arrow spans; 1 for one that touches a cycle.
int vaoDaSeta(const std::vector<int>& coluna, std::pair<int, int> par) {
    const int de = coluna[static_cast<std::size_t>(par.first)];
    const int para = coluna[static_cast<std::size_t>(par.second)];
    return de < 0 || para < 0 ? 1 : std::max(1, para - de);
}

// How high above the nodes a long arrow arches, for nodes `dx` points apart: the longer,
// the higher, so that arrows of different lengths part; in points.
double alturaArco(double dx) {
    return 20 + 0.3 * std::abs(dx);
}

// A long arrow drawn here: an arch from the top of one node to the top of the other, over
// the nodes between them, ending in an arrowhead that points down onto its node.
ArestaGrafo setaArco(const NoGrafo& de, const NoGrafo& para) {
    constexpr double comprimentoPonta = 10; // points, as Graphviz's arrowhead
    ArestaGrafo a;
    a.de = de.operacao;
    a.para = para.operacao;
    const double h = alturaArco(para.centro.x - de.centro.x);
    const Ponto inicio{de.centro.x, de.centro.y - de.altura / 2};
    const Ponto ponta{para.centro.x, para.centro.y - para.altura / 2};
    const Ponto fim{ponta.x, ponta.y - comprimentoPonta};
    a.curva = {inicio, {inicio.x, inicio.y - h}, {fim.x, fim.y - h}, fim};
    a.ponta = ponta;
    return a;
}

double alturaNo(const OpcoesGrafo& o) {
    return o.postos ? 0.8 : 0.62; // inches: two lines of text, three with the station
}

} // namespace

bool disporGrafo(const LinhaMontagem& linha, const OpcoesGrafo& opcoes, GeometriaGrafo& g,
                 std::string& erro) {
    g = GeometriaGrafo{};
    const int n = linha.numOperacoes;
    if (n == 0) {
        erro = "a linha nao tem operacoes";
        return false;
    }
    std::set<int> zonas;
    for (int i = 1; i <= n; ++i) zonas.insert(linha.operacoes[i].zona);
    g.zonas.assign(zonas.begin(), zonas.end());

    Leiaute l;
    agseterr(AGERR); // its warnings are not the user's business
    l.gvc = gvContext();
    l.g = agopen(Texto("precedencias"), Agdirected, nullptr);
    if (l.gvc == nullptr || l.g == nullptr) {
        erro = "o Graphviz nao abriu o grafo";
        return false;
    }
    agattr(l.g, AGRAPH, Texto("rankdir"), Texto("LR"));
    agattr(l.g, AGRAPH, Texto("nodesep"), Texto("0.3"));
    agattr(l.g, AGRAPH, Texto("ranksep"), Texto("0.55"));
    agattr(l.g, AGNODE, Texto("shape"), Texto("box"));
    agattr(l.g, AGNODE, Texto("fixedsize"), Texto("true"));
    agattr(l.g, AGNODE, Texto("width"), Texto("0.9"));
    agattr(l.g, AGNODE, Texto("height"), Texto(std::to_string(alturaNo(opcoes))));
    agattr(l.g, AGNODE, Texto("label"), Texto(""));

    std::vector<Agnode_t*> nos(static_cast<std::size_t>(n) + 1, nullptr);
    std::vector<int> classeDe(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        Agnode_t* no = agnode(l.g, Texto(std::to_string(i)), 1);
        const int c = indiceDe(g.classes, utf8DeCp437(linha.operacoes[i].classe.vista()));
        classeDe[static_cast<std::size_t>(i)] = c;
        atributo(no, "shape", formas[static_cast<std::size_t>(c) % formas.size()]);
        nos[static_cast<std::size_t>(i)] = no;
    }
    // One arrow per pair, however often an operation names the same predecessor.
    std::set<std::pair<int, int>> pares;
    for (int i = 1; i <= n; ++i) {
        const Operacao& op = linha.operacoes[i];
        for (int k = 1; k <= std::min<int>(op.numPrecedencias, maxPrecedencias); ++k) {
            const int p = op.precedencias[k];
            if (p < 1 || p > n) {
                ++g.precedenciasFora;
                continue;
            }
            pares.insert({p, i});
        }
    }
    const std::vector<int> coluna = colunasDasOperacoes(n, pares);
    long vaos = 0;
    for (const auto& par : pares) vaos += vaoDaSeta(coluna, par);
    const bool retas = vaos > limitesLeiaute.retas;
    if (vaos > limitesLeiaute.completo) {
        agsafeset(l.g, Texto("mclimit"),
                  Texto(retas ? limitesLeiaute.mclimitRetas : limitesLeiaute.mclimit), Texto(""));
        agsafeset(l.g, Texto("nslimit"), Texto(limitesLeiaute.nslimit), Texto(""));
        agsafeset(l.g, Texto("nslimit1"), Texto(limitesLeiaute.nslimit), Texto(""));
        if (retas) agsafeset(l.g, Texto("splines"), Texto("line"), Texto(""));
    }
    // The arrows Graphviz does not see, by the operation they leave.
    std::vector<std::vector<int>> longas(static_cast<std::size_t>(n) + 1);
    for (const auto& [p, i] : pares) {
        if (retas && vaoDaSeta(coluna, {p, i}) > 1) {
            longas[static_cast<std::size_t>(p)].push_back(i);
            continue;
        }
        agedge(l.g, nos[static_cast<std::size_t>(p)], nos[static_cast<std::size_t>(i)], nullptr, 1);
    }
    if (gvLayout(l.gvc, l.g, "dot") != 0) {
        erro = "o Graphviz nao dispos o grafo (falta o leiaute dot?)";
        return false;
    }
    l.disposto = true;

    // Graphviz measures in points from the bottom left; the page from the top left, with
    // the title above and the legend below.
    const boxf bb = GD_bb(l.g);
    // Room above the layout for the highest arch.
    double acima = 0;
    for (int i = 1; i <= n; ++i) {
        const Agnode_t* de = nos[static_cast<std::size_t>(i)];
        for (int j : longas[static_cast<std::size_t>(i)]) {
            const Agnode_t* para = nos[static_cast<std::size_t>(j)];
            const double dx = ND_coord(para).x - ND_coord(de).x;
            const double topo = std::max(ND_coord(de).y + ND_height(de) * 36,
                                         ND_coord(para).y + ND_height(para) * 36 + 10);
            acima = std::max(acima, topo + 0.75 * alturaArco(dx) - bb.UR.y);
        }
    }
    const double largura = bb.UR.x - bb.LL.x;
    g.largura = std::max(menorLargura, largura + 2 * margem);
    g.altura = alturaTitulo + acima + (bb.UR.y - bb.LL.y) + alturaLegenda + 2 * margem;
    const double x0 = (g.largura - largura) / 2 - bb.LL.x;
    const double y0 = alturaTitulo + margem + acima + bb.UR.y;
    const auto pagina = [&](pointf p) { return Ponto{x0 + p.x, y0 - p.y}; };

    g.nos.resize(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        Agnode_t* no = nos[static_cast<std::size_t>(i)];
        NoGrafo& x = g.nos[static_cast<std::size_t>(i - 1)];
        x.operacao = i;
        x.centro = pagina(ND_coord(no));
        x.largura = ND_width(no) * 72;
        x.altura = ND_height(no) * 72;
        x.classe = classeDe[static_cast<std::size_t>(i)];
        if (opcoes.postos) {
            const auto& de = opcoes.postos->postoDe;
            const int posto =
                static_cast<std::size_t>(i) < de.size() ? de[static_cast<std::size_t>(i)] : 0;
            x.cor = posto - 1;
        } else {
            const auto z = std::find(g.zonas.begin(), g.zonas.end(), linha.operacoes[i].zona);
            x.cor = static_cast<int>(z - g.zonas.begin());
        }
        const auto* forma = static_cast<const polygon_t*>(ND_shape_info(no));
        if (forma != nullptr && forma->sides >= 3 && forma->vertices != nullptr) {
            for (int k = 0; k < forma->sides; ++k) {
                const pointf v = forma->vertices[k];
                x.contorno.push_back({x.centro.x + v.x, x.centro.y - v.y});
            }
        }
        for (Agedge_t* e = agfstout(l.g, no); e != nullptr; e = agnxtout(l.g, e)) {
            ArestaGrafo a;
            a.de = i;
            a.para = std::stoi(agnameof(aghead(e)));
            const splines* s = ED_spl(e);
            if (s != nullptr && s->size > 0) {
                const bezier& b = s->list[0];
                for (int k = 0; k < b.size; ++k) a.curva.push_back(pagina(b.list[k]));
                if (b.eflag) a.ponta = pagina(b.ep);
            }
            g.arestas.push_back(std::move(a));
        }
    }
    // Every node is placed: the long arrows over them.
    for (int i = 1; i <= n; ++i) {
        for (int j : longas[static_cast<std::size_t>(i)]) {
            g.arestas.push_back(setaArco(g.nos[static_cast<std::size_t>(i - 1)],
                                         g.nos[static_cast<std::size_t>(j - 1)]));
        }
    }
    return true;
}

namespace {

void tracarContorno(cairo_t* cr, const NoGrafo& no) {
    cairo_new_path(cr); // an arc would otherwise join the end of the last text
    if (no.contorno.empty()) {
        cairo_save(cr);
        cairo_translate(cr, no.centro.x, no.centro.y);
        cairo_scale(cr, no.largura / 2, no.altura / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr);
        return;
    }
    cairo_move_to(cr, no.contorno[0].x, no.contorno[0].y);
    for (std::size_t k = 1; k < no.contorno.size(); ++k) {
        cairo_line_to(cr, no.contorno[k].x, no.contorno[k].y);
    }
    cairo_close_path(cr);
}

void desenharAresta(cairo_t* cr, const ArestaGrafo& a) {
    if (a.curva.size() < 4) return;
    definirCor(cr, corAresta);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, a.curva[0].x, a.curva[0].y);
    for (std::size_t k = 1; k + 2 < a.curva.size(); k += 3) {
        cairo_curve_to(cr, a.curva[k].x, a.curva[k].y, a.curva[k + 1].x, a.curva[k + 1].y,
                       a.curva[k + 2].x, a.curva[k + 2].y);
    }
    cairo_stroke(cr);
    if (!a.ponta) return;
    // The head: a triangle from the end of the curve to the tip.
    const Ponto base = a.curva.back();
    const double dx = a.ponta->x - base.x, dy = a.ponta->y - base.y;
    const double comprimento = std::hypot(dx, dy);
    if (comprimento <= 0) return;
    const double px = -dy / comprimento * 3.5, py = dx / comprimento * 3.5;
    cairo_move_to(cr, a.ponta->x, a.ponta->y);
    cairo_line_to(cr, base.x + px, base.y + py);
    cairo_line_to(cr, base.x - px, base.y - py);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A small copy of a class's shape for the legend, centred on (x, y).
void formaLegenda(cairo_t* cr, int classe, double x, double y, double l, double a) {
    const std::string_view forma = formas[static_cast<std::size_t>(classe) % formas.size()];
    NoGrafo no;
    no.centro = {x, y};
    no.largura = l;
    no.altura = a;
    const double w = l / 2, h = a / 2;
    if (forma == "box") {
        no.contorno = {{x - w, y - h}, {x + w, y - h}, {x + w, y + h}, {x - w, y + h}};
    } else if (forma == "hexagon") {
        no.contorno = {{x - w, y}, {x - w / 2, y - h}, {x + w / 2, y - h},
                       {x + w, y}, {x + w / 2, y + h}, {x - w / 2, y + h}};
    } else if (forma == "octagon") {
        no.contorno = {{x - w, y - h / 2}, {x - w / 2, y - h}, {x + w / 2, y - h},
                       {x + w, y - h / 2}, {x + w, y + h / 2}, {x + w / 2, y + h},
                       {x - w / 2, y + h}, {x - w, y + h / 2}};
    } else if (forma == "diamond") {
        no.contorno = {{x, y - h}, {x + w, y}, {x, y + h}, {x - w, y}};
    } else if (forma == "house") {
        no.contorno = {
            {x, y - h}, {x + w, y - h / 3}, {x + w, y + h}, {x - w, y + h}, {x - w, y - h / 3}};
    } else if (forma == "invhouse") {
        no.contorno = {
            {x - w, y - h}, {x + w, y - h}, {x + w, y + h / 3}, {x, y + h}, {x - w, y + h / 3}};
    } else if (forma == "parallelogram") {
        no.contorno = {{x - w / 2, y - h}, {x + w, y - h}, {x + w / 2, y + h}, {x - w, y + h}};
    }
    tracarContorno(cr, no);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    definirCor(cr, cinzaEscuro);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void titulo(cairo_t* cr, const LinhaMontagem& linha, const OpcoesGrafo& o,
            const GeometriaGrafo& g) {
    definirCor(cr, preto);
    definirFonte(cr, 15, Peso::negrito);
    escreverTexto(cr, "Diagrama de preced\xC3\xAAncias \xE2\x80\x94 linha " + o.nomeLinha, margem,
                  margem);
    std::string s = std::to_string(linha.numOperacoes) +
                    " opera\xC3\xA7\xC3\xB5"
                    "es   \xC2\xB7   " +
                    std::to_string(g.arestas.size()) + " preced\xC3\xAAncias";
    if (o.postos) {
        const PostosGrafo& p = *o.postos;
        s += "   \xC2\xB7   volume " + std::to_string(p.volumeProducao) +
             "   \xC2\xB7   tempo dispon\xC3\xADvel " + std::to_string(p.tempoDisponivel) +
             "   \xC2\xB7   tempo de ciclo " + comVirgula(p.tempoCiclo.texto(3)) +
             "   \xC2\xB7   " + std::to_string(p.numeroPostos) + " postos";
    }
    definirFonte(cr, 10.5);
    escreverTexto(cr, s, margem, margem + 22);
}

void legenda(cairo_t* cr, const OpcoesGrafo& o, const GeometriaGrafo& g) {
    double x = margem;
    const double y1 = g.altura - margem - alturaLegenda + 16;
    const double y2 = y1 + 24;
    definirCor(cr, preto);
    definirFonte(cr, 9.5, Peso::negrito);
    if (o.postos) {
        escreverTexto(cr, "Cor e \xC3\xBAltima linha do n\xC3\xB3:", x, y1);
        definirFonte(cr, 9.5);
        escreverTexto(cr, "o posto que o balanceamento lhe d\xC3\xA1", x + 150, y1);
    } else {
        escreverTexto(cr, "Zona", x, y1);
        x += 40;
        definirFonte(cr, 9);
        for (std::size_t i = 0; i < g.zonas.size(); ++i) {
            const std::string t = std::to_string(g.zonas[i]);
            cairo_rectangle(cr, x, y1 - 5, 14, 10);
            definirCor(cr, ferramentas::corPaleta(static_cast<int>(i)));
            cairo_fill_preserve(cr);
            definirCor(cr, cinzaEscuro);
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
            definirCor(cr, preto);
            escreverTexto(cr, t, x + 18, y1);
            x += 18 + ferramentas::larguraTexto(cr, t) + 14;
        }
    }
    x = margem;
    definirCor(cr, preto);
    definirFonte(cr, 9.5, Peso::negrito);
    escreverTexto(cr, "Classe", x, y2);
    x += 50;
    definirFonte(cr, 9);
    for (std::size_t i = 0; i < g.classes.size(); ++i) {
        formaLegenda(cr, static_cast<int>(i), x + 10, y2, 20, 13);
        definirCor(cr, preto);
        const std::string t = textoClasse(g.classes[i]);
        escreverTexto(cr, t, x + 24, y2);
        x += 24 + ferramentas::larguraTexto(cr, t) + 16;
    }
}

} // namespace

bool desenharGrafo(const LinhaMontagem& linha, const OpcoesGrafo& opcoes,
                   ferramentas::FormatoDesenho formato, std::vector<std::uint8_t>& bytes,
                   std::string& erro, GeometriaGrafo* geometria) {
    GeometriaGrafo g;
    if (!disporGrafo(linha, opcoes, g, erro)) return false;
    ferramentas::Desenho d(formato, g.largura, g.altura);
    cairo_t* cr = d.cairo();
    titulo(cr, linha, opcoes, g);
    for (const ArestaGrafo& a : g.arestas) desenharAresta(cr, a);
    for (const NoGrafo& no : g.nos) {
        tracarContorno(cr, no);
        definirCor(cr, ferramentas::corPaleta(no.cor));
        cairo_fill_preserve(cr);
        definirCor(cr, cinzaEscuro);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);

        const Operacao& op = linha.operacoes[no.operacao];
        const double passo = 11;
        double y = no.centro.y - (opcoes.postos ? passo : passo / 2);
        definirCor(cr, preto);
        definirFonte(cr, 9.5, Peso::negrito);
        escreverTexto(cr, std::to_string(no.operacao), no.centro.x, y, 0.5);
        y += passo;
        definirFonte(cr, 8.5);
        escreverTexto(cr, textoTempoCsv(op.tempo), no.centro.x, y, 0.5);
        if (opcoes.postos) {
            y += passo;
            definirFonte(cr, 8);
            escreverTexto(cr, "posto " + std::to_string(no.cor + 1), no.centro.x, y, 0.5);
        }
    }
    legenda(cr, opcoes, g);
    if (!d.terminar(bytes)) {
        erro = "o cairo nao conseguiu desenhar o grafo";
        return false;
    }
    if (geometria != nullptr) *geometria = std::move(g);
    return true;
}

} // namespace korventa::grafo
