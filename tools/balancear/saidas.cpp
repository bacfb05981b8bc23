#include "balancear/saidas.hpp"

#include "balancear/grafico_varredura.hpp"
#include "balancear/pasta_trabalho.hpp"
#include "balancear/planilha.hpp"
#include "balancear/texto_varredura.hpp"
#include "comum/arquivos.hpp"

#include <ostream>

namespace korventa::balancear {

OpcaoSaida lerOpcaoSaida(const std::string& opcao, const std::string& valor,
                         SaidasBalanceamento& saidas, std::string& erro) {
    std::string* destino = opcao == "--grafico" ? &saidas.grafico
                           : opcao == "--csv"   ? &saidas.planilha
                           : opcao == "--xlsx"  ? &saidas.pasta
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

namespace {

// The files built, in the order asked for; an empty name is a file not asked for.
struct Arquivos {
    std::vector<std::uint8_t> grafico, pasta;
    std::string planilha;
};

bool gravarTodos(plataforma::Plataforma& p, const SaidasBalanceamento& saidas, const Arquivos& a,
                 std::ostream& erros) {
    if (!saidas.grafico.empty() && !ferramentas::gravarArquivo(p, saidas.grafico, a.grafico, erros))
        return false;
    if (!saidas.planilha.empty() &&
        !ferramentas::gravarArquivo(p, saidas.planilha, a.planilha, erros))
        return false;
    return saidas.pasta.empty() || ferramentas::gravarArquivo(p, saidas.pasta, a.pasta, erros);
}

bool montarPasta(const SaidasBalanceamento& saidas, bool montada, const std::string& erro,
                 std::ostream& erros) {
    if (saidas.pasta.empty() || montada) return true;
    erros << saidas.pasta << ": " << erro << "\n";
    return false;
}

} // namespace

bool gravarSaidas(plataforma::Plataforma& p, const SaidasBalanceamento& saidas,
                  const Balanceamento& b, std::ostream& erros) {
    // Everything is built before anything is written: a chart that cannot be drawn leaves
    // no spreadsheet behind either.
    Arquivos a;
    if (!saidas.grafico.empty() &&
        !desenharGrafico(b, saidas.opcoesGrafico, saidas.formatoGrafico, a.grafico)) {
        erros << saidas.grafico << ": nao foi possivel desenhar o grafico\n";
        return false;
    }
    if (!saidas.planilha.empty()) a.planilha = planilhaBalanceamento(b);
    std::string erro;
    if (!montarPasta(saidas, saidas.pasta.empty() || pastaBalanceamento(b, a.pasta, erro), erro,
                     erros))
        return false;
    return gravarTodos(p, saidas, a, erros);
}

bool gravarSaidasVarredura(plataforma::Plataforma& p, const SaidasBalanceamento& saidas,
                           const Varredura& v, std::ostream& erros) {
    Arquivos a;
    if (!saidas.grafico.empty() && !desenharVarredura(v, saidas.formatoGrafico, a.grafico)) {
        erros << saidas.grafico << ": nao foi possivel desenhar o grafico\n";
        return false;
    }
    if (!saidas.planilha.empty()) a.planilha = planilhaVarredura(v);
    std::string erro;
    if (!montarPasta(saidas, saidas.pasta.empty() || pastaVarredura(v, a.pasta, erro), erro, erros))
        return false;
    return gravarTodos(p, saidas, a, erros);
}

} // namespace korventa::balancear
