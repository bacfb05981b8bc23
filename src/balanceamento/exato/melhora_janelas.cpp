#include "balanceamento/exato/melhora_janelas.hpp"

#include "balanceamento/exato/busca.hpp"
#include "balanceamento/exato/melhora_grupos.hpp"
#include "balanceamento/regras_posto.hpp"

#include <algorithm>
#include <utility>

namespace korventa {

MelhoraJanelas::MelhoraJanelas(const LinhaMontagem& linha, ExecucaoBalanceamento& execucao,
                               Parada& monitor, const AjustesBusca& ajustes)
    : linha_(linha), execucao_(execucao), monitor_(monitor), ajustes_(ajustes),
      ajustesJanela_(ajustes), postos_(postosDaSequencia(execucao, linha.numOperacoes)),
      sucessores_(static_cast<std::size_t>(linha.numOperacoes + 1)),
      sub_(std::make_unique<LinhaMontagem>()),
      subExecucao_(std::make_unique<ExecucaoBalanceamento>()) {
    subExecucao_->tempoCiclo = execucao.tempoCiclo;
    ajustesJanela_.amostraEmpacotamento = 0;
    const int n = linha.numOperacoes;
    for (int op = 1; op <= n; ++op) {
        const Operacao& o = linha.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p >= 1 && p <= n) sucessores_[static_cast<std::size_t>(p)].push_back(op);
        }
    }
}

MelhoraJanelas::Saida MelhoraJanelas::tentar(std::size_t inicio, int largura,
                                             std::uint64_t orcamento, bool reverso, bool mesmos) {
    const int n = linha_.numOperacoes;
    // The window's operations, numbered from 1 in the line's order.
    std::vector<int> ops;
    for (int p = 0; p < largura; ++p)
        for (const int op : postos_[inicio + static_cast<std::size_t>(p)]) ops.push_back(op);
    std::sort(ops.begin(), ops.end());
    numeroNaJanela_.fill(0);
    for (std::size_t i = 0; i < ops.size(); ++i)
        numeroNaJanela_[static_cast<std::size_t>(ops[i])] = static_cast<int>(i + 1);
    sub_->numOperacoes = static_cast<std::uint8_t>(ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const Operacao& o = linha_.operacoes[ops[i]];
        Operacao& d = sub_->operacoes[i + 1];
        d = o;
        d.numPrecedencias = 0;
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p >= 1 && p <= n && numeroNaJanela_[static_cast<std::size_t>(p)] > 0)
                d.precedencias[++d.numPrecedencias] =
                    static_cast<std::uint8_t>(numeroNaJanela_[static_cast<std::size_t>(p)]);
        }
        subExecucao_->divisao[i + 1] = execucao_.divisao[ops[i]];
    }
    CargasInteiras cargas;
    if (!converterCargas(*subExecucao_, sub_->numOperacoes, cargas)) return Saida::nada;
    Busca busca(*sub_, *subExecucao_, cargas, reverso, monitor_, ajustesJanela_);
    if (busca.procurar(mesmos ? largura : largura - 1, orcamento) != Desfecho::achou)
        return busca.interrompida() ? Saida::parou : Saida::nada;
    std::vector<PostoAchado> achados = busca.solucao();
    if (reverso) std::reverse(achados.begin(), achados.end());
    Postos novos;
    for (const PostoAchado& p : achados) {
        std::vector<int> ordem = busca.ordenar(p);
        for (int& op : ordem) op = ops[static_cast<std::size_t>(op - 1)];
        novos.push_back(std::move(ordem));
    }
    const auto de = postos_.begin() + static_cast<std::ptrdiff_t>(inicio);
    postos_.erase(de, de + largura);
    postos_.insert(postos_.begin() + static_cast<std::ptrdiff_t>(inicio), novos.begin(),
                   novos.end());
    const bool menos = static_cast<int>(novos.size()) < largura;
    if (menos) registrar();
    return menos ? Saida::menos : Saida::nada;
}

bool MelhoraJanelas::porGrupos(const CargasInteiras& cargas, int limiteInferior) {
    if (tiposDaLinha_.numTipos() == 0)
        tiposDaLinha_.prepararDaLinha(linha_, execucao_, cargas.peso.data(),
                                      cargas.capacidade - cargas.folga);
    if (!melhorarPorGrupos(tiposDaLinha_, cargas, postos_, limiteInferior, monitor_, ajustes_))
        return false;
    registrar();
    return true;
}

