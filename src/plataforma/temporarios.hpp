// The temporary files of saves in progress, removed when a signal ends the process.
//
// A save writes its new version beside the old file (".NOME.kvPID-N") and renames it over
// the old one once complete. A signal that ends the process in between would leave that
// temporary behind, so each one is noted here while it exists, and the ways out remove
// whatever is still noted: the terminal backend when it puts the terminal back, and, in a
// process where nobody handles SIGTERM, SIGHUP, SIGINT and SIGQUIT (the batch tools), the
// handlers installed here at the first save, which then end the process by the same
// signal. A signal the process ignores stays ignored. An exit() with a save still open
// removes it too.
#pragma once

#include <string>

namespace korventa::plataforma::temporarios {

// Notes a temporary file; the slot to forget it by, or -1 when the table is full (that one
// is then only removed by the save itself).
int anotar(const std::string& caminho);
// The temporary is gone or has become the file: a signal no longer removes it.
void esquecer(int vaga);
// Removes every temporary still noted. Safe in a signal handler.
void apagar();

} // namespace korventa::plataforma::temporarios
