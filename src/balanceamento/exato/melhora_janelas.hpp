#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/postos.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace korventa {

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
class MelhoraJanelas {
public:
    MelhoraJanelas(const LinhaMontagem& linha, ExecucaoBalanceamento& execucao, Parada& monitor,
                   const AjustesBusca& ajustes);
    // Round after round, until the bound is reached, the stop is asked for or the rounds
    // run out: the moves; each group of kinds placed anew among the other stations, when
    // the count has changed since it was last tried; windows of several widths from
    // shifted starts, searched from their start or their end in turn, with a node budget
    // that grows every few rounds, the moves again after each window shortened; then a stir
    // of short windows put into as many stations anew, which hands the next round's moves
    // other loads. True when the best sequence was shortened.
    bool melhorar(const CargasInteiras& cargas, int limiteInferior);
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
    bool aceitar(Postos postos);
    // The moves until none is left (or a bound on their number is reached), emptying
    // stations on the way. True when a station went.
    bool esvaziar();
    // Each group of kinds placed anew among the other stations (melhora_grupos). True when
    // a station went.
    bool porGrupos(const CargasInteiras& cargas, int limiteInferior);
    // Told the stations each time they are written into the run's best sequence.
    void avisarMelhora(std::function<void(const Postos&)> aviso) { aviso_ = std::move(aviso); }

private:
    // The operations of a station in an order the rules allow (the order given kept where
    // it can be), or false.
    bool ordenarPosto(std::vector<int>& ops) const;
    bool esvaziarPosto(Postos& postos, std::size_t s) const;
    bool concentrar();
    bool trocar();
    std::size_t destino(const Postos& postos, const std::vector<std::size_t>& estacao,
                        std::size_t s, std::size_t i, std::vector<int>& ordem,
                        std::vector<int>& resto,
                        std::size_t evitar = std::numeric_limits<std::size_t>::max()) const;
    // The stations an operation may be in: from its latest predecessor's to its earliest
    // successor's.
    std::pair<std::size_t, std::size_t> faixa(const std::vector<std::size_t>& estacao, int op,
                                              std::size_t numPostos) const;
    bool ejetar(Postos& postos, std::vector<std::size_t>& estacao, std::size_t s,
                std::size_t i) const;
    Real48 carga(const std::vector<int>& ops) const;
    std::vector<std::size_t> estacoes(const Postos& postos) const;
    std::vector<std::size_t> porCarga() const;
    // The stations into the run's best sequence, if fewer than it has.
    void registrar() {
        if (postos_.size() >= execucao_.numeroPostos) return;
        gravarPostos(postos_, execucao_);
        if (aviso_) aviso_(postos_);
    }

    const LinhaMontagem& linha_;
    ExecucaoBalanceamento& execucao_;
    Parada& monitor_;
    const AjustesBusca& ajustes_;
    // The windows' searches never search the fewest bins: on a few thousand nodes each, the
    // bins' search would take the time the windows are given for their loads.
    AjustesBusca ajustesJanela_;
    Postos postos_;
    Postos sucessores_; // by operation number
    std::unique_ptr<LinhaMontagem> sub_;
    std::unique_ptr<ExecucaoBalanceamento> subExecucao_;
    std::array<int, maxOperacoes + 1> numeroNaJanela_{};
    LimiteTipos tiposDaLinha_; // for the groups, prepared on their first use
    std::function<void(const Postos&)> aviso_;
    bool parou_ = false;
};

} // namespace korventa
