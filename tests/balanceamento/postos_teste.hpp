// For the tests of the exact search, written apart from it: a checker of every station
// rule on a run's best sequence, and the fewest stations by brute force over all
// assignments of a small line.
#pragma once

#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"
#include "nucleo/real48.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace korventa::teste {

// Empty when the best sequence assigns each operation once, to stations 1..numeroPostos in
// order, and every station keeps the rules: one class (its first operation's), every
// operation of its first operation's zone as zone or alternative zone, at most one
// operation with several workers, its shares summed in order within the cycle (a lone
// operation whatever its share), every predecessor earlier in the sequence; and the
// largest load but the last's is maiorCargaMelhor. Otherwise the first fault found.
inline std::string verificarPostos(const LinhaMontagem& l, const ExecucaoBalanceamento& e) {
    const int n = l.numOperacoes;
    const SequenciaPostos& s = e.melhorSequencia();
    std::vector<int> posicao(static_cast<std::size_t>(n + 1), 0);
    for (int j = 1; j <= n; ++j) {
        const int op = s[j].operacao;
        if (op < 1 || op > n) return "pair " + std::to_string(j) + ": no such operation";
        if (posicao[static_cast<std::size_t>(op)] != 0)
            return "operation " + std::to_string(op) + " assigned twice";
        posicao[static_cast<std::size_t>(op)] = j;
        const int antes = j == 1 ? 1 : s[j - 1].posto;
        if (s[j].posto != antes && s[j].posto != antes + 1)
            return "pair " + std::to_string(j) + ": stations not in order";
    }
    if (n > 0 && (s[1].posto != 1 || s[n].posto != e.numeroPostos))
        return "stations do not run from 1 to numeroPostos";
    for (int op = 1; op <= n; ++op) {
        const Operacao& o = l.operacoes[op];
        for (int k = 1; k <= o.numPrecedencias; ++k) {
            const int p = o.precedencias[k];
            if (p >= 1 && p <= n &&
                posicao[static_cast<std::size_t>(p)] > posicao[static_cast<std::size_t>(op)])
                return "operation " + std::to_string(op) + " before its predecessor " +
                       std::to_string(p);
        }
    }
    Real48 maior;
    for (int j = 1; j <= n;) {
        const int posto = s[j].posto;
        const Operacao& primeira = l.operacoes[s[j].operacao];
        const std::string nome = "station " + std::to_string(posto);
        Real48 carga;
        int multiplas = 0;
        int k = j;
        for (; k <= n && s[k].posto == posto; ++k) {
            const int op = s[k].operacao;
            const Operacao& o = l.operacoes[op];
            if (!(o.classe == primeira.classe)) return nome + ": two classes";
            if (o.zona != primeira.zona && o.zonaAlternativa != primeira.zona)
                return nome + ": operation " + std::to_string(op) + " of another zone";
            if (e.divisao[op].operadores > 1) ++multiplas;
            carga = carga + e.divisao[op].carga;
            if (k > j && !(carga <= e.tempoCiclo))
                return nome + ": load above the cycle at operation " + std::to_string(op);
        }
        if (multiplas > 1) return nome + ": two operations with several workers";
        if (k <= n && carga > maior) maior = carga;
        j = k;
    }
    if (!(maior == e.maiorCargaMelhor)) return "maiorCargaMelhor is not the largest load";
    return {};
}

// The fewest stations of a line of at most 12 operations, over every assignment the rules
// allow (in every order within a station), from the run's division and cycle.
class ForcaBruta {
public:
    ForcaBruta(const LinhaMontagem& l, const ExecucaoBalanceamento& e) : l_(l), e_(e) {
        n_ = l.numOperacoes;
        pred_.assign(static_cast<std::size_t>(n_), 0);
        for (int op = 1; op <= n_; ++op) {
            const Operacao& o = l.operacoes[op];
            for (int k = 1; k <= o.numPrecedencias; ++k) {
                const int p = o.precedencias[k];
                if (p >= 1 && p <= n_) pred_[static_cast<std::size_t>(op - 1)] |= 1u << (p - 1);
            }
        }
    }

    int minimo() {
        return menorCusto([](int) { return 1; }, 1);
    }

    // The fewest stations of the kinds in `tipos` over every assignment, whatever its count:
    // a station's kind is tipoComoPrimeira[i] of its first operation i (numbered from 0).
    int minimoDeTipos(const std::vector<int>& tipoComoPrimeira, const std::vector<int>& tipos) {
        return menorCusto(
            [&](int f) {
                for (const int t : tipos)
                    if (tipoComoPrimeira[static_cast<std::size_t>(f)] == t) return 1;
                return 0;
            },
            0);
    }

private:
    // The least sum over every assignment of custo(first operation) of each station, none
    // less than `menor`.
    template <typename Custo> int menorCusto(Custo&& custo, int menor) const {
        const unsigned todos = (1u << n_) - 1;
        std::vector<int> dist(std::size_t{1} << n_, 1000);
        dist[0] = 0;
        // Masks in increasing order: a station only adds operations.
        for (unsigned a = 0; a < todos; ++a) {
            if (dist[a] >= 1000) continue;
            const unsigned livre = todos & ~a;
            for (unsigned s = livre; s != 0; s = (s - 1) & livre) {
                if (dist[a | s] <= dist[a] + menor) continue;
                const int c = posto(a, s, custo);
                if (c >= 0) dist[a | s] = std::min(dist[a | s], dist[a] + c);
            }
        }
        return dist[todos];
    }
    // The least that custo(first operation) gives over the orders in which the operations of
    // s make a station after those of a, or -1 when there is none.
    template <typename Custo> int posto(unsigned a, unsigned s, Custo&& custo) const {
        int multiplas = 0;
        for (int i = 0; i < n_; ++i) {
            if (!(s >> i & 1u)) continue;
            if ((pred_[static_cast<std::size_t>(i)] & ~(a | s)) != 0) return -1;
            if (e_.divisao[i + 1].operadores > 1) ++multiplas;
        }
        if (multiplas > 1) return -1;
        int menor = -1;
        for (int f = 0; f < n_; ++f) {
            if (!(s >> f & 1u) || (pred_[static_cast<std::size_t>(f)] & s) != 0) continue;
            const Operacao& primeira = l_.operacoes[f + 1];
            bool regras = true;
            for (int i = 0; i < n_; ++i) {
                if (!(s >> i & 1u)) continue;
                const Operacao& o = l_.operacoes[i + 1];
                regras = regras && o.classe == primeira.classe &&
                         (o.zona == primeira.zona || o.zonaAlternativa == primeira.zona);
            }
            if (!regras) continue;
            const int c = custo(f);
            if ((menor < 0 || c < menor) &&
                ordem(a | (1u << f), s & ~(1u << f), e_.divisao[f + 1].carga))
                menor = c;
        }
        return menor;
    }
    // Whether the rest of a station goes in, one after another, each after its
    // predecessors, with the load within the cycle.
    bool ordem(unsigned feitas, unsigned resto, Real48 carga) const {
        if (resto == 0) return true;
        for (int i = 0; i < n_; ++i) {
            if (!(resto >> i & 1u) || (pred_[static_cast<std::size_t>(i)] & ~feitas) != 0) continue;
            const Real48 nova = carga + e_.divisao[i + 1].carga;
            if (nova <= e_.tempoCiclo && ordem(feitas | (1u << i), resto & ~(1u << i), nova))
                return true;
        }
        return false;
    }

    const LinhaMontagem& l_;
    const ExecucaoBalanceamento& e_;
    int n_ = 0;
    std::vector<unsigned> pred_;
};

} // namespace korventa::teste
