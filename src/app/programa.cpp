// Until the main menu exists: a demonstration screen painted through the platform that
// shows the code of every key typed and ends on ESC.
#include "app/programa.hpp"

#include "app/fim.hpp"
#include "app/sistema.hpp"
#include "plataforma/plataforma.hpp"

#include <memory>
#include <string>

namespace korventa {

namespace {

using plataforma::Celula;

void escrever(plataforma::Plataforma& p, int coluna, int linha, std::string_view texto,
              std::uint8_t atributo) {
    for (char c : texto) {
        p.escreverCelula(coluna++, linha, Celula{static_cast<std::uint8_t>(c), atributo});
    }
}

void moldura(plataforma::Plataforma& p, int c1, int l1, int c2, int l2, std::uint8_t a) {
    p.escreverCelula(c1, l1, {0xC9, a});
    p.escreverCelula(c2, l1, {0xBB, a});
    p.escreverCelula(c1, l2, {0xC8, a});
    p.escreverCelula(c2, l2, {0xBC, a});
    for (int c = c1 + 1; c < c2; ++c) {
        p.escreverCelula(c, l1, {0xCD, a});
        p.escreverCelula(c, l2, {0xCD, a});
    }
    for (int l = l1 + 1; l < l2; ++l) {
        p.escreverCelula(c1, l, {0xBA, a});
        p.escreverCelula(c2, l, {0xBA, a});
    }
}

} // namespace

void executarPrograma(plataforma::Plataforma& p) {
    auto sistema = std::make_unique<Sistema>(p);
    obterDataAtual(*sistema);
    const TabelaCores& cores = sistema->cores;

    for (int l = 1; l <= plataforma::linhasTela; ++l) {
        for (int c = 1; c <= plataforma::colunasTela; ++c) {
            p.escreverCelula(c, l, {' ', cores[TabelaCores::fundo]});
        }
    }
    p.mostrarCursor(false);
    moldura(p, 1, 1, 80, 24, cores[TabelaCores::texto]);
    escrever(p, 30, 3, "K O R V E N T A", cores[TabelaCores::destaque]);
    escrever(p, 20, 5, "BALANCEAMENTO DE LINHAS DE MONTAGEM", cores[TabelaCores::texto]);
    escrever(p, 10, 9, "PRESSIONE TECLAS PARA VER SEUS CODIGOS", cores[TabelaCores::texto]);
    escrever(p, 10, 11, "TECLA :", cores[TabelaCores::texto]);
    std::string glifos;
    for (int i = 0xB0; i <= 0xDF; ++i) glifos += static_cast<char>(i);
    escrever(p, 16, 18, glifos, cores[TabelaCores::texto]);
    escrever(p, 1, 25, std::string(80, ' '), cores[TabelaCores::mensagem]);
    escrever(p, 33, 25, "ESC - SAIR", cores[TabelaCores::mensagem]);

    for (;;) {
        // The edit position blinks, as the framework's editors will show it.
        p.escreverCelula(18, 11, {' ', 0xAF});
        while (!p.teclaDisponivel()) p.aguardarTecla();
        int codigo = p.lerByteTeclado();
        if (codigo == 0) codigo = p.lerByteTeclado() | 0x80;
        if (codigo == 27) break;
        std::string s = std::to_string(codigo);
        s.resize(5, ' ');
        escrever(p, 18, 11, s, cores[TabelaCores::destaque]);
        const std::uint8_t glifo = static_cast<std::uint8_t>(codigo);
        escrever(p, 25, 11, "   ", cores[TabelaCores::texto]);
        p.escreverCelula(26, 11, {glifo, cores[TabelaCores::destaque]});
    }
    for (int l = 1; l <= plataforma::linhasTela; ++l) {
        for (int c = 1; c <= plataforma::colunasTela; ++c) p.escreverCelula(c, l, {' ', 0x07});
    }
    p.mostrarCursor(true);
    terminarPrograma(0);
}

} // namespace korventa
