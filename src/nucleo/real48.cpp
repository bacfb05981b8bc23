// Real48 arithmetic, conversions and decimal text.
//
// Products and quotients are formed to 48 bits (the 40-bit significand and the guard
// byte) and the bits below are dropped. Rounding halves away from zero looks only at the
// first bit below the significand, which those 48 bits hold exactly, so keeping the lower
// bits as a sticky bit could never change a result: the dropped reading and the exact one
// give the same numbers, and the cheaper one is used.
#include "nucleo/real48.hpp"

#include "nucleo/fim.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace korventa {

namespace {

using U128 = unsigned __int128;

constexpr std::array<std::uint64_t, 11> potencias10 = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000};

// Decimal digits of n, most significant first ("0" for 0).
std::string digitosDe(U128 n) {
    char buffer[40];
    int i = 40;
    do {
        buffer[--i] = static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    } while (n != 0);
    return std::string(buffer + i, buffer + 40);
}

// A natural number of fixed room, just what the exact reading of decimal text needs.
// Reading keeps at most `maxDigitos` significant digits (and one more standing for the
// rest), and refuses or zeroes any value whose decimal exponent lies beyond +-40 before the
// big numbers are built; so the largest number is 10^(maxDigitos + 1 + 40) shifted left by
// 42 bits.
constexpr int maxDigitos = 800;
constexpr int maxLimbs = ((maxDigitos + 1 + 40) * 3322 / 1000 + 42) / 32 + 4;

class Natural {
public:
    explicit Natural(std::uint32_t v = 0) {
        p_[0] = v;
        n_ = v != 0 ? 1 : 0;
    }

    // this = this * m + soma.
    void multiplicarSomar(std::uint32_t m, std::uint32_t soma) {
        std::uint64_t transporte = soma;
        for (int i = 0; i < n_; ++i) {
            const std::uint64_t t = static_cast<std::uint64_t>(p_[i]) * m + transporte;
            p_[i] = static_cast<std::uint32_t>(t);
            transporte = t >> 32;
        }
        if (transporte != 0) p_[n_++] = static_cast<std::uint32_t>(transporte);
    }

    void multiplicarPotencia10(std::int64_t k) {
        for (; k >= 9; k -= 9) multiplicarSomar(1000000000u, 0);
        if (k > 0) multiplicarSomar(static_cast<std::uint32_t>(potencias10[k]), 0);
    }

    int bits() const {
        if (n_ == 0) return 0;
        return 32 * (n_ - 1) + std::bit_width(p_[n_ - 1]);
    }

    void deslocarEsquerda(int k) {
        if (n_ == 0 || k <= 0) return;
        const int limbs = k / 32;
        const int resto = k % 32;
        const int novo = n_ + limbs + 1;
        for (int i = novo - 1; i >= 0; --i) {
            const int origem = i - limbs;
            std::uint32_t v = 0;
            if (origem >= 0 && origem < n_) v = p_[origem] << resto;
            if (resto != 0 && origem - 1 >= 0 && origem - 1 < n_)
                v |= p_[origem - 1] >> (32 - resto);
            p_[i] = v;
        }
        n_ = novo;
        ajustar();
    }

    void deslocarDireitaUm() {
        for (int i = 0; i < n_; ++i) {
            p_[i] >>= 1;
            if (i + 1 < n_) p_[i] |= p_[i + 1] << 31;
        }
        ajustar();
    }

    friend bool operator>=(const Natural& a, const Natural& b) {
        if (a.n_ != b.n_) return a.n_ > b.n_;
        for (int i = a.n_ - 1; i >= 0; --i)
            if (a.p_[i] != b.p_[i]) return a.p_[i] > b.p_[i];
        return true;
    }

    // this -= o, with this >= o.
    void subtrair(const Natural& o) {
        std::int64_t emprestimo = 0;
        for (int i = 0; i < n_; ++i) {
            std::int64_t t = static_cast<std::int64_t>(p_[i]) - emprestimo -
                             (i < o.n_ ? static_cast<std::int64_t>(o.p_[i]) : 0);
            emprestimo = t < 0 ? 1 : 0;
            if (t < 0) t += std::int64_t{1} << 32;
            p_[i] = static_cast<std::uint32_t>(t);
        }
        ajustar();
    }

private:
    void ajustar() {
        while (n_ > 0 && p_[n_ - 1] == 0) --n_;
    }

