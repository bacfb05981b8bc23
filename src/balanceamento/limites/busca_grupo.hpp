// The fewest stations of one group of kinds, searched.
//
// The stations of a group of kinds (see LimiteTipos) hold only the group's operations,
// and no other station holds them; so the fewest stations each group needs on its own,
// summed, bound the line. On its own, a group's operations keep from the line only how
// they follow one another: an operation after another of the group is in the same station
// or a later one, and in a later one when an operation of another group lies between them
// (that operation's station comes between theirs). The search here finds that fewest
// number, or, stopped by its budget, the most it has proven.
//
// The same search places a group's operations among the other stations of an assignment
// (the gaps between them, 0 before the first, M after the last of M): each operation
// within the gaps its predecessors and successors outside the group leave it, a station
// in the earliest gap its operations allow, never before the station ahead of it. There
// the loads are taken to fit whatever their order (see CargasInteiras), so that the
// stations found are stations of the line.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/conjunto.hpp"
#include "balanceamento/parada.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korventa {

class BuscaGrupo;

// The bytes that the memos of several group searches share: a search with no room for one
// more state forgets its own, then, if that is not room enough, every search's. Outlives
// the searches that share it.
class MemoriaGrupos {
public:
    explicit MemoriaGrupos(std::size_t bytes) : limite_(bytes) {}
    MemoriaGrupos(const MemoriaGrupos&) = delete;
    MemoriaGrupos& operator=(const MemoriaGrupos&) = delete;
    std::size_t limite() const { return limite_; }
    std::size_t usada() const { return usada_; }

private:
    friend class BuscaGrupo;
    bool cabe(std::size_t bytes) const { return usada_ + bytes <= limite_; }
    void esquecerTodas();

    std::size_t limite_;
    std::size_t usada_ = 0;
    std::vector<BuscaGrupo*> buscas_;
};

class BuscaGrupo {
    // A state of the search: the operations in stations, and the gap of the last station.
    struct Chave {
        Conjunto atribuidas;
        int lacuna;
        bool operator==(const Chave&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Chave& c) const;
    };

public:
    // The group's operations, numbered 0..n-1 so that every predecessor comes first. A
    // station's kind is the `tipo1` (the kind of its own zone) of an operation of it that
    // nothing of the station precedes; an operation goes into stations of its tipo1 or
    // tipo2.
    struct Operacao {
        int tipo1 = 0;
        int tipo2 = 0;
        std::int64_t peso = 0;
        bool multipla = false;
        Conjunto antes{};    // the group's operations before it, transitively
        Conjunto estritas{}; // those of them that must be in an earlier station
        int primeiraLacuna = 0;
        int ultimaLacuna = std::numeric_limits<int>::max();
    };
    struct Posto {
        Conjunto operacoes{};
        int tipo = 0;
        int lacuna = 0;
    };

    // What one state remembered takes at most: its entry in the table (link, key, count,
    // hash), the allocator's header and up to two buckets.
    static constexpr std::size_t bytesPorEstado =
        sizeof(void*) + sizeof(std::pair<const Chave, int>) + sizeof(std::size_t) + sizeof(void*) +
        2 * sizeof(void*);
    // The bytes of so many states: the memory budget that remembers as many.
    static constexpr std::size_t memoriaDe(std::size_t estados) { return estados * bytesPorEstado; }

    // A load of several operations holds at most `capacidade`; one operation alone is a
    // station whatever its share. The memo lives within `memoria` bytes of its own, or
    // within those it shares with other searches.
    BuscaGrupo(std::vector<Operacao> operacoes, std::int64_t capacidade,
               std::size_t memoria = memoriaDe(AjustesBusca{}.maxFalhasGrupo));
    BuscaGrupo(std::vector<Operacao> operacoes, std::int64_t capacidade, MemoriaGrupos& memoria);
    ~BuscaGrupo();
    BuscaGrupo(const BuscaGrupo&) = delete;
    BuscaGrupo& operator=(const BuscaGrupo&) = delete;

    // The fewest stations, searched from `desde` (a number already known not to be too
    // few) up to `ate`, for at most `passos` steps (loads extended); the count of steps
    // taken is added to `gastos`. Stopped by the budget, or with no assignment of `ate`
    // stations, it gives the most it proved; achou() tells whether it found one.
    // What it remembers of the assignments that did not finish (as far as its memory
    // holds them) stays for the next call, which may resume the search with more steps from the
    // most this one proved.
    int minimo(int desde, std::uint64_t passos, std::uint64_t& gastos,
               int ate = std::numeric_limits<int>::max());
    // Asked every few thousand steps (none: never): a stop ends the search as its budget
    // would. `parada` must outlive the calls to minimo that follow.
    void pararQuando(Parada* parada) { parada_ = parada; }
    bool achou() const { return achou_; }
    // The stations found, in their order.
    const std::vector<Posto>& solucao() const { return solucao_; }
    // What the memo takes now, at bytesPorEstado a state.
    std::size_t memoriaUsada() const { return falhas_.size() * bytesPorEstado; }

private:
    friend class MemoriaGrupos;
    void preparar(); // what the constructors share
    // Not finished from `chave` with `restam` stations, remembered within the memory.
    void lembrar(const Chave& chave, int restam);
    void esquecer();
    bool cabe(const Conjunto& atribuidas, int restam, int lacuna);
    // The stations what is not in `atribuidas` needs at least along the precedences: the
    // most operations on a path along which each is in a later station than the one
    // before, and class by class, the same within the class or what cabe found it needs.
    int cadeia(const Conjunto& atribuidas) const;
    // The load so far: its shares, whether it has an operation with several workers, its
    // gap (the latest its operations' first gaps and the gap before allow) and the earliest
    // of its operations' last gaps.
    struct Carga {
        Conjunto s{};
        std::int64_t peso = 0;
        bool multipla = false;
        int lacuna = 0;
        int prazo = std::numeric_limits<int>::max();
    };
    bool carregar(const Conjunto& atribuidas, int restam, int tipo, Carga& carga, int de);

    int n_ = 0;
    std::int64_t capacidade_ = 1;
    std::vector<Operacao> ops_;
    std::vector<int> tipos_;        // the kinds the group's stations may have
    std::vector<bool> pura_;        // no operation of another zone may join its zone's stations
    std::vector<int> classeDoTipo_; // by index in tipos_: kinds joined by operations
    int numClasses_ = 0;
    std::vector<int> classe_;         // of each operation
    std::vector<Conjunto> separadas_; // of those before it, the ones it cannot share a station with
    // Scratch of cabe, by class: the stations it needs at least, its shares and operations
    // with several workers.
    std::vector<std::int64_t> porClasse_, pesoClasse_;
    std::vector<int> multiplasClasse_;
    std::vector<int> indiceTipo_; // of its tipo1 in tipos_
    std::vector<std::int64_t> pesoFixo_;
    std::vector<int> multiplasFixas_;
    Conjunto todas_{};
    std::uint64_t passos_ = 0, limite_ = 0;
    bool esgotado_ = false;
    bool achou_ = false;
    std::vector<Posto> caminho_, solucao_;
    Parada* parada_ = nullptr;
    std::unique_ptr<MemoriaGrupos> propria_; // when the memory is not shared
    MemoriaGrupos* memoria_;
    std::unordered_map<Chave, int, Hash> falhas_; // not finished with so many stations
};

} // namespace korventa
