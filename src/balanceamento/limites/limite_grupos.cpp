#include "balanceamento/limites/limite_grupos.hpp"

#include <algorithm>
#include <cstddef>

namespace korventa {

// A block of one group, or of two (h), its search, and the most it has proven: the fewest
// stations of the block on its own are at least `valor`, and exactly that when `final`.
struct LimiteGrupos::Bloco {
    Conjunto operacoes{};
    int g = 0;
    int h = -1;
    int valor = 0;
    bool final = false;
    std::unique_ptr<BuscaGrupo> busca;
};

LimiteGrupos::~LimiteGrupos() = default;

LimiteGrupos::LimiteGrupos(const LimiteTipos& tipos, int maxBloco, std::size_t memoria)
    : tipos_(tipos), memoria_(memoria) {
    const int n = tipos.n_;
    if (n == 0 || n > maxOperacoes) return;
    const int numGrupos = tipos.numGrupos_;
    Conjunto todas{};
    for (int i = 0; i < n; ++i) todas.ligar(i);
    tipos.calcular(todas, true, porGrupo_, porPesoClasse_);
    minimos_ = porGrupo_;
    doGrupo_.assign(static_cast<std::size_t>(numGrupos), {});
    tamanho_.assign(static_cast<std::size_t>(numGrupos), 0);
    for (int i = 0; i < n; ++i) {
        const auto g = static_cast<std::size_t>(tipos.grupo(i));
        doGrupo_[g].ligar(i);
        ++tamanho_[g];
    }
    auto tamanho = [&](int g) { return tamanho_[static_cast<std::size_t>(g)]; };
    // Not the whole line, which the exact search itself searches, nor a block so large
    // that the budget would be spent in vain.
    auto vale = [&](int tamanhoBloco) { return numGrupos > 1 && tamanhoBloco <= maxBloco; };
    // Each group whose operations are more than the stations it needs already.
    std::vector<int> grupos;
    for (int g = 0; g < numGrupos; ++g)
        if (tamanho(g) > porGrupo_[static_cast<std::size_t>(g)] && vale(tamanho(g)))
            grupos.push_back(g);
    std::stable_sort(grupos.begin(), grupos.end(),
                     [&](int a, int b) { return tamanho(a) < tamanho(b); });
    for (const int g : grupos) {
        auto b = std::make_unique<Bloco>();
        b->operacoes = doGrupo_[static_cast<std::size_t>(g)];
        b->g = g;
        b->valor = porGrupo_[static_cast<std::size_t>(g)];
        blocosGrupo_.push_back(std::move(b));
    }
    // Two groups that each follow the other somewhere may need more stations together
    // than apart.
    auto segue = [&](int g, int h) { // some operation of h after one of g
        bool r = false;
        paraCada(doGrupo_[static_cast<std::size_t>(g)], [&](int i) {
            r = r || tipos.depois(i).cruza(doGrupo_[static_cast<std::size_t>(h)]);
        });
        return r;
    };
    for (int g = 0; g < numGrupos; ++g)
        for (int h = g + 1; h < numGrupos; ++h) {
            if (!segue(g, h) || !segue(h, g)) continue;
            pares_.push_back(
                {g, h,
                 porGrupo_[static_cast<std::size_t>(g)] + porGrupo_[static_cast<std::size_t>(h)]});
            if (vale(tamanho(g) + tamanho(h))) {
                auto b = std::make_unique<Bloco>();
                b->operacoes =
                    doGrupo_[static_cast<std::size_t>(g)] | doGrupo_[static_cast<std::size_t>(h)];
                b->g = g;
                b->h = h;
                blocosPar_.push_back(std::move(b));
            }
        }
    std::stable_sort(blocosPar_.begin(), blocosPar_.end(), [&](const auto& a, const auto& b) {
        return tamanho(a->g) + tamanho(a->h) < tamanho(b->g) + tamanho(b->h);
    });
}

// The fewest stations of a block on its own (at least `desde`): within it, by the block's
// numbers in the line's order, what comes before each operation, and what must be in an
// earlier station, an operation outside the block lying between.
int LimiteGrupos::resolver(Bloco& b, int desde, std::uint64_t passos, std::uint64_t& gastos,
                           Parada* parada) {
    desde = std::max(desde, b.valor);
    if (b.final) return desde;
    if (!b.busca) {
        const std::vector<LimiteTipos::Membro> membros = tipos_.membros(b.operacoes);
        std::vector<BuscaGrupo::Operacao> ops(membros.size());
        for (std::size_t j = 0; j < membros.size(); ++j) {
            const LimiteTipos::Operacao& o = tipos_.operacao(membros[j].op);
            BuscaGrupo::Operacao& d = ops[j];
            d.tipo1 = o.tipo1;
            d.tipo2 = o.tipo2;
            d.peso = o.peso;
            d.multipla = o.multipla;
            d.antes = membros[j].antes;
            d.estritas = membros[j].estritas;
        }
        b.busca = std::make_unique<BuscaGrupo>(std::move(ops), tipos_.capacidade_, memoria_);
    }
    b.busca->pararQuando(parada);
    b.valor = b.busca->minimo(desde, passos, gastos);
    b.busca->pararQuando(nullptr);
    b.final = b.busca->achou();
    if (b.final) b.busca.reset();
    return b.valor;
}

int LimiteGrupos::calcular(std::uint64_t passos, Parada* parada) {
    if (tipos_.n_ == 0 || tipos_.n_ > maxOperacoes) return 0;
    std::array<int, maxOperacoes> porGrupo = porGrupo_;
    for (std::size_t g = 0; g < porGrupo.size(); ++g)
        porGrupo[g] = std::max(porGrupo[g], provadosGrupo_[g]);
    std::uint64_t gastos = 0;
    // Each group, the smallest first, with an even part of what the others left of half
    // the steps.
    const std::uint64_t sozinhos = passos / 2;
    for (std::size_t k = 0; k < blocosGrupo_.size(); ++k) {
        Bloco& b = *blocosGrupo_[k];
        const std::uint64_t parte =
            (sozinhos - std::min(sozinhos, gastos)) / (blocosGrupo_.size() - k);
        porGrupo[static_cast<std::size_t>(b.g)] =
            resolver(b, porGrupo[static_cast<std::size_t>(b.g)], parte, gastos, parada);
    }
    minimos_ = porGrupo;
    const int porGrupos = tipos_.somarClasses(porGrupo, porPesoClasse_);

    // The pairs, the smallest first, each searched from the sum of its two; of those that
    // need more, disjoint pairs, the largest excess first.
    struct Par {
        int g, h, excesso;
    };
    auto provadoPar = [&](int g, int h) {
        int r = 0;
        for (const MinimoPar& p : provadosPar_)
            if (p.g == g && p.h == h) r = p.postos;
        return r;
    };
    std::vector<Par> pares;
    for (std::size_t k = 0; k < blocosPar_.size(); ++k) {
        Bloco& b = *blocosPar_[k];
        const std::uint64_t parte = (passos - std::min(passos, gastos)) / (blocosPar_.size() - k);
        const int juntos =
            porGrupo[static_cast<std::size_t>(b.g)] + porGrupo[static_cast<std::size_t>(b.h)];
        const int desde = std::max(juntos, provadoPar(b.g, b.h));
        pares.push_back({b.g, b.h, resolver(b, desde, parte, gastos, parada) - juntos});
    }
    // The pairs too large to search here, as far as they were proven elsewhere.
    for (MinimoPar& p : pares_) {
        const int juntos =
            porGrupo[static_cast<std::size_t>(p.g)] + porGrupo[static_cast<std::size_t>(p.h)];
        auto e = std::find_if(pares.begin(), pares.end(),
                              [&](const Par& q) { return q.g == p.g && q.h == p.h; });
        if (e == pares.end())
            e = pares.insert(pares.end(), {p.g, p.h, provadoPar(p.g, p.h) - juntos});
        p.postos = juntos + std::max(0, e->excesso);
    }
    minimosPares_.clear();
    for (const Par& p : pares)
        if (p.excesso > 0)
            minimosPares_.push_back({p.g, p.h,
                                     porGrupo[static_cast<std::size_t>(p.g)] +
                                         porGrupo[static_cast<std::size_t>(p.h)] + p.excesso});
    std::stable_sort(pares.begin(), pares.end(),
                     [](const Par& a, const Par& b) { return a.excesso > b.excesso; });
    const int numGrupos = tipos_.numGrupos_;
    const int numClasses = tipos_.numClasses_;
    const std::vector<int>& classeDoGrupo = tipos_.classeDoGrupo_;
    std::vector<bool> usado(static_cast<std::size_t>(numGrupos));
    int excesso = 0;
    std::vector<bool> tocada(static_cast<std::size_t>(numClasses));
    for (const Par& p : pares) {
        if (p.excesso <= 0 || usado[static_cast<std::size_t>(p.g)] ||
            usado[static_cast<std::size_t>(p.h)])
            continue;
        usado[static_cast<std::size_t>(p.g)] = usado[static_cast<std::size_t>(p.h)] = true;
        excesso += p.excesso;
        tocada[static_cast<std::size_t>(classeDoGrupo[static_cast<std::size_t>(p.g)])] = true;
        tocada[static_cast<std::size_t>(classeDoGrupo[static_cast<std::size_t>(p.h)])] = true;
    }
    // A class whose shares need more stations than its groups may take the excess in
    // those without needing more: only what such room cannot take counts.
    const std::array<int, maxOperacoes> porClasse = tipos_.somarGrupos(porGrupo);
    for (int c = 0; c < numClasses; ++c)
        if (tocada[static_cast<std::size_t>(c)])
            excesso -= std::max(0, porPesoClasse_[static_cast<std::size_t>(c)] -
                                       porClasse[static_cast<std::size_t>(c)]);
    return porGrupos + std::max(0, excesso);
}

std::vector<LimiteGrupos::Aberto> LimiteGrupos::abertos() const {
    auto final = [](const std::vector<std::unique_ptr<Bloco>>& blocos, int g, int h) {
        return std::any_of(blocos.begin(), blocos.end(),
                           [&](const auto& b) { return b->g == g && b->h == h && b->final; });
    };
    std::vector<Aberto> r;
    for (int g = 0; g < tipos_.numGrupos_; ++g)
        if (tamanho_[static_cast<std::size_t>(g)] > minimos_[static_cast<std::size_t>(g)] &&
            !final(blocosGrupo_, g, -1))
            r.push_back({g, -1, minimos_[static_cast<std::size_t>(g)]});
    auto tamanho = [&](const Aberto& a) {
        return tamanho_[static_cast<std::size_t>(a.g)] +
               (a.h < 0 ? 0 : tamanho_[static_cast<std::size_t>(a.h)]);
    };
    std::stable_sort(r.begin(), r.end(),
                     [&](const Aberto& a, const Aberto& b) { return tamanho(a) < tamanho(b); });
    const auto grupos = r.size();
    for (const MinimoPar& p : pares_)
        if (!final(blocosPar_, p.g, p.h)) r.push_back({p.g, p.h, p.postos});
    std::stable_sort(r.begin() + static_cast<std::ptrdiff_t>(grupos), r.end(),
                     [&](const Aberto& a, const Aberto& b) { return tamanho(a) < tamanho(b); });
    return r;
}

Conjunto LimiteGrupos::operacoes(int g, int h) const {
    return h < 0 ? doGrupo_[static_cast<std::size_t>(g)]
                 : doGrupo_[static_cast<std::size_t>(g)] | doGrupo_[static_cast<std::size_t>(h)];
}

void LimiteGrupos::provar(int g, int h, int postos) {
    if (h < 0) {
        int& v = provadosGrupo_[static_cast<std::size_t>(g)];
        v = std::max(v, postos);
        return;
    }
    for (MinimoPar& p : provadosPar_)
        if (p.g == g && p.h == h) {
            p.postos = std::max(p.postos, postos);
            return;
        }
    provadosPar_.push_back({g, h, postos});
}

std::vector<MinimoTipos> LimiteGrupos::minimos() const {
    const int numGrupos = tipos_.numGrupos_;
    const int numClasses = tipos_.numClasses_;
    std::vector<MinimoTipos> r(static_cast<std::size_t>(numGrupos + numClasses));
    for (int t = 0; t < tipos_.numTipos_; ++t) {
        const int g = tipos_.grupoDoTipo_[static_cast<std::size_t>(t)];
        r[static_cast<std::size_t>(g)].tipos.push_back(t);
        r[static_cast<std::size_t>(numGrupos + tipos_.classeDoTipo_[static_cast<std::size_t>(t)])]
            .tipos.push_back(t);
    }
    for (int g = 0; g < numGrupos; ++g)
        r[static_cast<std::size_t>(g)].postos = minimos_[static_cast<std::size_t>(g)];
    const std::array<int, maxOperacoes> porClasse = tipos_.somarGrupos(minimos_);
    for (int c = 0; c < numClasses; ++c)
        r[static_cast<std::size_t>(numGrupos + c)].postos = std::max(
            porClasse[static_cast<std::size_t>(c)], porPesoClasse_[static_cast<std::size_t>(c)]);
    for (const MinimoPar& p : minimosPares_) {
        MinimoTipos par = r[static_cast<std::size_t>(p.g)];
        const std::vector<int>& outros = r[static_cast<std::size_t>(p.h)].tipos;
        par.tipos.insert(par.tipos.end(), outros.begin(), outros.end());
        par.postos = p.postos;
        r.push_back(std::move(par));
    }
    std::erase_if(r, [](const MinimoTipos& m) { return m.postos <= 0 || m.tipos.empty(); });
    return r;
}

int calcularComGrupos(const LimiteTipos& tipos, std::uint64_t passos, const AjustesBusca& ajustes) {
    if (tipos.numOperacoes() == 0 || tipos.numOperacoes() > maxOperacoes) return 0;
    LimiteGrupos grupos(tipos, ajustes.maxBlocoLimite,
                        BuscaGrupo::memoriaDe(ajustes.maxFalhasGrupo));
    return grupos.calcular(passos);
}

} // namespace korventa
