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
#include "balanceamento/conjunto_bits.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korventa {

class LimiteTipos {
public:
    using Conjunto = bits::Conjunto;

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

    // For the whole line, the bound of calcular(every operation, true) with the fewest
    // stations of each group on its own, and of each pair of groups that follow one
    // another both ways, searched (limite_grupos) for at most `passos` steps in all.
    int calcularComGrupos(std::uint64_t passos) const;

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

// At least `postos` stations of every assignment are of the kinds in `tipos`.
struct MinimoTipos {
    std::vector<int> tipos;
    int postos = 0;
};

// calcularComGrupos, called again and again with more steps: the searches of the groups
// and the pairs are kept, and each call resumes them from what they proved and remember.
class LimiteGrupos {
public:
    // Blocks (a group, or a pair of groups) of at most `maxBloco` operations are searched.
    // `tipos` must outlive this.
    LimiteGrupos(const LimiteTipos& tipos, int maxBloco);
    ~LimiteGrupos();
    LimiteGrupos(const LimiteGrupos&) = delete;
    LimiteGrupos& operator=(const LimiteGrupos&) = delete;

    // The bound, the searches given `passos` steps in all this time. `parar`, asked now and
    // then, stops them early; what they proved still counts.
    int calcular(std::uint64_t passos, const std::function<bool()>& parar = {});
    // After calcular: the fewest stations of group g's kinds that any assignment has, as
    // far as the searches have proven it (the groups numbered as LimiteTipos::grupo gives).
    int minimoDoGrupo(int g) const { return minimos_[static_cast<std::size_t>(g)]; }
    // The same as sets of kinds: each group, each class (its groups together, or what its
    // shares need), and each pair of groups that needs more than its two apart.
    std::vector<MinimoTipos> minimos() const;

    // The blocks whose fewest stations the searches here have not settled, by what they
    // need at least after the last calcular: each group of more operations than that, the
    // smallest first, then each pair of groups that follow one another both ways (h not
    // -1), the smallest first.
    struct Aberto {
        int g = 0;
        int h = -1;
        int postos = 0;
    };
    std::vector<Aberto> abertos() const;
    // The operations of group g, or of the pair g and h.
    LimiteTipos::Conjunto operacoes(int g, int h = -1) const;
    // The fewest stations of a block (a group, or a pair with h not -1) proven elsewhere
    // to be at least `postos`: counted from the next calcular on.
    void provar(int g, int h, int postos);

private:
    struct Bloco;
    int resolver(Bloco& b, int desde, std::uint64_t passos, std::uint64_t& gastos,
                 const std::function<bool()>& parar);

    const LimiteTipos& tipos_;
    std::array<int, maxOperacoes> porGrupo_{}, porPesoClasse_{};
    std::array<int, maxOperacoes> minimos_{}; // by group, as the last calcular left them
    // Likewise, the pairs of groups g and h that need more stations together than apart.
    struct MinimoPar {
        int g, h, postos;
    };
    std::vector<MinimoPar> minimosPares_;
    // What provar was told, and every pair of groups that follow one another both ways,
    // with its count after the last calcular.
    std::array<int, maxOperacoes> provadosGrupo_{};
    std::vector<MinimoPar> provadosPar_, pares_;
    std::vector<LimiteTipos::Conjunto> doGrupo_;
    std::vector<int> tamanho_;
    std::vector<int> grupos_; // the groups searched on their own, the smallest first
    std::vector<std::unique_ptr<Bloco>> blocosGrupo_, blocosPar_;
};

// The kinds of a line's operations 1..numOperacoes for a run, by operation number less one,
// with the shares given by operation number (counted at most a station's capacity).
std::vector<LimiteTipos::Operacao> tiposDasOperacoes(const LinhaMontagem& linha,
                                                     const ExecucaoBalanceamento& execucao,
                                                     const std::int64_t* pesoLimitado);

} // namespace korventa
