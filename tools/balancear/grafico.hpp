// The station-load chart of a balancing: one bar per station, stacked from the times of
// its operations, each segment numbered with its operation and coloured by its class,
// against the cycle time drawn across. A station with several workers is drawn per worker
// (its load over its workers) and marked with the count; what is left below the cycle
// time is the station's idle time, hatched. Each bar says its station, zone, use and time;
// the title the line's efficiency, balance delay and smoothness index.
#pragma once

#include "balancear/json.hpp"
#include "comum/desenho.hpp"
#include "nucleo/real48.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korventa::balancear {

struct OpcoesGrafico {
    // The lower bound on the number of stations, shown in the title; empty while the
    // balancing computes none.
    std::optional<int> limiteInferior;
};

// Where the chart puts things, in points from the page's top left corner; times in the
// unit of the operation times, per worker.
struct SegmentoGrafico {
    int operacao = 0;
    double inferior = 0, superior = 0; // per-worker time at its bottom and top
};

struct BarraGrafico {
    int posto = 0;
    int operadores = 1;
    int classe = 0;                    // index in GeometriaGrafico::classes
    double esquerda = 0, direita = 0;  // the bar's sides
    double carga = 0;                  // the station's time over its workers
    int zona = 0;                      // the zone of its first operation
    Real48 tempoPosto;                 // the sum of its operations' times
    Real48 ociosidade, aproveitamento; // the station's own, as the stations view shows them
    std::vector<SegmentoGrafico> segmentos;
};

struct GeometriaGrafico {
    double largura = 0, altura = 0;   // the page
    double esquerda = 0, direita = 0; // the plot area's sides
    double topo = 0, base = 0;        // its top and the line of time 0
    double escala = 0;                // points per unit of time
    double passo = 0;                 // time between the lines of the grid
    double topoEscala = 0;            // the time at the top of the plot area
    double tempoCiclo = 0;
    std::vector<std::string> classes; // UTF-8, in order of first appearance
    std::vector<BarraGrafico> barras; // by station

    double y(double tempo) const { return base - tempo * escala; }
};

GeometriaGrafico disporGrafico(const Balanceamento& b);

// The chart as the bytes of an SVG, PNG or PDF file; false when cairo could not draw it.
bool desenharGrafico(const Balanceamento& b, const OpcoesGrafico& opcoes,
                     ferramentas::FormatoDesenho formato, std::vector<std::uint8_t>& bytes);

} // namespace korventa::balancear
