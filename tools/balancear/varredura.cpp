#include "balancear/varredura.hpp"

#include "balanceamento/indicadores_linha.hpp"
#include "balanceamento/resultado.hpp"
#include "balancear/parametros.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace korventa::balancear {

namespace {

// One volume, on the request's threads.
bool balancearVolume(const LinhaMontagem& linha, ParametrosBalanceamento par,
                     const PedidoResolucao& pedido, PontoVarredura& ponto) {
    par.volumeProducao = ponto.volume;
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    const ResolucaoLinha r = resolverLinha(linha, par, *execucao, pedido);
    ponto.heuristica = r.heuristica;
    if (r.heuristica != ResultadoExecucao::concluida) {
        ponto.recusa = std::string(textoFalha(r.heuristica, *execucao));
        return true;
    }
    if (pedido.exato && r.exato.estado == EstadoExato::recusado) return false;
    auto resultado = std::make_unique<ResultadoBalanceamento>();
    auto resumo = std::make_unique<ResumoPessoal>();
    TotaisPessoal totais;
    if (!calcularResultado(linha, par, *execucao, *resultado, *resumo, totais)) {
        ponto.heuristica = ResultadoExecucao::linhaInvalida;
        return true;
    }
    const IndicadoresLinha ind = calcularIndicadores(linha, *resultado);
    ponto.tempoCiclo = execucao->tempoCiclo;
    ponto.postosHeuristica = r.postosHeuristica;
    ponto.limiteInferior = r.limiteInferior;
    ponto.postos = r.postos;
    ponto.otimo = r.otimo;
    ponto.operadores = ind.operadores;
    ponto.capacidade = resultado->capacidade;
    ponto.eficiencia = ind.eficiencia;
    ponto.atrasoBalanceamento = ind.atrasoBalanceamento;
    ponto.indiceSuavidade = ind.indiceSuavidade;
    return true;
}

} // namespace

std::string lerFaixaVolumes(const std::string& valor, FaixaVolumes& faixa) {
    const std::string erro = "--volumes quer V1:V2 ou V1:V2:PASSO, V1 e V2 de 1 a 65535 com "
                             "V1 <= V2, PASSO de 1 a 65535: \"" +
                             valor + "\"";
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t dois = valor.find(':', inicio);
        partes.push_back(valor.substr(inicio, dois - inicio));
        if (dois == std::string::npos) break;
        inicio = dois + 1;
    }
    if (partes.size() < 2 || partes.size() > 3) return erro;
    FaixaVolumes f;
    if (!lerNumero16(partes[0], f.inicio) || !lerNumero16(partes[1], f.fim)) return erro;
    if (partes.size() == 3 && !lerNumero16(partes[2], f.passo)) return erro;
    if (f.inicio == 0 || f.fim < f.inicio || f.passo == 0) return erro;
    faixa = f;
    return {};
}

std::vector<std::uint16_t> volumesDaFaixa(const FaixaVolumes& faixa) {
    std::vector<std::uint16_t> r;
    for (std::uint32_t v = faixa.inicio; v <= faixa.fim; v += faixa.passo)
        r.push_back(static_cast<std::uint16_t>(v));
    return r;
}

bool varrerVolumes(const LinhaMontagem& linha, const ParametrosBalanceamento& parametros,
                   const FaixaVolumes& faixa, const PedidoResolucao& pedido, Varredura& v,
                   const AvisoVolume& aviso) {
    v.pontos.clear();
    for (const std::uint16_t volume : volumesDaFaixa(faixa)) {
        PontoVarredura ponto;
        ponto.volume = volume;
        v.pontos.push_back(std::move(ponto));
    }

    if (pedido.exato) {
        for (PontoVarredura& ponto : v.pontos) {
            if (!balancearVolume(linha, parametros, pedido, ponto)) return false;
            if (aviso) aviso(ponto);
        }
        return true;
    }

    // Each thread takes the next volume not yet taken; every volume has its own result, so
    // the order in which they end changes nothing.
    const unsigned maquina = std::max(1u, std::thread::hardware_concurrency());
    const unsigned pedidos = pedido.nucleos == 0 ? maquina : std::min(pedido.nucleos, maquina);
    const unsigned fios = static_cast<unsigned>(std::min<std::size_t>(pedidos, v.pontos.size()));
    PedidoResolucao umFio = pedido;
    umFio.nucleos = 1;
    std::atomic<std::size_t> proximo{0};
    std::mutex avisando;
    auto trabalhar = [&] {
        for (std::size_t i = proximo++; i < v.pontos.size(); i = proximo++) {
            balancearVolume(linha, parametros, umFio, v.pontos[i]);
            if (aviso) {
                const std::lock_guard<std::mutex> so(avisando);
                aviso(v.pontos[i]);
            }
        }
    };
    std::vector<std::thread> trabalhadores;
    for (unsigned k = 1; k < fios; ++k) trabalhadores.emplace_back(trabalhar);
    trabalhar();
    for (std::thread& t : trabalhadores) t.join();
    return true;
}

} // namespace korventa::balancear
