// The exact search's board: what its workers have found and proven, shared. The best
// stations (every offer is checked against the station rules before it is kept, and kept
// only when fewer), the bound proven (never above the best), where they came from, and the
// fewest stations of each group of kinds that the groups' searches have proven, for the
// searches to cut with. Safe to use from any thread; a worker that ends on a thread of its
// own says so with avisar(), which wakes the coordinator's esperar().
#pragma once

#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/postos.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace korventa {

class Quadro {
public:
    // The stations to improve on (valid under the rules) and the bound known of the line.
    Quadro(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao, Postos inicial,
           int limiteInferior);

    // Stations of the best so far, the bound proven, and whether they have met.
    int melhor() const;
    int limite() const;
    bool provado() const;
    Postos postos() const;
    // The best came from a worker rather than from the stations the board began with.
    bool melhorou() const;
    // The satisfiability solver gave the best or raised the bound.
    bool porSat() const;
    // The proof came from the search from the end of the line.
    bool reverso() const;

    // Stations found: put into orders the rules allow and kept when that succeeds and they
    // are fewer than the best. True when they were kept.
    bool oferecer(Postos postos, bool doSat = false);
    // No assignment has fewer than `postos` stations: the bound rises to it. It never passes
    // the best (a worker's bug otherwise).
    void elevarLimite(int postos, bool doSat = false);
    // The search showed the best cannot be bettered.
    void provar();
    // The search's direction when the board was proven or the search stopped.
    void marcarReverso(bool reverso);

    // The fewest stations of each group of kinds (of `tipos`, which must outlive the board),
    // as the groups' searches have proven them so far; versaoMinimos() changes with each.
    void publicarMinimos(const LimiteTipos& tipos, std::vector<int> minimos);
    int versaoMinimos() const;
    const LimiteTipos* tiposDosMinimos() const;
    std::vector<int> minimos() const;

    // Something changed on a worker's own thread: the count of such news goes up.
    void avisar();
    std::uint64_t avisos() const;
    // Waits until the count of news passes `visto`, or at most `espera`; the caller asks
    // its stop after.
    void esperar(std::uint64_t visto, std::chrono::milliseconds espera);

private:
    const LinhaMontagem& linha_;
    const ExecucaoBalanceamento& execucao_;
    mutable std::mutex mutex_;
    std::condition_variable mudou_;
    std::uint64_t avisos_ = 0;
    Postos postos_;
    int limite_ = 0;
    bool melhorou_ = false;
    bool porSat_ = false;
    bool reverso_ = false;
    const LimiteTipos* tipos_ = nullptr;
    std::vector<int> minimos_;
    int versaoMinimos_ = 0;
};

} // namespace korventa
