// The search's preparation: operations renumbered in a priority order, their bounds, pure
// zones, dominance and kinds.
#include "balanceamento/exato/busca.hpp"

#include "balanceamento/limites/limite_padroes.hpp"
#include "balanceamento/regras_posto.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>
#include <vector>

namespace korventa {

namespace {

// The line's precedences, both ways, by operation number less one.
struct Precedencias {
    std::vector<Conjunto> pred, suc;
};

Precedencias precedenciasDaLinha(const LinhaMontagem& linha, int n) {
    Precedencias r{std::vector<Conjunto>(static_cast<std::size_t>(n)),
                   std::vector<Conjunto>(static_cast<std::size_t>(n))};
    for (int op = 1; op <= n; ++op) {
        const Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p < 1 || p > n) continue;
            r.pred[static_cast<std::size_t>(op - 1)].ligar(p - 1);
            r.suc[static_cast<std::size_t>(p - 1)].ligar(op - 1);
        }
    }
    return r;
}

// Everything that must follow each operation, in the search's direction.
std::vector<Conjunto> fechoSeguintes(const std::vector<Conjunto>& antes,
                                     const std::vector<Conjunto>& depois, int n) {
    std::vector<Conjunto> fecho(static_cast<std::size_t>(n));
    std::vector<int> faltam(static_cast<std::size_t>(n));
    std::vector<int> topo;
    for (int i = 0; i < n; ++i) {
        faltam[static_cast<std::size_t>(i)] = depois[static_cast<std::size_t>(i)].contar();
        if (faltam[static_cast<std::size_t>(i)] == 0) topo.push_back(i);
    }
    for (std::size_t k = 0; k < topo.size(); ++k) {
        const int i = topo[k];
        paraCada(antes[static_cast<std::size_t>(i)], [&](int p) {
            Conjunto& f = fecho[static_cast<std::size_t>(p)];
            f = f | fecho[static_cast<std::size_t>(i)];
            f.ligar(i);
            if (--faltam[static_cast<std::size_t>(p)] == 0) topo.push_back(p);
        });
    }
    return fecho;
}

// The search's order (search number -> operation number less one): by priority, the
// operation's share and those of all that must follow it, the larger first, topological in
// the search's direction.
std::vector<int> ordemDePrioridade(const std::vector<Conjunto>& antes,
                                   const std::vector<Conjunto>& depois,
                                   const std::vector<Conjunto>& fecho, const CargasInteiras& cargas,
                                   int n) {
    std::vector<std::int64_t> prioridade(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::int64_t p = cargas.pesoLimitado(i + 1);
        paraCada(fecho[static_cast<std::size_t>(i)],
                 [&](int j) { p += cargas.pesoLimitado(j + 1); });
        prioridade[static_cast<std::size_t>(i)] = p;
    }
    auto primeiro = [&](int a, int b) {
        const auto pa = prioridade[static_cast<std::size_t>(a)];
        const auto pb = prioridade[static_cast<std::size_t>(b)];
        if (pa != pb) return pa > pb;
        const auto wa = cargas.peso[static_cast<std::size_t>(a + 1)];
        const auto wb = cargas.peso[static_cast<std::size_t>(b + 1)];
        if (wa != wb) return wa > wb;
        return a < b;
    };
    std::vector<int> ordem; // search number -> operation number less one
    std::vector<int> pendentes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        pendentes[static_cast<std::size_t>(i)] = antes[static_cast<std::size_t>(i)].contar();
    std::vector<bool> feita(static_cast<std::size_t>(n), false);
    for (int passo = 0; passo < n; ++passo) {
        int escolhida = -1;
        for (int i = 0; i < n; ++i) {
            if (feita[static_cast<std::size_t>(i)] || pendentes[static_cast<std::size_t>(i)] != 0)
                continue;
            if (escolhida < 0 || primeiro(i, escolhida)) escolhida = i;
        }
        if (escolhida < 0) break; // a cycle: not for a line that was balanced
        feita[static_cast<std::size_t>(escolhida)] = true;
        ordem.push_back(escolhida);
        paraCada(depois[static_cast<std::size_t>(escolhida)],
                 [&](int j) { --pendentes[static_cast<std::size_t>(j)]; });
    }
    return ordem;
}

} // namespace

int Busca::empacotar(std::int64_t proprio, const Conjunto& conjunto,
                     const std::function<std::int64_t(int)>& peso) const {
    std::array<std::int64_t, maxOperacoes> pesos{};
    int q = 0;
    pesos[static_cast<std::size_t>(q++)] = proprio;
    paraCada(conjunto, [&](int i) { pesos[static_cast<std::size_t>(q++)] = peso(i); });
    return limiteEmpacotamento(pesos.data(), q, capacidadeLimite_);
}

