#include "telas/teclado.hpp"

#include "plataforma/plataforma.hpp"

namespace korventa {

ConjuntoTeclas conjunto(std::initializer_list<int> codigos) {
    ConjuntoTeclas c;
    for (int k : codigos) {
        if (k >= 0 && k <= 255) c.set(static_cast<std::size_t>(k));
    }
    return c;
}

int testarTecla(ContextoTelas& s) {
    plataforma::Plataforma& p = s.plataforma;
    if (!p.teclaDisponivel()) return 0;
    const int c = p.lerByteTeclado();
    if (c != 0) return c;
    // The scan code follows its 0 byte at once.
    while (!p.teclaDisponivel()) p.aguardarTecla();
    return p.lerByteTeclado() | 0x80;
}

int lerTecla(ContextoTelas& s) {
    for (;;) {
        const int k = testarTecla(s);
        if (k != 0) return k;
        s.plataforma.aguardarTecla();
    }
}

bool teclaF10(ContextoTelas& s) {
    return testarTecla(s) == tecla::f10;
}

char lerSimNao(ContextoTelas& s) {
    for (;;) {
        const int k = lerTecla(s);
        if (k == 'S' || k == 's') return 'S';
        if (k == 'N' || k == 'n') return 'N';
    }
}

void aguardarTeclaPressionada(ContextoTelas& s) {
    while (!s.plataforma.teclaDisponivel()) s.plataforma.aguardarTecla();
}

bool impressoraPronta(ContextoTelas& s) {
    const bool selecionada =
        (s.plataforma.statusImpressora() & plataforma::impressoraSelecionada) != 0;
    const bool semPapel = (s.plataforma.statusImpressora() & plataforma::impressoraSemPapel) != 0;
    return selecionada && !semPapel;
}

} // namespace korventa
