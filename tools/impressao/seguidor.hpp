// The follower: reads the program's printer stream from a FIFO named LPT1 and hands on
// every print job as it ends, so that the program's print menu reaches a printer of the
// system's print service.
//
// A job is what arrived up to a form feed after which the stream stays quiet for a pause:
// the program sends a report's pages one after another without stopping, and every page
// ends with a form feed, so the pause after the last one ends the job. Bytes after that
// form feed begin the next job.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace korventa::impressao {

struct OpcoesSeguidor {
    int pausaMs = 3000;
    // A job that grows past this without a pause is handed on at its last form feed.
    std::size_t maximoTrabalho = 32 * 1024 * 1024;
};

// Follows the FIFO `caminho` (made when nothing has that name) and calls `trabalho` with
// each job's bytes, until SIGINT, SIGTERM or SIGHUP: what has arrived up to the last form
// feed is then handed on too. Keeps the FIFO open for writing itself, so that the program
// closing its end is no end of the stream. Returns 0, or 4 (the reason said on `erros`)
// when the FIFO cannot be made or read.
int seguirFifo(const std::string& caminho, const OpcoesSeguidor& opcoes,
               const std::function<void(std::string)>& trabalho, std::ostream& erros);

} // namespace korventa::impressao
