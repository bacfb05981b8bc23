#include "balanceamento/postos_sat.hpp"

#include <cadical.hpp>

#include <algorithm>
#include <bitset>
#include <limits>
#include <utility>

namespace korventa {

namespace {

// Thousandths of what surely fits a station: fine enough that the rounding up of 225
// shares takes less than a quarter of a station, coarse enough that a station's diagram
// stays in the tens of thousands of nodes.
constexpr std::int64_t grade = 1000;

class Parada : public CaDiCaL::Terminator {
public:
    explicit Parada(MonitorExato& monitor) : monitor_(monitor) {}
    bool terminate() override {
        parou_ = parou_ || monitor_.interromper();
        return parou_;
    }
    bool parou() const { return parou_; }

private:
    MonitorExato& monitor_;
    bool parou_ = false;
};

using Conjunto = std::bitset<maxOperacoes + 1>; // by operation number

} // namespace

struct PostosSat::Modelo {
    explicit Modelo(MonitorExato& monitor) : parada(monitor) {}

    CaDiCaL::Solver solver;
    Parada parada;
    int variaveis = 1; // 1 is true
    bool impossivel = false;
    bool exata = false;
    int n = 0;
    int m = 0;
    std::vector<int> cedo, tarde; // by operation number: its first and last station allowed
    std::vector<int> baseX;       // variable of (op, cedo[op]); then one per station

    static constexpr int verdade = 1;
    int nova() { return ++variaveis; }
    void clausula(std::initializer_list<int> lits) {
        for (const int l : lits) solver.add(l);
        solver.add(0);
    }
    void clausula(const std::vector<int>& lits) {
        for (const int l : lits) solver.add(l);
        solver.add(0);
    }
    int x(int op, int k) const {
        return baseX[static_cast<std::size_t>(op)] + (k - cedo[static_cast<std::size_t>(op)]);
    }
    // "op is in station k or earlier".
    std::vector<int> baseU;
    int u(int op, int k) const {
        if (k < cedo[static_cast<std::size_t>(op)]) return -verdade;
        if (k >= tarde[static_cast<std::size_t>(op)]) return verdade;
        return baseU[static_cast<std::size_t>(op)] + (k - cedo[static_cast<std::size_t>(op)]);
    }

    // sum of pesos of the items whose literal holds <= limite, for items sorted by weight,
    // the larger first: a decision diagram in which nodes that behave alike for a range of
    // remaining room are one node. Returns the literal that stands for the whole.
    struct No {
        std::int64_t de, ate;
        int lit;
    };
    std::vector<std::vector<No>> niveis;
    std::vector<std::int64_t> restoSoma;
    const std::vector<std::pair<std::int64_t, int>>* itens = nullptr;

    No diagrama(std::size_t i, std::int64_t limite) {
        constexpr std::int64_t infinito = std::numeric_limits<std::int64_t>::max() / 4;
        if (limite < 0) return {-infinito, -1, -verdade};
        if (restoSoma[i] <= limite) return {restoSoma[i], infinito, verdade};
        std::vector<No>& nivel = niveis[i];
        auto pos = std::upper_bound(nivel.begin(), nivel.end(), limite,
                                    [](std::int64_t v, const No& no) { return v < no.de; });
        if (pos != nivel.begin() && std::prev(pos)->ate >= limite) return *std::prev(pos);
        const auto [peso, xi] = (*itens)[i];
        const No sem = diagrama(i + 1, limite);
        const No com = diagrama(i + 1, limite - peso);
        No no{std::max(sem.de, com.de + peso), std::min(sem.ate, com.ate + peso), sem.lit};
        if (sem.lit != com.lit) {
            no.lit = nova();
            // Taking the item needs the room without it; leaving it, the room as it is
            // (which the room without the item implies).
            clausula({-no.lit, sem.lit});
            clausula({-no.lit, -xi, com.lit});
        }
        pos = std::upper_bound(nivel.begin(), nivel.end(), no.de,
                               [](std::int64_t v, const No& o) { return v < o.de; });
        nivel.insert(pos, no);
        return no;
    }
    int cabe(const std::vector<std::pair<std::int64_t, int>>& lista, std::int64_t limite) {
        itens = &lista;
        niveis.assign(lista.size() + 1, {});
        restoSoma.assign(lista.size() + 1, 0);
        for (std::size_t i = lista.size(); i-- > 0;)
            restoSoma[i] = restoSoma[i + 1] + lista[i].first;
        const int lit = diagrama(0, limite).lit;
        niveis.clear();
        return lit;
    }

