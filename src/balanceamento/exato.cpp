// The exact search.
//
// Stations are filled one after another, from the start of the line or, on the line
// with every precedence turned round, from its end. A node of the search is the set of
// operations assigned so far; its children are the loads the next station can take, made
// one operation at a time in a fixed priority order (a topological order, so that a load
// is made once), and each child is searched as soon as its load is complete, so that the
// first loads tried are those of a greedy priority rule. A set that could not be finished
// with r more stations is remembered, and reaching it again with no more than r left is
// not searched again; nor is a node whose remaining operations need more stations than
// are left by the bounds kept for each class (the shares over the cycle, the shares above
// half a cycle, the operations with several workers), or whose operations, each within the
// stations its predecessors and successors leave it, crowd the first or the last stations.
//
// Only loads to which no further operation can be added are tried (the loads kept are
// maximal), since moving such an operation forward from its later station never breaks a
// station. Not quite: a station's zone is that of its first operation, and taking away
// the only operation of that zone may leave operations that joined by their alternative
// zone without one. So an operation counts against maximality only if no operation has its
// zone as alternative zone while having another zone (its zone is "pure").
//
// The target is lowered from the heuristic's count until a search finds no assignment
// within it; the bounds and what was remembered stay valid from one target to the next.
#include "balanceamento/exato.hpp"

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/conjunto_bits.hpp"
#include "balanceamento/limites/limite_empacotamento.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/limites/limite_padroes.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/melhora_grupos.hpp"
#include "balanceamento/postos_sat.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korventa {

namespace {

// ---------------------------------------------------------------------------------------
// Sets of operations, by their number in the search (0..n-1).

struct Conj {
    bits::Conjunto w{};

    bool tem(int i) const { return bits::tem(w, i); }
    void ligar(int i) { bits::ligar(w, i); }
    void desligar(int i) { w[static_cast<std::size_t>(i >> 6)] &= ~(std::uint64_t{1} << (i & 63)); }
    bool vazio() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    int contar() const {
        return std::popcount(w[0]) + std::popcount(w[1]) + std::popcount(w[2]) +
               std::popcount(w[3]);
    }
    // No element outside b.
    bool dentro(const Conj& b) const { return bits::dentro(w, b.w); }
    bool cruza(const Conj& b) const { return !bits::disjuntos(w, b.w); }
    Conj operator&(const Conj& b) const {
        return {{w[0] & b.w[0], w[1] & b.w[1], w[2] & b.w[2], w[3] & b.w[3]}};
    }
    Conj operator|(const Conj& b) const { return {bits::uniao(w, b.w)}; }
    Conj menos(const Conj& b) const {
        return {{w[0] & ~b.w[0], w[1] & ~b.w[1], w[2] & ~b.w[2], w[3] & ~b.w[3]}};
    }
    friend bool operator==(const Conj&, const Conj&) = default;
};

template <typename F> void paraCada(const Conj& c, F&& f) {
    bits::paraCada(c.w, f);
}

struct HashConj {
    std::size_t operator()(const Conj& a) const {
        std::uint64_t h = 0x9E3779B97F4A7C15u;
        for (const std::uint64_t x : a.w) {
            h ^= x + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9u;
        }
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

inline std::size_t hash(const Conj& a) {
    return HashConj{}(a);
}

// ---------------------------------------------------------------------------------------
// Sets that could not be finished, with the most stations they were given. A full table
// forgets: an entry only ever saves work.

class Memoria {
public:
    void iniciar(int bitsInicial, int bitsMaximo) {
        bitsMaximo_ = bitsMaximo;
        entradas_.assign(std::size_t{1} << bitsInicial, Entrada{});
        usadas_ = 0;
    }
    // The stations the set was last given in vain, or -1.
    int consultar(const Conj& a) const {
        const std::size_t mascara = entradas_.size() - 1;
        for (std::size_t i = hash(a) & mascara, k = 0; k < sondagem; ++k, i = (i + 1) & mascara) {
            const Entrada& e = entradas_[i];
            if (e.orcamento == 0) return -1;
            if (e.chave == a) return e.orcamento - 1;
        }
        return -1;
    }
    void gravar(const Conj& a, int orcamento) {
        if (2 * usadas_ > entradas_.size() && entradas_.size() < (std::size_t{1} << bitsMaximo_))
            crescer();
        colocar(a, static_cast<std::uint8_t>(orcamento + 1));
    }

private:
    struct Entrada {
        Conj chave;
        std::uint8_t orcamento = 0; // stations + 1; 0: free
    };
    static constexpr std::size_t sondagem = 8;

    void colocar(const Conj& a, std::uint8_t orcamento) {
        const std::size_t mascara = entradas_.size() - 1;
        std::size_t vitima = hash(a) & mascara;
        for (std::size_t i = vitima, k = 0; k < sondagem; ++k, i = (i + 1) & mascara) {
            Entrada& e = entradas_[i];
            if (e.orcamento == 0) {
                e = {a, orcamento};
                ++usadas_;
                return;
            }
            if (e.chave == a) {
                e.orcamento = std::max(e.orcamento, orcamento);
                return;
            }
            if (e.orcamento < entradas_[vitima].orcamento) vitima = i;
        }
        entradas_[vitima] = {a, orcamento};
    }
    void crescer() {
        std::vector<Entrada> velhas(entradas_.size() * 2);
        velhas.swap(entradas_);
        usadas_ = 0;
        for (const Entrada& e : velhas)
            if (e.orcamento != 0) colocar(e.chave, e.orcamento);
    }

    std::vector<Entrada> entradas_;
    std::size_t usadas_ = 0;
    int bitsMaximo_ = 20;
};

// ---------------------------------------------------------------------------------------
// The search in one direction.

// The dual feasible functions kept for each class while searching (see limite_inferior):
// u_k for k = 1..numFuncoes; u_1 counts the shares above half a cycle. The others are
// summed only where the full packing bounds are taken.
constexpr int numFuncoes = 4;
static_assert(numFuncoes <= maxFuncoesDuais);

struct Tarefa {
    std::int64_t peso = 0;
    std::int64_t pesoLimitado = 0;                     // counted in the bounds
    std::array<std::int64_t, maxFuncoesDuais> duais{}; // u_k times k times the capacity
    int classe = 0;
    std::uint8_t zona = 0;
    std::uint8_t alternativa = 0;
    bool multipla = false;
    bool segura = false; // its zone is pure: it counts against maximality and may dominate
    // The operations of its class that may join a station of its zone by their alternative
    // zone: once they are all placed, its zone is pure for what is left.
    Conj dependentes;
    int cauda = 0;  // stations it and all that must follow it need at least
    int cabeca = 0; // stations it and all that must come before it need at least
    int numero = 0; // the operation's number in the line
    Real48 carga;
    Conj antes;               // everything that must come before it, in the search
    Conj pred, suc;           // in the direction of the search
    Conj predLinha, sucLinha; // in the line's own direction
    Conj dominantes;          // operations that may take its place in a load (Jackson)
    Conj dominantesIguais;    // those of them of the same share
};

struct PostoAchado {
    Conj operacoes;
    std::uint8_t zona = 0;
};

// cheia: only inside a node, the list of its loads outgrew its room; cortada: only inside
// a node, a limited search allows it no more loads.
enum class Desfecho { achou, esgotou, parou, cheia, cortada };

// Per class, what the bounds need of the operations not yet assigned.
struct Restante {
    std::int64_t peso = 0;
    std::array<std::int64_t, numFuncoes> duais{};
    int multiplas = 0;
    // The stations its groups of kinds still need: what each group needs in any
    // assignment, less the stations of it the path has taken, summed.
    int piso = 0;
    // The stations it needs by count alone: one for each operation with several workers,
    // and what its groups still need.
    int pisoContado() const { return std::max(multiplas, piso); }
};

class Busca {
public:
    Busca(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
          const CargasInteiras& cargas, bool reverso, Parada& monitor);

    // An assignment of at most `alvo` stations, searched until found, shown impossible,
    // stopped by the monitor, or until the search has tried `limiteNos` stations in all.
    // With `desvios` >= 0 only the paths that leave the first choice of a node at most
    // that many times are searched (limited discrepancy): a quick look for an assignment,
    // whose failure proves nothing.
    Desfecho procurar(int alvo, std::uint64_t limiteNos, int desvios = -1);
    bool interrompida() const { return interrompida_; }
    // More than one kind of station (class and zone) among the operations.
    bool variosTipos() const { return comTipos_; }
    const std::vector<PostoAchado>& solucao() const { return solucao_; }
    bool incerto() const { return incerto_; }
    std::uint64_t nos() const { return nos_; }
    bool reverso() const { return reverso_; }
    // The fewest stations of each group of kinds of `tipos` (prepared for the line) that
    // any assignment has: a station taken for a group leaves one fewer for the rest of it,
    // which the weight of what is left may not show.
    void definirMinimos(const LimiteTipos& tipos, const LimiteGrupos& grupos);
    // The line's operations of a station in an order the rules allow: its first operation
    // (of the station's zone, no predecessor in the station) first, every operation after
    // its predecessors, and, where the Real48 sum decides, an order whose sum fits.
    std::vector<int> ordenar(const PostoAchado& p);

private:
    struct Estado {
        Conj s; // the load so far
        std::int64_t carga = 0;
        int ultima = -1; // the last operation added, by number in the search
        bool multipla = false;
        Conj livres;  // not assigned, not in the load, every predecessor assigned or in it
        Conj ancoras; // operations of the load that may be its first
        std::array<std::int64_t, numFuncoes> duais{};
        int multiplas = 0;
        // The lightest operation with one worker passed over on the way to this load, that
        // could have joined it: a maximal load made from here has no room for it.
        std::int64_t menorPulada = std::numeric_limits<std::int64_t>::max();
        Conj puladas; // the operations passed over that stay free
    };
    // What a (zone, class) asks of its loads.
    struct Pedido {
        int classe = 0;
        std::uint8_t zona = 0;
        Conj membros;
        std::int64_t minimo = 0; // the load below which the other stations cannot cope
        std::array<std::int64_t, maxOperacoes + 1> acima{}; // members' shares from i on
    };

    Desfecho buscar(const Conj& atribuidas, int k);
    Desfecho estender(const Conj& atribuidas, int k, const Pedido& pedido, const Estado& e);
    // A load made, as a node's list keeps it.
    struct Carga {
        Conj s;
        std::int64_t carga = 0;
        std::array<std::int64_t, numFuncoes> duais{};
        int multiplas = 0;
        int classe = 0;
        std::uint8_t zona = 0;
    };
    // A node lists its loads first, and tries the fullest first, when they are this few;
    // with more it tries them as they are made.
    static constexpr std::size_t maxCargasListadas = 2000;
    static constexpr std::uint64_t maxPassosListados = 20000;
    // Loads of up to so many operations have every order of theirs tried.
    static constexpr int maxSubconjuntos = 14;

    Desfecho abrir(const Conj& atribuidas, int k, const Estado& e, const Pedido& pedido);
    Desfecho descer(const Conj& atribuidas, int k, const Carga& c);
    bool dominada(const Estado& e) const;
    Conj livresDe(const Conj& atribuidas) const;
    bool cabeReal48(const Conj& s, std::uint8_t zona, std::vector<int>* ordem);
    bool ordemQueCabe(std::uint8_t zona, std::vector<int>& ordem, Real48 carga, Conj restantes,
                      int& passos, int maxPassos);
    bool ordemPorSubconjuntos(const Conj& s, std::uint8_t zona, std::vector<int>* ordem) const;
    int limiteClasse(const Restante& r) const;
    bool cabemJanelas(const Conj& atribuidas, int k, int restam, bool cabecas) const;

    int n_ = 0;
    bool reverso_ = false;
    std::int64_t capacidade_ = 0; // the cycle
    std::int64_t folga_ = 0;
    std::int64_t certo_ = 0;            // a load up to this certainly fits
    std::int64_t limiteBusca_ = 0;      // the most a load of several operations may be made of
    std::int64_t capacidadeLimite_ = 0; // of a station, for the bounds
    Real48 tempoCiclo_;
    bool umaZona_ = false; // every operation of one zone: every load has a first operation
    Parada& monitor_;

    std::vector<Tarefa> t_;
    Conj universo_;
    Conj multiplas_;
    std::vector<Conj> porClasse_;
    std::vector<std::vector<int>> porPeso_; // per class, its operations from the heaviest
    std::array<Conj, 256> porZona_{}, porAlternativa_{};

    int alvo_ = 0;
    std::uint64_t limiteNos_ = 0;
    bool parar_ = false;
    bool interrompida_ = false;
    // Nodes with no station to spare try the patterns' bound too, where it is cheap: a
    // line of few distinct shares, whose simplex is small.
    bool padroes_ = false;
    static constexpr std::size_t maxTamanhosPadroes = 24;
    bool incerto_ = false;
    std::uint64_t nos_ = 0;
    std::uint64_t passos_ = 0;      // loads extended
    std::uint64_t inicioLista_ = 0; // passos_ when the node in hand began its list
    int desvios_ = -1;              // choices other than the first still allowed; -1: any
    std::uint64_t vezes_ = 0;       // searches started
    std::uint64_t semente_ = 0;     // of this search: orders equally full loads
    bool podou_ = false;            // a choice was left out for that, below the node in hand
    std::vector<int> filhos_;       // per depth, the loads tried so far at its node
    std::vector<Restante> restante_;
    int limiteSoma_ = 0; // the class bounds summed over what is left
    std::vector<PostoAchado> caminho_, solucao_;
    std::vector<std::unique_ptr<Pedido>> pedidos_; // one per depth, reused
    std::vector<std::vector<Carga>> listas_;       // one per depth, reused
    std::vector<Carga>* lista_ = nullptr;          // the list being made, if any
    Memoria memoria_;
    // The stations the kinds (class and zone) of what is left need; for lines of more
    // than one kind.
    LimiteTipos tipos_;
    bool comTipos_ = false;
    // By group of kinds: the stations any assignment has, the path's; the group of a
    // station by its class times 256 plus its zone (-1: none).
    std::vector<int> minimoGrupo_, usadosGrupo_, classeDoGrupo_;
    std::vector<int> grupoDoPosto_;
    // Loads whose Real48 sum was decided, with the zone in the top byte.
    std::unordered_map<Conj, bool, HashConj> decididas_;
};

Busca::Busca(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
             const CargasInteiras& cargas, bool reverso, Parada& monitor)
    : reverso_(reverso), monitor_(monitor) {
    n_ = linha.numOperacoes;
    capacidade_ = cargas.capacidade;
    folga_ = cargas.folga;
    certo_ = cargas.capacidade - cargas.folga;
    limiteBusca_ = cargas.capacidade + cargas.folga;
    capacidadeLimite_ = cargas.capacidadeFolgada();
    tempoCiclo_ = execucao.tempoCiclo;
    // The packing bound of an operation's share and those of a set (by operation number
    // less one in the line, or by search number, as `peso` takes them).
    auto empacotar = [this](std::int64_t proprio, const Conj& conjunto, auto&& peso) {
        std::array<std::int64_t, maxOperacoes> pesos{};
        int q = 0;
        pesos[static_cast<std::size_t>(q++)] = proprio;
        paraCada(conjunto, [&](int i) { pesos[static_cast<std::size_t>(q++)] = peso(i); });
        return limiteEmpacotamento(pesos.data(), q, capacidadeLimite_);
    };

    // The line's precedences, both ways, by operation number less one.
    std::vector<Conj> pred(static_cast<std::size_t>(n_)), suc(static_cast<std::size_t>(n_));
    for (int op = 1; op <= n_; ++op) {
        const Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p < 1 || p > n_) continue;
            pred[static_cast<std::size_t>(op - 1)].ligar(p - 1);
            suc[static_cast<std::size_t>(p - 1)].ligar(op - 1);
        }
    }
    const std::vector<Conj>& antes = reverso ? suc : pred;
    const std::vector<Conj>& depois = reverso ? pred : suc;

