#include "telas_balanceamento/balanceamento_sistema.hpp"

#include "balanceamento/resultado.hpp"
#include "estado/sistema.hpp"

namespace korventa {

ResultadoExecucao executarBalanceamento(Sistema& s, MonitorBalanceamento& monitor,
                                        const OpcoesExecucao& opcoes) {
    return executarBalanceamento(s.linha, s.parametros, s.execucao, monitor, opcoes);
}

bool calcularResultado(Sistema& s) {
    return calcularResultado(s.linha, s.parametros, s.execucao, s.resultado, s.resumoPessoal,
                             s.totaisPessoal);
}

void atualizarTotaisPessoal(Sistema& s) {
    atualizarTotaisPessoal(s.resultado, s.totaisPessoal);
}

} // namespace korventa
