// Little-endian fields of the file formats, read and written byte by byte.
#pragma once

#include <cstdint>

namespace korventa {

inline std::uint16_t lerU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void gravarU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace korventa
