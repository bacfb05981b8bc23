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
using bits::tem;
using bits::uniao;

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
    // The shares and the operations with several workers left; and of those fixed to one
    // kind, per kind, since stations of different kinds are different stations.
    std::int64_t peso = 0;
    int multiplas = 0;
    std::fill(pesoFixo_.begin(), pesoFixo_.end(), 0);
    std::fill(multiplasFixas_.begin(), multiplasFixas_.end(), 0);
    for (int i = 0; i < n_; ++i) {
        if (tem(atribuidas, i)) continue;
        const Operacao& o = ops_[static_cast<std::size_t>(i)];
        if (o.ultimaLacuna < lacuna) return false;
        peso += o.peso;
        multiplas += o.multipla ? 1 : 0;
        if (o.tipo1 != o.tipo2) continue;
        const auto t = static_cast<std::size_t>(indiceTipo_[static_cast<std::size_t>(i)]);
        pesoFixo_[t] += o.peso;
        multiplasFixas_[t] += o.multipla ? 1 : 0;
    }
    if (dividirParaCima(peso, capacidade_) > restam || multiplas > restam) return false;
    std::int64_t porTipo = 0;
    for (std::size_t t = 0; t < tipos_.size(); ++t)
        porTipo +=
            std::max<std::int64_t>(dividirParaCima(pesoFixo_[t], capacidade_), multiplasFixas_[t]);
    if (porTipo > restam) return false;
    const Chave chave{atribuidas, lacuna};
    const auto lembrada = falhas_.find(chave);
    if (lembrada != falhas_.end() && lembrada->second >= restam) return false;
    for (const int tipo : tipos_) {
        Carga carga;
        carga.lacuna = lacuna;
        if (carregar(atribuidas, restam, tipo, carga, 0)) return true;
        if (esgotado_) return false;
    }
    int& r = falhas_[chave];
    r = std::max(r, restam);
    return false;
}

// The loads of a station of `tipo` that grow `carga` by operations from `de` on, each
// tried once complete: only those to which no operation of a pure zone can be added
// without moving the station to a later gap (an assignment of fewer stations, if any, has
// one made of such loads), and only with a first operation of the kind.
bool BuscaGrupo::carregar(const Conjunto& atribuidas, int restam, int tipo, Carga& carga, int de) {
    if (++passos_ > limite_) {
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
