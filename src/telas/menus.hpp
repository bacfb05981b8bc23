// Menus: the '^' fields of the current screen are the options, chosen with a highlight bar.
#pragma once

#include "nucleo/texto_curto.hpp"
#include "telas/contexto.hpp"

#include <span>

namespace korventa {

// The number of options of the current screen: its '^' fields.
int contarOpcoes(const ContextoTelas& s);

// The option chosen (1..number of options) with `teclaEscolher`, or -1 for `teclaCancelar`
// or a start option outside the options. A screen without options reads keys until
// `teclaCancelar` and answers -1.
int escolherOpcao(ContextoTelas& s, int inicio, int teclaEscolher, int teclaCancelar);

// One of `itens`, shown a page of K x R at a time in the screen's '^' fields (K per row):
// the item's number in the whole list, or -1.
int escolherItem(ContextoTelas& s, int inicio, int teclaEscolher, int teclaCancelar,
                 std::span<const TextoCurto<8>> itens, int porLinha, int linhasPagina);

} // namespace korventa