    // Everything that must follow each operation, in the search's direction.
    std::vector<Conj> fecho(static_cast<std::size_t>(n_));
    std::vector<int> faltam(static_cast<std::size_t>(n_));
    std::vector<int> topo;
    for (int i = 0; i < n_; ++i) {
        faltam[static_cast<std::size_t>(i)] = depois[static_cast<std::size_t>(i)].contar();
        if (faltam[static_cast<std::size_t>(i)] == 0) topo.push_back(i);
    }
    for (std::size_t k = 0; k < topo.size(); ++k) {
        const int i = topo[k];
        paraCada(antes[static_cast<std::size_t>(i)], [&](int p) {
            Conj& f = fecho[static_cast<std::size_t>(p)];
            f = f | fecho[static_cast<std::size_t>(i)];
            f.ligar(i);
            if (--faltam[static_cast<std::size_t>(p)] == 0) topo.push_back(p);
        });
    }
    // The priority: the operation's share and those of all that must follow it, the larger
    // first; the order is topological in the search's direction.
    std::vector<std::int64_t> prioridade(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i) {
        std::int64_t p = cargas.pesoLimitado(i + 1);
        paraCada(fecho[static_cast<std::size_t>(i)],
                 [&](int j) { p += cargas.pesoLimitado(j + 1); });
        prioridade[static_cast<std::size_t>(i)] = p;
    }
    auto primeiro = [&](int a, int b) {
        const auto pa = prioridade[static_cast<std::size_t>(a)];
        const auto pb = prioridade[static_cast<std::size_t>(b)];
        if (pa != pb) return pa > pb;
        const auto wa = cargas.peso[static_cast<std::size_t>(a + 1)];
        const auto wb = cargas.peso[static_cast<std::size_t>(b + 1)];
        if (wa != wb) return wa > wb;
        return a < b;
    };
    std::vector<int> ordem; // search number -> operation number less one
    std::vector<int> pendentes(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i)
        pendentes[static_cast<std::size_t>(i)] = antes[static_cast<std::size_t>(i)].contar();
    std::vector<bool> feita(static_cast<std::size_t>(n_), false);
    for (int passo = 0; passo < n_; ++passo) {
        int escolhida = -1;
        for (int i = 0; i < n_; ++i) {
            if (feita[static_cast<std::size_t>(i)] || pendentes[static_cast<std::size_t>(i)] != 0)
                continue;
            if (escolhida < 0 || primeiro(i, escolhida)) escolhida = i;
        }
        if (escolhida < 0) break; // a cycle: not for a line that was balanced
        feita[static_cast<std::size_t>(escolhida)] = true;
        ordem.push_back(escolhida);
        paraCada(depois[static_cast<std::size_t>(escolhida)],
                 [&](int j) { --pendentes[static_cast<std::size_t>(j)]; });
    }
    n_ = static_cast<int>(ordem.size());
    std::vector<int> numeroBusca(static_cast<std::size_t>(linha.numOperacoes), -1);
    for (int b = 0; b < n_; ++b)
        numeroBusca[static_cast<std::size_t>(ordem[static_cast<std::size_t>(b)])] = b;
    auto renumerar = [&](const Conj& c) {
        Conj r;
        paraCada(c, [&](int i) {
            if (numeroBusca[static_cast<std::size_t>(i)] >= 0)
                r.ligar(numeroBusca[static_cast<std::size_t>(i)]);
        });
        return r;
    };

    // Classes by number; pure zones.
    std::vector<TextoCurto<2>> classes;
    std::array<bool, 256> impura{};
    for (int op = 1; op <= linha.numOperacoes; ++op) {
        const Operacao& o = linha.operacoes[op];
        if (o.zonaAlternativa != o.zona) impura[o.zonaAlternativa] = true;
    }
    t_.assign(static_cast<std::size_t>(n_), Tarefa{});
    std::uint8_t primeiraZona = 0;
    umaZona_ = true;
    for (int b = 0; b < n_; ++b) {
        const int op = ordem[static_cast<std::size_t>(b)] + 1;
        const Operacao& o = linha.operacoes[op];
        Tarefa& t = t_[static_cast<std::size_t>(b)];
        t.numero = op;
        t.peso = cargas.peso[static_cast<std::size_t>(op)];
        t.pesoLimitado = cargas.pesoLimitado(op);
        for (int f = 1; f <= maxFuncoesDuais; ++f)
            t.duais[static_cast<std::size_t>(f - 1)] =
                funcaoDual(t.pesoLimitado, f, capacidadeLimite_);
        t.carga = execucao.divisao[op].carga;
        t.multipla = execucao.divisao[op].operadores > 1;
        t.zona = o.zona;
        t.alternativa = o.zonaAlternativa;
        t.segura = !impura[o.zona];
        std::size_t c = 0;
        while (c < classes.size() && !(classes[c] == o.classe)) ++c;
        if (c == classes.size()) classes.push_back(o.classe);
        t.classe = static_cast<int>(c);
        t.pred = renumerar(antes[static_cast<std::size_t>(op - 1)]);
        t.suc = renumerar(depois[static_cast<std::size_t>(op - 1)]);
        t.predLinha = renumerar(pred[static_cast<std::size_t>(op - 1)]);
        t.sucLinha = renumerar(suc[static_cast<std::size_t>(op - 1)]);
        // The stations it and all that follow it need: at least a packing of their shares.
        t.cauda = empacotar(t.pesoLimitado, fecho[static_cast<std::size_t>(op - 1)],
                            [&](int j) { return cargas.pesoLimitado(j + 1); });
        if (b == 0) primeiraZona = o.zona;
        if (o.zona != primeiraZona) umaZona_ = false;
        universo_.ligar(b);
        if (t.multipla) multiplas_.ligar(b);
        porZona_[o.zona].ligar(b);
        porAlternativa_[o.zonaAlternativa].ligar(b);
    }
    // Everything before each operation, in search numbers (the numbering is topological).
    for (int b = 0; b < n_; ++b) {
        Tarefa& t = t_[static_cast<std::size_t>(b)];
        paraCada(t.pred, [&](int p) {
            t.antes = t.antes | t_[static_cast<std::size_t>(p)].antes;
            t.antes.ligar(p);
        });
    }
    // The stations it and all that come before it need: a packing of their shares.
    for (Tarefa& t : t_)
        t.cabeca = empacotar(t.pesoLimitado, t.antes,
                             [&](int i) { return t_[static_cast<std::size_t>(i)].pesoLimitado; });
    {
        std::vector<std::int64_t> tamanhos;
        for (const Tarefa& t : t_) tamanhos.push_back(t.pesoLimitado);
        std::sort(tamanhos.begin(), tamanhos.end());
        padroes_ = static_cast<std::size_t>(std::unique(tamanhos.begin(), tamanhos.end()) -
                                            tamanhos.begin()) <= maxTamanhosPadroes &&
                   capacidadeLimite_ <= maxCapacidadePadroes;
    }
    porClasse_.assign(classes.size(), Conj{});
    porPeso_.assign(classes.size(), {});
    for (int b = 0; b < n_; ++b) {
        const auto c = static_cast<std::size_t>(t_[static_cast<std::size_t>(b)].classe);
        porClasse_[c].ligar(b);
        porPeso_[c].push_back(b);
    }
    for (std::vector<int>& membros : porPeso_)
        std::stable_sort(membros.begin(), membros.end(), [this](int a, int b) {
            return t_[static_cast<std::size_t>(a)].pesoLimitado >
                   t_[static_cast<std::size_t>(b)].pesoLimitado;
        });
    for (Tarefa& t : t_)
        t.dependentes = (porAlternativa_[t.zona] & porClasse_[static_cast<std::size_t>(t.classe)])
                            .menos(porZona_[t.zona]);