bool MelhoraJanelas::ordenarPosto(std::vector<int>& ops) const {
    return korventa::ordenarPosto(linha_, execucao_, ops);
}

bool MelhoraJanelas::aceitar(Postos postos) {
    if (postos.size() >= postos_.size() || !ordenarPostos(linha_, execucao_, postos)) return false;
    postos_ = std::move(postos);
    registrar();
    return true;
}

// Where operation i of station s may go: the station, of its class, between its
// predecessors and its successors, that it leaves the most loaded, with that station's
// operations and those left in s in orders the rules allow; postos.size() when none.
std::pair<std::size_t, std::size_t> MelhoraJanelas::faixa(const std::vector<std::size_t>& estacao,
                                                          int op, std::size_t numPostos) const {
    const int n = linha_.numOperacoes;
    const Operacao& o = linha_.operacoes[op];
    std::size_t de = 0, ate = numPostos - 1;
    for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
        const int p = o.precedencias[k];
        if (p >= 1 && p <= n) de = std::max(de, estacao[static_cast<std::size_t>(p)]);
    }
    for (const int x : sucessores_[static_cast<std::size_t>(op)])
        ate = std::min(ate, estacao[static_cast<std::size_t>(x)]);
    return {de, ate};
}

std::size_t MelhoraJanelas::destino(const Postos& postos, const std::vector<std::size_t>& estacao,
                                    std::size_t s, std::size_t i, std::vector<int>& ordem,
                                    std::vector<int>& resto, std::size_t evitar) const {
    const int op = postos[s][i];
    const auto [de, ate] = faixa(estacao, op, postos.size());
    resto = postos[s];
    resto.erase(resto.begin() + static_cast<std::ptrdiff_t>(i));
    if (!resto.empty() && !ordenarPosto(resto)) return postos.size();
    std::size_t melhor = postos.size();
    Real48 melhorCarga;
    for (std::size_t t = de; t <= ate; ++t) {
        if (t == s || t == evitar || !mesmaClasse(linha_, postos[t].front(), op)) continue;
        Posto com = postos[t];
        com.push_back(op);
        if (!ordenarPosto(com)) continue;
        const Real48 c = carga(com);
        if (melhor == postos.size() || c > melhorCarga) {
            melhor = t;
            ordem = std::move(com);
            melhorCarga = c;
        }
    }
    return melhor;
}

Real48 MelhoraJanelas::carga(const std::vector<int>& ops) const {
    Real48 c;
    for (const int op : ops) c = c + execucao_.divisao[op].carga;
    return c;
}

std::vector<std::size_t> MelhoraJanelas::estacoes(const Postos& postos) const {
    std::vector<std::size_t> estacao(static_cast<std::size_t>(linha_.numOperacoes + 1), 0);
    for (std::size_t p = 0; p < postos.size(); ++p)
        for (const int op : postos[p]) estacao[static_cast<std::size_t>(op)] = p;
    return estacao;
}

// Station s emptied, its operations moved one by one, as long as one of them can go.
bool MelhoraJanelas::esvaziarPosto(Postos& postos, std::size_t s) const {
    std::vector<std::size_t> estacao = estacoes(postos);
    std::vector<int> ordem, resto;
    for (bool moveu = true; moveu && !postos[s].empty();) {
        moveu = false;
        for (std::size_t i = 0; i < postos[s].size() && !moveu; ++i) {
            const int op = postos[s][i];
            const std::size_t t = destino(postos, estacao, s, i, ordem, resto);
            if (t == postos.size()) continue;
            postos[t] = std::move(ordem);
            postos[s] = std::move(resto);
            estacao[static_cast<std::size_t>(op)] = t;
            moveu = true;
        }
        for (std::size_t i = 0; i < postos[s].size() && !moveu; ++i)
            moveu = ejetar(postos, estacao, s, i);
    }
    return postos[s].empty();
}

