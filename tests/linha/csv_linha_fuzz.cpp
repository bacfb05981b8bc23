// Arbitrary text as a line's CSV: refused with a place, or read to a line that writes and
// reads back to the same bytes.
#include "linha/csv_linha.hpp"
#include "linha/formato_linha.hpp"

#include <cstdlib>
#include <memory>
#include <string_view>

using namespace korventa;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
    auto linha = std::make_unique<LinhaMontagem>();
    const ResultadoImportacao r = importarLinhaCsv(texto, *linha);
    if (!r.aceito) {
        if (r.erro.linha < 1 || r.erro.motivo.empty()) std::abort();
        return 0;
    }
    const std::string csv =
        exportarLinhaCsv(linha->cabecalho, linha->operacoes, linha->numOperacoes);
    auto volta = std::make_unique<LinhaMontagem>();
    if (!importarLinhaCsv(csv, *volta).aceito) std::abort();
    if (imagemGravacao(*volta) != imagemGravacao(*linha)) std::abort();
    if (exportarLinhaCsv(volta->cabecalho, volta->operacoes, volta->numOperacoes) != csv) {
        std::abort();
    }
    return 0;
}
