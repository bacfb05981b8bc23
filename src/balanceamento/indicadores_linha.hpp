// The quality figures of a balanced line, computed once for every output of the batch tool:
// the line efficiency, the balance delay and the smoothness index, and each station's zone,
// time and load per worker.
//
// A station of k workers offers k cycles of work (its operations are shared among parallel
// places), so the efficiency is the work content over the workers' cycles, in percent:
// conteudoTrabalho x 100 / (workers x tempoCiclo); with one worker a station it is the work
// content over stations x cycle. The balance delay is its complement, 100 - efficiency,
// which is the program's perdaBalanceamento. The smoothness index compares the loads per
// worker (a three-worker station of 2.5 cycles loads each worker with 0.833 cycles):
// sqrt(sum over stations of (largest load - load)^2).
#pragma once

#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"
#include "nucleo/real48.hpp"

#include <cstdint>
#include <vector>

namespace korventa {

struct IndicadoresPosto {
    std::uint8_t posto = 0;
    std::uint8_t zona = 0;       // the zone of the station's first operation
    std::uint8_t operadores = 1; // the station's workers
    Real48 tempoPosto;           // the sum of its operations' times
    Real48 cargaOperador;        // tempoPosto over its workers
};

struct IndicadoresLinha {
    std::vector<IndicadoresPosto> postos; // by station, in order
    int operadores = 0;                   // the workers of all the stations
    Real48 eficiencia;                    // percent
    Real48 atrasoBalanceamento;           // percent, 100 - eficiencia
    Real48 indiceSuavidade;               // in the unit of the operation times
};

// From the rows of a computed result (the station's figures in its last row) and the line's
// operations; no stations gives all figures 0.
IndicadoresLinha calcularIndicadores(const LinhaMontagem& linha,
                                     const ResultadoBalanceamento& resultado);

} // namespace korventa
