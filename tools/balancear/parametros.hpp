// The balancing parameters as the batch tools take them: the volume from the command line;
// the available time and the trials from the command line, else from KORVENTA.CNF in the
// current directory (matched without regard to case, as the program matches it), else
// 480 and 10.
#pragma once

#include "balanceamento/registros.hpp"
#include "config/registros.hpp"
#include "plataforma/plataforma.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace korventa::balancear {

// A whole number 0..65535 written in decimal digits and nothing else.
bool lerNumero16(const std::string& s, std::uint16_t& v);

// KORVENTA.CNF of the current directory; the defaults when there is none, it cannot be
// read or it is cut short.
Configuracao lerConfiguracaoFerramenta(plataforma::Plataforma& p);

ParametrosBalanceamento parametrosFerramenta(plataforma::Plataforma& p, std::uint16_t volume,
                                             std::optional<std::uint16_t> tempo,
                                             std::optional<std::uint16_t> tentativas);

} // namespace korventa::balancear
