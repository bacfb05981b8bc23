// Arbitrary bytes as a report template library: templates selected, fields written with
// every kind of value, pages printed at both densities on a printer that comes and goes,
// and the print jobs run over records taken from the input. Whatever the bytes, nothing
// may crash or write outside a buffer, and every page must end with its closing bytes.
//
// Input: a 16-bit little-endian length L, then L bytes of library, then the operations.
#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "relatorio/biblioteca_relatorios.hpp"
#include "relatorio/cabecalho.hpp"
#include "relatorio/impressao_pagina.hpp"
#include "relatorio/trabalhos_impressao.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace {

using namespace korventa;

class Leitor {
public:
    explicit Leitor(std::span<const std::uint8_t> b) : b_(b) {}
    bool fim() const { return i_ >= b_.size(); }
    std::uint8_t byte() { return fim() ? 0 : b_[i_++]; }
    std::uint16_t palavra() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    std::span<const std::uint8_t> bytes(std::size_t n) {
        n = std::min(n, b_.size() - i_);
        const auto r = b_.subspan(i_, n);
        i_ += n;
        return r;
    }
    std::string texto() {
        const auto r = bytes(byte() % 100);
        return std::string(r.begin(), r.end());
    }
    Real48 real() {
        std::array<std::uint8_t, 6> r{};
        for (auto& b : r) b = byte();
        r[0] = static_cast<std::uint8_t>(r[0] % 170); // a value that prints in a sane length
        return Real48::deBytes(r);
    }

private:
    std::span<const std::uint8_t> b_;
    std::size_t i_ = 0;
};

void registros(Sistema& s, Leitor& l) {
    s.linha.numOperacoes = l.byte();
    for (int i = 1; i <= 225; ++i) {
        Operacao& o = s.linha.operacoes[i];
        o.numPrecedencias = l.byte();
        for (int k = 1; k <= 15; ++k) o.precedencias[k] = l.byte();
        o.tempo = l.real();
        LinhaResultado& r = s.resultado.linhas[i];
        r.posto = l.byte() % 4;
        r.operadores = l.byte();
        r.aproveitamento = l.real();
    }
    s.listaCargos.quantidade = l.palavra();
    s.resumoPessoal.numEntradas = l.palavra();
    s.tabelaNP.ultimaUsada = l.palavra();
    s.tabelaFaltas.ultimaUsada = l.palavra();
    s.tabelaIndireto.ultimaUsada = l.palavra();
    for (int i = 1; i <= 16; ++i) s.tabelaNP.usada[i] = (l.byte() & 1) != 0;
    for (int i = 1; i <= 30; ++i) s.tabelaFaltas.usada[i] = (l.byte() & 1) != 0;
    for (int i = 1; i <= 30; ++i) s.tabelaIndireto.usada[i] = (l.byte() & 1) != 0;
    s.configuracao.imprimirOperacoes = (l.byte() & 1) != 0;
    s.configuracao.imprimirResumoPessoal = (l.byte() & 1) != 0;
    s.configuracao.imprimirTotaisPessoal = (l.byte() & 1) != 0;
    s.editadoIndireto = (l.byte() & 1) != 0;
}

void operar(Sistema& s, plataforma::PlataformaMemoria& p, Leitor& l) {
    TrabalhoImpressao t;
    while (!l.fim()) {
        const int campo = l.byte() % 520 - 5 + (l.byte() & 1) * 256;
        switch (l.byte() % 12) {
        case 0: selecionarModelo(s, l.byte() % 45 - 2); break;
        case 1: escreverCampoRelatorio(s, campo, l.texto()); break;
        case 2: escreverCampoRelatorio(s, campo, static_cast<std::int16_t>(l.palavra())); break;
        case 3: escreverCampoRelatorio(s, campo, l.byte()); break;
        case 4: escreverCampoRelatorio(s, campo, l.palavra()); break;
        case 5: escreverCampoRelatorio(s, campo, l.real(), l.byte() % 14 - 2); break;
        case 6: {
            const std::size_t antes = p.bytesImpressora().size();
            const bool ok =
                imprimirPagina(s, (l.byte() & 1) ? Densidade::dupla : Densidade::simples);
            const auto& b = p.bytesImpressora();
            // A page that went out ends with its closing bytes.
            static constexpr std::array<std::uint8_t, 8> fecho{0x1E, '0', 0x0D, 0x0A,
                                                               0x1B, 'A', 0x0D, 0x0A};
            if (ok && (b.size() < antes + fecho.size() ||
                       !std::equal(fecho.begin(), fecho.end(), b.end() - 8))) {
                std::abort();
            }
            break;
        }
        case 7: imprimirCabecalho(s, (l.byte() & 1) ? Densidade::dupla : Densidade::simples); break;
        case 8: p.agendarImpressora(p.agora(), (l.byte() & 3) != 0); break;
        case 9: registros(s, l); break;
        case 10:
            t.estado = impressaoEmOrdem;
            switch (l.byte() % 4) {
            case 0: relatorioLinha(s, t, (l.byte() & 1) != 0); break;
            case 1: relatorioCargos(s, t); break;
            default: relatorioBalanceamento(s, t); break;
            }
            break;
        default: {
            // Another library, from the rest of the input.
            const auto b = l.bytes(l.palavra());
            carregarBytesRelatorios(s, b);
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    Leitor entrada({dados, tamanho});
    const std::size_t comprimento = entrada.palavra();
    const auto biblioteca = entrada.bytes(comprimento);
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    carregarBytesRelatorios(*s, biblioteca);
    plataforma::executarRoteiro(p, [&] { operar(*s, p, entrada); });
    return 0;
}
