// KORVENTA.CAR: the job-position list on disk.
#pragma once

#include "nucleo/gravacao.hpp"

#include <cstddef>
#include <cstdint>

namespace korventa {

struct Sistema;

inline constexpr const char* nomeArquivoCargos = "KORVENTA.CAR";
inline constexpr std::size_t tamanhoCabecalhoCargos = 29;
inline constexpr std::size_t tamanhoCargo = 48; // also the offset of entry 1

// Empties the 75 slots: code 0, no name.
void limparCargos(Sistema& s);
// Reads KORVENTA.CAR into the list; sets cargosDisponiveis.
void carregarCargos(Sistema& s);
// Writes entries 1..quantidade. Free space is tested before anything is written; when
// the list is not saved the previous file is left as it was.
ResultadoGravacao gravarCargos(Sistema& s);
// Index 1..quantidade of the first entry with this code, 0 when none.
int procurarCargo(const Sistema& s, std::uint16_t codigo);

} // namespace korventa
