// KORVENTA.CNF and the settings screen.
#pragma once

#include "config/registros.hpp"
#include "nucleo/gravacao.hpp"

#include <array>
#include <cstdint>

namespace korventa {

struct Sistema;

inline constexpr const char* nomeArquivoConfiguracao = "KORVENTA.CNF";
inline constexpr std::size_t tamanhoConfiguracao = 7;

// The file image of a configuration, and back. A switch byte other than 0 counts as true.
std::array<std::uint8_t, tamanhoConfiguracao> codificarConfiguracao(const Configuracao& c);
Configuracao decodificarConfiguracao(const std::array<std::uint8_t, tamanhoConfiguracao>& b);

// Reads KORVENTA.CNF, or takes the defaults; sets configuracaoEncontrada.
void carregarConfiguracao(Sistema& s);
// Writes KORVENTA.CNF; when it is not saved the previous file is left as it was. (Seven
// bytes need no free-space test: a full disk fails the write, never the old file.)
ResultadoGravacao gravarConfiguracao(Sistema& s);
// Main-menu option 1: the settings screen. ESC keeps what was typed in memory; F1 saves.
void editarConfiguracao(Sistema& s);

} // namespace korventa
