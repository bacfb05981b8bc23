// The trial engine: see motor_tentativas.hpp.
#include "balanceamento/motor_tentativas.hpp"

#include "balanceamento/encaixe.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korventa {

namespace {

// ---------------------------------------------------------------------------------------
// Bit sets over the pending positions.

// Position l's bit into position p, l cleared; with l == p the bit is cleared.
inline void moverBit(Conjunto& b, int l, int p) {
    const std::uint64_t bit = (b.w[l >> 6] >> (l & 63)) & 1u;
    b.desligar(l);
    b.w[p >> 6] = (b.w[p >> 6] & ~(std::uint64_t{1} << (p & 63))) | (bit << (p & 63));
}

// A word of a set read as one word. The sets are written a word at a time; read as pairs
// of words (the compiler's first choice for the loops below) they would wait for those
// writes to reach memory instead of taking them as they are stored.
inline std::uint64_t escalar(std::uint64_t x) {
    asm("" : "+r"(x));
    return x;
}

// A set with the count of each word, for drawing from it.
struct Contagem {
    std::array<int, 4> palavras;
    int total;
};

template <bool rapido> [[gnu::always_inline]] inline Contagem contar(const Conjunto& b) {
    Contagem c;
    c.total = 0;
    for (int i = 0; i < 4; ++i) {
        c.palavras[static_cast<std::size_t>(i)] = bitsLigados<rapido>(b.w[i]);
        c.total += c.palavras[static_cast<std::size_t>(i)];
    }
    return c;
}

// The position of the r-th set bit (r from 0) of a set counted by c, with more than r.
template <bool rapido>
[[gnu::always_inline]] inline int selecionar(const Conjunto& b, const Contagem& c, int r) {
    const int a1 = c.palavras[0];
    const int a2 = a1 + c.palavras[1];
    const int a3 = a2 + c.palavras[2];
    const int i = (r >= a1) + (r >= a2) + (r >= a3);
    const int antes = i == 0 ? 0 : i == 1 ? a1 : i == 2 ? a2 : a3;
    return 64 * i + selecionarPalavra<rapido>(b.w[i], r - antes);
}

// For n = 1..225, ceil(2^32 / n): the remainder of a number below 2^16 by n without a
// division (the quotient is the product's high word, exact for operands this small).
constexpr std::array<std::uint64_t, maxOperacoes + 1> inversos = [] {
    std::array<std::uint64_t, maxOperacoes + 1> t{};
    for (std::uint64_t n = 1; n <= maxOperacoes; ++n) t[n] = ((std::uint64_t{1} << 32) + n - 1) / n;
    return t;
}();

// gerador.sortear(n) for n = 1..225, the same draw and the same state after it.
inline int sortear(GeradorAleatorio& gerador, int n) {
    const std::uint32_t estado = gerador.estado() * 134775813u + 1u;
    gerador.semear(estado);
    const std::uint32_t x = estado >> 16;
    const auto q = static_cast<std::uint32_t>((x * inversos[static_cast<std::size_t>(n)]) >> 32);
    return static_cast<int>(x - q * static_cast<std::uint32_t>(n));
}

} // namespace

void Sucessores::construir(const LinhaMontagem& linha) {
    const int n = linha.numOperacoes;
    std::array<std::uint16_t, maxOperacoes + 2> conta{};
    for (int i = 1; i <= n; ++i) {
        const Operacao& op = linha.operacoes[i];
        for (int k = 1; k <= std::min<int>(op.numPrecedencias, maxPrecedencias); ++k) {
            const int d = op.precedencias[k];
            if (d >= 1 && d <= n) ++conta[static_cast<std::size_t>(d)];
        }
    }
    inicio[1] = 0;
    for (int d = 1; d <= n; ++d)
        inicio[static_cast<std::size_t>(d + 1)] = static_cast<std::uint16_t>(
            inicio[static_cast<std::size_t>(d)] + conta[static_cast<std::size_t>(d)]);
    std::array<std::uint16_t, maxOperacoes + 2> livre = inicio;
    for (int i = 1; i <= n; ++i) {
        const Operacao& op = linha.operacoes[i];
        for (int k = 1; k <= std::min<int>(op.numPrecedencias, maxPrecedencias); ++k) {
            const int d = op.precedencias[k];
            if (d >= 1 && d <= n)
                entradas[livre[static_cast<std::size_t>(d)]++] = static_cast<std::uint8_t>(i);
        }
    }
}

