// Arbitrary bytes as a report template library, alone: templates selected and fields
// written with every kind of value, nothing printed. Whatever the bytes, nothing may crash
// or write outside a buffer, a template keeps its width within the page, a number the
// library does not have leaves a blank page without fields, and a value written into a
// field changes no cell outside that field.
//
// Input: a 16-bit little-endian length L, then L bytes of library, then the operations.
#include "estado/sistema.hpp"
#include "leitor_fuzz.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "relatorio/biblioteca_relatorios.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace korventa;
using fuzz::Leitor;

using Celulas = decltype(PaginaRelatorio::celulas);

bool paginaEmBranco(const PaginaRelatorio& pg) {
    static const Celulas branca{};
    return std::memcmp(pg.celulas.data(), branca.data(), sizeof branca) == 0;
}

// Every cell outside field n's cells holds what it held before.
bool soNoCampo(const PaginaRelatorio& pg, const Celulas& antes, int n) {
    const CampoRelatorio* c = n >= 1 && static_cast<std::size_t>(n) <= pg.campos.size()
                                  ? &pg.campos[static_cast<std::size_t>(n - 1)]
                                  : nullptr;
    for (int linha = 1; linha <= linhasPaginaRelatorio; ++linha) {
        const std::size_t inicio = static_cast<std::size_t>((linha - 1) * colunasPaginaRelatorio);
        const auto iguais = [&](int de, int ate) { // columns de..ate, 1-based, on the page
            de = std::max(de, 1);
            ate = std::min(ate, colunasPaginaRelatorio);
            if (de > ate) return true;
            const std::size_t k = inicio + static_cast<std::size_t>(de - 1);
            return std::memcmp(&pg.celulas[k], &antes[k],
                               static_cast<std::size_t>(ate - de + 1) * sizeof(CelulaPagina)) == 0;
        };
        if (c == nullptr || c->linha != linha) {
            if (!iguais(1, colunasPaginaRelatorio)) return false;
        } else if (!iguais(1, c->coluna - 1) ||
                   !iguais(c->coluna + c->largura, colunasPaginaRelatorio)) {
            return false;
        }
    }
    return true;
}

void operar(Sistema& s, Leitor& l) {
    PaginaRelatorio& pg = s.pagina;
    auto antes = std::make_unique<Celulas>();
    while (!l.fim()) {
        const int campo = l.byte() % 520 - 5 + (l.byte() & 1) * 256;
        const int operacao = l.byte() % 8;
        if (operacao == 0) {
            const int n = l.byte() % 45 - 2;
            selecionarModelo(s, n);
            if (pg.largura < 1 || pg.largura > colunasPaginaRelatorio) std::abort();
            if ((n < 1 || n > s.relatorios.numModelos) &&
                (!pg.campos.empty() || pg.largura != colunasPaginaRelatorio ||
                 !paginaEmBranco(pg))) {
                std::abort();
            }
            continue;
        }
        if (operacao == 7) {
            // Another library, from the rest of the input; the page stays as it was.
            const auto b = l.bytes(l.palavra());
            if (carregarBytesRelatorios(s, b) > maxModelosRelatorio) std::abort();
            continue;
        }
        *antes = pg.celulas;
        switch (operacao) {
        case 1: escreverCampoRelatorio(s, campo, l.texto()); break;
        case 2: escreverCampoRelatorio(s, campo, static_cast<std::int16_t>(l.palavra())); break;
        case 3: escreverCampoRelatorio(s, campo, l.byte()); break;
        case 4: escreverCampoRelatorio(s, campo, l.palavra()); break;
        default: escreverCampoRelatorio(s, campo, l.real(), l.byte() % 14 - 2); break;
        }
        if (!soNoCampo(pg, *antes, campo)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    Leitor entrada({dados, tamanho});
    const std::size_t comprimento = entrada.palavra();
    const auto biblioteca = entrada.bytes(comprimento);
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    if (carregarBytesRelatorios(*s, biblioteca) > maxModelosRelatorio) std::abort();
    operar(*s, entrada);
    return 0;
}
