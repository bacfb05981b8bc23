#include "balanceamento/exato/busca_melhor_primeiro.hpp"

#include "balanceamento/limites/limite_empacotamento.hpp"

#include <algorithm>
#include <array>

namespace korventa {

namespace {

// What one kept state takes in memory at most: the state, its place in the queue and in the
// table of sets seen.
constexpr std::size_t bytesPorEstado = 192;

} // namespace

BuscaMelhorPrimeiro::BuscaMelhorPrimeiro(const LinhaMontagem& linha, const CargasInteiras& cargas,
                                         Parada& parada, const AjustesBusca& ajustes,
                                         bool variosTipos)
    : parada_(parada), ajustes_(ajustes), n_(linha.numOperacoes),
      capacidade_(cargas.capacidade - cargas.folga), capacidadeLimite_(cargas.capacidadeFolgada()),
      exato_(cargas.exato), maxEstados_(ajustes.orcamento().melhorPrimeiro / bytesPorEstado),
      maxCargas_(ajustes.maxCargasListadas), orcamento_(ajustes.cargasMelhorPrimeiro) {
    encerrado_ = variosTipos || n_ < 1 || n_ > maxOperacoes;
    for (int op = 1; op <= n_ && !encerrado_; ++op)
        encerrado_ = cargas.peso[static_cast<std::size_t>(op)] > capacidade_;
    if (encerrado_) return;

    // The operations numbered in an order of the precedences, so that every load is made
    // once, from its operations in that order.
    std::vector<Conjunto> antes(static_cast<std::size_t>(n_));
    for (int op = 1; op <= n_; ++op) {
        const Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k)
            if (o.precedencias[k] >= 1 && o.precedencias[k] <= n_ && o.precedencias[k] != op)
                antes[static_cast<std::size_t>(op - 1)].ligar(o.precedencias[k] - 1);
    }
    std::vector<int> busca(static_cast<std::size_t>(n_), -1);
    Conjunto postas;
    for (int feitos = 0; feitos < n_;) {
        int proxima = -1;
        for (int i = 0; i < n_ && proxima < 0; ++i)
            if (!postas.tem(i) && antes[static_cast<std::size_t>(i)].dentro(postas)) proxima = i;
        if (proxima < 0) { // a cycle of precedences: no assignment at all
            encerrado_ = true;
            return;
        }
        postas.ligar(proxima);
        busca[static_cast<std::size_t>(proxima)] = feitos++;
        numero_.push_back(proxima + 1);
    }
    pred_.assign(static_cast<std::size_t>(n_), Conjunto{});
    suc_.assign(static_cast<std::size_t>(n_), Conjunto{});
    for (int i = 0; i < n_; ++i) {
        const int b = busca[static_cast<std::size_t>(i)];
        peso_.push_back(0);
        universo_.ligar(i);
        paraCada(antes[static_cast<std::size_t>(i)], [&](int p) {
            pred_[static_cast<std::size_t>(b)].ligar(busca[static_cast<std::size_t>(p)]);
            suc_[static_cast<std::size_t>(busca[static_cast<std::size_t>(p)])].ligar(b);
        });
    }
    for (int b = 0; b < n_; ++b) {
        peso_[static_cast<std::size_t>(b)] =
            cargas.peso[static_cast<std::size_t>(numero_[static_cast<std::size_t>(b)])];
        total_ += peso_[static_cast<std::size_t>(b)];
    }
    estados_.push_back(Estado{});
    vistos_.emplace(Conjunto{}, 0);
    filas_.resize(1);
    filas_[0].push(NaFila{0, 0});
}

bool BuscaMelhorPrimeiro::cabe(const Conjunto& feitas, std::int64_t peso, int restam) const {
    if (restam < 1) return false;
    const std::int64_t resto = total_ - peso;
    const std::int64_t porPeso = dividirParaCima(resto, capacidadeLimite_);
    if (porPeso > restam) return false;
    // The shares that cannot share a station, which count for more than the weight where
    // many are above half a cycle.
    std::array<std::int64_t, maxOperacoes> pesos{};
    int k = 0;
    paraCada(universo_.menos(feitas), [&](int b) {
        pesos[static_cast<std::size_t>(k++)] = peso_[static_cast<std::size_t>(b)];
    });
    return limiteEmpacotamento(pesos.data(), k, capacidadeLimite_) <= restam;
}

