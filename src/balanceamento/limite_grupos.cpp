#include "balanceamento/limite_grupos.hpp"

#include "balanceamento/cargas_inteiras.hpp"

#include <algorithm>
#include <bit>

namespace korventa {

namespace {

using Conjunto = BuscaGrupo::Conjunto;
using bits::dentro;
using bits::disjuntos;
using bits::ligar;
using bits::paraCada;
using bits::tem;
using bits::uniao;

// The assignments remembered at most, some hundred megabytes: beyond them the memory
// starts afresh.
constexpr std::size_t maxFalhas = std::size_t{1} << 21;

} // namespace

std::size_t BuscaGrupo::Hash::operator()(const Chave& c) const {
    std::uint64_t h = 0x9e3779b97f4a7c15u ^ static_cast<std::uint64_t>(c.lacuna);
    for (const std::uint64_t w : c.atribuidas) h = (h ^ w) * 0xff51afd7ed558ccdu;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

BuscaGrupo::BuscaGrupo(std::vector<Operacao> operacoes, std::int64_t capacidade)
    : n_(static_cast<int>(std::min<std::size_t>(operacoes.size(), 256))),
      capacidade_(std::max<std::int64_t>(capacidade, 1)), ops_(std::move(operacoes)) {
    ops_.resize(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i) {
        ligar(todas_, i);
        for (const int t :
             {ops_[static_cast<std::size_t>(i)].tipo1, ops_[static_cast<std::size_t>(i)].tipo2})
            if (std::find(tipos_.begin(), tipos_.end(), t) == tipos_.end()) tipos_.push_back(t);
    }
    indiceTipo_.assign(static_cast<std::size_t>(n_), 0);
    for (int i = 0; i < n_; ++i)
        indiceTipo_[static_cast<std::size_t>(i)] = static_cast<int>(
            std::find(tipos_.begin(), tipos_.end(), ops_[static_cast<std::size_t>(i)].tipo1) -
            tipos_.begin());
    pesoFixo_.assign(tipos_.size(), 0);
    multiplasFixas_.assign(tipos_.size(), 0);
    // An operation whose zone no operation of another zone may take: moved into an
    // earlier station that has room for it, it leaves its own station a first operation
    // of that zone (any other of it that nothing there precedes).
    pura_.assign(static_cast<std::size_t>(n_), true);
    for (int i = 0; i < n_; ++i)
        for (const Operacao& o : ops_)
            if (o.tipo1 != ops_[static_cast<std::size_t>(i)].tipo1 &&
                o.tipo2 == ops_[static_cast<std::size_t>(i)].tipo1)
                pura_[static_cast<std::size_t>(i)] = false;
    // Classes of stations: kinds joined by operations that may take either. A station of
    // one class never holds an operation of another.
    std::vector<int> raiz(tipos_.size());
    for (std::size_t t = 0; t < raiz.size(); ++t) raiz[t] = static_cast<int>(t);
    auto achar = [&](int t) {
        while (raiz[static_cast<std::size_t>(t)] != t) t = raiz[static_cast<std::size_t>(t)];
        return t;
    };
    auto indice = [&](int tipo) {
        return static_cast<int>(std::find(tipos_.begin(), tipos_.end(), tipo) - tipos_.begin());
    };
    for (const Operacao& o : ops_)
        raiz[static_cast<std::size_t>(achar(indice(o.tipo1)))] = achar(indice(o.tipo2));
    classeDoTipo_.assign(tipos_.size(), -1);
    numClasses_ = 0;
    for (std::size_t t = 0; t < tipos_.size(); ++t) {
        const auto r = static_cast<std::size_t>(achar(static_cast<int>(t)));
        if (classeDoTipo_[r] < 0) classeDoTipo_[r] = numClasses_++;
        classeDoTipo_[t] = classeDoTipo_[r];
    }
    auto classe = [&](int i) {
        return classeDoTipo_[static_cast<std::size_t>(indiceTipo_[static_cast<std::size_t>(i)])];
    };
    porClasse_.assign(static_cast<std::size_t>(numClasses_), 0);
    pesoClasse_.assign(static_cast<std::size_t>(numClasses_), 0);
    multiplasClasse_.assign(static_cast<std::size_t>(numClasses_), 0);
    // Two operations share a station only if they have a kind in common, do not both need
    // several workers and fit a load together; and not where one must be in an earlier
    // station than the other, or an operation of another class lies between them.
    std::vector<Conjunto> depois(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i)
        paraCada(ops_[static_cast<std::size_t>(i)].antes, [&](int j) {
            if (j < n_) ligar(depois[static_cast<std::size_t>(j)], i);
        });
    separadas_.assign(static_cast<std::size_t>(n_), Conjunto{});
    for (int i = 0; i < n_; ++i) {
        const Operacao& y = ops_[static_cast<std::size_t>(i)];
        Conjunto outras{}; // before i, of another class
        paraCada(y.antes, [&](int j) {
            if (j < n_ && classe(j) != classe(i)) ligar(outras, j);
        });
        paraCada(y.antes, [&](int j) {
            if (j >= n_) return;
            const Operacao& x = ops_[static_cast<std::size_t>(j)];
            if (!tipoEmComum(x, y) || (x.multipla && y.multipla) || x.peso + y.peso > capacidade_ ||
                tem(y.estritas, j) || !disjuntos(depois[static_cast<std::size_t>(j)], outras))
                ligar(separadas_[static_cast<std::size_t>(i)], j);
        });
    }
    classe_.resize(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i) classe_[static_cast<std::size_t>(i)] = classe(i);
}

int BuscaGrupo::cadeia(const Conjunto& atribuidas) const {
    // Along the precedences: over all the classes (each step to another class is to a later
    // station), and within each class, which needs that many of its own stations.
    std::array<int, 256> todas{}, naClasse{};
    std::array<int, 256> maiorNaClasse{};
    int maior = 0;
    for (int i = 0; i < n_; ++i) {
        if (tem(atribuidas, i)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        const Conjunto& sep = separadas_[static_cast<std::size_t>(i)];
        const int c = classe_[static_cast<std::size_t>(i)];
        int hi = 1, ci = 1;
        paraCada(o.antes, [&](int j) {
            if (j >= n_ || tem(atribuidas, j)) return;
            const int passo = tem(sep, j) ? 1 : 0;
            hi = std::max(hi, todas[static_cast<std::size_t>(j)] + passo);
            if (classe_[static_cast<std::size_t>(j)] == c)
                ci = std::max(ci, naClasse[static_cast<std::size_t>(j)] + passo);
        });
        todas[static_cast<std::size_t>(i)] = hi;
        naClasse[static_cast<std::size_t>(i)] = ci;
        maior = std::max(maior, hi);
        maiorNaClasse[static_cast<std::size_t>(c)] =
            std::max(maiorNaClasse[static_cast<std::size_t>(c)], ci);
    }
    int soma = 0;
    for (int c = 0; c < numClasses_; ++c)
        soma += std::max<int>(maiorNaClasse[static_cast<std::size_t>(c)],
                              static_cast<int>(porClasse_[static_cast<std::size_t>(c)]));
    return std::max(maior, soma);
}

int BuscaGrupo::minimo(int desde, std::uint64_t passos, std::uint64_t& gastos, int ate) {
    passos_ = 0;
    limite_ = passos;
    achou_ = false;
    int m = std::max(desde, n_ == 0 ? 0 : 1);
    for (; m <= std::min(n_, ate); ++m) {
        esgotado_ = false;
        caminho_.clear();
        if (cabe(Conjunto{}, m, 0)) {
            achou_ = true;
            break;
        }
        if (esgotado_) break;
    }
    gastos += passos_;
    return std::min(m, std::max(n_, desde));
}

// Whether what is not in `atribuidas` fits `restam` stations from gap `lacuna` on.
bool BuscaGrupo::cabe(const Conjunto& atribuidas, int restam, int lacuna) {
    if (atribuidas == todas_) {
        solucao_ = caminho_;
        return true;
    }
    if (restam <= 0) return false;
    // Class by class, the shares (an operation alone is a station, whatever its share) and
    // the operations with several workers left, and of those fixed to one kind, kind by
    // kind, since stations of different kinds are different stations.
    std::fill(pesoFixo_.begin(), pesoFixo_.end(), 0);
    std::fill(multiplasFixas_.begin(), multiplasFixas_.end(), 0);
    std::fill(pesoClasse_.begin(), pesoClasse_.end(), 0);
    std::fill(multiplasClasse_.begin(), multiplasClasse_.end(), 0);
    for (int i = 0; i < n_; ++i) {
        if (tem(atribuidas, i)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        if (o.ultimaLacuna < lacuna) return false;
        const std::int64_t peso = std::min(o.peso, capacidade_);
        const auto c = static_cast<std::size_t>(classe_[static_cast<std::size_t>(i)]);
        pesoClasse_[c] += peso;
        multiplasClasse_[c] += o.multipla ? 1 : 0;
        if (o.tipo1 != o.tipo2) continue;
        const auto t = static_cast<std::size_t>(indiceTipo_[static_cast<std::size_t>(i)]);
        pesoFixo_[t] += peso;
        multiplasFixas_[t] += o.multipla ? 1 : 0;
    }
    std::fill(porClasse_.begin(), porClasse_.end(), 0);
    for (std::size_t t = 0; t < tipos_.size(); ++t)
        porClasse_[static_cast<std::size_t>(classeDoTipo_[t])] +=
            std::max<std::int64_t>(dividirParaCima(pesoFixo_[t], capacidade_), multiplasFixas_[t]);
    std::int64_t soma = 0;
    for (std::size_t c = 0; c < porClasse_.size(); ++c) {
        porClasse_[c] = std::max<std::int64_t>(
            {porClasse_[c], dividirParaCima(pesoClasse_[c], capacidade_), multiplasClasse_[c]});
        soma += porClasse_[c];
    }
    if (soma > restam) return false;
    const Chave chave{atribuidas, lacuna};
    const auto lembrada = falhas_.find(chave);
    if (lembrada != falhas_.end() && lembrada->second >= restam) return false;
    if (cadeia(atribuidas) > restam) return false;
    for (const int tipo : tipos_) {
        Carga carga;
        carga.lacuna = lacuna;
        if (carregar(atribuidas, restam, tipo, carga, 0)) return true;
        if (esgotado_) return false;
    }
    if (falhas_.size() >= maxFalhas) falhas_.clear();
    int& r = falhas_[chave];
    r = std::max(r, restam);
    return false;
}

// The loads of a station of `tipo` that grow `carga` by operations from `de` on, each
// tried once complete: only those to which no operation of a pure zone can be added
// without moving the station to a later gap (an assignment of fewer stations, if any, has
// one made of such loads), and only with a first operation of the kind.
bool BuscaGrupo::carregar(const Conjunto& atribuidas, int restam, int tipo, Carga& carga, int de) {
    if (++passos_ > limite_ || ((passos_ & 0xfff) == 0 && parar_ && parar_())) {
        esgotado_ = true;
        return false;
    }
    const Conjunto feitas = uniao(atribuidas, carga.s);
    const bool vazia = carga.s == Conjunto{};
    auto cabeNaCarga = [&](int i, int lacuna) {
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        return !tem(feitas, i) && (o.tipo1 == tipo || o.tipo2 == tipo) &&
               (vazia || carga.peso + o.peso <= capacidade_) && !(carga.multipla && o.multipla) &&
               std::max(lacuna, o.primeiraLacuna) <= std::min(carga.prazo, o.ultimaLacuna) &&
               dentro(o.estritas, atribuidas) && dentro(o.antes, feitas);
    };
    for (int i = de; i < n_; ++i) {
        if (!cabeNaCarga(i, carga.lacuna)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        const Carga antes = carga;
        ligar(carga.s, i);
        carga.peso += o.peso;
        carga.multipla = carga.multipla || o.multipla;
        carga.lacuna = std::max(carga.lacuna, o.primeiraLacuna);
        carga.prazo = std::min(carga.prazo, o.ultimaLacuna);
        const bool achou = carregar(atribuidas, restam, tipo, carga, i + 1);
        carga = antes;
        if (achou) return true;
        if (esgotado_) return false;
    }
    if (vazia) return false;
    for (int i = 0; i < n_; ++i)
        if (pura_[static_cast<std::size_t>(i)] &&
            ops_[static_cast<std::size_t>(i)].primeiraLacuna <= carga.lacuna &&
            cabeNaCarga(i, carga.lacuna))
            return false;
    bool primeira = false;
    for (int i = 0; i < n_ && !primeira; ++i)
        primeira = tem(carga.s, i) && ops_[static_cast<std::size_t>(i)].tipo1 == tipo &&
                   disjuntos(ops_[static_cast<std::size_t>(i)].antes, carga.s);
    if (!primeira) return false;
    caminho_.push_back({carga.s, tipo, carga.lacuna});
    const bool achou = cabe(feitas, restam - 1, carga.lacuna);
    caminho_.pop_back();
    return achou;
}

} // namespace korventa
