// Files of the batch tools. They go through the platform, as the program's own do: a name
// is matched without regard to case, only an ordinary file is read (a FIFO or a device is
// refused at once instead of waited on), and an output is written as one new version,
// through a symbolic link into the file it names, or straight into a character device or
// a FIFO (so /dev/stdout works); a directory is refused.
#pragma once

#include "linha/registros.hpp"
#include "plataforma/plataforma.hpp"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

namespace korventa::ferramentas {

// What went wrong with a file, in the tools' words.
std::string descreverErroArquivo(int erro);

// The whole input file, at most `maximo` bytes; false, with the reason said on `erros`.
bool lerArquivo(plataforma::Plataforma& p, const std::string& nome, std::size_t maximo,
                std::string& conteudo, std::ostream& erros);

// The whole output file; false, with the reason said on `erros`. A failure leaves an old
// file as it was.
bool gravarArquivo(plataforma::Plataforma& p, const std::string& nome,
                   std::span<const std::uint8_t> bytes, std::ostream& erros);
bool gravarArquivo(plataforma::Plataforma& p, const std::string& nome, const std::string& texto,
                   std::ostream& erros);

// A .LIN file into `linha`; false, with the reason said on `erros`, when it holds no line.
// Records left over are ignored with a warning.
bool lerLinha(plataforma::Plataforma& p, const std::string& nome, LinhaMontagem& linha,
              std::ostream& erros);

} // namespace korventa::ferramentas
