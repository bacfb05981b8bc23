#include "balanceamento/resolver_linha.hpp"

#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/postos.hpp"
#include "plataforma/memoria_fisica.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

namespace korventa {

namespace {

// The threads asked for, no more than the machine has: more would only take turns.
unsigned nucleosDaMaquina(unsigned nucleos) {
    return std::min(nucleosEfetivos(nucleos), std::max(1u, std::thread::hardware_concurrency()));
}

// True when the run's best sequence was replaced by that of `tentativas` trials, which
// gave fewer stations.
bool comecoDaBusca(const LinhaMontagem& linha, const ParametrosBalanceamento& parametros,
                   const OpcoesExecucao& opcoes, std::uint16_t tentativas,
                   ExecucaoBalanceamento& execucao) {
    if (parametros.tentativas >= tentativas) return false;
    ParametrosBalanceamento mais = parametros;
    mais.tentativas = tentativas;
    auto outra = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso silencioso;
    if (executarBalanceamento(linha, mais, *outra, silencioso, opcoes) !=
            ResultadoExecucao::concluida ||
        outra->numeroPostos >= execucao.numeroPostos)
        return false;
    gravarPostos(postosDaSequencia(*outra, linha.numOperacoes), execucao);
    return true;
}

} // namespace

std::size_t memoriaPadraoMiB() {
    const std::uint64_t bytes = plataforma::memoriaFisica();
    constexpr std::size_t memoriaMaximaMiB = AjustesBusca::memoriaPadraoMaximaMiB;
    if (bytes == 0) return memoriaMaximaMiB;
    const std::uint64_t quarto = bytes / 4 / (1024 * 1024);
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(quarto, 1, memoriaMaximaMiB));
}

ResolucaoLinha resolverLinha(const LinhaMontagem& linha, const ParametrosBalanceamento& parametros,
                             ExecucaoBalanceamento& execucao, const PedidoResolucao& pedido,
                             MonitorResolucao* monitor, Parada* parada) {
    // The time limit counts from the call: the trials, their bound and the larger run too. The
    // search is told to stop a little before it, so that its threads have ended by then.
    std::optional<double> antes = pedido.limiteSegundos;
    if (antes) antes = std::max(0.0, *antes - pedido.ajustes.reservaParada);
    ParadaPrazo prazo(antes, parada);
    ResolucaoLinha r;
    MonitorSilencioso silencioso;
    OpcoesExecucao opcoes;
    opcoes.nucleos = nucleosDaMaquina(pedido.nucleos);
    opcoes.cortar = pedido.cortar;
    MonitorBalanceamento& tentativas =
        monitor != nullptr ? static_cast<MonitorBalanceamento&>(*monitor) : silencioso;
    r.heuristica = executarBalanceamento(linha, parametros, execucao, tentativas, opcoes);
    if (r.heuristica != ResultadoExecucao::concluida) return r;

    r.postosHeuristica = execucao.numeroPostos;
    r.postos = execucao.numeroPostos;
    r.limiteLinha = calcularLimiteInferior(linha, execucao).valor;
    r.limiteInferior = r.limiteLinha;
    r.otimo = r.postos <= r.limiteLinha;
    if (!pedido.exato) return r;

    AjustesBusca ajustes = pedido.ajustes;
    if (ajustes.memoriaMiB == 0) ajustes.memoriaMiB = memoriaPadraoMiB();
    if (ajustes.fios == 0) ajustes.fios = opcoes.nucleos;
    r.comecoMaior =
        !r.otimo && comecoDaBusca(linha, parametros, opcoes, ajustes.tentativasDoComeco, execucao);
    if (monitor != nullptr) monitor->buscaExataComeca(execucao.numeroPostos, r.comecoMaior);
    r.exato = balancearExato(linha, execucao, prazo, ajustes);
    r.postos = execucao.numeroPostos;
    if (r.exato.estado == EstadoExato::recusado) return r;
    r.limiteInferior = r.exato.limiteInferior;
    r.otimo = r.exato.estado == EstadoExato::provado;
    if (r.comecoMaior || r.exato.melhorou) r.metodo = "exato";
    return r;
}

} // namespace korventa
