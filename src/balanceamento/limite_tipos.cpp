/*
 * Bounds from below the stations a line needs, by giving operations kinds (a class with a zone)
 * and counting what each kind, group of kinds and class must have. tiposDasOperacoes numbers the
 * kinds, prepararDaLinha turns the line's precedences into sets, and preparar derives the order,
 * the closures and the groups, which calcular and LimiteGrupos then read. LimiteGrupos starts from
 * calcular's counts and raises them by searching blocks of one or two groups within a budget of
 * steps. What stays open is listed by abertos, and a bound proven elsewhere comes back through
 * provar and counts from the next calcular on. Stations of different kinds, groups or classes are
 * different stations, so their counts add up; bounds on the same stations are combined by their
 * maximum.
 */
#include "balanceamento/limite_tipos.hpp"

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/conjunto_bits.hpp"
#include "balanceamento/limite_grupos.hpp"
#include "balanceamento/limite_inferior.hpp"

#include <algorithm>
#include <bit>

namespace korventa {

namespace {

using bits::ligar;
using bits::paraCada;
using bits::tem;
using bits::uniao;

} // namespace

// Operations, kinds and classes are numbered from 0, and pred[i] holds the direct predecessors of
// operation i. With `inverso` the precedences given run against the line, so what follows an
// operation in the line is in antes_ instead of depois_. The steps build on each other: order,
// closures, narrowing of the kinds, then groups.
void LimiteTipos::preparar(const std::vector<Operacao>& operacoes,
                           const std::vector<Conjunto>& pred, std::int64_t capacidade,
                           bool inverso) {
    ops_ = operacoes;
    n_ = static_cast<int>(ops_.size());
    // At least 1, since the capacity is a divisor in the bounds.
    capacidade_ = std::max<std::int64_t>(capacidade, 1);
    numTipos_ = 0;
    numClasses_ = 0;
    for (const Operacao& o : ops_) {
        // The counts are the highest number plus one, so a gap in the numbering only yields a kind
        // with no operations.
        numTipos_ = std::max({numTipos_, o.tipo1 + 1, o.tipo2 + 1});
        numClasses_ = std::max(numClasses_, o.classe + 1);
    }
    pred_.assign(static_cast<std::size_t>(n_), {});
    suc_.assign(static_cast<std::size_t>(n_), {});
    std::vector<int> faltam(static_cast<std::size_t>(n_), 0);
    for (int i = 0; i < n_; ++i)
        paraCada(pred[static_cast<std::size_t>(i)], [&](int p) {
            // A precedence on itself or beyond the operations is dropped; the first would keep the
            // operation out of ordem_, the second would index past the vectors.
            if (p >= n_ || p == i) return;
            pred_[static_cast<std::size_t>(i)].push_back(p);
            suc_[static_cast<std::size_t>(p)].push_back(i);
            ++faltam[static_cast<std::size_t>(i)];
        });
    // Every predecessor first; the operations on a cycle of precedences are left out,
    // which only weakens the bound (no such line is balanced).
    ordem_.clear();
    for (int i = 0; i < n_; ++i)
        if (faltam[static_cast<std::size_t>(i)] == 0) ordem_.push_back(i);
    // ordem_ is its own queue: it grows while the loop runs, hence the index and the size read
    // anew each turn. With 0 before 1 and 2, and both before 3, it starts as {0}, becomes {0, 1,
    // 2}, and 3 enters once its count falls from 2 to 0.
    for (std::size_t k = 0; k < ordem_.size(); ++k)
        for (const int s : suc_[static_cast<std::size_t>(ordem_[k])])
            if (--faltam[static_cast<std::size_t>(s)] == 0) ordem_.push_back(s);
    antes_.assign(static_cast<std::size_t>(n_), Conjunto{});
    depois_.assign(static_cast<std::size_t>(n_), Conjunto{});
    // Closes the precedences: antes_[i] gathers the direct predecessors and all that comes before
    // them. One pass is enough because ordem_ has each predecessor's set complete before it is
    // merged.
    for (const int i : ordem_)
        for (const int p : pred_[static_cast<std::size_t>(i)]) {
            Conjunto& a = antes_[static_cast<std::size_t>(i)];
            for (std::size_t w = 0; w < 4; ++w) a[w] |= antes_[static_cast<std::size_t>(p)][w];
            ligar(a, p);
        }
    // The same for what comes after, walked backwards so that the successors in ordem_ have their
    // sets complete first.
    for (auto k = ordem_.rbegin(); k != ordem_.rend(); ++k)
        for (const int s : suc_[static_cast<std::size_t>(*k)]) {
            Conjunto& d = depois_[static_cast<std::size_t>(*k)];
            for (std::size_t w = 0; w < 4; ++w) d[w] |= depois_[static_cast<std::size_t>(s)][w];
            ligar(d, s);
        }
    // A station's zone is that of its first operation, which no other operation of the
    // station precedes: an operation may take the kind of its alternative zone only where
    // some operation of that zone does not follow it in the line.
    for (int i = 0; i < n_; ++i) {
        // Narrowed in place: the test below reads only tipo1 of the others and only tipo2 changes,
        // so the result does not depend on the order of the loop.
        Operacao& o = ops_[static_cast<std::size_t>(i)];
        if (o.tipo1 == o.tipo2) continue;
        const Conjunto& seguem =
            inverso ? antes_[static_cast<std::size_t>(i)] : depois_[static_cast<std::size_t>(i)];
        bool primeira = false;
        for (int f = 0; f < n_ && !primeira; ++f)
            primeira =
                f != i && ops_[static_cast<std::size_t>(f)].tipo1 == o.tipo2 && !tem(seguem, f);
        // Without a possible first operation of that zone, the operation becomes a fixed one. If
        // the alternative zone's only operation is 5 and 5 comes after i, no station of that zone
        // can hold i. This must precede the grouping below, or the lost alternative would still
        // join two groups and weaken the bound.
        if (!primeira) o.tipo2 = o.tipo1;
    }
    // Both kinds of an operation are of its class, so either may record it; the groups joined
    // below therefore stay within one class.
    classeDoTipo_.assign(static_cast<std::size_t>(numTipos_), 0);
    for (const Operacao& o : ops_) {
        classeDoTipo_[static_cast<std::size_t>(o.tipo1)] = o.classe;
        classeDoTipo_[static_cast<std::size_t>(o.tipo2)] = o.classe;
    }
    // Groups of kinds, joined by the operations that may take two.
    std::vector<int> raiz(static_cast<std::size_t>(numTipos_));
    // Disjoint sets as a forest: a kind that points to itself is the root of its group, and achar
    // climbs until it meets one.
    for (int t = 0; t < numTipos_; ++t) raiz[static_cast<std::size_t>(t)] = t;
    auto achar = [&](int t) {
        while (raiz[static_cast<std::size_t>(t)] != t) t = raiz[static_cast<std::size_t>(t)];
        return t;
    };
    // Hangs the root of one kind under the root of the other. For an operation with a single kind
    // this points a root to itself and changes nothing.
    for (const Operacao& o : ops_) raiz[static_cast<std::size_t>(achar(o.tipo1))] = achar(o.tipo2);
    grupoDoTipo_.assign(static_cast<std::size_t>(numTipos_), -1);
    numGrupos_ = 0;
    classeDoGrupo_.clear();
    tiposNoGrupo_.clear();
    for (int t = 0; t < numTipos_; ++t) {
        const int r = achar(t);
        // A group gets its number when its first kind is met, stored at the root, which may be a
        // later kind. With kinds 0 to 3 and an operation that may take 1 or 3, the root of both is
        // 3: kind 0 gets group 0, kind 1 makes group 1 at 3, kind 2 gets group 2, and kind 3 finds
        // group 1 already there.
        if (grupoDoTipo_[static_cast<std::size_t>(r)] < 0) {
            grupoDoTipo_[static_cast<std::size_t>(r)] = numGrupos_++;
            classeDoGrupo_.push_back(classeDoTipo_[static_cast<std::size_t>(r)]);
            tiposNoGrupo_.push_back(0);
        }
        grupoDoTipo_[static_cast<std::size_t>(t)] = grupoDoTipo_[static_cast<std::size_t>(r)];
        ++tiposNoGrupo_[static_cast<std::size_t>(grupoDoTipo_[static_cast<std::size_t>(t)])];
    }
}

// For callers that want the total alone. `pesos` turns on the dearer bounds: the shares of whole
// closures along the chains, and the packing bound in place of the plain sum over the capacity.
int LimiteTipos::calcular(const Conjunto& presentes, bool pesos) const {
    std::array<int, maxOperacoes> porGrupo{}, porPesoClasse{};
    return calcular(presentes, pesos, porGrupo, porPesoClasse);
}

int LimiteTipos::calcular(const Conjunto& presentes, bool pesos,
                          std::array<int, maxOperacoes>& porGrupo,
                          std::array<int, maxOperacoes>& porPesoClasse) const {
    // Nothing is written to the two arrays on this way out.
    if (n_ == 0 || n_ > maxOperacoes) return 0;
    // Per kind: the fixed operations present, their shares and those with several workers.
    // Kinds, groups and classes are each at most one per operation: no allocation here.
    std::array<int, maxOperacoes> fixas{};
    // Summed over all operations of the class, also those with two kinds, since either kind keeps
    // them in the class. The counts per kind take only operations with no choice.
    std::array<std::int64_t, maxOperacoes> pesoClasse{};
    // A station takes one operation with several workers, so their number is itself a lower bound.
    std::array<int, maxOperacoes> multiplasClasse{};
    for (const int i : ordem_) {
        if (!tem(presentes, i)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        pesoClasse[static_cast<std::size_t>(o.classe)] += o.peso;
        multiplasClasse[static_cast<std::size_t>(o.classe)] += o.multipla ? 1 : 0;
        if (o.tipo1 != o.tipo2) continue;
        ++fixas[static_cast<std::size_t>(o.tipo1)];
    }

    std::array<int, maxOperacoes> porTipo{};
    // Shared by all calls of cadeia and not cleared between them: each walk writes the entry of a
    // present operation before a later one reads it, and absent operations are skipped on reading
    // too.
    std::array<int, maxOperacoes> cabeca{}, cauda{};
    std::array<std::int64_t, maxOperacoes> cargaCabeca{}, cargaCauda{};
    std::array<std::int64_t, maxOperacoes> pesos1{};
    int numPesos = 0;
    // Along the precedences, the stations that the operations of `membro` need: a member
    // after (or before) an operation it cannot share a station with is in another station
    // of theirs. `pode`: an operation whose own station may be one of theirs.
    auto cadeia = [&](auto&& membro, auto&& pode, auto&& separadas) {
        // The members' shares among a set, over the capacity.
        auto porPeso = [&](const Conjunto& c, int i) {
            // Everything before i is in i's station or an earlier one, so the members among it,
            // with i itself, fit in the stations up to i's. With capacity 10, shares of 6 and 7
            // before a member of 4 make 17, hence 2 stations.
            std::int64_t soma = membro(i) ? ops_[static_cast<std::size_t>(i)].peso : 0;
            paraCada(c, [&](int j) {
                if (tem(presentes, j) && membro(j)) soma += ops_[static_cast<std::size_t>(j)].peso;
            });
            return static_cast<int>(dividirParaCima(soma, capacidade_));
        };
        // One way along the precedences, each operation gets the fewest stations of theirs
        // up to its own and, were that all, the least load of members its last one holds
        // (more than the capacity: closed, the next member needs another).
        const std::int64_t fechada = capacidade_ + 1;
        // Fills h (stations so far) and carga (load of the last) for one direction. `vizinhos` and
        // `fecho` must be those of the direction walked: predecessors and antes_ forwards,
        // successors and depois_ backwards.
        auto percorrer = [&](auto inicio, auto fim, const std::vector<std::vector<int>>& vizinhos,
                             const std::vector<Conjunto>& fecho, std::array<int, maxOperacoes>& h,
                             std::array<std::int64_t, maxOperacoes>& carga) {
            for (auto k = inicio; k != fim; ++k) {
                const int i = *k;
                if (!tem(presentes, i)) continue;
                const bool m = membro(i);
                const std::int64_t w = ops_[static_cast<std::size_t>(i)].peso;
                int hi = m ? 1 : 0;
                std::int64_t ci = m ? w : 0;
                // Keeps the strongest demand: more stations first and, at an equal number, more
                // load in the last one. The load of a smaller count says nothing about the last
                // station of a larger one.
                auto melhorar = [&](int hx, std::int64_t cx) {
                    if (hx > hi || (hx == hi && cx > ci)) {
                        hi = hx;
                        ci = cx;
                    }
                };
                for (const int p : vizinhos[static_cast<std::size_t>(i)]) {
                    // An absent neighbour breaks the chain here, which can only lower the bound.
                    if (!tem(presentes, p)) continue;
                    const int hp = h[static_cast<std::size_t>(p)];
                    const std::int64_t cp = carga[static_cast<std::size_t>(p)];
                    // An operation that is no member adds no load, but closes the station if it
                    // cannot be in it. With capacity 10, a member of 3 gives (1, 3); an outsider
                    // after it gives (1, 11); a member of 4 after that finds 11 + 4 > 10 and gets
                    // (2, 4). With no outsider between them the two members would give (1, 7).
                    if (!m)
                        melhorar(hp, pode(i) ? cp : fechada);
                    else if (separadas(p, i) || cp + w > capacidade_)
                        melhorar(hp + 1, w);
                    else
                        melhorar(hp, cp + w);
                }
                // The sum of shares proves a number of stations but not how full the last one is,
                // so only i's own share is claimed as its load.
                if (pesos) melhorar(porPeso(fecho[static_cast<std::size_t>(i)], i), m ? w : 0);
                // Repeated after the choice among candidates, because the bound by shares or an
                // operation with no neighbours leaves a load of 0, as if the station were still
                // open.
                if (!m && !pode(i)) ci = fechada;
                h[static_cast<std::size_t>(i)] = hi;
                carga[static_cast<std::size_t>(i)] = ci;
            }
        };
        // The forward walk needs ordem_ as it is and the backward walk its reverse, so that each
        // operation's neighbours are reckoned before it.
        percorrer(ordem_.begin(), ordem_.end(), pred_, antes_, cabeca, cargaCabeca);
        percorrer(ordem_.rbegin(), ordem_.rend(), suc_, depois_, cauda, cargaCauda);
        int melhor = 0;
        for (const int i : ordem_) {
            if (!tem(presentes, i)) continue;
            const std::size_t x = static_cast<std::size_t>(i);
            // i's own station is counted on both sides only if it can be one of theirs, and
            // for a member, only if it can hold what both sides put in it.
            int juntos = cabeca[x] + cauda[x];
            if (membro(i)) {
                // Both loads include i's own share, so it is taken off once. With capacity 10 and
                // i of 4, a head load of 7 and a tail load of 8 make 11: one station cannot hold
                // both, so the shared one is not deducted and 1 + 1 stays 2.
                if (cargaCabeca[x] + cargaCauda[x] - ops_[x].peso <= capacidade_) --juntos;
            } else if (pode(i)) {
                --juntos;
            }
            melhor = std::max(melhor, juntos);
        }
        int empacotamento = 0, multiplas = 0;
        // Runs over all operations, not ordem_: a packing needs no order, so those on a cycle
        // count here too.
        numPesos = 0;
        std::int64_t soma = 0;
        for (int i = 0; i < n_; ++i)
            if (tem(presentes, i) && membro(i)) {
                pesos1[static_cast<std::size_t>(numPesos++)] =
                    ops_[static_cast<std::size_t>(i)].peso;
                soma += ops_[static_cast<std::size_t>(i)].peso;
                multiplas += ops_[static_cast<std::size_t>(i)].multipla ? 1 : 0;
            }
        empacotamento = pesos ? limiteEmpacotamento(pesos1.data(), numPesos, capacidade_)
                              : static_cast<int>(dividirParaCima(soma, capacidade_));
        // Three bounds on the same stations, so the largest holds and not their sum.
        return std::max({melhor, empacotamento, multiplas});
    };
    auto longas = [&](int a, int i) {
        const Operacao& x = ops_[static_cast<std::size_t>(a)];
        const Operacao& y = ops_[static_cast<std::size_t>(i)];
        // Two operations no station can hold together: both with several workers, or shares such
        // as 6 and 5 with a capacity of 10.
        return (x.multipla && y.multipla) || x.peso + y.peso > capacidade_;
    };
    for (int tipo = 0; tipo < numTipos_; ++tipo) {
        // With no fixed operation present, porTipo stays 0 and the kind is left to the choice
        // among two kinds further down.
        if (fixas[static_cast<std::size_t>(tipo)] == 0) continue;
        auto fixa = [&](int i) {
            const Operacao& o = ops_[static_cast<std::size_t>(i)];
            // Members are the operations with no other kind to go to; one that could go elsewhere
            // must not be counted for this kind.
            return o.tipo1 == tipo && o.tipo2 == tipo;
        };
        auto pode = [&](int i) {
            const Operacao& o = ops_[static_cast<std::size_t>(i)];
            // An operation with a choice is no member, but it does not separate its neighbours
            // either, as it may sit in a station of this kind.
            return o.tipo1 == tipo || o.tipo2 == tipo;
        };
        porTipo[static_cast<std::size_t>(tipo)] =
            cadeia(fixa, pode, [&](int a, int i) { return !pode(a) || (fixa(a) && longas(a, i)); });
    }
    // Operations that may take either of two kinds, neither of which the fixed ones need:
    // operations whose kinds are all different need a station each.
    std::array<bool, maxOperacoes> usado{};
    // Cleared because the array is the caller's and is only added to from here.
    porGrupo.fill(0);
    for (const int i : ordem_) {
        if (!tem(presentes, i)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        // Taken greedily in ordem_. With operations that may take {0, 1}, {1, 2} and {3, 4} and no
        // fixed ones, the first counts, the second shares kind 1 with it and is skipped, and the
        // third counts: 2 stations. A kind with porTipo above 0 is barred since its stations,
        // already counted, might hold the operation.
        if (porTipo[static_cast<std::size_t>(o.tipo1)] > 0 ||
            porTipo[static_cast<std::size_t>(o.tipo2)] > 0 ||
            usado[static_cast<std::size_t>(o.tipo1)] || usado[static_cast<std::size_t>(o.tipo2)])
            continue;
        usado[static_cast<std::size_t>(o.tipo1)] = true;
        usado[static_cast<std::size_t>(o.tipo2)] = true;
        ++porGrupo[static_cast<std::size_t>(grupoDoTipo_[static_cast<std::size_t>(o.tipo1)])];
    }
    // The stations of the kinds with fixed operations come on top: the operations just counted
    // avoid those kinds.
    for (int tipo = 0; tipo < numTipos_; ++tipo)
        porGrupo[static_cast<std::size_t>(grupoDoTipo_[static_cast<std::size_t>(tipo)])] +=
            porTipo[static_cast<std::size_t>(tipo)];
    // The kinds that operations join into groups: each operation's stations are of one
    // group, and two operations of a group with no kind in common never share one.
    for (int g = 0; g < numGrupos_; ++g) {
        // tipo1 suffices, because the joining put both kinds of an operation in the same group.
        auto membro = [&](int i) {
            return grupoDoTipo_[static_cast<std::size_t>(
                       ops_[static_cast<std::size_t>(i)].tipo1)] == g;
        };
        // For a single kind all its operations are fixed and cadeia has already run on them; a
        // second walk would give the same number.
        if (tiposNoGrupo_[static_cast<std::size_t>(g)] > 1) {
            const int cadeiaGrupo = cadeia(membro, membro, [&](int a, int i) {
                if (!membro(a)) return true;
                const Operacao& x = ops_[static_cast<std::size_t>(a)];
                const Operacao& y = ops_[static_cast<std::size_t>(i)];
                return !tipoEmComum(x, y) || longas(a, i);
            });
            // The chain runs over the same stations as the sum by kinds, so the two are not added.
            porGrupo[static_cast<std::size_t>(g)] =
                std::max(porGrupo[static_cast<std::size_t>(g)], cadeiaGrupo);
        }
    }
    // With capacity 10, shares of 27 need 3 stations, but four operations with several workers
    // need 4.
    for (int c = 0; c < numClasses_; ++c)
        porPesoClasse[static_cast<std::size_t>(c)] = std::max(
            static_cast<int>(dividirParaCima(pesoClasse[static_cast<std::size_t>(c)], capacidade_)),
            multiplasClasse[static_cast<std::size_t>(c)]);
    return somarClasses(porGrupo, porPesoClasse);
}

// Class by class, its groups' stations or those its shares and its operations with
// several workers need, whichever is more.
int LimiteTipos::somarClasses(const std::array<int, maxOperacoes>& porGrupo,
                              const std::array<int, maxOperacoes>& porPesoClasse) const {
    const std::array<int, maxOperacoes> porClasse = somarGrupos(porGrupo);
    int total = 0;
    // Groups that need 2 and 1 in a class whose shares need 4 give 4; another class with 3 by
    // groups and 2 by shares gives 3, so the total is 7. The maximum is taken within a class,
    // where both count the same stations, and the sum across classes, which share none.
    for (int c = 0; c < numClasses_; ++c)
        total += std::max(porClasse[static_cast<std::size_t>(c)],
                          porPesoClasse[static_cast<std::size_t>(c)]);
    return total;
}

// Adds the groups of each class, as no station is of two groups. LimiteGrupos uses it too, to see
// how much room a class has beyond its groups.
std::array<int, maxOperacoes>
LimiteTipos::somarGrupos(const std::array<int, maxOperacoes>& porGrupo) const {
    std::array<int, maxOperacoes> porClasse{};
    for (int g = 0; g < numGrupos_; ++g)
        porClasse[static_cast<std::size_t>(classeDoGrupo_[static_cast<std::size_t>(g)])] +=
            porGrupo[static_cast<std::size_t>(g)];
    return porClasse;
}

// The largest block of operations searched on its own.
constexpr int maxBloco = 40;

// Numbers the operations of a block from 0 in the order of ordem_, so a predecessor has the lower
// number. The sets of the result hold these numbers and not those of the line; `op` leads back to
// the latter.
std::vector<LimiteTipos::Membro> LimiteTipos::membros(const Conjunto& bloco) const {
    std::array<int, maxOperacoes> numero{};
    std::vector<Membro> r;
    for (const int i : ordem_)
        if (tem(bloco, i)) {
            numero[static_cast<std::size_t>(i)] = static_cast<int>(r.size());
            r.push_back({i, {}, {}});
        }
    for (Membro& m : r) {
        const Conjunto& antes = antes_[static_cast<std::size_t>(m.op)];
        paraCada(antes, [&](int a) {
            // Predecessors outside the block are dropped. One inside is itself in ordem_, as
            // everything before an ordered operation is, so `numero` holds its number.
            if (!tem(bloco, a)) return;
            const int x = numero[static_cast<std::size_t>(a)];
            ligar(m.antes, x);
            const Conjunto& depois = depois_[static_cast<std::size_t>(a)];
            for (std::size_t w = 0; w < 4; ++w)
                if ((depois[w] & antes[w] & ~bloco[w]) != 0) {
                    ligar(m.estritas, x);
                    break;
                }
        });
    }
    return r;
}

// Builds the blocks for this one call and spends at most about `passos` on them; nothing proven
// here is kept afterwards.
int LimiteTipos::calcularComGrupos(std::uint64_t passos) const {
    if (n_ == 0 || n_ > maxOperacoes) return 0;
    LimiteGrupos grupos(*this, maxBloco);
    return grupos.calcular(passos);
}

// A block of one group, or of two (h), its search, and the most it has proven: the fewest
// stations of the block on its own are at least `valor`, and exactly that when `final`.
struct LimiteGrupos::Bloco {
    LimiteTipos::Conjunto operacoes{};
    int g = 0;
    // -1 marks a block of one group; abertos finds blocks by the pair (g, h) with this mark.
    int h = -1;
    int valor = 0;
    bool final = false;
    // Made when resolver first needs it, kept while the answer is open and released once it is
    // final.
    std::unique_ptr<BuscaGrupo> busca;
};

// Defined here, after Bloco, because destroying the unique pointers to it needs the complete type.
LimiteGrupos::~LimiteGrupos() = default;

// Gathers the counts by group and the blocks worth searching, but searches nothing: that is left
// to calcular. `tipos` must have been prepared before.
LimiteGrupos::LimiteGrupos(const LimiteTipos& tipos, int maxBloco) : tipos_(tipos) {
    const int n = tipos.n_;
    if (n == 0 || n > maxOperacoes) return;
    const int numGrupos = tipos.numGrupos_;
    LimiteTipos::Conjunto todas{};
    for (int i = 0; i < n; ++i) ligar(todas, i);
    tipos.calcular(todas, true, porGrupo_, porPesoClasse_);
    // Lets minimos and abertos answer with the plain counts before calcular has run.
    minimos_ = porGrupo_;
    doGrupo_.assign(static_cast<std::size_t>(numGrupos), {});
    tamanho_.assign(static_cast<std::size_t>(numGrupos), 0);
    for (int i = 0; i < n; ++i) {
        const auto g = static_cast<std::size_t>(tipos.grupo(i));
        ligar(doGrupo_[g], i);
        ++tamanho_[g];
    }
    auto tamanho = [&](int g) { return tamanho_[static_cast<std::size_t>(g)]; };
    // Not the whole line, which the exact search itself searches, nor a block so large
    // that the budget would be spent in vain.
    auto vale = [&](int tamanhoBloco) { return numGrupos > 1 && tamanhoBloco <= maxBloco; };
    // Each group whose operations are more than the stations it needs already.
    std::vector<int> grupos;
    for (int g = 0; g < numGrupos; ++g)
        if (tamanho(g) > porGrupo_[static_cast<std::size_t>(g)] && vale(tamanho(g)))
            grupos.push_back(g);
    // Small blocks come first, and the steps they do not use pass to the larger ones. The stable
    // sort keeps groups of equal size in the order of their numbers.
    std::stable_sort(grupos.begin(), grupos.end(),
                     [&](int a, int b) { return tamanho(a) < tamanho(b); });
    for (const int g : grupos) {
        auto b = std::make_unique<Bloco>();
        b->operacoes = doGrupo_[static_cast<std::size_t>(g)];
        b->g = g;
        b->valor = porGrupo_[static_cast<std::size_t>(g)];
        blocosGrupo_.push_back(std::move(b));
    }
    // Two groups that each follow the other somewhere may need more stations together
    // than apart.
    auto segue = [&](int g, int h) { // some operation of h after one of g
        bool r = false;
        paraCada(doGrupo_[static_cast<std::size_t>(g)], [&](int i) {
            for (std::size_t w = 0; w < 4 && !r; ++w)
                r = (tipos.depois(i)[w] & doGrupo_[static_cast<std::size_t>(h)][w]) != 0;
        });
        return r;
    };
    for (int g = 0; g < numGrupos; ++g)
        for (int h = g + 1; h < numGrupos; ++h) {
            // Take a1 before b1 and b2 before a2, with the a's of one group and the b's of
            // another. One station for each group would have to come both before and after the
            // other, so the two need 3 stations together though 1 + 1 apart. If only one group
            // follows the other, no such conflict arises between them.
            if (!segue(g, h) || !segue(h, g)) continue;
            // Every such pair is kept, with g < h, even when it is too large for a block: abertos
            // offers it and provar may raise it.
            pares_.push_back(
                {g, h,
                 porGrupo_[static_cast<std::size_t>(g)] + porGrupo_[static_cast<std::size_t>(h)]});
            if (vale(tamanho(g) + tamanho(h))) {
                auto b = std::make_unique<Bloco>();
                b->operacoes = uniao(doGrupo_[static_cast<std::size_t>(g)],
                                     doGrupo_[static_cast<std::size_t>(h)]);
                b->g = g;
                b->h = h;
                blocosPar_.push_back(std::move(b));
            }
        }
    std::stable_sort(blocosPar_.begin(), blocosPar_.end(), [&](const auto& a, const auto& b) {
        return tamanho(a->g) + tamanho(a->h) < tamanho(b->g) + tamanho(b->h);
    });
}

// The fewest stations of a block on its own (at least `desde`): within it, by the block's
// numbers in the line's order, what comes before each operation, and what must be in an
// earlier station, an operation outside the block lying between.
int LimiteGrupos::resolver(Bloco& b, int desde, std::uint64_t passos, std::uint64_t& gastos,
                           const std::function<bool()>& parar) {
    // What an earlier call proved still holds, so the search does not start below it.
    desde = std::max(desde, b.valor);
    // Must come before the search is looked for, since a final block has given its search up.
    if (b.final) return desde;
    if (!b.busca) {
        // Each entry of `ops` stands at its block number, which is what the sets antes and
        // estritas refer to.
        const std::vector<LimiteTipos::Membro> membros = tipos_.membros(b.operacoes);
        std::vector<BuscaGrupo::Operacao> ops(membros.size());
        for (std::size_t j = 0; j < membros.size(); ++j) {
            const LimiteTipos::Operacao& o = tipos_.operacao(membros[j].op);
            BuscaGrupo::Operacao& d = ops[j];
            d.tipo1 = o.tipo1;
            d.tipo2 = o.tipo2;
            d.peso = o.peso;
            d.multipla = o.multipla;
            d.antes = membros[j].antes;
            d.estritas = membros[j].estritas;
        }
        b.busca = std::make_unique<BuscaGrupo>(std::move(ops), tipos_.capacidade_);
    }
    b.busca->pararQuando(parar);
    b.valor = b.busca->minimo(desde, passos, gastos);
    // The search may outlive this call, so it must not keep the caller's stop condition.
    b.busca->pararQuando({});
    // Read before the search is released on the next line.
    b.final = b.busca->achou();
    if (b.final) b.busca.reset();
    return b.valor;
}

// Raises the counts of the groups, then adds what pairs of groups need beyond their sums. It may
// be called again: proven values in the blocks and those given to provar carry over, and minimos_,
// minimosPares_ and pares_ are rewritten for minimos and abertos.
int LimiteGrupos::calcular(std::uint64_t passos, const std::function<bool()>& parar) {
    if (tipos_.n_ == 0 || tipos_.n_ > maxOperacoes) return 0;
    std::array<int, maxOperacoes> porGrupo = porGrupo_;
    for (std::size_t g = 0; g < porGrupo.size(); ++g)
        porGrupo[g] = std::max(porGrupo[g], provadosGrupo_[g]);
    std::uint64_t gastos = 0;
    // Each group, the smallest first, with an even part of what the others left of half
    // the steps.
    const std::uint64_t sozinhos = passos / 2;
    for (std::size_t k = 0; k < blocosGrupo_.size(); ++k) {
        Bloco& b = *blocosGrupo_[k];
        // With 1000 steps the groups have 500; the first of 4 blocks gets 125 and, if it spends
        // 25, the second gets 475 / 3 = 158. The minimum keeps the unsigned difference from
        // wrapping when a search overruns its part.
        const std::uint64_t parte =
            (sozinhos - std::min(sozinhos, gastos)) / (blocosGrupo_.size() - k);
        porGrupo[static_cast<std::size_t>(b.g)] =
            resolver(b, porGrupo[static_cast<std::size_t>(b.g)], parte, gastos, parar);
    }
    minimos_ = porGrupo;
    const int porGrupos = tipos_.somarClasses(porGrupo, porPesoClasse_);

    // The pairs, the smallest first, each searched from the sum of its two; of those that
    // need more, disjoint pairs, the largest excess first.
    struct Par {
        int g, h, excesso;
    };
    auto provadoPar = [&](int g, int h) {
        int r = 0;
        // 0 if nothing was proven; provar keeps one entry for each pair.
        for (const MinimoPar& p : provadosPar_)
            if (p.g == g && p.h == h) r = p.postos;
        return r;
    };
    std::vector<Par> pares;
    for (std::size_t k = 0; k < blocosPar_.size(); ++k) {
        Bloco& b = *blocosPar_[k];
        // Counted against all the steps, so what the groups left of their half goes to the pairs.
        const std::uint64_t parte = (passos - std::min(passos, gastos)) / (blocosPar_.size() - k);
        const int juntos =
            porGrupo[static_cast<std::size_t>(b.g)] + porGrupo[static_cast<std::size_t>(b.h)];
        // `juntos` uses the raised counts of the groups, so the excess below is only what the pair
        // adds to them.
        const int desde = std::max(juntos, provadoPar(b.g, b.h));
        pares.push_back({b.g, b.h, resolver(b, desde, parte, gastos, parar) - juntos});
    }
    // The pairs too large to search here, as far as they were proven elsewhere.
    for (MinimoPar& p : pares_) {
        const int juntos =
            porGrupo[static_cast<std::size_t>(p.g)] + porGrupo[static_cast<std::size_t>(p.h)];
        auto e = std::find_if(pares.begin(), pares.end(),
                              [&](const Par& q) { return q.g == p.g && q.h == p.h; });
        // With nothing proven the excess is negative, 0 minus the sum, and is cut to 0 below. The
        // insertion may move the vector, so the iterator is taken anew from its result.
        if (e == pares.end())
            e = pares.insert(pares.end(), {p.g, p.h, provadoPar(p.g, p.h) - juntos});
        p.postos = juntos + std::max(0, e->excesso);
    }
    // All pairs with an excess go in, overlapping or not: each holds on its own, unlike in the sum
    // further down.
    minimosPares_.clear();
    for (const Par& p : pares)
        if (p.excesso > 0)
            minimosPares_.push_back({p.g, p.h,
                                     porGrupo[static_cast<std::size_t>(p.g)] +
                                         porGrupo[static_cast<std::size_t>(p.h)] + p.excesso});
    std::stable_sort(pares.begin(), pares.end(),
                     [](const Par& a, const Par& b) { return a.excesso > b.excesso; });
    const int numGrupos = tipos_.numGrupos_;
    const int numClasses = tipos_.numClasses_;
    const std::vector<int>& classeDoGrupo = tipos_.classeDoGrupo_;
    std::vector<bool> usado(static_cast<std::size_t>(numGrupos));
    int excesso = 0;
    std::vector<bool> tocada(static_cast<std::size_t>(numClasses));
    for (const Par& p : pares) {
        // Two pairs with a group in common may owe their excess to the same extra station, so only
        // disjoint ones add up. With excesses of 2 for (0, 1), 1 for (1, 2) and 1 for (3, 4), the
        // first and the last count, which gives 3.
        if (p.excesso <= 0 || usado[static_cast<std::size_t>(p.g)] ||
            usado[static_cast<std::size_t>(p.h)])
            continue;
        usado[static_cast<std::size_t>(p.g)] = usado[static_cast<std::size_t>(p.h)] = true;
        excesso += p.excesso;
        tocada[static_cast<std::size_t>(classeDoGrupo[static_cast<std::size_t>(p.g)])] = true;
        tocada[static_cast<std::size_t>(classeDoGrupo[static_cast<std::size_t>(p.h)])] = true;
    }
    // A class whose shares need more stations than its groups may take the excess in
    // those without needing more: only what such room cannot take counts.
    const std::array<int, maxOperacoes> porClasse = tipos_.somarGrupos(porGrupo);
    // A class whose groups need 3 and whose shares need 4 already stands in porGrupos with 4, so
    // one extra station is paid for: an excess of 2 counts as 1. Classes no chosen pair touches
    // receive none of the excess, and their room is not deducted.
    for (int c = 0; c < numClasses; ++c)
        if (tocada[static_cast<std::size_t>(c)])
            excesso -= std::max(0, porPesoClasse_[static_cast<std::size_t>(c)] -
                                       porClasse[static_cast<std::size_t>(c)]);
    // The room may be more than the excess, and the bound by groups holds regardless.
    return porGrupos + std::max(0, excesso);
}

// Lists the groups, then the pairs, whose fewest stations are not settled, each part from the
// smallest, with the bound reached so far. Blocks too large to search here are among them.
std::vector<LimiteGrupos::Aberto> LimiteGrupos::abertos() const {
    auto final = [](const std::vector<std::unique_ptr<Bloco>>& blocos, int g, int h) {
        return std::any_of(blocos.begin(), blocos.end(),
                           [&](const auto& b) { return b->g == g && b->h == h && b->final; });
    };
    std::vector<Aberto> r;
    for (int g = 0; g < tipos_.numGrupos_; ++g)
        if (tamanho_[static_cast<std::size_t>(g)] > minimos_[static_cast<std::size_t>(g)] &&
            !final(blocosGrupo_, g, -1))
            r.push_back({g, -1, minimos_[static_cast<std::size_t>(g)]});
    auto tamanho = [&](const Aberto& a) {
        return tamanho_[static_cast<std::size_t>(a.g)] +
               (a.h < 0 ? 0 : tamanho_[static_cast<std::size_t>(a.h)]);
    };
    std::stable_sort(r.begin(), r.end(),
                     [&](const Aberto& a, const Aberto& b) { return tamanho(a) < tamanho(b); });
    // Marks where the pairs begin, so that the second sort leaves the groups in front.
    const auto grupos = r.size();
    for (const MinimoPar& p : pares_)
        if (!final(blocosPar_, p.g, p.h)) r.push_back({p.g, p.h, p.postos});
    std::stable_sort(r.begin() + static_cast<std::ptrdiff_t>(grupos), r.end(),
                     [&](const Aberto& a, const Aberto& b) { return tamanho(a) < tamanho(b); });
    return r;
}

LimiteTipos::Conjunto LimiteGrupos::operacoes(int g, int h) const {
    return h < 0 ? doGrupo_[static_cast<std::size_t>(g)]
                 : uniao(doGrupo_[static_cast<std::size_t>(g)],
                         doGrupo_[static_cast<std::size_t>(h)]);
}

// Takes a lower bound proven elsewhere and never lowers an earlier one. `postos` must really be
// proven, as calcular builds on it unchecked, and it shows in minimos only after the next
// calcular. A pair must come in the order abertos gives it, g < h, or it will not be matched.
void LimiteGrupos::provar(int g, int h, int postos) {
    if (h < 0) {
        int& v = provadosGrupo_[static_cast<std::size_t>(g)];
        v = std::max(v, postos);
        return;
    }
    for (MinimoPar& p : provadosPar_)
        if (p.g == g && p.h == h) {
            p.postos = std::max(p.postos, postos);
            return;
        }
    provadosPar_.push_back({g, h, postos});
}

// Gives the proven minimums as sets of kinds with the stations they need together. Groups take the
// first numGrupos places, classes the next numClasses, and the pairs with an excess follow.
std::vector<MinimoTipos> LimiteGrupos::minimos() const {
    const int numGrupos = tipos_.numGrupos_;
    const int numClasses = tipos_.numClasses_;
    std::vector<MinimoTipos> r(static_cast<std::size_t>(numGrupos + numClasses));
    for (int t = 0; t < tipos_.numTipos_; ++t) {
        const int g = tipos_.grupoDoTipo_[static_cast<std::size_t>(t)];
        r[static_cast<std::size_t>(g)].tipos.push_back(t);
        // A kind is listed twice, under its group and under its class.
        r[static_cast<std::size_t>(numGrupos + tipos_.classeDoTipo_[static_cast<std::size_t>(t)])]
            .tipos.push_back(t);
    }
    for (int g = 0; g < numGrupos; ++g)
        r[static_cast<std::size_t>(g)].postos = minimos_[static_cast<std::size_t>(g)];
    const std::array<int, maxOperacoes> porClasse = tipos_.somarGrupos(minimos_);
    for (int c = 0; c < numClasses; ++c)
        r[static_cast<std::size_t>(numGrupos + c)].postos = std::max(
            porClasse[static_cast<std::size_t>(c)], porPesoClasse_[static_cast<std::size_t>(c)]);
    for (const MinimoPar& p : minimosPares_) {
        // A copy, since the group's own entry must stay and the push below may move the vector
        // that `outros` points into.
        MinimoTipos par = r[static_cast<std::size_t>(p.g)];
        const std::vector<int>& outros = r[static_cast<std::size_t>(p.h)].tipos;
        par.tipos.insert(par.tipos.end(), outros.begin(), outros.end());
        par.postos = p.postos;
        r.push_back(std::move(par));
    }
    // Only at the end: the steps above find groups and classes by their place in the vector.
    std::erase_if(r, [](const MinimoTipos& m) { return m.postos <= 0 || m.tipos.empty(); });
    return r;
}

// The line counts operations and precedences from 1, the sets from 0, hence the shift by one;
// `peso` is read from index 1.
void LimiteTipos::prepararDaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                                  const std::int64_t* peso, std::int64_t capacidade) {
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    std::vector<Conjunto> pred(static_cast<std::size_t>(n));
    for (int op = 1; op <= n; ++op) {
        const korventa::Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            // Entries that name no operation of the line, such as 0, are passed over.
            if (p >= 1 && p <= n) ligar(pred[static_cast<std::size_t>(op - 1)], p - 1);
        }
    }
    preparar(tiposDasOperacoes(linha, execucao, peso), pred, capacidade);
}

// The shares and the capacity come from the same CargasInteiras, as they must be in the same unit
// to be compared.
void LimiteTipos::prepararDaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                                  const CargasInteiras& cargas) {
    std::array<std::int64_t, maxOperacoes + 1> peso{};
    for (int op = 1; op <= std::min<int>(linha.numOperacoes, maxOperacoes); ++op)
        peso[static_cast<std::size_t>(op)] = cargas.pesoLimitado(op);
    prepararDaLinha(linha, execucao, peso.data(), cargas.capacidadeFolgada());
}

