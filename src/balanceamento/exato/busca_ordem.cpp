// A station's operations in an order whose Real48 sum fits the cycle.
#include "balanceamento/exato/busca.hpp"

#include "balanceamento/limites/limite_padroes.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>
#include <vector>

namespace korventa {

// Where the whole numbers cannot tell, an order of the load whose Real48 sum fits: the
// first operation, then the others after their predecessors. A short look for one first;
// then every order, through the subsets of the load (their sums are few), or for a large
// load order after order up to a bound, a load left undecided making the search's answer
// unproven. A load is decided once.
bool Busca::cabeReal48(const Conjunto& s, std::uint8_t zona, std::vector<int>* ordem) {
    Conjunto chave = s;
    chave.w[3] |= std::uint64_t{zona} << 56;
    if (ordem == nullptr) {
        if (const auto i = decididas_.find(chave); i != decididas_.end()) return i->second;
    }
    std::vector<int> o;
    int passos = 0;
    bool achou = ordemQueCabe(zona, o, Real48(), s, passos, ajustes_.passosOlhadaOrdem);
    if (!achou) {
        if (s.contar() <= ajustes_.maxSubconjuntos) {
            achou = ordemPorSubconjuntos(s, zona, ordem != nullptr ? &o : nullptr);
        } else {
            passos = 0;
            o.clear();
            achou = ordemQueCabe(zona, o, Real48(), s, passos, ajustes_.maxPassosOrdem);
            if (!achou && passos < 0) incerto_ = true;
        }
    }
    if (decididas_.size() > ajustes_.maxDecididas) decididas_.clear();
    decididas_[chave] = achou;
    if (achou && ordem != nullptr) *ordem = o;
    return achou;
}

// Every order at once: for each subset of the load that can be its start, the Real48 sums
// its orders give, each kept once, with how it was reached.
bool Busca::ordemPorSubconjuntos(const Conjunto& s, std::uint8_t zona,
                                 std::vector<int>* ordem) const {
    std::vector<int> ops;
    paraCada(s, [&](int i) { ops.push_back(i); });
    const int k = static_cast<int>(ops.size());
    std::vector<std::uint32_t> antes(static_cast<std::size_t>(k), 0);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            if (t_[static_cast<std::size_t>(ops[static_cast<std::size_t>(i)])].predLinha.tem(
                    ops[static_cast<std::size_t>(j)]))
                antes[static_cast<std::size_t>(i)] |= 1u << j;
    struct Soma {
        Real48 valor;
        std::uint32_t anterior; // the subset before the last operation
        int indice;             // the sum there
        int op;                 // the last operation, by its place in ops
    };
    std::vector<std::vector<Soma>> somas(std::size_t{1} << k);
    for (int f = 0; f < k; ++f) {
        const Tarefa& t = t_[static_cast<std::size_t>(ops[static_cast<std::size_t>(f)])];
        if (t.zona == zona && antes[static_cast<std::size_t>(f)] == 0)
            somas[std::size_t{1} << f].push_back({t.carga, 0, -1, f});
    }
    const std::uint32_t cheio = (1u << k) - 1;
    // A subset's supersets come after it in numeric order.
    for (std::uint32_t m = 1; m < cheio; ++m) {
        for (int x = 0; x < static_cast<int>(somas[m].size()); ++x) {
            const Real48 valor = somas[m][static_cast<std::size_t>(x)].valor;
            for (int i = 0; i < k; ++i) {
                if ((m >> i & 1u) || (antes[static_cast<std::size_t>(i)] & ~m) != 0) continue;
                const Real48 nova =
                    valor + t_[static_cast<std::size_t>(ops[static_cast<std::size_t>(i)])].carga;
                if (!(nova <= tempoCiclo_)) continue;
                std::vector<Soma>& destino = somas[m | (1u << i)];
                bool nova_ = true;
                for (const Soma& d : destino) nova_ = nova_ && !(d.valor == nova);
                if (nova_) destino.push_back({nova, m, x, i});
            }
        }
    }
    if (somas[cheio].empty()) return false;
    if (ordem != nullptr) {
        ordem->clear();
        std::uint32_t m = cheio;
        int x = 0;
        while (m != 0) {
            const Soma& d = somas[m][static_cast<std::size_t>(x)];
            ordem->push_back(
                t_[static_cast<std::size_t>(ops[static_cast<std::size_t>(d.op)])].numero);
            m = d.anterior;
            x = d.indice;
        }
        std::reverse(ordem->begin(), ordem->end());
    }
    return true;
}

bool Busca::ordemQueCabe(std::uint8_t zona, std::vector<int>& ordem, Real48 carga,
                         Conjunto restantes, int& passos, int maxPassos) {
    if (restantes.vazio()) return true;
    bool achou = false;
    // Operations alike here (the same share, the same predecessors and successors among
    // those left, both of the zone or not) give the same sums: one of them is tried.
    std::array<int, maxOperacoes> tentadas{};
    int numTentadas = 0;
    paraCada(restantes, [&](int i) {
        if (achou || passos < 0) return;
        const Tarefa& t = t_[static_cast<std::size_t>(i)];
        // In the line's order: after every predecessor of the load; the first of the
        // station's zone.
        if (t.predLinha.cruza(restantes)) return;
        if (ordem.empty() && t.zona != zona) return;
        for (int k = 0; k < numTentadas; ++k) {
            const Tarefa& u = t_[static_cast<std::size_t>(tentadas[static_cast<std::size_t>(k)])];
            if (u.carga == t.carga && (u.sucLinha & restantes) == (t.sucLinha & restantes) &&
                (u.zona == zona) == (t.zona == zona))
                return;
        }
        tentadas[static_cast<std::size_t>(numTentadas++)] = i;
        const Real48 nova = carga + t.carga;
        if (!ordem.empty() && !(nova <= tempoCiclo_)) return;
        if (++passos > maxPassos) {
            passos = -1;
            return;
        }
        Conjunto r = restantes;
        r.desligar(i);
        ordem.push_back(t.numero);
        if (ordemQueCabe(zona, ordem, nova, r, passos, maxPassos))
            achou = true;
        else
            ordem.pop_back();
    });
    return achou;
}

std::vector<int> Busca::ordenar(const PostoAchado& p) {
    std::vector<int> ordem;
    if (cabeReal48(p.operacoes, p.zona, &ordem)) return ordem;
    // Not reached: every station found has such an order.
    ordem.clear();
    paraCada(p.operacoes, [&](int i) { ordem.push_back(t_[static_cast<std::size_t>(i)].numero); });
    return ordem;
}

Postos postosDaBusca(Busca& busca) {
    std::vector<PostoAchado> postos = busca.solucao();
    if (busca.reverso()) std::reverse(postos.begin(), postos.end());
    Postos ordens;
    for (const PostoAchado& p : postos) ordens.push_back(busca.ordenar(p));
    return ordens;
}

} // namespace korventa
