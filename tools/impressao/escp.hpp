// The program's printer stream rewritten for a standard 9-pin ESC/P printer, so that such
// a printer puts on paper what the program's own printer would.
//
// The two printers share the line feeds, the line spacing (ESC A n in 1/72 inch, ESC 2),
// the bit images (ESC K at 60 dots per inch, ESC L at 120) and the form feed: those go
// through byte for byte. What differs is rewritten:
//   - the job starts with a reset (ESC @), the character table holding the national
//     letters (ESC t 1, code page 437, or code page 850 assigned to it first with ESC ( t),
//     the upper control codes printable (ESC 6), 11-inch forms (ESC C 0 11) and no skip
//     over the perforation (ESC O), as the continuous paper of the program's printer;
//   - the pitch: ESC [ 1 and 12h (10 characters per inch) become ESC P DC2, pica not
//     condensed; ESC [ 4 (20 per inch) becomes ESC M SI, elite condensed, 20 per inch;
//   - the national letters (80h up, the program's printer's own set) become their codes
//     in the selected table;
//   - ESC R n becomes ESC R 0, the only set the program's printer is drawn with;
//   - 1E '0', NUL and whatever the program's printer ignores are dropped;
//   - a bit image the stream cuts short is sent with the count of the columns it holds,
//     so that the printer does not take the bytes after it as dots.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korventa::impressao {

enum class TabelaEscp {
    pc437, // ESC t 1: the graphics table, code page 437 on every 9-pin ESC/P printer
    pc850, // ESC ( t assigns code page 850 to table 1, on the printers that have it
};

// The ESC/P bytes for `fluxo`. The national letters of the program's printer are all in
// both tables, at the same codes; the table only changes the commands at the start.
std::string paraEscp(std::span<const std::uint8_t> fluxo, TabelaEscp tabela);

} // namespace korventa::impressao