std::int16_t MotorTentativas::novoConjunto() {
    conjuntosInicio_[static_cast<std::size_t>(numConjuntos_)] = Conjunto{};
    return static_cast<std::int16_t>(numConjuntos_++);
}

void MotorTentativas::preparar(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao) {
    n_ = linha.numOperacoes;
    tempoCiclo_ = execucao.tempoCiclo;
#if defined(__POPCNT__) || !(defined(__x86_64__) || defined(__i386__))
    rapido_ = true;
#else
    __builtin_cpu_init();
    rapido_ = __builtin_cpu_supports("popcnt") != 0;
#endif
    porLimiares_ = true;
    cargaTotalAprox_ = 0;
    capacidadeAprox_ = tempoCiclo_.paraDouble();
    sucessores_.construir(linha);
    numConjuntos_ = 2;
    conjuntosInicio_[0] = Conjunto{};
    conjuntosInicio_[static_cast<std::size_t>(conjuntoVazio)] = Conjunto{};
    elegiveisInicio_ = Conjunto{};

    // The distinct shares, in increasing order, and their thresholds.
    std::array<Real48, maxOperacoes> cargas{};
    numCargas_ = 0;
    for (int op = 1; op <= n_; ++op) {
        const Real48 c = execucao.divisao[op].carga;
        if (c.negativo()) porLimiares_ = false;
        cargas[static_cast<std::size_t>(numCargas_++)] = c;
    }
    std::sort(cargas.begin(), cargas.begin() + numCargas_);
    numCargas_ =
        static_cast<int>(std::unique(cargas.begin(), cargas.begin() + numCargas_) - cargas.begin());
    Real48::Bytes maximo;
    maximo.fill(0xFF);
    maximo[5] = 0x7F;
    limiares_[0] = Real48::deBytes(maximo);
    for (int r = 0; r < numCargas_ && porLimiares_; ++r)
        limiares_[static_cast<std::size_t>(r + 1)] =
            limiarEncaixe(cargas[static_cast<std::size_t>(r)], tempoCiclo_);
    limiares_[static_cast<std::size_t>(numCargas_ + 1)] = Real48::deInteiro(-1);
    // Bucket b starts at load b * ciclo / numBaldes; its guess counts the thresholds at or
    // above that load.
    const double ciclo = tempoCiclo_.paraDouble();
    escalaBalde_ = ciclo > 0 ? numBaldes / ciclo : 0;
    int g = numCargas_;
    for (int b = 0; b < numBaldes; ++b) {
        const double inicio = ciclo * b / numBaldes;
        while (g > 0 && limiares_[static_cast<std::size_t>(g)].paraDouble() < inicio) --g;
        palpite_[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(g);
    }

    // Dense set numbers for the classes, zones and alternative zones in use.
    conjZona_.fill(conjuntoVazio);
    conjAlternativa_.fill(conjuntoVazio);
    std::array<TextoCurto<2>, maxOperacoes> classes;
    std::array<std::int16_t, maxOperacoes> conjClasse{};
    int numClasses = 0;
    postoInicio_.fill(127);

    for (int op = 1; op <= n_; ++op) {
        const Operacao& o = linha.operacoes[op];
        const DivisaoOperacao& d = execucao.divisao[op];
        const auto i = static_cast<std::size_t>(op);
        cargaOp_[i] = d.carga;
        cargaAproxOp_[i] = d.carga.paraDouble();
        cargaTotalAprox_ += cargaAproxOp_[i];
        capacidadeAprox_ = std::max(capacidadeAprox_, cargaAproxOp_[i]);
        unico_[i] = d.operadores == 1;
        zonaOp_[i] = o.zona;
        faltamInicio_[i] = o.numPrecedencias;
        const int posto = static_cast<int>(
            std::lower_bound(cargas.begin(), cargas.begin() + numCargas_, d.carga) -
            cargas.begin());

        int c = 0;
        while (c < numClasses && !(classes[static_cast<std::size_t>(c)] == o.classe)) ++c;
        if (c == numClasses) {
            classes[static_cast<std::size_t>(c)] = o.classe;
            conjClasse[static_cast<std::size_t>(c)] = novoConjunto();
            ++numClasses;
        }
        if (conjZona_[o.zona] == conjuntoVazio) conjZona_[o.zona] = novoConjunto();
        if (conjAlternativa_[o.zonaAlternativa] == conjuntoVazio)
            conjAlternativa_[o.zonaAlternativa] = novoConjunto();
        conjuntosOp_[i] = {conjClasse[static_cast<std::size_t>(c)], conjZona_[o.zona],
                           conjAlternativa_[o.zonaAlternativa]};

        // At the start of a trial the pending list is 1..n: operation op at position op-1.
        const int p = op - 1;
        pendentesInicio_[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(op);
        posicaoInicio_[i] = static_cast<std::uint8_t>(p);
        postoInicio_[static_cast<std::size_t>(p)] = static_cast<std::int8_t>(posto - 128);
        if (unico_[i]) conjuntosInicio_[0].ligar(p);
        for (const std::int16_t k : conjuntosOp_[i])
            conjuntosInicio_[static_cast<std::size_t>(k)].ligar(p);
        if (o.numPrecedencias == 0) elegiveisInicio_.ligar(p);
    }
}

// The positions whose share has a rank below k (0..225).
inline Conjunto MotorTentativas::postosAbaixo(int k) const {
    Conjunto r;
#if defined(__SSE2__)
    r = Conjunto{};
    const __m128i limite = _mm_set1_epi8(static_cast<char>(k - 128));
    for (int i = 0; i < (numPendentes_ + 63) / 64; ++i) {
        std::uint64_t w = 0;
        for (int j = 0; j < 4; ++j) {
            const __m128i v = _mm_load_si128(
                reinterpret_cast<const __m128i*>(postoPos_.data() + 64 * i + 16 * j));
            const auto m = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, limite)));
            w |= std::uint64_t{m} << (16 * j);
        }
        r.w[i] = w;
    }
