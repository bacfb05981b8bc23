// KORVENTA.CAR: the job-position list on disk.
#pragma once

#include <cstdint>

namespace korventa {

struct Sistema;

inline constexpr const char* nomeArquivoCargos = "KORVENTA.CAR";
inline constexpr std::size_t tamanhoCabecalhoCargos = 29;
inline constexpr std::size_t tamanhoCargo = 48; // also the offset of entry 1

// Result codes of gravarCargos.
inline constexpr int gravacaoEfetuada = 0;
inline constexpr int gravacaoFalhou = 1;
inline constexpr int espacoInsuficiente = 2;

// Empties the 75 slots: code 0, no name.
void limparCargos(Sistema& s);
// Reads KORVENTA.CAR into the list; sets cargosDisponiveis.
void carregarCargos(Sistema& s);
// Writes entries 1..quantidade: 0 saved, 1 cannot be written, 2 not enough free space
// (tested before anything is written). On 1 and 2 the previous file is left as it was.
int gravarCargos(Sistema& s);
// Index 1..quantidade of the first entry with this code, 0 when none.
int procurarCargo(const Sistema& s, std::uint16_t codigo);

} // namespace korventa
