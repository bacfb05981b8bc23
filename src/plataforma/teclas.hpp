// The DOS key codes, the one table of them: an ordinary key is its character code, an
// extended key (announced by a 0 byte) its scan code with bit 7 set. The keyboard layer,
// the terminal's decoder and the scenario scripts all name keys from here.
#pragma once

namespace korventa {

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
inline constexpr int shiftF1 = 212; // ... shiftF10 = 221
inline constexpr int ctrlF1 = 222;  // ... ctrlF10 = 231
inline constexpr int ctrlF10 = 231;
inline constexpr int altF1 = 232; // ... altF10 = 241
inline constexpr int ctrlEsquerda = 243;
inline constexpr int ctrlDireita = 244;
inline constexpr int ctrlEnd = 245;
inline constexpr int ctrlPgDn = 246;
inline constexpr int ctrlHome = 247;
} // namespace tecla

} // namespace korventa
