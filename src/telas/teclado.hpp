// The keyboard layer and the printer-ready test.
//
// Keys are one byte each: an ordinary key is its character code, an extended key (announced
// by a 0 byte) its scan code with bit 7 set. A typed character of 128 or more cannot be
// told from an extended key with the same code.
#pragma once

#include "plataforma/teclas.hpp"
#include "telas/contexto.hpp"

#include <initializer_list>

namespace korventa {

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
