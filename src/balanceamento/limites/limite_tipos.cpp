#include "balanceamento/limites/limite_tipos.hpp"

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/limites/limite_empacotamento.hpp"
#include "balanceamento/regras_posto.hpp"

#include <algorithm>

namespace korventa {

void LimiteTipos::preparar(const std::vector<Operacao>& operacoes,
                           const std::vector<Conjunto>& pred, std::int64_t capacidade,
                           bool inverso) {
    ops_ = operacoes;
    n_ = static_cast<int>(ops_.size());
    capacidade_ = std::max<std::int64_t>(capacidade, 1);
    numTipos_ = 0;
    numClasses_ = 0;
    for (const Operacao& o : ops_) {
        numTipos_ = std::max({numTipos_, o.tipo1 + 1, o.tipo2 + 1});
        numClasses_ = std::max(numClasses_, o.classe + 1);
    }
    pred_.assign(static_cast<std::size_t>(n_), {});
    suc_.assign(static_cast<std::size_t>(n_), {});
    std::vector<int> faltam(static_cast<std::size_t>(n_), 0);
    for (int i = 0; i < n_; ++i)
        paraCada(pred[static_cast<std::size_t>(i)], [&](int p) {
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
    for (std::size_t k = 0; k < ordem_.size(); ++k)
        for (const int s : suc_[static_cast<std::size_t>(ordem_[k])])
            if (--faltam[static_cast<std::size_t>(s)] == 0) ordem_.push_back(s);
    antes_.assign(static_cast<std::size_t>(n_), Conjunto{});
    depois_.assign(static_cast<std::size_t>(n_), Conjunto{});
    for (const int i : ordem_)
        for (const int p : pred_[static_cast<std::size_t>(i)]) {
            Conjunto& a = antes_[static_cast<std::size_t>(i)];
            a = a | antes_[static_cast<std::size_t>(p)];
            a.ligar(p);
        }
    for (auto k = ordem_.rbegin(); k != ordem_.rend(); ++k)
        for (const int s : suc_[static_cast<std::size_t>(*k)]) {
            Conjunto& d = depois_[static_cast<std::size_t>(*k)];
            d = d | depois_[static_cast<std::size_t>(s)];
            d.ligar(s);
        }
    // A station's zone is that of its first operation, which no other operation of the
    // station precedes: an operation may take the kind of its alternative zone only where
    // some operation of that zone does not follow it in the line.
    for (int i = 0; i < n_; ++i) {
        Operacao& o = ops_[static_cast<std::size_t>(i)];
        if (o.tipo1 == o.tipo2) continue;
        const Conjunto& seguem =
            inverso ? antes_[static_cast<std::size_t>(i)] : depois_[static_cast<std::size_t>(i)];
        bool primeira = false;
        for (int f = 0; f < n_ && !primeira; ++f)
            primeira =
                f != i && ops_[static_cast<std::size_t>(f)].tipo1 == o.tipo2 && !seguem.tem(f);
        if (!primeira) o.tipo2 = o.tipo1;
    }
    classeDoTipo_.assign(static_cast<std::size_t>(numTipos_), 0);
    for (const Operacao& o : ops_) {
        classeDoTipo_[static_cast<std::size_t>(o.tipo1)] = o.classe;
        classeDoTipo_[static_cast<std::size_t>(o.tipo2)] = o.classe;
    }
    // Groups of kinds, joined by the operations that may take two.
    std::vector<int> raiz(static_cast<std::size_t>(numTipos_));
    for (int t = 0; t < numTipos_; ++t) raiz[static_cast<std::size_t>(t)] = t;
    auto achar = [&](int t) {
        while (raiz[static_cast<std::size_t>(t)] != t) t = raiz[static_cast<std::size_t>(t)];
        return t;
    };
    for (const Operacao& o : ops_) raiz[static_cast<std::size_t>(achar(o.tipo1))] = achar(o.tipo2);
    grupoDoTipo_.assign(static_cast<std::size_t>(numTipos_), -1);
    numGrupos_ = 0;
    classeDoGrupo_.clear();
    tiposNoGrupo_.clear();
    for (int t = 0; t < numTipos_; ++t) {
        const int r = achar(t);
        if (grupoDoTipo_[static_cast<std::size_t>(r)] < 0) {
            grupoDoTipo_[static_cast<std::size_t>(r)] = numGrupos_++;
            classeDoGrupo_.push_back(classeDoTipo_[static_cast<std::size_t>(r)]);
            tiposNoGrupo_.push_back(0);
        }
        grupoDoTipo_[static_cast<std::size_t>(t)] = grupoDoTipo_[static_cast<std::size_t>(r)];
        ++tiposNoGrupo_[static_cast<std::size_t>(grupoDoTipo_[static_cast<std::size_t>(t)])];
    }
}

int LimiteTipos::calcular(const Conjunto& presentes, bool pesos) const {
    std::array<int, maxOperacoes> porGrupo{}, porPesoClasse{};
    return calcular(presentes, pesos, porGrupo, porPesoClasse);
}

// Scratch of cadeia, by operation: the fewest stations of the members up to it and from it
// on, the least load of members their last station holds, and the members' shares.
struct LimiteTipos::Cadeias {
    std::array<int, maxOperacoes> cabeca{}, cauda{};
    std::array<std::int64_t, maxOperacoes> cargaCabeca{}, cargaCauda{};
    std::array<std::int64_t, maxOperacoes> pesos{};
};

// Along the precedences, the stations that the operations of `membro` need: a member after
// (or before) an operation it cannot share a station with (`separadas`) is in another
// station of theirs. `pode`: an operation whose own station may be one of theirs.
template <typename M, typename P, typename S>
int LimiteTipos::cadeia(const Conjunto& presentes, bool pesos, Cadeias& r, const M& membro,
                        const P& pode, const S& separadas) const {
    // The members' shares among a set, over the capacity.
    auto porPeso = [&](const Conjunto& c, int i) {
        std::int64_t soma = membro(i) ? ops_[static_cast<std::size_t>(i)].peso : 0;
        paraCada(c, [&](int j) {
            if (presentes.tem(j) && membro(j)) soma += ops_[static_cast<std::size_t>(j)].peso;
        });
        return static_cast<int>(dividirParaCima(soma, capacidade_));
    };
    // One way along the precedences, each operation gets the fewest stations of theirs up
    // to its own and, were that all, the least load of members its last one holds (more
    // than the capacity: closed, the next member needs another).
    const std::int64_t fechada = capacidade_ + 1;
    auto percorrer = [&](auto inicio, auto fim, const std::vector<std::vector<int>>& vizinhos,
                         const std::vector<Conjunto>& fecho, std::array<int, maxOperacoes>& h,
                         std::array<std::int64_t, maxOperacoes>& carga) {
        for (auto k = inicio; k != fim; ++k) {
            const int i = *k;
            if (!presentes.tem(i)) continue;
            const bool m = membro(i);
            const std::int64_t w = ops_[static_cast<std::size_t>(i)].peso;
            int hi = m ? 1 : 0;
            std::int64_t ci = m ? w : 0;
            auto melhorar = [&](int hx, std::int64_t cx) {
                if (hx > hi || (hx == hi && cx > ci)) {
                    hi = hx;
                    ci = cx;
                }
            };
            for (const int p : vizinhos[static_cast<std::size_t>(i)]) {
                if (!presentes.tem(p)) continue;
                const int hp = h[static_cast<std::size_t>(p)];
                const std::int64_t cp = carga[static_cast<std::size_t>(p)];
                if (!m)
                    melhorar(hp, pode(i) ? cp : fechada);
                else if (separadas(p, i) || cp + w > capacidade_)
                    melhorar(hp + 1, w);
                else
                    melhorar(hp, cp + w);
            }
            if (pesos) melhorar(porPeso(fecho[static_cast<std::size_t>(i)], i), m ? w : 0);
            if (!m && !pode(i)) ci = fechada;
            h[static_cast<std::size_t>(i)] = hi;
            carga[static_cast<std::size_t>(i)] = ci;
        }
    };
    percorrer(ordem_.begin(), ordem_.end(), pred_, antes_, r.cabeca, r.cargaCabeca);
    percorrer(ordem_.rbegin(), ordem_.rend(), suc_, depois_, r.cauda, r.cargaCauda);
    int melhor = 0;
    for (const int i : ordem_) {
        if (!presentes.tem(i)) continue;
        const std::size_t x = static_cast<std::size_t>(i);
        // i's own station is counted on both sides only if it can be one of theirs, and for
        // a member, only if it can hold what both sides put in it.
        int juntos = r.cabeca[x] + r.cauda[x];
        if (membro(i)) {
            if (r.cargaCabeca[x] + r.cargaCauda[x] - ops_[x].peso <= capacidade_) --juntos;
        } else if (pode(i)) {
            --juntos;
        }
        melhor = std::max(melhor, juntos);
    }
    int multiplas = 0, numPesos = 0;
    std::int64_t soma = 0;
    for (int i = 0; i < n_; ++i)
        if (presentes.tem(i) && membro(i)) {
            r.pesos[static_cast<std::size_t>(numPesos++)] = ops_[static_cast<std::size_t>(i)].peso;
            soma += ops_[static_cast<std::size_t>(i)].peso;
            multiplas += ops_[static_cast<std::size_t>(i)].multipla ? 1 : 0;
        }
    const int empacotamento = pesos ? limiteEmpacotamento(r.pesos.data(), numPesos, capacidade_)
                                    : static_cast<int>(dividirParaCima(soma, capacidade_));
    return std::max({melhor, empacotamento, multiplas});
}

int LimiteTipos::calcular(const Conjunto& presentes, bool pesos,
                          std::array<int, maxOperacoes>& porGrupo,
                          std::array<int, maxOperacoes>& porPesoClasse) const {
    if (n_ == 0 || n_ > maxOperacoes) return 0;
    // Per kind: the fixed operations present, their shares and those with several workers.
    // Kinds, groups and classes are each at most one per operation: no allocation here.
    std::array<int, maxOperacoes> fixas{};
    std::array<std::int64_t, maxOperacoes> pesoClasse{};
    std::array<int, maxOperacoes> multiplasClasse{};
    for (const int i : ordem_) {
        if (!presentes.tem(i)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        pesoClasse[static_cast<std::size_t>(o.classe)] += o.peso;
        multiplasClasse[static_cast<std::size_t>(o.classe)] += o.multipla ? 1 : 0;
        if (o.tipo1 != o.tipo2) continue;
        ++fixas[static_cast<std::size_t>(o.tipo1)];
    }

    std::array<int, maxOperacoes> porTipo{};
    Cadeias rascunho;
    auto longas = [&](int a, int i) {
        const Operacao& x = ops_[static_cast<std::size_t>(a)];
        const Operacao& y = ops_[static_cast<std::size_t>(i)];
        return (x.multipla && y.multipla) || x.peso + y.peso > capacidade_;
    };
    for (int tipo = 0; tipo < numTipos_; ++tipo) {
        if (fixas[static_cast<std::size_t>(tipo)] == 0) continue;
        auto fixa = [&](int i) {
            const Operacao& o = ops_[static_cast<std::size_t>(i)];
            return o.tipo1 == tipo && o.tipo2 == tipo;
        };
        auto pode = [&](int i) {
            const Operacao& o = ops_[static_cast<std::size_t>(i)];
            return o.tipo1 == tipo || o.tipo2 == tipo;
        };
        porTipo[static_cast<std::size_t>(tipo)] =
            cadeia(presentes, pesos, rascunho, fixa, pode,
                   [&](int a, int i) { return !pode(a) || (fixa(a) && longas(a, i)); });
    }
    // Operations that may take either of two kinds, neither of which the fixed ones need:
    // operations whose kinds are all different need a station each.
    std::array<bool, maxOperacoes> usado{};
    porGrupo.fill(0);
    for (const int i : ordem_) {
        if (!presentes.tem(i)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        if (porTipo[static_cast<std::size_t>(o.tipo1)] > 0 ||
            porTipo[static_cast<std::size_t>(o.tipo2)] > 0 ||
            usado[static_cast<std::size_t>(o.tipo1)] || usado[static_cast<std::size_t>(o.tipo2)])
            continue;
        usado[static_cast<std::size_t>(o.tipo1)] = true;
        usado[static_cast<std::size_t>(o.tipo2)] = true;
        ++porGrupo[static_cast<std::size_t>(grupoDoTipo_[static_cast<std::size_t>(o.tipo1)])];
    }
    for (int tipo = 0; tipo < numTipos_; ++tipo)
        porGrupo[static_cast<std::size_t>(grupoDoTipo_[static_cast<std::size_t>(tipo)])] +=
            porTipo[static_cast<std::size_t>(tipo)];
    // The kinds that operations join into groups: each operation's stations are of one
    // group, and two operations of a group with no kind in common never share one.
    for (int g = 0; g < numGrupos_; ++g) {
        auto membro = [&](int i) {
            return grupoDoTipo_[static_cast<std::size_t>(
                       ops_[static_cast<std::size_t>(i)].tipo1)] == g;
        };
        if (tiposNoGrupo_[static_cast<std::size_t>(g)] > 1) {
            const int cadeiaGrupo =
                cadeia(presentes, pesos, rascunho, membro, membro, [&](int a, int i) {
                    if (!membro(a)) return true;
                    const Operacao& x = ops_[static_cast<std::size_t>(a)];
                    const Operacao& y = ops_[static_cast<std::size_t>(i)];
                    return !tipoEmComum(x, y) || longas(a, i);
                });
            porGrupo[static_cast<std::size_t>(g)] =
                std::max(porGrupo[static_cast<std::size_t>(g)], cadeiaGrupo);
        }
    }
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
    for (int c = 0; c < numClasses_; ++c)
        total += std::max(porClasse[static_cast<std::size_t>(c)],
                          porPesoClasse[static_cast<std::size_t>(c)]);
    return total;
}

std::array<int, maxOperacoes>
LimiteTipos::somarGrupos(const std::array<int, maxOperacoes>& porGrupo) const {
    std::array<int, maxOperacoes> porClasse{};
    for (int g = 0; g < numGrupos_; ++g)
        porClasse[static_cast<std::size_t>(classeDoGrupo_[static_cast<std::size_t>(g)])] +=
            porGrupo[static_cast<std::size_t>(g)];
    return porClasse;
}

std::vector<LimiteTipos::Membro> LimiteTipos::membros(const Conjunto& bloco) const {
    std::array<int, maxOperacoes> numero{};
    std::vector<Membro> r;
    for (const int i : ordem_)
        if (bloco.tem(i)) {
            numero[static_cast<std::size_t>(i)] = static_cast<int>(r.size());
            r.push_back({i, {}, {}});
        }
    for (Membro& m : r) {
        const Conjunto& antes = antes_[static_cast<std::size_t>(m.op)];
        paraCada(antes, [&](int a) {
            if (!bloco.tem(a)) return;
            const int x = numero[static_cast<std::size_t>(a)];
            m.antes.ligar(x);
            const Conjunto& depois = depois_[static_cast<std::size_t>(a)];
            if (!(depois & antes).dentro(bloco)) m.estritas.ligar(x);
        });
    }
    return r;
}

void LimiteTipos::prepararDaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                                  const std::int64_t* peso, std::int64_t capacidade) {
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    std::vector<Conjunto> pred(static_cast<std::size_t>(n));
    for (int op = 1; op <= n; ++op) {
        const korventa::Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p >= 1 && p <= n) pred[static_cast<std::size_t>(op - 1)].ligar(p - 1);
        }
    }
    preparar(tiposDasOperacoes(linha, execucao, peso), pred, capacidade);
}

void LimiteTipos::prepararDaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                                  const CargasInteiras& cargas) {
    std::array<std::int64_t, maxOperacoes + 1> peso{};
    for (int op = 1; op <= std::min<int>(linha.numOperacoes, maxOperacoes); ++op)
        peso[static_cast<std::size_t>(op)] = cargas.pesoLimitado(op);
    prepararDaLinha(linha, execucao, peso.data(), cargas.capacidadeFolgada());
}

std::vector<LimiteTipos::Operacao> tiposDasOperacoes(const LinhaMontagem& linha,
                                                     const ExecucaoBalanceamento& execucao,
                                                     const std::int64_t* pesoLimitado) {
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    std::vector<LimiteTipos::Operacao> r(static_cast<std::size_t>(n));
    // Classes by first appearance; a kind per (class, zone) of some operation's zone.
    std::vector<TextoCurto<2>> classes;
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
        t.tipo2 = o.zonaAlternativa != o.zona && alternativo >= 0 ? alternativo : t.tipo1;
        t.peso = pesoLimitado[op];
        t.multipla = variosOperadores(execucao, op);
    }
    return r;
}

} // namespace korventa
