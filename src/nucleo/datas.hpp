// The checks every date field makes: day, month and a two-digit year, each kept in a byte
// as typed or stored. The screens and the line's readable form use the same checks, so
// a date one of them takes is a date the others take.
#pragma once

#include <cstdint>

namespace korventa {

inline bool diaValido(std::uint8_t b) {
    return b >= 1 && b <= 31;
}

inline bool mesValido(std::uint8_t b) {
    return b >= 1 && b <= 12;
}

// Any two-digit year, 00..99: the year is the system date's modulo 100 and is kept as it is,
// so today's date is valid in any century and a date of the nineties reads as before.
inline bool anoValido(std::uint8_t b) {
    return b <= 99;
}

} // namespace korventa
