#include "balanceamento/postos_sat.hpp"

#include "balanceamento/conjunto_bits.hpp"
#include "balanceamento/limites/limite_tipos.hpp"

#include <cadical.hpp>

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

namespace korventa {

namespace {

// Thousandths of what surely fits a station: fine enough that the rounding up of 225
// shares takes less than a quarter of a station, coarse enough that a station's diagram
// stays in the tens of thousands of nodes.
constexpr std::int64_t grade = 1000;

// Shares that are whole numbers of a unit of which the cycle holds no more than the grid:
// taken as they are, so that "impossible" is a proof.
bool cargasExatas(const CargasInteiras& cargas) {
    return cargas.exato && cargas.capacidade - cargas.folga <= grade;
}

// Whether the model's "impossible" proves that no assignment has so few stations. The
// line's problem carries the kinds' windows only then: rounded up, the model only looks
// for stations, and there the windows change the solver's path and nothing else (on a
// long generated line it found its minimum in under half the time without them).
bool provaImpossivel(const CargasInteiras& cargas, bool relaxada) {
    return relaxada || cargasExatas(cargas);
}

class TerminadorSolver : public CaDiCaL::Terminator {
public:
    explicit TerminadorSolver(Parada& monitor) : monitor_(monitor) {}
    bool terminate() override {
        parou_ = parou_ || monitor_.parar();
        return parou_;
    }
    bool parou() const { return parou_; }

private:
    Parada& monitor_;
    bool parou_ = false;
};

} // namespace

struct PostosSat::Modelo {
    explicit Modelo(Parada& monitor) : parada(monitor) {}

    CaDiCaL::Solver solver;
    TerminadorSolver parada;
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

namespace {

// A run's operations 1..numOperacoes with the line's own precedences; with `janelas`,
// also the stations before and after each as the kinds' bound (limite_tipos) counts them.
// Only the line constructors below build it, asking for the windows where the model's
// "impossible" proves.
ProblemaPostos problemaDaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                               const CargasInteiras& cargas, bool janelas) {
    ProblemaPostos r;
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    r.tipos = tiposDasOperacoes(linha, execucao, cargas.peso.data());
    r.pred.assign(static_cast<std::size_t>(n + 1), {});
    for (int op = 1; op <= n; ++op) {
        const Operacao& o = linha.operacoes[op];
        std::vector<ProblemaPostos::Precedencia>& pred = r.pred[static_cast<std::size_t>(op)];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p < 1 || p > n || p == op ||
                std::any_of(pred.begin(), pred.end(), [&](const auto& q) { return q.op == p; }))
                continue;
            pred.push_back({p, r.tipos[static_cast<std::size_t>(p - 1)].classe !=
                                   r.tipos[static_cast<std::size_t>(op - 1)].classe});
        }
    }
    r.cargas = cargas;
    if (!janelas) return r;
    LimiteTipos tipos;
    tipos.prepararDaLinha(linha, execucao, cargas);
    r.postosAte.assign(static_cast<std::size_t>(n + 1), 0);
    r.postosDesde.assign(static_cast<std::size_t>(n + 1), 0);
    for (int i = 0; i < n; ++i) {
        Conjunto ate = tipos.antes(i), desde = tipos.depois(i);
        ate.ligar(i);
        desde.ligar(i);
        r.postosAte[static_cast<std::size_t>(i + 1)] = tipos.calcular(ate, true);
        r.postosDesde[static_cast<std::size_t>(i + 1)] = tipos.calcular(desde, true);
    }
    return r;
}

} // namespace

ProblemaPostos problemaDoBloco(const LimiteTipos& tipos, const Conjunto& bloco,
                               const CargasInteiras& cargas) {
    ProblemaPostos r;
    const std::vector<LimiteTipos::Membro> membros = tipos.membros(bloco);
    const auto n = membros.size();
    r.pred.assign(n + 1, {});
    r.cargas = cargas;
    r.cargas.n = static_cast<int>(n);
    r.cargas.peso.fill(0);
    for (std::size_t j = 0; j < n; ++j) {
        const LimiteTipos::Membro& m = membros[j];
        r.tipos.push_back(tipos.operacao(m.op));
        r.cargas.peso[j + 1] = cargas.peso[static_cast<std::size_t>(m.op + 1)];
        paraCada(m.antes, [&](int x) {
            r.pred[j + 1].push_back(
                {x + 1, m.estritas.tem(x) ||
                            tipos.operacao(membros[static_cast<std::size_t>(x)].op).classe !=
                                tipos.operacao(m.op).classe});
        });
    }
    return r;
}

