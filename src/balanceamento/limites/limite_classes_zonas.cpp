#include "balanceamento/limites/limite_classes_zonas.hpp"

#include "balanceamento/limites/limite_empacotamento.hpp"
#include "balanceamento/limites/limite_padroes.hpp"
#include "balanceamento/regras_posto.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace korventa {

namespace {

// The stations of one class zone by zone: an operation goes only into stations of its
// zone, or of its alternative zone where some operation of the class has that zone; the
// fixed ones of each zone need their packing's stations, and the others what is left over
// in those, or more stations. `membros` and `pesos`: the class's k operations and shares.
int porZonas(const LinhaMontagem& linha, const std::array<int, maxOperacoes>& membros,
             const std::array<std::int64_t, maxOperacoes>& pesos, int k,
             const std::array<bool, 256>& zonaDaClasse, std::int64_t c) {
    auto flexivel = [&](const Operacao& o) {
        return o.zonaAlternativa != o.zona && zonaDaClasse[o.zonaAlternativa];
    };
    std::int64_t flexiveis = 0, sobra = 0;
    int porZona = 0;
    std::array<bool, 256> feita{};
    for (int i = 0; i < k; ++i) {
        const Operacao& o = linha.operacoes[membros[static_cast<std::size_t>(i)]];
        if (flexivel(o)) {
            flexiveis += pesos[static_cast<std::size_t>(i)];
            continue;
        }
        if (feita[o.zona]) continue;
        feita[o.zona] = true;
        std::array<std::int64_t, maxOperacoes> fixos{};
        int q = 0;
        std::int64_t soma = 0;
        for (int j = i; j < k; ++j) {
            const Operacao& u = linha.operacoes[membros[static_cast<std::size_t>(j)]];
            if (u.zona != o.zona || flexivel(u)) continue;
            fixos[static_cast<std::size_t>(q++)] = pesos[static_cast<std::size_t>(j)];
            soma += pesos[static_cast<std::size_t>(j)];
        }
        const int estacoes = limiteEmpacotamento(fixos.data(), q, c);
        porZona += estacoes;
        sobra += static_cast<std::int64_t>(estacoes) * c - soma;
    }
    return porZona + static_cast<int>(dividirParaCima(flexiveis - sobra, c));
}

} // namespace

LimiteClassesZonas limiteClassesZonas(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao,
                                      const CargasInteiras& cargas, const AjustesBusca& ajustes) {
    LimiteClassesZonas r;
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    const std::int64_t c = cargas.capacidadeFolgada();
    std::array<bool, maxOperacoes + 1> vista{};
    for (int op = 1; op <= n; ++op) {
        if (vista[static_cast<std::size_t>(op)]) continue;
        const TextoCurto<2> classe = linha.operacoes[op].classe;
        std::array<std::int64_t, maxOperacoes> pesos{};
        std::array<int, maxOperacoes> membros{};
        std::array<bool, 256> zonaDaClasse{};
        int k = 0;
        int multiplas = 0;
        for (int o = op; o <= n; ++o) {
            if (vista[static_cast<std::size_t>(o)] || !(linha.operacoes[o].classe == classe))
                continue;
            vista[static_cast<std::size_t>(o)] = true;
            membros[static_cast<std::size_t>(k)] = o;
            pesos[static_cast<std::size_t>(k++)] = cargas.pesoLimitado(o);
            zonaDaClasse[linha.operacoes[o].zona] = true;
            if (variosOperadores(execucao, o)) ++multiplas;
        }
        const int empacotamento =
            std::max({multiplas, limiteEmpacotamento(pesos.data(), k, c),
                      limitePadroes(pesos.data(), k, c, ajustes.iteracoesPadroes)});
        r.classes += empacotamento;
        r.zonas += std::max(empacotamento, porZonas(linha, membros, pesos, k, zonaDaClasse, c));
    }
    return r;
}

} // namespace korventa
