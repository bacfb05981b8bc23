// Table-driven cases print as their name, in a failure's message and in the test's name
// ctest lists. GoogleTest looks for PrintTo beside the case's type, so a test takes this
// one into the namespace of its cases with `using teste::PrintTo;`.
#pragma once

#include <ostream>

namespace korventa::teste {

template <typename Caso>
requires requires(std::ostream& os, const Caso& c) {
    os << c.nome;
}
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

} // namespace korventa::teste
