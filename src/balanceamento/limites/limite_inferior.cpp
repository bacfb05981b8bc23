/*
 * Measures one line in several independent ways and keeps the largest result. The first overload
 * turns the run's loads into integers, and the second passes those same integers to each bound, so
 * all of them round alike. Every bound speaks of the same stations, which is why they are compared
 * and never added up.
 */
#include "balanceamento/limites/limite_inferior.hpp"

#include "balanceamento/limites/limite_classes_zonas.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_precedencias.hpp"
#include "balanceamento/limites/limite_tipos.hpp"

#include <algorithm>
#include <cstdint>

namespace korventa {

LimiteInferior calcularLimiteInferior(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao,
                                      const AjustesBusca& ajustes) {
    CargasInteiras cargas;
    // Failed conversion returns every field as 0, valor included, the same result as a line
    // without operations.
    if (!converterCargas(execucao, linha.numOperacoes, cargas)) return {};
    return calcularLimiteInferior(linha, execucao, cargas, ajustes);
}

LimiteInferior calcularLimiteInferior(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao,
                                      const CargasInteiras& cargas, const AjustesBusca& ajustes) {
    LimiteInferior r;
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    if (n == 0) return r;
    std::int64_t total = 0;
    for (int op = 1; op <= n; ++op) total += cargas.pesoLimitado(op);
    // Rounded up, since a part of a station is a whole one: a total of 250 over a capacity of 100
    // gives 3.
    r.trabalho = static_cast<int>(dividirParaCima(total, cargas.capacidadeFolgada()));
    const LimiteClassesZonas classesZonas = limiteClassesZonas(linha, execucao, cargas, ajustes);
    r.classes = classesZonas.classes;
    r.zonas = classesZonas.zonas;
    r.precedencias = limitePrecedencias(linha, execucao, cargas);
    LimiteTipos tipos;
    tipos.prepararDaLinha(linha, execucao, cargas);
    r.tipos = calcularComGrupos(tipos, ajustes.passosGruposLimite, ajustes);
    r.valor = std::max({1, r.trabalho, r.classes, r.zonas, r.precedencias, r.tipos});
    return r;
}

} // namespace korventa
