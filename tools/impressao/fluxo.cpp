#include "impressao/fluxo.hpp"

#include "comum/arquivos.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <cstdio>
#include <iostream>

namespace korventa::impressao {

bool lerFluxo(const std::string& entrada, std::string& bytes) {
    plataforma::PlataformaMemoria sistemaArquivos;
    if (!ferramentas::lerArquivo(sistemaArquivos, entrada, maximoEntrada + 1, bytes, std::cerr))
        return false;
    if (bytes.size() > maximoEntrada) {
        std::cerr << entrada
                  << ": grande demais (mais de 32 MiB); apague o LPT1 antes de imprimir\n";
        return false;
    }
    return true;
}

bool dizerDiagnosticos(const std::string& nome, const Impressao& imp) {
    for (const Diagnostico& d : imp.diagnosticos) {
        char posicao[48];
        std::snprintf(posicao, sizeof posicao, "%zu (0x%zx)", d.posicao, d.posicao);
        std::cerr << nome << ":" << posicao << ": " << d.texto << "\n";
    }
    if (imp.diagnosticosOmitidos > 0)
        std::cerr << nome << ": e mais " << imp.diagnosticosOmitidos << " avisos\n";
    return !imp.diagnosticos.empty();
}

} // namespace korventa::impressao
