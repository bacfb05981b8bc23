// A first start: the samples an installation keeps (job positions, lines, default
// settings) and a working directory made of them.
#pragma once

#include "plataforma/plataforma.hpp"

#include <iosfwd>
#include <string>

namespace korventa {

// Where the installation keeps its samples (<data directory>/amostras); "" when it has none.
std::string diretorioAmostras();

// For a directory with no job-position file, where the samples are and how to use them;
// "" when the current directory has one, or when there are no samples to name.
std::string avisoPrimeiroInicio(plataforma::Plataforma& p);

// Copies every sample into `destino` (created when missing), each only when absent there,
// so that what the user saved is kept; each file copied is named on `saida`. The exit
// code: 0, or 1 with the reason on `erros`.
int prepararExemplo(plataforma::Plataforma& p, const std::string& destino, std::ostream& saida,
                    std::ostream& erros);

} // namespace korventa
