// The field editors and the form input loops.
//
// The editors work on the current fields (the full screen's or the active window's): they
// change the cells in TelaEspelho and on the display, and the caller reads the values by
// field number afterwards. The text cursor stays hidden; the editing position is the cell
// shown in a blinking attribute.
#pragma once

#include "telas/contexto.hpp"

#include <span>
#include <string_view>

namespace korventa {

// The form input loop: edits field after field until an exit key that does not move the
// cursor. `campo` says where input starts and, on return, where it ended. Answers the key.
int editarCampos(ContextoTelas& s, int& campo, const ConjuntoTeclas& teclasSaida);
// The same for screens with yes/no switches ('^'): `teclaComutar` flips the switch of the
// field, chaves[f - 1] holding field f's.
int editarCamposSimNao(ContextoTelas& s, int campo, const ConjuntoTeclas& teclasSaida,
                       std::span<bool> chaves, int teclaComutar);
// The same, ending with 0 as soon as input reaches an editable field of the locked set.
int editarCamposBloqueados(ContextoTelas& s, int& campo, const ConjuntoTeclas& teclasSaida,
                           const ConjuntoCampos& bloqueados);

// The single-field editors: the key that ended the edit, or -1 for a field number outside
// the current fields (and, for editarTexto, for a number field).
int editarTexto(ContextoTelas& s, int campo);
int editarNumero(ContextoTelas& s, int campo);
int comutarSimNao(ContextoTelas& s, int campo, std::span<bool> chaves, int teclaComutar);

// The field the cursor goes to after a key, in field-number order and, for Up and Down, by
// the fields' rows and columns.
int proximoCampo(int tecla, int campo, const TabelaCampos& tabela);
bool campoEditavel(std::uint8_t tipo); // '#' '!' '$' '\' '{' '^'

// Sets the attribute of cells of one row, in TelaEspelho and on the display.
void pintarAtributo(ContextoTelas& s, int linha, int coluna1, int coluna2, std::uint8_t atributo);

// The number syntax of number fields: a blank field, or an optional sign, digits, an
// optional point with digits and an optional 'E' with an optional sign and one digit,
// followed by blanks. When the text is not acceptable, `posicao` is the offset of the
// character that made it so, or the last one when the text ends too early.
struct AnaliseNumero {
    bool aceitavel = true;
    int posicao = 0;
};
AnaliseNumero analisarNumero(std::string_view celulas);

} // namespace korventa
