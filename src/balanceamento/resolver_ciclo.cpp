#include "balanceamento/resolver_ciclo.hpp"

#include "balanceamento/exato/balancear_exato.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/postos.hpp"
#include "balanceamento/regras_posto.hpp"
#include "balanceamento/resolver_linha.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace korventa {

namespace {

using Grade = std::int64_t; // a cycle in units of 1 / denominador

constexpr Grade gradeMaxima = std::numeric_limits<std::uint32_t>::max();

enum class Resposta : std::uint8_t {
    cabe,    // stations found within M
    naoCabe, // proven: no assignment at this cycle has M stations or fewer
    incerto, // neither
};

// The coarsest of 1, 1/10, 1/100 and 1/1000 of which every time is a whole multiple; 1000
// when none is.
int denominadorDosTempos(const LinhaMontagem& linha) {
    for (const int d : {1, 10, 100}) {
        bool todos = true;
        for (int i = 1; i <= linha.numOperacoes && todos; ++i) {
            std::int64_t m = 0;
            todos = linha.operacoes[i].tempo.emMilesimos(m) && m % (1000 / d) == 0;
        }
        if (todos) return d;
    }
    return 1000;
}

// A stretch of cycles over which every operation keeps its number of workers.
struct Pedaco {
    Grade inicio = 0;
    Grade fim = 0;   // the last cycle of the stretch (gradeMaxima for the top one)
    Grade livre = 0; // the first cycle of it not proven to leave more than M stations
};

class BuscaCiclo {
public:
    BuscaCiclo(const LinhaMontagem& linha, const PedidoCiclo& pedido, Parada& parada,
               ResolucaoCiclo& r)
        : linha_(linha), pedido_(pedido), parada_(parada), r_(r), n_(linha.numOperacoes) {
        ajustes_ = pedido.ajustes;
        if (ajustes_.memoriaMiB == 0) ajustes_.memoriaMiB = memoriaPadraoMiB();
        opcoes_.nucleos = pedido.nucleos;
        opcoes_.cortar = pedido.cortar;
        tentativas_ = pedido.tentativas;
        if (pedido.exato) tentativas_ = std::max(tentativas_, ajustes_.tentativasDoComeco);
        if (tentativas_ == 0) tentativas_ = 1;
        den_ = denominadorDosTempos(linha);
        r_.denominador = den_;
    }

    Real48 ciclo(Grade k) const {
        const Real48 v = Real48::deNatural(static_cast<std::uint32_t>(k));
        return den_ == 1 ? v : v / Real48::deNatural(static_cast<std::uint32_t>(den_));
    }

    void executar(ExecucaoBalanceamento& execucao);

private:
    int operadores(int op, Grade k) const {
        return dividirOperacao(linha_.operacoes[op].tempo, ciclo(k)).operadores;
    }
    bool cabeNoLimite(Grade k) const { return !(tempoMaximo_ > Real48::deInteiro(60) * ciclo(k)); }
    // The smallest cycle of the grid at which operation op needs at most `k` workers.
    Grade fronteira(int op, int k) const;
    // The shares cannot fit: more long operations than stations, or more weight than M
    // full cycles (each station holds at most one cycle of shares; the margins cover the
    // rounding of the shares and of the Real48 sums).
    bool excedeTrabalho(Grade k) const;
    Resposta avaliar(Grade k);
    // The witness's largest load as a cycle of the grid, tried: a shorter cycle it fits.
    void apertar(const ExecucaoBalanceamento& e, Grade k);
    void guardar(const ExecucaoBalanceamento& e, Grade k) {
        if (k >= melhorK_) return;
        melhorK_ = k;
        *melhor_ = e;
    }
    // The shortest cycle of [p.inicio, alto] that fits, `alto` fitting, by halves; p.livre
    // moves past what is proven not to.
    Grade dividirAoMeio(Pedaco& p, Grade alto);
    // The answer's cycle brought down to its largest load as the run sums it, when the
    // stations fit it with every operation keeping its workers: with decimal times a
    // load's Real48 sum may lie a hair above the grid's value, which then does not hold
    // it, and the volume follows the cycle.
    void ajustarAoMaior();
    // The stretches below the top one, from the highest, while below the best found.
    void percorrerAbaixo(std::vector<Pedaco>& pedacos);
    // The first pass's time for each question to the exact search.
    double primeiraFatia() const {
        return pedido_.limiteSegundos ? std::max(1.0, *pedido_.limiteSegundos / 8) : 1.0;
    }
    // The exact search's passes over the top stretch (abaixo false) or those below.
    void passesExatos(std::vector<Pedaco>& pedacos, bool abaixo);
    // What the trials left in doubt is asked again by the exact pass.
    void esquecerIncertos() {
        std::erase_if(respostas_, [](const auto& r) { return r.second == Resposta::incerto; });
    }
    bool parar() {
        if (!parou_ && parada_.parar()) parou_ = true;
        return parou_;
    }

