// The engine of the balancing trials, shared by the run on the caller's thread and the run
// on every core. Used only by the balancing itself.
//
// A trial keeps, in this order of definition, a pending list (operations not yet assigned;
// an assigned operation's place is taken by the last entry), the eligible list (pending
// operations with every predecessor assigned, in pending-list order) and the candidate
// list (eligible operations that may join the current station, in the same order). Each
// draw picks an entry of the candidate list by its position, so these orders decide the
// stations and must be kept exactly.
//
// Rebuilding the two lists after every assignment by scanning the pending list costs
// n^2 steps a trial. Here every list is a bit set over pending-list positions instead:
// reading a set in position order gives the list in its order, the i-th set bit is the
// i-th entry, and removing an operation moves one bit, the last position's, into its
// place. An operation joins the eligible set when its last predecessor is assigned.
//
// The candidate set is then the eligible set AND the sets of the station's class, of its
// zone as zone or alternative zone, of the single-worker operations when the station has
// a multiple one, AND the operations whose share still fits. Those sets are kept over
// positions the same way. For the fit: adding a larger share or load that is not negative
// never gives a smaller Real48 sum, so each share has a largest load that still takes it
// (encaixe.hpp), and the shares that fit a load are the smallest ones, up to a count found
// from a table guess and a step or two of exact comparisons. Each position holds its
// share's rank as a byte, and one comparison of 16 bytes gives 16 positions of the fit
// set. So no assignment scans the pending list, and every draw selects what the plain
// rebuilding of the lists would select.
#pragma once

#include "balanceamento/conjunto.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <array>
#include <cstdint>

namespace korventa {

// ---------------------------------------------------------------------------------------
// Successor lists of a run: for each operation d, the operations that name d among their
// predecessors, one entry per naming, in one block. Entries naming numbers outside
// 1..numOperacoes are left out (a checked line has none).

struct Sucessores {
    std::array<std::uint16_t, maxOperacoes + 2> inicio{}; // entries of d: inicio[d]..inicio[d+1]-1
    std::array<std::uint8_t, maxOperacoes * maxPrecedencias> entradas{};

    void construir(const LinhaMontagem& linha);
};

// When a trial may give up: once it can no longer become the kept trial. The reference is
// a finished trial (its stations and largest load) and whether it comes before the trial
// in progress, in which case an equal trial cannot replace it either.
struct CorteTentativa {
    int postos = postosIniciais + 1; // above any trial: never give up
    Real48 maiorCarga;
    bool empateCorta = true;
};

enum class FimTentativa : std::uint8_t {
    completa,   // every operation assigned
    cortada,    // given up: it would not be kept
    impossivel, // no operation can go next although some are unassigned
};

// The trials of one run. Everything lives in fixed arrays set up once per run; a trial
// copies its start state and takes nothing from the heap. A prepared engine may be copied:
// each copy runs its own trials.
class MotorTentativas {
public:
    void preparar(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao);
    // One trial into `sequencia`; impossivel only for a line that did not pass
    // verificarBalanceavel. With a cut, the trial stops when it closes a station and the
    // stations it must still open show that it ends worse than the reference; `postos`,
    // `maiorCarga` and `sequencia` then mean nothing.
    FimTentativa tentativa(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                           std::uint8_t& postos, Real48& maiorCarga);
    FimTentativa tentativa(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                           std::uint8_t& postos, Real48& maiorCarga, const CorteTentativa& corte);

private:
    static constexpr int semConjunto = -1;
    static constexpr int conjuntoVazio = 1; // a set that stays empty
    // Static sets of an operation: class, zone, alternative zone.
    static constexpr int conjuntosPorOperacao = 3;
    // Buckets of the load over 0..cycle, for the first guess of how many shares fit.
    static constexpr int numBaldes = 2048;

    template <bool rapido, bool comCorte>
    FimTentativa tentativaCom(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                              std::uint8_t& postos, Real48& maiorCarga,
                              const CorteTentativa& corte);
    FimTentativa tentativaComum(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                                std::uint8_t& postos, Real48& maiorCarga,
                                const CorteTentativa& corte);
    FimTentativa tentativaComumComCorte(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                                        std::uint8_t& postos, Real48& maiorCarga,
                                        const CorteTentativa& corte);
    FimTentativa tentativaRapida(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                                 std::uint8_t& postos, Real48& maiorCarga,
                                 const CorteTentativa& corte);
    FimTentativa tentativaRapidaComCorte(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                                         std::uint8_t& postos, Real48& maiorCarga,
                                         const CorteTentativa& corte);

