// The exact search as a portfolio: workers around one board. On a line of one kind of
// station, the branch and bound from both ends and the best-first search in turn; on a line
// of several kinds, from the first turn the local search shortening the heuristic's stations
// (there the heuristic leaves most room) and the solver's blocks, proof and improvement, each
// on a thread of its own, then, once the local search has ended, the branch and bound and the
// groups' bound beside the solvers. The coordinator steps its workers in turn until the best
// meets the bound, the stop is asked for, or no worker has anything left to do; while only
// the workers' own threads work, it waits for one of them to end.
#include "balanceamento/exato/balancear_exato.hpp"

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/aprofundamento_grupos.hpp"
#include "balanceamento/exato/blocos_sat.hpp"
#include "balanceamento/exato/busca_dois_lados.hpp"
#include "balanceamento/exato/busca_melhor_primeiro.hpp"
#include "balanceamento/exato/melhora_local.hpp"
#include "balanceamento/exato/melhora_sat.hpp"
#include "balanceamento/exato/prova_sat.hpp"
#include "balanceamento/exato/quadro.hpp"
#include "balanceamento/limites/limite_inferior.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <vector>

namespace korventa {

namespace {

// The run's operations are those the search takes: no zone of 255 (the heuristic's empty
// station), whole shares, a count of stations in range.
bool aceitaLinha(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                 CargasInteiras& cargas) {
    const int n = linha.numOperacoes;
    for (int op = 1; op <= n; ++op)
        if (linha.operacoes[op].zona == 255) return false;
    return n <= maxOperacoes && converterCargas(execucao, n, cargas) &&
           execucao.numeroPostos >= 1 && execucao.numeroPostos <= std::max(n, 1);
}

// The workers in the order they are stepped: on a line of one kind the branch and bound,
// then the best-first search (which finds what the depth-first one misses near the root);
// on a line of several kinds the local search
// (its thread started at the first turn), then the branch and bound, the solver's blocks
// (what they prove counted by the groups' bound in the same turn), the groups' bound (which
// the branch and bound cuts with from its next turn), the proof and the improvement (which
// looks for what the proof leaves).
struct Carteira {
    std::unique_ptr<MelhoraLocal> local;
    std::unique_ptr<BuscaDoisLados> busca;
    std::unique_ptr<BuscaMelhorPrimeiro> melhorPrimeiro;
    std::unique_ptr<AprofundamentoGrupos> grupos;
    std::unique_ptr<BlocosSat> blocos;
    std::unique_ptr<ProvaSat> prova;
    std::unique_ptr<MelhoraSat> melhora;

    std::vector<Trabalhador*> todos() const {
        std::vector<Trabalhador*> r;
        for (Trabalhador* t : std::initializer_list<Trabalhador*>{
                 local.get(), busca.get(), melhorPrimeiro.get(), blocos.get(), grupos.get(),
                 prova.get(), melhora.get()})
            if (t != nullptr) r.push_back(t);
        return r;
    }

    // Whether a worker takes its turn. While the local search works on its thread, the
    // coordinator's own searches wait for the stations it leaves, and of the solvers only as
    // many start as the threads allowed leave room for (the proof, the improvement, the
    // blocks, in that order); once it has ended, every worker.
    bool naVez(const Trabalhador* t, unsigned fios) const {
        if (!local || local->encerrado() || t == local.get()) return true;
        if (t == busca.get() || t == grupos.get()) return false;
        const Trabalhador* solvers[] = {prova.get(), melhora.get(), blocos.get()};
        for (unsigned i = 0; i < std::size(solvers); ++i)
            if (solvers[i] == t) return fios == 0 || i + 1 < fios;
        return true;
    }

