// Real48: the 6-byte binary floating-point number of every time and ratio of the system.
//
// Bytes, least significant first: the biased exponent e (0 means the value 0), then the
// 39 fraction bits, the sign in the top bit of the last byte. For e != 0 the value is
// (-1)^sign * (1 + f / 2^39) * 2^(e - 129). Arithmetic rounds at a guard byte below the
// 40-bit significand, halves away from zero, exactly as the stored files and the
// balancing's comparisons of sums expect.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace korventa {

class Real48 {
public:
    using Bytes = std::array<std::uint8_t, 6>;

    constexpr Real48() = default; // 0

    static Real48 deBytes(const Bytes& bytes);
    static Real48 deBytes(const std::uint8_t* bytes); // 6 bytes
    Bytes bytes() const;

    // Always exact.
    static Real48 deInteiro(std::int32_t valor);
    static Real48 deNatural(std::uint32_t valor);

    bool zero() const;
    bool negativo() const;

    friend Real48 operator+(Real48 a, Real48 b);
    friend Real48 operator-(Real48 a, Real48 b);
    friend Real48 operator*(Real48 a, Real48 b);
    friend Real48 operator/(Real48 a, Real48 b); // 0 divisor: run-time error 200
    Real48 operator-() const;
    Real48& operator+=(Real48 b) { return *this = *this + b; }
    Real48& operator-=(Real48 b) { return *this = *this - b; }
    Real48& operator*=(Real48 b) { return *this = *this * b; }
    Real48& operator/=(Real48 b) { return *this = *this / b; }

    // Exact: sign, then exponent, then significand; every value with exponent 0 is 0.
    friend bool operator==(Real48 a, Real48 b);
    friend std::strong_ordering operator<=>(Real48 a, Real48 b);

    Real48 parteInteira() const;     // truncated toward zero
    Real48 parteFracionaria() const; // the value minus its integer part, with its sign
    std::int32_t truncar() const;    // out of range: run-time error 207
    std::int32_t arredondar() const; // halves away from zero; out of range: error 207

    // Fixed-point text rounded to `decimais` (0..10) places, a leading '-' for negative
    // values, no padding.
    std::string texto(int decimais) const;
    // Optional sign, digits, optional point and digits, optional exponent (E, optional
    // sign, digits): the nearest Real48. False, and `resultado` untouched, when the text
    // is not such a number or its value lies outside the format's range.
    static bool deTexto(std::string_view texto, Real48& resultado);

    // The value as a double (exact: every Real48 is a double), for tools and tests.
    double paraDouble() const;

private:
    // See real48.cpp for the representation.
    std::uint64_t m_ = 0;
};

} // namespace korventa
