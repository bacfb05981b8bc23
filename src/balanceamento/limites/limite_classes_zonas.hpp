// The stations the operations need class by class, and zone by zone within each class:
// a station holds one class, at most one operation with several workers, and operations
// of its zone or of their alternative zone.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

namespace korventa {

struct LimiteClassesZonas {
    int classes = 0; // class by class, the best packing bound of its shares, summed
    int zonas = 0;   // the same, with the operations of each zone packed apart
};

// Both bounds for operations 1..numOperacoes of a run, with the shares as the bounds count
// them (cargas.pesoLimitado, the capacity cargas.capacidadeFolgada()).
LimiteClassesZonas limiteClassesZonas(const LinhaMontagem& linha,
                                      const ExecucaoBalanceamento& execucao,
                                      const CargasInteiras& cargas,
                                      const AjustesBusca& ajustes = {});

} // namespace korventa