// Operation i of station s into a station t of its class once one operation of t has gone
// to a third station.
bool MelhoraJanelas::ejetar(Postos& postos, std::vector<std::size_t>& estacao, std::size_t s,
                            std::size_t i) const {
    const int op = postos[s][i];
    const auto [de, ate] = faixa(estacao, op, postos.size());
    std::vector<int> resto = postos[s];
    resto.erase(resto.begin() + static_cast<std::ptrdiff_t>(i));
    if (!resto.empty() && !ordenarPosto(resto)) return false;
    std::vector<int> ordemX, restoT;
    for (std::size_t t = de; t <= ate; ++t) {
        if (t == s || !mesmaClasse(linha_, postos[t].front(), op)) continue;
        for (std::size_t j = 0; j < postos[t].size(); ++j) {
            const int x = postos[t][j];
            const std::size_t u = destino(postos, estacao, t, j, ordemX, restoT, s);
            if (u == postos.size()) continue;
            std::vector<int> com = restoT;
            com.push_back(op);
            if (!ordenarPosto(com)) continue;
            // x and op may come one before the other: each checked where the other goes.
            estacao[static_cast<std::size_t>(x)] = u;
            estacao[static_cast<std::size_t>(op)] = t;
            const auto [deOp, ateOp] = faixa(estacao, op, postos.size());
            const auto [deX, ateX] = faixa(estacao, x, postos.size());
            if (t < deOp || t > ateOp || u < deX || u > ateX) {
                estacao[static_cast<std::size_t>(x)] = t;
                estacao[static_cast<std::size_t>(op)] = s;
                continue;
            }
            postos[u] = std::move(ordemX);
            postos[t] = std::move(com);
            postos[s] = std::move(resto);
            return true;
        }
    }
    return false;
}

// One operation moved from a lighter station into one that it leaves more loaded than the
// one it left: the sum of the squared loads grows, the idle time gathers in fewer stations.
bool MelhoraJanelas::concentrar() {
    const std::vector<std::size_t> estacao = estacoes(postos_);
    std::vector<int> ordem, resto;
    for (const std::size_t s : porCarga()) {
        const Real48 deS = carga(postos_[s]);
        for (std::size_t i = 0; i < postos_[s].size(); ++i) {
            const int op = postos_[s][i];
            const std::size_t t = destino(postos_, estacao, s, i, ordem, resto);
            if (t == postos_.size() || !(carga(ordem) > deS)) continue;
            postos_[t] = std::move(ordem);
            postos_[s] = std::move(resto);
            (void)op;
            return true;
        }
    }
    return false;
}

// Two operations of one class exchanged between a lighter station and another, the heavier
// one going into the other, when the other ends more loaded than the lighter one was: the
// sum of the squared loads grows, as with a move.
bool MelhoraJanelas::trocar() {
    const int n = linha_.numOperacoes;
    std::vector<std::size_t> estacao = estacoes(postos_);
    std::vector<double> cargas(postos_.size());
    for (std::size_t p = 0; p < postos_.size(); ++p) cargas[p] = carga(postos_[p]).paraDouble();
    const double ciclo = execucao_.tempoCiclo.paraDouble() * (1 + 1e-9);
    auto peso = [&](int op) { return execucao_.divisao[op].carga.paraDouble(); };
    // Its predecessors no later than station de, its successors no earlier.
    auto cabeEm = [&](int op, std::size_t de) {
        const Operacao& o = linha_.operacoes[op];
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k) {
            const int p = o.precedencias[k];
            if (p >= 1 && p <= n && estacao[static_cast<std::size_t>(p)] > de) return false;
        }
        for (const int x : sucessores_[static_cast<std::size_t>(op)])
            if (estacao[static_cast<std::size_t>(x)] < de) return false;
        return true;
    };
    for (const std::size_t s : porCarga()) {
        const Real48 deS = carga(postos_[s]);
        for (std::size_t i = 0; i < postos_[s].size(); ++i) {
            const int a = postos_[s][i];
            for (std::size_t t = 0; t < postos_.size(); ++t) {
                if (t == s || !mesmaClasse(linha_, postos_[t].front(), a)) continue;
                for (std::size_t j = 0; j < postos_[t].size(); ++j) {
                    const int b = postos_[t][j];
                    const double d = peso(a) - peso(b);
                    if (d <= 0 || cargas[t] + d > ciclo || cargas[t] + d <= cargas[s]) continue;
                    estacao[static_cast<std::size_t>(a)] = t;
                    estacao[static_cast<std::size_t>(b)] = s;
                    const bool cabe = cabeEm(a, t) && cabeEm(b, s);
                    estacao[static_cast<std::size_t>(a)] = s;
                    estacao[static_cast<std::size_t>(b)] = t;
                    if (!cabe) continue;
                    std::vector<int> novoS = postos_[s], novoT = postos_[t];
                    novoS[i] = b;
                    novoT[j] = a;
                    if (!ordenarPosto(novoS) || !ordenarPosto(novoT) || !(carga(novoT) > deS))
                        continue;
                    postos_[s] = std::move(novoS);
                    postos_[t] = std::move(novoT);
                    return true;
                }
            }
        }
    }
    return false;
}

