// The portfolio's best-first search, for lines of one kind of station: partial assignments
// (the set of operations placed in the first k stations) kept by k, and in turn at every k
// the one with the least idle time extended by each maximal load its next station can
// take. A set reached again with no fewer stations is not kept again; a set whose shares
// left need, by the bin-packing bounds, more stations than the board's best less one allows
// is dropped. Where the depth-first search holds to the first choices of the first
// stations, this one moves along every depth at once and finds the full assignments a
// choice near the root spoils. Its states live within their share of the memory limit;
// a search that kept every state and every load and ran out proves the board's best.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/conjunto.hpp"
#include "balanceamento/exato/trabalhador.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

namespace korventa {

class BuscaMelhorPrimeiro final : public Trabalhador {
public:
    // `linha`, `cargas` and `parada` must outlive the worker. Lines of several kinds, of an
    // operation longer than the cycle, or of more operations than a set holds give a worker
    // ended from the start.
    BuscaMelhorPrimeiro(const LinhaMontagem& linha, const CargasInteiras& cargas, Parada& parada,
                        const AjustesBusca& ajustes, bool variosTipos);

    // Up to its budget of loads made, which doubles every step.
    void passo(Quadro& quadro) override;
    bool encerrado() const override { return encerrado_; }

    std::uint64_t expandidos() const { return expandidos_; }

private:
    struct Estado {
        Conjunto feitas;
        Conjunto posto; // the last station's operations
        std::int64_t peso = 0;
        int pai = -1;
        int postos = 0;
    };
    struct NaFila {
        std::int64_t peso = 0;
        int indice = 0;
        // The heaviest first; of equal weight the older.
        friend bool operator<(const NaFila& a, const NaFila& b) {
            return a.peso != b.peso ? a.peso < b.peso : a.indice > b.indice;
        }
    };

    // The state's next stations, each kept or dropped; false when the memory share is full.
    bool estender(int indice, Quadro& quadro);
    // Every maximal load from `livres` above operation `ultima` (in the search's order).
    void cargas(const Conjunto& feitas, Conjunto carga, std::int64_t peso, Conjunto livres,
                int ultima);
    // The fewest stations the operations outside `feitas` need, as far as is cheap to know,
    // against the stations the board still leaves them.
    bool cabe(const Conjunto& feitas, std::int64_t peso, int restam) const;
    void oferecer(int indice, const Conjunto& ultimo, Quadro& quadro);
    bool cabeNaCarga(std::int64_t carga, int op) const {
        return carga + peso_[static_cast<std::size_t>(op)] <= capacidade_;
    }

    Parada& parada_;
    const AjustesBusca& ajustes_;
    int n_ = 0;
    std::int64_t capacidade_ = 0;       // what a station certainly holds
    std::int64_t capacidadeLimite_ = 0; // the most it may hold, for the bounds
    std::int64_t total_ = 0;
    bool exato_ = false;
    std::vector<int> numero_;          // search number -> operation number
    std::vector<std::int64_t> peso_;   // by search number
    std::vector<Conjunto> pred_, suc_; // by search number
    Conjunto universo_;
    std::vector<Estado> estados_;
    std::vector<std::priority_queue<NaFila>> filas_;         // by stations used
    std::unordered_map<Conjunto, int, HashConjunto> vistos_; // the fewest stations seen
    std::vector<Conjunto> achadas_;                          // the loads of the state in hand
    std::size_t maxEstados_ = 0;
    std::size_t maxCargas_ = 0;
    std::uint64_t orcamento_ = 0;
    std::uint64_t expandidos_ = 0;
    std::uint64_t feitas_ = 0; // loads made, and states extended
    bool completa_ = true;     // every load of every state kept so far
    bool encerrado_ = false;
};

} // namespace korventa
