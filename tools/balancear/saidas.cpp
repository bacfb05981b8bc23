#include "balancear/saidas.hpp"

#include "balancear/planilha.hpp"
#include "comum/arquivos.hpp"

#include <ostream>

namespace korventa::balancear {

OpcaoSaida lerOpcaoSaida(const std::string& opcao, const std::string& valor,
                         SaidasBalanceamento& saidas, std::string& erro) {
    std::string* destino = opcao == "--grafico" ? &saidas.grafico
                           : opcao == "--csv"   ? &saidas.planilha
                                                : nullptr;
    if (destino == nullptr) return OpcaoSaida::outra;
    if (!destino->empty()) {
        erro = "opcao repetida " + opcao;
        return OpcaoSaida::errada;
    }
    if (valor.empty()) {
        erro = "falta o arquivo de " + opcao;
        return OpcaoSaida::errada;
    }
    if (destino == &saidas.grafico) {
        const auto formato = ferramentas::formatoDesenho(valor);
        if (!formato) {
            erro = "--grafico quer um arquivo " + std::string(ferramentas::extensoesDesenho) +
                   ": \"" + valor + "\"";
            return OpcaoSaida::errada;
        }
        saidas.formatoGrafico = *formato;
    }
    *destino = valor;
    return OpcaoSaida::lida;
}

bool gravarSaidas(plataforma::Plataforma& p, const SaidasBalanceamento& saidas,
                  const Balanceamento& b, std::ostream& erros) {
    // Everything is built before anything is written: a chart that cannot be drawn leaves
    // no spreadsheet behind either.
    std::vector<std::uint8_t> grafico;
    if (!saidas.grafico.empty() &&
        !desenharGrafico(b, saidas.opcoesGrafico, saidas.formatoGrafico, grafico)) {
        erros << saidas.grafico << ": nao foi possivel desenhar o grafico\n";
        return false;
    }
    const std::string planilha = saidas.planilha.empty() ? "" : planilhaBalanceamento(b);
    if (!saidas.grafico.empty() && !ferramentas::gravarArquivo(p, saidas.grafico, grafico, erros)) {
        return false;
    }
    return saidas.planilha.empty() ||
           ferramentas::gravarArquivo(p, saidas.planilha, planilha, erros);
}

} // namespace korventa::balancear
