// korventa on a real terminal.
#include "app/programa.hpp"
#include "plataforma/terminal/terminal.hpp"

int main() {
    auto terminal = korventa::plataforma::PlataformaTerminal::criar();
    if (!terminal) return 1; // the backend has said why on standard error
    korventa::plataforma::encaminharFim(*terminal);
    korventa::executarPrograma(*terminal);
}