PostosSat::PostosSat(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                     const CargasInteiras& cargas, int postos, Parada& monitor, bool relaxada,
                     const std::vector<MinimoTipos>& minimos)
    : PostosSat(problemaDaLinha(linha, execucao, cargas, provaImpossivel(cargas, relaxada)), postos,
                monitor, relaxada, minimos) {}

PostosSat::PostosSat(const ProblemaPostos& problema, int postos, Parada& monitor, bool relaxada,
                     const std::vector<MinimoTipos>& minimos)
    : m_(std::make_unique<Modelo>(monitor)) {
    Modelo& md = *m_;
    const CargasInteiras& cargas = problema.cargas;
    const int n = static_cast<int>(problema.tipos.size());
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
    const bool exatas = cargasExatas(cargas);
    md.exata = provaImpossivel(cargas, relaxada);
    md.relaxada = relaxada && !exatas;
    md.maximo = cargas.capacidadeFolgada();
    md.peso.assign(static_cast<std::size_t>(n + 1), 0);
    for (int op = 1; op <= n; ++op) md.peso[static_cast<std::size_t>(op)] = cargas.pesoLimitado(op);

    // Predecessors, a topological order, and everything before and after each operation.
    std::vector<std::vector<int>> pred(sz(n + 1)), suc(sz(n + 1));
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
    if (static_cast<int>(ordem.size()) != n) { // a cycle: no assignment at all
        md.impossivel = true;
        return;
    }
    // Everything before and after each operation, by operation number less one.
    std::vector<bits::Conjunto> antes(sz(n + 1)), depois(sz(n + 1));
    for (const int op : ordem)
        for (const int p : pred[sz(op)]) {
            antes[sz(op)] = bits::uniao(antes[sz(op)], antes[sz(p)]);
            bits::ligar(antes[sz(op)], p - 1);
        }
    for (auto it = ordem.rbegin(); it != ordem.rend(); ++it)
        for (const int s : suc[sz(*it)]) {
            depois[sz(*it)] = bits::uniao(depois[sz(*it)], depois[sz(s)]);
            bits::ligar(depois[sz(*it)], s - 1);
        }

    // The kinds of station (a class with a zone some operation of it has) and each
    // operation's class and kinds, by operation number less one.
    const std::vector<LimiteTipos::Operacao>& tipos = problema.tipos;
    auto de = [&](int o) -> const LimiteTipos::Operacao& { return tipos[sz(o - 1)]; };
    int numClasses = 0, numTipos = 0;
    for (const LimiteTipos::Operacao& t : tipos) {
        numClasses = std::max(numClasses, t.classe + 1);
        numTipos = std::max({numTipos, t.tipo1 + 1, t.tipo2 + 1});
    }

    // The stations an operation and a set need at least: by class, the shares over what a
    // station can hold, and the operations with several workers.
    std::vector<std::int64_t> peso(sz(numClasses));
    std::vector<int> multiplas(sz(numClasses));
    auto precisa = [&](int o, const bits::Conjunto& s) {
        std::fill(peso.begin(), peso.end(), 0);
        std::fill(multiplas.begin(), multiplas.end(), 0);
        auto somar = [&](int i) {
            peso[sz(de(i).classe)] += md.peso[sz(i)];
            multiplas[sz(de(i).classe)] += de(i).multipla ? 1 : 0;
        };
        somar(o);
        bits::paraCada(s, [&](int i) { somar(i + 1); });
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
        for (const ProblemaPostos::Precedencia& p : problema.pred[sz(j)]) {
            const int i = p.op;
            const int estrito = p.estrita ? 1 : 0;
            for (int k = md.cedo[sz(j)] - 1; k <= md.tarde[sz(j)]; ++k) {
                const int a = md.u(j, k), b = md.u(i, k - estrito);
                if (a == -Modelo::verdade || b == Modelo::verdade) continue;
                md.clausula({-a, b});
            }
        }

    std::vector<std::vector<int>> doTipoNo(sz(postos + 1));
    std::vector<int> lits;
    std::vector<std::pair<std::int64_t, int>> itens;
    for (int k = 1; k <= postos; ++k) {
        std::vector<int>& doTipo = doTipoNo[sz(k)];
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
        // The shares, rounded up, an operation above what surely fits going alone; or
        // rounded down from what a station may hold at most.
        itens.clear();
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
    // At least so many stations of some kinds: a station of one of them for each, and the
    // others at most the rest.
    for (const MinimoTipos& minimo : minimos) {
        if (minimo.postos > postos) {
            md.impossivel = true;
            return;
        }
        itens.clear();
        for (int k = 1; k <= postos; ++k) {
            const int y = md.nova();
            lits = {-y};
            for (const int t : minimo.tipos)
                if (t >= 0 && t < numTipos) lits.push_back(doTipoNo[sz(k)][sz(t)]);
            md.clausula(lits);
            itens.emplace_back(1, -y);
        }
        md.clausula({md.cabe(itens, postos - minimo.postos)});
    }
}

PostosSat::~PostosSat() = default;

bool PostosSat::exata() const {
    return m_->exata;
}

int PostosSat::cortes() const {
    return m_->cortes;
}

// Stations of the relaxation that hold too much after a solution are so few, and each cut
// so quickly got past, that a call tries this many solutions before it leaves the rest to
// the next.
constexpr int maxSolucoesPorChamada = 32;

PostosSat::Saida PostosSat::procurar(int conflitos) {
    Modelo& md = *m_;
    for (int vez = 0; vez < maxSolucoesPorChamada; ++vez) {
        if (md.impossivel) return Saida::impossivel;
        if (md.parada.parou()) return Saida::parou;
        md.solver.limit("conflicts", conflitos);
        const int r = md.solver.solve();
        if (r == 20) {
            md.impossivel = true;
            return Saida::impossivel;
        }
        if (r != 10) return md.parada.parou() ? Saida::parou : Saida::esgotou;
        if (!md.relaxada) return Saida::achou;
        // Each station of several operations whose shares hold more than any station can:
        // its heaviest operations that together do may share no station.
        bool cortou = false;
        for (std::vector<int> ops : postos()) {
            std::sort(ops.begin(), ops.end(), [&](int a, int b) {
                return md.peso[static_cast<std::size_t>(a)] > md.peso[static_cast<std::size_t>(b)];
            });
            std::int64_t soma = 0;
            std::size_t k = 0;
            while (k < ops.size() && soma <= md.maximo)
                soma += md.peso[static_cast<std::size_t>(ops[k++])];
            if (soma <= md.maximo || k < 2) continue;
            ops.resize(k);
            for (int s = 1; s <= md.m; ++s) {
                std::vector<int> lits;
                bool todas = true;
                for (const int op : ops) {
                    todas = todas && md.cedo[static_cast<std::size_t>(op)] <= s &&
                            s <= md.tarde[static_cast<std::size_t>(op)];
                    if (todas) lits.push_back(-md.x(op, s));
                }
                if (todas) md.clausula(lits);
            }
            ++md.cortes;
            cortou = true;
        }
        if (!cortou) return Saida::achou;
    }
    return Saida::esgotou;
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

PostosSatParalelo::PostosSatParalelo(const LinhaMontagem& linha,
                                     const ExecucaoBalanceamento& execucao,
                                     const CargasInteiras& cargas, int postos, bool relaxada,
                                     const std::vector<MinimoTipos>& minimos)
    : PostosSatParalelo(problemaDaLinha(linha, execucao, cargas, provaImpossivel(cargas, relaxada)),
                        postos, relaxada, minimos) {}

PostosSatParalelo::PostosSatParalelo(const ProblemaPostos& problema, int postos, bool relaxada,
                                     const std::vector<MinimoTipos>& minimos)
    : postos_(postos), relaxada_(relaxada), sat_(problema, postos, parada_, relaxada, minimos) {
    // A thread the system refuses: no search, as if it had failed.
    try {
        fio_ = std::jthread([this] { buscar(); });
    } catch (const std::system_error&) {
        encerrar(PostosSat::Saida::parou);
    }
}

void PostosSatParalelo::buscar() {
    // A search that fails (out of memory) has found nothing, and says it stopped.
    PostosSat::Saida saida = PostosSat::Saida::parou;
    try {
        do {
            saida = sat_.procurar(std::numeric_limits<int>::max());
        } while (saida == PostosSat::Saida::esgotou);
    } catch (...) {
    }
    encerrar(saida);
}

void PostosSatParalelo::encerrar(PostosSat::Saida saida) {
    saida_ = saida;
    terminou_.store(true, std::memory_order_release);
}

PostosSatParalelo::~PostosSatParalelo() {
    parada_.pedida.store(true, std::memory_order_relaxed);
    if (fio_.joinable()) fio_.join();
}

std::optional<PostosSat::Saida> PostosSatParalelo::saida() const {
    if (!terminou_.load(std::memory_order_acquire)) return std::nullopt;
    return saida_;
}

} // namespace korventa