    // Jackson: i may take j's place in a load when they are alike for the station rules (a
    // pure zone, so that no station loses its first operation), i weighs at least as much
    // and everything that must follow j must follow i; among equals the earlier takes the
    // place of the later.
    for (int j = 0; j < n_; ++j) {
        Tarefa& tj = t_[static_cast<std::size_t>(j)];
        if (!tj.segura) continue;
        const Conj& fj = fecho[static_cast<std::size_t>(tj.numero - 1)];
        for (int i = 0; i < n_; ++i) {
            const Tarefa& ti = t_[static_cast<std::size_t>(i)];
            if (i == j || ti.classe != tj.classe || ti.zona != tj.zona ||
                ti.alternativa != tj.alternativa || ti.multipla != tj.multipla || ti.peso < tj.peso)
                continue;
            const Conj& fi = fecho[static_cast<std::size_t>(ti.numero - 1)];
            if (!fj.dentro(fi)) continue;
            if (ti.peso == tj.peso && fi == fj && i > j) continue;
            tj.dominantes.ligar(i);
            if (ti.peso == tj.peso) tj.dominantesIguais.ligar(i);
        }
    }
    {
        const std::vector<LimiteTipos::Operacao> daLinha =
            tiposDasOperacoes(linha, execucao, cargas.peso.data());
        std::vector<LimiteTipos::Operacao> ops(static_cast<std::size_t>(n_));
        std::vector<Conjunto> anteriores(static_cast<std::size_t>(n_));
        for (int b = 0; b < n_; ++b) {
            const Tarefa& t = t_[static_cast<std::size_t>(b)];
            ops[static_cast<std::size_t>(b)] = daLinha[static_cast<std::size_t>(t.numero - 1)];
            ops[static_cast<std::size_t>(b)].peso = t.pesoLimitado;
            anteriores[static_cast<std::size_t>(b)] = Conjunto{t.pred.w};
        }
        tipos_.preparar(ops, anteriores, capacidadeLimite_, reverso_);
        comTipos_ = tipos_.numTipos() > 1;
    }
    listas_.resize(static_cast<std::size_t>(n_ + 1));
    filhos_.resize(static_cast<std::size_t>(n_ + 1));
    pedidos_.resize(static_cast<std::size_t>(n_ + 1));
    for (auto& p : pedidos_) p = std::make_unique<Pedido>();
    // Small lines need little memory; the largest take some 40 MB at most.
    memoria_.iniciar(12, 20);
}

void Busca::definirMinimos(const LimiteTipos& tipos, const LimiteGrupos& grupos) {
    if (tipos.numOperacoes() != n_) return;
    const auto numGrupos = static_cast<std::size_t>(tipos.numGrupos());
    // Which group each station is of does not change from one call to the next.
    if (grupoDoPosto_.empty()) {
        classeDoGrupo_.assign(numGrupos, 0);
        grupoDoPosto_.assign(porClasse_.size() * 256, -1);
        for (const Tarefa& t : t_) {
            const int g = tipos.grupo(t.numero - 1);
            classeDoGrupo_[static_cast<std::size_t>(g)] = t.classe;
            grupoDoPosto_[static_cast<std::size_t>(t.classe) * 256 + t.zona] = g;
        }
    }
    minimoGrupo_.resize(numGrupos);
    for (std::size_t g = 0; g < numGrupos; ++g)
        minimoGrupo_[g] = grupos.minimoDoGrupo(static_cast<int>(g));
}

int Busca::limiteClasse(const Restante& r) const {
    const std::int64_t c = capacidadeLimite_;
    std::int64_t melhor = std::max<std::int64_t>(dividirParaCima(r.peso, c), r.pisoContado());
    for (int f = 1; f <= numFuncoes; ++f)
        melhor = std::max(melhor, dividirParaCima(r.duais[static_cast<std::size_t>(f - 1)], f * c));
    return static_cast<int>(melhor);
}

// Each operation left has a window among the stations left: it comes after the stations
// that it and its predecessors need (cabecas: when asked, else from the first), and early
// enough to leave room for the stations that it and all that follow it need. The
// operations whose windows end by the s-th station fill the first s stations, and those
// whose windows start at the s-th from the end or later fill the last s: by their shares
// and their operations with several workers (classes and zones, left out, only ask for
// more).
bool Busca::cabemJanelas(const Conj& atribuidas, int k, int restam, bool cabecas) const {
    const std::int64_t c = capacidadeLimite_;
    std::array<std::int64_t, maxOperacoes + 2> pesoPorFim{}, pesoPorInicio{};
    std::array<int, maxOperacoes + 2> multiplasPorFim{}, multiplasPorInicio{};
    bool cabe = true;
    paraCada(universo_.menos(atribuidas), [&](int j) {
        if (!cabe) return;
        const Tarefa& t = t_[static_cast<std::size_t>(j)];
        const int fim = restam - t.cauda + 1;
        int inicio = 1;
        if (cabecas) {
            std::int64_t cabeca = t.pesoLimitado;
            paraCada(t.antes.menos(atribuidas),
                     [&](int i) { cabeca += t_[static_cast<std::size_t>(i)].pesoLimitado; });
            inicio = std::max(t.cabeca - k, static_cast<int>(dividirParaCima(cabeca, c)));
        }
        if (fim < inicio) {
            cabe = false;
            return;
        }
        pesoPorFim[static_cast<std::size_t>(fim)] += t.pesoLimitado;
        pesoPorInicio[static_cast<std::size_t>(inicio)] += t.pesoLimitado;
        const int m = t.multipla ? 1 : 0;
        multiplasPorFim[static_cast<std::size_t>(fim)] += m;
        multiplasPorInicio[static_cast<std::size_t>(inicio)] += m;
    });
    if (!cabe) return false;
    std::int64_t primeiros = 0, ultimos = 0;
    int multiplasPrimeiros = 0, multiplasUltimos = 0;
    for (int s = 1; s <= restam; ++s) {
        const auto f = static_cast<std::size_t>(s);
        const auto i = static_cast<std::size_t>(restam - s + 1);
        primeiros += pesoPorFim[f];
        multiplasPrimeiros += multiplasPorFim[f];
        ultimos += pesoPorInicio[i];
        multiplasUltimos += multiplasPorInicio[i];
        if (primeiros > s * c || multiplasPrimeiros > s || ultimos > s * c || multiplasUltimos > s)
            return false;
    }
    return true;
}

Conj Busca::livresDe(const Conj& atribuidas) const {
    Conj r;
    paraCada(universo_.menos(atribuidas), [&](int i) {
        if (t_[static_cast<std::size_t>(i)].pred.dentro(atribuidas)) r.ligar(i);
    });
    return r;
}

Desfecho Busca::procurar(int alvo, std::uint64_t limiteNos, int desvios) {
    semente_ = vezes_++;
    desvios_ = desvios;
    podou_ = false;
    alvo_ = alvo;
    limiteNos_ = limiteNos;
    parar_ = false;
    restante_.assign(porClasse_.size(), Restante{});
    for (const Tarefa& t : t_) {
        Restante& r = restante_[static_cast<std::size_t>(t.classe)];
        r.peso += t.pesoLimitado;
        for (std::size_t f = 0; f < numFuncoes; ++f) r.duais[f] += t.duais[f];
        r.multiplas += t.multipla ? 1 : 0;
    }
    usadosGrupo_.assign(minimoGrupo_.size(), 0);
    for (std::size_t g = 0; g < minimoGrupo_.size(); ++g)
        restante_[static_cast<std::size_t>(classeDoGrupo_[g])].piso += minimoGrupo_[g];
    limiteSoma_ = 0;
    for (const Restante& r : restante_) limiteSoma_ += limiteClasse(r);
    caminho_.clear();
    if (limiteSoma_ > alvo) return Desfecho::esgotou;
    return buscar(Conj{}, 0);
}

Desfecho Busca::buscar(const Conj& atribuidas, int k) {
    if (atribuidas == universo_) {
        solucao_ = caminho_;
        return Desfecho::achou;
    }
    const int restam = alvo_ - k;
    if (restam <= 0) return Desfecho::esgotou;
    if (memoria_.consultar(atribuidas) >= restam) return Desfecho::esgotou;
    if ((++nos_ & 1023u) == 0 && monitor_.parar()) {
        parar_ = true;
        interrompida_ = true;
    }
    if (nos_ >= limiteNos_) parar_ = true;
    if (parar_) return Desfecho::parou;

    // The full packing bounds of what is left, class by class; where they leave no station
    // to spare, the patterns' bound, which costs more, may show that one more is needed.
    if (limiteSoma_ >= restam - 1) {
        int soma = 0;
        std::array<int, maxOperacoes> porClasse{};
        // A class's shares left, from the largest, and their dual functions summed.
        std::array<std::int64_t, maxOperacoes> pesos{};
        std::array<std::int64_t, maxFuncoesDuais> duais{};
        auto pesosDa = [&](std::size_t c) {
            int q = 0;
            duais.fill(0);
            for (const int i : porPeso_[c]) {
                if (atribuidas.tem(i)) continue;
                const Tarefa& t = t_[static_cast<std::size_t>(i)];
                pesos[static_cast<std::size_t>(q++)] = t.pesoLimitado;
                for (std::size_t f = 0; f < maxFuncoesDuais; ++f) duais[f] += t.duais[f];
            }
            return q;
        };
        for (std::size_t c = 0; c < porClasse_.size(); ++c) {
            const int q = pesosDa(c);
            porClasse[c] =
                std::max(restante_[c].pisoContado(),
                         limiteEmpacotamentoOrdenado(pesos.data(), q, capacidadeLimite_, duais));
            soma += porClasse[c];
        }
        for (std::size_t c = 0; padroes_ && soma == restam && c < porClasse_.size(); ++c) {
            const int q = pesosDa(c);
            soma += std::max(0, limitePadroes(pesos.data(), q, capacidadeLimite_) - porClasse[c]);
        }
        if (soma > restam) {
            memoria_.gravar(atribuidas, restam);
            return Desfecho::esgotou;
        }
    }
    // The kinds of station what is left needs.
    if (comTipos_ && tipos_.calcular(Conjunto{universo_.menos(atribuidas).w}) > restam) {
        memoria_.gravar(atribuidas, restam);
        return Desfecho::esgotou;
    }
    const Conj livres = livresDe(atribuidas);
    if (!cabemJanelas(atribuidas, k, restam, limiteSoma_ >= restam - 1)) {
        memoria_.gravar(atribuidas, restam);
        return Desfecho::esgotou;
    }

    // The station's zone is that of an operation of it with no predecessor in it. From the
    // start of the line that operation is free now; from the end it may become free only
    // as the load grows, but the first operation added, free now, has the station's zone
    // as its zone or alternative zone. Each (zone, class) once, in priority order.
    std::array<std::uint64_t, 2 * maxOperacoes> vistos{};
    int numVistos = 0;
    Desfecho d = Desfecho::esgotou;
    Pedido& pedido = *pedidos_[static_cast<std::size_t>(k)];
    auto tentar = [&](std::uint8_t zona, int classe) {
        if (d != Desfecho::esgotou) return;
        const std::uint64_t chave =
            (std::uint64_t{zona} << 32) | static_cast<std::uint32_t>(classe);
        for (int v = 0; v < numVistos; ++v)
            if (vistos[static_cast<std::size_t>(v)] == chave) return;
        vistos[static_cast<std::size_t>(numVistos++)] = chave;
        // The other classes need their own stations; this one's bound, by weight alone,
        // asks this much of the load.
        const Restante& r = restante_[static_cast<std::size_t>(classe)];
        const int outras = limiteSoma_ - limiteClasse(r);
        const int sobram = restam - 1 - outras;
        if (sobram < 0) return;
        pedido.classe = classe;
        pedido.zona = zona;
        pedido.membros = (porClasse_[static_cast<std::size_t>(classe)] &
                          (porZona_[zona] | porAlternativa_[zona]))
                             .menos(atribuidas);
        pedido.minimo = r.peso - static_cast<std::int64_t>(sobram) * capacidadeLimite_;
        std::int64_t soma = 0;
        pedido.acima[static_cast<std::size_t>(n_)] = 0;
        for (int i = n_ - 1; i >= 0; --i) {
            if (pedido.membros.tem(i)) soma += t_[static_cast<std::size_t>(i)].pesoLimitado;
            pedido.acima[static_cast<std::size_t>(i)] = soma;
        }
        if (std::min(soma, capacidadeLimite_) < pedido.minimo) return;
        Estado e;
        e.livres = livres;
        d = estender(atribuidas, k, pedido, e);
    };
    auto tentarTodos = [&] {
        numVistos = 0;
        d = Desfecho::esgotou;
        paraCada(livres, [&](int i) {
            const Tarefa& t = t_[static_cast<std::size_t>(i)];
            tentar(t.zona, t.classe);
            if (reverso_ && !umaZona_) tentar(t.alternativa, t.classe);
        });
    };
    // First the loads listed, the fullest first; if there are too many, as they are made.
    const bool podouAntes = podou_;
    podou_ = false;
    filhos_[static_cast<std::size_t>(k)] = 0;
    std::vector<Carga>& lista = listas_[static_cast<std::size_t>(k)];
    lista.clear();
    lista_ = &lista;
    inicioLista_ = passos_;
    tentarTodos();
    lista_ = nullptr;
    if (d == Desfecho::esgotou) {
        // The fullest first; among equally full loads an order that changes from one
        // search to the next, so that a search that starts over does not walk the same
        // path into the same dead end.
        const std::uint64_t semente = semente_;
        auto mistura = [semente](const Conj& s) {
            return semente == 0 ? 0 : hash(s) ^ (semente * 0x9E3779B97F4A7C15u);
        };
        std::stable_sort(lista.begin(), lista.end(), [&](const Carga& a, const Carga& b) {
            if (a.carga != b.carga) return a.carga > b.carga;
            return mistura(a.s) < mistura(b.s);
        });
        for (const Carga& c : lista) {
            d = descer(atribuidas, k, c);
            if (d != Desfecho::esgotou) break;
        }
    } else if (d == Desfecho::cheia) {
        tentarTodos();
    }
    if (d == Desfecho::cortada) d = Desfecho::esgotou;
    // A node searched whole that could not be finished is remembered.
    if (d == Desfecho::esgotou && !podou_) memoria_.gravar(atribuidas, restam);
    podou_ = podou_ || podouAntes;
    return d;
}

Desfecho Busca::estender(const Conj& atribuidas, int k, const Pedido& pedido, const Estado& e) {
    // A node may make very many loads: the time limit is looked at as they are made.
    if ((++passos_ & 4095u) == 0 && monitor_.parar()) {
        parar_ = true;
        interrompida_ = true;
    }
    if (parar_) return Desfecho::parou;
    // A node that takes long to list its loads tries them as they are made instead.
    if (lista_ != nullptr && passos_ - inicioLista_ > maxPassosListados) return Desfecho::cheia;
    // Even all the members still to come cannot make the load the others need, or fill it
    // past room for what was passed over.
    const std::int64_t preciso = std::max(pedido.minimo, certo_ - e.menorPulada + 1);
    if (std::min(e.carga + pedido.acima[static_cast<std::size_t>(e.ultima + 1)],
                 capacidadeLimite_) < preciso)
        return Desfecho::esgotou;
    Conj podem = e.livres & pedido.membros;
    if (e.multipla) podem = podem.menos(multiplas_);
    const bool vazia = e.s.vazio();
    bool maximal = true;
    Conj proximas;
    paraCada(podem, [&](int j) {
        const Tarefa& t = t_[static_cast<std::size_t>(j)];
        if (!vazia && e.carga + t.peso > limiteBusca_) return;
        if (j > e.ultima) proximas.ligar(j);
        // Does this operation certainly extend the load, so that the load is not maximal?
        if (!maximal || vazia || e.carga + t.peso > certo_) return;
        if (!t.segura && !t.dependentes.menos(atribuidas | e.s).vazio()) return;
        if (!umaZona_) {
            Conj ancoras = e.ancoras.menos(t.sucLinha);
            if (t.zona == pedido.zona && !t.predLinha.cruza(e.s)) ancoras.ligar(j);
            if (ancoras.vazio()) return;
        }
        maximal = false;
    });
    if (!vazia && maximal) {
        const Desfecho d = abrir(atribuidas, k, e, pedido);
        if (d != Desfecho::esgotou) return d;
    }
    // An operation passed over stays free and a member; it may always join unless it is
    // not of a pure zone, or (from the end) its joining could take the load's first
    // operation away.
    const bool contaPuladas = !reverso_ || umaZona_;
    std::int64_t pulada = e.menorPulada;
    Conj puladas = e.puladas;
    Desfecho d = Desfecho::esgotou;
    paraCada(proximas, [&](int j) {
        if (d != Desfecho::esgotou) return;
        const Tarefa& t = t_[static_cast<std::size_t>(j)];
        // Jackson, early: an operation passed over that may take j's place at no cost makes
        // every load with j dominated, unless a successor of j may still join it.
        const bool dominada = t.dominantesIguais.cruza(puladas) && !t.suc.cruza(pedido.membros);
        Estado f = e;
        f.menorPulada = pulada;
        f.puladas = puladas;
        if (contaPuladas && t.segura && !t.multipla) pulada = std::min(pulada, t.peso);
        puladas.ligar(j);
        if (dominada) return;
        f.s.ligar(j);
        f.carga += t.peso;
        f.ultima = j;
        f.multipla = e.multipla || t.multipla;
        for (std::size_t x = 0; x < numFuncoes; ++x) f.duais[x] += t.duais[x];
        f.multiplas += t.multipla ? 1 : 0;
        f.livres.desligar(j);
        const Conj feitas = atribuidas | f.s;
        paraCada(t.suc.menos(feitas), [&](int s) {
            if (t_[static_cast<std::size_t>(s)].pred.dentro(feitas)) f.livres.ligar(s);
        });
        if (!umaZona_) {
            f.ancoras = e.ancoras.menos(t.sucLinha);
            if (t.zona == pedido.zona && !t.predLinha.cruza(e.s)) f.ancoras.ligar(j);
        }
        d = estender(atribuidas, k, pedido, f);
    });
    return d;
}

// Jackson: an operation j of the load whose place a free operation i could take, with
// nothing of the load after j, gives a load that some other, searched as well, dominates.
bool Busca::dominada(const Estado& e) const {
    const bool sozinha = e.s.contar() == 1;
    bool r = false;
    paraCada(e.s, [&](int j) {
        if (r) return;
        const Tarefa& tj = t_[static_cast<std::size_t>(j)];
        const Conj trocas = tj.dominantes & e.livres;
        if (trocas.vazio() || tj.suc.cruza(e.s)) return;
        paraCada(trocas, [&](int i) {
            if (r) return;
            const std::int64_t carga = e.carga - tj.peso + t_[static_cast<std::size_t>(i)].peso;
            if (sozinha || carga <= certo_) r = true;
        });
    });
    return r;
}

// A complete load: a station if the rules allow it. While a node lists its loads it is
// kept for later; otherwise it is searched on at once.
Desfecho Busca::abrir(const Conj& atribuidas, int k, const Estado& e, const Pedido& pedido) {
    if (!umaZona_ && e.ancoras.vazio()) return Desfecho::esgotou;
    if (std::min(e.carga, capacidadeLimite_) < pedido.minimo) return Desfecho::esgotou;
    if (dominada(e)) return Desfecho::esgotou;
    const bool varias = e.s.contar() > 1;
    if (varias && e.carga > certo_ && !cabeReal48(e.s, pedido.zona, nullptr))
        return Desfecho::esgotou;
    Carga c;
    c.s = e.s;
    c.carga = e.carga;
    c.duais = e.duais;
    c.multiplas = e.multiplas;
    c.classe = pedido.classe;
    c.zona = pedido.zona;
    if (lista_ != nullptr) {
        if (lista_->size() >= maxCargasListadas) return Desfecho::cheia;
        lista_->push_back(c);
        return Desfecho::esgotou;
    }
    return descer(atribuidas, k, c);
}

// The station taken, the class bounds updated, and the search one station on.
Desfecho Busca::descer(const Conj& atribuidas, int k, const Carga& c) {
    // In a limited search every load after a node's first costs one choice.
    const int custo = filhos_[static_cast<std::size_t>(k)]++ == 0 ? 0 : 1;
    if (desvios_ >= 0 && custo > desvios_) {
        // Every later load of the node costs as much: none need be made.
        podou_ = true;
        return Desfecho::cortada;
    }
    if (desvios_ >= 0) desvios_ -= custo;
    Restante& r = restante_[static_cast<std::size_t>(c.classe)];
    const Restante antes = r;
    const int limiteAntes = limiteClasse(r);
    r.peso -= std::min(c.carga, capacidadeLimite_);
    for (std::size_t f = 0; f < numFuncoes; ++f) r.duais[f] -= c.duais[f];
    r.multiplas -= c.multiplas;
    int grupo = -1;
    if (!grupoDoPosto_.empty()) {
        grupo = grupoDoPosto_[static_cast<std::size_t>(c.classe) * 256 + c.zona];
        if (grupo >= 0 && usadosGrupo_[static_cast<std::size_t>(grupo)]++ <
                              minimoGrupo_[static_cast<std::size_t>(grupo)])
            --r.piso;
    }
    const int somaAntes = limiteSoma_;
    limiteSoma_ += limiteClasse(r) - limiteAntes;
    Desfecho d = Desfecho::esgotou;
    if (limiteSoma_ <= alvo_ - k - 1) {
        caminho_.push_back({c.s, c.zona});
        d = buscar(atribuidas | c.s, k + 1);
        caminho_.pop_back();
    }
    r = antes;
    if (grupo >= 0) --usadosGrupo_[static_cast<std::size_t>(grupo)];
    limiteSoma_ = somaAntes;
    if (desvios_ >= 0) desvios_ += custo;
    return d;
}

// Where the whole numbers cannot tell, an order of the load whose Real48 sum fits: the
// first operation, then the others after their predecessors. A short look for one first;
// then every order, through the subsets of the load (their sums are few), or for a large
// load order after order up to a bound, a load left undecided making the search's answer
// unproven. A load is decided once.
bool Busca::cabeReal48(const Conj& s, std::uint8_t zona, std::vector<int>* ordem) {
    Conj chave = s;
    chave.w[3] |= std::uint64_t{zona} << 56;
    if (ordem == nullptr) {
        if (const auto i = decididas_.find(chave); i != decididas_.end()) return i->second;
    }
    std::vector<int> o;
    int passos = 0;
    bool achou = ordemQueCabe(zona, o, Real48(), s, passos, 64);
    if (!achou) {
        if (s.contar() <= maxSubconjuntos) {
            achou = ordemPorSubconjuntos(s, zona, ordem != nullptr ? &o : nullptr);
        } else {
            passos = 0;
            o.clear();
            achou = ordemQueCabe(zona, o, Real48(), s, passos, 100000);
            if (!achou && passos < 0) incerto_ = true;
        }
    }
    if (decididas_.size() > (std::size_t{1} << 20)) decididas_.clear();
    decididas_[chave] = achou;
    if (achou && ordem != nullptr) *ordem = o;
    return achou;
}

// Every order at once: for each subset of the load that can be its start, the Real48 sums
// its orders give, each kept once, with how it was reached.
bool Busca::ordemPorSubconjuntos(const Conj& s, std::uint8_t zona, std::vector<int>* ordem) const {
    std::vector<int> ops;
    paraCada(s, [&](int i) { ops.push_back(i); });
    const int k = static_cast<int>(ops.size());
    std::vector<std::uint32_t> antes(static_cast<std::size_t>(k), 0);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            if (t_[static_cast<std::size_t>(ops[static_cast<std::size_t>(i)])].predLinha.tem(
                    ops[static_cast<std::size_t>(j)]))
                antes[static_cast<std::size_t>(i)] |= 1u << j;
    struct Soma {
        Real48 valor;
        std::uint32_t anterior; // the subset before the last operation
        int indice;             // the sum there
        int op;                 // the last operation, by its place in ops
    };
    std::vector<std::vector<Soma>> somas(std::size_t{1} << k);
    for (int f = 0; f < k; ++f) {
        const Tarefa& t = t_[static_cast<std::size_t>(ops[static_cast<std::size_t>(f)])];
        if (t.zona == zona && antes[static_cast<std::size_t>(f)] == 0)
            somas[std::size_t{1} << f].push_back({t.carga, 0, -1, f});
    }
    const std::uint32_t cheio = (1u << k) - 1;
    // A subset's supersets come after it in numeric order.
    for (std::uint32_t m = 1; m < cheio; ++m) {
        for (int x = 0; x < static_cast<int>(somas[m].size()); ++x) {
            const Real48 valor = somas[m][static_cast<std::size_t>(x)].valor;
            for (int i = 0; i < k; ++i) {
                if ((m >> i & 1u) || (antes[static_cast<std::size_t>(i)] & ~m) != 0) continue;
                const Real48 nova =
                    valor + t_[static_cast<std::size_t>(ops[static_cast<std::size_t>(i)])].carga;
                if (!(nova <= tempoCiclo_)) continue;
                std::vector<Soma>& destino = somas[m | (1u << i)];
                bool nova_ = true;
                for (const Soma& d : destino) nova_ = nova_ && !(d.valor == nova);
                if (nova_) destino.push_back({nova, m, x, i});
            }
        }
    }
    if (somas[cheio].empty()) return false;
    if (ordem != nullptr) {
        ordem->clear();
        std::uint32_t m = cheio;
        int x = 0;
        while (m != 0) {
            const Soma& d = somas[m][static_cast<std::size_t>(x)];
            ordem->push_back(
                t_[static_cast<std::size_t>(ops[static_cast<std::size_t>(d.op)])].numero);
            m = d.anterior;
            x = d.indice;
        }
        std::reverse(ordem->begin(), ordem->end());
    }
    return true;
}

bool Busca::ordemQueCabe(std::uint8_t zona, std::vector<int>& ordem, Real48 carga, Conj restantes,
                         int& passos, int maxPassos) {
    if (restantes.vazio()) return true;
    bool achou = false;
    // Operations alike here (the same share, the same predecessors and successors among
    // those left, both of the zone or not) give the same sums: one of them is tried.
    std::array<int, maxOperacoes> tentadas{};
    int numTentadas = 0;
    paraCada(restantes, [&](int i) {
        if (achou || passos < 0) return;
        const Tarefa& t = t_[static_cast<std::size_t>(i)];
        // In the line's order: after every predecessor of the load; the first of the
        // station's zone.
        if (t.predLinha.cruza(restantes)) return;
        if (ordem.empty() && t.zona != zona) return;
        for (int k = 0; k < numTentadas; ++k) {
            const Tarefa& u = t_[static_cast<std::size_t>(tentadas[static_cast<std::size_t>(k)])];
            if (u.carga == t.carga && (u.sucLinha & restantes) == (t.sucLinha & restantes) &&
                (u.zona == zona) == (t.zona == zona))
                return;
        }
        tentadas[static_cast<std::size_t>(numTentadas++)] = i;
        const Real48 nova = carga + t.carga;
        if (!ordem.empty() && !(nova <= tempoCiclo_)) return;
        if (++passos > maxPassos) {
            passos = -1;
            return;
        }
        Conj r = restantes;
        r.desligar(i);
        ordem.push_back(t.numero);
        if (ordemQueCabe(zona, ordem, nova, r, passos, maxPassos))
            achou = true;
        else
            ordem.pop_back();
    });
    return achou;
}

std::vector<int> Busca::ordenar(const PostoAchado& p) {
    std::vector<int> ordem;
    if (cabeReal48(p.operacoes, p.zona, &ordem)) return ordem;
    // Not reached: every station found has such an order.
    ordem.clear();
    paraCada(p.operacoes, [&](int i) { ordem.push_back(t_[static_cast<std::size_t>(i)].numero); });
    return ordem;
}

// The assignment found, into the run's best sequence.
void gravarSolucao(Busca& busca, ExecucaoBalanceamento& execucao) {
    std::vector<PostoAchado> postos = busca.solucao();
    if (busca.reverso()) std::reverse(postos.begin(), postos.end());
    std::vector<std::vector<int>> ordens;
    for (const PostoAchado& p : postos) ordens.push_back(busca.ordenar(p));
    gravarPostos(ordens, execucao);
}

// Fewer stations from the heuristic's, by two means that keep every station valid at every
// step. Windows: the operations of some consecutive stations, with everything before them
// placed and everything after them to come, make a line of their own, which a short search
// may put into fewer stations; the whole is then shorter by as many. Moves: an operation
// goes, alone or in exchange for a lighter one of its class, from a lighter station into
// another that its predecessors and successors allow and that it leaves more loaded than
// the station it left was, so that idle time gathers into a few stations until one of
// them can be emptied; a station is emptied when each of its operations can go elsewhere,
// if need be once an operation of the station it goes to has gone to a third. Stations of
// classes or zones far apart on the line are merged so, where no window reaches. The run's
// best sequence is written each time the count falls.
class Janelas {
public:
    Janelas(const LinhaMontagem& linha, ExecucaoBalanceamento& execucao, Parada& monitor);
    enum class Saida { menos, nada, parou };
    // Stations inicio .. inicio + largura - 1 in fewer (or, with mesmos, in as many, the
    // window's loads made anew), searched from the start of the window or from its end,
    // within so many nodes.
    Saida tentar(std::size_t inicio, int largura, std::uint64_t orcamento, bool reverso,
                 bool mesmos = false);
    int postos() const { return static_cast<int>(postos_.size()); }
    // The monitor stopped the moves.
    bool parou() const { return parou_; }
    // Stations from elsewhere, each put into an order the rules allow, if every operation
    // is in one of them once, each after its predecessors, and they are fewer than the
    // best so far. True when they were taken.
    bool aceitar(std::vector<std::vector<int>> postos);
    // The moves until none is left (or a bound on their number is reached), emptying
    // stations on the way. True when a station went.
    bool esvaziar();
    // Each group of kinds placed anew among the other stations (melhora_grupos). True when
    // a station went.
    bool porGrupos(const CargasInteiras& cargas, int limiteInferior) {
        if (tiposDaLinha_.numTipos() == 0)
            tiposDaLinha_.prepararDaLinha(linha_, execucao_, cargas.peso.data(),
                                          cargas.capacidade - cargas.folga);
        if (!melhorarPorGrupos(tiposDaLinha_, cargas, postos_, limiteInferior, monitor_))
            return false;
        registrar();
        return true;
    }

private:
    // The operations of a station in an order the rules allow (the order given kept where
    // it can be), or false.
    bool ordenarPosto(std::vector<int>& ops) const;
    bool esvaziarPosto(std::vector<std::vector<int>>& postos, std::size_t s) const;
    bool concentrar();
    bool trocar();
    std::size_t destino(const std::vector<std::vector<int>>& postos,
                        const std::vector<std::size_t>& estacao, std::size_t s, std::size_t i,
                        std::vector<int>& ordem, std::vector<int>& resto,
                        std::size_t evitar = std::numeric_limits<std::size_t>::max()) const;
    // The stations an operation may be in: from its latest predecessor's to its earliest
    // successor's.
    std::pair<std::size_t, std::size_t> faixa(const std::vector<std::size_t>& estacao, int op,
                                              std::size_t numPostos) const;
    bool ejetar(std::vector<std::vector<int>>& postos, std::vector<std::size_t>& estacao,
                std::size_t s, std::size_t i) const;
    Real48 carga(const std::vector<int>& ops) const;
    std::vector<std::size_t> estacoes(const std::vector<std::vector<int>>& postos) const;
    std::vector<std::size_t> porCarga() const;
    // The stations into the run's best sequence, if fewer than it has.
    void registrar() {
        if (postos_.size() < execucao_.numeroPostos) gravarPostos(postos_, execucao_);
    }

