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

// What start-up says of a file that held more entries than the list: the rest are not in
// the list, and so not in its next save either.
inline constexpr const char* avisoCargosExcedentes =
    "KORVENTA.CAR TEM MAIS DE 75 CARGOS: SO OS 75 PRIMEIROS FORAM LIDOS";

// Empties the 75 slots: code 0, no name.
void limparCargos(Sistema& s);
// Reads KORVENTA.CAR into the list; sets cargosDisponiveis, and `excedentes` when the
// file held more than 75 entries.
void carregarCargos(Sistema& s);
// Writes entries 1..quantidade. Free space is tested before anything is written; when
// the list is not saved the previous file is left as it was.
ResultadoGravacao gravarCargos(Sistema& s);
// Index 1..quantidade of the first entry with this code, 0 when none.
int procurarCargo(const Sistema& s, std::uint16_t codigo);

} // namespace korventa
