// The printer's stream as every command of korventa-impressao takes it: read whole from
// its file, what the printer would not take said on standard error, and the tool's exit
// codes.
#pragma once

#include "impressao/interpretador.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace korventa::impressao {

inline constexpr int codigoComFalhas = 1;   // done, but the stream has faults
inline constexpr int codigoUso = 2;         // wrong arguments
inline constexpr int codigoNaoGravada = 3;  // an output cannot be written
inline constexpr int codigoIlegivel = 4;    // the input cannot be read
inline constexpr int codigoNaoImpresso = 5; // the print service or queue refused or is missing

// A report page is some 70 KB of stream; this is hundreds of pages.
inline constexpr std::size_t maximoEntrada = 32 * 1024 * 1024;

// The stream of `entrada`, at most maximoEntrada bytes; false, said on standard error, when
// it cannot be read or is larger.
bool lerFluxo(const std::string& entrada, std::string& bytes);

inline std::span<const std::uint8_t> comoBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// What the printer would not take, each with its offset in the stream, on standard error;
// true when there was any.
bool dizerDiagnosticos(const std::string& nome, const Impressao& imp);

} // namespace korventa::impressao