    std::array<std::uint32_t, maxLimbs> p_{};
    int n_ = 0;
};

// floor(p / q) when it is below 2^42; p is left holding the remainder.
std::uint64_t dividir42(Natural& p, Natural q) {
    q.deslocarEsquerda(41);
    std::uint64_t n = 0;
    for (int i = 41; i >= 0; --i) {
        if (p >= q) {
            p.subtrair(q);
            n |= std::uint64_t{1} << i;
        }
        q.deslocarDireitaUm();
    }
    return n;
}

// A decimal number as written: sign, significant digits (no leading or trailing zeros)
// and the power of ten of the last digit.
struct Decimal {
    bool negativo = false;
    std::string digitos;
    std::int64_t expoente10 = 0;
};

bool digito(char c) {
    return c >= '0' && c <= '9';
}

// Optional sign, digits, optional point and digits, optional exponent; false otherwise.
bool lerDecimal(std::string_view s, Decimal& d) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.negativo = s[i++] == '-';
    std::int64_t descartados = 0; // significant digits beyond maxDigitos
    bool restoNaoNulo = false;
    std::int64_t digitosFracao = 0;
    auto tomar = [&](char c) {
        if (d.digitos.empty() && c == '0') return;
        if (static_cast<int>(d.digitos.size()) < maxDigitos) {
            d.digitos.push_back(c);
        } else {
            ++descartados;
            restoNaoNulo = restoNaoNulo || c != '0';
        }
    };
    const std::size_t inicioInteiro = i;
    for (; i < s.size() && digito(s[i]); ++i) tomar(s[i]);
    if (i == inicioInteiro) return false;
    if (i < s.size() && s[i] == '.') {
        const std::size_t inicioFracao = ++i;
        for (; i < s.size() && digito(s[i]); ++i) {
            tomar(s[i]);
            ++digitosFracao;
        }
        if (i == inicioFracao) return false;
    }
    std::int64_t expoente = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool expoenteNegativo = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expoenteNegativo = s[i++] == '-';
        const std::size_t inicioExpoente = i;
        // Beyond a million the value is out of range or zero anyway.
        for (; i < s.size() && digito(s[i]); ++i)
            expoente = std::min<std::int64_t>(expoente * 10 + (s[i] - '0'), 1000000);
        if (i == inicioExpoente) return false;
        if (expoenteNegativo) expoente = -expoente;
    }
    if (i != s.size()) return false;
    d.expoente10 = expoente - digitosFracao + descartados;
    // Digits beyond the kept ones only tell whether the value lies above the kept digits;
    // one more digit 1 says so without moving it across any rounding boundary.
    if (restoNaoNulo) {
        d.digitos.push_back('1');
        --d.expoente10;
    }
    while (!d.digitos.empty() && d.digitos.back() == '0') {
        d.digitos.pop_back();
        ++d.expoente10;
    }
    return true;
}

} // namespace

void Real48::estourar() {
    erroExecucao(erroEstouroReal);
}

Real48 Real48::deBytes(const Bytes& bytes) {
    return deBytes(bytes.data());
}

Real48 Real48::deBytes(const std::uint8_t* b) {
    if (b[0] == 0) return Real48(); // 0 whatever the other bytes hold
    std::uint64_t f = 0;
    for (int i = 5; i >= 1; --i) f = (f << 8) | b[i];
    const std::uint64_t sinalBit = (f >> 39) << bitSinal;
    return Real48(sinalBit | (std::uint64_t{b[0]} << bitsFracao) | (f & fracao));
}

Real48::Bytes Real48::bytes() const {
    Bytes b{};
    if (m_ == 0) return b;
    b[0] = static_cast<std::uint8_t>(expoente());
    const std::uint64_t f = (m_ & fracao) | (negativo() ? std::uint64_t{1} << 39 : 0);
    for (int i = 1; i <= 5; ++i) b[i] = static_cast<std::uint8_t>(f >> (8 * (i - 1)));
    return b;
}

namespace {
// A whole magnitude below 2^40 as sign bit, exponent and significand.
struct Normalizado {
    int e;
    std::uint64_t sig;
};
Normalizado normalizarInteiro(std::uint64_t mag) {
    const int posicao = std::bit_width(mag) - 1; // of the leading 1
    return {129 + posicao, mag << (39 - posicao)};
}
} // namespace