    void noMaximoUma(const std::vector<int>& lits) {
        if (lits.size() <= 5) {
            for (std::size_t a = 0; a < lits.size(); ++a)
                for (std::size_t b = a + 1; b < lits.size(); ++b) clausula({-lits[a], -lits[b]});
            return;
        }
        int antes = 0; // "one of the literals so far holds"
        for (std::size_t i = 0; i < lits.size(); ++i) {
            const int s = nova();
            clausula({-lits[i], s});
            if (antes != 0) {
                clausula({-antes, s});
                clausula({-antes, -lits[i]});
            }
            antes = s;
        }
    }
};

PostosSat::PostosSat(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                     const CargasInteiras& cargas, int postos, MonitorExato& monitor)
    : m_(std::make_unique<Modelo>(monitor)) {
    Modelo& md = *m_;
    const int n = linha.numOperacoes;
    md.n = n;
    md.m = postos;
    md.solver.set("quiet", 1);
    md.solver.connect_terminator(&md.parada);
    md.clausula({Modelo::verdade});
    const std::int64_t certo = cargas.capacidade - cargas.folga;
    if (n < 1 || postos < 1 || certo < 1) {
        md.impossivel = true;
        return;
    }
    auto sz = [](int i) { return static_cast<std::size_t>(i); };
    // Shares that are whole numbers of a unit of which the cycle holds no more than the
    // grid: taken as they are, so that "impossible" is a proof.
    const bool exatas = cargas.exato && certo <= grade;
    md.exata = exatas;

    // Predecessors, a topological order, and everything before and after each operation.
    std::vector<std::vector<int>> pred(sz(n + 1)), suc(sz(n + 1));
    for (int op = 1; op <= n; ++op) {
        const Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p < 1 || p > n || p == op) continue;
            if (std::find(pred[sz(op)].begin(), pred[sz(op)].end(), p) != pred[sz(op)].end())
                continue;
            pred[sz(op)].push_back(p);
            suc[sz(p)].push_back(op);
        }
    }
    std::vector<int> ordem, faltam(sz(n + 1));
    for (int op = 1; op <= n; ++op) {
        faltam[sz(op)] = static_cast<int>(pred[sz(op)].size());
        if (faltam[sz(op)] == 0) ordem.push_back(op);
    }
    for (std::size_t i = 0; i < ordem.size(); ++i)
        for (const int s : suc[sz(ordem[i])])
            if (--faltam[sz(s)] == 0) ordem.push_back(s);
    if (static_cast<int>(ordem.size()) != n) { // a cycle: no assignment at all
        md.impossivel = true;
        return;
    }
    std::vector<Conjunto> antes(sz(n + 1)), depois(sz(n + 1));
    for (const int op : ordem)
        for (const int p : pred[sz(op)]) {
            antes[sz(op)] |= antes[sz(p)];
            antes[sz(op)].set(sz(p));
        }
    for (auto it = ordem.rbegin(); it != ordem.rend(); ++it)
        for (const int s : suc[sz(*it)]) {
            depois[sz(*it)] |= depois[sz(s)];
            depois[sz(*it)].set(sz(s));
        }

    // Classes, and the kinds of station: a class with a zone some operation of it has.
    std::vector<TextoCurto<2>> classes;
    std::vector<int> classe(sz(n + 1));
    for (int op = 1; op <= n; ++op) {
        std::size_t c = 0;
        while (c < classes.size() && !(classes[c] == linha.operacoes[op].classe)) ++c;
        if (c == classes.size()) classes.push_back(linha.operacoes[op].classe);
        classe[sz(op)] = static_cast<int>(c);
    }
    std::vector<std::pair<int, int>> tipos; // (class, zone)
    for (int op = 1; op <= n; ++op) {
        const std::pair<int, int> t{classe[sz(op)], linha.operacoes[op].zona};
        if (std::find(tipos.begin(), tipos.end(), t) == tipos.end()) tipos.push_back(t);
    }
    auto tipo = [&](int c, int z) {
        const auto it = std::find(tipos.begin(), tipos.end(), std::pair<int, int>{c, z});
        return it == tipos.end() ? -1 : static_cast<int>(it - tipos.begin());
    };
    auto multipla = [&](int op) { return execucao.divisao[op].operadores > 1; };

    // The stations a set needs at least: by class, its shares over what a station can hold,
    // and its operations with several workers.
    const std::int64_t maximo = cargas.capacidadeFolgada();
    auto precisa = [&](const Conjunto& s) {
        std::vector<std::int64_t> peso(classes.size(), 0);
        std::vector<int> multiplas(classes.size(), 0);
        for (int op = 1; op <= n; ++op) {
            if (!s.test(sz(op))) continue;
            peso[sz(classe[sz(op)])] += cargas.pesoLimitado(op);
            multiplas[sz(classe[sz(op)])] += multipla(op) ? 1 : 0;
        }
        int total = 0;
        for (std::size_t c = 0; c < classes.size(); ++c)
            total += static_cast<int>(
                std::max<std::int64_t>(dividirParaCima(peso[c], maximo), multiplas[c]));
        return total;
    };
    md.cedo.assign(sz(n + 1), 0);
    md.tarde.assign(sz(n + 1), 0);
    for (int op = 1; op <= n; ++op) {
        Conjunto a = antes[sz(op)], d = depois[sz(op)];
        md.cedo[sz(op)] = std::max(1, precisa(a.set(sz(op))));
        md.tarde[sz(op)] = postos + 1 - std::max(1, precisa(d.set(sz(op))));
        if (md.cedo[sz(op)] > md.tarde[sz(op)]) {
            md.impossivel = true;
            return;
        }
    }

    // The ladders and the station of each operation.
    md.baseU.assign(sz(n + 1), 0);
    md.baseX.assign(sz(n + 1), 0);
    for (int op = 1; op <= n; ++op) {
        const int e = md.cedo[sz(op)], l = md.tarde[sz(op)];
        md.baseU[sz(op)] = md.variaveis + 1;
        md.variaveis += l - e;
        for (int k = e; k + 1 < l; ++k) md.clausula({-md.u(op, k), md.u(op, k + 1)});
        md.baseX[sz(op)] = md.variaveis + 1;
        md.variaveis += l - e + 1;
        for (int k = e; k <= l; ++k) {
            const int xi = md.x(op, k), a = md.u(op, k), b = md.u(op, k - 1);
            md.clausula({-xi, a});
            md.clausula({-xi, -b});
            md.clausula({xi, -a, b});
        }
    }
    for (int j = 1; j <= n; ++j)
        for (const int i : pred[sz(j)]) {
            const int estrito = classe[sz(i)] != classe[sz(j)] ? 1 : 0;
            for (int k = md.cedo[sz(j)] - 1; k <= md.tarde[sz(j)]; ++k) {
                const int a = md.u(j, k), b = md.u(i, k - estrito);
                if (a == -Modelo::verdade || b == Modelo::verdade) continue;
                md.clausula({-a, b});
            }
        }

    std::vector<int> doTipo(tipos.size());
    std::vector<int> lits;
    std::vector<std::pair<std::int64_t, int>> itens;
    for (int k = 1; k <= postos; ++k) {
        for (int& y : doTipo) y = md.nova();
        md.noMaximoUma(doTipo);
        std::vector<int> dentro;
        for (int op = 1; op <= n; ++op)
            if (md.cedo[sz(op)] <= k && k <= md.tarde[sz(op)]) dentro.push_back(op);
        // Each operation in a station of its kind.
        for (const int op : dentro) {
            const Operacao& o = linha.operacoes[op];
            const int c = classe[sz(op)];
            lits = {-md.x(op, k), doTipo[sz(tipo(c, o.zona))]};
            const int alternativa = tipo(c, o.zonaAlternativa);
            if (o.zonaAlternativa != o.zona && alternativa >= 0)
                lits.push_back(doTipo[sz(alternativa)]);
            md.clausula(lits);
        }
        // A kind only with a first operation of its zone.
        for (std::size_t t = 0; t < tipos.size(); ++t) {
            lits = {-doTipo[t]};
            for (const int op : dentro) {
                if (classe[sz(op)] != tipos[t].first || linha.operacoes[op].zona != tipos[t].second)
                    continue;
                std::vector<int> antesAqui;
                bool pode = true;
                for (const int p : pred[sz(op)]) {
                    if (classe[sz(p)] != classe[sz(op)]) continue;
                    const int a = md.u(p, k - 1);
                    if (a == -Modelo::verdade) pode = false;
                    if (a != Modelo::verdade) antesAqui.push_back(a);
                }
                if (!pode) continue;
                if (antesAqui.empty()) {
                    lits.push_back(md.x(op, k));
                    continue;
                }
                const int primeira = md.nova();
                md.clausula({-primeira, md.x(op, k)});
                for (const int a : antesAqui) md.clausula({-primeira, a});
                lits.push_back(primeira);
            }
            md.clausula(lits);
        }
        // One operation with several workers at most.
        lits.clear();
        for (const int op : dentro)
            if (multipla(op)) lits.push_back(md.x(op, k));
        md.noMaximoUma(lits);
        // The shares, rounded up; an operation above what surely fits goes alone.
        itens.clear();
        for (const int op : dentro) {
            const std::int64_t w = std::min(cargas.peso[sz(op)], certo);
            const std::int64_t p = exatas ? w : dividirParaCima(w * grade, certo);
            if (p > 0) itens.emplace_back(p, md.x(op, k));
        }
        std::sort(itens.begin(), itens.end(), std::greater<>());
        md.clausula({md.cabe(itens, exatas ? certo : grade)});
    }
}

