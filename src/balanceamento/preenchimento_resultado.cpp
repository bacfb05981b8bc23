#include "balanceamento/preenchimento_resultado.hpp"

namespace korventa {

void preencherResumo(EscritorCampos& e, int primeiro, const ParametrosBalanceamento& p,
                     const ResultadoBalanceamento& r) {
    e.escreverNumero(primeiro, p.volumeProducao);
    e.escreverNumero(primeiro + 1, p.tempoDisponivel);
    e.escreverNumero(primeiro + 2, r.tempoCiclo, 3);
    e.escreverNumero(primeiro + 3, p.tentativas);
    e.escreverNumero(primeiro + 4, r.capacidade);
    e.escreverNumero(primeiro + 5, r.tempoGargalo, 3);
    e.escreverNumero(primeiro + 6, r.numeroPostos);
}

void preencherTotaisPessoal(EscritorCampos& e, const TotaisPessoal& t) {
    e.escreverNumero(1, t.totalDireto);
    e.escreverNumero(2, t.pessoalIndireto);
    e.escreverNumero(3, t.pessoalNP);
    e.escreverNumero(4, t.pessoalFaltas);
    e.escreverNumero(5, t.totalPessoal);
    e.escreverNumero(6, t.producaoPorPessoaDireta, 3);
    e.escreverNumero(7, t.producaoPorPessoaIndireta, 3);
    e.escreverNumero(8, t.producaoPorPessoa, 3);
    e.escreverNumero(9, t.perdaBalanceamento, 3);
}

bool preencherLinhaPostos(EscritorCampos& e, int f, const ResultadoBalanceamento& r, int i, int n,
                          std::uint8_t& postoLembrado) {
    const LinhaResultado& linha = r.linhas[i];
    if (linha.posto != postoLembrado || i == 1) {
        e.escreverNumero(f, linha.posto);
        postoLembrado = linha.posto;
    } else {
        e.limpar(f);
    }
    e.escreverNumero(f + 1, linha.operacao);
    e.escreverTexto(f + 2, linha.descricao.vista());
    e.escreverNumero(f + 6, linha.referencia);
    const bool ultimaDoPosto = i == n || r.linhas[i + 1].posto != linha.posto;
    if (ultimaDoPosto) {
        e.escreverNumero(f + 3, linha.codigoCargo);
        e.escreverNumero(f + 4, linha.operadores);
        e.escreverTexto(f + 5, linha.classe.vista());
        e.escreverNumero(f + 7, linha.ociosidade, 3);
        e.escreverNumero(f + 8, linha.aproveitamento, 2);
        e.escreverTexto(f + 9, " %");
    } else {
        for (int k : {3, 4, 5, 7, 8, 9}) e.limpar(f + k);
    }
    return ultimaDoPosto;
}

} // namespace korventa
