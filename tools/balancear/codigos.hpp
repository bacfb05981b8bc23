// korventa-balancear's exit codes, for every question it answers.
#pragma once

namespace korventa::balancear {

inline constexpr int codigoInconsistente = 1; // the line failed the verification
inline constexpr int codigoUso = 2;           // wrong arguments
inline constexpr int codigoRecusado = 3;      // the run refused the parameters
inline constexpr int codigoIlegivel = 4;      // the line file cannot be read
inline constexpr int codigoSaida = 5;         // an output could not be written

} // namespace korventa::balancear
