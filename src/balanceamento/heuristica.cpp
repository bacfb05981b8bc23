// The balancing heuristic.
//
// A trial keeps, in this order of definition, a pending list (operations not yet assigned;
// an assigned operation's place is taken by the last entry), the eligible list (pending
// operations with every predecessor assigned, in pending-list order) and the candidate
// list (eligible operations that may join the current station, in the same order). Each
// draw picks an entry of the candidate list by its position, so these orders decide the
// stations and must be kept exactly.
//
// Rebuilding the two lists after every assignment by scanning the pending list costs
// n^2 steps a trial. Here every list is a bit set over pending-list positions instead:
// reading a set in position order gives the list in its order, the i-th set bit is the
// i-th entry, and removing an operation moves one bit, the last position's, into its
// place. An operation joins the eligible set when its last predecessor is assigned.
//
// The candidate set is then the eligible set AND the sets of the station's class, of its
// zone as zone or alternative zone, of the single-worker operations when the station has
// a multiple one, AND the operations whose share still fits. Those sets are kept over
// positions the same way. For the fit: adding a larger share or load that is not negative
// never gives a smaller Real48 sum, so each share has a largest load that still takes it
// (encaixe.hpp), and the shares that fit a load are the smallest ones, up to a count found
// from a table guess and a step or two of exact comparisons. Each position holds its
// share's rank as a byte, and one comparison of 16 bytes gives 16 positions of the fit
// set. So no assignment scans the pending list, and every draw selects what the plain
// rebuilding of the lists would select.
#include "balanceamento/heuristica.hpp"

#include "balanceamento/encaixe.hpp"
#include "estado/sistema.hpp"
#include "nucleo/mensagens.hpp"
#include "nucleo/texto.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korventa {

