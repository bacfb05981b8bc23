#include "balancear/grafico.hpp"

#include "balanceamento/indicadores_linha.hpp"
#include "comum/decimal.hpp"
#include "linha/csv_linha.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korventa::balancear {

namespace {

using ferramentas::alturaA4;
using ferramentas::cinzaEscuro;
using ferramentas::cinzaGrade;
using ferramentas::comVirgula;
using ferramentas::Cor;
using ferramentas::definirCor;
using ferramentas::definirFonte;
using ferramentas::escreverTexto;
using ferramentas::escreverTextoVertical;
using ferramentas::larguraA4;
using ferramentas::larguraTexto;
using ferramentas::Peso;
using ferramentas::preto;

// The margins of an A4 landscape page, which is wider when the stations need it.
constexpr double margemEsquerda = 72;
constexpr double larguraLegenda = 170;
constexpr double margemTopo = 90;
constexpr double margemBase = 100;
constexpr double menorFaixa = 22; // the room of one station across

constexpr Cor fundoOcioso{0.95, 0.95, 0.95};
constexpr Cor tracoOcioso{0.62, 0.62, 0.62};
constexpr Cor vermelhoCiclo{0.82, 0.08, 0.08};

std::string decimal(Real48 r, int decimais) {
    return comVirgula(r.texto(decimais));
}

std::string decimal(double v, int decimais) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimais);
    return comVirgula(std::string(b, r.ptr));
}

// A step of 1, 2 or 5 times a power of ten that divides 0..maximo into about six.
double passoEscala(double maximo) {
    const double bruto = maximo / 6;
    const double p = std::pow(10.0, std::floor(std::log10(bruto)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * p >= bruto * 0.999) return m * p;
    }
    return 10 * p;
}

int decimaisPasso(double passo) {
    return passo >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(passo) - 1e-9));
}

std::string textoClasse(const std::string& classe) {
    return classe.empty() ? "(sem classe)" : classe;
}

int indiceClasse(std::vector<std::string>& classes, const std::string& c) {
    const auto it = std::find(classes.begin(), classes.end(), c);
    if (it != classes.end()) return static_cast<int>(it - classes.begin());
    classes.push_back(c);
    return static_cast<int>(classes.size()) - 1;
}

