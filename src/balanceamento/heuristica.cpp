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
// positions the same way. For the fit: adding a larger share that is not negative never
// gives a smaller Real48 sum, so the shares that fit a load are the smallest ones, up to a
// limit (encaixe.hpp); the operations are kept in bands of 16 share ranks, whole bands
// below the limit join at once and only the band of the limit is looked at one by one. So
// no assignment scans the pending list, and every draw selects what the plain rebuilding
// of the lists would select.
#include "balanceamento/heuristica.hpp"

#include "app/sistema.hpp"
#include "balanceamento/encaixe.hpp"
#include "telas/mensagens.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace korventa {

namespace {

// ---------------------------------------------------------------------------------------
// Bit sets over the 225 positions of the pending list (position 0 is the first entry).

struct Bits {
    std::uint64_t w[4];
};

constexpr Bits bitsVazio{{0, 0, 0, 0}};

// Set bits of a word. Written out because the baseline instruction set has no population
// count, and the library call it would otherwise become costs more than these few steps.
inline int bitsLigados(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

inline bool testar(const Bits& b, int p) {
    return ((b.w[p >> 6] >> (p & 63)) & 1u) != 0;
}
inline void ligar(Bits& b, int p) {
    b.w[p >> 6] |= std::uint64_t{1} << (p & 63);
}
inline void desligar(Bits& b, int p) {
    b.w[p >> 6] &= ~(std::uint64_t{1} << (p & 63));
}
// Position l's bit into position p, l cleared.
inline void moverBit(Bits& b, int l, int p) {
    if (testar(b, l)) {
        ligar(b, p);
        desligar(b, l);
    } else {
        desligar(b, p);
    }
}

// A set with the count of each word, for drawing from it.
struct Contagem {
    std::array<int, 4> palavras;
    int total;
};

inline Contagem contar(const Bits& b) {
    Contagem c;
    c.total = 0;
    for (int i = 0; i < 4; ++i) {
        c.palavras[static_cast<std::size_t>(i)] = bitsLigados(b.w[i]);
        c.total += c.palavras[static_cast<std::size_t>(i)];
    }
    return c;
}

// The position of the r-th set bit (r from 0) of a word that has more than r: by halves
// while r is large, then bit by bit.
inline int selecionarPalavra(std::uint64_t x, int r) {
    int base = 0;
    for (int largura = 32; largura >= 8 && r >= 8; largura /= 2) {
        const std::uint64_t mascara = (std::uint64_t{1} << largura) - 1;
        const int baixos = bitsLigados(x & mascara);
        if (r >= baixos) {
            r -= baixos;
            x >>= largura;
            base += largura;
        }
    }
    for (; r > 0; --r) x &= x - 1;
    return base + std::countr_zero(x);
}

// The position of the r-th set bit (r from 0) of a set counted by c, with more than r.
inline int selecionar(const Bits& b, const Contagem& c, int r) {
    for (int i = 0; i < 3; ++i) {
        const int n = c.palavras[static_cast<std::size_t>(i)];
        if (r < n) return 64 * i + selecionarPalavra(b.w[i], r);
        r -= n;
    }
    return 192 + selecionarPalavra(b.w[3], r);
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

// An operation number right-aligned in 3 characters, as the line messages write it.
std::string numero3(int n) {
    std::string s = std::to_string(n);
    if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
    return s;
}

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
    static constexpr int porFaixa = 16; // share ranks per band
    static constexpr int maxFaixas = (maxOperacoes + porFaixa - 1) / porFaixa;
    // Static sets of an operation: class, zone, alternative zone, share band.
    static constexpr int conjuntosPorOperacao = 4;

    bool cabe(int op) const {
        return carga_ + cargaOp_[static_cast<std::size_t>(op)] <= tempoCiclo_;
    }
    int limiteDe() const;
    void montarCandidatos();
    void retirarPendente(int op, int p);
    std::int16_t novoConjunto();

    int n_ = 0;
    Real48 tempoCiclo_;
    // The ranks need shares that are not negative; with a negative one (not seen in
    // practice: a share is a time above 0 or a remainder rounded to 3 decimals) every
    // candidate is tested with the Real48 sum itself.
    bool porFaixas_ = true;

    // Per operation (index = operation number).
    std::array<Real48, maxOperacoes + 1> cargaOp_{};
    std::array<bool, maxOperacoes + 1> unico_{}; // operadores = 1
    std::array<std::uint8_t, maxOperacoes + 1> zonaOp_{};
    std::array<std::uint8_t, maxOperacoes + 1> postoCarga_{}; // rank of its share
    std::array<std::array<std::int16_t, conjuntosPorOperacao>, maxOperacoes + 1> conjuntosOp_{};
    std::array<std::uint8_t, maxOperacoes + 1> faltamInicio_{};
    Sucessores sucessores_;

    // The distinct shares in increasing order (also as doubles, for a first guess of the
    // limit), and the set of each band of 16 of them.
    std::array<Real48, maxOperacoes> cargas_{};
    std::array<double, maxOperacoes> cargasAprox_{};
    int numCargas_ = 0;
    int numFaixas_ = 0;
    double cicloAprox_ = 0;
    std::array<std::int16_t, maxFaixas> conjFaixa_{};

    // Sets over pending positions of every class, zone, alternative zone and band in use,
    // and of the operations with a single worker (set 0).
    static constexpr int maxConjuntos = 1 + 3 * maxOperacoes + maxFaixas;
    int numConjuntos_ = 1;
    std::array<std::int16_t, 256> conjAlternativa_{}; // alternative-zone value -> set
    std::array<Bits, maxConjuntos> conjuntosInicio_{};
    Bits elegiveisInicio_ = bitsVazio;

    // The trial in progress.
    std::array<std::uint8_t, maxOperacoes> pendentes_{};
    std::array<std::uint8_t, maxOperacoes + 1> posicao_{};
    int numPendentes_ = 0;
    std::array<std::uint8_t, maxOperacoes + 1> faltam_{};
    std::array<Bits, maxConjuntos> conjuntos_{};
    Bits elegiveis_ = bitsVazio;
    Bits candidatos_ = bitsVazio;
    Real48 carga_;
    double cargaAprox_ = 0;   // the load summed as doubles: near carga_, never used alone
    std::uint8_t zona_ = 255; // 255: the station is empty
    std::int16_t classe_ = semConjunto;
    std::int16_t conjZona_ = semConjunto;
    bool multiplo_ = false;
};

std::int16_t Motor::novoConjunto() {
    conjuntosInicio_[static_cast<std::size_t>(numConjuntos_)] = bitsVazio;
    return static_cast<std::int16_t>(numConjuntos_++);
}

void Motor::preparar(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao) {
    n_ = linha.numOperacoes;
    tempoCiclo_ = execucao.tempoCiclo;
    porFaixas_ = true;
    sucessores_.construir(linha);
    numConjuntos_ = 1;
    conjuntosInicio_[0] = bitsVazio;
    elegiveisInicio_ = bitsVazio;

    // The distinct shares, in increasing order.
    numCargas_ = 0;
    for (int op = 1; op <= n_; ++op) {
        const Real48 c = execucao.divisao[static_cast<std::size_t>(op)].carga;
        if (c.negativo()) porFaixas_ = false;
        cargas_[static_cast<std::size_t>(numCargas_++)] = c;
    }
    std::sort(cargas_.begin(), cargas_.begin() + numCargas_);
    numCargas_ = static_cast<int>(std::unique(cargas_.begin(), cargas_.begin() + numCargas_) -
                                  cargas_.begin());
    for (int r = 0; r < numCargas_; ++r)
        cargasAprox_[static_cast<std::size_t>(r)] =
            cargas_[static_cast<std::size_t>(r)].paraDouble();
    cicloAprox_ = tempoCiclo_.paraDouble();
    numFaixas_ = (numCargas_ + porFaixa - 1) / porFaixa;
    for (int f = 0; f < numFaixas_; ++f) conjFaixa_[static_cast<std::size_t>(f)] = novoConjunto();

    // Dense set numbers for the classes, zones and alternative zones in use.
    std::array<std::int16_t, 256> conjZona;
    conjZona.fill(semConjunto);
    conjAlternativa_.fill(semConjunto);
    std::array<TextoCurto<2>, maxOperacoes> classes;
    std::array<std::int16_t, maxOperacoes> conjClasse{};
    int numClasses = 0;

    for (int op = 1; op <= n_; ++op) {
        const Operacao& o = linha.operacoes[static_cast<std::size_t>(op)];
        const DivisaoOperacao& d = execucao.divisao[static_cast<std::size_t>(op)];
        const auto i = static_cast<std::size_t>(op);
        cargaOp_[i] = d.carga;
        unico_[i] = d.operadores == 1;
        zonaOp_[i] = o.zona;
        faltamInicio_[i] = o.numPrecedencias;
        const int posto = static_cast<int>(
            std::lower_bound(cargas_.begin(), cargas_.begin() + numCargas_, d.carga) -
            cargas_.begin());
        postoCarga_[i] = static_cast<std::uint8_t>(posto);

        int c = 0;
        while (c < numClasses && !(classes[static_cast<std::size_t>(c)] == o.classe)) ++c;
        if (c == numClasses) {
            classes[static_cast<std::size_t>(c)] = o.classe;
            conjClasse[static_cast<std::size_t>(c)] = novoConjunto();
            ++numClasses;
        }
        if (conjZona[o.zona] == semConjunto) conjZona[o.zona] = novoConjunto();
        if (conjAlternativa_[o.zonaAlternativa] == semConjunto)
            conjAlternativa_[o.zonaAlternativa] = novoConjunto();
        conjuntosOp_[i] = {conjClasse[static_cast<std::size_t>(c)], conjZona[o.zona],
                           conjAlternativa_[o.zonaAlternativa],
                           conjFaixa_[static_cast<std::size_t>(posto / porFaixa)]};

        // At the start of a trial the pending list is 1..n: operation op at position op-1.
        const int p = op - 1;
        if (unico_[i]) ligar(conjuntosInicio_[0], p);
        for (const std::int16_t k : conjuntosOp_[i])
            ligar(conjuntosInicio_[static_cast<std::size_t>(k)], p);
        if (o.numPrecedencias == 0) ligar(elegiveisInicio_, p);
    }
}

// The rank of the largest share that still fits the load, -1 when none does.
int Motor::limiteDe() const {
    return limiteEncaixe(cargas_.data(), cargasAprox_.data(), numCargas_, carga_, tempoCiclo_,
                         cicloAprox_ - cargaAprox_);
}

// The candidate set of a station that has its first operation.
void Motor::montarCandidatos() {
    const Bits& classe = conjuntos_[static_cast<std::size_t>(classe_)];
    const Bits& zona = conjuntos_[static_cast<std::size_t>(conjZona_)];
    const std::int16_t a = conjAlternativa_[zona_];
    const Bits& alternativa =
        a == semConjunto ? bitsVazio : conjuntos_[static_cast<std::size_t>(a)];
    const Bits& unicos = conjuntos_[0];
    Bits base;
    for (int i = 0; i < 4; ++i) {
        base.w[i] = elegiveis_.w[i] & classe.w[i] & (zona.w[i] | alternativa.w[i]);
        if (multiplo_) base.w[i] &= unicos.w[i];
    }

    if (!porFaixas_) {
        candidatos_ = base;
        for (int i = 0; i < 4; ++i) {
            for (std::uint64_t x = base.w[i]; x != 0; x &= x - 1) {
                const int p = 64 * i + std::countr_zero(x);
                if (!cabe(pendentes_[static_cast<std::size_t>(p)])) desligar(candidatos_, p);
            }
        }
        return;
    }

    const int limite = limiteDe();
    if (limite == numCargas_ - 1) {
        candidatos_ = base;
        return;
    }
    if (limite < 0) {
        candidatos_ = bitsVazio;
        return;
    }
    // Whole bands below the limit's band (or all but those from it up, whichever is
    // fewer), then the limit's band one by one.
    const int faixaLimite = limite / porFaixa;
    auto faixa = [this](int f) -> const Bits& {
        return conjuntos_[static_cast<std::size_t>(conjFaixa_[static_cast<std::size_t>(f)])];
    };
    if (2 * faixaLimite < numFaixas_) {
        candidatos_ = bitsVazio;
        for (int f = 0; f < faixaLimite; ++f)
            for (int i = 0; i < 4; ++i) candidatos_.w[i] |= base.w[i] & faixa(f).w[i];
    } else {
        Bits acima = bitsVazio;
        for (int f = faixaLimite; f < numFaixas_; ++f)
            for (int i = 0; i < 4; ++i) acima.w[i] |= faixa(f).w[i];
        for (int i = 0; i < 4; ++i) candidatos_.w[i] = base.w[i] & ~acima.w[i];
    }
    for (int i = 0; i < 4; ++i) {
        for (std::uint64_t x = base.w[i] & faixa(faixaLimite).w[i]; x != 0; x &= x - 1) {
            const int p = 64 * i + std::countr_zero(x);
            if (postoCarga_[pendentes_[static_cast<std::size_t>(p)]] <= limite)
                ligar(candidatos_, p);
        }
    }
}

// Takes op, at position p, out of the pending list: the last entry moves into its place,
// and so do that entry's bits in every set.
void Motor::retirarPendente(int op, int p) {
    const auto o = static_cast<std::size_t>(op);
    for (const std::int16_t k : conjuntosOp_[o])
        desligar(conjuntos_[static_cast<std::size_t>(k)], p);
    if (unico_[o]) desligar(conjuntos_[0], p);
    const int l = numPendentes_ - 1;
    if (p != l) {
        const int m = pendentes_[static_cast<std::size_t>(l)];
        const auto mm = static_cast<std::size_t>(m);
        pendentes_[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(m);
        posicao_[mm] = static_cast<std::uint8_t>(p);
        for (const std::int16_t k : conjuntosOp_[mm]) {
            desligar(conjuntos_[static_cast<std::size_t>(k)], l);
            ligar(conjuntos_[static_cast<std::size_t>(k)], p);
        }
        if (unico_[mm]) {
            desligar(conjuntos_[0], l);
            ligar(conjuntos_[0], p);
        }
        moverBit(elegiveis_, l, p);
    } else {
        desligar(elegiveis_, p);
    }
    numPendentes_ = l;
}

bool Motor::tentativa(GeradorAleatorio& gerador, SequenciaPostos& sequencia, std::uint8_t& postos,
                      Real48& maiorCarga) {
    numPendentes_ = n_;
    for (int op = 1; op <= n_; ++op) {
        pendentes_[static_cast<std::size_t>(op - 1)] = static_cast<std::uint8_t>(op);
        posicao_[static_cast<std::size_t>(op)] = static_cast<std::uint8_t>(op - 1);
    }
    std::memcpy(faltam_.data(), faltamInicio_.data(), faltam_.size());
    std::copy_n(conjuntosInicio_.begin(), numConjuntos_, conjuntos_.begin());
    elegiveis_ = elegiveisInicio_;

    int posto = 1;
    carga_ = Real48();
    cargaAprox_ = 0;
    zona_ = 255;
    classe_ = semConjunto;
    conjZona_ = semConjunto;
    multiplo_ = false;
    Real48 maior;

    for (int atribuidas = 0; atribuidas < n_;) {
        // An empty station draws from every eligible operation.
        const bool vazia = zona_ == 255;
        if (!vazia) montarCandidatos();
        const Bits& sorteio = vazia ? elegiveis_ : candidatos_;
        const Contagem contagem = contar(sorteio);
        if (contagem.total == 0) {
            if (vazia) return false; // nothing can go next
            if (carga_ > maior) maior = carga_;
            carga_ = Real48();
            cargaAprox_ = 0;
            zona_ = 255;
            classe_ = semConjunto;
            conjZona_ = semConjunto;
            multiplo_ = false;
            ++posto;
            continue;
        }
        const int p = selecionar(
            sorteio, contagem,
            static_cast<int>(gerador.sortear(static_cast<std::uint32_t>(contagem.total))));
        const int op = pendentes_[static_cast<std::size_t>(p)];
        const auto o = static_cast<std::size_t>(op);

        if (vazia) { // op is the station's first operation
            classe_ = conjuntosOp_[o][0];
            conjZona_ = conjuntosOp_[o][1];
            zona_ = zonaOp_[o];
        }
        if (!unico_[o]) multiplo_ = true;
        ++atribuidas;
        sequencia[static_cast<std::size_t>(atribuidas)] = {static_cast<std::uint8_t>(posto),
                                                           static_cast<std::uint8_t>(op)};
        carga_ = carga_ + cargaOp_[o];
        cargaAprox_ += cargasAprox_[postoCarga_[o]];

        for (std::uint16_t k = sucessores_.inicio[o]; k < sucessores_.inicio[o + 1]; ++k) {
            const auto s = static_cast<std::size_t>(sucessores_.entradas[k]);
            if (--faltam_[s] == 0) ligar(elegiveis_, posicao_[s]);
        }
        retirarPendente(op, p);
    }
    postos = static_cast<std::uint8_t>(posto);
    maiorCarga = maior;
    return true;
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