    const LinhaMontagem& linha_;
    ExecucaoBalanceamento& execucao_;
    Parada& monitor_;
    std::vector<std::vector<int>> postos_;
    std::vector<std::vector<int>> sucessores_; // by operation number
    std::unique_ptr<LinhaMontagem> sub_;
    std::unique_ptr<ExecucaoBalanceamento> subExecucao_;
    std::array<int, maxOperacoes + 1> numeroNaJanela_{};
    LimiteTipos tiposDaLinha_; // for the groups, prepared on their first use
    bool parou_ = false;
};

Janelas::Janelas(const LinhaMontagem& linha, ExecucaoBalanceamento& execucao, Parada& monitor)
    : linha_(linha), execucao_(execucao), monitor_(monitor),
      postos_(postosDaSequencia(execucao, linha.numOperacoes)),
      sucessores_(static_cast<std::size_t>(linha.numOperacoes + 1)),
      sub_(std::make_unique<LinhaMontagem>()),
      subExecucao_(std::make_unique<ExecucaoBalanceamento>()) {
    subExecucao_->tempoCiclo = execucao.tempoCiclo;
    const int n = linha.numOperacoes;
    for (int op = 1; op <= n; ++op) {
        const Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p >= 1 && p <= n) sucessores_[static_cast<std::size_t>(p)].push_back(op);
        }
    }
}

