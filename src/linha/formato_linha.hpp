// The .LIN format, byte by byte: a 29-byte header, 38 filler bytes, then one 67-byte
// record per operation from byte 67.
#pragma once

#include "linha/registros.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace korventa {

inline constexpr std::size_t tamanhoCabecalhoLinha = 29;
inline constexpr std::size_t tamanhoOperacao = 67;
// The most a reader takes of a .LIN file: the header record, 225 operations, and one byte
// more to tell that records were left over.
inline constexpr std::size_t maximoImagemLinha = tamanhoOperacao * (maxOperacoes + 1) + 1;

void codificarCabecalhoLinha(const CabecalhoLinha& c, std::uint8_t* destino); // 29 bytes
CabecalhoLinha decodificarCabecalhoLinha(const std::uint8_t* origem);         // 29 bytes
void codificarOperacao(const Operacao& o, std::uint8_t* destino);             // 67 bytes
// A string length above its room is taken as the room and a count of predecessors above
// 15 as 15; every other byte is kept as stored, for the verification to judge.
Operacao decodificarOperacao(const std::uint8_t* origem); // 67 bytes

// The whole file image of operations 1..numOperacoes: 67 * (n + 1) bytes, zeros in the
// filler; a line of no operations is its 29-byte header alone.
std::vector<std::uint8_t> imagemLinha(const CabecalhoLinha& c, const TabelaOperacoes& ops,
                                      int numOperacoes);

// What a file image holds. A file shorter than the header holds no line; an incomplete
// trailing record is ignored, and records beyond the 225th are ignored.
struct ConteudoLinha {
    bool valido = false; // false: shorter than the header
    CabecalhoLinha cabecalho;
    int numOperacoes = 0;
    bool registrosIgnorados = false; // records beyond the 225th, or a partial last one
};
// Fills the slots 1..numOperacoes of `ops`; the other slots are left as they were.
ConteudoLinha lerImagemLinha(std::span<const std::uint8_t> imagem, TabelaOperacoes& ops);

// The bytes a saved line is written as: the line's .LIN image, with zeros in every byte that
// carries no meaning (the filler, string bytes past their length, predecessor entries past
// the count), so that a saved line holds only what the line says.
std::vector<std::uint8_t> imagemGravacao(const LinhaMontagem& linha);

} // namespace korventa
