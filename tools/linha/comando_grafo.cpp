#include "linha/comando_grafo.hpp"

#include "balanceamento/heuristica.hpp"
#include "balancear/parametros.hpp"
#include "comum/arquivos.hpp"

#include <memory>
#include <ostream>

namespace korventa::grafo {

std::string lerArgumentosGrafo(const std::vector<std::string>& a, ArgumentosGrafo& r) {
    std::vector<std::string> posicionais;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::string opcao = a[i];
        if (opcao.rfind("--", 0) != 0) {
            posicionais.push_back(opcao);
            continue;
        }
        std::string valor;
        if (!balancear::valorDaOpcao(a, i, opcao, valor)) return "falta o valor de " + opcao;
        std::optional<std::uint16_t>* destino = opcao == "--volume"       ? &r.volume
                                                : opcao == "--tempo"      ? &r.tempo
                                                : opcao == "--tentativas" ? &r.tentativas
                                                                          : nullptr;
        if (destino == nullptr) return "opcao desconhecida " + opcao;
        if (destino->has_value()) return "opcao repetida " + opcao;
        // The balancing takes neither a volume nor trials of 0, and a time of 0 gives no
        // cycle at all: each is refused here, naming the option.
        std::uint16_t v = 0;
        if (!balancear::lerNumero16(valor, v) || v == 0) {
            return opcao + " quer um inteiro de 1 a 65535: \"" + valor + "\"";
        }
        *destino = v;
    }
    if (posicionais.size() != 2) return "grafo quer LINHA.LIN e SAIDA";
    r.linha = posicionais[0];
    r.saida = posicionais[1];
    const auto formato = ferramentas::formatoDesenho(r.saida);
    if (!formato) {
        return "o grafo se grava em " + std::string(ferramentas::extensoesDesenho) + ": \"" +
               r.saida + "\"";
    }
    r.formato = *formato;
    if (!r.volume && (r.tempo || r.tentativas)) return "--tempo e --tentativas pedem --volume";
    return {};
}

bool postosDoBalanceamento(plataforma::Plataforma& p, const ArgumentosGrafo& a,
                           const LinhaMontagem& linha, PostosGrafo& postos, std::string& erro) {
    const ParametrosBalanceamento par =
        balancear::parametrosFerramenta(p, a.volume.value_or(0), a.tempo, a.tentativas);
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso monitor;
    const ResultadoExecucao r = executarBalanceamento(linha, par, *execucao, monitor);
    if (r != ResultadoExecucao::concluida) {
        erro = std::string(textoFalha(r, *execucao));
        return false;
    }
    postos = PostosGrafo{};
    postos.postoDe.assign(static_cast<std::size_t>(linha.numOperacoes) + 1, 0);
    const SequenciaPostos& seq = execucao->melhorSequencia();
    for (int j = 1; j <= linha.numOperacoes; ++j) {
        const ParSequencia& s = seq[static_cast<std::size_t>(j)];
        if (s.operacao >= 1 && s.operacao <= linha.numOperacoes) {
            postos.postoDe[s.operacao] = s.posto;
        }
    }
    postos.numeroPostos = execucao->numeroPostos;
    postos.volumeProducao = par.volumeProducao;
    postos.tempoDisponivel = par.tempoDisponivel;
    postos.tempoCiclo = execucao->tempoCiclo;
    return true;
}

bool gravarGrafo(plataforma::Plataforma& p, const ArgumentosGrafo& a, const LinhaMontagem& linha,
                 const OpcoesGrafo& opcoes, std::ostream& erros) {
    std::vector<std::uint8_t> bytes;
    std::string erro;
    GeometriaGrafo g;
    if (!desenharGrafo(linha, opcoes, a.formato, bytes, erro, &g)) {
        erros << a.linha << ": " << erro << "\n" << a.saida << ": nada foi gravado\n";
        return false;
    }
    if (g.precedenciasFora > 0) {
        erros << a.linha << ": aviso: " << g.precedenciasFora
              << " precedencia(s) sem operacao na linha, fora do grafo\n";
    }
    return ferramentas::gravarArquivo(p, a.saida, bytes, erros);
}

} // namespace korventa::grafo
