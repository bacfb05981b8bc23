// Putting the terminal back on every way out.
//
// While the program runs, the terminal is in raw mode with the alternate screen. Whatever
// ends the program puts it back as it was: the normal end and the fatal ends (through
// PlataformaTerminal::terminar), an exit from anywhere else (atexit), SIGTERM, SIGHUP,
// SIGINT and SIGQUIT (the terminal is put back, then the signal ends the process as it
// would have), and a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT: put back, then the
// handler that was there before, a sanitizer's say, gets the signal). SIGTSTP puts it back
// before the process stops and SIGCONT takes it again; SIGWINCH and SIGCONT are reported on
// a pipe so that the waits wake up and repaint. Every way out that ends the process also
// removes the temporary files of saves still in progress (temporarios.hpp).
#pragma once

#include <string_view>
#include <termios.h>

namespace korventa::plataforma::restauracao {

// What to do to the terminal: `entrada` gets `bruto` and `preparo` is written to `saida`
// when the program takes the terminal; `original` and `desfazer` put it back. `aviso` is
// the writing end of a non-blocking pipe that receives one byte per resize or continue.
struct Terminal {
    int entrada = 0;
    int saida = 1;
    int aviso = -1;
    termios original{};
    termios bruto{};
    std::string_view preparo;
    std::string_view desfazer;
};

// Takes the terminal and installs the handlers. The strings must outlive the run.
void tomar(const Terminal& t);
// Puts the terminal back; again and again is harmless. Safe in a signal handler.
void devolver();
// Puts the terminal back and removes the handlers.
void encerrar();

} // namespace korventa::plataforma::restauracao
