// What the line editor keeps beside the line: which items of each operation hold a value,
// and the insertion and deletion of operations with the renumbering of every precedence.
// No screen here; the editor (editor_linha.hpp) and the verification build on it.
#pragma once

#include "linha/registros.hpp"

#include <array>

namespace korventa {

// The eight editable items of an operation, in the order of the fields of a row.
enum ItemOperacao : int {
    itemDescricao = 1,
    itemCargo = 2,
    itemClasse = 3,
    itemZona = 4,
    itemZonaAlternativa = 5,
    itemReferencia = 6,
    itemTempo = 7,
    itemPrecedencias = 8,
};
inline constexpr int itensOperacao = 8;

// Whether each item of an operation holds a value that was read or loaded; item k at k.
struct ItensValidos {
    std::array<bool, itensOperacao> item{};
    bool& operator[](int k) { return item[static_cast<std::size_t>(k - 1)]; }
    bool operator[](int k) const { return item[static_cast<std::size_t>(k - 1)]; }
};
using TabelaValidade = Tabela<ItensValidos, maxOperacoes>;

// Operations 1..numOperacoes entered in full, the other slots empty: a line as it comes
// from its file.
void preencherValidade(TabelaValidade& v, int numOperacoes);

// Operations 1..numOperacoes as the editor finds them once their pages have been read
// back: a text item that is blank is not entered (every number shows a value), nor is a
// count of 0 predecessors. What the batch tools verify.
void preencherValidadeLida(TabelaValidade& v, const LinhaMontagem& linha);

// The highest operation with any of items 1 to 7 entered; 0 when none. The count of
// predecessors alone does not make an operation.
int ultimaOperacaoUsada(const TabelaValidade& v);

// Opens an empty slot at `posicao` (1..numOperacoes, numOperacoes < 225): the operation
// there and all after it move one place up, and every precedence on them follows.
void inserirOperacao(LinhaMontagem& linha, TabelaValidade& v, int posicao);
// Removes the operation at `posicao`: precedences on it are dropped, those on the
// operations after it follow them one place down.
void excluirOperacao(LinhaMontagem& linha, TabelaValidade& v, int posicao);

// Screen 3 shows 15 operations a page, 15 pages at most; row r holds the operation number
// in field 9r - 3 and items 1 to 8 in fields 9r - 2 .. 9r + 5.
inline constexpr int linhasPaginaLinha = 15;
inline constexpr int paginasLinha = 15;
constexpr int paginaOperacao(int operacao) {
    return (operacao - 1) / linhasPaginaLinha + 1;
}
constexpr int linhaOperacao(int operacao) {
    return (operacao - 1) % linhasPaginaLinha + 1;
}
constexpr int campoNumeroOperacao(int linha) {
    return 9 * linha - 3;
}
constexpr int campoItem(int linha, int item) {
    return 9 * linha - 3 + item;
}

} // namespace korventa
