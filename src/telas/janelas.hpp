// The window unit TELAS6J: screens of the library shown as pop-up windows over the current
// screen.
//
// A window is defined once with the screen it shows (its own number) and its top-left
// corner; its size follows from the screen's contents. Opening it saves the area beneath,
// shows its picture and makes its fields current in display coordinates; closing keeps what
// was typed for the next opening and gives the fields beneath back. Windows stack. Every
// misuse ends the program through the unit's error screen (exit code 0).
#pragma once

#include "telas/contexto.hpp"

#include <cstdint>
#include <string_view>

namespace korventa {

// erroJanela codes.
inline constexpr int erroLimiteJanelas = 1;
inline constexpr int erroFaltouMemoria = 2;
inline constexpr int erroJanelaNaoDefinida = 3;
inline constexpr int erroJanelaJaDefinida = 4;
inline constexpr int erroLimitesVideo = 5;
inline constexpr int erroJanelaNaoAberta = 6;
inline constexpr int erroTelaNaoExistente = 7;
inline constexpr int erroJanelaJaAberta = 8;
inline constexpr int erroJanelaJaAtiva = 9;
inline constexpr int erroJanelaNaoAtiva = 10;

// The text of error code 1..10 as the error screen shows it (with its leading blank).
std::string_view textoErroJanela(int codigo);

void DEFINIR(ContextoTelas& s, std::uint8_t numero, std::uint8_t topo, std::uint8_t esquerda,
             bool guardaFundo);
void ABRIR(ContextoTelas& s, std::uint8_t numero);
void FECHAR(ContextoTelas& s, std::uint8_t numero);
void DELETAR(ContextoTelas& s, std::uint8_t numero);
void REPOSICIONAR(ContextoTelas& s, std::uint8_t numero, std::uint8_t topo, std::uint8_t esquerda);

// Closes the active window until none is open.
void fecharJanelas(ContextoTelas& s);
// Deletes every window definition.
void deletarJanelas(ContextoTelas& s);
// 1 shows the text cursor, 2 hides it.
void ajustarCursor(ContextoTelas& s, int modo);

// The slot of window `numero`, 0 when it is not defined.
int slotJanela(const EstadoTelas& t, int numero);

// The error screen: " ERRO UNIT TELAS6J :", "TENTOU " + operation + error text + " !",
// two beeps, a key, and the end of the program with exit code 0.
[[noreturn]] void telaErroJanela(ContextoTelas& s, std::string_view operacao);

} // namespace korventa
