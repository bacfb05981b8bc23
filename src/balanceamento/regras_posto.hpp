// The station rules, in one place: what every station of a balancing obeys, whoever made
// it (the heuristic's trials, the exact search, the solver's models, a move of the local
// search).
//
// A station holds operations of one class. Its zone is the zone of its first operation;
// every other operation has that zone as its zone or its alternative zone. At most one of
// its operations needs several workers. Its load, the shares summed in its order as the
// run sums them (Real48), stays within the cycle time, except that its first operation
// alone goes in whatever its share. Every predecessor of an operation is in the same
// station, before it, or in an earlier station.
#pragma once

#include "balanceamento/postos.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <cstdint>

namespace korventa {

// The operation may join a station whose zone is `zona`.
inline bool aceitaZona(const Operacao& o, std::uint8_t zona) {
    return o.zona == zona || o.zonaAlternativa == zona;
}

// Operations a and b (by number) are of one class.
inline bool mesmaClasse(const LinhaMontagem& linha, int a, int b) {
    return linha.operacoes[a].classe == linha.operacoes[b].classe;
}

// The operation is shared by several workers (its time is longer than the cycle).
inline bool variosOperadores(const ExecucaoBalanceamento& execucao, int op) {
    return execucao.divisao[op].operadores > 1;
}

// Operations a and b (by number) may be in one station as far as class, zones and workers
// go: one class, a zone in common, not both shared by several workers. The load is the
// caller's to judge.
bool podemPartilhar(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao, int a,
                    int b);

// The operations of a station put into an order the rules allow, the order given kept
// where it can be, or false when there is none: a first operation whose zone the others
// accept, all of its class, at most one shared by several workers, each after its
// predecessors in the station, the load within the cycle as the run sums it.
bool ordenarPosto(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao, Posto& ops);

// Stations, each put into such an order, or false unless every operation 1..numOperacoes is
// in one of them once, each in its predecessors' station or a later one, and every station
// has such an order.
bool ordenarPostos(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                   Postos& postos);

// The stations obey the rules as they stand, each in its own order (no reordering): what a
// search's result is checked against before it is kept.
bool postosValidos(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                   const Postos& postos);

} // namespace korventa
