// The chart of a sweep of volumes: the stations and the workers against the volume as steps
// (a count holds from its volume up to the next one swept), the lower bound on the stations
// beside them, dashed; with the exact search the trials' stations too, where they differ.
// A refused volume leaves a gap.
#pragma once

#include "balancear/varredura.hpp"
#include "comum/desenho.hpp"

#include <cstdint>
#include <vector>

namespace korventa::balancear {

// Where the chart puts things, in points from the page's top left corner.
struct GeometriaVarredura {
    double largura = 0, altura = 0;
    double esquerda = 0, direita = 0, topo = 0, base = 0;
    double volumeMinimo = 0, volumeMaximo = 0; // the volumes at the sides
    int contagemMaxima = 0;                    // the count at the top

    double x(double volume) const {
        return esquerda +
               (volume - volumeMinimo) / (volumeMaximo - volumeMinimo) * (direita - esquerda);
    }
    double y(double contagem) const { return base - contagem / contagemMaxima * (base - topo); }
};

GeometriaVarredura disporVarredura(const Varredura& v);

// The chart as the bytes of an SVG, PNG or PDF file; false when cairo could not draw it.
bool desenharVarredura(const Varredura& v, ferramentas::FormatoDesenho formato,
                       std::vector<std::uint8_t>& bytes);

} // namespace korventa::balancear
