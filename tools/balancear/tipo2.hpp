// korventa-balancear --postos M: the reverse question, the shortest cycle time at which the
// line fits in at most M stations (resolverCiclo, src/balanceamento/resolver_ciclo.hpp),
// with those stations and their figures as for a balancing at that cycle, and the volume
// the cycle allows in the available time. The rules are the balancing's: below an
// operation's time it is shared by several workers (at most one such operation a station),
// so a shorter cycle may fit the M stations with more workers.
#pragma once

#include "balanceamento/registros.hpp"
#include "balanceamento/resolver_linha.hpp"
#include "balancear/saidas.hpp"
#include "linha/registros.hpp"
#include "plataforma/plataforma.hpp"

#include <cstdint>
#include <string>

namespace korventa::balancear {

struct PedidoTipo2 {
    std::string arquivo;
    std::uint16_t postos = 0; // M, checked against the line's operations here
    // The available time and the trials as for a balancing (the volume is not used).
    ParametrosBalanceamento parametros;
    // The trials were given on the command line; otherwise 1,000 at each cycle tried.
    bool tentativasDadas = false;
    // Threads, exact search, time limit and memory as for a balancing.
    PedidoResolucao resolucao;
    bool progresso = false;
    SaidasBalanceamento saidas;
};

inline constexpr const char* usoTipo2 =
    "     --postos M (em vez de --volume): o menor ciclo em que a linha cabe em ate M\n"
    "     postos (1 ao numero de operacoes), com os postos e o volume que o ciclo permite\n"
    "     em T; com --exato o ciclo e provado o menor (cicloMinimo, otimo). Abaixo do\n"
    "     tempo de uma operacao ela e dividida entre operadores, como no balanceamento\n"
    "     (uma por posto): o ciclo pode descer com mais operadores.\n";

// Balances the line read and verified; the exit code of the tool (0, 2 for M out of the
// line's range, 3 for no cycle or a volume the available time does not allow, 5 for an
// output not written) with the JSON on standard output.
int executarTipo2(plataforma::Plataforma& p, const PedidoTipo2& pedido, const LinhaMontagem& linha);

} // namespace korventa::balancear
