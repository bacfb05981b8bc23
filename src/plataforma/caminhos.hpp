// Typed DOS paths on a POSIX file system: what the shared file code of the base class uses
// to find an existing file whatever the case of its name, and to match listing patterns.
#pragma once

#include <string>
#include <string_view>

#include "nucleo/texto.hpp"

namespace korventa::plataforma {

using korventa::iguaisSemCaixa;

// A typed path with '/' separators and without its drive letter: "C:\LINHAS\X.LIN" is
// "/LINHAS/X.LIN", "C:LINHAS\X.LIN" is "LINHAS/X.LIN".
std::string caminhoPosix(std::string_view digitado);

// A typed path as the path of the file it means: each component is the existing entry
// whose name matches it without case (an exact match first; among several, the first by
// byte order), or the component as given when none exists. "." and ".." stay as they are;
// a trailing separator is kept; "" stays "".
std::string resolverCaminho(std::string_view digitado);

// Whether a file name matches a DOS pattern: '*' any run of characters, '?' any one,
// letters without case. A pattern ending in ".*" also matches names without a dot
// ("*.*" matches every name).
bool casaPadrao(std::string_view nome, std::string_view padrao);

} // namespace korventa::plataforma