Janelas::Saida Janelas::tentar(std::size_t inicio, int largura, std::uint64_t orcamento,
                               bool reverso, bool mesmos) {
    const int n = linha_.numOperacoes;
    // The window's operations, numbered from 1 in the line's order.
    std::vector<int> ops;
    for (int p = 0; p < largura; ++p)
        for (const int op : postos_[inicio + static_cast<std::size_t>(p)]) ops.push_back(op);
    std::sort(ops.begin(), ops.end());
    numeroNaJanela_.fill(0);
    for (std::size_t i = 0; i < ops.size(); ++i)
        numeroNaJanela_[static_cast<std::size_t>(ops[i])] = static_cast<int>(i + 1);
    sub_->numOperacoes = static_cast<std::uint8_t>(ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const Operacao& o = linha_.operacoes[ops[i]];
        Operacao& d = sub_->operacoes[i + 1];
        d = o;
        d.numPrecedencias = 0;
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p >= 1 && p <= n && numeroNaJanela_[static_cast<std::size_t>(p)] > 0)
                d.precedencias[++d.numPrecedencias] =
                    static_cast<std::uint8_t>(numeroNaJanela_[static_cast<std::size_t>(p)]);
        }
        subExecucao_->divisao[i + 1] = execucao_.divisao[ops[i]];
    }
    CargasInteiras cargas;
    if (!converterCargas(*subExecucao_, sub_->numOperacoes, cargas)) return Saida::nada;
    Busca busca(*sub_, *subExecucao_, cargas, reverso, monitor_);
    if (busca.procurar(mesmos ? largura : largura - 1, orcamento) != Desfecho::achou)
        return busca.interrompida() ? Saida::parou : Saida::nada;
    std::vector<PostoAchado> achados = busca.solucao();
    if (reverso) std::reverse(achados.begin(), achados.end());
    std::vector<std::vector<int>> novos;
    for (const PostoAchado& p : achados) {
        std::vector<int> ordem = busca.ordenar(p);
        for (int& op : ordem) op = ops[static_cast<std::size_t>(op - 1)];
        novos.push_back(std::move(ordem));
    }
    const auto de = postos_.begin() + static_cast<std::ptrdiff_t>(inicio);
    postos_.erase(de, de + largura);
    postos_.insert(postos_.begin() + static_cast<std::ptrdiff_t>(inicio), novos.begin(),
                   novos.end());
    const bool menos = static_cast<int>(novos.size()) < largura;
    if (menos) registrar();
    return menos ? Saida::menos : Saida::nada;
}