// Diagonal strokes over a light ground: the idle part of a station.
void hachurar(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    definirCor(cr, fundoOcioso);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    definirCor(cr, tracoOcioso);
    cairo_set_line_width(cr, 0.6);
    const double altura = y1 - y0;
    for (double x = x0 - altura; x < x1; x += 5) {
        cairo_move_to(cr, x, y1);
        cairo_line_to(cr, x + altura, y0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void linhaCiclo(cairo_t* cr, double x0, double x1, double y) {
    static constexpr double tracos[] = {7, 3};
    cairo_save(cr);
    definirCor(cr, vermelhoCiclo);
    cairo_set_line_width(cr, 1.6);
    cairo_set_dash(cr, tracos, 2, 0);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void titulo(cairo_t* cr, const Balanceamento& b, const OpcoesGrafico& o) {
    const ParametrosBalanceamento& par = *b.parametros;
    definirCor(cr, preto);
    definirFonte(cr, 15, Peso::negrito);
    // The name comes from the file system, in UTF-8 already.
    escreverTexto(cr, "Carga dos postos \xE2\x80\x94 linha " + std::string(b.nomeLinha),
                  margemEsquerda, 28);
    std::string s = "volume " + std::to_string(par.volumeProducao) +
                    "   \xC2\xB7   tempo dispon\xC3\xADvel " + std::to_string(par.tempoDisponivel) +
                    "   \xC2\xB7   tempo de ciclo " + decimal(b.execucao->tempoCiclo, 3) +
                    "   \xC2\xB7   " + std::to_string(b.execucao->numeroPostos) + " postos";
    if (o.limiteInferior) s += "   \xC2\xB7   limite inferior " + std::to_string(*o.limiteInferior);
    definirFonte(cr, 10.5);
    escreverTexto(cr, s, margemEsquerda, 48);
    const IndicadoresLinha ind = calcularIndicadores(*b.linha, *b.resultado);
    std::string figuras = "efici\xC3\xAAncia ";
    figuras += decimal(ind.eficiencia, 3);
    figuras += "%   \xC2\xB7   atraso de balanceamento ";
    figuras += decimal(ind.atrasoBalanceamento, 3);
    figuras += "%   \xC2\xB7   \xC3\xADndice de suavidade ";
    figuras += decimal(ind.indiceSuavidade, 3);
    escreverTexto(cr, figuras, margemEsquerda, 64);
}

// At the foot of the right margin, clear of the cycle time's label above it.
void legenda(cairo_t* cr, const GeometriaGrafico& g) {
    const double x = g.direita + 24;
    double y = g.base - 16 * static_cast<double>(g.classes.size()) - 100;
    definirCor(cr, preto);
    definirFonte(cr, 9.5, Peso::negrito);
    escreverTexto(cr, "Classe", x, y);
    definirFonte(cr, 9);
    for (std::size_t i = 0; i < g.classes.size(); ++i) {
        y += 16;
        cairo_rectangle(cr, x, y - 5, 14, 10);
        definirCor(cr, ferramentas::corPaleta(static_cast<int>(i)));
        cairo_fill_preserve(cr);
        definirCor(cr, cinzaEscuro);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
        definirCor(cr, preto);
        escreverTexto(cr, textoClasse(g.classes[i]), x + 20, y);
    }
    y += 28;
    hachurar(cr, x, y - 5, x + 14, y + 5);
    definirCor(cr, preto);
    escreverTexto(cr, "ociosidade", x + 20, y);
    y += 18;
    linhaCiclo(cr, x, x + 14, y);
    definirCor(cr, preto);
    escreverTexto(cr, "tempo de ciclo", x + 20, y);
    y += 18;
    definirFonte(cr, 9, Peso::negrito);
    escreverTexto(cr, "\xC3\x97n", x, y);
    definirFonte(cr, 9);
    escreverTexto(cr, "n operadores no posto:", x + 20, y);
    escreverTexto(cr, "carga por operador", x + 20, y + 12);
}

} // namespace

GeometriaGrafico disporGrafico(const Balanceamento& b) {
    GeometriaGrafico g;
    const LinhaMontagem& linha = *b.linha;
    const ResultadoBalanceamento& res = *b.resultado;
    g.tempoCiclo = b.execucao->tempoCiclo.paraDouble();

    // The stations from the rows: consecutive rows of one station, its figures in its last.
    const IndicadoresLinha ind = calcularIndicadores(linha, res);
    BarraGrafico barra;
    double total = 0;
    for (int j = 1; j <= linha.numOperacoes; ++j) {
        const LinhaResultado& l = res.linhas[static_cast<std::size_t>(j)];
        const Operacao& op = linha.operacoes[l.operacao];
        barra.segmentos.push_back({l.operacao, total, total + op.tempo.paraDouble()});
        total += op.tempo.paraDouble();
        if (l.operadores == 0) continue;
        barra.posto = l.posto;
        barra.operadores = l.operadores;
        barra.classe = indiceClasse(g.classes, utf8DeCp437(l.classe.vista()));
        for (SegmentoGrafico& s : barra.segmentos) {
            s.inferior /= l.operadores;
            s.superior /= l.operadores;
        }
        barra.carga = total / l.operadores;
        barra.ociosidade = l.ociosidade;
        barra.aproveitamento = l.aproveitamento;
        if (g.barras.size() < ind.postos.size()) {
            barra.zona = ind.postos[g.barras.size()].zona;
            barra.tempoPosto = ind.postos[g.barras.size()].tempoPosto;
        }
        g.barras.push_back(std::move(barra));
        barra = BarraGrafico{};
        total = 0;
    }

    const double n = static_cast<double>(std::max<std::size_t>(1, g.barras.size()));
    g.largura = std::max(larguraA4, margemEsquerda + larguraLegenda + n * menorFaixa);
    g.altura = alturaA4;
    g.esquerda = margemEsquerda;
    g.direita = g.largura - larguraLegenda;
    g.topo = margemTopo;
    g.base = g.altura - margemBase;

    double maior = g.tempoCiclo;
    for (const BarraGrafico& x : g.barras) maior = std::max(maior, x.carga);
    if (!(maior > 0)) maior = 1;
    g.passo = passoEscala(maior * 1.08);
    g.topoEscala = std::ceil(maior * 1.08 / g.passo) * g.passo;
    g.escala = (g.base - g.topo) / g.topoEscala;

    const double faixa = (g.direita - g.esquerda) / n;
    const double largura = std::min(faixa * 0.72, 64.0);
    for (std::size_t i = 0; i < g.barras.size(); ++i) {
        const double meio = g.esquerda + faixa * (static_cast<double>(i) + 0.5);
        g.barras[i].esquerda = meio - largura / 2;
        g.barras[i].direita = meio + largura / 2;
    }
    return g;
}

bool desenharGrafico(const Balanceamento& b, const OpcoesGrafico& opcoes,
                     ferramentas::FormatoDesenho formato, std::vector<std::uint8_t>& bytes) {
    const GeometriaGrafico g = disporGrafico(b);
    ferramentas::Desenho d(formato, g.largura, g.altura);
    cairo_t* cr = d.cairo();

    titulo(cr, b, opcoes);

    // The scale: grid lines and their times.
    const int decimais = decimaisPasso(g.passo);
    definirFonte(cr, 8.5);
    cairo_set_line_width(cr, 0.5);
    for (int k = 0; k * g.passo <= g.topoEscala * 1.0001; ++k) {
        const double y = g.y(k * g.passo);
        definirCor(cr, cinzaGrade);
        cairo_move_to(cr, g.esquerda, y);
        cairo_line_to(cr, g.direita, y);
        cairo_stroke(cr);
        definirCor(cr, cinzaEscuro);
        escreverTexto(cr, decimal(k * g.passo, decimais), g.esquerda - 6, y, 1);
    }
    definirFonte(cr, 9.5);
    escreverTextoVertical(cr, "tempo por operador", 22, (g.topo + g.base) / 2);

    const double faixa =
        (g.direita - g.esquerda) / static_cast<double>(std::max<std::size_t>(1, g.barras.size()));
    bool usoVertical = false;
    for (std::size_t i = 0; i < g.barras.size(); ++i) {
        const BarraGrafico& x = g.barras[i];
        const double largura = x.direita - x.esquerda;
        const double meio = (x.esquerda + x.direita) / 2;
        if (x.carga < g.tempoCiclo) {
            hachurar(cr, x.esquerda, g.y(g.tempoCiclo), x.direita, g.y(x.carga));
            const double alturaOcioso = g.y(x.carga) - g.y(g.tempoCiclo);
            definirFonte(cr, 7);
            const std::string t = decimal(x.ociosidade, 3);
            if (alturaOcioso >= 11 && larguraTexto(cr, t) <= largura - 2) {
                definirCor(cr, preto);
                escreverTexto(cr, t, meio, (g.y(x.carga) + g.y(g.tempoCiclo)) / 2, 0.5);
            }
        }
        for (const SegmentoGrafico& s : x.segmentos) {
            const double y0 = g.y(s.superior);
            const double y1 = g.y(s.inferior);
            cairo_rectangle(cr, x.esquerda, y0, largura, y1 - y0);
            definirCor(cr, ferramentas::corPaleta(x.classe));
            cairo_fill_preserve(cr);
            definirCor(cr, cinzaEscuro);
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
            // The number as large as the segment allows, up to the size of the other texts.
            const std::string t = std::to_string(s.operacao);
            definirFonte(cr, 8.5);
            const double tamanho =
                std::min({8.5, (y1 - y0) * 0.75, 8.5 * (largura - 3) / larguraTexto(cr, t)});
            if (tamanho < 4.5) continue;
            definirFonte(cr, tamanho);
            definirCor(cr, preto);
            escreverTexto(cr, t, meio, (y0 + y1) / 2, 0.5);
        }
        if (x.operadores > 1) {
            definirCor(cr, preto);
            definirFonte(cr, 9, Peso::negrito);
            escreverTexto(cr, "\xC3\x97" + std::to_string(x.operadores), meio,
                          std::min(g.y(x.carga), g.y(g.tempoCiclo)) - 9, 0.5);
        }
        // Below the bar: the station, its zone, its time (when it fits across) and its use.
        definirCor(cr, preto);
        definirFonte(cr, 9, Peso::negrito);
        escreverTexto(cr, std::to_string(x.posto), meio, g.base + 11, 0.5);
        definirFonte(cr, 7.5);
        std::string zona = "z";
        zona += std::to_string(x.zona);
        escreverTexto(cr, zona, meio, g.base + 23, 0.5);
        const std::string tempo = decimal(x.tempoPosto, 3);
        if (larguraTexto(cr, tempo) <= faixa - 2) escreverTexto(cr, tempo, meio, g.base + 35, 0.5);
        const std::string uso = decimal(x.aproveitamento, 2) + "%";
        if (larguraTexto(cr, uso) <= faixa - 2) {
            escreverTexto(cr, uso, meio, g.base + 47, 0.5);
        } else {
            escreverTextoVertical(cr, uso, meio, g.base + 44 + larguraTexto(cr, uso) / 2);
            usoVertical = true;
        }
    }

    // The axes, then the cycle time over everything.
    definirCor(cr, preto);
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, g.esquerda, g.topo);
    cairo_line_to(cr, g.esquerda, g.base);
    cairo_line_to(cr, g.direita, g.base);
    cairo_stroke(cr);
    linhaCiclo(cr, g.esquerda, g.direita, g.y(g.tempoCiclo));
    definirCor(cr, vermelhoCiclo);
    definirFonte(cr, 8.5, Peso::negrito);
    escreverTexto(cr, "tempo de ciclo " + decimal(b.execucao->tempoCiclo, 3), g.direita + 6,
                  g.y(g.tempoCiclo));

    definirCor(cr, preto);
    definirFonte(cr, 9.5);
    escreverTexto(cr, "posto, zona, tempo do posto e aproveitamento", (g.esquerda + g.direita) / 2,
                  usoVertical ? g.altura - 8 : g.base + 66, 0.5);
    legenda(cr, g);
    return d.terminar(bytes);
}

} // namespace korventa::balancear
