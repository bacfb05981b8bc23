// The trials of a run on several threads. Used only by executarBalanceamento.
#pragma once

#include "balanceamento/heuristica.hpp"
#include "balanceamento/motor_tentativas.hpp"

#include <cstdint>

namespace korventa {

// Trials 1..tentativas on `nucleos` worker threads, each with its own copy of the prepared
// engine; the caller's thread tells the monitor of every trial in trial order and asks it
// whether to stop, which stops the workers at once. The kept trial is the one that a run
// on one thread keeps, with its stations, sequence and largest load.
ResultadoExecucao executarEmParalelo(const MotorTentativas& modelo, int numOperacoes,
                                     std::uint16_t tentativas, unsigned nucleos, bool cortar,
                                     ExecucaoBalanceamento& execucao,
                                     MonitorBalanceamento& monitor);

} // namespace korventa
