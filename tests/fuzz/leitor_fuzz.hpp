// The fuzz targets' reader of their input: bytes, words, texts and values taken in turn,
// zeros once the input is used up, so that every input is a complete run.
#pragma once

#include "nucleo/real48.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace korventa::fuzz {

class Leitor {
public:
    explicit Leitor(std::span<const std::uint8_t> b) : b_(b) {}
    bool fim() const { return i_ >= b_.size(); }
    std::uint8_t byte() { return fim() ? 0 : b_[i_++]; }
    std::uint16_t palavra() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    std::span<const std::uint8_t> bytes(std::size_t n) {
        n = std::min(n, b_.size() - i_);
        const auto r = b_.subspan(i_, n);
        i_ += n;
        return r;
    }
    // A text of up to 99 bytes, its length first.
    std::string texto() {
        const auto r = bytes(byte() % 100);
        return std::string(r.begin(), r.end());
    }
    // A Real48 whose exponent keeps it to a value that prints in a sane length.
    Real48 real() {
        std::array<std::uint8_t, 6> r{};
        for (auto& b : r) b = byte();
        r[0] = static_cast<std::uint8_t>(r[0] % 170);
        return Real48::deBytes(r);
    }

private:
    std::span<const std::uint8_t> b_;
    std::size_t i_ = 0;
};

} // namespace korventa::fuzz
