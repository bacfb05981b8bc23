// The line in memory and its .LIN files.
#pragma once

#include "linha/registros.hpp"
#include "nucleo/gravacao.hpp"
#include "nucleo/tabela.hpp"
#include "nucleo/texto_curto.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korventa {

struct Sistema;

inline constexpr int maxArquivosLinha = 144;

// The names offered when the user picks a line from a directory.
struct ListaArquivosLinha {
    Tabela<TextoCurto<8>, maxArquivosLinha> nomes;
    int quantidade = 0;
};

// Every field of the 225 slots to its empty value; numOperacoes is not changed.
void limparOperacoes(Sistema& s);
// Reads directory + name + ".LIN"; true when read. Does not set nomeLinha/diretorioLinha.
bool carregarLinha(Sistema& s, std::string_view diretorio, std::string_view nome);
// Whether the drive of diretorioLinha has room for the line: (n + 1) * 128 bytes.
bool espacoSuficiente(Sistema& s);
// Writes diretorioLinha + nomeLinha + ".LIN"; when it is not saved the old file stands.
ResultadoGravacao gravarLinha(Sistema& s);
// The line files of a directory, sorted by name; only names of at most 8 characters
// before the extension; the first 144.
void listarLinhas(Sistema& s, std::string_view diretorio, ListaArquivosLinha& lista);
// The text without any blank.
std::string removerBrancos(std::string_view texto);

// Window 18 over the line names of a directory: true when one was picked, which is then
// in nomeLinha. A directory without line files waits for ESC.
bool escolherLinha(Sistema& s, std::string_view diretorio);

// The file-name prompt in window 17: the key that ended it (Enter or ESC) and the text
// typed, without the field's padding.
struct NomeDigitado {
    int tecla = 0;
    std::string texto;
};
NomeDigitado pedirNomeLinha(Sistema& s);

// Result codes of abrirLinha.
inline constexpr int nadaEscolhido = 0; // the line in memory is as it was
inline constexpr int linhaNova = 1;     // the named file cannot be read: an empty line
inline constexpr int linhaLida = 2;     // a line was read from its file

// The new-or-open choice: a typed name opens that file or starts a new line of that name;
// Enter on a name left blank lists the directory typed (the current one when none).
int abrirLinha(Sistema& s);

} // namespace korventa
