// What korventa-balancear writes besides its JSON: the station-load chart (--grafico), the
// spreadsheet (--csv) and the workbook (--xlsx); for a sweep of volumes, the same three of
// the sweep.
#pragma once

#include "balancear/grafico.hpp"
#include "balancear/json.hpp"
#include "balancear/varredura.hpp"
#include "comum/desenho.hpp"
#include "plataforma/plataforma.hpp"

#include <iosfwd>
#include <string>

namespace korventa::balancear {

struct SaidasBalanceamento {
    std::string grafico; // empty: no chart
    ferramentas::FormatoDesenho formatoGrafico = ferramentas::FormatoDesenho::svg;
    OpcoesGrafico opcoesGrafico;
    std::string planilha; // empty: no spreadsheet
    std::string pasta;    // empty: no workbook
};

inline constexpr const char* usoSaidas =
    "     --grafico SAIDA.svg|.png|.pdf grava o grafico da carga dos postos;\n"
    "     --csv SAIDA.csv grava os postos e o resumo de pessoal para planilha;\n"
    "     --xlsx SAIDA.xlsx grava uma pasta de trabalho com os postos, a linha, o\n"
    "     pessoal e o grafico. Com --volumes, os tres sao os da varredura.\n";

enum class OpcaoSaida { outra, lida, errada };

// --grafico, --csv or --xlsx with its value into `saidas`; `outra` for any other option, `errada`
// with what is wrong in `erro`.
OpcaoSaida lerOpcaoSaida(const std::string& opcao, const std::string& valor,
                         SaidasBalanceamento& saidas, std::string& erro);

// The files asked for, each built whole and then written as one new version; false, with
// the reason said on `erros`, when one could not be drawn or written.
bool gravarSaidas(plataforma::Plataforma& p, const SaidasBalanceamento& saidas,
                  const Balanceamento& b, std::ostream& erros);
bool gravarSaidasVarredura(plataforma::Plataforma& p, const SaidasBalanceamento& saidas,
                           const Varredura& v, std::ostream& erros);

} // namespace korventa::balancear
