// The date of a line's header, checked as the line editor checks it, and what is wrong
// with it in words. A .LIN file holds any byte in the day, the month and the year; the
// program, the tools and the CSV form all name a date out of range the same way.
#pragma once

#include "linha/registros.hpp"

#include <string>

namespace korventa {

// The header's fields of screen 3 that hold the date.
inline constexpr int campoDiaLinha = 2;
inline constexpr int campoMesLinha = 3;
inline constexpr int campoAnoLinha = 4;

// The first of the day, the month and the year out of range, as its field of screen 3
// (campoDiaLinha, campoMesLinha or campoAnoLinha); 0 when the date is valid.
int campoDataInvalida(const CabecalhoLinha& c);

// "dia 32 fora de 1 a 31" for a date field (campoDiaLinha .. campoAnoLinha) and a value.
std::string descreverCampoData(int campo, unsigned valor);

// What is wrong with the header's date: "data do cabecalho: dia 32 fora de 1 a 31", or ""
// when it is valid. The tools warn with it where they read a line.
std::string avisoDataLinha(const CabecalhoLinha& c);

// The line editor's message for a date field that stops a command key, in capitals: with
// the value the header holds when it is the one out of range ("DATA INVALIDA NO CABECALHO
// : DIA 32 FORA DE 1 A 31"), else the field and its range only (a text that is not a
// whole number of its kind, which the header cannot hold).
std::string mensagemDataLinha(const CabecalhoLinha& c, int campo);

} // namespace korventa
