#include "balanceamento/regras_posto.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace korventa {

namespace {

// f(p) for each predecessor p of op that is an operation of the line.
template <typename F> void paraCadaPredecessor(const LinhaMontagem& linha, int op, F&& f) {
    const int n = linha.numOperacoes;
    const Operacao& o = linha.operacoes[op];
    for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
        const int p = o.precedencias[k];
        if (p >= 1 && p <= n) f(p);
    }
}

bool contem(const Posto& ops, int op) {
    return std::find(ops.begin(), ops.end(), op) != ops.end();
}

// The station's operations with `primeira` first: of its class, accepting its zone, with no
// predecessor of it in the station.
bool podeAbrir(const LinhaMontagem& linha, const Posto& ops, int primeira) {
    const Operacao& p = linha.operacoes[primeira];
    bool serve = std::all_of(ops.begin(), ops.end(), [&](int op) {
        const Operacao& o = linha.operacoes[op];
        return aceitaZona(o, p.zona) && o.classe == p.classe;
    });
    paraCadaPredecessor(linha, primeira, [&](int q) { serve = serve && !contem(ops, q); });
    return serve;
}

// The load of the station in its order within the cycle, its first operation aside.
bool cabeNoCiclo(const ExecucaoBalanceamento& execucao, const Posto& ordem) {
    Real48 carga = execucao.divisao[ordem.front()].carga;
    for (std::size_t i = 1; i < ordem.size(); ++i) {
        carga = carga + execucao.divisao[ordem[i]].carga;
        if (!(carga <= execucao.tempoCiclo)) return false;
    }
    return true;
}

int contarVarios(const ExecucaoBalanceamento& execucao, const Posto& ops) {
    return static_cast<int>(std::count_if(ops.begin(), ops.end(),
                                          [&](int op) { return variosOperadores(execucao, op); }));
}

// Each operation's station, or postos.size() when it is in none; false when one is out of
// range or in two.
bool estacoesDe(const Postos& postos, int n, std::vector<std::size_t>& estacao) {
    estacao.assign(static_cast<std::size_t>(n + 1), postos.size());
    for (std::size_t s = 0; s < postos.size(); ++s)
        for (const int op : postos[s]) {
            if (op < 1 || op > n || estacao[static_cast<std::size_t>(op)] != postos.size())
                return false;
            estacao[static_cast<std::size_t>(op)] = s;
        }
    return true;
}

// Every operation in a station, none after a station of its successors.
bool precedenciasEntrePostos(const LinhaMontagem& linha, const std::vector<std::size_t>& estacao,
                             std::size_t numPostos) {
    for (int op = 1; op <= linha.numOperacoes; ++op) {
        const std::size_t e = estacao[static_cast<std::size_t>(op)];
        if (e == numPostos) return false;
        bool certa = true;
        paraCadaPredecessor(
            linha, op, [&](int p) { certa = certa && estacao[static_cast<std::size_t>(p)] <= e; });
        if (!certa) return false;
    }
    return true;
}

} // namespace

bool podemPartilhar(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao, int a,
                    int b) {
    const Operacao& x = linha.operacoes[a];
    const Operacao& y = linha.operacoes[b];
    if (!(x.classe == y.classe)) return false;
    if (variosOperadores(execucao, a) && variosOperadores(execucao, b)) return false;
    return x.zona == y.zona || x.zona == y.zonaAlternativa || x.zonaAlternativa == y.zona ||
           x.zonaAlternativa == y.zonaAlternativa;
}

bool ordenarPosto(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao, Posto& ops) {
    if (contarVarios(execucao, ops) > 1) return false;
    for (const int primeira : ops) {
        if (!podeAbrir(linha, ops, primeira)) continue;
        // The others after their predecessors, each as early as the order given allows.
        Posto ordem = {primeira};
        while (ordem.size() < ops.size()) {
            const auto proxima = std::find_if(ops.begin(), ops.end(), [&](int op) {
                if (contem(ordem, op)) return false;
                bool pronta = true;
                paraCadaPredecessor(linha, op, [&](int p) {
                    pronta = pronta && (!contem(ops, p) || contem(ordem, p));
                });
                return pronta;
            });
            if (proxima == ops.end()) return false; // a cycle among them
            ordem.push_back(*proxima);
        }
        if (!cabeNoCiclo(execucao, ordem)) continue;
        ops = std::move(ordem);
        return true;
    }
    return false;
}

bool ordenarPostos(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                   Postos& postos) {
    std::vector<std::size_t> estacao;
    if (!estacoesDe(postos, linha.numOperacoes, estacao) ||
        !precedenciasEntrePostos(linha, estacao, postos.size()))
        return false;
    return std::all_of(postos.begin(), postos.end(),
                       [&](Posto& ops) { return ordenarPosto(linha, execucao, ops); });
}

bool postosValidos(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                   const Postos& postos) {
    std::vector<std::size_t> estacao;
    if (!estacoesDe(postos, linha.numOperacoes, estacao) ||
        !precedenciasEntrePostos(linha, estacao, postos.size()))
        return false;
    for (const Posto& ops : postos) {
        if (ops.empty() || contarVarios(execucao, ops) > 1 || !podeAbrir(linha, ops, ops.front()) ||
            !cabeNoCiclo(execucao, ops))
            return false;
        // Within the station, each operation after its predecessors there.
        for (std::size_t i = 0; i < ops.size(); ++i) {
            bool certa = true;
            paraCadaPredecessor(linha, ops[i], [&](int p) {
                const auto onde = std::find(ops.begin(), ops.end(), p);
                certa = certa &&
                        (onde == ops.end() || onde < ops.begin() + static_cast<std::ptrdiff_t>(i));
            });
            if (!certa) return false;
        }
    }
    return true;
}

} // namespace korventa
