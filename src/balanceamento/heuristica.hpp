// The balancing heuristic.
//
// A run computes the cycle time (available time over volume), splits the operations longer
// than a cycle among several workers, seeds the generator with 3116 and builds `tentativas`
// complete assignments of the operations to stations (trials), drawing each operation at
// random among those that may go next. It keeps the trial with the fewest stations and,
// among equals, the first whose largest load over the stations before the last is
// smallest. The same line and parameters always give the same stations.
//
// The run needs no screen: the caller hears of every trial through a monitor, which also
// answers whether to stop, and shows the messages itself from the result code.
#pragma once

#include "balanceamento/parada.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <cassert>
#include <cstdint>
#include <string_view>

namespace korventa {

inline constexpr std::uint32_t sementeBalanceamento = 3116;

// The program's random generator: s := s * 134775813 + 1 modulo 2^32, and a draw answers
// (s div 65536) mod n. Only the balancing draws from it.
class GeradorAleatorio {
public:
    void semear(std::uint32_t semente) { estado_ = semente; }
    std::uint32_t estado() const { return estado_; }
    // 0..n-1; n >= 1.
    std::uint32_t sortear(std::uint32_t n) {
        assert(n >= 1);
        estado_ = estado_ * 134775813u + 1u;
        return (estado_ >> 16) % n;
    }
    // The state `passos` draws on, reached in a few dozen steps whatever their number: a
    // draw is the affine map s -> a s + c, and the map of 2^k draws is that of 2^(k-1)
    // applied twice.
    void avancar(std::uint64_t passos) {
        std::uint32_t a = 134775813u, c = 1u; // the map of 2^k draws
        std::uint32_t am = 1u, cm = 0u;       // the map of the draws taken so far
        for (; passos != 0; passos >>= 1) {
            if (passos & 1u) {
                am = a * am;
                cm = a * cm + c;
            }
            c = (a + 1u) * c;
            a = a * a;
        }
        estado_ = am * estado_ + cm;
    }

private:
    std::uint32_t estado_ = 0;
};

// One worker when the time fits the cycle; otherwise k workers, k the smallest whole number
// with k cycles >= the time, and the last worker's share rounded to 3 decimals.
DivisaoOperacao dividirOperacao(Real48 tempo, Real48 tempoCiclo);

// Whether the line can be balanced at all: at most 225 operations, each with at most 15
// predecessors and a time above 0, and precedences that can all be satisfied (no cycle, no
// predecessor outside 1..numOperacoes). The editor's verification guarantees all of it; a
// line read from a file without verification may not. False with the reason and the text
// for the message field.
bool verificarBalanceavel(const LinhaMontagem& linha, RecusaLinha& recusa);

// Told after every trial, in order.
struct ProgressoBalanceamento {
    std::uint16_t tentativa = 0;  // trials finished so far, this one included
    std::uint16_t tentativas = 0; // trials of the run
    // False when the trial was given up because it could no longer be kept (a run that
    // allows it, OpcoesExecucao::cortar): its stations and load are then unknown (0).
    bool completa = true;
    std::uint8_t postosTentativa = 0;
    Real48 maiorCargaTentativa;
    bool mantida = false;          // this trial is now the best
    std::uint8_t melhorPostos = 0; // stations of the best trial so far
    // This trial's assignments; none (null) when it was given up or the trials run on
    // several threads.
    const SequenciaPostos* sequencia = nullptr;
};

// What the caller of a run implements. Once the parameters and the line are accepted the
// run says it starts (the screen shows message 7); after every trial it reports its
// progress, then asks whether to stop (the screen answers with F10, taking one pending key).
class MonitorBalanceamento : public Parada {
public:
    virtual void iniciada(std::uint16_t /*tentativas*/) {}
    virtual void tentativaConcluida(const ProgressoBalanceamento&) {}
    bool parar() override { return false; }

protected:
    ~MonitorBalanceamento() = default;
};

// A monitor that never stops a run, for the batch tools.
class MonitorSilencioso final : public MonitorBalanceamento {};

enum class ResultadoExecucao : std::uint8_t {
    concluida,           // the best trial is in the best sequence buffer
    parametrosRecusados, // volume or trials 0: message 6
    linhaInvalida,       // the line cannot be balanced: recusa says why
    volumeIncompativel,  // an operation longer than 60 cycles: message 15
    abortada,            // stopped after a trial: message 5
};

// How a run goes through its trials. Whatever the choice, the stations kept are the same:
// trial k starts from the generator's state after (k - 1) x numOperacoes draws, which a
// thread reaches by a jump, and the trials are compared by stations, largest load and
// trial number, so that the earliest of equal trials wins as it does one after another.
struct OpcoesExecucao {
    // Threads for the trials: 1 runs them on the caller's thread, 0 one per hardware
    // thread. The monitor is always told on the caller's thread, in trial order.
    unsigned nucleos = 1;
    // A trial that can no longer be kept may stop early: once the stations it must still
    // open show it ending with more stations than a finished trial, or as many with a
    // largest load at least as large (strictly larger when that trial comes after it).
    bool cortar = false;
};

// The threads `nucleos` stands for (0: every hardware thread), at least 1.
unsigned nucleosEfetivos(unsigned nucleos);

// Runs a balancing of operations 1..numOperacoes of the line. A run on the caller's thread
// takes nothing from the heap (its working state is fixed arrays set up once per run); the
// monitor is asked once after every trial, and a stop takes effect at once.
ResultadoExecucao executarBalanceamento(const LinhaMontagem& linha,
                                        const ParametrosBalanceamento& parametros,
                                        ExecucaoBalanceamento& execucao,
                                        MonitorBalanceamento& monitor,
                                        const OpcoesExecucao& opcoes = {});

// The same run at a cycle time given instead of the one the parameters derive, for the
// batch search of the shortest cycle that fits a number of stations; refused
// (parametrosRecusados) only with no trials.
ResultadoExecucao executarNoCiclo(const LinhaMontagem& linha, Real48 tempoCiclo,
                                  std::uint16_t tentativas, ExecucaoBalanceamento& execucao,
                                  MonitorBalanceamento& monitor, const OpcoesExecucao& opcoes = {});

// What the message field shows for a run that did not complete ("" when it completed).
std::string_view textoFalha(ResultadoExecucao r, const ExecucaoBalanceamento& execucao);

} // namespace korventa
