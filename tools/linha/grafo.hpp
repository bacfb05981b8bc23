// The precedence diagram of a line, laid out left to right by Graphviz's library: a node
// per operation with its number and time, coloured by zone (or, given a balancing, by the
// station it falls in, whose number it then shows), its shape telling its class; an arrow
// from each predecessor to the operation that waits for it. Graphviz places the nodes and
// routes the arrows; cairo draws them, like the tools' other pictures. On a dense line
// Graphviz is held to bounded work (LimitesLeiaute in grafo.cpp), so that every line the
// format holds is laid out in seconds.
#pragma once

#include "comum/desenho.hpp"
#include "linha/registros.hpp"
#include "nucleo/real48.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::grafo {

// The balancing whose stations colour the nodes.
struct PostosGrafo {
    std::vector<int> postoDe; // by operation number, 1..numOperacoes
    int numeroPostos = 0;
    std::uint16_t volumeProducao = 0;
    std::uint16_t tempoDisponivel = 0;
    Real48 tempoCiclo;
};

struct OpcoesGrafo {
    std::string nomeLinha; // UTF-8, as the file system gives it
    std::optional<PostosGrafo> postos;
};

struct Ponto {
    double x = 0, y = 0;
};

// Where things are, in points from the page's top left corner.
struct NoGrafo {
    int operacao = 0;
    Ponto centro;
    double largura = 0, altura = 0;
    std::vector<Ponto> contorno; // the corners of its outline; empty for an ellipse
    int cor = 0;                 // index in the palette
    int classe = 0;              // index in GeometriaGrafo::classes
};

struct ArestaGrafo {
    int de = 0, para = 0;       // predecessor, operation
    std::vector<Ponto> curva;   // a cubic Bezier path: a start, then three points a piece
    std::optional<Ponto> ponta; // the tip of the arrowhead, beyond the end of the curve
};

struct GeometriaGrafo {
    double largura = 0, altura = 0;
    std::vector<NoGrafo> nos; // by operation, 1..numOperacoes in order
    std::vector<ArestaGrafo> arestas;
    std::vector<std::string> classes; // UTF-8, in order of first appearance
    std::vector<int> zonas;           // the zones of the line, ascending
    int precedenciasFora = 0; // predecessor entries naming no operation of the line, left out
};

// The layout; false, with the reason in `erro`, when the line has no operations or
// Graphviz cannot lay it out.
bool disporGrafo(const LinhaMontagem& linha, const OpcoesGrafo& opcoes, GeometriaGrafo& g,
                 std::string& erro);

// The diagram as the bytes of an SVG, PNG or PDF file; false, with the reason in `erro`.
bool desenharGrafo(const LinhaMontagem& linha, const OpcoesGrafo& opcoes,
                   ferramentas::FormatoDesenho formato, std::vector<std::uint8_t>& bytes,
                   std::string& erro, GeometriaGrafo* geometria = nullptr);

} // namespace korventa::grafo