#else
    r = Conjunto{};
    for (int p = 0; p < numPendentes_; ++p)
        if (postoPos_[static_cast<std::size_t>(p)] < k - 128) r.ligar(p);
#endif
    return r;
}

// The candidate set of a station that has its first operation.
inline Conjunto MotorTentativas::candidatos() const {
    const Conjunto& classe = conjuntos_[static_cast<std::size_t>(classe_)];
    const Conjunto& zona = conjuntos_[static_cast<std::size_t>(conjZonaPosto_)];
    const Conjunto& alternativa = conjuntos_[static_cast<std::size_t>(conjAlternativaPosto_)];
    const Conjunto& unicos = conjuntos_[0];
    const std::uint64_t todos = multiplo_ ? 0 : ~std::uint64_t{0};
    Conjunto base;
    for (int i = 0; i < 4; ++i)
        base.w[i] = escalar(elegiveis_.w[i]) & escalar(classe.w[i]) &
                    (escalar(zona.w[i]) | escalar(alternativa.w[i])) &
                    (escalar(unicos.w[i]) | todos);

    if (!porLimiares_) {
        for (int i = 0; i < 4; ++i) {
            for (std::uint64_t x = base.w[i]; x != 0; x &= x - 1) {
                const int p = 64 * i + std::countr_zero(x);
                if (!cabe(pendentes_[static_cast<std::size_t>(p)])) base.desligar(p);
            }
        }
        return base;
    }
    const double balde = std::min(cargaAprox_ * escalaBalde_, double{numBaldes - 1});
    const int k = contarEncaixe(limiares_.data(), carga_,
                                palpite_[static_cast<std::size_t>(static_cast<int>(balde))]);
    const Conjunto abaixo = postosAbaixo(k);
    for (int i = 0; i < 4; ++i) base.w[i] &= abaixo.w[i];
    return base;
}

