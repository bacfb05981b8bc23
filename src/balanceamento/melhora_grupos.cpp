/*
 * Shortens a line's assignment by taking out the stations of one group of kinds and searching for
 * a placement of that group's operations in fewer, while the other stations keep their contents
 * and order. LimiteTipos supplies the groups and the transitive precedences, which become a range
 * of gaps and local precedences for BuscaGrupo; its solution is then woven between the untouched
 * stations. An accepted result changes the gaps that other groups see, so passes over the groups
 * repeat until one finds nothing.
 */
#include "balanceamento/melhora_grupos.hpp"

#include "balanceamento/conjunto.hpp"
#include "balanceamento/limites/busca_grupo.hpp"

#include <algorithm>
#include <bit>
#include <limits>

namespace korventa {

namespace {

// The largest group placed anew (any: the budget bounds the search), and the steps its
// search may take.
constexpr int maxOperacoesGrupo = 225;
constexpr std::uint64_t passosPorGrupo = 100000;

} // namespace

// Operations are numbered from 1 in `postos` but from 0 in `tipos`, hence the shifts by one
// throughout. `postos` is replaced only by a whole rebuilt list, so stopping early keeps the last
// accepted assignment, and the result still tells whether anything was gained.
bool melhorarPorGrupos(const LimiteTipos& tipos, const CargasInteiras& cargas,
                       std::vector<std::vector<int>>& postos, int limiteInferior, Parada& monitor) {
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
            // The group's stations and the others, these numbered from 1 in their order.
            std::vector<int> posto(static_cast<std::size_t>(n), -1);
            for (std::size_t s = 0; s < postos.size(); ++s)
                for (const int op : postos[s])
                    if (op >= 1 && op <= n)
                        posto[static_cast<std::size_t>(op - 1)] = static_cast<int>(s);
            // Gap q lies after the q-th other station, gap 0 before them all. With five stations
            // and the group in indices 1 and 3, `outros` is {0, 2, 4}, `numeroOutro` is {1, 0, 2,
            // 0, 3} and the gaps run from 0 to 3. An empty station counts among the others.
            std::vector<int> outros;
            std::vector<int> numeroOutro(postos.size(), 0);
            int doGrupo = 0;
            for (std::size_t s = 0; s < postos.size(); ++s) {
                if (!postos[s].empty() && tipos.grupo(postos[s].front() - 1) == g) {
                    ++doGrupo;
                } else {
                    outros.push_back(static_cast<int>(s));
                    numeroOutro[s] = static_cast<int>(outros.size());
                }
            }
            // A group with operations cannot do with no station, so one station leaves nothing to
            // gain.
            if (doGrupo < 2) continue;
            std::vector<int> membros;
            Conjunto grupo{};
            std::vector<int> numero(static_cast<std::size_t>(n), -1);
            // Following `ordem()` gives a predecessor a lower local number than its successors;
            // the station contents written out below rely on it.
            for (const int i : tipos.ordem())
                if (tipos.grupo(i) == g) {
                    numero[static_cast<std::size_t>(i)] = static_cast<int>(membros.size());
                    membros.push_back(i);
                    grupo.ligar(i);
                }
            if (membros.size() > static_cast<std::size_t>(maxOperacoesGrupo)) continue;

            // Each operation between the last other station holding something before it and
            // the first holding something after it.
            const int lacunas = static_cast<int>(outros.size());
            std::vector<BuscaGrupo::Operacao> ops(membros.size());
            bool completo = true;
            for (std::size_t j = 0; j < membros.size(); ++j) {
                const int i = membros[j];
                const LimiteTipos::Operacao& o = tipos.operacao(i);
                BuscaGrupo::Operacao& d = ops[j];
                d.tipo1 = o.tipo1;
                d.tipo2 = o.tipo2;
                d.peso = cargas.peso[static_cast<std::size_t>(i + 1)];
                d.multipla = o.multipla;
                d.ultimaLacuna = lacunas;
                const Conjunto& antes = tipos.antes(i);
                paraCada(antes, [&](int a) {
                    if (a >= n) return;
                    if (!grupo.tem(a)) {
                        const int s = posto[static_cast<std::size_t>(a)];
                        if (s < 0)
                            completo = false;
                        else
                            d.primeiraLacuna = std::max(d.primeiraLacuna,
                                                        numeroOutro[static_cast<std::size_t>(s)]);
                        return;
                    }
                    const int x = numero[static_cast<std::size_t>(a)];
                    d.antes.ligar(x);
                    const Conjunto& depois = tipos.depois(a);
                    // Something outside the group lies between a and i, and it stays in a station
                    // of its own group, so a must be in a strictly earlier station than i.
                    if (!(depois & antes).dentro(grupo)) d.estritas.ligar(x);
                });
                // The gap just before the successor's station is the last one allowed: a successor
                // in other station 3 gives gap 2, and with a predecessor in other station 2 that
                // is the only gap left.
                paraCada(tipos.depois(i), [&](int b) {
                    if (b >= n || grupo.tem(b)) return;
                    const int s = posto[static_cast<std::size_t>(b)];
                    if (s < 0)
                        completo = false;
                    else
                        d.ultimaLacuna =
                            std::min(d.ultimaLacuna, numeroOutro[static_cast<std::size_t>(s)] - 1);
                });
            }
            if (!completo) return melhorou; // not an assignment of every operation

            BuscaGrupo busca(std::move(ops), certo);
            std::uint64_t gastos = 0;
            // One station fewer than now is the least that counts as a gain; without such a
            // solution `postos` stays as it is.
            busca.minimo(doGrupo - 1, passosPorGrupo, gastos, doGrupo - 1);
            if (!busca.achou()) continue;

            // The group's new stations into their gaps, each its first operation (of the
            // station's kind, nothing of the station before it) first, then the others
            // after their predecessors.
            std::vector<std::vector<int>> novos;
            const std::vector<BuscaGrupo::Posto>& solucao = busca.solucao();
            std::size_t k = 0;
            // Each gap's new stations go in before the other station that closes it; the last gap
            // has none after it. `k` moves only past stations of the current gap, so the solution
            // has to come in ascending order of gap.
            for (int q = 0; q <= lacunas; ++q) {
                for (; k < solucao.size() && solucao[k].lacuna == q; ++k) {
                    const BuscaGrupo::Posto& p = solucao[k];
                    int primeira = -1;
                    // The first operation sets the station's zone, so it is sought by its own kind
                    // `tipo1`, not the alternative one. Having no predecessor in the station, it
                    // can move to the front without breaking a precedence.
                    for (std::size_t j = 0; j < membros.size() && primeira < 0; ++j) {
                        if (!p.operacoes.tem(static_cast<int>(j)) ||
                            tipos.operacao(membros[j]).tipo1 != p.tipo)
                            continue;
                        bool livre = true;
                        paraCada(tipos.antes(membros[j]), [&](int a) {
                            if (a < n && grupo.tem(a) &&
                                p.operacoes.tem(numero[static_cast<std::size_t>(a)]))
                                livre = false;
                        });
                        if (livre) primeira = static_cast<int>(j);
                    }
                    std::vector<int> ordem;
                    if (primeira >= 0)
                        ordem.push_back(membros[static_cast<std::size_t>(primeira)] + 1);
                    for (std::size_t j = 0; j < membros.size(); ++j)
                        if (static_cast<int>(j) != primeira && p.operacoes.tem(static_cast<int>(j)))
                            ordem.push_back(membros[j] + 1);
                    novos.push_back(std::move(ordem));
                }
                if (q < lacunas)
                    novos.push_back(
                        postos[static_cast<std::size_t>(outros[static_cast<std::size_t>(q)])]);
            }
            // A station of the solution left unplaced would lose its operations, so the rebuilt
            // list is dropped.
            if (k != solucao.size()) continue;
            postos = std::move(novos);
            melhorou = true;
            achou = true;
        }
    }
    return melhorou;
}

} // namespace korventa