bool Janelas::ordenarPosto(std::vector<int>& ops) const {
    return korventa::ordenarPosto(linha_, execucao_, ops);
}

bool Janelas::aceitar(std::vector<std::vector<int>> postos) {
    if (postos.size() >= postos_.size() || !ordenarPostos(linha_, execucao_, postos)) return false;
    postos_ = std::move(postos);
    registrar();
    return true;
}

} // namespace

namespace {

// Where operation i of station s may go: the station, of its class, between its
// predecessors and its successors, that it leaves the most loaded, with that station's
// operations and those left in s in orders the rules allow; postos.size() when none.
std::pair<std::size_t, std::size_t> Janelas::faixa(const std::vector<std::size_t>& estacao, int op,
                                                   std::size_t numPostos) const {
    const int n = linha_.numOperacoes;
    const Operacao& o = linha_.operacoes[op];
    std::size_t de = 0, ate = numPostos - 1;
    for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
        const int p = o.precedencias[k];
        if (p >= 1 && p <= n) de = std::max(de, estacao[static_cast<std::size_t>(p)]);
    }
    for (const int x : sucessores_[static_cast<std::size_t>(op)])
        ate = std::min(ate, estacao[static_cast<std::size_t>(x)]);
    return {de, ate};
}

std::size_t Janelas::destino(const std::vector<std::vector<int>>& postos,
                             const std::vector<std::size_t>& estacao, std::size_t s, std::size_t i,
                             std::vector<int>& ordem, std::vector<int>& resto,
                             std::size_t evitar) const {
    const int op = postos[s][i];
    const Operacao& o = linha_.operacoes[op];
    const auto [de, ate] = faixa(estacao, op, postos.size());
    resto = postos[s];
    resto.erase(resto.begin() + static_cast<std::ptrdiff_t>(i));
    if (!resto.empty() && !ordenarPosto(resto)) return postos.size();
    std::size_t melhor = postos.size();
    Real48 melhorCarga;
    for (std::size_t t = de; t <= ate; ++t) {
        if (t == s || t == evitar || !(linha_.operacoes[postos[t].front()].classe == o.classe))
            continue;
        std::vector<int> com = postos[t];
        com.push_back(op);
        if (!ordenarPosto(com)) continue;
        const Real48 c = carga(com);
        if (melhor == postos.size() || c > melhorCarga) {
            melhor = t;
            ordem = std::move(com);
            melhorCarga = c;
        }
    }
    return melhor;
}

Real48 Janelas::carga(const std::vector<int>& ops) const {
    Real48 c;
    for (const int op : ops) c = c + execucao_.divisao[op].carga;
    return c;
}

std::vector<std::size_t> Janelas::estacoes(const std::vector<std::vector<int>>& postos) const {
    std::vector<std::size_t> estacao(static_cast<std::size_t>(linha_.numOperacoes + 1), 0);
    for (std::size_t p = 0; p < postos.size(); ++p)
        for (const int op : postos[p]) estacao[static_cast<std::size_t>(op)] = p;
    return estacao;
}

// Station s emptied, its operations moved one by one, as long as one of them can go.
bool Janelas::esvaziarPosto(std::vector<std::vector<int>>& postos, std::size_t s) const {
    std::vector<std::size_t> estacao = estacoes(postos);
    std::vector<int> ordem, resto;
    for (bool moveu = true; moveu && !postos[s].empty();) {
        moveu = false;
        for (std::size_t i = 0; i < postos[s].size() && !moveu; ++i) {
            const int op = postos[s][i];
            const std::size_t t = destino(postos, estacao, s, i, ordem, resto);
            if (t == postos.size()) continue;
            postos[t] = std::move(ordem);
            postos[s] = std::move(resto);
            estacao[static_cast<std::size_t>(op)] = t;
            moveu = true;
        }
        for (std::size_t i = 0; i < postos[s].size() && !moveu; ++i)
            moveu = ejetar(postos, estacao, s, i);
    }
    return postos[s].empty();
}

// Operation i of station s into a station t of its class once one operation of t has gone
// to a third station.
bool Janelas::ejetar(std::vector<std::vector<int>>& postos, std::vector<std::size_t>& estacao,
                     std::size_t s, std::size_t i) const {
    const int op = postos[s][i];
    const auto [de, ate] = faixa(estacao, op, postos.size());
    std::vector<int> resto = postos[s];
    resto.erase(resto.begin() + static_cast<std::ptrdiff_t>(i));
    if (!resto.empty() && !ordenarPosto(resto)) return false;
    std::vector<int> ordemX, restoT;
    for (std::size_t t = de; t <= ate; ++t) {
        if (t == s || !(linha_.operacoes[postos[t].front()].classe == linha_.operacoes[op].classe))
            continue;
        for (std::size_t j = 0; j < postos[t].size(); ++j) {
            const int x = postos[t][j];
            const std::size_t u = destino(postos, estacao, t, j, ordemX, restoT, s);
            if (u == postos.size()) continue;
            std::vector<int> com = restoT;
            com.push_back(op);
            if (!ordenarPosto(com)) continue;
            // x and op may come one before the other: each checked where the other goes.
            estacao[static_cast<std::size_t>(x)] = u;
            estacao[static_cast<std::size_t>(op)] = t;
            const auto [deOp, ateOp] = faixa(estacao, op, postos.size());
            const auto [deX, ateX] = faixa(estacao, x, postos.size());
            if (t < deOp || t > ateOp || u < deX || u > ateX) {
                estacao[static_cast<std::size_t>(x)] = t;
                estacao[static_cast<std::size_t>(op)] = s;
                continue;
            }
            postos[u] = std::move(ordemX);
            postos[t] = std::move(com);
            postos[s] = std::move(resto);
            return true;
        }
    }
    return false;
}

