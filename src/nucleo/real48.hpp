// Real48: the 6-byte binary floating-point number of every time and ratio of the system.
//
// Bytes, least significant first: the biased exponent e (0 means the value 0), then the
// 39 fraction bits, the sign in the top bit of the last byte. For e != 0 the value is
// (-1)^sign * (1 + f / 2^39) * 2^(e - 129). Arithmetic rounds at a guard byte below the
// 40-bit significand, halves away from zero, exactly as the stored files and the
// balancing's comparisons of sums expect.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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

    bool zero() const { return m_ == 0; }
    bool negativo() const { return (m_ >> bitSinal) != 0; }

    friend Real48 operator+(Real48 a, Real48 b);
    friend Real48 operator-(Real48 a, Real48 b);
    friend Real48 operator*(Real48 a, Real48 b);
    friend Real48 operator/(Real48 a, Real48 b); // 0 divisor: run-time error 200
    Real48 operator-() const { return Real48(m_ == 0 ? 0 : m_ ^ sinal); }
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
    // The value as a whole number of thousandths, when it is the Real48 of one (every value
    // typed with at most three decimals is); false otherwise, for a negative value and beyond
    // 10^9.
    bool emMilesimos(std::int64_t& milesimos) const;

private:
    // m_ holds sign (bit 47), biased exponent (bits 46..39) and fraction (bits 38..0). The
    // value 0 is always m_ == 0, so equality is equality of m_, and the 47 bits below the
    // sign order magnitudes as plain integers (the leading 1 is implied, so a larger
    // exponent always means a larger magnitude).
    static constexpr int bitSinal = 47;
    static constexpr int bitsFracao = 39;
    static constexpr std::uint64_t sinal = std::uint64_t{1} << bitSinal;
    static constexpr std::uint64_t magnitude = sinal - 1;
    static constexpr std::uint64_t fracao = (std::uint64_t{1} << bitsFracao) - 1;
    static constexpr std::uint64_t implicito = std::uint64_t{1} << bitsFracao;

    explicit constexpr Real48(std::uint64_t m) : m_(m) {}

    int expoente() const { return static_cast<int>((m_ >> bitsFracao) & 0xFF); }
    // The 40-bit significand with its leading 1.
    std::uint64_t significando() const { return (m_ & fracao) | implicito; }
    // Ordered like the values: the magnitude, negated for negative values.
    std::int64_t chave() const {
        const auto mag = static_cast<std::int64_t>(m_ & magnitude);
        return negativo() ? -mag : mag;
    }

    // The result of sign, biased exponent and a 40-bit significand with its leading 1,
    // rounded already: an exponent above 255 ends the program (205), below 1 gives 0.
    static Real48 compor(std::uint64_t sinalBit, int e, std::uint64_t sig) {
        if (e > 255) [[unlikely]]
            estourar();
        if (e < 1) [[unlikely]]
            return Real48();
        return Real48(sinalBit | (static_cast<std::uint64_t>(e) << bitsFracao) | (sig & fracao));
    }
    // Rounds a 48-bit significand (40 bits and a guard byte, leading bit at 47) at the
    // guard byte, halves away from zero.
    static Real48 arredondarGuarda(std::uint64_t sinalBit, int e, std::uint64_t s48) {
        std::uint64_t sig = (s48 + 0x80) >> 8;
        if (sig >> 40) {
            sig >>= 1;
            ++e;
        }
        return compor(sinalBit, e, sig);
    }
    static Real48 somar(Real48 a, Real48 b);

    [[noreturn]] static void estourar(); // run-time error 205

    std::uint64_t m_ = 0;
};

// Addition and comparison sit here, inline: the balancing adds and compares millions of
// times per run.

inline Real48 Real48::somar(Real48 a, Real48 b) {
    if (a.m_ == 0) return b;
    if (b.m_ == 0) return a;
    // a gets the larger exponent; with equal exponents the order does not matter.
    if (b.expoente() > a.expoente()) std::swap(a, b);
    int e = a.expoente();
    const int diferenca = e - b.expoente();
    // 40 places or more apart a stays as it is, even at exactly 40, where b's leading bit
    // would just reach the top of a's guard byte.
    if (diferenca >= 40) return a;
    // Both significands with a guard byte below; b loses what falls out of its guard byte.
    const std::uint64_t sa = a.significando() << 8;
    const std::uint64_t sb = (b.significando() << 8) >> diferenca;
    std::uint64_t sinalBit = a.m_ & sinal;
    std::uint64_t s;
    if (((a.m_ ^ b.m_) & sinal) == 0) {
        s = sa + sb;
        if (s >> 48) {
            s >>= 1;
            ++e;
        }
    } else {
        if (sa >= sb) {
            s = sa - sb;
        } else {
            s = sb - sa;
            sinalBit = b.m_ & sinal;
        }
        if (s == 0) return Real48();
        const int deslocamento = std::countl_zero(s) - 16; // to bring the leading 1 to bit 47
        s <<= deslocamento;
        e -= deslocamento;
    }
    return arredondarGuarda(sinalBit, e, s);
}

inline Real48 operator+(Real48 a, Real48 b) {
    return Real48::somar(a, b);
}
inline Real48 operator-(Real48 a, Real48 b) {
    return Real48::somar(a, -b);
}

inline bool operator==(Real48 a, Real48 b) {
    return a.m_ == b.m_;
}
inline std::strong_ordering operator<=>(Real48 a, Real48 b) {
    return a.chave() <=> b.chave();
}

} // namespace korventa
