#include "balanceamento/exato/problema_postos.hpp"

#include "balanceamento/conjunto.hpp"

#include <algorithm>
#include <cstddef>

namespace korventa {

ProblemaPostos problemaDaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                               const CargasInteiras& cargas, bool janelas) {
    ProblemaPostos r;
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    r.tipos = tiposDasOperacoes(linha, execucao, cargas.peso.data());
    r.pred.assign(static_cast<std::size_t>(n + 1), {});
    for (int op = 1; op <= n; ++op) {
        const Operacao& o = linha.operacoes[op];
        std::vector<ProblemaPostos::Precedencia>& pred = r.pred[static_cast<std::size_t>(op)];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p < 1 || p > n || p == op ||
                std::any_of(pred.begin(), pred.end(), [&](const auto& q) { return q.op == p; }))
                continue;
            pred.push_back({p, r.tipos[static_cast<std::size_t>(p - 1)].classe !=
                                   r.tipos[static_cast<std::size_t>(op - 1)].classe});
        }
    }
    r.cargas = cargas;
    if (!janelas) return r;
    LimiteTipos tipos;
    tipos.prepararDaLinha(linha, execucao, cargas);
    r.postosAte.assign(static_cast<std::size_t>(n + 1), 0);
    r.postosDesde.assign(static_cast<std::size_t>(n + 1), 0);
    for (int i = 0; i < n; ++i) {
        Conjunto ate = tipos.antes(i), desde = tipos.depois(i);
        ate.ligar(i);
        desde.ligar(i);
        r.postosAte[static_cast<std::size_t>(i + 1)] = tipos.calcular(ate, true);
        r.postosDesde[static_cast<std::size_t>(i + 1)] = tipos.calcular(desde, true);
    }
    return r;
}

ProblemaPostos problemaDoBloco(const LimiteTipos& tipos, const Conjunto& bloco,
                               const CargasInteiras& cargas) {
    ProblemaPostos r;
    const std::vector<LimiteTipos::Membro> membros = tipos.membros(bloco);
    const auto n = membros.size();
    r.pred.assign(n + 1, {});
    r.cargas = cargas;
    r.cargas.n = static_cast<int>(n);
    r.cargas.peso.fill(0);
    for (std::size_t j = 0; j < n; ++j) {
        const LimiteTipos::Membro& m = membros[j];
        r.tipos.push_back(tipos.operacao(m.op));
        r.cargas.peso[j + 1] = cargas.peso[static_cast<std::size_t>(m.op + 1)];
        paraCada(m.antes, [&](int x) {
            r.pred[j + 1].push_back(
                {x + 1, m.estritas.tem(x) ||
                            tipos.operacao(membros[static_cast<std::size_t>(x)].op).classe !=
                                tipos.operacao(m.op).classe});
        });
    }
    return r;
}

} // namespace korventa
