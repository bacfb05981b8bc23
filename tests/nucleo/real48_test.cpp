// Real48: the encoding, the edge cases of the arithmetic and the conversions, and a
// randomised comparison of every operation with an exact model written here from the
// format's definition (wide integers and exact decimals; nothing of the code under test).
#include "nucleo/fim.hpp"
#include "nucleo/real48.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace korventa {
namespace {

using Bytes = Real48::Bytes;
using U128 = unsigned __int128;
using I128 = __int128;

// ---------------------------------------------------------------------------------------
// The fatal end comes back to the test as an exception carrying the run-time error.

struct FimTeste {
    int codigo;
};

[[noreturn]] void rotinaTeste(void*, int codigo, bool) {
    throw FimTeste{codigo};
}

template <typename F> int erroDe(F&& f) {
    try {
        f();
    } catch (const FimTeste& fim) {
        return fim.codigo;
    }
    return 0;
}

class Real48Test : public ::testing::Test {
protected:
    void SetUp() override { instalarRotinaFim(rotinaTeste, nullptr); }
    void TearDown() override { instalarRotinaFim(nullptr, nullptr); }
};

// Model-comparison counts: the full million where the build is optimised, fewer under the
// sanitizers (the full count runs in the optimised build of the same tests).
#if defined(__SANITIZE_ADDRESS__)
#define REAL48_SANITIZADO 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REAL48_SANITIZADO 1
#endif
#endif
#if defined(NDEBUG) && !defined(REAL48_SANITIZADO)
constexpr bool otimizado = true;
#else
constexpr bool otimizado = false;
#endif
constexpr int paresAritmetica = otimizado ? 1'000'000 : 200'000;
constexpr int casosTexto = otimizado ? 200'000 : 20'000;
constexpr int casosLeitura = otimizado ? 100'000 : 10'000;

// ---------------------------------------------------------------------------------------
// The model: the six bytes decoded by the format's table, values as exact integers.

constexpr std::uint64_t um39 = std::uint64_t{1} << 39;
constexpr std::uint64_t um40 = std::uint64_t{1} << 40;

// e == 0 is the value 0; otherwise (-1)^negativo * m * 2^(e - 168), m with its leading 1.
struct Modelo {
    bool negativo = false;
    int e = 0;
    std::uint64_t m = 0;
};

Modelo decodificar(const Bytes& b) {
    Modelo v;
    if (b[0] == 0) return v;
    v.e = b[0];
    v.negativo = (b[5] & 0x80) != 0;
    v.m = um39 | (std::uint64_t{b[5] & 0x7Fu} << 32) | (std::uint64_t{b[4]} << 24) |
          (std::uint64_t{b[3]} << 16) | (std::uint64_t{b[2]} << 8) | b[1];
    return v;
}

Bytes codificar(const Modelo& v) {
    Bytes b{};
    if (v.e == 0) return b;
    const std::uint64_t f = v.m - um39;
    b[0] = static_cast<std::uint8_t>(v.e);
    for (int i = 0; i < 5; ++i) b[i + 1] = static_cast<std::uint8_t>(f >> (8 * i));
    if (v.negativo) b[5] |= 0x80;
    return b;
}

Bytes montar(bool negativo, int e, std::uint64_t m) {
    return codificar({negativo, e, m});
}

double duplo(const Modelo& v) {
    if (v.e == 0) return 0.0;
    const double d = std::ldexp(static_cast<double>(v.m), v.e - 168);
    return v.negativo ? -d : d;
}

// An exact double with at most 40 significant bits, as Real48 bytes.
Bytes deDuplo(double d) {
    if (d == 0.0) return Bytes{};
    int k = 0;
    const double fr = std::frexp(std::fabs(d), &k); // d = fr * 2^k, fr in [0.5, 1)
    const auto m = static_cast<std::uint64_t>(std::ldexp(fr, 40));
    return montar(d < 0, k + 128, m);
}

int bitsDe(U128 x) {
    const auto alto = static_cast<std::uint64_t>(x >> 64);
    return alto != 0 ? 64 + std::bit_width(alto) : std::bit_width(static_cast<std::uint64_t>(x));
}

// What an operation gives: bytes, or the end of the program with a run-time error.
struct Saida {
    int erro = 0;
    Bytes bytes{};
    bool operator==(const Saida&) const = default;
};

// (-1)^negativo * num / den * 2^p, num > 0, to the nearest 40-bit significand, halves
// away from zero; exponent above 255: error 205; below 1: 0.
Saida arredondarModelo(bool negativo, U128 num, U128 den, int p) {
    int s = 39 - (bitsDe(num) - bitsDe(den));
    U128 n = 0;
    U128 resto = 0;
    U128 d = 0;
    for (;;) {
        const U128 x = s >= 0 ? num << s : num;
        d = s >= 0 ? den : den << -s;
        n = x / d;
        resto = x % d;
        if (n < um39)
            ++s;
        else if (n >= um40)
            --s;
        else
            break;
    }
    if (2 * resto >= d) ++n;
    if (n == um40) {
        n = um39;
        --s;
    }
    const int e = p - s + 168;
    if (e > 255) return {205, {}};
    if (e < 1) return {};
    return {0, montar(negativo, e, static_cast<std::uint64_t>(n))};
}

// The sum by its definition: the operand with the smaller exponent is cut toward zero to
// whole units of the other's guard byte, unless it lies 40 places or more below (then the
// larger one is the result); the exact sum of the two is then rounded.
Saida somarModelo(const Bytes& x, const Bytes& y) {
    Modelo a = decodificar(x);
    Modelo b = decodificar(y);
    if (a.e == 0) return {0, codificar(b)};
    if (b.e == 0) return {0, codificar(a)};
    if (b.e > a.e) std::swap(a, b);
    const int diferenca = a.e - b.e;
    if (diferenca >= 40) return {0, codificar(a)};
    // Units of 2^(a.e - 176).
    const I128 ua = static_cast<I128>(a.m) * 256;
    const I128 ub = static_cast<I128>((U128{b.m} * 256) / (U128{1} << diferenca));
    const I128 soma = (a.negativo ? -ua : ua) + (b.negativo ? -ub : ub);
    if (soma == 0) return {};
    return arredondarModelo(soma < 0, static_cast<U128>(soma < 0 ? -soma : soma), 1, a.e - 176);
}

Bytes negar(Bytes b) {
    if (b[0] != 0) b[5] ^= 0x80;
    return b;
}

Saida multiplicarModelo(const Bytes& x, const Bytes& y) {
    const Modelo a = decodificar(x);
    const Modelo b = decodificar(y);
    if (a.e == 0 || b.e == 0) return {};
    return arredondarModelo(a.negativo != b.negativo, U128{a.m} * b.m, 1, a.e + b.e - 336);
}

Saida dividirModelo(const Bytes& x, const Bytes& y) {
    const Modelo a = decodificar(x);
    const Modelo b = decodificar(y);
    if (b.e == 0) return {200, {}};
    if (a.e == 0) return {};
    return arredondarModelo(a.negativo != b.negativo, a.m, b.m, a.e - b.e);
}

// ---------------------------------------------------------------------------------------
// Exact decimals for the model of the text conversions.

// digitos * 10^expoente10; digitos without leading or trailing zeros, "" for 0.
struct DecimalModelo {
    std::string digitos;
    int expoente10 = 0;
};

// num * 2^exp2 exactly, in base 10^9 limbs.
DecimalModelo decimalExato(U128 num, int exp2) {
    std::vector<std::uint64_t> l; // little-endian, base 10^9
    for (; num != 0; num /= 1000000000) l.push_back(static_cast<std::uint64_t>(num % 1000000000));
    auto multiplicar = [&l](std::uint64_t f) {
        std::uint64_t transporte = 0;
        for (auto& x : l) {
            const std::uint64_t t = x * f + transporte;
            x = t % 1000000000;
            transporte = t / 1000000000;
        }
        for (; transporte != 0; transporte /= 1000000000) l.push_back(transporte % 1000000000);
    };
    DecimalModelo d;
    if (exp2 >= 0) {
        for (int k = exp2; k > 0; k -= 20) multiplicar(std::uint64_t{1} << std::min(k, 20));
    } else {
        // x / 2^k = x * 5^k / 10^k
        for (int k = -exp2; k > 0; k -= 12) {
            std::uint64_t f = 1;
            for (int i = 0; i < std::min(k, 12); ++i) f *= 5;
            multiplicar(f);
        }
        d.expoente10 = exp2;
    }
    for (auto it = l.rbegin(); it != l.rend(); ++it) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, it == l.rbegin() ? "%llu" : "%09llu",
                      static_cast<unsigned long long>(*it));
        d.digitos += buffer;
    }
    if (d.digitos == "0") d.digitos.clear();
    while (!d.digitos.empty() && d.digitos.back() == '0') {
        d.digitos.pop_back();
        ++d.expoente10;
    }
    if (d.digitos.empty()) d.expoente10 = 0;
    return d;
}