void BuscaMelhorPrimeiro::cargas(const Conjunto& feitas, Conjunto carga, std::int64_t peso,
                                 Conjunto livres, int ultima) {
    bool maximal = true;
    paraCada(livres, [&](int i) {
        if (achadas_.size() > maxCargas_ || !cabeNaCarga(peso, i)) return;
        maximal = false;
        if (i <= ultima) return;
        Conjunto mais = carga;
        mais.ligar(i);
        Conjunto proximas = livres;
        proximas.desligar(i);
        const Conjunto dentro = feitas | mais;
        paraCada(suc_[static_cast<std::size_t>(i)], [&](int j) {
            if (pred_[static_cast<std::size_t>(j)].dentro(dentro)) proximas.ligar(j);
        });
        cargas(feitas, mais, peso + peso_[static_cast<std::size_t>(i)], proximas, i);
    });
    if (maximal && !carga.vazio()) {
        // Past its room the list takes one load more and no other: not every load is tried.
        if (achadas_.size() == maxCargas_) completa_ = false;
        achadas_.push_back(carga);
    }
}

void BuscaMelhorPrimeiro::oferecer(int indice, const Conjunto& ultimo, Quadro& quadro) {
    std::vector<Conjunto> caminho{ultimo};
    for (int i = indice; i > 0; i = estados_[static_cast<std::size_t>(i)].pai)
        caminho.push_back(estados_[static_cast<std::size_t>(i)].posto);
    Postos postos;
    for (auto p = caminho.rbegin(); p != caminho.rend(); ++p) {
        Posto posto;
        paraCada(*p, [&](int b) { posto.push_back(numero_[static_cast<std::size_t>(b)]); });
        postos.push_back(std::move(posto));
    }
    // A refusal would be this search's bug: it ends rather than offer such stations again.
    if (!quadro.oferecer(std::move(postos))) encerrado_ = true;
}

bool BuscaMelhorPrimeiro::estender(int indice, Quadro& quadro) {
    const Estado e = estados_[static_cast<std::size_t>(indice)];
    Conjunto livres;
    paraCada(universo_.menos(e.feitas), [&](int b) {
        if (pred_[static_cast<std::size_t>(b)].dentro(e.feitas)) livres.ligar(b);
    });
    achadas_.clear();
    cargas(e.feitas, Conjunto{}, 0, livres, -1);
    feitas_ += achadas_.size() + 1;
    const int postos = e.postos + 1;
    for (const Conjunto& carga : achadas_) {
        const Conjunto feitas = e.feitas | carga;
        std::int64_t peso = e.peso;
        paraCada(carga, [&](int b) { peso += peso_[static_cast<std::size_t>(b)]; });
        if (feitas == universo_) {
            if (postos < quadro.melhor()) oferecer(indice, carga, quadro);
            if (encerrado_) return true;
            continue;
        }
        if (!cabe(feitas, peso, quadro.melhor() - 1 - postos)) continue;
        const auto [visto, novo] = vistos_.try_emplace(feitas, postos);
        if (!novo) {
            if (visto->second <= postos) continue;
            visto->second = postos;
        }
        if (estados_.size() >= maxEstados_) return false;
        estados_.push_back(Estado{feitas, carga, peso, indice, postos});
        if (filas_.size() <= static_cast<std::size_t>(postos)) filas_.resize(postos + 1);
        filas_[static_cast<std::size_t>(postos)].push(
            NaFila{peso, static_cast<int>(estados_.size() - 1)});
    }
    return true;
}

void BuscaMelhorPrimeiro::passo(Quadro& quadro) {
    if (encerrado_) return;
    const std::uint64_t ate = feitas_ + orcamento_;
    while (feitas_ < ate && !encerrado_) {
        if (quadro.provado() || parada_.parar()) {
            encerrado_ = quadro.provado();
            return;
        }
        bool algum = false;
        // One state at every count of stations that still leaves room for one more.
        for (std::size_t k = 0; k < filas_.size() && static_cast<int>(k) + 1 < quadro.melhor();
             ++k) {
            auto& fila = filas_[k];
            while (!fila.empty()) {
                const int i = fila.top().indice;
                fila.pop();
                const Estado& e = estados_[static_cast<std::size_t>(i)];
                // Reached again with fewer stations, or out of reach of the best found since.
                if (vistos_.at(e.feitas) < e.postos ||
                    !cabe(e.feitas, e.peso, quadro.melhor() - 1 - e.postos))
                    continue;
                algum = true;
                ++expandidos_;
                if (!estender(i, quadro)) { // its share of the memory is full
                    encerrado_ = true;
                    return;
                }
                break;
            }
            if (encerrado_) return;
        }
        if (!algum) {
            // Every state that could lead to fewer stations was extended by every load: none
            // does.
            if (completa_ && exato_ && !quadro.provado()) quadro.provar();
            encerrado_ = true;
            return;
        }
    }
    orcamento_ = std::min(orcamento_ * 2, ajustes_.maxOrcamento);
}

} // namespace korventa