Busca::Busca(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
             const CargasInteiras& cargas, bool reverso, Parada& monitor,
             const AjustesBusca& ajustes)
    : reverso_(reverso), monitor_(monitor), ajustes_(ajustes) {
    n_ = linha.numOperacoes;
    capacidade_ = cargas.capacidade;
    folga_ = cargas.folga;
    certo_ = cargas.capacidade - cargas.folga;
    limiteBusca_ = cargas.capacidade + cargas.folga;
    capacidadeLimite_ = cargas.capacidadeFolgada();
    tempoCiclo_ = execucao.tempoCiclo;
    const Precedencias linhaPrec = precedenciasDaLinha(linha, n_);
    const std::vector<Conjunto>& antes = reverso ? linhaPrec.suc : linhaPrec.pred;
    const std::vector<Conjunto>& depois = reverso ? linhaPrec.pred : linhaPrec.suc;
    const std::vector<Conjunto> fecho = fechoSeguintes(antes, depois, n_);
    const std::vector<int> ordem = ordemDePrioridade(antes, depois, fecho, cargas, n_);
    n_ = static_cast<int>(ordem.size());
    const std::size_t numClasses =
        prepararTarefas(linha, execucao, cargas, ordem, linhaPrec.pred, linhaPrec.suc, fecho);
    prepararClasses(numClasses);
    prepararDominancia(fecho);
    prepararTipos(linha, execucao, cargas);
    listas_.resize(static_cast<std::size_t>(n_ + 1));
    filhos_.resize(static_cast<std::size_t>(n_ + 1));
    pedidos_.resize(static_cast<std::size_t>(n_ + 1));
    for (auto& p : pedidos_) p = std::make_unique<Pedido>();
    // Small lines need little memory; the largest take some 40 MB at most.
    memoria_.iniciar(ajustes.bitsMemoriaInicial, ajustes.bitsMemoriaMaximo,
                     ajustes.sondagemMemoria);
}

std::size_t Busca::prepararTarefas(const LinhaMontagem& linha,
                                   const ExecucaoBalanceamento& execucao,
                                   const CargasInteiras& cargas, const std::vector<int>& ordem,
                                   const std::vector<Conjunto>& pred,
                                   const std::vector<Conjunto>& suc,
                                   const std::vector<Conjunto>& fecho) {
    const std::vector<Conjunto>& antes = reverso_ ? suc : pred;
    const std::vector<Conjunto>& depois = reverso_ ? pred : suc;
    std::vector<int> numeroBusca(static_cast<std::size_t>(linha.numOperacoes), -1);
    for (int b = 0; b < n_; ++b)
        numeroBusca[static_cast<std::size_t>(ordem[static_cast<std::size_t>(b)])] = b;
    auto renumerar = [&](const Conjunto& c) {
        Conjunto r;
        paraCada(c, [&](int i) {
            if (numeroBusca[static_cast<std::size_t>(i)] >= 0)
                r.ligar(numeroBusca[static_cast<std::size_t>(i)]);
        });
        return r;
    };

    // Classes by number; pure zones.
    std::vector<TextoCurto<2>> classes;
    std::array<bool, 256> impura{};
    for (int op = 1; op <= linha.numOperacoes; ++op) {
        const Operacao& o = linha.operacoes[op];
        if (o.zonaAlternativa != o.zona) impura[o.zonaAlternativa] = true;
    }
    t_.assign(static_cast<std::size_t>(n_), Tarefa{});
    std::uint8_t primeiraZona = 0;
    umaZona_ = true;
    for (int b = 0; b < n_; ++b) {
        const int op = ordem[static_cast<std::size_t>(b)] + 1;
        const Operacao& o = linha.operacoes[op];
        Tarefa& t = t_[static_cast<std::size_t>(b)];
        t.numero = op;
        t.peso = cargas.peso[static_cast<std::size_t>(op)];
        t.pesoLimitado = cargas.pesoLimitado(op);
        for (int f = 1; f <= maxFuncoesDuais; ++f)
            t.duais[static_cast<std::size_t>(f - 1)] =
                funcaoDual(t.pesoLimitado, f, capacidadeLimite_);
        t.carga = execucao.divisao[op].carga;
        t.multipla = variosOperadores(execucao, op);
        t.zona = o.zona;
        t.alternativa = o.zonaAlternativa;
        t.segura = !impura[o.zona];
        std::size_t c = 0;
        while (c < classes.size() && !(classes[c] == o.classe)) ++c;
        if (c == classes.size()) classes.push_back(o.classe);
        t.classe = static_cast<int>(c);
        t.pred = renumerar(antes[static_cast<std::size_t>(op - 1)]);
        t.suc = renumerar(depois[static_cast<std::size_t>(op - 1)]);
        t.predLinha = renumerar(pred[static_cast<std::size_t>(op - 1)]);
        t.sucLinha = renumerar(suc[static_cast<std::size_t>(op - 1)]);
        // The stations it and all that follow it need: at least a packing of their shares.
        t.cauda = empacotar(t.pesoLimitado, fecho[static_cast<std::size_t>(op - 1)],
                            [&](int j) { return cargas.pesoLimitado(j + 1); });
        if (b == 0) primeiraZona = o.zona;
        if (o.zona != primeiraZona) umaZona_ = false;
        universo_.ligar(b);
        if (t.multipla) multiplas_.ligar(b);
        porZona_[o.zona].ligar(b);
        porAlternativa_[o.zonaAlternativa].ligar(b);
    }
    // Everything before each operation, in search numbers (the numbering is topological).
    for (int b = 0; b < n_; ++b) {
        Tarefa& t = t_[static_cast<std::size_t>(b)];
        paraCada(t.pred, [&](int p) {
            t.antes = t.antes | t_[static_cast<std::size_t>(p)].antes;
            t.antes.ligar(p);
        });
    }
    // The stations it and all that come before it need: a packing of their shares.
    for (Tarefa& t : t_)
        t.cabeca = empacotar(t.pesoLimitado, t.antes,
                             [&](int i) { return t_[static_cast<std::size_t>(i)].pesoLimitado; });
    return classes.size();
}

