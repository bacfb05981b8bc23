#include "balanceamento/postos.hpp"

namespace korventa {

void gravarPostos(const Postos& postos, ExecucaoBalanceamento& execucao) {
    SequenciaPostos& seq = execucao.sequencias[execucao.indiceMelhor];
    int j = 0;
    Real48 maior;
    for (std::size_t p = 0; p < postos.size(); ++p) {
        Real48 carga;
        for (const int op : postos[p]) {
            seq[++j] = {static_cast<std::uint8_t>(p + 1), static_cast<std::uint8_t>(op)};
            carga = carga + execucao.divisao[op].carga;
        }
        if (p + 1 < postos.size() && carga > maior) maior = carga;
    }
    execucao.numeroPostos = static_cast<std::uint8_t>(postos.size());
    execucao.maiorCargaMelhor = maior;
}

Postos postosDaSequencia(const ExecucaoBalanceamento& execucao, int n) {
    Postos postos(execucao.numeroPostos);
    const SequenciaPostos& seq = execucao.melhorSequencia();
    for (int j = 1; j <= n; ++j) {
        const int p = seq[j].posto;
        if (p >= 1 && p <= static_cast<int>(postos.size()))
            postos[static_cast<std::size_t>(p - 1)].push_back(seq[j].operacao);
    }
    return postos;
}

} // namespace korventa
