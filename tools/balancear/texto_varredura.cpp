#include "balancear/texto_varredura.hpp"

#include "balancear/json.hpp"
#include "comum/decimal.hpp"
#include "linha/csv_linha.hpp"

namespace korventa::balancear {

namespace {

std::string real(Real48 r) {
    return '"' + r.texto(3) + '"';
}

std::string decimal(Real48 r) {
    return ferramentas::comVirgula(r.texto(3));
}

} // namespace

std::string jsonVarredura(const Varredura& v) {
    std::string s = "{\n  \"linha\": " + textoJsonUtf8(v.nomeLinha) +
                    ",\n  \"tempoDisponivel\": " + std::to_string(v.tempoDisponivel) +
                    ",\n  \"tentativas\": " + std::to_string(v.tentativas) +
                    ",\n  \"exato\": " + (v.exato ? "true" : "false") + ",\n  \"volumes\": [";
    bool primeiro = true;
    for (const PontoVarredura& p : v.pontos) {
        s += primeiro ? "\n" : ",\n";
        primeiro = false;
        s += "    {\"volume\": " + std::to_string(p.volume);
        if (p.heuristica != ResultadoExecucao::concluida) {
            s += ", \"recusa\": " + textoJson(p.recusa) + "}";
            continue;
        }
        s +=
            ", \"tempoCiclo\": " + real(p.tempoCiclo) + ", \"postos\": " + std::to_string(p.postos);
        if (v.exato) s += ", \"postosHeuristica\": " + std::to_string(p.postosHeuristica);
        s += ", \"limiteInferior\": " + std::to_string(p.limiteInferior) +
             ", \"otimo\": " + (p.otimo ? "true" : "false") +
             ", \"operadores\": " + std::to_string(p.operadores) +
             ", \"capacidade\": " + std::to_string(p.capacidade) +
             ", \"eficiencia\": " + real(p.eficiencia) +
             ", \"atrasoBalanceamento\": " + real(p.atrasoBalanceamento) +
             ", \"indiceSuavidade\": " + real(p.indiceSuavidade) + "}";
    }
    s += primeiro ? "]\n}\n" : "\n  ]\n}\n";
    return s;
}

std::string planilhaVarredura(const Varredura& v) {
    // The name comes from the file system, in UTF-8 already.
    std::string s = "#;linha;" + celulaCsv(v.nomeLinha) + ";tempoDisponivel;" +
                    std::to_string(v.tempoDisponivel) + ";tentativas;" +
                    std::to_string(v.tentativas) + ";exato;" + (v.exato ? "sim" : "nao") + "\n";
    s += "volume;tempoCiclo;postos;postosHeuristica;limiteInferior;otimo;operadores;capacidade;"
         "eficiencia;atrasoBalanceamento;indiceSuavidade;recusa\n";
    for (const PontoVarredura& p : v.pontos) {
        s += std::to_string(p.volume) + ';';
        if (p.heuristica != ResultadoExecucao::concluida) {
            s += ";;;;;;;;;;" + celulaCsv(p.recusa) + '\n';
            continue;
        }
        s += decimal(p.tempoCiclo) + ';' + std::to_string(p.postos) + ';' +
             std::to_string(p.postosHeuristica) + ';' + std::to_string(p.limiteInferior) + ';' +
             (p.otimo ? "sim" : "nao") + ';' + std::to_string(p.operadores) + ';' +
             std::to_string(p.capacidade) + ';' + decimal(p.eficiencia) + ';' +
             decimal(p.atrasoBalanceamento) + ';' + decimal(p.indiceSuavidade) + ";\n";
    }
    return s;
}

} // namespace korventa::balancear
