// The stream passed on to a printer of today, as korventa-impressao's commands do it:
//
//   korventa-impressao ENTRADA --escp SAIDA [--tabela 437|850]
//       the stream rewritten for a standard 9-pin ESC/P printer (SAIDA "-": standard
//       output, to send it on to /dev/usb/lp0, say);
//   korventa-impressao ENTRADA --imprimir [FILA]
//       the sheets as one PDF, a job of the system's print service on FILA or the
//       default queue, titled as the report;
//   korventa-impressao --seguir FIFO --imprimir [FILA] [--pausa MS]
//       every job the program prints into the FIFO, printed so as it ends.
//
// Exit codes as the preview's (0, 1 with faults said, 2 wrong arguments, 3 not written,
// 4 not read), and 5: nothing printed, the print service or the queue is missing or
// refused the job.
#pragma once

#include "impressao/fluxo.hpp"

#include <optional>
#include <string>
#include <vector>

namespace korventa::impressao {

// The exit code when the arguments ask for one of the commands above; nothing when they
// are the preview's own.
std::optional<int> executarDestino(const std::vector<std::string>& argumentos);

// The lines of the usage text for these commands.
inline constexpr const char* usoDestinos =
    "     korventa-impressao ENTRADA --escp SAIDA [--tabela 437|850]\n"
    "     korventa-impressao ENTRADA --imprimir [FILA]\n"
    "     korventa-impressao --seguir FIFO --imprimir [FILA] [--pausa MS]\n"
    "     --escp SAIDA     o fluxo para uma impressora ESC/P padrao de 9 agulhas\n"
    "                      (SAIDA - e a saida padrao); --tabela 850: tabela PC850\n"
    "     --imprimir FILA  as folhas em PDF na fila do CUPS (sem FILA, a padrao)\n"
    "     --seguir FIFO    le os trabalhos do programa no FIFO (o LPT1) e imprime cada um\n"
    "                      depois do ultimo salto de pagina (pausa de MS, 3000)\n";

// The report's title: the first words of the first line of text on the first sheet below
// the letterhead (the logo's 7 bands of 8/72 inch), up to a gap wider than two blanks (the
// page number's field, say), in UTF-8; "korventa" when there are none.
std::string tituloDoRelatorio(const Impressao& impressao);

} // namespace korventa::impressao
