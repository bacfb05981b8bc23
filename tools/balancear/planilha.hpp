// The balancing as a spreadsheet, in the CSV form of the line tool (';' between cells,
// decimal comma, UTF-8):
//
//   #;linha;CAFETEIR;volumeProducao;100;tempoDisponivel;480;tentativas;10;tempoCiclo;4,800;...
//     ...;eficiencia;...;atrasoBalanceamento;...;indiceSuavidade;...
//   posto;operacao;descricao;codigoCargo;operadores;classe;referencia;tempo;ociosidade;
//     aproveitamento;zona;tempoPosto
//   1;1;ABASTECER KIT DE PECAS DA CAFETEIRA;;;;4101;0,350;;;;
//   1;2;ENCAIXAR BASE NO GABARITO;210;1;P;4102;0,280;4,170;13,12;1;0,630
//   ...
//
//   #;resumoPessoal
//   codigoCargo;quantidade
//   210;1
//   ...
//   totalDireto;12
//
// One row per operation in the order of assignment, its station in every row; the
// station's figures (job position, workers, class, idle time, use in percent, zone, time) in
// its last row only, as the stations view shows them, so that a column's sum is the line's.
// The line's quality figures (balanceamento/indicadores_linha.hpp) close the first row.
#pragma once

#include "balancear/json.hpp"

#include <string>

namespace korventa::balancear {

std::string planilhaBalanceamento(const Balanceamento& b);

} // namespace korventa::balancear
