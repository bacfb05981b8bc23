#include "balancear/planilha.hpp"

#include "balanceamento/indicadores_linha.hpp"
#include "comum/decimal.hpp"
#include "linha/csv_linha.hpp"

namespace korventa::balancear {

namespace {

using ferramentas::comVirgula;

std::string decimal(Real48 r, int decimais) {
    return comVirgula(r.texto(decimais));
}

} // namespace

std::string planilhaBalanceamento(const Balanceamento& b) {
    const LinhaMontagem& linha = *b.linha;
    const ParametrosBalanceamento& par = *b.parametros;
    const ExecucaoBalanceamento& ex = *b.execucao;
    const ResultadoBalanceamento& res = *b.resultado;
    const ResumoPessoal& resumo = *b.resumo;
    const IndicadoresLinha ind = calcularIndicadores(linha, res);

    // The name comes from the file system, in UTF-8 already.
    std::string s = std::string(marcaUtf8) + "#;linha;" + celulaCsv(b.nomeLinha) +
                    ";volumeProducao;" + std::to_string(par.volumeProducao) + ";tempoDisponivel;" +
                    std::to_string(par.tempoDisponivel) + ";tentativas;" +
                    std::to_string(par.tentativas) + ";tempoCiclo;" + decimal(ex.tempoCiclo, 3) +
                    ";numeroPostos;" + std::to_string(ex.numeroPostos) + ";tempoGargalo;" +
                    decimal(res.tempoGargalo, 3) + ";capacidade;" + std::to_string(res.capacidade) +
                    ";conteudoTrabalho;" + decimal(res.conteudoTrabalho, 3) + ";eficiencia;" +
                    decimal(ind.eficiencia, 3) + ";atrasoBalanceamento;" +
                    decimal(ind.atrasoBalanceamento, 3) + ";indiceSuavidade;" +
                    decimal(ind.indiceSuavidade, 3) + "\n";
    s += "posto;operacao;descricao;codigoCargo;operadores;classe;referencia;tempo;ociosidade;"
         "aproveitamento;zona;tempoPosto\n";
    std::size_t posto = 0;
    for (int j = 1; j <= linha.numOperacoes; ++j) {
        const LinhaResultado& l = res.linhas[static_cast<std::size_t>(j)];
        s += std::to_string(l.posto) + ';' + std::to_string(l.operacao) + ';' +
             celulaCsv(utf8DeCp437(l.descricao.vista())) + ';';
        const std::string referencia = std::to_string(l.referencia);
        const std::string tempo = textoTempoCsv(linha.operacoes[l.operacao].tempo);
        if (l.operadores == 0) {
            s += ";;;" + referencia + ';' + tempo + ";;;;\n";
            continue;
        }
        s += std::to_string(l.codigoCargo) + ';' + std::to_string(l.operadores) + ';' +
             celulaCsv(utf8DeCp437(l.classe.vista())) + ';' + referencia + ';' + tempo + ';' +
             decimal(l.ociosidade, 3) + ';' + decimal(l.aproveitamento, 2);
        if (posto < ind.postos.size()) {
            const IndicadoresPosto& figuras = ind.postos[posto++];
            s += ';' + std::to_string(figuras.zona) + ';' + decimal(figuras.tempoPosto, 3);
        } else {
            s += ";;";
        }
        s += '\n';
    }
    s += "\n#;resumoPessoal\ncodigoCargo;quantidade\n";
    for (int e = 1; e <= resumo.numEntradas; ++e) {
        const EntradaPessoal& p = resumo.entradas[static_cast<std::size_t>(e)];
        s += std::to_string(p.codigoCargo) + ';' + std::to_string(p.quantidade) + '\n';
    }
    s += "totalDireto;" + std::to_string(resumo.totalDireto) + '\n';
    return s;
}

} // namespace korventa::balancear