    // Every worker's thread ended, all asked at once, then the improvement before the proof
    // it reads: none may touch the board or the run after this.
    void encerrar() {
        for (Trabalhador* t : todos()) t->pedirParada();
        melhora.reset();
        prova.reset();
        blocos.reset();
        local.reset();
    }
};

void montarSat(Carteira& c, const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
               const CargasInteiras& cargas, int limite, Parada& parada,
               const AjustesBusca& ajustes) {
    c.local = std::make_unique<MelhoraLocal>(linha, execucao, cargas, limite, parada, ajustes);
    c.grupos = std::make_unique<AprofundamentoGrupos>(linha, execucao, cargas, parada, ajustes);
    c.blocos = std::make_unique<BlocosSat>(*c.grupos, cargas, ajustes);
    c.prova = std::make_unique<ProvaSat>(linha, execucao, cargas, limite, ajustes);
    c.melhora =
        std::make_unique<MelhoraSat>(linha, execucao, cargas, *c.prova, c.grupos.get(), ajustes);
    c.prova->juntar(c.melhora.get());
}

// Steps the workers whose turn it is until the board is proven, the stop is asked for, or
// none has anything left to do; waits on the board while only their own threads work.
void coordenar(const Carteira& c, Quadro& quadro, Parada& parada, const AjustesBusca& ajustes) {
    const std::vector<Trabalhador*> trabalhadores = c.todos();
    // The question of the shortest cycle asks only whether so many stations do.
    const auto basta = [&] {
        return ajustes.postosBastam > 0 && quadro.melhor() <= ajustes.postosBastam;
    };
    std::vector<Trabalhador*> daVez;
    while (!quadro.provado() && !parada.parar() && !basta()) {
        const std::uint64_t visto = quadro.avisos();
        daVez.clear();
        for (Trabalhador* t : trabalhadores)
            if (c.naVez(t, ajustes.fios)) daVez.push_back(t);
        for (Trabalhador* t : daVez) {
            if (quadro.provado() || parada.parar() || basta()) return;
            if (!t->encerrado()) t->passo(quadro);
        }
        const bool ocupado = std::any_of(daVez.begin(), daVez.end(), [](auto* t) {
            return !t->encerrado() && !t->aguardando();
        });
        const bool comFio = std::any_of(daVez.begin(), daVez.end(),
                                        [](auto* t) { return !t->encerrado() && t->comFio(); });
        if (!ocupado && !comFio) return;
        if (!ocupado) quadro.esperar(visto, std::chrono::milliseconds(ajustes.esperaMaxima));
    }
}

// The settings with each memo of the search narrowed to its share of the memory limit.
AjustesBusca dentroDaMemoria(const AjustesBusca& ajustes) {
    AjustesBusca r = ajustes;
    const AjustesBusca::OrcamentoMemoria o = ajustes.orcamento();
    r.bitsMemoriaMaximo = std::min(r.bitsMemoriaMaximo, Memoria::bitsPara(o.memoBusca));
    r.maxDecididas = std::min(r.maxDecididas, o.decididas / Busca::bytesPorDecidida);
    return r;
}

} // namespace

ResultadoExato balancearExato(const LinhaMontagem& linha, ExecucaoBalanceamento& execucao,
                              Parada& parada, const AjustesBusca& pedidos) {
    const AjustesBusca ajustes = dentroDaMemoria(pedidos);
    ResultadoExato r;
    CargasInteiras cargas;
    if (!aceitaLinha(linha, execucao, cargas)) return r;
    const int n = linha.numOperacoes;
    r.postos = execucao.numeroPostos;
    r.limiteInferior = n == 0 ? 1 : calcularLimiteInferior(linha, execucao, cargas, ajustes).valor;
    r.estado = EstadoExato::provado;
    if (r.postos <= r.limiteInferior) {
        r.limiteInferior = r.postos;
        return r;
    }

    Carteira c;
    c.busca = std::make_unique<BuscaDoisLados>(linha, execucao, cargas, parada, ajustes);
    if (!c.busca->variosTipos())
        c.melhorPrimeiro =
            std::make_unique<BuscaMelhorPrimeiro>(linha, cargas, parada, ajustes, false);
    if (c.busca->variosTipos())
        montarSat(c, linha, execucao, cargas, r.limiteInferior, parada, ajustes);

    Quadro quadro(linha, execucao, postosDaSequencia(execucao, n), r.limiteInferior);
    coordenar(c, quadro, parada, ajustes);
    // An improvement or a proof that ended while the last turn went on still counts.
    if (!quadro.provado()) {
        if (c.melhora) c.melhora->concluir(quadro);
        if (c.prova) c.prova->concluir(quadro);
    }
    c.encerrar();
    r.nos = c.busca->nos();
    if (quadro.melhorou()) {
        gravarPostos(quadro.postos(), execucao);
        r.melhorou = true;
    }
    r.postos = quadro.melhor();
    r.porSat = quadro.porSat();
    r.reverso = quadro.reverso();
    r.limiteInferior = quadro.limite();
    if (!quadro.provado()) r.estado = EstadoExato::interrompido;
    return r;
}

} // namespace korventa
