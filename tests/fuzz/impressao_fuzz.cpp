// The print preview's printer over arbitrary streams. Whatever the bytes, every dot and
// every letter lies on its sheet and within the 8-inch line, the sheets and the messages
// stay within their bounds, and every message points into the stream.
#include "impressao/interpretador.hpp"

#include <cstdint>
#include <cstdlib>

using namespace korventa::impressao;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const Impressao imp = interpretar({dados, tamanho});
    if (imp.paginas.size() > maxFolhas) std::abort();
    if (!imp.paginas.empty() && imp.paginas.back().pontos.empty() &&
        imp.paginas.back().textos.empty())
        std::abort();
    for (const Pagina& p : imp.paginas) {
        for (const ColunaPontos& c : p.pontos) {
            if (c.largura != 1 && c.largura != 2) std::abort();
            if (c.x < 0 || c.x + c.largura > larguraLinha) std::abort();
            if (c.y < 0 || c.y >= alturaFolha || c.pontos == 0) std::abort();
            if (c.y > alturaFolha - 8 && (c.pontos & (0xFF >> (alturaFolha - c.y))) != 0)
                std::abort();
        }
        for (const CelulaTexto& t : p.textos) {
            if (t.largura != celula10cpi && t.largura != celula20cpi) std::abort();
            if (t.x < 0 || t.x + t.largura > larguraLinha) std::abort();
            if (t.y < 0 || t.y >= alturaFolha || t.batidas < 1 || t.letra == U'\0') std::abort();
        }
    }
    if (imp.diagnosticos.size() > maxDiagnosticos) std::abort();
    if (imp.diagnosticosOmitidos > 0 && imp.diagnosticos.size() != maxDiagnosticos) std::abort();
    std::size_t anterior = 0;
    for (const Diagnostico& d : imp.diagnosticos) {
        if (d.posicao >= tamanho || d.posicao < anterior || d.texto.empty()) std::abort();
        anterior = d.posicao;
    }
    return 0;
}