namespace {

// ---------------------------------------------------------------------------------------
// Bit sets over the 225 positions of the pending list (position 0 is the first entry).

struct Bits {
    std::uint64_t w[4];
};

constexpr Bits bitsVazio{{0, 0, 0, 0}};

inline void ligar(Bits& b, int p) {
    b.w[p >> 6] |= std::uint64_t{1} << (p & 63);
}
inline void desligar(Bits& b, int p) {
    b.w[p >> 6] &= ~(std::uint64_t{1} << (p & 63));
}
// Position l's bit into position p, l cleared; with l == p the bit is cleared.
inline void moverBit(Bits& b, int l, int p) {
    const std::uint64_t bit = (b.w[l >> 6] >> (l & 63)) & 1u;
    desligar(b, l);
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

template <bool rapido> [[gnu::always_inline]] inline Contagem contar(const Bits& b) {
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
[[gnu::always_inline]] inline int selecionar(const Bits& b, const Contagem& c, int r) {
    const int a1 = c.palavras[0];
    const int a2 = a1 + c.palavras[1];
    const int a3 = a2 + c.palavras[2];
    const int i = (r >= a1) + (r >= a2) + (r >= a3);
    const int antes = i == 0 ? 0 : i == 1 ? a1 : i == 2 ? a2 : a3;
    return 64 * i + selecionarPalavra<rapido>(b.w[i], r - antes);
}

// ---------------------------------------------------------------------------------------
// Successor lists of a run: for each operation d, the operations that name d among their
// predecessors, one entry per naming, in one block. Entries naming numbers outside
// 1..numOperacoes are left out (a checked line has none).

struct Sucessores {
    std::array<std::uint16_t, maxOperacoes + 2> inicio{}; // entries of d: inicio[d]..inicio[d+1]-1
    std::array<std::uint8_t, maxOperacoes * maxPrecedencias> entradas{};

    void construir(const LinhaMontagem& linha) {
        const int n = linha.numOperacoes;
        std::array<std::uint16_t, maxOperacoes + 2> conta{};
        for (int i = 1; i <= n; ++i) {
            const Operacao& op = linha.operacoes[static_cast<std::size_t>(i)];
            for (int k = 1; k <= std::min<int>(op.numPrecedencias, maxPrecedencias); ++k) {
                const int d = op.precedencias[static_cast<std::size_t>(k)];
                if (d >= 1 && d <= n) ++conta[static_cast<std::size_t>(d)];
            }
        }
        inicio[1] = 0;
        for (int d = 1; d <= n; ++d)
            inicio[static_cast<std::size_t>(d + 1)] = static_cast<std::uint16_t>(
                inicio[static_cast<std::size_t>(d)] + conta[static_cast<std::size_t>(d)]);
        std::array<std::uint16_t, maxOperacoes + 2> livre = inicio;
        for (int i = 1; i <= n; ++i) {
            const Operacao& op = linha.operacoes[static_cast<std::size_t>(i)];
            for (int k = 1; k <= std::min<int>(op.numPrecedencias, maxPrecedencias); ++k) {
                const int d = op.precedencias[static_cast<std::size_t>(k)];
                if (d >= 1 && d <= n)
                    entradas[livre[static_cast<std::size_t>(d)]++] = static_cast<std::uint8_t>(i);
            }
        }
    }
};

void recusar(RecusaLinha& recusa, MotivoRecusa motivo, int operacao, const std::string& texto) {
    recusa.motivo = motivo;
    recusa.operacao = static_cast<std::uint8_t>(operacao);
    recusa.texto.atribuir(texto);
}

// ---------------------------------------------------------------------------------------
// The trials of one run. Everything lives in fixed arrays set up once per run; a trial
// copies its start state and takes nothing from the heap.

class Motor {
public:
    void preparar(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao);
    // One trial into `sequencia`; false only when no operation can go next although some
    // are unassigned, which a line that passed verificarBalanceavel never gives.
    bool tentativa(GeradorAleatorio& gerador, SequenciaPostos& sequencia, std::uint8_t& postos,
                   Real48& maiorCarga);

private:
    static constexpr int semConjunto = -1;
    static constexpr int conjuntoVazio = 1; // a set that stays empty
    // Static sets of an operation: class, zone, alternative zone.
    static constexpr int conjuntosPorOperacao = 3;
    // Buckets of the load over 0..cycle, for the first guess of how many shares fit.
    static constexpr int numBaldes = 2048;

    template <bool rapido>
    bool tentativaCom(GeradorAleatorio& gerador, SequenciaPostos& sequencia, std::uint8_t& postos,
                      Real48& maiorCarga);
    bool tentativaComum(GeradorAleatorio& gerador, SequenciaPostos& sequencia, std::uint8_t& postos,
                        Real48& maiorCarga);
    bool tentativaRapida(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                         std::uint8_t& postos, Real48& maiorCarga);

    bool cabe(int op) const {
        return carga_ + cargaOp_[static_cast<std::size_t>(op)] <= tempoCiclo_;
    }
    [[gnu::always_inline]] Bits candidatos() const;
    [[gnu::always_inline]] Bits postosAbaixo(int k) const;
    [[gnu::always_inline]] void retirarPendente(int op, int p);
    std::int16_t novoConjunto();

    int n_ = 0;
    Real48 tempoCiclo_;
    // Whether the population-count instruction may be used.
    bool rapido_ = false;
    // The thresholds need shares that are not negative; with a negative one (not seen in
    // practice: a share is a time above 0 or a remainder rounded to 3 decimals) every
    // candidate is tested with the Real48 sum itself.
    bool porLimiares_ = true;

    // Per operation (index = operation number).
    std::array<Real48, maxOperacoes + 1> cargaOp_{};
    std::array<double, maxOperacoes + 1> cargaAproxOp_{};
    std::array<bool, maxOperacoes + 1> unico_{}; // operadores = 1
    std::array<std::uint8_t, maxOperacoes + 1> zonaOp_{};
    std::array<std::array<std::int16_t, conjuntosPorOperacao>, maxOperacoes + 1> conjuntosOp_{};
    std::array<std::uint8_t, maxOperacoes + 1> faltamInicio_{};
    Sucessores sucessores_;

    // The distinct shares in increasing order give the ranks. limiares_[k] (k = 1..n) is the
    // largest load that still takes the share of rank k - 1, limiares_[0] the largest
    // Real48 and limiares_[n + 1] = -1 (contarEncaixe). palpite_ holds, for each bucket of
    // the load as a double, how many shares fit its lowest load: where the exact count
    // starts looking.
    int numCargas_ = 0;
    std::array<Real48, maxOperacoes + 2> limiares_{};
    std::array<std::uint8_t, numBaldes> palpite_{};
    double escalaBalde_ = 0;

    // Sets over pending positions of every class, zone and alternative zone in use, of
    // the operations with a single worker (set 0) and an empty one (set 1).
    static constexpr int maxConjuntos = 2 + 3 * maxOperacoes;
    int numConjuntos_ = 2;
    std::array<std::int16_t, 256> conjZona_{};        // zone value -> set
    std::array<std::int16_t, 256> conjAlternativa_{}; // alternative-zone value -> set
    std::array<Bits, maxConjuntos> conjuntosInicio_{};
    Bits elegiveisInicio_ = bitsVazio;
    // Per position at the start: the operation, and its share's rank less 128 (so that
    // ranks compare as signed bytes, 16 at once).
    std::array<std::uint8_t, maxOperacoes> pendentesInicio_{};
    std::array<std::uint8_t, maxOperacoes + 1> posicaoInicio_{};
    alignas(16) std::array<std::int8_t, 256> postoInicio_{};

    // The trial in progress.
    std::array<std::uint8_t, maxOperacoes> pendentes_{};
    std::array<std::uint8_t, maxOperacoes + 1> posicao_{};
    alignas(16) std::array<std::int8_t, 256> postoPos_{};
    int numPendentes_ = 0;
    std::array<std::uint8_t, maxOperacoes + 1> faltam_{};
    std::array<Bits, maxConjuntos> conjuntos_{};
    Bits elegiveis_ = bitsVazio;
    Real48 carga_;
    double cargaAprox_ = 0;   // the load summed as doubles: near carga_, never used alone
    std::uint8_t zona_ = 255; // 255: the station is empty
    std::int16_t classe_ = semConjunto;
    std::int16_t conjZonaPosto_ = semConjunto;
    std::int16_t conjAlternativaPosto_ = semConjunto;
    bool multiplo_ = false;
};

std::int16_t Motor::novoConjunto() {
    conjuntosInicio_[static_cast<std::size_t>(numConjuntos_)] = bitsVazio;
    return static_cast<std::int16_t>(numConjuntos_++);
}

void Motor::preparar(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao) {
    n_ = linha.numOperacoes;
    tempoCiclo_ = execucao.tempoCiclo;
#if defined(__POPCNT__) || !(defined(__x86_64__) || defined(__i386__))
    rapido_ = true;
#else
    __builtin_cpu_init();
    rapido_ = __builtin_cpu_supports("popcnt") != 0;
#endif
    porLimiares_ = true;
    sucessores_.construir(linha);
    numConjuntos_ = 2;
    conjuntosInicio_[0] = bitsVazio;
    conjuntosInicio_[static_cast<std::size_t>(conjuntoVazio)] = bitsVazio;
    elegiveisInicio_ = bitsVazio;

    // The distinct shares, in increasing order, and their thresholds.
    std::array<Real48, maxOperacoes> cargas{};
    numCargas_ = 0;
    for (int op = 1; op <= n_; ++op) {
        const Real48 c = execucao.divisao[static_cast<std::size_t>(op)].carga;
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
        const Operacao& o = linha.operacoes[static_cast<std::size_t>(op)];
        const DivisaoOperacao& d = execucao.divisao[static_cast<std::size_t>(op)];
        const auto i = static_cast<std::size_t>(op);
        cargaOp_[i] = d.carga;
        cargaAproxOp_[i] = d.carga.paraDouble();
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
        if (unico_[i]) ligar(conjuntosInicio_[0], p);
        for (const std::int16_t k : conjuntosOp_[i])
            ligar(conjuntosInicio_[static_cast<std::size_t>(k)], p);
        if (o.numPrecedencias == 0) ligar(elegiveisInicio_, p);
    }
}

// The positions whose share has a rank below k (0..225).
inline Bits Motor::postosAbaixo(int k) const {
    Bits r;
#if defined(__SSE2__)
    r = bitsVazio;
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
    r = bitsVazio;
    for (int p = 0; p < numPendentes_; ++p)
        if (postoPos_[static_cast<std::size_t>(p)] < k - 128) ligar(r, p);
#endif
    return r;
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

// The candidate set of a station that has its first operation.
inline Bits Motor::candidatos() const {
    const Bits& classe = conjuntos_[static_cast<std::size_t>(classe_)];
    const Bits& zona = conjuntos_[static_cast<std::size_t>(conjZonaPosto_)];
    const Bits& alternativa = conjuntos_[static_cast<std::size_t>(conjAlternativaPosto_)];
    const Bits& unicos = conjuntos_[0];
    const std::uint64_t todos = multiplo_ ? 0 : ~std::uint64_t{0};
    Bits base;
    for (int i = 0; i < 4; ++i)
        base.w[i] = escalar(elegiveis_.w[i]) & escalar(classe.w[i]) &
                    (escalar(zona.w[i]) | escalar(alternativa.w[i])) &
                    (escalar(unicos.w[i]) | todos);

    if (!porLimiares_) {
        for (int i = 0; i < 4; ++i) {
            for (std::uint64_t x = base.w[i]; x != 0; x &= x - 1) {
                const int p = 64 * i + std::countr_zero(x);
                if (!cabe(pendentes_[static_cast<std::size_t>(p)])) desligar(base, p);
            }
        }
        return base;
    }
    const double balde = std::min(cargaAprox_ * escalaBalde_, double{numBaldes - 1});
    const int k = contarEncaixe(limiares_.data(), carga_,
                                palpite_[static_cast<std::size_t>(static_cast<int>(balde))]);
    const Bits abaixo = postosAbaixo(k);
    for (int i = 0; i < 4; ++i) base.w[i] &= abaixo.w[i];
    return base;
}

// Takes op, at position p, out of the pending list: the last entry moves into its place,
// and so do that entry's bits in every set. Bits at positions past the list are left as
// they are except in the eligible set, which is clear there and takes part in every
// candidate set.
inline void Motor::retirarPendente(int op, int p) {
    const auto o = static_cast<std::size_t>(op);
    const int l = numPendentes_ - 1;
    const auto mm = static_cast<std::size_t>(pendentes_[static_cast<std::size_t>(l)]);
    for (const std::int16_t k : conjuntosOp_[o])
        desligar(conjuntos_[static_cast<std::size_t>(k)], p);
    desligar(conjuntos_[0], p);
    desligar(elegiveis_, p);
    // With p == l the moved entry is op itself: its bits come back at l, past the list,
    // and the eligible one ends clear.
    for (const std::int16_t k : conjuntosOp_[mm]) ligar(conjuntos_[static_cast<std::size_t>(k)], p);
    conjuntos_[0].w[p >> 6] |= std::uint64_t{unico_[mm]} << (p & 63);
    moverBit(elegiveis_, l, p);
    pendentes_[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(mm);
    posicao_[mm] = static_cast<std::uint8_t>(p);
    postoPos_[static_cast<std::size_t>(p)] = postoPos_[static_cast<std::size_t>(l)];
    numPendentes_ = l;
}

template <bool rapido>
[[gnu::always_inline]] inline bool Motor::tentativaCom(GeradorAleatorio& gerador,
                                                       SequenciaPostos& sequencia,
                                                       std::uint8_t& postos, Real48& maiorCarga) {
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

    for (int atribuidas = 0; atribuidas < n_;) {
        // An empty station draws from every eligible operation.
        const bool vazia = zona_ == 255;
        const Bits sorteio = vazia ? elegiveis_ : candidatos();
        const Contagem contagem = contar<rapido>(sorteio);
        if (contagem.total == 0) {
            if (vazia) return false; // nothing can go next
            if (carga_ > maior) maior = carga_;
            carga_ = Real48();
            cargaAprox_ = 0;
            zona_ = 255;
            classe_ = semConjunto;
            conjZonaPosto_ = semConjunto;
            conjAlternativaPosto_ = semConjunto;
            multiplo_ = false;
            ++posto;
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
        sequencia[static_cast<std::size_t>(atribuidas)] = {static_cast<std::uint8_t>(posto),
                                                           static_cast<std::uint8_t>(op)};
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
    return true;
}

bool Motor::tentativa(GeradorAleatorio& gerador, SequenciaPostos& sequencia, std::uint8_t& postos,
                      Real48& maiorCarga) {
    return rapido_ ? tentativaRapida(gerador, sequencia, postos, maiorCarga)
                   : tentativaComum(gerador, sequencia, postos, maiorCarga);
}

bool Motor::tentativaComum(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                           std::uint8_t& postos, Real48& maiorCarga) {
    return tentativaCom<false>(gerador, sequencia, postos, maiorCarga);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("popcnt")))
#endif
bool Motor::tentativaRapida(GeradorAleatorio& gerador, SequenciaPostos& sequencia,
                            std::uint8_t& postos, Real48& maiorCarga) {
    return tentativaCom<true>(gerador, sequencia, postos, maiorCarga);
}

} // namespace

DivisaoOperacao dividirOperacao(Real48 tempo, Real48 tempoCiclo) {
    DivisaoOperacao d;
    if (tempo <= tempoCiclo) {
        d.operadores = 1;
        d.carga = tempo;
        return d;
    }
    const Real48 q = tempo / tempoCiclo;
    int k = q.parteInteira().truncar();
    if (q.parteFracionaria() > Real48()) ++k;
    d.operadores = static_cast<std::uint8_t>(k);
    const Real48 x = tempo - Real48::deInteiro(k - 1) * tempoCiclo;
    const Real48 mil = Real48::deInteiro(1000);
    d.carga = Real48::deInteiro((x * mil).arredondar()) / mil;
    return d;
}

bool verificarBalanceavel(const LinhaMontagem& linha, RecusaLinha& recusa) {
    recusa = RecusaLinha();
    const int n = linha.numOperacoes;
    if (n > maxOperacoes) {
        recusar(recusa, MotivoRecusa::operacoesDemais, maxOperacoes + 1,
                std::string(mensagem(19)) + " - Oper :" + numero3(maxOperacoes + 1));
        return false;
    }
    for (int i = 1; i <= n; ++i) {
        const Operacao& op = linha.operacoes[static_cast<std::size_t>(i)];
        if (op.numPrecedencias > maxPrecedencias) {
            recusar(recusa, MotivoRecusa::precedenciasDemais, i,
                    std::string(mensagem(19)) + " - PRECEDENCIAS - Oper :" + numero3(i));
            return false;
        }
        if (!(op.tempo > Real48())) {
            recusar(recusa, MotivoRecusa::tempoInvalido, i,
                    std::string(mensagem(19)) + " - TEMPO - Oper :" + numero3(i));
            return false;
        }
    }

    // Assign in any order whatever can be assigned, as a trial would; what is left can
    // never become eligible: it lies on a cycle, names a predecessor outside the line, or
    // depends on such an operation.
    Sucessores sucessores;
    sucessores.construir(linha);
    std::array<std::uint8_t, maxOperacoes + 1> faltam{};
    std::array<std::uint8_t, maxOperacoes> fila{};
    int numFila = 0;
    for (int i = 1; i <= n; ++i) {
        faltam[static_cast<std::size_t>(i)] =
            linha.operacoes[static_cast<std::size_t>(i)].numPrecedencias;
        if (faltam[static_cast<std::size_t>(i)] == 0)
            fila[static_cast<std::size_t>(numFila++)] = static_cast<std::uint8_t>(i);
    }
    for (int f = 0; f < numFila; ++f) {
        const auto d = static_cast<std::size_t>(fila[static_cast<std::size_t>(f)]);
        for (std::uint16_t k = sucessores.inicio[d]; k < sucessores.inicio[d + 1]; ++k) {
            const auto s = static_cast<std::size_t>(sucessores.entradas[k]);
            if (--faltam[s] == 0)
                fila[static_cast<std::size_t>(numFila++)] = static_cast<std::uint8_t>(s);
        }
    }
    if (numFila == n) return true;

    // The verification's text: message 2, then the operations left, as many as fit.
    std::string texto(mensagem(2));
    int primeira = 0;
    for (int i = 1; i <= n && texto.size() < decltype(recusa.texto)::capacidade; ++i) {
        if (faltam[static_cast<std::size_t>(i)] == 0) continue;
        if (primeira == 0) primeira = i;
        texto += ' ' + numero3(i);
    }
    recusar(recusa, MotivoRecusa::precedenciaInsatisfeita, primeira, texto);
    return false;
}

ResultadoExecucao executarBalanceamento(const LinhaMontagem& linha,
                                        const ParametrosBalanceamento& parametros,
                                        ExecucaoBalanceamento& execucao,
                                        MonitorBalanceamento& monitor) {
    execucao.recusa = RecusaLinha();
    execucao.tentativasConcluidas = 0;
    if (parametros.volumeProducao == 0 || parametros.tentativas == 0)
        return ResultadoExecucao::parametrosRecusados;
    if (!verificarBalanceavel(linha, execucao.recusa)) return ResultadoExecucao::linhaInvalida;

    const int n = linha.numOperacoes;
    execucao.tempoCiclo = Real48::deNatural(parametros.tempoDisponivel) /
                          Real48::deNatural(parametros.volumeProducao);
    const Real48 limite = Real48::deInteiro(60) * execucao.tempoCiclo;
    for (int i = 1; i <= n; ++i) {
        if (linha.operacoes[static_cast<std::size_t>(i)].tempo > limite)
            return ResultadoExecucao::volumeIncompativel;
    }

    GeradorAleatorio gerador;
    gerador.semear(sementeBalanceamento);
    for (int i = 1; i <= n; ++i) {
        execucao.divisao[static_cast<std::size_t>(i)] = dividirOperacao(
            linha.operacoes[static_cast<std::size_t>(i)].tempo, execucao.tempoCiclo);
    }

    Motor motor;
    motor.preparar(linha, execucao);
    execucao.numeroPostos = postosIniciais;
    execucao.maiorCargaMelhor = execucao.tempoCiclo;

    monitor.iniciada(parametros.tentativas);
    ProgressoBalanceamento progresso;
    progresso.tentativas = parametros.tentativas;
    for (int t = 1; t <= parametros.tentativas; ++t) {
        const auto indiceTentativa = static_cast<std::uint8_t>(1 - execucao.indiceMelhor);
        SequenciaPostos& sequencia = execucao.sequencias[indiceTentativa];
        std::uint8_t postos = 0;
        Real48 maiorCarga;
        if (!motor.tentativa(gerador, sequencia, postos, maiorCarga))
            return ResultadoExecucao::linhaInvalida; // not reached after verificarBalanceavel
        const bool mantida =
            postos < execucao.numeroPostos ||
            (postos == execucao.numeroPostos && maiorCarga < execucao.maiorCargaMelhor);
        if (mantida) {
            execucao.indiceMelhor = indiceTentativa;
            execucao.numeroPostos = postos;
            execucao.maiorCargaMelhor = maiorCarga;
        }
        execucao.tentativasConcluidas = static_cast<std::uint16_t>(t);

        progresso.tentativa = static_cast<std::uint16_t>(t);
        progresso.postosTentativa = postos;
        progresso.maiorCargaTentativa = maiorCarga;
        progresso.mantida = mantida;
        progresso.melhorPostos = execucao.numeroPostos;
        progresso.sequencia = &sequencia;
        monitor.tentativaConcluida(progresso);
        if (monitor.interromper()) return ResultadoExecucao::abortada;
    }
    return ResultadoExecucao::concluida;
}

ResultadoExecucao executarBalanceamento(Sistema& s, MonitorBalanceamento& monitor) {
    return executarBalanceamento(s.linha, s.parametros, s.execucao, monitor);
}

std::string_view textoFalha(ResultadoExecucao r, const ExecucaoBalanceamento& execucao) {
    switch (r) {
    case ResultadoExecucao::concluida: return {};
    case ResultadoExecucao::parametrosRecusados: return mensagem(6);
    case ResultadoExecucao::linhaInvalida: return execucao.recusa.texto.vista();
    case ResultadoExecucao::volumeIncompativel: return mensagem(15);
    case ResultadoExecucao::abortada: return mensagem(5);
    }
    return {};
}

} // namespace korventa
