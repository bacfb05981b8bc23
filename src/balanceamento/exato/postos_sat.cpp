#include "balanceamento/exato/postos_sat.hpp"

#include "balanceamento/conjunto.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_tipos.hpp"

#include <cadical.hpp>

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>

namespace korventa {

namespace {

// Shares that are whole numbers of a unit of which the cycle holds no more than the grid:
// taken as they are, so that "impossible" is a proof.
bool cargasExatas(const CargasInteiras& cargas, std::int64_t grade) {
    return cargas.exato && cargas.capacidade - cargas.folga <= grade;
}

// The solver's stop: the monitor asked, once and for good.
class TerminadorSolver : public CaDiCaL::Terminator {
public:
    explicit TerminadorSolver(Parada& monitor) : retida_(monitor) {}
    bool terminate() override { return retida_.parar(); }
    bool parou() const { return retida_.parou(); }

private:
    ParadaRetida retida_;
};

// What the solver holds, in bytes, as counted from outside it: the solver's own counts can
// be read only between its calls, never while it searches. Each variable takes some tables
// inside it, each clause a header, its literals and two watches. Its simplifications and
// garbage collections may hold about as much again for a while, which this leaves out.
constexpr std::size_t bytesPorVariavel = 160;
constexpr std::size_t bytesPorClausula = 72;
constexpr std::size_t bytesPorLiteral = 4;

} // namespace

struct PostosSat::Modelo {
    Modelo(Parada& monitor, const AjustesBusca& ajustes)
        : parada(monitor), aprendidas(*this), grade(ajustes.gradeSat),
          maxSolucoes(ajustes.maxSolucoesPorChamada),
          limiteMemoria(ajustes.orcamento().solver / ajustes.fatorSolver) {}

    // The clauses the solver learns, counted as it learns them (none exported): it deletes
    // most of them again now and then, so that what it holds is taken from its own count of
    // those left after each call, and those learnt since.
    struct Aprendidas final : CaDiCaL::Learner {
        explicit Aprendidas(Modelo& m) : md(m) {}
        bool learning(int size) override {
            ++clausulas;
            literais += static_cast<std::uint64_t>(std::max(size, 0));
            // Often enough for a watcher, seldom enough to cost nothing.
            if ((clausulas & 1023u) == 0) md.publicarMemoria();
            return false;
        }
        void learn(int) override {}

        Modelo& md;
        std::uint64_t clausulas = 0, literais = 0; // learnt since the model was built
    };

    CaDiCaL::Solver solver;
    TerminadorSolver parada;
    Aprendidas aprendidas;
    std::int64_t grade;
    int maxSolucoes;
    std::size_t limiteMemoria; // of the estimate, while the model is built
    bool excedeu = false;
    std::size_t prevista = 0;
    int variaveis = 1; // 1 is true
    bool impossivel = false;
    bool exata = false;
    bool relaxada = false;
    int cortes = 0;
    std::int64_t maximo = 0;        // what a station of several operations holds at most
    std::vector<std::int64_t> peso; // by operation number, at most `maximo`
    int n = 0;
    int m = 0;
    std::vector<int> cedo, tarde; // by operation number: its first and last station allowed
    std::vector<int> baseX;       // variable of (op, cedo[op]); then one per station

    // The clauses given the solver, and the learnt ones it kept at the end of its last call
    // with the learner's count then.
    std::uint64_t clausulas = 0, literais = 0;
    std::uint64_t mantidas = 0, literaisMantidos = 0, aprendidasAntes = 0, literaisAntes = 0;
    std::atomic<std::size_t> memoria{0};

