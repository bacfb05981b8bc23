// Fewer stations, one group of kinds at a time.
//
// The stations of a group of kinds (see limite_tipos) hold only its operations. Taken out
// of an assignment, its operations can be placed anew among the other stations, each in a
// gap between them that its predecessors and successors outside the group leave it; the
// search of limite_grupos finds such a placement in fewer stations where one exists within
// its budget, and the assignment is then shorter by as many.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/postos.hpp"

namespace korventa {

// `tipos`: the line's kinds, prepared by LimiteTipos::prepararDaLinha with the shares
// `cargas.peso`. `postos`: the stations of an assignment that keeps every station rule,
// each its operations (by number) in an order the rules allow; replaced by a shorter one,
// group by group, until no group gives fewer stations, the count reaches `limiteInferior`
// or the monitor stops it. Each group's search takes at most ajustes.passosPorGrupo steps.
// True when it was shortened.
bool melhorarPorGrupos(const LimiteTipos& tipos, const CargasInteiras& cargas, Postos& postos,
                       int limiteInferior, Parada& monitor, const AjustesBusca& ajustes = {});

} // namespace korventa