// One operation moved from a lighter station into one that it leaves more loaded than the
// one it left: the sum of the squared loads grows, the idle time gathers in fewer stations.
bool Janelas::concentrar() {
    const std::vector<std::size_t> estacao = estacoes(postos_);
    std::vector<int> ordem, resto;
    for (const std::size_t s : porCarga()) {
        const Real48 deS = carga(postos_[s]);
        for (std::size_t i = 0; i < postos_[s].size(); ++i) {
            const int op = postos_[s][i];
            const std::size_t t = destino(postos_, estacao, s, i, ordem, resto);
            if (t == postos_.size() || !(carga(ordem) > deS)) continue;
            postos_[t] = std::move(ordem);
            postos_[s] = std::move(resto);
            (void)op;
            return true;
        }
    }
    return false;
}

// Two operations of one class exchanged between a lighter station and another, the heavier
// one going into the other, when the other ends more loaded than the lighter one was: the
// sum of the squared loads grows, as with a move.
bool Janelas::trocar() {
    const int n = linha_.numOperacoes;
    std::vector<std::size_t> estacao = estacoes(postos_);
    std::vector<double> cargas(postos_.size());
    for (std::size_t p = 0; p < postos_.size(); ++p) cargas[p] = carga(postos_[p]).paraDouble();
    const double ciclo = execucao_.tempoCiclo.paraDouble() * (1 + 1e-9);
    auto peso = [&](int op) { return execucao_.divisao[op].carga.paraDouble(); };
    // Its predecessors no later than station de, its successors no earlier.
    auto cabeEm = [&](int op, std::size_t de) {
        const Operacao& o = linha_.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p >= 1 && p <= n && estacao[static_cast<std::size_t>(p)] > de) return false;
        }
        for (const int x : sucessores_[static_cast<std::size_t>(op)])
            if (estacao[static_cast<std::size_t>(x)] < de) return false;
        return true;
    };
    for (const std::size_t s : porCarga()) {
        const Real48 deS = carga(postos_[s]);
        for (std::size_t i = 0; i < postos_[s].size(); ++i) {
            const int a = postos_[s][i];
            for (std::size_t t = 0; t < postos_.size(); ++t) {
                if (t == s ||
                    !(linha_.operacoes[postos_[t].front()].classe == linha_.operacoes[a].classe))
                    continue;
                for (std::size_t j = 0; j < postos_[t].size(); ++j) {
                    const int b = postos_[t][j];
                    const double d = peso(a) - peso(b);
                    if (d <= 0 || cargas[t] + d > ciclo || cargas[t] + d <= cargas[s]) continue;
                    estacao[static_cast<std::size_t>(a)] = t;
                    estacao[static_cast<std::size_t>(b)] = s;
                    const bool cabe = cabeEm(a, t) && cabeEm(b, s);
                    estacao[static_cast<std::size_t>(a)] = s;
                    estacao[static_cast<std::size_t>(b)] = t;
                    if (!cabe) continue;
                    std::vector<int> novoS = postos_[s], novoT = postos_[t];
                    novoS[i] = b;
                    novoT[j] = a;
                    if (!ordenarPosto(novoS) || !ordenarPosto(novoT) || !(carga(novoT) > deS))
                        continue;
                    postos_[s] = std::move(novoS);
                    postos_[t] = std::move(novoT);
                    return true;
                }
            }
        }
    }
    return false;
}

std::vector<std::size_t> Janelas::porCarga() const {
    std::vector<std::size_t> ordem(postos_.size());
    std::vector<Real48> cargas(postos_.size());
    for (std::size_t p = 0; p < postos_.size(); ++p) {
        ordem[p] = p;
        cargas[p] = carga(postos_[p]);
    }
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](std::size_t a, std::size_t b) { return cargas[a] < cargas[b]; });
    return ordem;
}

bool Janelas::esvaziar() {
    bool algum = false;
    for (int movimentos = 0; postos_.size() > 1;) {
        bool achou = false;
        for (const std::size_t s : porCarga()) {
            if (monitor_.parar()) {
                parou_ = true;
                break;
            }
            std::vector<std::vector<int>> tentativa = postos_;
            if (!esvaziarPosto(tentativa, s)) continue;
            tentativa.erase(tentativa.begin() + static_cast<std::ptrdiff_t>(s));
            postos_ = std::move(tentativa);
            algum = achou = true;
            break;
        }
        if (parou_) break;
        if (achou) continue;
        if (movimentos >= 4 * linha_.numOperacoes || !(concentrar() || trocar())) break;
        ++movimentos;
    }
    if (algum) registrar();
    return algum;
}

// Round after round, until the bound is reached, the monitor stops them or the rounds run
// out: the moves; each group of kinds placed anew among the other stations, when the count
// has changed since it was last tried; windows of several sizes from shifted starts, searched from
// their start or their end in turn, with a node budget that grows every few rounds, the moves again
// after each window shortened; then the sequence stirred, short windows put into as many
// stations anew, which hands the next round's moves other loads to work on. True when the
// best sequence was shortened.
bool melhorarPorJanelas(Janelas& janelas, const CargasInteiras& cargas, int limiteInferior,
                        Parada& monitor) {
    bool melhorou = false;
    int postosDosGrupos = 0; // the count when the groups were last placed anew
    for (int rodada = 0; rodada < 64 && janelas.postos() > limiteInferior; ++rodada) {
        const auto r = static_cast<std::size_t>(rodada);
        const std::uint64_t orcamento = std::uint64_t{2000} << std::min(rodada / 4, 8);
        melhorou = janelas.esvaziar() || melhorou;
        if (janelas.parou()) return melhorou;
        if (janelas.postos() != postosDosGrupos) {
            melhorou = janelas.porGrupos(cargas, limiteInferior) || melhorou;
            postosDosGrupos = janelas.postos();
            if (monitor.parar()) return melhorou;
        }
        for (const int largura : {6, 10, 16, 24}) {
            const auto passo = static_cast<std::size_t>(largura / 2);
            for (std::size_t inicio = r * (passo / 2 + 1) % passo;
                 inicio + static_cast<std::size_t>(largura) <=
                     static_cast<std::size_t>(janelas.postos()) &&
                 janelas.postos() > limiteInferior;
                 inicio += passo) {
                if (monitor.parar()) return melhorou;
                const Janelas::Saida d =
                    janelas.tentar(inicio, largura, orcamento, rodada % 2 == 1);
                if (d == Janelas::Saida::parou) return melhorou;
                if (d == Janelas::Saida::menos) {
                    melhorou = true;
                    janelas.esvaziar();
                    if (janelas.parou()) return melhorou;
                }
            }
        }
        constexpr std::size_t larguraMexida = 8;
        for (std::size_t inicio = r * 3 % larguraMexida;
             inicio + larguraMexida <= static_cast<std::size_t>(janelas.postos()) &&
             janelas.postos() > limiteInferior;
             inicio += larguraMexida) {
            if (monitor.parar()) return melhorou;
            const Janelas::Saida d =
                janelas.tentar(inicio, larguraMexida, 2000, rodada % 2 == 0, true);
            if (d == Janelas::Saida::parou) return melhorou;
            if (d == Janelas::Saida::menos) melhorou = true;
        }
    }
    return melhorou;
}

} // namespace

// The exact search's own bound of the groups: blocks of a pair of small groups (a few
// dozen operations) are searched too, with this many of their steps for each station the
// round gives the searches.
constexpr int maxBlocoProva = 64;
constexpr std::uint64_t passosPorNo = 256;
// The budget of a round stops doubling here, some hours of search, so that rounds that only
// wait for the solver's threads never overflow it.
constexpr std::uint64_t maxOrcamento = std::uint64_t{1} << 40;