PostosSat::~PostosSat() = default;

bool PostosSat::exata() const {
    return m_->exata;
}

PostosSat::Saida PostosSat::procurar(int conflitos) {
    Modelo& md = *m_;
    if (md.impossivel) return Saida::impossivel;
    if (md.parada.parou()) return Saida::parou;
    md.solver.limit("conflicts", conflitos);
    const int r = md.solver.solve();
    if (r == 10) return Saida::achou;
    if (r == 20) {
        md.impossivel = true;
        return Saida::impossivel;
    }
    return md.parada.parou() ? Saida::parou : Saida::esgotou;
}

std::vector<std::vector<int>> PostosSat::postos() const {
    Modelo& md = *m_;
    std::vector<std::vector<int>> porPosto(static_cast<std::size_t>(md.m + 1));
    for (int op = 1; op <= md.n; ++op)
        for (int k = md.cedo[static_cast<std::size_t>(op)];
             k <= md.tarde[static_cast<std::size_t>(op)]; ++k)
            if (md.solver.val(md.x(op, k)) > 0) {
                porPosto[static_cast<std::size_t>(k)].push_back(op);
                break;
            }
    std::vector<std::vector<int>> r;
    for (auto& p : porPosto)
        if (!p.empty()) r.push_back(std::move(p));
    return r;
}

} // namespace korventa
