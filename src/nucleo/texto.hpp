// Small text helpers shared by the program and its tools.
#pragma once

#include <string>
#include <string_view>

namespace korventa {

// An ASCII letter in lower case; any other byte as it is (Ç and ç stay different).
constexpr char minusculaAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII letters compared without case; other bytes as they are.
constexpr bool iguaisSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (minusculaAscii(a[i]) != minusculaAscii(b[i])) return false;
    }
    return true;
}

// An operation number right-aligned in 3 characters, as the messages write it.
inline std::string numero3(int n) {
    std::string t = std::to_string(n);
    if (t.size() < 3) t.insert(0, 3 - t.size(), ' ');
    return t;
}

} // namespace korventa
