// The views of a balancing result, each read-only and paged where it is a list: the
// summary, the operations with their precedences, the direct workers per job position,
// the personnel totals and the stations.
#pragma once

namespace korventa {

struct Sistema;

// Screen 8: parameters, cycle time, capacity, bottleneck time and number of stations.
void mostrarResumoBalanceamento(Sistema& s);
// Screen 9, 15 operations a page; F3 shows their precedences (screen 10) on the same page.
void mostrarOperacoes(Sistema& s);
// Screen 11, 15 job positions a page; F7 opens the NP editor over it.
void mostrarResumoPessoal(Sistema& s);
// Screen 14, after the totals are brought up to date.
void mostrarTotaisPessoal(Sistema& s);
// Screen 15, 16 result rows a page: a station's number where it starts, its figures on
// its last row.
void mostrarPostos(Sistema& s);

} // namespace korventa