// Takes op, at position p, out of the pending list: the last entry moves into its place,
// and so do that entry's bits in every set. Conjunto at positions past the list are left as
// they are except in the eligible set, which is clear there and takes part in every
// candidate set.
inline void MotorTentativas::retirarPendente(int op, int p) {
    const auto o = static_cast<std::size_t>(op);
    const int l = numPendentes_ - 1;
    const auto mm = static_cast<std::size_t>(pendentes_[static_cast<std::size_t>(l)]);
    for (const std::int16_t k : conjuntosOp_[o])
        conjuntos_[static_cast<std::size_t>(k)].desligar(p);
    conjuntos_[0].desligar(p);
    elegiveis_.desligar(p);
    // With p == l the moved entry is op itself: its bits come back at l, past the list,
    // and the eligible one ends clear.
    for (const std::int16_t k : conjuntosOp_[mm]) conjuntos_[static_cast<std::size_t>(k)].ligar(p);
    conjuntos_[0].w[p >> 6] |= std::uint64_t{unico_[mm]} << (p & 63);
    moverBit(elegiveis_, l, p);
    pendentes_[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(mm);
    posicao_[mm] = static_cast<std::uint8_t>(p);
    postoPos_[static_cast<std::size_t>(p)] = postoPos_[static_cast<std::size_t>(l)];
    numPendentes_ = l;
}

// The fewest stations the trial can end with: those closed, and the rest of the work over
// the most a station holds. A station's Real48 load may lie a few rounding steps above the
// sum of its shares, and the doubles sum with their own rounding: the quotient is taken a
// little low, so that the answer never exceeds what the trial will do.
int MotorTentativas::postosMinimos(int fechadas, double restante) const {
    if (!(capacidadeAprox_ > 0)) return fechadas + 1;
    const double q = restante / capacidadeAprox_ * (1 - 1e-9) - 1e-9;
    return fechadas + std::max(1, static_cast<int>(std::ceil(q)));
}

template <bool rapido, bool comCorte>
[[gnu::always_inline]] inline FimTentativa
MotorTentativas::tentativaCom(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                              std::uint8_t& postos, Real48& maiorCarga,
                              const CorteTentativa& corte) {
    numPendentes_ = n_;
    std::memcpy(pendentes_.data(), pendentesInicio_.data(), pendentes_.size());
    std::memcpy(posicao_.data(), posicaoInicio_.data(), posicao_.size());
    std::memcpy(postoPos_.data(), postoInicio_.data(), postoPos_.size());
    std::memcpy(faltam_.data(), faltamInicio_.data(), faltam_.size());
    std::copy_n(conjuntosInicio_.begin(), numConjuntos_, conjuntos_.begin());
    elegiveis_ = elegiveisInicio_;

    int posto = 1;
    carga_ = Real48();
    cargaAprox_ = 0;
    zona_ = 255;
    classe_ = semConjunto;
    conjZonaPosto_ = semConjunto;
    conjAlternativaPosto_ = semConjunto;
    multiplo_ = false;
    Real48 maior;
    double atribuidaAprox = 0; // the shares of the stations closed, as doubles

    for (int atribuidas = 0; atribuidas < n_;) {
        // An empty station draws from every eligible operation.
        const bool vazia = zona_ == 255;
        const Conjunto sorteio = vazia ? elegiveis_ : candidatos();
        const Contagem contagem = contar<rapido>(sorteio);
        if (contagem.total == 0) {
            if (vazia) return FimTentativa::impossivel; // nothing can go next
            if (carga_ > maior) maior = carga_;
            if constexpr (comCorte) atribuidaAprox += cargaAprox_;
            carga_ = Real48();
            cargaAprox_ = 0;
            zona_ = 255;
            classe_ = semConjunto;
            conjZonaPosto_ = semConjunto;
            conjAlternativaPosto_ = semConjunto;
            multiplo_ = false;
            ++posto;
            if constexpr (comCorte) {
                // Operations are left, so the stations closed all come before the last:
                // the trial ends with at least `minimo` stations and a largest load of at
                // least `maior`.
                const int minimo = postosMinimos(posto - 1, cargaTotalAprox_ - atribuidaAprox);
                if (minimo > corte.postos ||
                    (minimo == corte.postos && (maior > corte.maiorCarga ||
                                                (corte.empateCorta && maior == corte.maiorCarga))))
                    return FimTentativa::cortada;
            }
            continue;
        }
        const int p = selecionar<rapido>(sorteio, contagem, sortear(gerador, contagem.total));
        const int op = pendentes_[static_cast<std::size_t>(p)];
        const auto o = static_cast<std::size_t>(op);

        if (vazia) { // op is the station's first operation
            classe_ = conjuntosOp_[o][0];
            zona_ = zonaOp_[o];
            conjZonaPosto_ = conjZona_[zona_];
            conjAlternativaPosto_ = conjAlternativa_[zona_];
        }
        if (!unico_[o]) multiplo_ = true;
        ++atribuidas;
        sequencia[atribuidas] = {static_cast<std::uint8_t>(posto), static_cast<std::uint8_t>(op)};
        carga_ = carga_ + cargaOp_[o];
        cargaAprox_ += cargaAproxOp_[o];

        const std::uint16_t fim = sucessores_.inicio[o + 1];
        for (std::uint16_t k = sucessores_.inicio[o]; k < fim; ++k) {
            const auto s = static_cast<std::size_t>(sucessores_.entradas[k]);
            const int q = posicao_[s];
            elegiveis_.w[q >> 6] |= std::uint64_t{--faltam_[s] == 0} << (q & 63);
        }
        retirarPendente(op, p);
    }
    postos = static_cast<std::uint8_t>(posto);
    maiorCarga = maior;
    return FimTentativa::completa;
}

FimTentativa MotorTentativas::tentativa(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                                        std::uint8_t& postos, Real48& maiorCarga) {
    const CorteTentativa nunca;
    return rapido_ ? tentativaRapida(gerador, sequencia, postos, maiorCarga, nunca)
                   : tentativaComum(gerador, sequencia, postos, maiorCarga, nunca);
}

FimTentativa MotorTentativas::tentativa(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                                        std::uint8_t& postos, Real48& maiorCarga,
                                        const CorteTentativa& corte) {
    return rapido_ ? tentativaRapidaComCorte(gerador, sequencia, postos, maiorCarga, corte)
                   : tentativaComumComCorte(gerador, sequencia, postos, maiorCarga, corte);
}

// The four versions: with or without the population-count instruction, with or without
// the cut. Those with the instruction are compiled for it, whatever the build's target,
// and are run only where the processor has it.
FimTentativa MotorTentativas::tentativaComum(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                                             std::uint8_t& postos, Real48& maiorCarga,
                                             const CorteTentativa& corte) {
    return tentativaCom<false, false>(gerador, sequencia, postos, maiorCarga, corte);
}

FimTentativa MotorTentativas::tentativaComumComCorte(GeradorAleatorio& gerador,
                                                     SequenciaPostos& sequencia,
                                                     std::uint8_t& postos, Real48& maiorCarga,
                                                     const CorteTentativa& corte) {
    return tentativaCom<false, true>(gerador, sequencia, postos, maiorCarga, corte);
}

#if defined(__x86_64__) || defined(__i386__)
#define KORVENTA_POPCNT __attribute__((target("popcnt")))
#else
#define KORVENTA_POPCNT
#endif

KORVENTA_POPCNT FimTentativa MotorTentativas::tentativaRapida(GeradorAleatorio& gerador,
                                                              SequenciaPostos& sequencia,
                                                              std::uint8_t& postos,
                                                              Real48& maiorCarga,
                                                              const CorteTentativa& corte) {
    return tentativaCom<true, false>(gerador, sequencia, postos, maiorCarga, corte);
}

KORVENTA_POPCNT FimTentativa MotorTentativas::tentativaRapidaComCorte(GeradorAleatorio& gerador,
                                                                      SequenciaPostos& sequencia,
                                                                      std::uint8_t& postos,
                                                                      Real48& maiorCarga,
                                                                      const CorteTentativa& corte) {
    return tentativaCom<true, true>(gerador, sequencia, postos, maiorCarga, corte);
}

#undef KORVENTA_POPCNT

} // namespace korventa
