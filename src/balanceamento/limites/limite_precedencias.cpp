/*
 * Bounds the stations by the precedences: the longest run of stations forced through any one
 * operation. The precedences are first closed transitively in both directions, with an order that
 * puts predecessors first. A pass along that order counts the stations up to each operation, and a
 * pass back counts those from it on. Both passes read results already finished for the operation's
 * neighbours, so the order must be built before them.
 */
#include "balanceamento/limites/limite_precedencias.hpp"

#include "balanceamento/conjunto.hpp"
#include "balanceamento/regras_posto.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace korventa {

namespace {

// The line's precedences among operations 1..n: an order with every predecessor first
// (without the operations on a cycle), and what comes before and after each, transitively,
// as sets of operation numbers less one.
struct Fechos {
    std::array<int, maxOperacoes> ordem{};
    int numOrdem = 0;
    std::array<Conjunto, maxOperacoes + 1> antes{}, depois{};
};

// Counts down unplaced predecessors to build the order, then spreads the sets along it. Expects f
// freshly made, as it appends to the order and merges into the sets.
void fecharPrecedencias(const LinhaMontagem& linha, int n, Fechos& f) {
    std::array<int, maxOperacoes + 1> faltam{};
    std::array<std::array<std::uint8_t, maxOperacoes>, maxOperacoes + 1> sucessores{};
    std::array<int, maxOperacoes + 1> numSucessores{};
    for (int op = 1; op <= n; ++op) {
        const Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            // Numbers outside 1..n are ignored; counted in faltam, they would never be discounted
            // and would keep op out of the order.
            if (p < 1 || p > n) continue;
            ++faltam[static_cast<std::size_t>(op)];
            sucessores[static_cast<std::size_t>(p)]
                      [static_cast<std::size_t>(numSucessores[static_cast<std::size_t>(p)]++)] =
                          static_cast<std::uint8_t>(op);
        }
    }
    auto cadaSucessor = [&](int p, auto&& g) {
        for (int k = 0; k < numSucessores[static_cast<std::size_t>(p)]; ++k)
            g(static_cast<int>(
                sucessores[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)]));
    };
    for (int op = 1; op <= n; ++op)
        if (faltam[static_cast<std::size_t>(op)] == 0)
            f.ordem[static_cast<std::size_t>(f.numOrdem++)] = op;
    // The order is its own queue: numOrdem grows inside the loop and must be read anew each time.
    // An operation on a cycle, or after one, never reaches zero and stays out.
    for (int i = 0; i < f.numOrdem; ++i)
        cadaSucessor(f.ordem[static_cast<std::size_t>(i)], [&](int s) {
            if (--faltam[static_cast<std::size_t>(s)] == 0)
                f.ordem[static_cast<std::size_t>(f.numOrdem++)] = s;
        });
    // By the time p is reached its own set is complete, so handing it on with p added covers
    // indirect predecessors too.
    for (int i = 0; i < f.numOrdem; ++i) {
        const int p = f.ordem[static_cast<std::size_t>(i)];
        cadaSucessor(p, [&](int s) {
            Conjunto& a = f.antes[static_cast<std::size_t>(s)];
            a = a | f.antes[static_cast<std::size_t>(p)];
            a.ligar(p - 1);
        });
    }
    // Backwards for the same reason: the successors' sets must be complete before p takes them in.
    for (int i = f.numOrdem - 1; i >= 0; --i) {
        const int p = f.ordem[static_cast<std::size_t>(i)];
        cadaSucessor(p, [&](int s) {
            Conjunto& d = f.depois[static_cast<std::size_t>(p)];
            d = d | f.depois[static_cast<std::size_t>(s)];
            d.ligar(s - 1);
        });
    }
}

} // namespace

int limitePrecedencias(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                       const CargasInteiras& cargas) {
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    const std::int64_t c = cargas.capacidadeFolgada();
    std::array<std::int64_t, maxOperacoes + 1> peso{};
    for (int op = 1; op <= n; ++op) peso[static_cast<std::size_t>(op)] = cargas.pesoLimitado(op);
    Fechos f;
    fecharPrecedencias(linha, n, f);
    auto somar = [&](const Conjunto& conjunto) {
        std::int64_t soma = 0;
        paraCada(conjunto, [&](int i) { soma += peso[static_cast<std::size_t>(i + 1)]; });
        return soma;
    };
    // Two operations that can never share a station (by the station rules, or too long
    // together) are in different stations, the later one's after the earlier one's.
    auto juntas = [&](int a, int b) {
        return podemPartilhar(linha, execucao, a, b) &&
               peso[static_cast<std::size_t>(a)] + peso[static_cast<std::size_t>(b)] <= c;
    };
    // head and tail, the stations up to an operation's and from it on, along the order.
    auto estacoes = [&](int op, const Conjunto& outras) {
        // Everything that precedes op lies in its station or earlier, so the joint load must fit
        // there; the mirror holds for successors. At least 1, even for zero load, because op
        // itself occupies a station.
        return static_cast<int>(std::max<std::int64_t>(
            1, dividirParaCima(peso[static_cast<std::size_t>(op)] + somar(outras), c)));
    };
    std::array<int, maxOperacoes + 1> cabeca{}, cauda{};
    for (int i = 0; i < f.numOrdem; ++i) {
        const int op = f.ordem[static_cast<std::size_t>(i)];
        int& h = cabeca[static_cast<std::size_t>(op)];
        h = estacoes(op, f.antes[static_cast<std::size_t>(op)]);
        paraCada(f.antes[static_cast<std::size_t>(op)], [&](int a) {
            ++a;
            // Load alone can miss this: in a chain of three operations of 60 with a capacity of
            // 100, the sum 180 asks for 2 stations, but no two fit together, so the heads are 1, 2
            // and 3.
            h = std::max(h, cabeca[static_cast<std::size_t>(a)] + (juntas(a, op) ? 0 : 1));
        });
    }
    int melhor = 0;
    for (int i = f.numOrdem - 1; i >= 0; --i) {
        const int op = f.ordem[static_cast<std::size_t>(i)];
        int& t = cauda[static_cast<std::size_t>(op)];
        t = estacoes(op, f.depois[static_cast<std::size_t>(op)]);
        // A successor left out of the order still has tail 0, which gives at most 1 here and
        // cannot raise t.
        paraCada(f.depois[static_cast<std::size_t>(op)], [&](int s) {
            ++s;
            t = std::max(t, cauda[static_cast<std::size_t>(s)] + (juntas(op, s) ? 0 : 1));
        });
        // The operation's own station is in both counts, hence the minus 1: head 2 and tail 3 make
        // 4 stations. With no operation in the order the result stays 0.
        melhor = std::max(melhor, cabeca[static_cast<std::size_t>(op)] + t - 1);
    }
    return melhor;
}

} // namespace korventa
