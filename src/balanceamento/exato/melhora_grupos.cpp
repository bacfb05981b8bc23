#include "balanceamento/exato/melhora_grupos.hpp"

#include "balanceamento/conjunto.hpp"
#include "balanceamento/limites/busca_grupo.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace korventa {

namespace {

// One group taken out of the stations: its operations (by number less one, in the kinds'
// order) and the other stations, numbered from 1 in their order.
struct GrupoFora {
    std::vector<int> membros;
    Conjunto grupo{};
    std::vector<int> numero;      // by operation less one: its place in membros, or -1
    std::vector<int> posto;       // by operation less one: its station, or -1
    std::vector<int> outros;      // the other stations
    std::vector<int> numeroOutro; // by station: its number among the others, 0 for the group's
    int doGrupo = 0;              // the group's stations
};

GrupoFora tirarGrupo(const LimiteTipos& tipos, const Postos& postos, int g) {
    const int n = tipos.numOperacoes();
    GrupoFora r;
    r.posto.assign(static_cast<std::size_t>(n), -1);
    for (std::size_t s = 0; s < postos.size(); ++s)
        for (const int op : postos[s])
            if (op >= 1 && op <= n) r.posto[static_cast<std::size_t>(op - 1)] = static_cast<int>(s);
    r.numeroOutro.assign(postos.size(), 0);
    for (std::size_t s = 0; s < postos.size(); ++s) {
        if (!postos[s].empty() && tipos.grupo(postos[s].front() - 1) == g) {
            ++r.doGrupo;
        } else {
            r.outros.push_back(static_cast<int>(s));
            r.numeroOutro[s] = static_cast<int>(r.outros.size());
        }
    }
    r.numero.assign(static_cast<std::size_t>(n), -1);
    for (const int i : tipos.ordem())
        if (tipos.grupo(i) == g) {
            r.numero[static_cast<std::size_t>(i)] = static_cast<int>(r.membros.size());
            r.membros.push_back(i);
            r.grupo.ligar(i);
        }
    return r;
}

// The group's operations for its search, each between the last other station holding
// something before it and the first holding something after it; false when some operation
// outside the group is in no station (not an assignment of every operation).
bool lacunas(const LimiteTipos& tipos, const CargasInteiras& cargas, const GrupoFora& f,
             std::vector<BuscaGrupo::Operacao>& ops) {
    const int n = tipos.numOperacoes();
    const int numLacunas = static_cast<int>(f.outros.size());
    ops.assign(f.membros.size(), {});
    bool completo = true;
    for (std::size_t j = 0; j < f.membros.size(); ++j) {
        const int i = f.membros[j];
        const LimiteTipos::Operacao& o = tipos.operacao(i);
        BuscaGrupo::Operacao& d = ops[j];
        d.tipo1 = o.tipo1;
        d.tipo2 = o.tipo2;
        d.peso = cargas.peso[static_cast<std::size_t>(i + 1)];
        d.multipla = o.multipla;
        d.ultimaLacuna = numLacunas;
        const Conjunto& antes = tipos.antes(i);
        paraCada(antes, [&](int a) {
            if (a >= n) return;
            if (!f.grupo.tem(a)) {
                const int s = f.posto[static_cast<std::size_t>(a)];
                if (s < 0)
                    completo = false;
                else
                    d.primeiraLacuna =
                        std::max(d.primeiraLacuna, f.numeroOutro[static_cast<std::size_t>(s)]);
                return;
            }
            const int x = f.numero[static_cast<std::size_t>(a)];
            d.antes.ligar(x);
            const Conjunto& depois = tipos.depois(a);
            if (!(depois & antes).dentro(f.grupo)) d.estritas.ligar(x);
        });
        paraCada(tipos.depois(i), [&](int b) {
            if (b >= n || f.grupo.tem(b)) return;
            const int s = f.posto[static_cast<std::size_t>(b)];
            if (s < 0)
                completo = false;
            else
                d.ultimaLacuna =
                    std::min(d.ultimaLacuna, f.numeroOutro[static_cast<std::size_t>(s)] - 1);
        });
    }
    return completo;
}

// The group's new stations into their gaps among the others, each its first operation (of
// the station's kind, nothing of the station before it) first, then the others after their
// predecessors; false when the solution leaves a station out of every gap.
bool recolocar(const LimiteTipos& tipos, const GrupoFora& f,
               const std::vector<BuscaGrupo::Posto>& solucao, const Postos& postos, Postos& novos) {
    const int n = tipos.numOperacoes();
    const int numLacunas = static_cast<int>(f.outros.size());
    std::size_t k = 0;
    for (int q = 0; q <= numLacunas; ++q) {
        for (; k < solucao.size() && solucao[k].lacuna == q; ++k) {
            const BuscaGrupo::Posto& p = solucao[k];
            int primeira = -1;
            for (std::size_t j = 0; j < f.membros.size() && primeira < 0; ++j) {
                if (!p.operacoes.tem(static_cast<int>(j)) ||
                    tipos.operacao(f.membros[j]).tipo1 != p.tipo)
                    continue;
                bool livre = true;
                paraCada(tipos.antes(f.membros[j]), [&](int a) {
                    if (a < n && f.grupo.tem(a) &&
                        p.operacoes.tem(f.numero[static_cast<std::size_t>(a)]))
                        livre = false;
                });
                if (livre) primeira = static_cast<int>(j);
            }
            Posto ordem;
            if (primeira >= 0) ordem.push_back(f.membros[static_cast<std::size_t>(primeira)] + 1);
            for (std::size_t j = 0; j < f.membros.size(); ++j)
                if (static_cast<int>(j) != primeira && p.operacoes.tem(static_cast<int>(j)))
                    ordem.push_back(f.membros[j] + 1);
            novos.push_back(std::move(ordem));
        }
        if (q < numLacunas)
            novos.push_back(
                postos[static_cast<std::size_t>(f.outros[static_cast<std::size_t>(q)])]);
    }
    return k == solucao.size();
}

} // namespace

bool melhorarPorGrupos(const LimiteTipos& tipos, const CargasInteiras& cargas, Postos& postos,
                       int limiteInferior, Parada& monitor, const AjustesBusca& ajustes) {
    const int n = tipos.numOperacoes();
    // A load of several operations placed here must fit whatever its order.
    const std::int64_t certo = cargas.capacidade - cargas.folga;
    if (n == 0 || certo <= 0 || tipos.numGrupos() < 2) return false;

    bool melhorou = false;
    for (bool achou = true; achou;) {
        achou = false;
        for (int g = 0; g < tipos.numGrupos(); ++g) {
            if (static_cast<int>(postos.size()) <= limiteInferior || monitor.parar())
                return melhorou;
            const GrupoFora fora = tirarGrupo(tipos, postos, g);
            // Any group is taken (the steps bound its search): no more than the line holds.
            if (fora.doGrupo < 2 || fora.membros.size() > static_cast<std::size_t>(maxOperacoes))
                continue;
            std::vector<BuscaGrupo::Operacao> ops;
            if (!lacunas(tipos, cargas, fora, ops)) return melhorou;

            BuscaGrupo busca(std::move(ops), certo);
            std::uint64_t gastos = 0;
            busca.minimo(fora.doGrupo - 1, ajustes.passosPorGrupo, gastos, fora.doGrupo - 1);
            if (!busca.achou()) continue;
            Postos novos;
            if (!recolocar(tipos, fora, busca.solucao(), postos, novos)) continue;
            postos = std::move(novos);
            melhorou = true;
            achou = true;
        }
    }
    return melhorou;
}

} // namespace korventa