    static constexpr int verdade = 1;
    int nova() { return ++variaveis; }
    void clausula(std::initializer_list<int> lits) {
        for (const int l : lits) solver.add(l);
        solver.add(0);
        ++clausulas;
        literais += lits.size();
    }
    void clausula(const std::vector<int>& lits) {
        for (const int l : lits) solver.add(l);
        solver.add(0);
        ++clausulas;
        literais += lits.size();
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

    No diagrama(std::size_t i, std::int64_t limite);
    int cabe(const std::vector<std::pair<std::int64_t, int>>& lista, std::int64_t limite);
    void noMaximoUma(const std::vector<int>& lits);

    // The model's parts, in the order the solver is given them. janelas: each operation's
    // first and last station, false when some operation has none (or the precedences
    // cycle); escadas: the ladders, each operation's station and the precedences; posto: the
    // rules of station k, its kinds' literals into doTipo; exigir: the kinds' minimums, false
    // when one is more than the stations.
    bool janelas(const ProblemaPostos& problema, int postos);
    void escadas(const ProblemaPostos& problema);
    void posto(const ProblemaPostos& problema, int k, int numTipos, std::vector<int>& doTipo);
    bool exigir(const std::vector<MinimoTipos>& minimos, int numTipos,
                const std::vector<std::vector<int>>& doTipoNo);
    // Forbids each station of several operations whose shares hold more than any station
    // can (its heaviest operations that together do may share no station); false when none.
    bool cortar();
    // The stations of the solver's last solution.
    Postos postosAchados();

    // The estimate of the bytes held, made public for memoriaEstimada(); lerSolver first
    // takes the solver's own counts, between its calls only.
    void publicarMemoria();
    void lerSolver();
};

PostosSat::Modelo::No PostosSat::Modelo::diagrama(std::size_t i, std::int64_t limite) {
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

int PostosSat::Modelo::cabe(const std::vector<std::pair<std::int64_t, int>>& lista,
                            std::int64_t limite) {
    itens = &lista;
    niveis.assign(lista.size() + 1, {});
    restoSoma.assign(lista.size() + 1, 0);
    for (std::size_t i = lista.size(); i-- > 0;) restoSoma[i] = restoSoma[i + 1] + lista[i].first;
    const int lit = diagrama(0, limite).lit;
    niveis.clear();
    return lit;
}

void PostosSat::Modelo::noMaximoUma(const std::vector<int>& lits) {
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

bool PostosSat::Modelo::janelas(const ProblemaPostos& problema, int postos) {
    Modelo& md = *this;
    auto sz = [](int i) { return static_cast<std::size_t>(i); };
    // Predecessors, a topological order, and everything before and after each operation.
    Postos pred(sz(n + 1)), suc(sz(n + 1));
    for (int op = 1; op <= n; ++op)
        for (const ProblemaPostos::Precedencia& p : problema.pred[sz(op)]) {
            pred[sz(op)].push_back(p.op);
            suc[sz(p.op)].push_back(op);
        }
    std::vector<int> ordem, faltam(sz(n + 1));
    for (int op = 1; op <= n; ++op) {
        faltam[sz(op)] = static_cast<int>(pred[sz(op)].size());
        if (faltam[sz(op)] == 0) ordem.push_back(op);
    }
    for (std::size_t i = 0; i < ordem.size(); ++i)
        for (const int s : suc[sz(ordem[i])])
            if (--faltam[sz(s)] == 0) ordem.push_back(s);
    if (static_cast<int>(ordem.size()) != n) return false; // a cycle: no assignment at all
    // Everything before and after each operation, by operation number less one.
    std::vector<Conjunto> antes(sz(n + 1)), depois(sz(n + 1));
    for (const int op : ordem)
        for (const int p : pred[sz(op)]) {
            antes[sz(op)] = antes[sz(op)] | antes[sz(p)];
            antes[sz(op)].ligar(p - 1);
        }
    for (auto it = ordem.rbegin(); it != ordem.rend(); ++it)
        for (const int s : suc[sz(*it)]) {
            depois[sz(*it)] = depois[sz(*it)] | depois[sz(s)];
            depois[sz(*it)].ligar(s - 1);
        }

    const std::vector<LimiteTipos::Operacao>& tipos = problema.tipos;
    auto de = [&](int o) -> const LimiteTipos::Operacao& { return tipos[sz(o - 1)]; };
    int numClasses = 0;
    for (const LimiteTipos::Operacao& t : tipos) numClasses = std::max(numClasses, t.classe + 1);
    // The stations an operation and a set need at least: by class, the shares over what a
    // station can hold, and the operations with several workers.
    std::vector<std::int64_t> peso(sz(numClasses));
    std::vector<int> multiplas(sz(numClasses));
    auto precisa = [&](int o, const Conjunto& s) {
        std::fill(peso.begin(), peso.end(), 0);
        std::fill(multiplas.begin(), multiplas.end(), 0);
        auto somar = [&](int i) {
            peso[sz(de(i).classe)] += md.peso[sz(i)];
            multiplas[sz(de(i).classe)] += de(i).multipla ? 1 : 0;
        };
        somar(o);
        paraCada(s, [&](int i) { somar(i + 1); });
        int total = 0;
        for (std::size_t c = 0; c < peso.size(); ++c)
            total += static_cast<int>(
                std::max<std::int64_t>(dividirParaCima(peso[c], md.maximo), multiplas[c]));
        return total;
    };
    md.cedo.assign(sz(n + 1), 0);
    md.tarde.assign(sz(n + 1), 0);
    const bool comTipos =
        problema.postosAte.size() == sz(n + 1) && problema.postosDesde.size() == sz(n + 1);
    for (int op = 1; op <= n; ++op) {
        int ate = precisa(op, antes[sz(op)]), desde = precisa(op, depois[sz(op)]);
        if (comTipos) {
            ate = std::max(ate, problema.postosAte[sz(op)]);
            desde = std::max(desde, problema.postosDesde[sz(op)]);
        }
        md.cedo[sz(op)] = std::max(1, ate);
        md.tarde[sz(op)] = postos + 1 - std::max(1, desde);
        if (md.cedo[sz(op)] > md.tarde[sz(op)]) return false;
    }
    return true;
}

void PostosSat::Modelo::escadas(const ProblemaPostos& problema) {
    Modelo& md = *this;
    auto sz = [](int i) { return static_cast<std::size_t>(i); };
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
        for (const ProblemaPostos::Precedencia& p : problema.pred[sz(j)]) {
            const int i = p.op;
            const int estrito = p.estrita ? 1 : 0;
            for (int k = md.cedo[sz(j)] - 1; k <= md.tarde[sz(j)]; ++k) {
                const int a = md.u(j, k), b = md.u(i, k - estrito);
                if (a == -Modelo::verdade || b == Modelo::verdade) continue;
                md.clausula({-a, b});
            }
        }
}

void PostosSat::Modelo::posto(const ProblemaPostos& problema, int k, int numTipos,
                              std::vector<int>& doTipo) {
    Modelo& md = *this;
    auto sz = [](int i) { return static_cast<std::size_t>(i); };
    auto de = [&](int o) -> const LimiteTipos::Operacao& { return problema.tipos[sz(o - 1)]; };
    const CargasInteiras& cargas = problema.cargas;
    const std::int64_t certo = cargas.capacidade - cargas.folga;
    const bool exatas = cargasExatas(cargas, grade);
    std::vector<int> lits;
    std::vector<std::pair<std::int64_t, int>> itens;
    doTipo.resize(sz(numTipos));
    for (int& y : doTipo) y = md.nova();
    md.noMaximoUma(doTipo);
    std::vector<int> dentro;
    for (int op = 1; op <= n; ++op)
        if (md.cedo[sz(op)] <= k && k <= md.tarde[sz(op)]) dentro.push_back(op);
    // Each operation in a station of its kind.
    for (const int op : dentro) {
        lits = {-md.x(op, k), doTipo[sz(de(op).tipo1)]};
        if (de(op).tipo2 != de(op).tipo1) lits.push_back(doTipo[sz(de(op).tipo2)]);
        md.clausula(lits);
    }
    // A kind only with a first operation of its zone.
    for (int t = 0; t < numTipos; ++t) {
        lits = {-doTipo[sz(t)]};
        for (const int op : dentro) {
            if (de(op).tipo1 != t) continue;
            std::vector<int> antesAqui;
            bool pode = true;
            for (const ProblemaPostos::Precedencia& q : problema.pred[sz(op)]) {
                if (q.estrita) continue; // in an earlier station anyway
                const int a = md.u(q.op, k - 1);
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
        if (de(op).multipla) lits.push_back(md.x(op, k));
    md.noMaximoUma(lits);
    // The shares, rounded up, an operation above what surely fits going alone; or rounded
    // down from what a station may hold at most.
    for (const int op : dentro) {
        const std::int64_t w = std::min(cargas.peso[sz(op)], certo);
        const std::int64_t p = exatas        ? w
                               : md.relaxada ? md.peso[sz(op)] * grade / md.maximo
                                             : dividirParaCima(w * grade, certo);
        if (p > 0) itens.emplace_back(p, md.x(op, k));
    }
    std::sort(itens.begin(), itens.end(), std::greater<>());
    md.clausula({md.cabe(itens, exatas ? certo : grade)});
}

bool PostosSat::Modelo::exigir(const std::vector<MinimoTipos>& minimos, int numTipos,
                               const std::vector<std::vector<int>>& doTipoNo) {
    Modelo& md = *this;
    auto sz = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<int> lits;
    std::vector<std::pair<std::int64_t, int>> itens;
    // A station of one of the kinds for each, and the others at most the rest.
    for (const MinimoTipos& minimo : minimos) {
        if (minimo.postos > m) return false;
        itens.clear();
        for (int k = 1; k <= m; ++k) {
            const int y = md.nova();
            lits = {-y};
            for (const int t : minimo.tipos)
                if (t >= 0 && t < numTipos) lits.push_back(doTipoNo[sz(k)][sz(t)]);
            md.clausula(lits);
            itens.emplace_back(1, -y);
        }
        md.clausula({md.cabe(itens, m - minimo.postos)});
    }
    return true;
}

bool PostosSat::provaImpossivel(const CargasInteiras& cargas, bool relaxada,
                                const AjustesBusca& ajustes) {
    return relaxada || cargasExatas(cargas, ajustes.gradeSat);
}

PostosSat::PostosSat(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                     const CargasInteiras& cargas, int postos, Parada& monitor, bool relaxada,
                     const std::vector<MinimoTipos>& minimos, const AjustesBusca& ajustes)
    : PostosSat(
          problemaDaLinha(linha, execucao, cargas, provaImpossivel(cargas, relaxada, ajustes)),
          postos, monitor, relaxada, minimos, ajustes) {}

PostosSat::PostosSat(const ProblemaPostos& problema, int postos, Parada& monitor, bool relaxada,
                     const std::vector<MinimoTipos>& minimos, const AjustesBusca& ajustes) {
    // A model too large for its share, again on a grid as much coarser as it was too large
    // (and a tenth more), while the grid is not below the coarsest.
    AjustesBusca a = ajustes;
    construir(problema, postos, monitor, relaxada, minimos, a);
    while (m_->excedeu) {
        const double fator = static_cast<double>(m_->limiteMemoria) /
                             static_cast<double>(std::max<std::size_t>(m_->prevista, 1));
        const auto menor = static_cast<std::int64_t>(static_cast<double>(a.gradeSat) * fator * 0.9);
        if (menor < a.gradeMinimaSat || menor >= a.gradeSat) break;
        a.gradeSat = menor;
        m_.reset();
        construir(problema, postos, monitor, relaxada, minimos, a);
    }
}

void PostosSat::construir(const ProblemaPostos& problema, int postos, Parada& monitor,
                          bool relaxada, const std::vector<MinimoTipos>& minimos,
                          const AjustesBusca& ajustes) {
    m_ = std::make_unique<Modelo>(monitor, ajustes);
    Modelo& md = *m_;
    const CargasInteiras& cargas = problema.cargas;
    const int n = static_cast<int>(problema.tipos.size());
    md.n = n;
    md.m = postos;
    md.solver.set("quiet", 1);
    md.solver.connect_terminator(&md.parada);
    md.solver.connect_learner(&md.aprendidas);
    md.clausula({Modelo::verdade});
    const std::int64_t certo = cargas.capacidade - cargas.folga;
    md.impossivel = n < 1 || postos < 1 || certo < 1;
    if (!md.impossivel) {
        md.exata = provaImpossivel(cargas, relaxada, ajustes);
        md.relaxada = relaxada && !cargasExatas(cargas, md.grade);
        md.maximo = cargas.capacidadeFolgada();
        md.peso.assign(static_cast<std::size_t>(n + 1), 0);
        for (int op = 1; op <= n; ++op)
            md.peso[static_cast<std::size_t>(op)] = cargas.pesoLimitado(op);
        md.impossivel = !md.janelas(problema, postos);
    }
    if (!md.impossivel) {
        md.escadas(problema);
        // The kinds of station: a class with a zone some operation of it has.
        int numTipos = 0;
        for (const LimiteTipos::Operacao& t : problema.tipos)
            numTipos = std::max({numTipos, t.tipo1 + 1, t.tipo2 + 1});
        std::vector<std::vector<int>> doTipoNo(static_cast<std::size_t>(postos + 1));
        // Asked station by station: a model stopped half made searches nothing (parou).
        for (int k = 1; k <= postos && !md.excedeu && !md.parada.terminate(); ++k) {
            md.posto(problema, k, numTipos, doTipoNo[static_cast<std::size_t>(k)]);
            md.publicarMemoria();
            const std::size_t bytes = md.memoria.load(std::memory_order_relaxed);
            if (bytes > md.limiteMemoria) {
                md.excedeu = true;
                md.prevista =
                    bytes / static_cast<std::size_t>(k) * static_cast<std::size_t>(postos);
            }
        }
        if (!md.excedeu && !md.parada.parou())
            md.impossivel = !md.exigir(minimos, numTipos, doTipoNo);
    }
    md.lerSolver();
}

PostosSat::~PostosSat() = default;

bool PostosSat::exata() const {
    return m_->exata;
}

int PostosSat::cortes() const {
    return m_->cortes;
}

std::int64_t PostosSat::grade() const {
    return m_->grade;
}

bool PostosSat::excedeu() const {
    return m_->excedeu;
}

std::size_t PostosSat::memoriaPrevista() const {
    return m_->prevista;
}

std::size_t PostosSat::memoriaEstimada() const {
    return m_->memoria.load(std::memory_order_relaxed);
}

PostosSat::Saida PostosSat::procurar(int conflitos) {
    Modelo& md = *m_;
    for (int vez = 0; vez < md.maxSolucoes; ++vez) {
        if (md.excedeu) return Saida::falhou;
        if (md.impossivel) return Saida::impossivel;
        if (md.parada.parou()) return Saida::parou;
        md.solver.limit("conflicts", conflitos);
        const int r = md.solver.solve();
        md.lerSolver();
        if (r == 20) {
            md.impossivel = true;
            return Saida::impossivel;
        }
        if (r != 10) return md.parada.parou() ? Saida::parou : Saida::esgotou;
        if (!md.relaxada || !md.cortar()) return Saida::achou;
    }
    return Saida::esgotou;
}

bool PostosSat::Modelo::cortar() {
    bool cortou = false;
    for (Posto ops : postosAchados()) {
        std::sort(ops.begin(), ops.end(), [&](int a, int b) {
            return peso[static_cast<std::size_t>(a)] > peso[static_cast<std::size_t>(b)];
        });
        std::int64_t soma = 0;
        std::size_t k = 0;
        while (k < ops.size() && soma <= maximo) soma += peso[static_cast<std::size_t>(ops[k++])];
        if (soma <= maximo || k < 2) continue;
        ops.resize(k);
        for (int s = 1; s <= m; ++s) {
            std::vector<int> lits;
            bool todas = true;
            for (const int op : ops) {
                todas = todas && cedo[static_cast<std::size_t>(op)] <= s &&
                        s <= tarde[static_cast<std::size_t>(op)];
                if (todas) lits.push_back(-x(op, s));
            }
            if (todas) clausula(lits);
        }
        ++cortes;
        cortou = true;
    }
    if (cortou) publicarMemoria();
    return cortou;
}

Postos PostosSat::postos() const {
    return m_->postosAchados();
}

Postos PostosSat::Modelo::postosAchados() {
    Postos porPosto(static_cast<std::size_t>(m + 1));
    for (int op = 1; op <= n; ++op)
        for (int k = cedo[static_cast<std::size_t>(op)]; k <= tarde[static_cast<std::size_t>(op)];
             ++k)
            if (solver.val(x(op, k)) > 0) {
                porPosto[static_cast<std::size_t>(k)].push_back(op);
                break;
            }
    Postos r;
    for (Posto& p : porPosto)
        if (!p.empty()) r.push_back(std::move(p));
    return r;
}

void PostosSat::Modelo::lerSolver() {
    // A solver in an unsatisfiable state still answers its counts.
    mantidas = static_cast<std::uint64_t>(std::max<std::int64_t>(solver.redundant(), 0));
    // The learnt clauses it keeps are taken as long as those it learnt on average.
    literaisMantidos =
        aprendidas.clausulas == 0 ? 0 : mantidas * aprendidas.literais / aprendidas.clausulas;
    aprendidasAntes = aprendidas.clausulas;
    literaisAntes = aprendidas.literais;
    publicarMemoria();
}

void PostosSat::Modelo::publicarMemoria() {
    auto capacidade = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
    const std::uint64_t novas = aprendidas.clausulas - aprendidasAntes;
    const std::uint64_t literaisNovos = aprendidas.literais - literaisAntes;
    const std::uint64_t bytes = sizeof(Modelo) + capacidade(peso) + capacidade(cedo) +
                                capacidade(tarde) + capacidade(baseX) + capacidade(baseU) +
                                static_cast<std::uint64_t>(variaveis) * bytesPorVariavel +
                                (clausulas + mantidas + novas) * bytesPorClausula +
                                (literais + literaisMantidos + literaisNovos) * bytesPorLiteral;
    memoria.store(static_cast<std::size_t>(bytes), std::memory_order_relaxed);
}

} // namespace korventa