ResultadoExato balancearExato(const LinhaMontagem& linha, ExecucaoBalanceamento& execucao,
                              Parada& monitor) {
    ResultadoExato r;
    const int n = linha.numOperacoes;
    for (int op = 1; op <= n; ++op)
        if (linha.operacoes[op].zona == 255) return r; // the heuristic's empty station
    CargasInteiras cargas;
    if (n > maxOperacoes || !converterCargas(execucao, n, cargas)) return r;
    if (execucao.numeroPostos < 1 || execucao.numeroPostos > std::max(n, 1)) return r;

    r.postos = execucao.numeroPostos;
    r.limiteInferior = n == 0 ? 1 : calcularLimiteInferior(linha, execucao, cargas).valor;
    r.estado = EstadoExato::provado;
    if (r.postos <= r.limiteInferior) {
        r.limiteInferior = r.postos;
        return r;
    }

    // On a line of several kinds of station (class and zone), first the heuristic's
    // stations shortened by moves, groups placed anew and windows, for a low first count:
    // there the heuristic leaves most room. On a line of one kind the search from the heuristic's
    // stations does better alone.
    std::array<std::unique_ptr<Busca>, 2> buscas = {
        std::make_unique<Busca>(linha, execucao, cargas, false, monitor),
        std::make_unique<Busca>(linha, execucao, cargas, true, monitor)};
    std::unique_ptr<Janelas> janelas;
    if (buscas[0]->variosTipos()) {
        janelas = std::make_unique<Janelas>(linha, execucao, monitor);
        if (melhorarPorJanelas(*janelas, cargas, r.limiteInferior, monitor)) {
            r.postos = execucao.numeroPostos;
            r.melhorou = true;
            if (r.postos <= r.limiteInferior) {
                r.limiteInferior = r.postos;
                return r;
            }
        }
    }

    // From both ends of the line in turn, each with a budget of stations that doubles
    // every round: one direction is often far easier than the other, and the rounds cost
    // at most a few times what the easier one needs. A search that stops for its budget
    // resumes on the next round from what it remembers.
    Busca* achada = nullptr;
    bool provado = false;
    bool parou = false;
    std::array<bool, 2> encerrada{};
    // On a line of several kinds, a satisfiability solver on a thread of its own, in one
    // call, looks for the bound's count itself (the proof), with the shares rounded up.
    // Where those leave no room, the same count is taken with the shares rounded down,
    // whose "impossible" raises the bound by one; then, or where what that finds fails
    // the rules, the next count, while that is fewer than the best. Another, on a third
    // thread, with the shares rounded up, looks for one station fewer than the best (the
    // improvement) while that is above the proof's count, and until it finds no room: on
    // the long lines of several kinds measured, it found in a few minutes stations that
    // the searches did not find in an hour. Where one fewer than the best is the proof's
    // count, still rounded up, the improvement takes that count rounded down, so that one
    // thread looks for the stations while the other looks for the proof; should the proof
    // find no room, the improvement's search goes on as the proof. Both are taken, or
    // given up for a new best or bound, after each round, while the searches go on.
    struct ConsultaSat {
        ConsultaSat(int a, bool r = false) : alvo(a), relaxada(r) {}
        int alvo;
        bool relaxada;
        std::unique_ptr<PostosSatParalelo> sat;
    };
    ConsultaSat prova{r.limiteInferior};
    std::unique_ptr<PostosSatParalelo> melhora;
    bool comSat = janelas != nullptr;
    bool comMelhora = comSat;
    // There too, after each round, the fewest stations of the groups of kinds and of their
    // pairs on their own are searched on, with larger blocks than the first bound takes
    // and as many steps as the round gave the searches stations, times passosPorNo: a
    // pair that needs more than its two groups apart raises the bound.
    LimiteTipos tiposDoLimite;
    std::unique_ptr<LimiteGrupos> grupos;
    if (janelas != nullptr) {
        tiposDoLimite.prepararDaLinha(linha, execucao, cargas);
        grupos = std::make_unique<LimiteGrupos>(tiposDoLimite, maxBlocoProva);
    }
    // And on a thread of its own, each block of one or two groups (the smallest first)
    // that the searches of the groups have not settled is taken alone by the solver with
    // its shares rounded down, at the most proven of it: while that has no room, the block
    // needs one station more, and the next count is taken; once it finds stations, the
    // next block. On the largest group of a 70-operation line, a class that fills its
    // stations closely, the solver proved in about a minute the station more that the
    // group's own search had not shown.
    std::unique_ptr<PostosSatParalelo> bloco;
    LimiteGrupos::Aberto blocoAlvo;
    bool comAlvo = false; // otherwise the next block is chosen
    std::vector<std::pair<int, int>> blocosFeitos;
    bool comBlocos = grupos != nullptr;
    auto tomarBloco = [&] {
        if (!bloco || !bloco->saida()) return;
        const PostosSat::Saida saida = *bloco->saida();
        bloco.reset();
        if (saida == PostosSat::Saida::impossivel) {
            grupos->provar(blocoAlvo.g, blocoAlvo.h, ++blocoAlvo.postos);
            return;
        }
        if (saida == PostosSat::Saida::achou)
            blocosFeitos.emplace_back(blocoAlvo.g, blocoAlvo.h);
        else
            comBlocos = false; // it failed
        comAlvo = false;
    };
    auto proximoBloco = [&] {
        if (bloco || !comBlocos) return;
        if (!comAlvo) {
            const std::vector<LimiteGrupos::Aberto> abertos = grupos->abertos();
            const auto a = std::find_if(abertos.begin(), abertos.end(), [&](const auto& b) {
                return std::find(blocosFeitos.begin(), blocosFeitos.end(), std::pair{b.g, b.h}) ==
                       blocosFeitos.end();
            });
            if (a == abertos.end()) {
                comBlocos = false;
                return;
            }
            blocoAlvo = *a;
            comAlvo = true;
        }
        bloco = std::make_unique<PostosSatParalelo>(
            problemaDoBloco(tiposDoLimite, grupos->operacoes(blocoAlvo.g, blocoAlvo.h), cargas),
            blocoAlvo.postos, true);
    };
    auto aprofundar = [&](std::uint64_t orcamento) {
        // Once stopped, stays stopped.
        struct Parado final : Parada {
            explicit Parado(Parada& m) : monitor(m) {}
            bool parar() override {
                parado = parado || monitor.parar();
                return parado;
            }
            Parada& monitor;
            bool parado = false;
        } parado(monitor);
        const std::uint64_t passos =
            std::min(orcamento, std::numeric_limits<std::uint64_t>::max() / passosPorNo) *
            passosPorNo;
        const int limite = grupos->calcular(passos, &parado);
        if (parado.parado) parou = true;
        // What each group needs in any assignment bounds what is left of it at every node.
        for (auto& b : buscas) b->definirMinimos(tiposDoLimite, *grupos);
        if (limite > r.limiteInferior) {
            r.limiteInferior = std::min(limite, r.postos);
            if (prova.alvo < r.limiteInferior) prova = {r.limiteInferior};
        }
    };
    // A count the solver proves has no room raises the bound when its shares are exact.
    auto semLugar = [&](const PostosSat& sat, int alvo) {
        if (sat.exata() && alvo + 1 > r.limiteInferior) {
            r.limiteInferior = alvo + 1;
            r.porSat = true;
        }
    };
    // The stations found, when the rules take them.
    auto aceitar = [&](const PostosSat& sat) {
        const bool aceitos = janelas->aceitar(sat.postos());
        if (aceitos) {
            r.postos = janelas->postos();
            r.melhorou = true;
            r.porSat = true;
            achada = nullptr; // the run's best sequence has them already
        }
        return aceitos;
    };
    // An improvement that has ended with one station fewer than the best: its stations
    // taken, or its "no room" counted; no more are looked for when it leaves none for
    // fewer or failed.
    auto tomarMelhora = [&] {
        if (!melhora || melhora->postos() >= r.postos) return;
        const auto saida = melhora->saida();
        if (!saida) return;
        const PostosSat& sat = melhora->sat();
        if (*saida == PostosSat::Saida::achou) {
            comMelhora = aceitar(sat) && comMelhora;
        } else if (*saida == PostosSat::Saida::impossivel) {
            semLugar(sat, melhora->postos());
            // Rounded shares that leave no room for this count leave none for fewer.
            comMelhora = sat.exata() && comMelhora;
        } else if (*saida == PostosSat::Saida::parou) {
            comMelhora = false; // it failed
        }
        melhora.reset();
    };
    // A proof that has ended: its stations taken, or its count raised or taken with the
    // shares rounded down; no more are looked for when it found stations it could not
    // prove fewer than the best, or failed.
    auto tomarProva = [&] {
        if (!prova.sat) return;
        const auto saida = prova.sat->saida();
        if (!saida) return;
        const PostosSat& sat = prova.sat->sat();
        switch (*saida) {
        case PostosSat::Saida::achou:
            if (aceitar(sat) || !prova.relaxada) {
                // Every count below it is beyond the solver or proven impossible.
                comSat = false;
                prova.sat.reset();
            } else {
                prova = {prova.alvo + 1};
            }
            break;
        case PostosSat::Saida::impossivel:
            semLugar(sat, prova.alvo);
            if (sat.exata()) {
                prova = {prova.alvo + 1};
            } else {
                prova = {prova.alvo, true};
                if (melhora && melhora->relaxada() && melhora->postos() == prova.alvo)
                    prova.sat = std::move(melhora);
            }
            break;
        default: // it failed
            comSat = false;
            prova.sat.reset();
            break;
        }
        comSat = comSat && prova.alvo < r.postos;
    };
    for (std::uint64_t orcamento = 1u << 12; !provado && !parou;
         orcamento = std::min(orcamento * 2, maxOrcamento)) {
        for (auto& b : buscas) {
            if (encerrada[b->reverso() ? 1 : 0]) continue;
            // A quick look along the first choices, then the whole search.
            for (int desvios = 0; desvios <= 2 && r.postos - 1 >= r.limiteInferior;) {
                const Desfecho d = b->procurar(r.postos - 1, b->nos() + orcamento / 16, desvios);
                if (d == Desfecho::achou) {
                    r.postos = static_cast<int>(b->solucao().size());
                    achada = b.get();
                    continue;
                }
                if (b->interrompida()) break;
                ++desvios;
            }
            if (b->interrompida()) {
                parou = true;
                break;
            }
            const std::uint64_t limite = b->nos() + orcamento;
            while (r.postos - 1 >= r.limiteInferior) {
                const Desfecho d = b->procurar(r.postos - 1, limite);
                if (d == Desfecho::achou) {
                    r.postos = static_cast<int>(b->solucao().size());
                    achada = b.get();
                    continue;
                }
                // A search that ran out having left a load undecided proves nothing: that
                // direction is given up, and the other goes on.
                if (d == Desfecho::esgotou) {
                    if (b->incerto())
                        encerrada[b->reverso() ? 1 : 0] = true;
                    else
                        provado = true;
                }
                if (b->interrompida()) parou = true;
                break;
            }
            if (r.postos <= r.limiteInferior) provado = true;
            if (provado || parou) {
                r.reverso = b->reverso();
                break;
            }
        }
        if (grupos && !provado && !parou) {
            tomarBloco();
            aprofundar(orcamento);
            provado = r.postos <= r.limiteInferior;
            if (!provado) proximoBloco();
        }
        if (comSat && !provado && !parou) {
            // The improvement and the proof taken when they have ended; the improvement
            // given up when the best has come down to it or the proof's count up, the
            // proof when the bound has passed its count.
            tomarMelhora();
            tomarProva();
            if (prova.alvo < r.limiteInferior) prova = {r.limiteInferior};
            // What the improvement looks for: one fewer than the best, rounded down where
            // that is the proof's count still rounded up.
            const int menos = r.postos - 1;
            const bool relaxar = menos == prova.alvo && !prova.relaxada;
            const bool util = menos > prova.alvo || relaxar;
            if (melhora && (!util || melhora->postos() != menos || melhora->relaxada() != relaxar))
                melhora.reset();
            provado = r.postos <= r.limiteInferior;
            // The improvement is told the stations that the groups, the classes and the pairs
            // of groups need in any assignment, counts the solver cannot see for itself; the
            // proof is not (with them it reached the bound later on the lines measured).
            if (!melhora && comMelhora && !provado && util)
                melhora = std::make_unique<PostosSatParalelo>(
                    linha, execucao, cargas, menos, relaxar,
                    relaxar ? std::vector<MinimoTipos>{} : grupos->minimos());
            comSat = comSat && prova.alvo < r.postos;
            if (comSat && !provado && !prova.sat)
                prova.sat = std::make_unique<PostosSatParalelo>(linha, execucao, cargas, prova.alvo,
                                                                prova.relaxada);
            if (!comSat) {
                melhora.reset();
                prova.sat.reset();
            }
        }
        if (encerrada[0] && encerrada[1]) {
            // Nothing left for this thread but to wait for the solver's.
            if ((!comSat && !bloco) || monitor.parar())
                parou = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // An improvement or a proof that ended while the last round went on still counts.
    if (!provado) {
        tomarMelhora();
        tomarProva();
        provado = r.postos <= r.limiteInferior;
    }
    melhora.reset();
    prova.sat.reset();
    bloco.reset();
    r.nos = buscas[0]->nos() + buscas[1]->nos();
    if (achada != nullptr) {
        gravarSolucao(*achada, execucao);
        r.melhorou = true;
    }
    if (provado) {
        r.limiteInferior = r.postos;
    } else {
        r.estado = EstadoExato::interrompido;
    }
    return r;
}

} // namespace korventa
