// The reverse question of a balancing: given at most M stations, the shortest cycle time at
// which the line fits them, under the same station rules as every balancing (one class and
// one zone a station, the alternative zone, at most one operation shared by several
// workers a station, the load of shares within the cycle).
//
// The cycles tried are whole multiples of the times' own resolution: 1 when every time is
// whole, else a tenth, a hundredth or a thousandth, the coarsest that holds every time (a
// thousandth when none does). With no operation longer than the cycle a station's load is
// a sum of times, so the shortest cycle is on that grid; an operation longer than the cycle
// weighs only what is left after its other workers' full cycles, and the shortest cycle is
// then the grid's value at or just above it.
//
// Where the cycle moves, the workers of the long operations move with it: below the longest
// time an operation of time t takes ceil(t / c) workers and weighs t - (ceil(t / c) - 1) c,
// which grows as c falls until one more worker takes it. So the cycles split into pieces
// over which every operation keeps its workers; within a piece an assignment that fits a
// cycle fits every longer one, and the line fits in M stations from some cycle of the piece
// up, or nowhere in it. Across pieces it does not: one more worker may let a shorter cycle
// fit where a longer did not. The search therefore takes the piece of cycles at least the
// longest time first (no operation shared) by halves, then every piece below it from the
// highest down, each by halves once its longest cycle below the best fits; a piece whose
// longest cycle is proven not to fit is out whole. No cycle below 1/60 of the longest time
// is taken, which the balancing refuses.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/registros.hpp"
#include "balanceamento/resolver_linha.hpp"
#include "linha/registros.hpp"
#include "nucleo/real48.hpp"

#include <cstdint>
#include <optional>

namespace korventa {

// The threads, the exact search, its time limit (here of the whole search) and its budgets
// as for a balancing at a volume. With `exato` a cycle is taken as not fitting only when
// proven so: by the bounds, or by the exact search's proof of more than M stations at it.
struct PedidoCiclo : PedidoResolucao {
    int postos = 1; // M: the stations the line may take, 1..numOperacoes
    // The heuristic's trials at each cycle tried; with `exato`, at least
    // AjustesBusca::tentativasDoComeco, the exact search's start.
    std::uint16_t tentativas = 1000;
    // Cycles below the longest time, where that operation is shared by several workers, are
    // taken as the balancing takes them; false keeps to cycles that hold every operation in
    // one worker's cycle (the classic question, as the published data sets ask it).
    bool partilhar = true;
};

enum class EstadoCiclo : std::uint8_t {
    encontrado,    // the stations at tempoCiclo are in the run
    nenhum,        // no cycle was found at which the line fits in M stations
    linhaRecusada, // the line cannot be balanced (execucao.recusa says why)
};

struct ResolucaoCiclo {
    EstadoCiclo estado = EstadoCiclo::nenhum;
    // The shortest cycle found that fits: a cycle of the grid, or the answer's largest load
    // when that is shorter (a Real48 sum a hair above the grid's cycle below).
    Real48 tempoCiclo;
    int postos = 0; // stations of the answer, at most M
    // Every cycle of the grid below cicloMinimo (among those taken: see `partilhar`) was
    // proven not to fit; otimo when that reaches tempoCiclo. Without `exato` only the
    // bounds prove.
    Real48 cicloMinimo;
    bool otimo = false;
    // The search was stopped (time limit or `parada`) before it ended.
    bool interrompido = false;
    // A bound proved that no cycle fits (no M stations hold the line's classes and zones
    // even with every load free).
    bool impossivel = false;
    int ciclosTentados = 0; // cycles at which the line was balanced
    int denominador = 1;    // the grid: cycles are whole multiples of 1 / denominador
};

// Searches the cycle; on `encontrado` the run `execucao` holds the answer as a run at that
// cycle would (tempoCiclo, divisao, the best sequence, numeroPostos), for calcularResultado.
ResolucaoCiclo resolverCiclo(const LinhaMontagem& linha, const PedidoCiclo& pedido,
                             ExecucaoBalanceamento& execucao, Parada* parada = nullptr);

} // namespace korventa
