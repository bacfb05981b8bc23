// The line in memory and its .LIN files.
#pragma once

#include "app/tabela.hpp"
#include "app/texto_curto.hpp"

#include <string>
#include <string_view>

namespace korventa {

struct Sistema;

inline constexpr int maxArquivosLinha = 144;

// The names offered when the user picks a line from a directory.
struct ListaArquivosLinha {
    Tabela<TextoCurto<8>, maxArquivosLinha> nomes;
    int quantidade = 0;
};

// Result codes of gravarLinha.
inline constexpr int linhaGravada = 0;
inline constexpr int linhaNaoGravada = 1;
inline constexpr int linhaSemEspaco = 2;

// Every field of the 225 slots to its empty value; numOperacoes is not changed.
void limparOperacoes(Sistema& s);
// Reads directory + name + ".LIN"; true when read. Does not set nomeLinha/diretorioLinha.
bool carregarLinha(Sistema& s, std::string_view diretorio, std::string_view nome);
// Whether the drive of diretorioLinha has room for the line: (n + 1) * 128 bytes.
bool espacoSuficiente(Sistema& s);
// Writes diretorioLinha + nomeLinha + ".LIN": 0 saved, 1 cannot be written, 2 no room.
int gravarLinha(Sistema& s);
// The line files of a directory, sorted by name; only names of at most 8 characters
// before the extension; the first 144.
void listarLinhas(Sistema& s, std::string_view diretorio, ListaArquivosLinha& lista);
// The text without any blank.
std::string removerBrancos(std::string_view texto);

} // namespace korventa