void Busca::prepararClasses(std::size_t numClasses) {
    std::vector<std::int64_t> tamanhos;
    for (const Tarefa& t : t_) tamanhos.push_back(t.pesoLimitado);
    std::sort(tamanhos.begin(), tamanhos.end());
    padroes_ = static_cast<std::size_t>(std::unique(tamanhos.begin(), tamanhos.end()) -
                                        tamanhos.begin()) <= ajustes_.maxTamanhosPadroes &&
               capacidadeLimite_ <= maxCapacidadePadroes;
    porClasse_.assign(numClasses, Conjunto{});
    porPeso_.assign(numClasses, {});
    for (int b = 0; b < n_; ++b) {
        const auto c = static_cast<std::size_t>(t_[static_cast<std::size_t>(b)].classe);
        porClasse_[c].ligar(b);
        porPeso_[c].push_back(b);
    }
    for (std::vector<int>& membros : porPeso_)
        std::stable_sort(membros.begin(), membros.end(), [this](int a, int b) {
            return t_[static_cast<std::size_t>(a)].pesoLimitado >
                   t_[static_cast<std::size_t>(b)].pesoLimitado;
        });
    exatos_.clear();
    const std::size_t estados = ajustes_.orcamento().empacotamento /
                                EmpacotamentoExato::bytesPorEstado(tamanhos.size()) /
                                std::max<std::size_t>(numClasses, 1);
    for (const std::vector<int>& membros : porPeso_) {
        std::vector<std::int64_t> pesos;
        for (const int b : membros) pesos.push_back(t_[static_cast<std::size_t>(b)].pesoLimitado);
        exatos_.emplace_back(pesos, capacidadeLimite_,
                             std::min(estados, ajustes_.maxEstadosEmpacotamento),
                             ajustes_.passosEmpacotamento);
    }
    for (Tarefa& t : t_)
        t.dependentes = (porAlternativa_[t.zona] & porClasse_[static_cast<std::size_t>(t.classe)])
                            .menos(porZona_[t.zona]);
}

void Busca::prepararDominancia(const std::vector<Conjunto>& fecho) {
    // Jackson: i may take j's place in a load when they are alike for the station rules (a
    // pure zone, so that no station loses its first operation), i weighs at least as much
    // and everything that must follow j must follow i; among equals the earlier takes the
    // place of the later.
    for (int j = 0; j < n_; ++j) {
        Tarefa& tj = t_[static_cast<std::size_t>(j)];
        if (!tj.segura) continue;
        const Conjunto& fj = fecho[static_cast<std::size_t>(tj.numero - 1)];
        for (int i = 0; i < n_; ++i) {
            const Tarefa& ti = t_[static_cast<std::size_t>(i)];
            if (i == j || ti.classe != tj.classe || ti.zona != tj.zona ||
                ti.alternativa != tj.alternativa || ti.multipla != tj.multipla || ti.peso < tj.peso)
                continue;
            const Conjunto& fi = fecho[static_cast<std::size_t>(ti.numero - 1)];
            if (!fj.dentro(fi)) continue;
            if (ti.peso == tj.peso && fi == fj && i > j) continue;
            tj.dominantes.ligar(i);
            if (ti.peso == tj.peso) tj.dominantesIguais.ligar(i);
        }
    }
}

void Busca::prepararTipos(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                          const CargasInteiras& cargas) {
    const std::vector<LimiteTipos::Operacao> daLinha =
        tiposDasOperacoes(linha, execucao, cargas.peso.data());
    std::vector<LimiteTipos::Operacao> ops(static_cast<std::size_t>(n_));
    std::vector<Conjunto> anteriores(static_cast<std::size_t>(n_));
    for (int b = 0; b < n_; ++b) {
        const Tarefa& t = t_[static_cast<std::size_t>(b)];
        ops[static_cast<std::size_t>(b)] = daLinha[static_cast<std::size_t>(t.numero - 1)];
        ops[static_cast<std::size_t>(b)].peso = t.pesoLimitado;
        anteriores[static_cast<std::size_t>(b)] = t.pred;
    }
    tipos_.preparar(ops, anteriores, capacidadeLimite_, reverso_);
    comTipos_ = tipos_.numTipos() > 1;
}

} // namespace korventa
