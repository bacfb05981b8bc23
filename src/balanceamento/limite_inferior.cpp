#include "balanceamento/limite_inferior.hpp"

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/conjunto_bits.hpp"
#include "balanceamento/limite_padroes.hpp"
#include "balanceamento/limite_tipos.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <numeric>
#include <vector>

namespace korventa {

namespace {

// Martello and Toth: for a threshold a up to half the capacity, the items above c - a each
// need a bin of their own, those above half as well, and the items from a to half fill what
// the latter leave and then bins of their own. With the weights from the largest, each of
// those is a run of them, and the runs' ends only move one way as a grows.
int limiteMartelloToth(const std::int64_t* p, int k, std::int64_t c) {
    std::array<std::int64_t, maxOperacoes + 1> acumulado{};
    for (int i = 0; i < k; ++i)
        acumulado[static_cast<std::size_t>(i + 1)] = acumulado[static_cast<std::size_t>(i)] + p[i];
    auto somaDe = [&](int de, int ate) {
        return acumulado[static_cast<std::size_t>(ate)] - acumulado[static_cast<std::size_t>(de)];
    };
    int metade = 0; // the items above half: p[0..metade)
    while (metade < k && 2 * p[metade] > c) ++metade;
    int proprias = 0; // above c - a: p[0..proprias)
    int ate = k;      // at least a: p[0..ate)
    int melhor = 0;
    // Thresholds: 0 and every weight up to half, the smallest first.
    for (int t = k; t >= 0; --t) {
        const std::int64_t a = t == k ? 0 : p[t];
        if (2 * a > c) break;
        while (proprias < k && p[proprias] > c - a) ++proprias;
        while (ate > 0 && p[ate - 1] < a) --ate;
        const int n2 = metade - proprias;
        const std::int64_t soma3 = ate > metade ? somaDe(metade, ate) : 0;
        const std::int64_t resto =
            soma3 - (static_cast<std::int64_t>(n2) * c - somaDe(proprias, metade));
        melhor = std::max(melhor, proprias + n2 + static_cast<int>(dividirParaCima(resto, c)));
    }
    return melhor;
}

using bits::Conjunto;
using bits::ligar;

} // namespace

int limiteEmpacotamento(const std::int64_t* pesos, int k, std::int64_t capacidade) {
    if (k <= 0 || capacidade <= 0) return 0;
    std::array<std::int64_t, maxOperacoes> p{};
    k = std::min(k, maxOperacoes);
    std::copy(pesos, pesos + k, p.begin());
    std::sort(p.begin(), p.begin() + k, std::greater<>());
    std::array<std::int64_t, maxFuncoesDuais> duais{};
    for (int i = 0; i < k; ++i)
        for (int f = 1; f <= maxFuncoesDuais; ++f)
            duais[static_cast<std::size_t>(f - 1)] +=
                funcaoDual(p[static_cast<std::size_t>(i)], f, capacidade);
    return limiteEmpacotamentoOrdenado(p.data(), k, capacidade, duais);
}

int limiteEmpacotamentoOrdenado(const std::int64_t* pesos, int k, std::int64_t capacidade,
                                const std::array<std::int64_t, maxFuncoesDuais>& duais) {
    if (k <= 0 || capacidade <= 0) return 0;
    const std::int64_t soma = std::accumulate(pesos, pesos + k, std::int64_t{0});
    int melhor = static_cast<int>(dividirParaCima(soma, capacidade));
    // A bin's items count at most 1 by each function, so each count summed and rounded up
    // bounds the bins.
    for (int f = 1; f <= maxFuncoesDuais; ++f)
        melhor = std::max(melhor, static_cast<int>(dividirParaCima(
                                      duais[static_cast<std::size_t>(f - 1)], f * capacidade)));
    return std::max(melhor, limiteMartelloToth(pesos, k, capacidade));
}

LimiteInferior calcularLimiteInferior(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao) {
    CargasInteiras cargas;
    if (!converterCargas(execucao, linha.numOperacoes, cargas)) return {};
    return calcularLimiteInferior(linha, execucao, cargas);
}

// The steps the search of the groups' own stations may take in all: some hundredths of a
// second.
constexpr std::uint64_t passosGrupos = 200000;

LimiteInferior calcularLimiteInferior(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao,
                                      const CargasInteiras& cargas) {
    LimiteInferior r;
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    if (n == 0) return r;
    const std::int64_t c = cargas.capacidadeFolgada();

    std::array<std::int64_t, maxOperacoes + 1> peso{};
    std::int64_t total = 0;
    for (int op = 1; op <= n; ++op) {
        peso[static_cast<std::size_t>(op)] = cargas.pesoLimitado(op);
        total += peso[static_cast<std::size_t>(op)];
    }
    r.trabalho = static_cast<int>(dividirParaCima(total, c));

    // Class by class: a station holds one class, and at most one operation with several
    // workers. Within a class, zone by zone: an operation goes only into stations of its
    // zone, or of its alternative zone where some operation of the class has that zone;
    // the fixed ones of each zone need their packing's stations, and the others what is
    // left over in those, or more stations.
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
            pesos[static_cast<std::size_t>(k++)] = peso[static_cast<std::size_t>(o)];
            zonaDaClasse[linha.operacoes[o].zona] = true;
            if (execucao.divisao[o].operadores > 1) ++multiplas;
        }
        const int empacotamento = std::max({multiplas, limiteEmpacotamento(pesos.data(), k, c),
                                            limitePadroes(pesos.data(), k, c)});
        r.classes += empacotamento;

