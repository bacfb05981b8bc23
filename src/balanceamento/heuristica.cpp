// The balancing heuristic: the division of long operations, the checks before a run, and
// the run itself, its trials on the caller's thread or on every core (the trials
// themselves: motor_tentativas.cpp).
#include "balanceamento/heuristica.hpp"

#include "balanceamento/motor_tentativas.hpp"
#include "balanceamento/tentativas_paralelas.hpp"
#include "nucleo/mensagens.hpp"
#include "nucleo/texto.hpp"

#include <algorithm>
#include <string>
#include <thread>

namespace korventa {

namespace {

void recusar(RecusaLinha& recusa, MotivoRecusa motivo, int operacao, const std::string& texto) {
    recusa.motivo = motivo;
    recusa.operacao = static_cast<std::uint8_t>(operacao);
    recusa.texto.atribuir(texto);
}

} // namespace

DivisaoOperacao dividirOperacao(Real48 tempo, Real48 tempoCiclo) {
    DivisaoOperacao d;
    if (tempo <= tempoCiclo) {
        d.operadores = 1;
        d.carga = tempo;
        return d;
    }
    const Real48 q = tempo / tempoCiclo;
    int k = q.parteInteira().truncar();
    if (q.parteFracionaria() > Real48()) ++k;
    d.operadores = static_cast<std::uint8_t>(k);
    const Real48 x = tempo - Real48::deInteiro(k - 1) * tempoCiclo;
    const Real48 mil = Real48::deInteiro(1000);
    d.carga = Real48::deInteiro((x * mil).arredondar()) / mil;
    return d;
}

bool verificarBalanceavel(const LinhaMontagem& linha, RecusaLinha& recusa) {
    recusa = RecusaLinha();
    const int n = linha.numOperacoes;
    if (n > maxOperacoes) {
        recusar(recusa, MotivoRecusa::operacoesDemais, maxOperacoes + 1,
                std::string(mensagem(19)) + " - Oper :" + numero3(maxOperacoes + 1));
        return false;
    }
    for (int i = 1; i <= n; ++i) {
        const Operacao& op = linha.operacoes[i];
        if (op.numPrecedencias > maxPrecedencias) {
            recusar(recusa, MotivoRecusa::precedenciasDemais, i,
                    std::string(mensagem(19)) + " - PRECEDENCIAS - Oper :" + numero3(i));
            return false;
        }
        if (!(op.tempo > Real48())) {
            recusar(recusa, MotivoRecusa::tempoInvalido, i,
                    std::string(mensagem(19)) + " - TEMPO - Oper :" + numero3(i));
            return false;
        }
    }

    // Assign in any order whatever can be assigned, as a trial would; what is left can
    // never become eligible: it lies on a cycle, names a predecessor outside the line, or
    // depends on such an operation.
    Sucessores sucessores;
    sucessores.construir(linha);
    std::array<std::uint8_t, maxOperacoes + 1> faltam{};
    std::array<std::uint8_t, maxOperacoes> fila{};
    int numFila = 0;
    for (int i = 1; i <= n; ++i) {
        faltam[static_cast<std::size_t>(i)] = linha.operacoes[i].numPrecedencias;
        if (faltam[static_cast<std::size_t>(i)] == 0)
            fila[static_cast<std::size_t>(numFila++)] = static_cast<std::uint8_t>(i);
    }
    for (int f = 0; f < numFila; ++f) {
        const auto d = static_cast<std::size_t>(fila[static_cast<std::size_t>(f)]);
        for (std::uint16_t k = sucessores.inicio[d]; k < sucessores.inicio[d + 1]; ++k) {
            const auto s = static_cast<std::size_t>(sucessores.entradas[k]);
            if (--faltam[s] == 0)
                fila[static_cast<std::size_t>(numFila++)] = static_cast<std::uint8_t>(s);
        }
    }
    if (numFila == n) return true;

    // The verification's text: message 2, then the operations left, as many as fit.
    std::string texto(mensagem(2));
    int primeira = 0;
    for (int i = 1; i <= n && texto.size() < decltype(recusa.texto)::capacidade; ++i) {
        if (faltam[static_cast<std::size_t>(i)] == 0) continue;
        if (primeira == 0) primeira = i;
        texto += ' ' + numero3(i);
    }
    recusar(recusa, MotivoRecusa::precedenciaInsatisfeita, primeira, texto);
    return false;
}

namespace {

// Trial after trial on the caller's thread. A trial given up stops amid its draws; the
// next starts where a whole trial would have left the generator, a jump of n draws from
// the start of the one given up.
ResultadoExecucao executarNaSequencia(MotorTentativas& motor, int n, std::uint16_t tentativas,
                                      bool cortar, ExecucaoBalanceamento& execucao,
                                      MonitorBalanceamento& monitor) {
    GeradorAleatorio gerador;
    gerador.semear(sementeBalanceamento);
    ProgressoBalanceamento progresso;
    progresso.tentativas = tentativas;
    for (int t = 1; t <= tentativas; ++t) {
        const auto indiceTentativa = static_cast<std::uint8_t>(1 - execucao.indiceMelhor);
        SequenciaPostos& sequencia = execucao.sequencias[indiceTentativa];
        std::uint8_t postos = 0;
        Real48 maiorCarga;
        FimTentativa fim;
        if (cortar) {
            // Every finished trial comes before this one: an equal trial is not kept.
            CorteTentativa corte;
            corte.postos = execucao.numeroPostos;
            corte.maiorCarga = execucao.maiorCargaMelhor;
            GeradorAleatorio inicio = gerador;
            fim = motor.tentativa(gerador, sequencia, postos, maiorCarga, corte);
            inicio.avancar(static_cast<std::uint64_t>(n));
            gerador = inicio;
        } else {
            fim = motor.tentativa(gerador, sequencia, postos, maiorCarga);
        }
        if (fim == FimTentativa::impossivel)
            return ResultadoExecucao::linhaInvalida; // not reached after verificarBalanceavel
        const bool completa = fim == FimTentativa::completa;
        const bool mantida =
            completa &&
            (postos < execucao.numeroPostos ||
             (postos == execucao.numeroPostos && maiorCarga < execucao.maiorCargaMelhor));
        if (mantida) {
            execucao.indiceMelhor = indiceTentativa;
            execucao.numeroPostos = postos;
            execucao.maiorCargaMelhor = maiorCarga;
        }
        execucao.tentativasConcluidas = static_cast<std::uint16_t>(t);

        progresso.tentativa = static_cast<std::uint16_t>(t);
        progresso.completa = completa;
        progresso.postosTentativa = completa ? postos : 0;
        progresso.maiorCargaTentativa = completa ? maiorCarga : Real48();
        progresso.mantida = mantida;
        progresso.melhorPostos = execucao.numeroPostos;
        progresso.sequencia = completa ? &sequencia : nullptr;
        monitor.tentativaConcluida(progresso);
        if (monitor.parar()) return ResultadoExecucao::abortada;
    }
    return ResultadoExecucao::concluida;
}

} // namespace

unsigned nucleosEfetivos(unsigned nucleos) {
    if (nucleos == 0) nucleos = std::thread::hardware_concurrency();
    return std::max(1u, nucleos);
}

ResultadoExecucao executarBalanceamento(const LinhaMontagem& linha,
                                        const ParametrosBalanceamento& parametros,
                                        ExecucaoBalanceamento& execucao,
                                        MonitorBalanceamento& monitor,
                                        const OpcoesExecucao& opcoes) {
    execucao.recusa = RecusaLinha();
    execucao.tentativasConcluidas = 0;
    if (parametros.volumeProducao == 0 || parametros.tentativas == 0)
        return ResultadoExecucao::parametrosRecusados;
    const Real48 tempoCiclo = Real48::deNatural(parametros.tempoDisponivel) /
                              Real48::deNatural(parametros.volumeProducao);
    return executarNoCiclo(linha, tempoCiclo, parametros.tentativas, execucao, monitor, opcoes);
}

ResultadoExecucao executarNoCiclo(const LinhaMontagem& linha, Real48 tempoCiclo,
                                  std::uint16_t tentativas, ExecucaoBalanceamento& execucao,
                                  MonitorBalanceamento& monitor, const OpcoesExecucao& opcoes) {
    execucao.recusa = RecusaLinha();
    execucao.tentativasConcluidas = 0;
    if (tentativas == 0) return ResultadoExecucao::parametrosRecusados;
    if (!verificarBalanceavel(linha, execucao.recusa)) return ResultadoExecucao::linhaInvalida;

    const int n = linha.numOperacoes;
    execucao.tempoCiclo = tempoCiclo;
    const Real48 limite = Real48::deInteiro(60) * execucao.tempoCiclo;
    for (int i = 1; i <= n; ++i) {
        if (linha.operacoes[i].tempo > limite) return ResultadoExecucao::volumeIncompativel;
    }
    for (int i = 1; i <= n; ++i)
        execucao.divisao[i] = dividirOperacao(linha.operacoes[i].tempo, execucao.tempoCiclo);

    MotorTentativas motor;
    motor.preparar(linha, execucao);
    execucao.numeroPostos = postosIniciais;
    execucao.maiorCargaMelhor = execucao.tempoCiclo;

    monitor.iniciada(tentativas);
    // No more threads than trials.
    const unsigned nucleos = std::min<unsigned>(nucleosEfetivos(opcoes.nucleos), tentativas);
    if (nucleos > 1)
        return executarEmParalelo(motor, n, tentativas, nucleos, opcoes.cortar, execucao, monitor);
    return executarNaSequencia(motor, n, tentativas, opcoes.cortar, execucao, monitor);
}

std::string_view textoFalha(ResultadoExecucao r, const ExecucaoBalanceamento& execucao) {
    switch (r) {
    case ResultadoExecucao::concluida: return {};
    case ResultadoExecucao::parametrosRecusados: return mensagem(6);
    case ResultadoExecucao::linhaInvalida: return execucao.recusa.texto.vista();
    case ResultadoExecucao::volumeIncompativel: return mensagem(15);
    case ResultadoExecucao::abortada: return mensagem(5);
    }
    return {};
}

} // namespace korventa