std::vector<std::size_t> MelhoraJanelas::porCarga() const {
    std::vector<std::size_t> ordem(postos_.size());
    std::vector<Real48> cargas(postos_.size());
    for (std::size_t p = 0; p < postos_.size(); ++p) {
        ordem[p] = p;
        cargas[p] = carga(postos_[p]);
    }
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](std::size_t a, std::size_t b) { return cargas[a] < cargas[b]; });
    return ordem;
}

bool MelhoraJanelas::esvaziar() {
    bool algum = false;
    for (int movimentos = 0; postos_.size() > 1;) {
        bool achou = false;
        for (const std::size_t s : porCarga()) {
            if (monitor_.parar()) {
                parou_ = true;
                break;
            }
            Postos tentativa = postos_;
            if (!esvaziarPosto(tentativa, s)) continue;
            tentativa.erase(tentativa.begin() + static_cast<std::ptrdiff_t>(s));
            postos_ = std::move(tentativa);
            algum = achou = true;
            break;
        }
        if (parou_) break;
        if (achou) continue;
        if (movimentos >= 4 * linha_.numOperacoes || !(concentrar() || trocar())) break;
        ++movimentos;
    }
    if (algum) registrar();
    return algum;
}

bool MelhoraJanelas::melhorar(const CargasInteiras& cargas, int limiteInferior) {
    const AjustesBusca& a = ajustes_;
    bool melhorou = false;
    int postosDosGrupos = 0; // the count when the groups were last placed anew
    for (int rodada = 0; rodada < a.rodadasJanelas && postos() > limiteInferior; ++rodada) {
        const auto r = static_cast<std::size_t>(rodada);
        const std::uint64_t orcamento = a.orcamentoJanela
                                        << std::min(rodada / a.rodadasPorDobra, a.maxDobrasJanela);
        melhorou = esvaziar() || melhorou;
        if (parou()) return melhorou;
        if (postos() != postosDosGrupos) {
            melhorou = porGrupos(cargas, limiteInferior) || melhorou;
            postosDosGrupos = postos();
            if (monitor_.parar()) return melhorou;
        }
        for (const int largura : a.largurasJanela) {
            const auto passo = static_cast<std::size_t>(largura / 2);
            for (std::size_t inicio = r * (passo / 2 + 1) % passo;
                 inicio + static_cast<std::size_t>(largura) <= static_cast<std::size_t>(postos()) &&
                 postos() > limiteInferior;
                 inicio += passo) {
                if (monitor_.parar()) return melhorou;
                const Saida d = tentar(inicio, largura, orcamento, rodada % 2 == 1);
                if (d == Saida::parou) return melhorou;
                if (d == Saida::menos) {
                    melhorou = true;
                    esvaziar();
                    if (parou()) return melhorou;
                }
            }
        }
        const auto larguraMexida = static_cast<std::size_t>(a.larguraMexida);
        for (std::size_t inicio = r * 3 % larguraMexida;
             inicio + larguraMexida <= static_cast<std::size_t>(postos()) &&
             postos() > limiteInferior;
             inicio += larguraMexida) {
            if (monitor_.parar()) return melhorou;
            const Saida d =
                tentar(inicio, a.larguraMexida, a.orcamentoMexida, rodada % 2 == 0, true);
            if (d == Saida::parou) return melhorou;
            if (d == Saida::menos) melhorou = true;
        }
    }
    return melhorou;
}

} // namespace korventa
