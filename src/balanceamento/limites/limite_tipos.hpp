// A lower bound of the stations from the kinds of station the operations need.
//
// A station has one kind: its class and the zone of its first operation. An operation goes
// only into stations of its class and of its zone or, where some operation of its class
// has that zone, of its alternative zone. An operation with one possible kind is "fixed"
// to it. Stations of different kinds are different stations, so the stations of each kind
// that no assignment can do without, summed over the kinds, bound the whole.
//
// For one kind, along the precedences: when an operation fixed to the kind follows one
// that cannot be of that kind (another class, no zone in common) or cannot share its
// station (too long together, both with several workers), it lies in a later station of
// the kind. The most such steps on a path, and the packing of the kind's fixed operations,
// give the stations of the kind: before an operation (its head), from it on (its tail),
// head and tail together.
#pragma once

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/conjunto.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace korventa {

// Whether two operations (anything with the kinds tipo1 and tipo2) may take a kind of
// station in common.
template <typename A, typename B> bool tipoEmComum(const A& x, const B& y) {
    return x.tipo1 == y.tipo1 || x.tipo1 == y.tipo2 || x.tipo2 == y.tipo1 || x.tipo2 == y.tipo2;
}

class LimiteTipos {
public:
    // The operations, numbered 0..n-1: the two kinds each may take (the same twice for a
    // fixed one; kinds numbered from 0), its class (numbered from 0; both kinds are of it),
    // its share and whether it needs several workers; pred[i], the immediate predecessors of
    // i, or with `inverso` its immediate successors in the line (the precedences turned
    // round). The capacity is the most a station's shares can sum to, and no share is
    // above it.
    struct Operacao {
        int tipo1 = 0;
        int tipo2 = 0;
        int classe = 0;
        std::int64_t peso = 0;
        bool multipla = false;
    };
    void preparar(const std::vector<Operacao>& operacoes, const std::vector<Conjunto>& pred,
                  std::int64_t capacidade, bool inverso = false);
    // The same for a line's operations 1..numOperacoes (numbered 0..n-1) in a run, with the
    // line's own precedences: the kinds of tiposDasOperacoes, the shares `peso` by
    // operation number.
    void prepararDaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                         const std::int64_t* peso, std::int64_t capacidade);
    // The same with a run's shares as the bounds count them: each at most what a station
    // may hold (cargas.pesoLimitado), the capacity cargas.capacidadeFolgada().
    void prepararDaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                         const CargasInteiras& cargas);

    // The stations the operations in `presentes` need at least, the others being already
    // in stations of their own. With `pesos`, the shares of each kind before and after an
    // operation count as well (slower: for the whole line rather than at every node).
    int calcular(const Conjunto& presentes, bool pesos = false) const;

    int numTipos() const { return numTipos_; }
    int numOperacoes() const { return n_; }

    // As prepared: an operation's kinds (the alternative one only where it may be taken),
    // its group, what comes before and after it, transitively, and an order of the
    // operations with every predecessor first.
    const Operacao& operacao(int i) const { return ops_[static_cast<std::size_t>(i)]; }
    int numGrupos() const { return numGrupos_; }
    int grupo(int i) const {
        return grupoDoTipo_[static_cast<std::size_t>(ops_[static_cast<std::size_t>(i)].tipo1)];
    }
    const Conjunto& antes(int i) const { return antes_[static_cast<std::size_t>(i)]; }
    const Conjunto& depois(int i) const { return depois_[static_cast<std::size_t>(i)]; }
    const std::vector<int>& ordem() const { return ordem_; }

    // The operations of a block (a set of them) in that order, and for each, by those
    // numbers in the block, the block's operations before it and those of them that must be
    // in an earlier station: an operation outside the block lies between, and when the block
    // is one or more groups, that operation's station lies between theirs.
    struct Membro {
        int op = 0;
        Conjunto antes{};
        Conjunto estritas{};
    };
    std::vector<Membro> membros(const Conjunto& bloco) const;

private:
    friend class LimiteGrupos;
    // calcular, with the stations each group needs, by group number, and the way the
    // groups' counts make the whole.
    int calcular(const Conjunto& presentes, bool pesos, std::array<int, maxOperacoes>& porGrupo,
                 std::array<int, maxOperacoes>& porPesoClasse) const;
    // The stations along the precedences that the operations present for which `membro`
    // holds need (see calcular), with scratch room for both ways.
    struct Cadeias;
    template <typename M, typename P, typename S>
    int cadeia(const Conjunto& presentes, bool pesos, Cadeias& rascunho, const M& membro,
               const P& pode, const S& separadas) const;
    int somarClasses(const std::array<int, maxOperacoes>& porGrupo,
                     const std::array<int, maxOperacoes>& porPesoClasse) const;
    // The groups' stations summed class by class.
    std::array<int, maxOperacoes> somarGrupos(const std::array<int, maxOperacoes>& porGrupo) const;

    int n_ = 0;
    int numTipos_ = 0;
    int numClasses_ = 0;
    std::int64_t capacidade_ = 0;
    std::vector<Operacao> ops_;
    std::vector<int> ordem_; // every predecessor first
    std::vector<int> classeDoTipo_;
    int numGrupos_ = 0;
    std::vector<int> grupoDoTipo_, classeDoGrupo_, tiposNoGrupo_;
    std::vector<std::vector<int>> pred_, suc_;
    std::vector<Conjunto> antes_, depois_; // every operation before and after, transitively
};

// The kinds of a line's operations 1..numOperacoes for a run, by operation number less one,
// with the shares given by operation number (counted at most a station's capacity).
std::vector<LimiteTipos::Operacao> tiposDasOperacoes(const LinhaMontagem& linha,
                                                     const ExecucaoBalanceamento& execucao,
                                                     const std::int64_t* pesoLimitado);

} // namespace korventa
