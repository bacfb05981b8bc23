// Arbitrary bytes as a .LIN file: read, written as CSV and read back (the same bytes must
// come out), then verified as the editor would find the line.
//
// A file may hold a header date the editor would not take (day 32, month 13): the CSV
// says it as it stands and is read back with a warning at the date, the same bytes again.
#include "linha/arquivo_linha.hpp"
#include "linha/csv_linha.hpp"
#include "linha/formato_linha.hpp"
#include "linha/verificacao_linha.hpp"
#include "nucleo/datas.hpp"

#include <cstdlib>
#include <memory>

using namespace korventa;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    auto linha = std::make_unique<LinhaMontagem>();
    const ConteudoLinha c = lerImagemLinha({dados, tamanho}, linha->operacoes);
    if (!c.valido) return 0;
    linha->cabecalho = c.cabecalho;
    linha->numOperacoes = static_cast<std::uint8_t>(c.numOperacoes);

    const std::string csv =
        exportarLinhaCsv(linha->cabecalho, linha->operacoes, linha->numOperacoes);
    auto volta = std::make_unique<LinhaMontagem>();
    const CabecalhoLinha& cab = linha->cabecalho;
    const bool dataValida = diaValido(cab.dia) && mesValido(cab.mes) && anoValido(cab.ano);
    const ResultadoImportacao lida = importarLinhaCsv(csv, *volta);
    if (!lida.aceito || imagemGravacao(*volta) != imagemGravacao(*linha)) std::abort();
    if (dataValida != lida.avisoData.motivo.empty()) std::abort();
    if (!dataValida && (lida.avisoData.linha != 1 || lida.avisoData.nomeColuna != "data"))
        std::abort();

    auto v = std::make_unique<TabelaValidade>();
    preencherValidadeLida(*v, *linha);
    const int antes = linha->numOperacoes;
    const ResultadoVerificacao r = analisarLinha(*linha, *v);
    if (r.operacao > antes || r.texto.size() > 74 || linha->numOperacoes > antes) std::abort();
    if ((r.achado == Achado::nenhum) != (campoVerificacao(r) == 0)) std::abort();
    return 0;
}
