// A sweep of volumes: the line balanced at every volume of a range, V1, V1 + PASSO, ... up
// to V2, each as a run of its own (the program's seed, the same trials), so that a planner
// sees where one more unit of volume costs a station. Without the exact search the volumes
// run side by side on the threads asked for, each on one; with it one after another, each
// search on all of them within the memory budget, so that two searches never share it.
#pragma once

#include "balanceamento/registros.hpp"
#include "balanceamento/resolver_linha.hpp"
#include "linha/registros.hpp"
#include "nucleo/real48.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::balancear {

struct FaixaVolumes {
    std::uint16_t inicio = 1;
    std::uint16_t fim = 1;
    std::uint16_t passo = 1;
};

// "V1:V2" or "V1:V2:PASSO", V1 <= V2, each 1..65535; empty when it is, otherwise what is
// wrong, naming --volumes.
std::string lerFaixaVolumes(const std::string& valor, FaixaVolumes& faixa);

// The volumes of the range in order.
std::vector<std::uint16_t> volumesDaFaixa(const FaixaVolumes& faixa);

struct PontoVarredura {
    std::uint16_t volume = 0;
    // concluida, or volumeIncompativel when an operation exceeds 60 cycles at this volume
    // (nothing below holds then).
    ResultadoExecucao heuristica = ResultadoExecucao::concluida;
    std::string recusa; // the system's message when the volume is refused
    Real48 tempoCiclo;
    int postosHeuristica = 0; // the trials' stations
    int limiteInferior = 0;   // no assignment has fewer
    int postos = 0;           // the stations given: the exact search's when it ran
    bool otimo = false;       // `postos` is proven the fewest
    int operadores = 0;       // the workers of those stations
    std::uint16_t capacidade = 0;
    Real48 eficiencia, atrasoBalanceamento, indiceSuavidade;
};

struct Varredura {
    std::string_view nomeLinha; // UTF-8
    std::uint16_t tempoDisponivel = 0;
    std::uint16_t tentativas = 0;
    bool exato = false;
    std::vector<PontoVarredura> pontos;
};

// Told of each volume once it is balanced, one at a time, in the order they end.
using AvisoVolume = std::function<void(const PontoVarredura&)>;

// Balances `linha` (verified) at every volume of `faixa` with the rest of `parametros` and
// `pedido` (its threads: those of the sweep), into v.pontos. False when the exact search was
// asked for and does not take the line.
bool varrerVolumes(const LinhaMontagem& linha, const ParametrosBalanceamento& parametros,
                   const FaixaVolumes& faixa, const PedidoResolucao& pedido, Varredura& v,
                   const AvisoVolume& aviso = {});

} // namespace korventa::balancear