    bool cabe(int op) const {
        return carga_ + cargaOp_[static_cast<std::size_t>(op)] <= tempoCiclo_;
    }
    [[gnu::always_inline]] Conjunto candidatos() const;
    [[gnu::always_inline]] Conjunto postosAbaixo(int k) const;
    [[gnu::always_inline]] void retirarPendente(int op, int p);
    // The fewest stations a trial that has just closed station `fechadas` and still has
    // `restante` (as a double) to assign can end with.
    int postosMinimos(int fechadas, double restante) const;
    std::int16_t novoConjunto();

    int n_ = 0;
    Real48 tempoCiclo_;
    // Whether the population-count instruction may be used.
    bool rapido_ = false;
    // The thresholds need shares that are not negative; with a negative one (not seen in
    // practice: a share is a time above 0 or a remainder rounded to 3 decimals) every
    // candidate is tested with the Real48 sum itself.
    bool porLimiares_ = true;
    // For the cut: the shares summed as doubles, and the most a station can hold (the
    // cycle, or a larger share alone), both as doubles.
    double cargaTotalAprox_ = 0;
    double capacidadeAprox_ = 0;

    // Per operation (index = operation number).
    std::array<Real48, maxOperacoes + 1> cargaOp_{};
    std::array<double, maxOperacoes + 1> cargaAproxOp_{};
    std::array<bool, maxOperacoes + 1> unico_{}; // operadores = 1
    std::array<std::uint8_t, maxOperacoes + 1> zonaOp_{};
    std::array<std::array<std::int16_t, conjuntosPorOperacao>, maxOperacoes + 1> conjuntosOp_{};
    std::array<std::uint8_t, maxOperacoes + 1> faltamInicio_{};
    Sucessores sucessores_;

    // The distinct shares in increasing order give the ranks. limiares_[k] (k = 1..n) is the
    // largest load that still takes the share of rank k - 1, limiares_[0] the largest
    // Real48 and limiares_[n + 1] = -1 (contarEncaixe). palpite_ holds, for each bucket of
    // the load as a double, how many shares fit its lowest load: where the exact count
    // starts looking.
    int numCargas_ = 0;
    std::array<Real48, maxOperacoes + 2> limiares_{};
    std::array<std::uint8_t, numBaldes> palpite_{};
    double escalaBalde_ = 0;

    // Sets over pending positions of every class, zone and alternative zone in use, of
    // the operations with a single worker (set 0) and an empty one (set 1).
    static constexpr int maxConjuntos = 2 + 3 * maxOperacoes;
    int numConjuntos_ = 2;
    std::array<std::int16_t, 256> conjZona_{};        // zone value -> set
    std::array<std::int16_t, 256> conjAlternativa_{}; // alternative-zone value -> set
    std::array<Conjunto, maxConjuntos> conjuntosInicio_{};
    Conjunto elegiveisInicio_ = Conjunto{};
    // Per position at the start: the operation, and its share's rank less 128 (so that
    // ranks compare as signed bytes, 16 at once).
    std::array<std::uint8_t, maxOperacoes> pendentesInicio_{};
    std::array<std::uint8_t, maxOperacoes + 1> posicaoInicio_{};
    alignas(16) std::array<std::int8_t, 256> postoInicio_{};

    // The trial in progress.
    std::array<std::uint8_t, maxOperacoes> pendentes_{};
    std::array<std::uint8_t, maxOperacoes + 1> posicao_{};
    alignas(16) std::array<std::int8_t, 256> postoPos_{};
    int numPendentes_ = 0;
    std::array<std::uint8_t, maxOperacoes + 1> faltam_{};
    std::array<Conjunto, maxConjuntos> conjuntos_{};
    Conjunto elegiveis_ = Conjunto{};
    Real48 carga_;
    double cargaAprox_ = 0;   // the load summed as doubles: near carga_, never used alone
    std::uint8_t zona_ = 255; // 255: the station is empty
    std::int16_t classe_ = semConjunto;
    std::int16_t conjZonaPosto_ = semConjunto;
    std::int16_t conjAlternativaPosto_ = semConjunto;
    bool multiplo_ = false;
};

} // namespace korventa