DecimalModelo decimalDe(const Modelo& v) {
    if (v.e == 0) return {};
    return decimalExato(v.m, v.e - 168);
}

// Magnitudes compared.
int compararDecimal(const DecimalModelo& a, const DecimalModelo& b) {
    if (a.digitos.empty() || b.digitos.empty())
        return static_cast<int>(!a.digitos.empty()) - static_cast<int>(!b.digitos.empty());
    const long ordemA = static_cast<long>(a.digitos.size()) + a.expoente10;
    const long ordemB = static_cast<long>(b.digitos.size()) + b.expoente10;
    if (ordemA != ordemB) return ordemA < ordemB ? -1 : 1;
    const std::size_t n = std::max(a.digitos.size(), b.digitos.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char ca = i < a.digitos.size() ? a.digitos[i] : '0';
        const char cb = i < b.digitos.size() ? b.digitos[i] : '0';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

// Adds one to a string of decimal digits.
void incrementar(std::string& s) {
    int i = static_cast<int>(s.size()) - 1;
    for (; i >= 0 && s[i] == '9'; --i) s[i] = '0';
    if (i < 0)
        s.insert(0, 1, '1');
    else
        ++s[i];
}

// Takes one from the last digit of a positive decimal text, borrowing across the point.
void decrementar(std::string& s) {
    for (std::size_t k = s.size(); k-- > 0;) {
        if (s[k] == '.') continue;
        if (s[k] != '0') {
            --s[k];
            return;
        }
        s[k] = '9';
    }
}

// Fixed point with d decimals from the exact decimal value: the first dropped digit 5 or
// more rounds the magnitude up (halves away from zero); a zero result has no minus sign.
std::string textoModelo(const Modelo& v, int d) {
    const DecimalModelo x = decimalDe(v);
    std::string todos = x.digitos.empty() ? "0" : x.digitos;
    int fracao = -x.expoente10;
    if (fracao < 0) {
        todos.append(-fracao, '0');
        fracao = 0;
    }
    if (static_cast<int>(todos.size()) <= fracao) todos.insert(0, fracao + 1 - todos.size(), '0');
    if (fracao > d) {
        const std::size_t corte = todos.size() - (fracao - d);
        const bool subir = todos[corte] >= '5';
        todos.resize(corte);
        if (subir) incrementar(todos);
    } else {
        todos.append(d - fracao, '0');
    }
    while (static_cast<int>(todos.size()) > d + 1 && todos[0] == '0') todos.erase(0, 1);
    if (d > 0) todos.insert(todos.size() - d, 1, '.');
    if (v.negativo && todos.find_first_not_of("0.") != std::string::npos) todos.insert(0, 1, '-');
    return todos;
}

// A decimal written out, fixed or with an exponent.
std::string escrever(const DecimalModelo& x, bool negativo, bool cientifico) {
    std::string s;
    if (negativo) s.push_back('-');
    if (x.digitos.empty()) {
        s.push_back('0');
        return s;
    }
    if (cientifico) {
        const int expoente = x.expoente10 + static_cast<int>(x.digitos.size()) - 1;
        s.push_back(x.digitos[0]);
        if (x.digitos.size() > 1) {
            s.push_back('.');
            s.append(x.digitos, 1);
        }
        s.push_back('E');
        s.append(std::to_string(expoente));
        return s;
    }
    std::string d = x.digitos;
    if (x.expoente10 >= 0) {
        d.append(x.expoente10, '0');
    } else {
        const int fracao = -x.expoente10;
        if (static_cast<int>(d.size()) <= fracao) d.insert(0, fracao + 1 - d.size(), '0');
        d.insert(d.size() - fracao, 1, '.');
    }
    s.append(d);
    return s;
}

// The value half-way between two magnitudes (m1, e1) < (m2, e2), e == 0 meaning 0.
DecimalModelo meio(const Modelo& a, const Modelo& b) {
    if (a.e == 0) return decimalExato(b.m, b.e - 169);
    const int kmin = std::min(a.e, b.e) - 168;
    const U128 soma = (U128{a.m} << (a.e - 168 - kmin)) + (U128{b.m} << (b.e - 168 - kmin));
    return decimalExato(soma, kmin - 1);
}

Modelo anterior(const Modelo& v) { // the next smaller magnitude
    if (v.m > um39) return {v.negativo, v.e, v.m - 1};
    if (v.e > 1) return {v.negativo, v.e - 1, um40 - 1};
    return {};
}

Modelo seguinte(const Modelo& v) { // the next larger magnitude (e 256: beyond the range)
    if (v.e == 0) return {v.negativo, 1, um39};
    if (v.m < um40 - 1) return {v.negativo, v.e, v.m + 1};
    return {v.negativo, v.e + 1, um39};
}

// Reads the way a field gives a text: decimal digits, optional point, optional exponent.
DecimalModelo lerModelo(const std::string& s, bool& negativo) {
    DecimalModelo d;
    std::size_t i = 0;
    negativo = false;
    if (s[i] == '-' || s[i] == '+') negativo = s[i++] == '-';
    int fracao = 0;
    bool ponto = false;
    for (; i < s.size() && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            ponto = true;
            continue;
        }
        d.digitos += s[i];
        if (ponto) ++fracao;
    }
    int expoente = i < s.size() ? std::stoi(s.substr(i + 1)) : 0;
    d.expoente10 = expoente - fracao;
    const std::size_t zeros = d.digitos.find_first_not_of('0');
    d.digitos = zeros == std::string::npos ? "" : d.digitos.substr(zeros);
    while (!d.digitos.empty() && d.digitos.back() == '0') {
        d.digitos.pop_back();
        ++d.expoente10;
    }
    if (d.digitos.empty()) d.expoente10 = 0;
    return d;
}

// ---------------------------------------------------------------------------------------
// Helpers for the code under test.

Real48 r(const Bytes& b) {
    return Real48::deBytes(b);
}

template <typename F> Saida executar(F&& op) {
    try {
        return {0, op().bytes()};
    } catch (const FimTeste& fim) {
        return {fim.codigo, {}};
    }
}

std::string hex(const Bytes& b) {
    std::string s;
    char buffer[4];
    for (auto x : b) {
        std::snprintf(buffer, sizeof buffer, "%02X ", x);
        s += buffer;
    }
    return s;
}

std::string hex(const Saida& s) {
    return s.erro != 0 ? "error " + std::to_string(s.erro) : hex(s.bytes);
}

Real48 lido(const char* texto) {
    Real48 v;
    EXPECT_TRUE(Real48::deTexto(texto, v)) << texto;
    return v;
}

Real48 potencia2(int k) {
    return r(montar(false, k + 129, um39));
}

// ---------------------------------------------------------------------------------------
// Encoding.

TEST_F(Real48Test, BytesOfTheFormat) {
    struct Caso {
        Bytes bytes;
        double valor;
    };
    const Caso casos[] = {
        {{0x81, 0, 0, 0, 0, 0}, 1.0},
        {{0x82, 0, 0, 0, 0, 0}, 2.0},
        {{0x81, 0, 0, 0, 0, 0x80}, -1.0},
        {{0x80, 0, 0, 0, 0, 0}, 0.5},
        {{0x86, 0, 0, 0, 0, 0x70}, 60.0},
        {{0x82, 0, 0, 0, 0, 0x40}, 3.0},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, std::ldexp(static_cast<double>(um40 - 1), 87)},
        {{0x01, 0, 0, 0, 0, 0}, std::ldexp(1.0, -128)},
    };
    for (const Caso& c : casos) {
        const Real48 v = r(c.bytes);
        EXPECT_EQ(v.paraDouble(), c.valor) << hex(c.bytes);
        EXPECT_EQ(v.bytes(), c.bytes) << c.valor;
        EXPECT_EQ(Real48::deBytes(c.bytes.data()), v);
        EXPECT_EQ(v.negativo(), c.valor < 0);
        EXPECT_FALSE(v.zero());
    }
}

