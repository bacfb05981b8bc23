#include "balancear/tipo2.hpp"

#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/resolver_ciclo.hpp"
#include "balanceamento/resultado.hpp"
#include "balancear/codigos.hpp"
#include "balancear/json.hpp"
#include "balancear/parametros.hpp"

#include <cmath>
#include <iostream>
#include <memory>

namespace korventa::balancear {

int executarTipo2(plataforma::Plataforma& p, const PedidoTipo2& a, const LinhaMontagem& linha) {
    if (a.postos < 1 || a.postos > linha.numOperacoes) {
        std::cerr << "korventa-balancear: --postos quer um inteiro de 1 a "
                  << int{linha.numOperacoes} << " (as operacoes da linha): " << a.postos << "\n";
        return codigoUso;
    }
    ParametrosBalanceamento par = a.parametros;
    // At each cycle tried, as many trials as the exact search starts from.
    if (!a.tentativasDadas) par.tentativas = 1000;

    PedidoCiclo pedido;
    static_cast<PedidoResolucao&>(pedido) = a.resolucao;
    pedido.postos = a.postos;
    pedido.tentativas = par.tentativas;
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    const ResolucaoCiclo r = resolverCiclo(linha, pedido, *execucao);
    if (r.estado == EstadoCiclo::linhaRecusada) {
        std::cerr << a.arquivo << ": " << execucao->recusa.texto.vista() << "\n";
        return codigoInconsistente;
    }
    if (a.progresso) {
        std::cerr << "ciclo: " << r.ciclosTentados << " ciclos balanceados"
                  << (r.interrompido ? ", busca interrompida" : "") << "\n";
    }
    if (r.estado != EstadoCiclo::encontrado) {
        std::cerr << a.arquivo << ": "
                  << (r.impossivel ? "a linha nao cabe em " : "nenhum ciclo achado com ate ")
                  << a.postos << " postos"
                  << (r.impossivel ? " em ciclo nenhum (classes, zonas e precedencias)" : "")
                  << "\n";
        return codigoRecusado;
    }
    // The volume the cycle allows in the available time, rounded down.
    // (The cycle is a multiple of the times' resolution held as a Real48: a quotient a hair
    // below a whole number is that number.)
    const double volume = std::floor(static_cast<double>(par.tempoDisponivel) /
                                     r.tempoCiclo.paraDouble() * (1 + 1e-9));
    if (volume < 1 || volume > 65535) {
        std::cerr << a.arquivo << ": --tempo " << par.tempoDisponivel
                  << (volume < 1 ? " e menor que o ciclo " : " da mais de 65535 pecas no ciclo ")
                  << r.tempoCiclo.texto(3) << "\n";
        return codigoRecusado;
    }
    par.volumeProducao = static_cast<std::uint16_t>(volume);
    if (a.progresso) {
        std::cerr << "ciclo " << r.tempoCiclo.texto(3) << " em " << r.postos << " postos"
                  << (pedido.exato ? (r.otimo ? ", o menor provado"
                                              : ", nao provado (ciclo minimo " +
                                                    r.cicloMinimo.texto(3) + ")")
                                   : "")
                  << "\n";
    }

    auto resultado = std::make_unique<ResultadoBalanceamento>();
    auto resumo = std::make_unique<ResumoPessoal>();
    TotaisPessoal totais;
    if (!calcularResultado(linha, par, *execucao, *resultado, *resumo, totais)) {
        std::cerr << a.arquivo << ": o balanceamento nao deu uma atribuicao completa\n";
        return codigoInconsistente;
    }
    const std::string nome = nomeDaLinha(a.arquivo);
    Balanceamento b;
    b.nomeLinha = nome;
    b.linha = &linha;
    b.parametros = &par;
    b.execucao = execucao.get();
    b.resultado = resultado.get();
    b.resumo = resumo.get();
    b.limiteInferior = calcularLimiteInferior(linha, *execucao).valor;
    // Proven the shortest, as for a balancing, by the bounds alone or by the search.
    b.otimo = r.otimo;
    b.metodo = pedido.exato ? "exato" : "heuristica";
    b.postosMaximos = a.postos;
    if (pedido.exato) b.cicloMinimo = r.cicloMinimo;
    SaidasBalanceamento saidas = a.saidas;
    saidas.opcoesGrafico.limiteInferior = b.limiteInferior;
    if (!gravarSaidas(p, saidas, b, std::cerr)) return codigoSaida;
    std::cout << jsonBalanceamento(b);
    std::cout.flush();
    return std::cout ? 0 : codigoSaida;
}

} // namespace korventa::balancear
