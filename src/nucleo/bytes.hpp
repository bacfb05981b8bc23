// Little-endian fields of the file formats, read and written byte by byte.
#pragma once

#include <cstdint>

namespace korventa {

inline std::uint16_t lerU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t lerI16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(lerU16(p));
}
inline std::uint32_t lerU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void gravarU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void gravarI16(std::uint8_t* p, std::int16_t v) {
    gravarU16(p, static_cast<std::uint16_t>(v));
}
inline void gravarU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace korventa