TEST_F(Real48Test, ExponentZeroIsZeroWhateverTheOtherBytes) {
    const Bytes juntas[] = {{0, 0, 0, 0, 0, 0},
                            {0, 0, 0, 0, 0, 0x80},
                            {0, 0x12, 0x34, 0x56, 0x78, 0x9A},
                            {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    const Real48 menor = r(montar(false, 1, um39));
    for (const Bytes& b : juntas) {
        const Real48 z = r(b);
        EXPECT_TRUE(z.zero()) << hex(b);
        EXPECT_FALSE(z.negativo()) << hex(b);
        EXPECT_EQ(z, Real48()) << hex(b);
        EXPECT_EQ(z.bytes(), Bytes{}) << hex(b); // written back as six zeros
        EXPECT_LT(-menor, z);
        EXPECT_LT(z, menor);
        EXPECT_EQ((z + menor).bytes(), menor.bytes());
        EXPECT_EQ((-z).bytes(), Bytes{});
        EXPECT_EQ(z.texto(2), "0.00");
    }
    EXPECT_EQ(Real48().bytes(), Bytes{});
}

TEST_F(Real48Test, WholeNumbersConvertExactly) {
    const std::int32_t inteiros[] = {0,          1,         -1,         2,         3,     -7,
                                     60,         1000,      32767,      -32768,    65535, 1 << 20,
                                     0x7FFFFFFF, INT32_MIN, -123456789, 0x40000001};
    for (const std::int32_t i : inteiros) {
        const Real48 v = Real48::deInteiro(i);
        EXPECT_EQ(v.paraDouble(), static_cast<double>(i)) << i;
        EXPECT_EQ(v.bytes(), deDuplo(static_cast<double>(i))) << i;
        EXPECT_EQ(v.truncar(), i);
        EXPECT_EQ(v.arredondar(), i);
    }
    const std::uint32_t naturais[] = {0, 1, 255, 65535, 0x80000000u, 0xFFFFFFFFu, 0x89ABCDEFu};
    for (const std::uint32_t n : naturais) {
        const Real48 v = Real48::deNatural(n);
        EXPECT_EQ(v.bytes(), deDuplo(static_cast<double>(n))) << n;
    }
    std::mt19937_64 gerador(48);
    for (int i = 0; i < 20000; ++i) {
        const auto n = static_cast<std::uint32_t>(gerador() >> (gerador() % 32));
        const auto s = static_cast<std::int32_t>(n);
        ASSERT_EQ(Real48::deNatural(n).bytes(), deDuplo(static_cast<double>(n))) << n;
        ASSERT_EQ(Real48::deInteiro(s).bytes(), deDuplo(static_cast<double>(s))) << s;
    }
}

// ---------------------------------------------------------------------------------------
// Arithmetic at its edges.

TEST_F(Real48Test, AdditionAlignsAtTheGuardByte) {
    const Real48 um = Real48::deInteiro(1);
    struct Caso {
        const char* nome;
        Real48 a, b, esperado;
    };
    const Caso casos[] = {
        // 40 places apart: nothing of the smaller one is added, although 2^-40 is half a
        // unit of 1's last place and 1.5 * 2^-40 more than that.
        {"1 + 2^-40", um, potencia2(-40), um},
        {"1 + 1.5 * 2^-40", um, r(montar(false, 89, um39 + (um39 >> 1))), um},
        {"1 - 2^-40", um, -potencia2(-40), um},
        {"2^-40 + 1", potencia2(-40), um, um},
        {"1 + 2^-39", um, potencia2(-39), r(montar(false, 129, um39 + 1))},
        // 39 places apart: half a unit in the guard byte rounds away from zero.
        {"1 + 1.5 * 2^-39", um, r(montar(false, 90, um39 + (um39 >> 1))),
         r(montar(false, 129, um39 + 2))},
        {"1 - 1.5 * 2^-39", um, -r(montar(false, 90, um39 + (um39 >> 1))),
         r(montar(false, 128, um40 - 3))},
        {"2^41 + 1", potencia2(41), um, potencia2(41)},
        // 40 places apart again, although 2^39 - 0.5 is a Real48 (one binade down).
        {"2^39 + 0.5", potencia2(39), potencia2(-1), potencia2(39)},
        {"2^39 - 0.5", potencia2(39), -potencia2(-1), potencia2(39)},
        {"2^39 + 0.75", potencia2(39), lido("0.75"), potencia2(39)},
        {"2^39 + 1.5", potencia2(39), lido("1.5"), r(montar(false, 168, um39 + 2))},
        {"2^39 - 1.5", potencia2(39), -lido("1.5"), r(montar(false, 167, um40 - 3))},
        {"-2^39 - 1.5", -potencia2(39), -lido("1.5"), r(montar(true, 168, um39 + 2))},
        {"0.5 + 0.25", potencia2(-1), potencia2(-2), lido("0.75")},
        {"3 - 3", Real48::deInteiro(3), -Real48::deInteiro(3), Real48()},
        {"1 - 3", um, -Real48::deInteiro(3), -Real48::deInteiro(2)},
        {"(-1) + 3", -um, Real48::deInteiro(3), Real48::deInteiro(2)},
        {"x + 0", lido("0.1"), Real48(), lido("0.1")},
        {"0 + x", Real48(), lido("-0.1"), lido("-0.1")},
        // A carry out of the significand: (2^40 - 1) + 1 at the same exponent.
        {"(2^40-1) + 1", r(montar(false, 168, um40 - 1)), um, potencia2(40)},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ((c.a + c.b).bytes(), c.esperado.bytes()) << c.nome;
        EXPECT_EQ((c.a - -c.b).bytes(), c.esperado.bytes()) << c.nome;
        EXPECT_EQ((c.b + c.a).bytes(), c.esperado.bytes()) << c.nome << " commuted";
        Real48 acumulado = c.a;
        acumulado += c.b;
        EXPECT_EQ(acumulado, c.esperado) << c.nome;
    }
}

// The smaller operand loses what falls below the guard byte before the subtraction, so the
// result is not always the correctly rounded difference: here the exact difference lies
// just below half a unit, but the cut operand leaves exactly half a unit, which rounds up.
TEST_F(Real48Test, SubtractionCutsTheSmallerOperandFirst) {
    const Real48 a = r(montar(false, 129, um39 + (um39 >> 1))); // 1.5
    const Real48 b = r(montar(false, 120, um39 + 257));         // 9 places below
    const Real48 diferenca = a - b;
    // a's significand minus b's shifted by 9: 2^47 + 2^46 - (2^39 + 257) / 2 in guard units;
    // the half bit of b is lost, so the guard byte is exactly 80h.
    const std::uint64_t s = ((um39 + (um39 >> 1)) << 8) - ((um39 + 257) >> 1);
    ASSERT_EQ(s & 0xFF, 0x80u);
    EXPECT_EQ(diferenca.bytes(), montar(false, 129, (s >> 8) + 1));
    // Correct rounding of the exact difference would have given one unit less.
    const double exata = a.paraDouble() - b.paraDouble();
    EXPECT_GT(diferenca.paraDouble(), exata);
    EXPECT_EQ(somarModelo(a.bytes(), negar(b.bytes())).bytes, diferenca.bytes());
}

TEST_F(Real48Test, OverflowEndsWith205AndUnderflowGivesZero) {
    const Real48 maximo = r(montar(false, 255, um40 - 1));
    const Real48 minimo = r(montar(false, 1, um39));
    const Real48 quaseMaximo = r(montar(false, 255, um40 - 2));
    // One and a half units of the last place at the top, and a hair less.
    const Real48 unidadeEMeia = r(montar(false, 255 - 39, um39 + (um39 >> 1)));
    const Real48 quaseUnidadeEMeia = r(montar(false, 255 - 39, um39 + (um39 >> 1) - 1));
    struct Caso {
        const char* nome;
        Real48 (*op)(Real48, Real48);
        Real48 a, b;
        int erro;
    };
    auto soma = [](Real48 x, Real48 y) { return x + y; };
    auto diferenca = [](Real48 x, Real48 y) { return x - y; };
    auto produto = [](Real48 x, Real48 y) { return x * y; };
    auto quociente = [](Real48 x, Real48 y) { return x / y; };
    const Caso casos[] = {
        {"max + max", soma, maximo, maximo, 205},
        {"max - (-max)", diferenca, maximo, -maximo, 205},
        {"-max - max", diferenca, -maximo, maximo, 205},
        // Half a unit above the largest value rounds up and out of range.
        {"(max - unit) + 1.5 units", soma, quaseMaximo, unidadeEMeia, 205},
        {"(max - unit) + a hair less", soma, quaseMaximo, quaseUnidadeEMeia, 0},
        {"-(max - unit) - 1.5 units", diferenca, -quaseMaximo, unidadeEMeia, 205},
        {"max + 2^86 (40 places down)", soma, maximo, potencia2(86), 0},
        {"max * 2", produto, maximo, Real48::deInteiro(2), 205},
        {"2^126 * 2", produto, potencia2(126), Real48::deInteiro(2), 205},
        {"2^126 * -2", produto, potencia2(126), Real48::deInteiro(-2), 205},
        {"2^125 * 2", produto, potencia2(125), Real48::deInteiro(2), 0},
        {"max / 0.5", quociente, maximo, potencia2(-1), 205},
        {"2^100 / 2^-100", quociente, potencia2(100), potencia2(-100), 205},
        {"1 / 0", quociente, Real48::deInteiro(1), Real48(), 200},
        {"0 / 0", quociente, Real48(), Real48(), 200},
        {"-max / 0", quociente, -maximo, Real48(), 200},
        {"min * min", produto, minimo, minimo, 0},
        {"min / 2", quociente, minimo, Real48::deInteiro(2), 0},
        {"min * 0.5", produto, minimo, potencia2(-1), 0},
        {"min * 1", produto, minimo, Real48::deInteiro(1), 0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(erroDe([&] { (void)c.op(c.a, c.b); }), c.erro) << c.nome;
    }
    EXPECT_EQ(quaseMaximo + quaseUnidadeEMeia, maximo);
    EXPECT_EQ(maximo + potencia2(86), maximo);
    EXPECT_EQ((minimo * minimo).bytes(), Bytes{});
    EXPECT_EQ((minimo / Real48::deInteiro(2)).bytes(), Bytes{});
    EXPECT_EQ((minimo * Real48::deInteiro(1)).bytes(), minimo.bytes());
    EXPECT_EQ((potencia2(125) * Real48::deInteiro(2)).bytes(), potencia2(126).bytes());
    // A difference that normalises below the smallest exponent.
    const Real48 a = r(montar(false, 1, um39 + 1));
    EXPECT_EQ((a - minimo).bytes(), Bytes{});
    EXPECT_EQ((minimo - a).bytes(), Bytes{});
}

TEST_F(Real48Test, ProductsAndQuotientsRoundAtTheGuardByte) {
    struct Caso {
        const char* nome;
        Real48 valor;
        Bytes esperado;
    };
    const Real48 tres = Real48::deInteiro(3);
    const Real48 um = Real48::deInteiro(1);
    // 1 + 2^-39 squared is 1 + 2^-38 + 2^-78: the tiny term is dropped.
    const Real48 quase = r(montar(false, 129, um39 + 1));
    // (2^39 + 1)(2^39 + 2^38) / 2^39 = 2^39 + 2^38 + 1.5: half a unit, rounds up.
    const Real48 umEMeio = r(montar(false, 129, um39 + (um39 >> 1)));
    const Caso casos[] = {
        {"3 * 5", tres * Real48::deInteiro(5), deDuplo(15.0)},
        {"-3 * 5", -tres * Real48::deInteiro(5), deDuplo(-15.0)},
        {"-3 * -5", -tres * Real48::deInteiro(-5), deDuplo(15.0)},
        {"1 / 3", um / tres, montar(false, 127, 0xAAAAAAAAABu)},
        {"-1 / 3", -um / tres, montar(true, 127, 0xAAAAAAAAABu)},
        {"2 / 3", Real48::deInteiro(2) / tres, montar(false, 128, 0xAAAAAAAAABu)},
        {"1 / 3 * 3", (um / tres) * tres, montar(false, 129, um39)},
        {"10 / 4", Real48::deInteiro(10) / Real48::deInteiro(4), deDuplo(2.5)},
        {"x * x", quase * quase, montar(false, 129, um39 + 2)},
        {"x * 1.5", quase * umEMeio, montar(false, 129, um39 + (um39 >> 1) + 2)},
        {"0 * x", Real48() * quase, Bytes{}},
        {"x * 0", quase * Real48(), Bytes{}},
        {"0 / x", Real48() / quase, Bytes{}},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.valor.bytes(), c.esperado) << c.nome;
    Real48 v = Real48::deInteiro(7);
    v *= Real48::deInteiro(6);
    v /= Real48::deInteiro(2);
    v -= Real48::deInteiro(1);
    EXPECT_EQ(v, Real48::deInteiro(20));
}

// ---------------------------------------------------------------------------------------
// Comparisons, integer and fractional parts, whole numbers.

TEST_F(Real48Test, ComparisonsFollowTheValues) {
    const Real48 ordenados[] = {
        r(montar(true, 255, um40 - 1)),
        r(montar(true, 255, um39)),
        Real48::deInteiro(-2),
        r(montar(true, 129, um39 + 1)),
        Real48::deInteiro(-1),
        r(montar(true, 128, um40 - 1)),
        r(montar(true, 1, um39 + 1)),
        r(montar(true, 1, um39)),
        Real48(),
        r(montar(false, 1, um39)),
        r(montar(false, 1, um39 + 1)),
        lido("0.1"),
        r(montar(false, 128, um40 - 1)),
        Real48::deInteiro(1),
        r(montar(false, 129, um39 + 1)),
        Real48::deInteiro(2),
        r(montar(false, 255, um40 - 1)),
    };
    const int n = static_cast<int>(std::size(ordenados));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Real48 a = ordenados[i];
            const Real48 b = ordenados[j];
            EXPECT_EQ(a == b, i == j) << i << " " << j;
            EXPECT_EQ(a != b, i != j) << i << " " << j;
            EXPECT_EQ(a < b, i < j) << i << " " << j;
            EXPECT_EQ(a <= b, i <= j) << i << " " << j;
            EXPECT_EQ(a > b, i > j) << i << " " << j;
            EXPECT_EQ(a >= b, i >= j) << i << " " << j;
        }
    }
    // "Negative zero" bytes are 0.
    EXPECT_EQ(r({0, 0, 0, 0, 0, 0x80}) <=> Real48(), std::strong_ordering::equal);
}

TEST_F(Real48Test, IntegerAndFractionalParts) {
    // Whole numbers out of range (fora) end the program; that has its own test.
    constexpr std::int64_t fora = std::numeric_limits<std::int64_t>::max();
    struct Caso {
        double valor, inteira, fracionaria;
        std::int64_t truncado, arredondado;
    };
    const Caso casos[] = {
        {-1.75, -1.0, -0.75, -1, -2},
        {1.75, 1.0, 0.75, 1, 2},
        {-1.6875, -1.0, -0.6875, -1, -2},
        {2.5, 2.0, 0.5, 2, 3},
        {-2.5, -2.0, -0.5, -2, -3},
        {0.5, 0.0, 0.5, 0, 1},
        {-0.5, 0.0, -0.5, 0, -1},
        {0.5 - std::ldexp(1.0, -41), 0.0, 0.5 - std::ldexp(1.0, -41), 0, 0},
        {-0.5 + std::ldexp(1.0, -41), 0.0, -0.5 + std::ldexp(1.0, -41), 0, 0},
        {1.0, 1.0, 0.0, 1, 1},
        {-3.0, -3.0, 0.0, -3, -3},
        {std::ldexp(1.0, -128), 0.0, std::ldexp(1.0, -128), 0, 0},
        {std::ldexp(1.0, 38) + 0.5, std::ldexp(1.0, 38), 0.5, fora, fora},
        {std::ldexp(1.0, 39) + 1.0, std::ldexp(1.0, 39) + 1.0, 0.0, fora, fora},
        {2147483647.5, 2147483647.0, 0.5, 2147483647, fora},
        {-2147483648.5, -2147483648.0, -0.5, INT32_MIN, fora},
        {-2147483647.5, -2147483647.0, -0.5, -2147483647, INT32_MIN},
        {2147483646.5, 2147483646.0, 0.5, 2147483646, 2147483647},
    };
    for (const Caso& c : casos) {
        const Real48 v = r(deDuplo(c.valor));
        ASSERT_EQ(v.paraDouble(), c.valor);
        EXPECT_EQ(v.parteInteira().bytes(), deDuplo(c.inteira)) << c.valor;
        EXPECT_EQ(v.parteFracionaria().bytes(), deDuplo(c.fracionaria)) << c.valor;
        if (c.truncado != fora) {
            EXPECT_EQ(v.truncar(), c.truncado) << c.valor;
        }
        if (c.arredondado != fora) {
            EXPECT_EQ(v.arredondar(), c.arredondado) << c.valor;
        }
    }
    EXPECT_EQ(Real48().parteInteira(), Real48());
    EXPECT_EQ(Real48().parteFracionaria(), Real48());
    EXPECT_EQ(Real48().truncar(), 0);
    EXPECT_EQ(Real48().arredondar(), 0);
    EXPECT_EQ(lido("0.4999999999").arredondar(), 0);
    EXPECT_EQ(lido("-1.7").truncar(), -1);
    EXPECT_EQ(lido("-1.7").arredondar(), -2);
    EXPECT_EQ(r(deDuplo(-0.1)).truncar(), 0);
}

TEST_F(Real48Test, WholeNumbersOutOfRangeEndWith207) {
    struct Caso {
        double valor;
        int erroTruncar, erroArredondar;
    };
    const Caso casos[] = {
        {2147483647.0, 0, 0},
        {2147483647.5, 0, 207},
        {2147483648.0, 207, 207},
        {-2147483648.0, 0, 0},
        {-2147483648.5, 0, 207},
        {-2147483649.0, 207, 207},
        {std::ldexp(1.0, 39), 207, 207},
        {-std::ldexp(1.0, 39), 207, 207},
        {std::ldexp(1.0, 126), 207, 207},
    };
    for (const Caso& c : casos) {
        const Real48 v = r(deDuplo(c.valor));
        EXPECT_EQ(erroDe([&] { (void)v.truncar(); }), c.erroTruncar) << c.valor;
        EXPECT_EQ(erroDe([&] { (void)v.arredondar(); }), c.erroArredondar) << c.valor;
    }
}

// ---------------------------------------------------------------------------------------
// Decimal text.

TEST_F(Real48Test, DecimalTextRoundsAtTheGivenPlaces) {
    struct Caso {
        Real48 valor;
        int decimais;
        const char* texto;
    };
    const Real48 maximo = r(montar(false, 255, um40 - 1));
    const Caso casos[] = {
        {Real48(), 0, "0"},
        {Real48(), 2, "0.00"},
        {Real48(), 10, "0.0000000000"},
        {Real48::deInteiro(60), 0, "60"},
        {Real48::deInteiro(60), 2, "60.00"},
        {Real48::deInteiro(-60), 1, "-60.0"},
        {Real48::deInteiro(INT32_MIN), 0, "-2147483648"},
        {lido("0.1"), 1, "0.1"},
        {lido("0.1"), 10, "0.1000000000"},
        {lido("-0.1"), 3, "-0.100"},
        {lido("2.75"), 1, "2.8"},
        {lido("3.14159"), 4, "3.1416"},
        {lido("123456.789"), 2, "123456.79"},
        {lido("999.996"), 2, "1000.00"},
        {lido("-999.996"), 2, "-1000.00"},
        {lido("0.96"), 0, "1"},
        {lido("0.0001"), 4, "0.0001"},
        {lido("1E-10"), 10, "0.0000000001"},
        {lido("4E-11"), 10, "0.0000000000"},
        {lido("5E-11"), 10, "0.0000000001"}, // 5E-11 is read a little above its decimal
        // Exactly half-way between two written forms: away from zero.
        {lido("0.125"), 2, "0.13"},
        {lido("-0.125"), 2, "-0.13"},
        {lido("2.5"), 0, "3"},
        {lido("-2.5"), 0, "-3"},
        {lido("0.5"), 0, "1"},
        {lido("1.0625"), 3, "1.063"},
        // Decimal halves that binary cannot hold: the stored value decides.
        {lido("1.005"), 2, "1.00"}, // stored just below 1.005
        {lido("0.015"), 2, "0.02"}, // stored just above 0.015
        {lido("2.675"), 2, "2.67"},
        // A negative value that rounds to zero is written without its sign.
        {lido("-0.0004"), 3, "0.000"},
        {lido("-0.0005"), 3, "0.000"}, // stored just above -0.0005
        {lido("-0.4"), 0, "0"},
        {r(montar(true, 1, um39)), 10, "0.0000000000"},
        {potencia2(100), 0, "1267650600228229401496703205376"},
        {maximo, 0, "170141183460314489226776631181521715200"},
        {maximo, 2, "170141183460314489226776631181521715200.00"},
        {-maximo, 10, "-170141183460314489226776631181521715200.0000000000"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.valor.texto(c.decimais), c.texto) << c.texto << " " << hex(c.valor.bytes());
}

TEST_F(Real48Test, ReadingAcceptsTheNumberSyntaxOnly) {
    struct Caso {
        const char* texto;
        Bytes esperado;
    };
    const Caso aceitos[] = {
        {"1", {0x81, 0, 0, 0, 0, 0}},
        {"+1", {0x81, 0, 0, 0, 0, 0}},
        {"-1", {0x81, 0, 0, 0, 0, 0x80}},
        {"0001.000", {0x81, 0, 0, 0, 0, 0}},
        {"0.5", {0x80, 0, 0, 0, 0, 0}},
        {"5E-1", {0x80, 0, 0, 0, 0, 0}},
        {"5e-1", {0x80, 0, 0, 0, 0, 0}},
        {"0.05E+1", {0x80, 0, 0, 0, 0, 0}},
        {"60", {0x86, 0, 0, 0, 0, 0x70}},
        {"6E1", {0x86, 0, 0, 0, 0, 0x70}},
        {"0.1", {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
        {"-0.1", {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}},
        {"0.3", {0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19}},
        {"1E-8", {0x66, 0x84, 0x11, 0x77, 0xCC, 0x2B}},
        {"3.14159", {0x82, 0xDC, 0x80, 0xCF, 0x0F, 0x49}},
        {"123456.789", {0x91, 0xF4, 0xFD, 0x64, 0x20, 0x71}},
        {"0", {}},
        {"-0", {}},
        {"0.000", {}},
        {"0E999999999999999999999999", {}},
        {"1E-99999999999999999999", {}},
        {"-1E-40", {}},
        {"1E-45", {}},
        {"000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         {0x81, 0, 0, 0, 0, 0}},
        {"1.000000000000000000000000000000000000000000000000000000000000000000000000000000",
         {0x81, 0, 0, 0, 0, 0}},
        {"0.00000000000000000000000000000000000000000000000000000000000000000000000000001E+77",
         {0x81, 0, 0, 0, 0, 0}},
    };
    for (const Caso& c : aceitos) {
        Real48 v = Real48::deInteiro(99);
        EXPECT_TRUE(Real48::deTexto(c.texto, v)) << c.texto;
        EXPECT_EQ(v.bytes(), c.esperado) << c.texto;
    }
    const char* recusados[] = {"",      "-",     "+",     ".5",    "-.5",   "5.",   "1E",
                               "1E+",   "1E-",   "E5",    "1.2.3", " 1",    "1 ",   "1,5",
                               "--1",   "+-1",   "1e5e",  "abc",   "1E5.0", "1.E5", "0x10",
                               "1E+-2", "1E999", "-1E39", "1E39",  "2E38"};
    for (const char* s : recusados) {
        Real48 v = Real48::deInteiro(99);
        EXPECT_FALSE(Real48::deTexto(s, v)) << '"' << s << '"';
        EXPECT_EQ(v, Real48::deInteiro(99)) << "untouched: " << s;
    }
    // An embedded NUL is not the end of the text.
    Real48 v = Real48::deInteiro(99);
    EXPECT_FALSE(Real48::deTexto(std::string_view("1\0", 2), v));
}

TEST_F(Real48Test, ReadingAtTheEndsOfTheRange) {
    const Modelo maximo{false, 255, um40 - 1};
    const Modelo minimo{false, 1, um39};
    // Half a unit above the largest value would round out of the range.
    const DecimalModelo meioAcima = meio(maximo, seguinte(maximo));
    const std::string topo = escrever(meioAcima, false, false);
    Real48 v;
    EXPECT_FALSE(Real48::deTexto(topo, v)) << topo;
    EXPECT_FALSE(Real48::deTexto("-" + topo, v)) << topo;
    EXPECT_FALSE(Real48::deTexto(topo + ".0000000000000000000000000000000000001", v));
    std::string abaixo = topo;
    abaixo.back() = static_cast<char>(abaixo.back() - 1);
    ASSERT_TRUE(Real48::deTexto(abaixo, v)) << abaixo;
    EXPECT_EQ(v.bytes(), codificar(maximo));
    ASSERT_TRUE(Real48::deTexto("-" + abaixo + ".999999999999999999999", v)) << abaixo;
    EXPECT_EQ(v.bytes(), codificar({true, 255, um40 - 1}));
    ASSERT_TRUE(Real48::deTexto("1.7E38", v));
    EXPECT_EQ(v.bytes()[0], 255);
    // The smallest magnitude 2^-128 and what lies below it: the nearest of 0 and 2^-128,
    // half-way (2^-129) going away from zero.
    const std::string minimoTexto = escrever(decimalDe(minimo), false, true);
    ASSERT_TRUE(Real48::deTexto(minimoTexto, v));
    EXPECT_EQ(v.bytes(), codificar(minimo));
    const std::string metade = escrever(decimalExato(1, -129), false, true);
    ASSERT_TRUE(Real48::deTexto(metade, v)) << metade;
    EXPECT_EQ(v.bytes(), codificar(minimo));
    ASSERT_TRUE(Real48::deTexto("-" + metade, v));
    EXPECT_EQ(v.bytes(), codificar({true, 1, um39}));
    std::string menos = escrever(decimalExato(1, -129), false, false);
    menos.back() = static_cast<char>(menos.back() - 1);
    ASSERT_TRUE(Real48::deTexto(menos, v)) << menos;
    EXPECT_EQ(v.bytes(), Bytes{});
    ASSERT_TRUE(Real48::deTexto("2E-39", v));
    EXPECT_EQ(v.bytes(), codificar(minimo));
    ASSERT_TRUE(Real48::deTexto("1E-39", v));
    EXPECT_EQ(v.bytes(), Bytes{});
}

TEST_F(Real48Test, ReadingLongTextsStaysExact) {
    // Half-way between 1 and the next value, written with many more digits than are kept:
    // the digits far down still decide which side of the half the value lies on.
    const Modelo um{false, 129, um39};
    const std::string metade = escrever(meio(um, seguinte(um)), false, false);
    Real48 v;
    ASSERT_TRUE(Real48::deTexto(metade, v));
    EXPECT_EQ(v.bytes(), codificar(seguinte(um))) << "half-way goes away from zero";
    const std::string zeros(3000, '0');
    ASSERT_TRUE(Real48::deTexto(metade + zeros, v));
    EXPECT_EQ(v.bytes(), codificar(seguinte(um)));
    ASSERT_TRUE(Real48::deTexto(metade + zeros + "1", v));
    EXPECT_EQ(v.bytes(), codificar(seguinte(um)));
    std::string abaixo = metade;
    abaixo.back() = static_cast<char>(abaixo.back() - 1);
    ASSERT_TRUE(Real48::deTexto(abaixo + std::string(3000, '9'), v));
    EXPECT_EQ(v.bytes(), codificar(um)) << "just below half-way";
    // Many integer digits with a matching negative exponent.
    ASSERT_TRUE(Real48::deTexto("1" + zeros + "E-3000", v));
    EXPECT_EQ(v.bytes(), codificar(um));
    ASSERT_TRUE(Real48::deTexto("0." + zeros + "1E3001", v));
    EXPECT_EQ(v.bytes(), codificar(um));
    // The most digits at the bottom of the range make the largest numbers of the reading.
    const std::string metadeMinimo = escrever(decimalExato(1, -129), false, false);
    ASSERT_TRUE(Real48::deTexto(metadeMinimo + std::string(900, '0') + "1", v));
    EXPECT_EQ(v.bytes(), montar(false, 1, um39));
    std::string abaixoMinimo = metadeMinimo + std::string(900, '0');
    decrementar(abaixoMinimo);
    ASSERT_TRUE(Real48::deTexto(abaixoMinimo, v));
    EXPECT_EQ(v.bytes(), Bytes{});
    EXPECT_FALSE(Real48::deTexto("1" + zeros, v));
    ASSERT_TRUE(Real48::deTexto("0." + zeros + "1", v));
    EXPECT_EQ(v.bytes(), Bytes{});
}

// ---------------------------------------------------------------------------------------
// The randomised comparison with the model.

class Gerador {
public:
    explicit Gerador(std::uint64_t semente) : g_(semente) {}

    std::uint64_t bits(int n) { return n == 0 ? 0 : g_() >> (64 - n); }
    int entre(int a, int b) {
        return a + static_cast<int>(g_() % static_cast<std::uint64_t>(b - a + 1));
    }
    bool moeda() { return (g_() & 1) != 0; }
    std::uint64_t significando() { return um39 | bits(39); }

    // A significand that is mostly ones or zeros at one end, or plain random.
    std::uint64_t significandoVariado() {
        switch (entre(0, 5)) {
        case 0: return um39;
        case 1: return um40 - 1;
        case 2: return um39 | bits(entre(0, 8));
        case 3: return um40 - 1 - bits(entre(0, 8));
        default: return significando();
        }
    }

    Bytes valor(int e) { return montar(moeda(), e, significandoVariado()); }
    Bytes qualquer() { return valor(entre(1, 255)); }

    // An operand pair of one of the cases the arithmetic must get right.
    std::pair<Bytes, Bytes> par() {
        switch (entre(0, 11)) {
        case 0: return {qualquer(), qualquer()};
        case 1: { // any exponent difference up to 45
            const int d = entre(0, 45);
            const int e = entre(d + 1, 255);
            return ordenar(valor(e), valor(std::max(1, e - d)));
        }
        case 2: { // the edge of the alignment: 38 to 41 places
            const int d = entre(38, 41);
            const int e = entre(d + 1, 255);
            return ordenar(montar(moeda(), e, significando()),
                           montar(moeda(), e - d, significando()));
        }
        case 3: return quaseIguais();
        case 4: return meiaUnidadeSoma();
        case 5: return meiaUnidadeProduto();
        case 6: return pertoDoMeioQuociente();
        case 7: return extremos();
        case 8: { // one or both zero, zeros with junk bytes among them
            Bytes a = qualquer();
            Bytes b = qualquer();
            Bytes z{0,
                    static_cast<std::uint8_t>(bits(8)),
                    static_cast<std::uint8_t>(bits(8)),
                    static_cast<std::uint8_t>(bits(8)),
                    static_cast<std::uint8_t>(bits(8)),
                    static_cast<std::uint8_t>(bits(8))};
            switch (entre(0, 2)) {
            case 0: return {z, b};
            case 1: return {a, z};
            default: return {z, Bytes{}};
            }
        }
        case 9: { // whole numbers and short fractions, like times and counts
            const int e = entre(120, 150);
            return {montar(moeda(), e, um39 | (bits(12) << 27)),
                    montar(moeda(), entre(120, 150), um39 | (bits(12) << 27))};
        }
        default: { // exponents within a few places
            const int e = entre(4, 252);
            return {valor(e), valor(e + entre(-3, 3))};
        }
        }
    }

private:
    std::pair<Bytes, Bytes> ordenar(Bytes a, Bytes b) {
        if (moeda()) std::swap(a, b);
        return {a, b};
    }

    // Values that cancel almost entirely: the same or neighbouring exponents, significands
    // differing in their last bits, or across a power of two.
    std::pair<Bytes, Bytes> quaseIguais() {
        const int e = entre(2, 255);
        const bool s = moeda();
        const bool t = moeda() ? s : !s;
        switch (entre(0, 2)) {
        case 0: {
            const std::uint64_t m = significando();
            std::uint64_t n = m ^ bits(entre(1, 12));
            n |= um39;
            return ordenar(montar(s, e, m), montar(t, e, n));
        }
        case 1: {
            const std::uint64_t m = um39 | bits(entre(0, 16));
            const std::uint64_t n = um40 - 1 - bits(entre(0, 16));
            return ordenar(montar(s, e, m), montar(t, e - 1, n));
        }
        default: {
            const std::uint64_t m = significando();
            const std::uint64_t n = std::clamp<std::uint64_t>(m + bits(4) - 8, um39, um40 - 1);
            return ordenar(montar(s, e, m), montar(t, e, n));
        }
        }
    }

    // The smaller operand's guard byte is exactly 80h after the alignment, with or without
    // bits further down that the alignment drops.
    std::pair<Bytes, Bytes> meiaUnidadeSoma() {
        const int d = entre(1, 39);
        const int e = entre(d + 1, 255);
        std::uint64_t m = significando();
        if (d >= 8) {
            const int baixo = d - 8; // bits d-1 .. d-8 form the guard byte
            m &= ~(std::uint64_t{0xFF} << baixo);
            m |= std::uint64_t{0x80} << baixo;
            if (moeda()) m &= ~((std::uint64_t{1} << baixo) - 1);
        } else {
            m &= ~((std::uint64_t{1} << d) - 1);
            m |= std::uint64_t{1} << (d - 1);
        }
        m |= um39;
        return ordenar(montar(moeda(), e, significando()), montar(moeda(), e - d, m));
    }

    // a * (1 + 2^-j) with a's last j bits 100..0: an exact half at the rounding place, when
    // the product stays below 2.
    std::pair<Bytes, Bytes> meiaUnidadeProduto() {
        const int j = entre(1, 39);
        std::uint64_t m = significando();
        m &= ~((std::uint64_t{1} << j) - 1);
        m |= std::uint64_t{1} << (j - 1);
        m |= um39;
        const std::uint64_t n = um39 + (std::uint64_t{1} << (39 - j));
        const int ea = entre(1, 255);
        const int eb = std::clamp(entre(2, 257) - ea + 129, 1, 255);
        return ordenar(montar(moeda(), ea, m), montar(moeda(), eb, n));
    }

    // Quotients within a hair of half a unit (an exact half cannot occur in a quotient of
    // two 40-bit significands).
    std::pair<Bytes, Bytes> pertoDoMeioQuociente() {
        for (int tentativa = 0; tentativa < 8; ++tentativa) {
            const std::uint64_t b = um40 - 1 - bits(entre(0, 38));
            const U128 t = (U128{1} << 40) | (U128{bits(40)} | 1); // 41 bits, odd
            U128 a = (t * b) >> 41;
            if (moeda()) ++a;
            if (a < um39 || a >= um40) continue;
            const int ea = entre(1, 255);
            const int eb = std::clamp(ea - entre(-130, 130), 1, 255);
            return {montar(moeda(), ea, static_cast<std::uint64_t>(a)), montar(moeda(), eb, b)};
        }
        return {qualquer(), qualquer()};
    }

    // Near the ends of the exponent range, where sums and products overflow or underflow.
    std::pair<Bytes, Bytes> extremos() {
        switch (entre(0, 2)) {
        case 0: { // sums at the top
            return {valor(entre(250, 255)), valor(entre(250, 255))};
        }
        case 1: { // products and quotients whose exponent lands near 0 or 256
            const int alvo = moeda() ? entre(-2, 3) : entre(252, 258);
            const int ea = entre(1, 255);
            const int eb = std::clamp(alvo - ea + 129, 1, 255);
            if (moeda()) return {valor(ea), valor(eb)};
            return {valor(ea), valor(std::clamp(ea - alvo + 129, 1, 255))};
        }
        default: { // differences at the bottom
            const int e = entre(1, 10);
            return {valor(e), valor(entre(1, 10))};
        }
        }
    }

    std::mt19937_64 g_;
};

struct Falhas {
    int n = 0;
    void registrar(const std::string& o_que) {
        if (++n <= 20) ADD_FAILURE() << o_que;
    }
};

TEST_F(Real48Test, ArithmeticAgreesWithTheExactModel) {
    Gerador g(0x4B6F7276656E7461ull);
    Falhas falhas;
    auto conferir = [&](const char* op, const Bytes& x, const Bytes& y, const Saida& obtido,
                        const Saida& esperado) {
        if (obtido == esperado) return;
        falhas.registrar(std::string(op) + " of " + hex(x) + "and " + hex(y) + ": got " +
                         hex(obtido) + "expected " + hex(esperado));
    };
    for (int i = 0; i < paresAritmetica && falhas.n < 20; ++i) {
        const auto [x, y] = g.par();
        const Real48 a = r(x);
        const Real48 b = r(y);
        conferir("+", x, y, executar([&] { return a + b; }), somarModelo(x, y));
        conferir("-", x, y, executar([&] { return a - b; }), somarModelo(x, negar(y)));
        conferir("*", x, y, executar([&] { return a * b; }), multiplicarModelo(x, y));
        conferir("/", x, y, executar([&] { return a / b; }), dividirModelo(x, y));
        const double da = duplo(decodificar(x));
        const double db = duplo(decodificar(y));
        if ((a == b) != (da == db) || (a < b) != (da < db) || (a <= b) != (da <= db) ||
            (a > b) != (da > db) || (a >= b) != (da >= db) || (a != b) != (da != db))
            falhas.registrar("comparison of " + hex(x) + "and " + hex(y));
        if ((-a).bytes() != negar(codificar(decodificar(x))))
            falhas.registrar("negation of " + hex(x));
    }
    EXPECT_EQ(falhas.n, 0);
}

TEST_F(Real48Test, PartsAndWholeNumbersAgreeWithTheModel) {
    Gerador g(1729);
    Falhas falhas;
    const int casos = paresAritmetica / 4;
    for (int i = 0; i < casos && falhas.n < 20; ++i) {
        // Mostly values around the whole-number range, some anywhere.
        const int e = g.moeda() ? g.entre(100, 175) : g.entre(1, 255);
        const Bytes x = g.moeda() ? g.valor(e) : montar(g.moeda(), e, g.significando());
        const Real48 a = r(x);
        const double d = duplo(decodificar(x));
        const double inteira = std::trunc(d);
        if (a.parteInteira().bytes() != deDuplo(inteira))
            falhas.registrar("integer part of " + hex(x));
        if (a.parteFracionaria().bytes() != deDuplo(d - inteira))
            falhas.registrar("fractional part of " + hex(x));
        const double limiteAlto = 2147483647.0;
        const double limiteBaixo = -2147483648.0;
        const int erroT = inteira > limiteAlto || inteira < limiteBaixo ? 207 : 0;
        const double arredondado = std::round(d); // halves away from zero
        const int erroA = arredondado > limiteAlto || arredondado < limiteBaixo ? 207 : 0;
        std::int32_t t = 0;
        std::int32_t n = 0;
        if (erroDe([&] { t = a.truncar(); }) != erroT || (erroT == 0 && t != inteira))
            falhas.registrar("truncation of " + hex(x));
        if (erroDe([&] { n = a.arredondar(); }) != erroA || (erroA == 0 && n != arredondado))
            falhas.registrar("rounding of " + hex(x));
    }
    EXPECT_EQ(falhas.n, 0);
}

TEST_F(Real48Test, DecimalTextAgreesWithTheModel) {
    Gerador g(1995);
    Falhas falhas;
    for (int i = 0; i < casosTexto && falhas.n < 20; ++i) {
        const int d = g.entre(0, 10);
        Modelo v;
        switch (g.entre(0, 3)) {
        case 0: v = decodificar(g.qualquer()); break;
        case 1: v = decodificar(g.valor(g.entre(80, 175))); break;
        case 2: { // exactly half-way between two d-decimal numbers: odd / 2^(d+1)
            const std::uint64_t impar = g.bits(g.entre(1, 40)) | 1;
            const int largura = std::bit_width(impar);
            v = {g.moeda(), 129 + largura - 1 - (d + 1), impar << (40 - largura)};
            break;
        }
        default: { // a value read from a short decimal, as typed into a field
            const std::string s =
                std::to_string(g.bits(20)) + "." + std::to_string(1000000 + g.bits(19)).substr(1);
            Real48 lidoTexto;
            Real48::deTexto(s, lidoTexto);
            v = decodificar(lidoTexto.bytes());
            v.negativo = g.moeda() && v.e != 0;
        }
        }
        const std::string obtido = r(codificar(v)).texto(d);
        const std::string esperado = textoModelo(v, d);
        if (obtido != esperado)
            falhas.registrar(hex(codificar(v)) + "with " + std::to_string(d) + " decimals: got " +
                             obtido + ", expected " + esperado);
    }
    EXPECT_EQ(falhas.n, 0);
}

TEST_F(Real48Test, ReadingDecimalTextAgreesWithTheModel) {
    Gerador g(2024);
    Falhas falhas;
    // The value read must be the nearest: |text| between the midpoints to its two
    // neighbours; a text on the lower midpoint belongs to it (halves away from zero), one on
    // the upper midpoint to the next value.
    auto conferirVizinhanca = [&](const std::string& s) {
        bool negativo = false;
        const DecimalModelo x = lerModelo(s, negativo);
        Real48 lidoTexto = Real48::deInteiro(99);
        const bool aceito = Real48::deTexto(s, lidoTexto);
        const Modelo maximo{false, 255, um40 - 1};
        const bool foraDaFaixa = compararDecimal(x, meio(maximo, seguinte(maximo))) >= 0;
        if (!aceito) {
            if (!foraDaFaixa) falhas.registrar("refused " + s);
            return;
        }
        if (foraDaFaixa) {
            falhas.registrar("accepted out of range " + s);
            return;
        }
        Modelo v = decodificar(lidoTexto.bytes());
        if (v.e != 0 && v.negativo != negativo) falhas.registrar("sign of " + s);
        v.negativo = false;
        const DecimalModelo baixo = v.e == 0 ? DecimalModelo{} : meio(anterior(v), v);
        const DecimalModelo alto = meio(v, seguinte(v));
        const bool acimaDoBaixo = v.e == 0 || compararDecimal(x, baixo) >= 0;
        if (!acimaDoBaixo || compararDecimal(x, alto) >= 0)
            falhas.registrar("not the nearest: " + s + " read as " + hex(lidoTexto.bytes()));
    };
    for (int i = 0; i < casosLeitura && falhas.n < 20; ++i) {
        switch (g.entre(0, 3)) {
        case 0: { // the exact decimal of a value reads back as that value
            const Bytes b = g.qualquer();
            const Modelo v = decodificar(b);
            const std::string s = escrever(decimalDe(v), v.negativo, g.moeda());
            Real48 lidoTexto;
            if (!Real48::deTexto(s, lidoTexto) || lidoTexto.bytes() != b)
                falhas.registrar("exact " + s + " of " + hex(b) + " read as " +
                                 hex(lidoTexto.bytes()));
            break;
        }
        case 1: { // the midpoint to the next value, exactly and a hair either side
            const Modelo v = decodificar(g.valor(g.entre(1, 254)));
            const Modelo proximo = seguinte(v);
            std::string s = escrever(meio(v, proximo), v.negativo, false);
            Real48 lidoTexto;
            if (!Real48::deTexto(s, lidoTexto) || lidoTexto.bytes() != codificar(proximo))
                falhas.registrar("half-way " + s + " read as " + hex(lidoTexto.bytes()));
            if (s.find('.') == std::string::npos) s += ".";
            const std::string acima = s + "0000001";
            if (!Real48::deTexto(acima, lidoTexto) || lidoTexto.bytes() != codificar(proximo))
                falhas.registrar("above half-way " + acima);
            std::string abaixo = s + "0000000";
            decrementar(abaixo);
            if (!Real48::deTexto(abaixo, lidoTexto) || lidoTexto.bytes() != codificar(v))
                falhas.registrar("below half-way " + abaixo);
            break;
        }
        default: { // short decimals anywhere in the range, as typed
            std::string digitos;
            const int n = g.entre(1, 25);
            for (int k = 0; k < n; ++k) digitos += static_cast<char>('0' + g.entre(0, 9));
            const int ponto = g.entre(0, n);
            std::string s = g.moeda() ? "-" : "";
            s += digitos.substr(0, std::max(ponto, 1));
            if (ponto >= 1 && ponto < n) {
                s.push_back('.');
                s.append(digitos, ponto);
            }
            if (g.moeda()) {
                s.push_back('E');
                s.append(std::to_string(g.entre(-70, 60)));
            }
            conferirVizinhanca(s);
        }
        }
    }
    EXPECT_EQ(falhas.n, 0);
}

// A typed time is the Real48 of a whole number of thousandths; a value between two of them,
// a negative one and one beyond 10^9 are not.
TEST(Real48Milesimos, SoOQueEUmNumeroInteiroDeMilesimos) {
    struct Caso {
        const char* texto;
        bool aceito;
        std::int64_t milesimos;
    };
    for (const Caso& c :
         {Caso{"1.2", true, 1200}, Caso{"0.001", true, 1}, Caso{"0", true, 0},
          Caso{"480", true, 480000}, Caso{"999.999", true, 999999},
          Caso{"1000000000", true, 1000000000000}, Caso{"0.0005", false, 0},
          Caso{"1.2345", false, 0}, Caso{"-1.2", false, 0}, Caso{"1000000001", false, 0}}) {
        SCOPED_TRACE(c.texto);
        Real48 v;
        ASSERT_TRUE(Real48::deTexto(c.texto, v));
        std::int64_t m = -1;
        EXPECT_EQ(v.emMilesimos(m), c.aceito);
        if (c.aceito) {
            EXPECT_EQ(m, c.milesimos);
        }
    }
}

} // namespace
} // namespace korventa
