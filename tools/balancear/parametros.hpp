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
#include <vector>

namespace korventa::balancear {

// The value of the option at a[i], given as "--opcao=valor" or as the next argument (then
// i moves past it); `opcao` loses its "=valor". False when the value is missing.
bool valorDaOpcao(const std::vector<std::string>& a, std::size_t& i, std::string& opcao,
                  std::string& valor);

// A whole number 0..65535 written in decimal digits and nothing else.
bool lerNumero16(const std::string& s, std::uint16_t& v);

// KORVENTA.CNF of the current directory; the defaults when there is none, it cannot be
// read or it is cut short.
Configuracao lerConfiguracaoFerramenta(plataforma::Plataforma& p);

// A line's name as the tools give it (in the JSON, the CSV, the charts and the workbook alike):
// its file's name without the directory and the extension, in UTF-8 as the file system gives
// it, a byte that begins no UTF-8 sequence replaced by U+FFFD.
std::string nomeDaLinha(const std::string& arquivo);

ParametrosBalanceamento parametrosFerramenta(plataforma::Plataforma& p, std::uint16_t volume,
                                             std::optional<std::uint16_t> tempo,
                                             std::optional<std::uint16_t> tentativas);

} // namespace korventa::balancear
