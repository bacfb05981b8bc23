#include "balanceamento/limites/busca_grupo.hpp"

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/limites/limite_tipos.hpp"

#include <algorithm>

namespace korventa {

void MemoriaGrupos::esquecerTodas() {
    for (BuscaGrupo* b : buscas_) b->esquecer();
}

std::size_t BuscaGrupo::Hash::operator()(const Chave& c) const {
    return HashConjunto{}(c.atribuidas) ^
           (static_cast<std::size_t>(c.lacuna) * std::size_t{0x9E3779B97F4A7C15u});
}

BuscaGrupo::BuscaGrupo(std::vector<Operacao> operacoes, std::int64_t capacidade,
                       std::size_t memoria)
    : n_(static_cast<int>(std::min<std::size_t>(operacoes.size(), 256))),
      capacidade_(std::max<std::int64_t>(capacidade, 1)), ops_(std::move(operacoes)),
      propria_(std::make_unique<MemoriaGrupos>(memoria)), memoria_(propria_.get()) {
    preparar();
}

BuscaGrupo::BuscaGrupo(std::vector<Operacao> operacoes, std::int64_t capacidade,
                       MemoriaGrupos& memoria)
    : n_(static_cast<int>(std::min<std::size_t>(operacoes.size(), 256))),
      capacidade_(std::max<std::int64_t>(capacidade, 1)), ops_(std::move(operacoes)),
      memoria_(&memoria) {
    preparar();
}

BuscaGrupo::~BuscaGrupo() {
    esquecer();
    std::erase(memoria_->buscas_, this);
}

void BuscaGrupo::esquecer() {
    memoria_->usada_ -= memoriaUsada();
    std::unordered_map<Chave, int, Hash>().swap(falhas_);
}

void BuscaGrupo::lembrar(const Chave& chave, int restam) {
    if (!memoria_->cabe(bytesPorEstado)) esquecer();
    if (!memoria_->cabe(bytesPorEstado)) memoria_->esquecerTodas();
    if (!memoria_->cabe(bytesPorEstado)) return; // no room for one
    const auto [lembrada, nova] = falhas_.try_emplace(chave, restam);
    if (nova)
        memoria_->usada_ += bytesPorEstado;
    else
        lembrada->second = std::max(lembrada->second, restam);
}

void BuscaGrupo::preparar() {
    memoria_->buscas_.push_back(this);
    ops_.resize(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i) {
        todas_.ligar(i);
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
            if (j < n_) depois[static_cast<std::size_t>(j)].ligar(i);
        });
    separadas_.assign(static_cast<std::size_t>(n_), Conjunto{});
    for (int i = 0; i < n_; ++i) {
        const Operacao& y = ops_[static_cast<std::size_t>(i)];
        Conjunto outras{}; // before i, of another class
        paraCada(y.antes, [&](int j) {
            if (j < n_ && classe(j) != classe(i)) outras.ligar(j);
        });
        paraCada(y.antes, [&](int j) {
            if (j >= n_) return;
            const Operacao& x = ops_[static_cast<std::size_t>(j)];
            if (!tipoEmComum(x, y) || (x.multipla && y.multipla) || x.peso + y.peso > capacidade_ ||
                y.estritas.tem(j) || depois[static_cast<std::size_t>(j)].cruza(outras))
                separadas_[static_cast<std::size_t>(i)].ligar(j);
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
        if (atribuidas.tem(i)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        const Conjunto& sep = separadas_[static_cast<std::size_t>(i)];
        const int c = classe_[static_cast<std::size_t>(i)];
        int hi = 1, ci = 1;
        paraCada(o.antes, [&](int j) {
            if (j >= n_ || atribuidas.tem(j)) return;
            const int passo = sep.tem(j) ? 1 : 0;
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
        if (atribuidas.tem(i)) continue;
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
    lembrar(chave, restam);
    return false;
}

// The loads of a station of `tipo` that grow `carga` by operations from `de` on, each
// tried once complete: only those to which no operation of a pure zone can be added
// without moving the station to a later gap (an assignment of fewer stations, if any, has
// one made of such loads), and only with a first operation of the kind.
bool BuscaGrupo::carregar(const Conjunto& atribuidas, int restam, int tipo, Carga& carga, int de) {
    if (++passos_ > limite_ || ((passos_ & 0xfff) == 0 && parada_ != nullptr && parada_->parar())) {
        esgotado_ = true;
        return false;
    }
    const Conjunto feitas = atribuidas | carga.s;
    const bool vazia = carga.s.vazio();
    auto cabeNaCarga = [&](int i, int lacuna) {
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        return !feitas.tem(i) && (o.tipo1 == tipo || o.tipo2 == tipo) &&
               (vazia || carga.peso + o.peso <= capacidade_) && !(carga.multipla && o.multipla) &&
               std::max(lacuna, o.primeiraLacuna) <= std::min(carga.prazo, o.ultimaLacuna) &&
               o.estritas.dentro(atribuidas) && o.antes.dentro(feitas);
    };
    for (int i = de; i < n_; ++i) {
        if (!cabeNaCarga(i, carga.lacuna)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        const Carga antes = carga;
        carga.s.ligar(i);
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
        primeira = carga.s.tem(i) && ops_[static_cast<std::size_t>(i)].tipo1 == tipo &&
                   !ops_[static_cast<std::size_t>(i)].antes.cruza(carga.s);
    if (!primeira) return false;
    caminho_.push_back({carga.s, tipo, carga.lacuna});
    const bool achou = cabe(feitas, restam - 1, carga.lacuna);
    caminho_.pop_back();
    return achou;
}

} // namespace korventa
