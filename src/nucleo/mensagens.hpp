// The 39 numbered user messages.
#pragma once

#include <string_view>

namespace korventa {

inline constexpr int numMensagens = 39;

// Message n (1..39) exactly as the program shows it, trailing blanks included; "" for any
// other n.
std::string_view mensagem(int n);

} // namespace korventa
