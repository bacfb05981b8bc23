// Fields by number: writing and reading the current screen's or window's fields, blanking
// them, and showing messages in a field set aside for them.
//
// The type code of the system is carried by the C++ type of the caller's variable: a signed
// 16-bit integer (code -1), an unsigned byte (-2), an unsigned 16-bit word (-3), a Real48
// with 0..10 decimals (0..10) or a string (11). Number fields ('#', '!', '@', '}') are
// written and read with the number variables, text fields ('$', '\', '{', ';', '&') and
// switches ('^') with strings. Mixing them is a caller's error; it writes what the variable
// holds and reads as "not acceptable".
#pragma once

#include "nucleo/real48.hpp"
#include "nucleo/texto_curto.hpp"
#include "telas/contexto.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korventa {

// Read status.
inline constexpr int leituraNaoAceitavel = 1; // the variable is unchanged
inline constexpr int leituraBranco = 2;
inline constexpr int leituraEfetuada = 3;

bool campoNumerico(std::uint8_t tipo); // '#' '!' '@' '}'
bool campoTexto(std::uint8_t tipo);    // '$' '\' '{' ';' '&'
// The colour of a field written, read or blanked by number, by its type.
std::uint8_t corTipoCampo(const ContextoTelas& s, std::uint8_t tipo);

// Decimal, right-aligned in the field; an over-long value loses its last digits.
void escreverCampo(ContextoTelas& s, int campo, std::int16_t valor);
void escreverCampo(ContextoTelas& s, int campo, std::uint8_t valor);
void escreverCampo(ContextoTelas& s, int campo, std::uint16_t valor);
// Fixed point with `decimais` (0..10) places, right-aligned.
void escreverCampo(ContextoTelas& s, int campo, Real48 valor, int decimais);
// Text, padded with blanks or cut to the field.
void escreverCampo(ContextoTelas& s, int campo, std::string_view texto);

// Whole numbers in the variable's range, with no fractional part (below 1E-8 is none).
int lerCampo(ContextoTelas& s, int campo, std::int16_t& valor, bool limparSeBranco);
int lerCampo(ContextoTelas& s, int campo, std::uint8_t& valor, bool limparSeBranco);
int lerCampo(ContextoTelas& s, int campo, std::uint16_t& valor, bool limparSeBranco);
// Any number 0 or greater.
int lerCampo(ContextoTelas& s, int campo, Real48& valor, bool limparSeBranco);
// Every cell of a text field, blanks included.
int lerCampo(ContextoTelas& s, int campo, std::string& texto, bool limparSeBranco);

// The cells of text field `campo` into `texto`: leituraEfetuada, leituraBranco (texto is
// left alone) or leituraNaoAceitavel.
int lerTextoCampo(ContextoTelas& s, int campo, std::string& texto);

// A short string receives the field cut to its room.
template <std::size_t N>
int lerCampo(ContextoTelas& s, int campo, TextoCurto<N>& texto, bool limparSeBranco) {
    std::string lido;
    const int status = lerTextoCampo(s, campo, lido);
    if (status == leituraEfetuada) {
        texto.atribuir(lido);
    } else if (status == leituraBranco && limparSeBranco) {
        // The system clears the first two bytes: the length and the first character.
        texto.comprimento = 0;
        texto.caracteres[0] = 0;
    }
    return status;
}

// The field in the message colour, the text (at most 80 characters) centred in it, an odd
// remainder to the right; a longer text starts at the field and is cut at its end.
void exibirMensagem(ContextoTelas& s, int campo, std::string_view texto);
// A status message: shown as above for `ms` milliseconds, then the field blank again.
void exibirMensagemPor(ContextoTelas& s, int campo, std::string_view texto, std::uint32_t ms);
// Blanks fields 1..255 of the set in their type's colour.
void limparCampos(ContextoTelas& s, const ConjuntoCampos& campos);
// The same for one field.
void limparCampo(ContextoTelas& s, int campo);
// The colour of the output fields '&' and '}' and of what is written into them.
void mudarCorSaida(ContextoTelas& s, std::uint8_t atributo);
// Message n as a key legend: written in colour 15, then the output colour is 10 again.
void mostrarMensagemCampo(ContextoTelas& s, int campo, int n);

} // namespace korventa
