// The exact search in one direction: a branch and bound over stations.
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
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/conjunto.hpp"
#include "balanceamento/exato/memoria.hpp"
#include "balanceamento/limites/empacotamento_exato.hpp"
#include "balanceamento/limites/limite_empacotamento.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/postos.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korventa {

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
    Conjunto dependentes;
    int cauda = 0;  // stations it and all that must follow it need at least
    int cabeca = 0; // stations it and all that must come before it need at least
    int numero = 0; // the operation's number in the line
    Real48 carga;
    Conjunto antes;               // everything that must come before it, in the search
    Conjunto pred, suc;           // in the direction of the search
    Conjunto predLinha, sucLinha; // in the line's own direction
    Conjunto dominantes;          // operations that may take its place in a load (Jackson)
    Conjunto dominantesIguais;    // those of them of the same share
};

struct PostoAchado {
    Conjunto operacoes;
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
          const CargasInteiras& cargas, bool reverso, Parada& monitor, const AjustesBusca& ajustes);
    // What a load whose Real48 sum was decided takes in memory, at most.
    static constexpr std::size_t bytesPorDecidida = 96;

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
    void definirMinimos(const LimiteTipos& tipos, const std::vector<int>& minimos);
    // The line's operations of a station in an order the rules allow: its first operation
    // (of the station's zone, no predecessor in the station) first, every operation after
    // its predecessors, and, where the Real48 sum decides, an order whose sum fits.
    std::vector<int> ordenar(const PostoAchado& p);

private:
    struct Estado {
        Conjunto s; // the load so far
        std::int64_t carga = 0;
        int ultima = -1; // the last operation added, by number in the search
        bool multipla = false;
        Conjunto livres;  // not assigned, not in the load, every predecessor assigned or in it
        Conjunto ancoras; // operations of the load that may be its first
        std::array<std::int64_t, numFuncoes> duais{};
        int multiplas = 0;
        // The lightest operation with one worker passed over on the way to this load, that
        // could have joined it: a maximal load made from here has no room for it.
        std::int64_t menorPulada = std::numeric_limits<std::int64_t>::max();
        Conjunto puladas; // the operations passed over that stay free
    };
    // What a (zone, class) asks of its loads.
    struct Pedido {
        int classe = 0;
        std::uint8_t zona = 0;
        Conjunto membros;
        std::int64_t minimo = 0; // the load below which the other stations cannot cope
        std::array<std::int64_t, maxOperacoes + 1> acima{}; // members' shares from i on
    };

    Desfecho buscar(const Conjunto& atribuidas, int k);
    Desfecho estender(const Conjunto& atribuidas, int k, const Pedido& pedido, const Estado& e);
    // A load made, as a node's list keeps it.
    struct Carga {
        Conjunto s;
        std::int64_t carga = 0;
        std::array<std::int64_t, numFuncoes> duais{};
        int multiplas = 0;
        int classe = 0;
        std::uint8_t zona = 0;
    };
    // A node lists its loads first, and tries the fullest first, when they are this few;
    // with more it tries them as they are made.
    // Loads of up to so many operations have every order of theirs tried.

    Desfecho abrir(const Conjunto& atribuidas, int k, const Estado& e, const Pedido& pedido);
    Desfecho descer(const Conjunto& atribuidas, int k, const Carga& c);
    bool dominada(const Estado& e) const;
    Conjunto livresDe(const Conjunto& atribuidas) const;
    bool cabeReal48(const Conjunto& s, std::uint8_t zona, std::vector<int>* ordem);
    bool ordemQueCabe(std::uint8_t zona, std::vector<int>& ordem, Real48 carga, Conjunto restantes,
                      int& passos, int maxPassos);
    bool ordemPorSubconjuntos(const Conjunto& s, std::uint8_t zona, std::vector<int>* ordem) const;
    int limiteClasse(const Restante& r) const;
    bool excedeEmpacotamento(const Conjunto& atribuidas, int restam) const;
    // The preparation, step by step: the operations in the search's order with their
    // bounds (giving the number of classes), the classes' sets and the patterns' choice,
    // the dominance between operations, and the kinds.
    std::size_t prepararTarefas(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                                const CargasInteiras& cargas, const std::vector<int>& ordem,
                                const std::vector<Conjunto>& pred, const std::vector<Conjunto>& suc,
                                const std::vector<Conjunto>& fecho);
    void prepararClasses(std::size_t numClasses);
    void prepararDominancia(const std::vector<Conjunto>& fecho);
    void prepararTipos(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                       const CargasInteiras& cargas);
    // The packing bound of an operation's share and those of a set, `peso` giving each.
    int empacotar(std::int64_t proprio, const Conjunto& conjunto,
                  const std::function<std::int64_t(int)>& peso) const;
    bool cabemJanelas(const Conjunto& atribuidas, int k, int restam, bool cabecas) const;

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
    const AjustesBusca& ajustes_;

    std::vector<Tarefa> t_;
    Conjunto universo_;
    Conjunto multiplas_;
    std::vector<Conjunto> porClasse_;
    Postos porPeso_; // per class, its operations from the heaviest
    std::array<Conjunto, 256> porZona_{}, porAlternativa_{};

    int alvo_ = 0;
    std::uint64_t limiteNos_ = 0;
    bool parar_ = false;
    bool interrompida_ = false;
    // Nodes with no station to spare try the patterns' bound too, where it is cheap: a
    // line of few distinct shares, whose simplex is small.
    bool padroes_ = false;
    // Per class, the fewest bins of what is left, remembered by multiset of shares: asked
    // where the other bounds leave no station to spare.
    mutable std::vector<EmpacotamentoExato> exatos_;
    mutable std::uint64_t passosExatos_ = 0, podasExatas_ = 0;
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
    std::unordered_map<Conjunto, bool, HashConjunto> decididas_;
};

// The assignment a search found, its stations in the line's order, each in an order the
// rules allow.
Postos postosDaBusca(Busca& busca);

} // namespace korventa
