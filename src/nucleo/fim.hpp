// The one way out of the program.
//
// The system ends on a few conditions: the window unit's error screen (exit code 0), an
// input/output failure on a file already open, Real48 overflow (205), division by zero
// (200) and a whole number out of range (207). All of them come here. The routine that
// carries the end out (restore the terminal, report, exit; or hand control back to a test)
// is installed by the program's entry point; without one the process exits at once.
#pragma once

namespace korventa {

// Run-time errors raised by the arithmetic.
inline constexpr int erroDivisaoPorZero = 200;
inline constexpr int erroEstouroReal = 205;
inline constexpr int erroForaDoIntervalo = 207;

// Ends the program with an exit code.
[[noreturn]] void terminarPrograma(int codigo);
// Ends the program with run-time error `codigo` ("Runtime error N" on standard error).
[[noreturn]] void erroExecucao(int codigo);

// The routine that carries out the end; it must not return.
using RotinaFim = void (*)(void* contexto, int codigo, bool erroExecucao);
void instalarRotinaFim(RotinaFim rotina, void* contexto);

} // namespace korventa
