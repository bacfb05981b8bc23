// The personnel editors: indirect personnel, "NP" personnel and the personnel that covers
// absences, each a paged table of job positions and numbers of people that the user fills
// in after a balancing. One mechanism serves the three; they differ in their screen, their
// rows per page, where their fields start and how the table's total is set.
#pragma once

#include "nucleo/real48.hpp"

#include <cstdint>

namespace korventa {

struct Sistema;

// Results-menu option 4: a free table of 30 rows on screen 12; its sum becomes
// pessoalIndireto.
void editarPessoalIndireto(Sistema& s);
// F7 in the staffing summary: window 20 over it, 16 rows; pessoalNP is 10 % of totalDireto
// and the table must add up to it.
void editarPessoalNP(Sistema& s);
// Results-menu option 5, once the NP editor has run: the absence percentage in window 21,
// then 30 rows on screen 13 that must add up to the pessoalFaltas it gives.
void editarPessoalFaltas(Sistema& s);

// 10 % of the direct workers, to the nearest whole number, halves away from zero.
std::uint16_t calcularPessoalNP(std::uint16_t totalDireto);

// The people that cover `percentual` % of absences among `base` people: the whole part of
// base x percentual / 100, one more when its fraction is 0.8 or more. False when the
// figure, added to `somados` (the other people of the total), would pass 65,535; the
// percentage is then refused.
bool calcularPessoalFaltas(std::uint32_t base, Real48 percentual, std::uint32_t somados,
                           std::uint16_t& pessoalFaltas);

} // namespace korventa
