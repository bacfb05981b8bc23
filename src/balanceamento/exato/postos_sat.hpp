// Stations for a given count from a satisfiability solver, for the exact search on lines
// of several kinds of station, where loads that must fit closely across classes and zones
// leave the branch and bound little to cut.
//
// Each operation's station is a ladder of "in station k or earlier" variables, so that a
// precedence is one binary clause per station, strict between classes. A station takes
// one kind (class and zone); an operation goes only into stations of its class and of its
// zone or alternative zone; a kind is taken only by an operation of that zone with no
// predecessor in the station (the station's first); at most one operation with several
// workers; and the shares, rounded up to units of a grid of what surely fits a station,
// sum to at most the grid (a decision diagram per station). Each operation keeps to the
// stations that the shares of its predecessors and of its successors leave it, and, on the
// line where "impossible" proves, those that the kinds of station they need leave it
// (limite_tipos).
//
// Rounding up keeps every assignment found valid, and the caller still checks the
// stations under the run's own sums. "Impossible" then proves nothing for the line, since
// the rounding takes a little room away; but shares that are whole numbers of a unit, of
// which the cycle holds at most the grid, are taken as they are, and then it does.
//
// Rounded down instead (the relaxation), every assignment of the line is one of the
// model's, so that "impossible" proves; a station found whose shares hold more than any
// station can is forbidden (its heaviest operations that together do), and the solver
// goes on, so that the stations it gives hold no more than that.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/problema_postos.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/postos.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace korventa {

class PostosSat {
public:
    // Operations 1..numOperacoes of the run, into at most `postos` stations; with
    // `relaxada`, the shares rounded down. `minimos`, stations that every assignment has of
    // some kinds (limite_tipos, kinds numbered as tiposDasOperacoes gives them), are
    // required of the model's too: a count the solver cannot see for itself. The grid and
    // the solutions a call tries come from `ajustes`.
    PostosSat(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
              const CargasInteiras& cargas, int postos, Parada& monitor, bool relaxada = false,
              const std::vector<MinimoTipos>& minimos = {}, const AjustesBusca& ajustes = {});
    PostosSat(const ProblemaPostos& problema, int postos, Parada& monitor, bool relaxada = false,
              const std::vector<MinimoTipos>& minimos = {}, const AjustesBusca& ajustes = {});
    ~PostosSat();
    PostosSat(const PostosSat&) = delete;
    PostosSat& operator=(const PostosSat&) = delete;

    enum class Saida : std::uint8_t {
        achou,      // stations found: postos()
        impossivel, // none under the rounded shares
        esgotou,    // the conflicts given ran out; a later call resumes
        parou,      // the monitor stopped it
        falhou,     // the search could not go on (out of memory, no thread to be had)
    };
    // Resumes the solver for at most so many conflicts. Gives falhou only for a model left
    // unbuilt (excedeu()); a failure of the solver (std::bad_alloc) reaches the caller.
    Saida procurar(int conflitos);
    // The stations found, in line order, each its operations by number in no set order.
    Postos postos() const;
    // The shares were taken as they are, or rounded down: "impossible" proves that no
    // assignment has so few stations.
    bool exata() const;
    // Stations found and forbidden because they hold too much, in all.
    int cortes() const;
    // About the bytes that the model and its solver hold (its clauses, given and learnt;
    // not what the solver's simplifications hold for a while): refreshed by the searching
    // thread as it learns clauses, and safe to ask from any thread at any time.
    std::size_t memoriaEstimada() const;
    // A model that would pass its share of the memory limit (the settings' memoriaMiB over
    // partesSolver, over fatorSolver) is built again on a grid as much coarser; excedeu():
    // not even the coarsest (gradeMinimaSat) fits, and it was left unbuilt; about how much
    // it would have taken whole.
    bool excedeu() const;
    std::size_t memoriaPrevista() const;
    // The grid it was built on: the settings' own, or coarser to fit its memory.
    std::int64_t grade() const;

    // Whether the model's "impossible" proves that no assignment has so few stations, for
    // these shares: when they are rounded down, or taken as they are.
    static bool provaImpossivel(const CargasInteiras& cargas, bool relaxada,
                                const AjustesBusca& ajustes = {});

private:
    void construir(const ProblemaPostos& problema, int postos, Parada& monitor, bool relaxada,
                   const std::vector<MinimoTipos>& minimos, const AjustesBusca& ajustes);

    struct Modelo;
    std::unique_ptr<Modelo> m_;
};

} // namespace korventa
