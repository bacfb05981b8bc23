// The balancing result: rows in the order of assignment with the station figures in each
// station's last row, the bottleneck time, the capacity, the work content, the direct
// workers per job position, and the personnel totals derived from them.
#pragma once

#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

namespace korventa {

// Builds the result from the best trial of a completed run and sets the personnel figures
// other than totalDireto to 0. False, with nothing written, when the best sequence buffer
// is not a complete assignment of operations 1..numOperacoes (it always is after a run that
// completed).
bool calcularResultado(const LinhaMontagem& linha, const ParametrosBalanceamento& parametros,
                       const ExecucaoBalanceamento& execucao, ResultadoBalanceamento& resultado,
                       ResumoPessoal& resumo, TotaisPessoal& totais);

// totalPessoal, then the three productions per person, then the balance loss.
void atualizarTotaisPessoal(const ResultadoBalanceamento& resultado, TotaisPessoal& totais);

} // namespace korventa