// Two passes, because an alternative zone only counts if it is the zone of some operation of the
// class, and that operation may come later in the line.
std::vector<LimiteTipos::Operacao> tiposDasOperacoes(const LinhaMontagem& linha,
                                                     const ExecucaoBalanceamento& execucao,
                                                     const std::int64_t* pesoLimitado) {
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    std::vector<LimiteTipos::Operacao> r(static_cast<std::size_t>(n));
    // Classes by first appearance; a kind per (class, zone) of some operation's zone.
    std::vector<TextoCurto<2>> classes;
    // For each class, the kind of each zone, or -1 while no operation of the class has that zone
    // as its own.
    std::vector<std::array<int, 256>> tipos;
    int numTipos = 0;
    for (int op = 1; op <= n; ++op) {
        const korventa::Operacao& o = linha.operacoes[op];
        std::size_t c = 0;
        while (c < classes.size() && !(classes[c] == o.classe)) ++c;
        if (c == classes.size()) {
            classes.push_back(o.classe);
            tipos.emplace_back();
            tipos.back().fill(-1);
        }
        if (tipos[c][o.zona] < 0) tipos[c][o.zona] = numTipos++;
        r[static_cast<std::size_t>(op - 1)].classe = static_cast<int>(c);
    }
    for (int op = 1; op <= n; ++op) {
        const korventa::Operacao& o = linha.operacoes[op];
        LimiteTipos::Operacao& t = r[static_cast<std::size_t>(op - 1)];
        const auto c = static_cast<std::size_t>(t.classe);
        t.tipo1 = tipos[c][o.zona];
        const int alternativo = tipos[c][o.zonaAlternativa];
        // Take one class with zone 1, zone 2 (alternative 1) and zone 3 (alternative 9): the kinds
        // are 0, 1 and 2. The second operation may take 1 or 0; the third has only 2, since no
        // operation could open a station of zone 9.
        t.tipo2 = o.zonaAlternativa != o.zona && alternativo >= 0 ? alternativo : t.tipo1;
        t.peso = pesoLimitado[op];
        t.multipla = execucao.divisao[op].operadores > 1;
    }
    return r;
}

} // namespace korventa
