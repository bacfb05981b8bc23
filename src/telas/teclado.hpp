// The keyboard layer and the printer-ready test.
//
// Keys are one byte each: an ordinary key is its character code, an extended key (announced
// by a 0 byte) its scan code with bit 7 set. A typed character of 128 or more cannot be
// told from an extended key with the same code.
#pragma once

#include "telas/contexto.hpp"

#include <initializer_list>

namespace korventa {

// The key codes the program acts on.
namespace tecla {
inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int esc = 27;
inline constexpr int ctrlPgUp = 132;
inline constexpr int shiftTab = 143;
inline constexpr int f1 = 187;
inline constexpr int f2 = 188;
inline constexpr int f3 = 189;
inline constexpr int f4 = 190;
inline constexpr int f5 = 191;
inline constexpr int f6 = 192;
inline constexpr int f7 = 193;
inline constexpr int f8 = 194;
inline constexpr int f9 = 195;
inline constexpr int f10 = 196;
inline constexpr int home = 199;
inline constexpr int cima = 200;
inline constexpr int pgUp = 201;
inline constexpr int esquerda = 203;
inline constexpr int direita = 205;
inline constexpr int end = 207;
inline constexpr int baixo = 208;
inline constexpr int pgDn = 209;
inline constexpr int ins = 210;
inline constexpr int del = 211;
inline constexpr int ctrlF1 = 222; // ... ctrlF10 = 231
inline constexpr int ctrlF10 = 231;
inline constexpr int ctrlEnd = 245;
inline constexpr int ctrlPgDn = 246;
inline constexpr int ctrlHome = 247;
} // namespace tecla

// A set of keys (or of field numbers) from a list; codes outside 0..255 are left out.
ConjuntoTeclas conjunto(std::initializer_list<int> codigos);

// The next key, waiting for one.
int lerTecla(ContextoTelas& s);
// The next key if one is waiting, otherwise 0; never waits.
int testarTecla(ContextoTelas& s);
// Takes the next key if one was pressed and answers whether it was F10. Another key is
// consumed and lost.
bool teclaF10(ContextoTelas& s);
// Reads keys until S, s, N or n and answers 'S' or 'N'. Shows nothing by itself.
char lerSimNao(ContextoTelas& s);
// Waits until a key is pressed, leaving it unread.
void aguardarTeclaPressionada(ContextoTelas& s);

// The printer is ready when it is selected and has paper (the port is read twice).
bool impressoraPronta(ContextoTelas& s);

} // namespace korventa
