#include "nucleo/fim.hpp"

#include <cstdio>
#include <cstdlib>

namespace korventa {

namespace {
// The program is single-threaded; this is the one piece of process-wide state, because
// the arithmetic has no other way to reach the platform.
RotinaFim rotinaAtual = nullptr;
void* contextoAtual = nullptr;
bool terminando = false;

[[noreturn]] void encerrar(int codigo, bool erro) {
    // A fault while ending (restoring the terminal, say) must not end twice.
    if (terminando || rotinaAtual == nullptr) {
        if (erro) std::fprintf(stderr, "Runtime error %d\n", codigo);
        std::_Exit(codigo);
    }
    // A routine that hands control back to a test does so by unwinding; the next run may
    // end again.
    struct Guarda {
        Guarda() { terminando = true; }
        ~Guarda() { terminando = false; }
    } guarda;
    rotinaAtual(contextoAtual, codigo, erro);
    std::_Exit(codigo); // returning is a fault of the routine
}
} // namespace

void instalarRotinaFim(RotinaFim rotina, void* contexto) {
    rotinaAtual = rotina;
    contextoAtual = contexto;
    terminando = false;
}

void terminarPrograma(int codigo) {
    encerrar(codigo, false);
}
void erroExecucao(int codigo) {
    encerrar(codigo, true);
}

} // namespace korventa