    const LinhaMontagem& linha_;
    const PedidoCiclo& pedido_;
    Parada& parada_;
    ResolucaoCiclo& r_;
    int n_;
    int den_ = 1;
    AjustesBusca ajustes_;
    OpcoesExecucao opcoes_;
    std::uint16_t tentativas_ = 1;
    Real48 tempoMaximo_;
    double somaTempos_ = 0;
    std::map<Grade, Resposta> respostas_;
    std::unique_ptr<ExecucaoBalanceamento> melhor_ = std::make_unique<ExecucaoBalanceamento>();
    Grade melhorK_ = gradeMaxima + 1;
    bool parou_ = false;
    bool exato_ = false; // this pass asks the exact search where the trials leave a doubt
    // Each question to the exact search in this pass stops after so many seconds (none:
    // at its answer); the questions left undecided count.
    std::optional<double> fatiaSegundos_;
    int incertos_ = 0;
};

Grade BuscaCiclo::fronteira(int op, int k) const {
    const double t = linha_.operacoes[op].tempo.paraDouble() * den_;
    Grade x = std::max<Grade>(1, static_cast<Grade>(std::ceil(t / k - 1e-9)));
    while (x < gradeMaxima && operadores(op, x) > k) ++x;
    while (x > 1 && operadores(op, x - 1) <= k) --x;
    return x;
}

bool BuscaCiclo::excedeTrabalho(Grade k) const {
    const Real48 c = ciclo(k);
    int longas = 0;
    double soma = 0;
    for (int i = 1; i <= n_; ++i) {
        const DivisaoOperacao d = dividirOperacao(linha_.operacoes[i].tempo, c);
        if (d.operadores > 1) ++longas;
        soma += d.carga.paraDouble();
    }
    const double capacidade = static_cast<double>(pedido_.postos) * c.paraDouble();
    // A long operation's share is rounded to thousandths and may pass the cycle by half of
    // one, alone in its station.
    return longas > pedido_.postos || soma > capacidade * (1 + 1e-9) + 0.0005 * longas + 1e-9;
}

Resposta BuscaCiclo::avaliar(Grade k) {
    if (const auto it = respostas_.find(k); it != respostas_.end()) return it->second;
    Resposta resposta = Resposta::incerto;
    if (!cabeNoLimite(k) || excedeTrabalho(k)) {
        resposta = Resposta::naoCabe;
    } else {
        auto e = std::make_unique<ExecucaoBalanceamento>();
        MonitorSilencioso silencioso;
        ++r_.ciclosTentados;
        if (executarNoCiclo(linha_, ciclo(k), tentativas_, *e, silencioso, opcoes_) !=
            ResultadoExecucao::concluida) {
            resposta = Resposta::naoCabe; // not reached: the line and the limit were checked
        } else if (e->numeroPostos <= pedido_.postos) {
            resposta = Resposta::cabe;
        } else if (calcularLimiteInferior(linha_, *e, ajustes_).valor > pedido_.postos) {
            resposta = Resposta::naoCabe;
        } else if (exato_ && !parar()) {
            ParadaPrazo fatia(fatiaSegundos_, &parada_);
            AjustesBusca ajustes = ajustes_;
            ajustes.postosBastam = pedido_.postos;
            const ResultadoExato x = balancearExato(linha_, *e, fatia, ajustes);
            if (x.estado != EstadoExato::recusado) {
                if (e->numeroPostos <= pedido_.postos)
                    resposta = Resposta::cabe;
                else if (x.limiteInferior > pedido_.postos)
                    resposta = Resposta::naoCabe;
            }
            if (resposta == Resposta::incerto) ++incertos_;
        }
        if (resposta == Resposta::cabe) {
            guardar(*e, k);
            apertar(*e, k);
        }
    }
    respostas_[k] = resposta;
    return resposta;
}

void BuscaCiclo::apertar(const ExecucaoBalanceamento& e, Grade k) {
    Postos postos = postosDaSequencia(e, n_);
    const ExecucaoBalanceamento* atual = &e;
    auto outra = std::make_unique<ExecucaoBalanceamento>();
    // The shares of long operations change with the cycle, so each shorter cycle gives its
    // own loads, and possibly a shorter cycle again.
    for (;;) {
        double maior = 0;
        for (const Posto& p : postos) {
            Real48 carga;
            for (const int op : p) carga += atual->divisao[op].carga;
            maior = std::max(maior, carga.paraDouble());
        }
        const Grade alvo = static_cast<Grade>(std::ceil(maior * den_ - 1e-7));
        if (alvo >= k || alvo < 1 || !cabeNoLimite(alvo)) return;
        auto proxima = std::make_unique<ExecucaoBalanceamento>();
        proxima->tempoCiclo = ciclo(alvo);
        for (int i = 1; i <= n_; ++i)
            proxima->divisao[i] = dividirOperacao(linha_.operacoes[i].tempo, proxima->tempoCiclo);
        if (!ordenarPostos(linha_, *proxima, postos)) return;
        gravarPostos(postos, *proxima);
        respostas_[alvo] = Resposta::cabe;
        guardar(*proxima, alvo);
        outra = std::move(proxima);
        atual = outra.get();
        k = alvo;
    }
}

void BuscaCiclo::ajustarAoMaior() {
    Postos postos = postosDaSequencia(*melhor_, n_);
    Real48 maior;
    for (const Posto& p : postos) {
        Real48 carga;
        for (const int op : p) carga += melhor_->divisao[op].carga;
        if (carga > maior) maior = carga;
    }
    if (!(maior < melhor_->tempoCiclo) || tempoMaximo_ > Real48::deInteiro(60) * maior) return;
    auto e = std::make_unique<ExecucaoBalanceamento>();
    e->tempoCiclo = maior;
    for (int i = 1; i <= n_; ++i) {
        e->divisao[i] = dividirOperacao(linha_.operacoes[i].tempo, maior);
        if (e->divisao[i].operadores != melhor_->divisao[i].operadores) return;
    }
    if (!ordenarPostos(linha_, *e, postos)) return;
    gravarPostos(postos, *e);
    *melhor_ = *e;
}

Grade BuscaCiclo::dividirAoMeio(Pedaco& p, Grade alto) {
    Grade baixo = std::max(p.inicio, p.livre);
    while (baixo < alto && !parar()) {
        const Grade meio = baixo + (alto - baixo) / 2;
        switch (avaliar(meio)) {
        case Resposta::cabe: alto = std::max(baixo, std::min(meio, melhorK_)); break;
        case Resposta::naoCabe:
            p.livre = std::max(p.livre, meio + 1);
            baixo = meio + 1;
            break;
        case Resposta::incerto: baixo = meio + 1; break;
        }
    }
    return alto;
}

void BuscaCiclo::percorrerAbaixo(std::vector<Pedaco>& pedacos) {
    // The answer lies in the lowest stretch whose longest cycle fits: the stretches are
    // asked at their longest cycle below the best from the highest down (each that fits
    // gives a shorter cycle at once), and the lowest that fits is searched by halves. One
    // whose longest cycle does not fit is out whole (every shorter one of it does not). Every
    // stretch below the answer has to be asked, since one more worker may let a lower one
    // fit.
    std::size_t maisBaixo = pedacos.size();
    for (std::size_t i = pedacos.size() - 1; i-- > 0 && !parar();) {
        Pedaco& p = pedacos[i];
        if (p.inicio >= melhorK_ || p.livre > p.fim) continue;
        const Grade fim = std::min(p.fim, melhorK_ - 1);
        if (p.livre > fim) continue;
        const Resposta topoPedaco = avaliar(fim);
        if (topoPedaco == Resposta::naoCabe) p.livre = fim + 1;
        if (topoPedaco == Resposta::cabe) maisBaixo = i;
    }
    if (maisBaixo < pedacos.size() && !parar())
        dividirAoMeio(pedacos[maisBaixo], std::min(pedacos[maisBaixo].fim, melhorK_));
}

void BuscaCiclo::passesExatos(std::vector<Pedaco>& pedacos, bool abaixo) {
    // Passes whose questions may take an eighth of the time limit (a second without one)
    // and four times as long each pass, so that one hard cycle does not hold up the others;
    // a pass that leaves nothing undecided is the last. Without a time limit the passes go
    // on to the answer.
    for (double fatia = primeiraFatia(); !parar(); fatia *= 4) {
        exato_ = true;
        fatiaSegundos_ = fatia;
        incertos_ = 0;
        esquecerIncertos();
        if (abaixo)
            percorrerAbaixo(pedacos);
        else
            dividirAoMeio(pedacos.back(), melhorK_);
        if (incertos_ == 0) break;
    }
    exato_ = false;
}

void BuscaCiclo::executar(ExecucaoBalanceamento& execucao) {
    somaTempos_ = 0;
    for (int i = 1; i <= n_; ++i) {
        const Real48 t = linha_.operacoes[i].tempo;
        if (t > tempoMaximo_) tempoMaximo_ = t;
        somaTempos_ += t.paraDouble();
    }
    // The shortest cycle the balancing takes: the longest time within 60 cycles.
    Grade minimo = std::max<Grade>(
        1, static_cast<Grade>(std::floor(tempoMaximo_.paraDouble() * den_ / 60)) - 1);
    while (minimo < gradeMaxima && !cabeNoLimite(minimo)) ++minimo;
    // From the longest time up no operation is shared.
    Grade topo = 1;
    for (int i = 1; i <= n_; ++i) topo = std::max(topo, fronteira(i, 1));
    topo = std::max(topo, minimo);
    if (!pedido_.partilhar) minimo = topo;

    // The stretches below the top, each from a cycle where some operation drops a worker.
    std::set<Grade> fronteiras{minimo, topo};
    for (int i = 1; i <= n_; ++i) {
        if (!(linha_.operacoes[i].tempo > ciclo(minimo))) continue;
        for (int k = 1; k <= 60; ++k) {
            const Grade f = fronteira(i, k);
            if (f > minimo && f < topo) fronteiras.insert(f);
        }
    }
    std::vector<Pedaco> pedacos;
    for (auto it = fronteiras.begin(); it != fronteiras.end(); ++it) {
        const auto seguinte = std::next(it);
        Pedaco p;
        p.inicio = *it;
        p.fim = seguinte == fronteiras.end() ? gradeMaxima : *seguinte - 1;
        p.livre = p.inicio;
        if (p.inicio <= p.fim) pedacos.push_back(p);
    }

    // The stretches below whose longest cycle already holds more shares than M cycles do
    // are out at once (within a stretch the shares weigh more as the cycle falls).
    for (std::size_t i = 0; i + 1 < pedacos.size(); ++i) {
        if (excedeTrabalho(pedacos[i].fim)) pedacos[i].livre = pedacos[i].fim + 1;
    }

    // Every load free: if M stations do not hold the line there, they hold it nowhere.
    const Grade livre = std::min(
        gradeMaxima, std::max(topo, static_cast<Grade>(std::ceil(somaTempos_ * den_ + 1e-7))));
    Resposta folgada = avaliar(livre);
    for (double fatia = primeiraFatia(); folgada == Resposta::incerto && pedido_.exato && !parar();
         fatia *= 4) {
        exato_ = true;
        fatiaSegundos_ = fatia;
        esquecerIncertos();
        folgada = avaliar(livre);
        exato_ = false;
    }
    if (folgada != Resposta::cabe) {
        r_.impossivel = folgada == Resposta::naoCabe;
        r_.estado = EstadoCiclo::nenhum;
        r_.interrompido = parou_;
        return;
    }

    // The top stretch's loads are sums of times: M full cycles hold them all.
    Pedaco& alto = pedacos.back();
    alto.livre = std::max(
        alto.livre, static_cast<Grade>(std::ceil(somaTempos_ * den_ / pedido_.postos - 1e-7)));
    // The top stretch by halves, the trials first for a good answer soon, then the exact
    // search where they left a doubt; then the stretches below it, by the trials and the
    // bounds first (most fall to the bounds at once), the exact search again last.
    dividirAoMeio(alto, melhorK_);
    if (pedido_.exato) passesExatos(pedacos, false);
    esquecerIncertos();
    percorrerAbaixo(pedacos);
    if (pedido_.exato) passesExatos(pedacos, true);
    const Grade resposta = melhorK_;

    // Proven: every cycle below the first one of the grid that no proof covers.
    Grade provado = resposta;
    for (const Pedaco& p : pedacos) {
        if (p.inicio >= resposta) break;
        if (p.livre <= std::min(p.fim, resposta - 1)) {
            provado = p.livre;
            break;
        }
    }
    ajustarAoMaior();
    execucao = *melhor_;
    r_.estado = EstadoCiclo::encontrado;
    r_.tempoCiclo = execucao.tempoCiclo;
    r_.postos = execucao.numeroPostos;
    r_.otimo = provado >= melhorK_;
    // No cycle of the grid below the answer's fits, and between the grid's cycle below it
    // and its largest load no sum of shares lies but for the Real48 rounding.
    r_.cicloMinimo = r_.otimo ? r_.tempoCiclo : ciclo(provado);
    r_.interrompido = parou_;
}

} // namespace

ResolucaoCiclo resolverCiclo(const LinhaMontagem& linha, const PedidoCiclo& pedido,
                             ExecucaoBalanceamento& execucao, Parada* parada) {
    ResolucaoCiclo r;
    if (!verificarBalanceavel(linha, execucao.recusa) || linha.numOperacoes == 0) {
        r.estado = EstadoCiclo::linhaRecusada;
        return r;
    }
    ParadaPrazo prazo(pedido.limiteSegundos, parada);
    BuscaCiclo busca(linha, pedido, prazo, r);
    busca.executar(execucao);
    return r;
}

} // namespace korventa
