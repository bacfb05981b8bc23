// The readable form of a line, for people and spreadsheets: CSV with ';' between cells
// (what spreadsheets in Brazil use), text in UTF-8.
//
//   #;data;15/03/95;usuario;ENG. MARCOS
//   numero;descricao;codigoCargo;classe;zona;zonaAlternativa;referencia;tempo;precedencias
//   1;ENCAIXAR BASE NO GABARITO;100;P;1;0;1001;0,450;
//   2;PARAFUSAR TAMPA TRASEIRA;101;P;1;2;1002;0,380;1
//
// One row per operation, numbered from 1 in order; the predecessors as "3,5,12". The
// first comment row carries the header's date and user. The file begins with the UTF-8
// byte-order mark, and a text that a spreadsheet would take for a formula is marked as a
// text (celulaCsv). Reading accepts a decimal point
// or comma, columns in any order (other columns are ignored) and blank rows, and refuses
// with the row and column whatever the line format cannot hold, and a missing date; a
// date the line editor would refuse is taken with a warning, as exportar writes it. Texts are taken
// as they stand, blanks included, so that writing a line and reading it back gives it byte for
// byte.
#pragma once

#include "linha/registros.hpp"

#include <string>
#include <string_view>

namespace korventa {

// The line as CSV: header comment, column names, operations 1..numOperacoes.
std::string exportarLinhaCsv(const CabecalhoLinha& cabecalho, const TabelaOperacoes& ops,
                             int numOperacoes);

// The line's own text (code page 437) in UTF-8, code 0 as the symbol for null, as the CSV
// writes it.
std::string utf8DeCp437(std::string_view bytes);

// The UTF-8 byte-order mark both CSV writers put first, so that a spreadsheet opened by
// a double click takes the accents as UTF-8; reading accepts a file with or without it.
inline constexpr std::string_view marcaUtf8 = "\xEF\xBB\xBF";

// A cell of UTF-8 text as the CSV writes it. A text beginning with '=', '+', '-' or '@' would
// be run as a formula by a spreadsheet: it gets a leading apostrophe, the spreadsheets' mark
// of a text, as does one beginning with an apostrophe, so that reading takes exactly one
// away. Then it is quoted when it holds the separator, a quote or a line end, or begins or
// ends with a blank. Numbers are written as they are, never through here.
std::string celulaCsv(std::string_view texto);

// A text cell as read back: without the one leading apostrophe celulaCsv may have added.
std::string_view textoDaCelula(std::string_view celula);

// The time as the CSV writes it: three decimals, more only where they are needed to give
// the same Real48 back, with a decimal comma.
std::string textoTempoCsv(Real48 tempo);

struct ErroImportacao {
    int linha = 0;          // line of the file where the row starts, from 1
    int coluna = 0;         // cell of the row, from 1; 0 for the row as a whole
    std::string nomeColuna; // the column's name when it is one of the line's
    std::string motivo;
};

struct ResultadoImportacao {
    bool aceito = false;
    ErroImportacao erro; // when not accepted
    // A date out of range that the .LIN holds all the same (32/13/95), where it stands;
    // motivo is empty when the date is valid.
    ErroImportacao avisoData;
};

// Reads CSV into `destino` (header, operations, numOperacoes; name and directory are left
// alone). The operations read hold nothing but what the CSV says, zeros elsewhere. When
// the text is refused, `destino` is left as it was.
ResultadoImportacao importarLinhaCsv(std::string_view texto, LinhaMontagem& destino);

// "linha 7, coluna tempo (H): ..." as the tool reports it.
std::string descreverErroImportacao(const ErroImportacao& e);

} // namespace korventa
