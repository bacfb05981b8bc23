// The operations as the satisfiability model (postos_sat) takes them: a run's line, or a
// block of one or two groups of kinds (limite_tipos) alone.
#pragma once

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/limites/limite_grupos.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <vector>

namespace korventa {

// The operations numbered 1..n: each its kinds and class (tipos, by number less one), its
// share (cargas, by number) and its predecessors, each with whether it must be in an
// earlier station (predecessors of another class, or with an operation left out of the
// problem between them).
struct ProblemaPostos {
    struct Precedencia {
        int op = 0;
        bool estrita = false;
    };
    std::vector<LimiteTipos::Operacao> tipos;
    std::vector<std::vector<Precedencia>> pred; // by number, 0 unused
    CargasInteiras cargas;
    // Where known (by number, 0 unused; otherwise empty): the stations that an operation
    // and everything before it need at least, and the same with everything after it.
    std::vector<int> postosAte, postosDesde;
};

// A run's operations 1..numOperacoes with the line's own precedences; with `janelas`, also
// the stations before and after each as the kinds' bound (limite_tipos) counts them. The
// model's line constructors ask for the windows only where its "impossible" proves
// (PostosSat::provaImpossivel): rounded up, the windows change the solver's path and
// nothing else.
ProblemaPostos problemaDaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                               const CargasInteiras& cargas, bool janelas);

// The operations of a block of the line (limite_tipos) alone, with the run's shares: the
// stations of any assignment of the line that hold them are an assignment of the block, so
// that "impossible" for so many stations, rounded down, proves that the line has more.
ProblemaPostos problemaDoBloco(const LimiteTipos& tipos, const Conjunto& bloco,
                               const CargasInteiras& cargas);

} // namespace korventa