        std::int64_t flexiveis = 0, sobra = 0;
        int porZona = 0;
        std::array<bool, 256> feita{};
        for (int i = 0; i < k; ++i) {
            const Operacao& o = linha.operacoes[membros[static_cast<std::size_t>(i)]];
            if (o.zonaAlternativa != o.zona && zonaDaClasse[o.zonaAlternativa]) {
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
                if (u.zona != o.zona ||
                    (u.zonaAlternativa != u.zona && zonaDaClasse[u.zonaAlternativa]))
                    continue;
                fixos[static_cast<std::size_t>(q++)] = pesos[static_cast<std::size_t>(j)];
                soma += pesos[static_cast<std::size_t>(j)];
            }
            const int estacoes = limiteEmpacotamento(fixos.data(), q, c);
            porZona += estacoes;
            sobra += static_cast<std::int64_t>(estacoes) * c - soma;
        }
        porZona += static_cast<int>(dividirParaCima(flexiveis - sobra, c));
        r.zonas += std::max(empacotamento, porZona);
    }

    // An operation's station is at least the number its predecessors and itself need, and
    // from it on the line holds the operation and its successors: head + tail - 1, the
    // operation counted in both. Predecessors outside the line are not counted.
    std::array<Conjunto, maxOperacoes + 1> antes{};
    std::array<Conjunto, maxOperacoes + 1> depois{};
    std::array<int, maxOperacoes> ordem{};
    std::array<int, maxOperacoes + 1> faltam{};
    std::array<std::array<std::uint8_t, maxOperacoes>, maxOperacoes + 1> sucessores{};
    std::array<int, maxOperacoes + 1> numSucessores{};
    for (int op = 1; op <= n; ++op) {
        const Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p < 1 || p > n) continue;
            ++faltam[static_cast<std::size_t>(op)];
            sucessores[static_cast<std::size_t>(p)]
                      [static_cast<std::size_t>(numSucessores[static_cast<std::size_t>(p)]++)] =
                          static_cast<std::uint8_t>(op);
        }
    }
    int numOrdem = 0;
    for (int op = 1; op <= n; ++op)
        if (faltam[static_cast<std::size_t>(op)] == 0)
            ordem[static_cast<std::size_t>(numOrdem++)] = op;
    for (int i = 0; i < numOrdem; ++i) {
        const int p = ordem[static_cast<std::size_t>(i)];
        for (int k = 0; k < numSucessores[static_cast<std::size_t>(p)]; ++k) {
            const int s = sucessores[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
            if (--faltam[static_cast<std::size_t>(s)] == 0)
                ordem[static_cast<std::size_t>(numOrdem++)] = s;
        }
    }
    // With a cycle some operations are left out; such a line is never balanced.
    for (int i = 0; i < numOrdem; ++i) {
        const int p = ordem[static_cast<std::size_t>(i)];
        for (int k = 0; k < numSucessores[static_cast<std::size_t>(p)]; ++k) {
            const int s = sucessores[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
            for (int w = 0; w < 4; ++w)
                antes[static_cast<std::size_t>(s)][static_cast<std::size_t>(w)] |=
                    antes[static_cast<std::size_t>(p)][static_cast<std::size_t>(w)];
            ligar(antes[static_cast<std::size_t>(s)], p - 1);
        }
    }
    for (int i = numOrdem - 1; i >= 0; --i) {
        const int p = ordem[static_cast<std::size_t>(i)];
        for (int k = 0; k < numSucessores[static_cast<std::size_t>(p)]; ++k) {
            const int s = sucessores[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
            for (int w = 0; w < 4; ++w)
                depois[static_cast<std::size_t>(p)][static_cast<std::size_t>(w)] |=
                    depois[static_cast<std::size_t>(s)][static_cast<std::size_t>(w)];
            ligar(depois[static_cast<std::size_t>(p)], s - 1);
        }
    }
    auto somar = [&](const Conjunto& conjunto) {
        std::int64_t soma = 0;
        for (int w = 0; w < 4; ++w)
            for (std::uint64_t x = conjunto[static_cast<std::size_t>(w)]; x != 0; x &= x - 1)
                soma += peso[static_cast<std::size_t>(64 * w + std::countr_zero(x) + 1)];
        return soma;
    };
    // Two operations that can never share a station (another class, no zone in common,
    // both with several workers, or too long together) are in different stations, the
    // later one's after the earlier one's.
    auto juntas = [&](int a, int b) {
        const Operacao& x = linha.operacoes[a];
        const Operacao& y = linha.operacoes[b];
        if (!(x.classe == y.classe)) return false;
        if (execucao.divisao[a].operadores > 1 && execucao.divisao[b].operadores > 1) return false;
        if (peso[static_cast<std::size_t>(a)] + peso[static_cast<std::size_t>(b)] > c) return false;
        return x.zona == y.zona || x.zona == y.zonaAlternativa || x.zonaAlternativa == y.zona ||
               x.zonaAlternativa == y.zonaAlternativa;
    };
    std::array<int, maxOperacoes + 1> cabeca{}, cauda{};
    auto cada = [](const Conjunto& conjunto, auto&& f) {
        for (int w = 0; w < 4; ++w)
            for (std::uint64_t x = conjunto[static_cast<std::size_t>(w)]; x != 0; x &= x - 1)
                f(64 * w + std::countr_zero(x) + 1);
    };
    for (int i = 0; i < numOrdem; ++i) {
        const int op = ordem[static_cast<std::size_t>(i)];
        const std::int64_t p = peso[static_cast<std::size_t>(op)];
        int& h = cabeca[static_cast<std::size_t>(op)];
        h = static_cast<int>(std::max<std::int64_t>(
            1, dividirParaCima(p + somar(antes[static_cast<std::size_t>(op)]), c)));
        cada(antes[static_cast<std::size_t>(op)], [&](int a) {
            h = std::max(h, cabeca[static_cast<std::size_t>(a)] + (juntas(a, op) ? 0 : 1));
        });
    }
    for (int i = numOrdem - 1; i >= 0; --i) {
        const int op = ordem[static_cast<std::size_t>(i)];
        const std::int64_t p = peso[static_cast<std::size_t>(op)];
        int& f = cauda[static_cast<std::size_t>(op)];
        f = static_cast<int>(std::max<std::int64_t>(
            1, dividirParaCima(p + somar(depois[static_cast<std::size_t>(op)]), c)));
        cada(depois[static_cast<std::size_t>(op)], [&](int s) {
            f = std::max(f, cauda[static_cast<std::size_t>(s)] + (juntas(op, s) ? 0 : 1));
        });
        r.precedencias = std::max(r.precedencias, cabeca[static_cast<std::size_t>(op)] + f - 1);
    }

    {
        LimiteTipos tipos;
        tipos.prepararDaLinha(linha, execucao, cargas);
        r.tipos = tipos.calcularComGrupos(passosGrupos);
    }

    r.valor = std::max({1, r.trabalho, r.classes, r.zonas, r.precedencias, r.tipos});
    return r;
}

} // namespace korventa
