// The stations the precedences need: an operation's station is at least the number its
// predecessors and itself need (its head), and from it on the line holds the operation and
// its successors (its tail).
#pragma once

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

namespace korventa {

// The most, over the operations 1..numOperacoes of a run, of head + tail - 1 (the operation
// counted in both), with the shares as the bounds count them. Predecessors outside the line
// are not counted; operations on a cycle of precedences are left out.
int limitePrecedencias(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                       const CargasInteiras& cargas);

} // namespace korventa
