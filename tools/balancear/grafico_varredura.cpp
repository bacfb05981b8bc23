#include "balancear/grafico_varredura.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace korventa::balancear {

namespace {

using ferramentas::alturaA4;
using ferramentas::cinzaEscuro;
using ferramentas::cinzaGrade;
using ferramentas::Cor;
using ferramentas::definirCor;
using ferramentas::definirFonte;
using ferramentas::escreverTexto;
using ferramentas::escreverTextoVertical;
using ferramentas::larguraA4;
using ferramentas::Peso;
using ferramentas::preto;

constexpr Cor azulPostos{0.10, 0.30, 0.70};
constexpr Cor laranjaOperadores{0.90, 0.45, 0.05};
constexpr Cor verdeLimite{0.10, 0.55, 0.20};
constexpr Cor cinzaHeuristica{0.55, 0.55, 0.55};

// A step of 1, 2 or 5 times a power of ten that divides 0..maximo into about `partes`.
double passoEscala(double maximo, double partes) {
    const double bruto = std::max(maximo / partes, 1e-9);
    const double p = std::pow(10.0, std::floor(std::log10(bruto)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * p >= bruto * 0.999) return m * p;
    }
    return 10 * p;
}

struct Serie {
    const char* nome;
    Cor cor;
    bool tracejada;
    double espessura; // the stations under the workers, so that both show where they agree
    std::function<int(const PontoVarredura&)> valor;
};

// A count as steps: level from each swept volume to the next; a refused volume ends the run.
void degraus(cairo_t* cr, const GeometriaVarredura& g, const Varredura& v, const Serie& s,
             double passo) {
    static constexpr double tracos[] = {6, 3};
    cairo_save(cr);
    definirCor(cr, s.cor);
    cairo_set_line_width(cr, s.espessura);
    if (s.tracejada) cairo_set_dash(cr, tracos, 2, 0);
    bool aberto = false;
    for (const PontoVarredura& p : v.pontos) {
        if (p.heuristica != ResultadoExecucao::concluida) {
            aberto = false;
            continue;
        }
        const double y = g.y(s.valor(p));
        const double x0 = g.x(p.volume);
        const double x1 = g.x(std::min<double>(p.volume + passo, g.volumeMaximo));
        if (aberto) {
            cairo_line_to(cr, x0, y);
        } else {
            cairo_move_to(cr, x0, y);
            aberto = true;
        }
        cairo_line_to(cr, x1, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

GeometriaVarredura disporVarredura(const Varredura& v) {
    GeometriaVarredura g;
    g.largura = larguraA4;
    g.altura = alturaA4;
    g.esquerda = 72;
    g.direita = g.largura - 190;
    g.topo = 84;
    g.base = g.altura - 72;
    const double primeiro = v.pontos.empty() ? 0 : v.pontos.front().volume;
    const double ultimo = v.pontos.empty() ? 1 : v.pontos.back().volume;
    const double passo = v.pontos.size() > 1 ? v.pontos[1].volume - primeiro : 1;
    g.volumeMinimo = primeiro;
    g.volumeMaximo = std::max(ultimo + passo, primeiro + 1);
    int maior = 1;
    for (const PontoVarredura& p : v.pontos) {
        maior = std::max({maior, p.postos, p.postosHeuristica, p.operadores, p.limiteInferior});
    }
    const double passoContagem = std::max(1.0, passoEscala(maior * 1.05, 8));
    g.contagemMaxima = static_cast<int>(std::ceil(maior * 1.05 / passoContagem) * passoContagem);
    return g;
}

bool desenharVarredura(const Varredura& v, ferramentas::FormatoDesenho formato,
                       std::vector<std::uint8_t>& bytes) {
    const GeometriaVarredura g = disporVarredura(v);
    ferramentas::Desenho d(formato, g.largura, g.altura);
    cairo_t* cr = d.cairo();
    const double passoVolume =
        v.pontos.size() > 1 ? v.pontos[1].volume - v.pontos.front().volume : 1;

    definirCor(cr, preto);
    definirFonte(cr, 15, Peso::negrito);
    // The name comes from the file system, in UTF-8 already.
    escreverTexto(cr,
                  "Postos e operadores por volume \xE2\x80\x94 linha " + std::string(v.nomeLinha),
                  g.esquerda, 28);
    definirFonte(cr, 10.5);
    std::string sub = "tempo dispon\xC3\xADvel " + std::to_string(v.tempoDisponivel) +
                      "   \xC2\xB7   " + std::to_string(v.tentativas) + " tentativas";
    if (!v.pontos.empty())
        sub += "   \xC2\xB7   volumes " + std::to_string(v.pontos.front().volume) + " a " +
               std::to_string(v.pontos.back().volume) + " de " +
               std::to_string(static_cast<int>(passoVolume)) + " em " +
               std::to_string(static_cast<int>(passoVolume));
    if (v.exato) sub += "   \xC2\xB7   busca exata";
    escreverTexto(cr, sub, g.esquerda, 50);

    // The grid: counts across, volumes down.
    definirFonte(cr, 8.5);
    cairo_set_line_width(cr, 0.5);
    const double passoContagem = std::max(1.0, passoEscala(g.contagemMaxima, 8));
    for (double c = 0; c <= g.contagemMaxima + 1e-9; c += passoContagem) {
        definirCor(cr, cinzaGrade);
        cairo_move_to(cr, g.esquerda, g.y(c));
        cairo_line_to(cr, g.direita, g.y(c));
        cairo_stroke(cr);
        definirCor(cr, cinzaEscuro);
        escreverTexto(cr, std::to_string(static_cast<int>(c)), g.esquerda - 6, g.y(c), 1);
    }
    const double passoX = std::max(passoVolume, passoEscala(g.volumeMaximo - g.volumeMinimo, 10));
    for (double x = std::ceil(g.volumeMinimo / passoX) * passoX; x <= g.volumeMaximo + 1e-9;
         x += passoX) {
        definirCor(cr, cinzaGrade);
        cairo_move_to(cr, g.x(x), g.topo);
        cairo_line_to(cr, g.x(x), g.base);
        cairo_stroke(cr);
        definirCor(cr, cinzaEscuro);
        escreverTexto(cr, std::to_string(static_cast<long>(x)), g.x(x), g.base + 12, 0.5);
    }
    definirCor(cr, preto);
    definirFonte(cr, 9.5);
    escreverTextoVertical(cr, "postos, operadores", 24, (g.topo + g.base) / 2);
    escreverTexto(cr, "volume de produ\xC3\xA7\xC3\xA3o", (g.esquerda + g.direita) / 2, g.base + 32,
                  0.5);

    std::vector<Serie> series = {
        {"postos", azulPostos, false, 3.2, [](const PontoVarredura& p) { return p.postos; }},
        {"operadores", laranjaOperadores, false, 1.4,
         [](const PontoVarredura& p) { return p.operadores; }},
        {"limite inferior", verdeLimite, true, 1.4,
         [](const PontoVarredura& p) { return p.limiteInferior; }},
    };
    if (v.exato)
        series.push_back({"postos das tentativas", cinzaHeuristica, true, 1.4,
                          [](const PontoVarredura& p) { return p.postosHeuristica; }});
    for (const Serie& s : series) degraus(cr, g, v, s, passoVolume);

    definirCor(cr, preto);
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, g.esquerda, g.topo);
    cairo_line_to(cr, g.esquerda, g.base);
    cairo_line_to(cr, g.direita, g.base);
    cairo_stroke(cr);

    // The legend in the right margin.
    double y = g.topo + 10;
    for (const Serie& s : series) {
        static constexpr double tracos[] = {6, 3};
        cairo_save(cr);
        definirCor(cr, s.cor);
        cairo_set_line_width(cr, s.espessura);
        if (s.tracejada) cairo_set_dash(cr, tracos, 2, 0);
        cairo_move_to(cr, g.direita + 20, y);
        cairo_line_to(cr, g.direita + 44, y);
        cairo_stroke(cr);
        cairo_restore(cr);
        definirCor(cr, preto);
        definirFonte(cr, 9);
        escreverTexto(cr, s.nome, g.direita + 50, y);
        y += 18;
    }
    return d.terminar(bytes);
}

} // namespace korventa::balancear
