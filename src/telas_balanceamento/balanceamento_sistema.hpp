// The balancing's run and result over the program's state: the line, the parameters and
// the result records that Sistema holds for the run, handed to the computations of
// src/balanceamento/, which know nothing of Sistema.
#pragma once

#include "balanceamento/heuristica.hpp"

namespace korventa {

struct Sistema;

// executarBalanceamento over s.linha, s.parametros and s.execucao.
ResultadoExecucao executarBalanceamento(Sistema& s, MonitorBalanceamento& monitor,
                                        const OpcoesExecucao& opcoes = {});
// calcularResultado into s.resultado, s.resumoPessoal and s.totaisPessoal.
bool calcularResultado(Sistema& s);
// atualizarTotaisPessoal of s.totaisPessoal from s.resultado.
void atualizarTotaisPessoal(Sistema& s);

} // namespace korventa