Real48 Real48::deInteiro(std::int32_t valor) {
    if (valor == 0) return Real48();
    const bool neg = valor < 0;
    const std::uint64_t mag =
        neg ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(valor))
            : static_cast<std::uint64_t>(valor);
    const Normalizado n = normalizarInteiro(mag);
    return compor(neg ? sinal : 0, n.e, n.sig);
}

Real48 Real48::deNatural(std::uint32_t valor) {
    if (valor == 0) return Real48();
    const Normalizado n = normalizarInteiro(valor);
    return compor(0, n.e, n.sig);
}

Real48 operator*(Real48 a, Real48 b) {
    if (a.m_ == 0 || b.m_ == 0) return Real48();
    const std::uint64_t sinalBit = (a.m_ ^ b.m_) & Real48::sinal;
    // Two significands in [2^39, 2^40): the product lies in [2^78, 2^80).
    const U128 produto = static_cast<U128>(a.significando()) * b.significando();
    int e = a.expoente() + b.expoente() - 129;
    std::uint64_t s48;
    if (produto >> 79) {
        s48 = static_cast<std::uint64_t>(produto >> 32);
        ++e;
    } else {
        s48 = static_cast<std::uint64_t>(produto >> 31);
    }
    return Real48::arredondarGuarda(sinalBit, e, s48);
}

Real48 operator/(Real48 a, Real48 b) {
    if (b.m_ == 0) erroExecucao(erroDivisaoPorZero);
    if (a.m_ == 0) return Real48();
    const std::uint64_t sinalBit = (a.m_ ^ b.m_) & Real48::sinal;
    // floor(sa * 2^48 / sb) in two long-division steps of 24 bits, each within 64 bits
    // (remainders stay below sb < 2^40). The quotient lies in (2^47, 2^49).
    const std::uint64_t sa = a.significando();
    const std::uint64_t sb = b.significando();
    const std::uint64_t alto = (sa << 24) / sb;
    const std::uint64_t resto = (sa << 24) % sb;
    const std::uint64_t quociente = (alto << 24) | ((resto << 24) / sb);
    int e = a.expoente() - b.expoente() + 129;
    std::uint64_t s48;
    if (quociente >> 48) {
        s48 = quociente >> 1;
    } else {
        s48 = quociente;
        --e;
    }
    return Real48::arredondarGuarda(sinalBit, e, s48);
}

Real48 Real48::parteInteira() const {
    if (m_ == 0) return Real48();
    const int e = expoente();
    if (e < 129) return Real48(); // below 1
    const int k = 168 - e;        // fraction bits below the point
    if (k <= 0) return *this;
    return Real48(m_ & ~((std::uint64_t{1} << k) - 1));
}

Real48 Real48::parteFracionaria() const {
    if (m_ == 0) return Real48();
    const int e = expoente();
    if (e < 129) return *this;
    const int k = 168 - e;
    if (k <= 0) return Real48();
    const std::uint64_t resto = significando() & ((std::uint64_t{1} << k) - 1);
    if (resto == 0) return Real48();
    // Exact: resto has fewer than 40 bits.
    const int deslocamento = 40 - std::bit_width(resto);
    return compor(m_ & sinal, e - deslocamento, resto << deslocamento);
}

namespace {
// A magnitude to a signed 32-bit number; out of range: run-time error 207.
std::int32_t comSinal(std::uint64_t mag, bool negativo) {
    const std::uint64_t limite = negativo ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (mag > limite) erroExecucao(erroForaDoIntervalo);
    const auto v = static_cast<std::int64_t>(mag);
    return static_cast<std::int32_t>(negativo ? -v : v);
}
} // namespace

std::int32_t Real48::truncar() const {
    if (m_ == 0) return 0;
    const int k = 168 - expoente();                // value = significand / 2^k
    if (k <= 0) erroExecucao(erroForaDoIntervalo); // 2^39 or more
    const std::uint64_t mag = k >= 64 ? 0 : significando() >> k;
    return comSinal(mag, negativo());
}

std::int32_t Real48::arredondar() const {
    if (m_ == 0) return 0;
    const int k = 168 - expoente();
    if (k <= 0) erroExecucao(erroForaDoIntervalo);
    // Keep the first dropped bit, add it, drop it: halves go away from zero.
    const std::uint64_t mag = k - 1 >= 64 ? 0 : ((significando() >> (k - 1)) + 1) >> 1;
    return comSinal(mag, negativo());
}

