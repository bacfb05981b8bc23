// A sweep of volumes as JSON and as a spreadsheet (the CSV form of the balancing: ';'
// between cells, decimal comma). One entry or row per volume: the cycle time, the stations
// (with --exato the trials' and the proven ones), the lower bound, the workers, the capacity,
// the efficiency and the balance delay in percent and the smoothness index; a refused volume
// says the system's message instead.
//
//   #;linha;GELADEIR;tempoDisponivel;480;tentativas;10;exato;nao
//   volume;tempoCiclo;postos;postosHeuristica;limiteInferior;otimo;operadores;capacidade;
//     eficiencia;atrasoBalanceamento;indiceSuavidade;recusa
//   30;16,000;5;5;5;sim;5;30;88,021;11,979;9,000;
#pragma once

#include "balancear/varredura.hpp"

#include <string>

namespace korventa::balancear {

std::string jsonVarredura(const Varredura& v);
std::string planilhaVarredura(const Varredura& v);

} // namespace korventa::balancear