// The exact binary value decides the rounding: a value exactly halfway between two
// d-decimal numbers (0.125 with 2 decimals) goes away from zero ("0.13"), the same rule as
// the arithmetic and arredondar. A negative value that rounds to zero is written without
// its minus sign ("0.000" for -0.0004 with 3 decimals): a signed zero means nothing to the
// reader of a time or a ratio.
std::string Real48::texto(int decimais) const {
    const int d = std::clamp(decimais, 0, 10);
    U128 n = 0;           // the value times 10^d, rounded
    bool inteiro = false; // n is the value itself, a whole number: d zeros follow
    if (m_ != 0) {
        const int k = 168 - expoente(); // value = significand / 2^k
        if (k <= 0) {
            n = static_cast<U128>(significando()) << -k; // below 2^127
            inteiro = true;
        } else if (k < 75) {
            // significand * 10^d < 2^74: no overflow, and from k = 75 on it rounds to 0.
            n = (static_cast<U128>(significando()) * potencias10[d] + (U128{1} << (k - 1))) >> k;
        }
    }
    std::string digitos = digitosDe(n);
    if (inteiro) digitos.append(d, '0');
    if (static_cast<int>(digitos.size()) < d + 1) digitos.insert(0, d + 1 - digitos.size(), '0');
    if (d > 0) digitos.insert(digitos.size() - d, 1, '.');
    if (negativo() && n != 0) digitos.insert(0, 1, '-');
    return digitos;
}

// Exact: the decimal value as a ratio of big naturals, divided to 42 bits; the first bit
// below the 40-bit significand decides (halves away from zero, like the arithmetic). A
// value above the largest Real48 by half a unit or more is out of range. Below the
// smallest magnitude 2^-128 the nearest value is taken as well: 2^-128 from 2^-129 on (the
// half going away from zero), 0 below.
bool Real48::deTexto(std::string_view texto, Real48& resultado) {
    Decimal dec;
    if (!lerDecimal(texto, dec)) return false;
    if (dec.digitos.empty()) {
        resultado = Real48();
        return true;
    }
    const auto nd = static_cast<std::int64_t>(dec.digitos.size());
    // 10^(nd-1+E) <= value < 10^(nd+E); the range is 2^-128 (2.9e-39) .. 2^127 (1.7e38).
    if (nd + dec.expoente10 > 39) return false;
    if (nd + dec.expoente10 < -39) {
        resultado = Real48();
        return true;
    }
    // value = p / q
    Natural p;
    for (const char c : dec.digitos) p.multiplicarSomar(10, static_cast<std::uint32_t>(c - '0'));
    Natural q(1);
    if (dec.expoente10 >= 0)
        p.multiplicarPotencia10(dec.expoente10);
    else
        q.multiplicarPotencia10(-dec.expoente10);
    // Scale by 2^t so that the quotient lies in [2^40, 2^42).
    int t = 41 - (p.bits() - q.bits());
    if (t >= 0)
        p.deslocarEsquerda(t);
    else
        q.deslocarEsquerda(-t);
    std::uint64_t n = dividir42(p, q);
    if (n >> 41) {
        n >>= 1;
        --t;
    }
    // value lies in [n, n + 1) * 2^-t, n of 41 bits: 40 bits and the rounding bit.
    const int e0 = 169 - t; // biased exponent before rounding
    std::uint64_t sig = (n >> 1) + (n & 1);
    int e = e0;
    if (sig >> 40) {
        sig >>= 1;
        ++e;
    }
    if (e > 255) return false;
    if (e0 < 0) {
        resultado = Real48();
        return true;
    }
    if (e0 == 0) {
        e = 1;
        sig = implicito;
    }
    resultado = compor(dec.negativo ? sinal : 0, e, sig);
    return true;
}

double Real48::paraDouble() const {
    if (m_ == 0) return 0.0;
    const double v = std::ldexp(static_cast<double>(significando()), expoente() - 168);
    return negativo() ? -v : v;
}

bool Real48::emMilesimos(std::int64_t& milesimos) const {
    if (negativo() || *this > deNatural(1000000000)) return false;
    milesimos = std::llround(paraDouble() * 1000.0);
    std::string decimal = std::to_string(milesimos / 1000) + '.';
    decimal += std::to_string(1000 + milesimos % 1000).substr(1);
    Real48 lido;
    return deTexto(decimal, lido) && lido == *this;
}

} // namespace korventa
