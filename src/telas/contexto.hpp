// What the screen framework works on: the platform, the colour table and the framework's
// own state (the screen library, the mirror of the display, the field table, the windows).
// It sees nothing of the subsystems' records.
#pragma once

#include "telas/estado_telas.hpp"

#include <array>
#include <cstdint>

namespace korventa {

namespace plataforma {
class Plataforma;
}

// The 14 colour attributes and settings that the screen framework reads for everything it
// draws. Attributes: bits 0-3 foreground, 4-6 background, 7 blink.
struct TabelaCores {
    enum Entrada : int {
        fundo = 0,         // blank background of a screen; a window's background
        campoSaida1 = 1,   // '@' ';'
        campoSaida2 = 2,   // '&' '}'; mudarCorSaida
        campoEntrada1 = 3, // '#' '$', '{' written by number or in a window
        campoEntrada2 = 4, // '!' '\'
        texto = 5,         // screen text
        destaque = 6,      // highlighted screen text
        edicao1 = 7,       // edit attribute of '#' '$'
        edicao2 = 8,       // edit attribute of '!' '\'
        opcao = 9,         // '^' fields, options not highlighted
        barraMenu = 10,    // menu highlight bar
        mensagem = 11,     // messages
        escritaCampo = 12, // writing fields by number; 0 = the field type's colour
        esperaVideo = 13,  // 1 wait for vertical retrace, 2 no wait
    };
    // 10 light green on black, 15 white on black, 47 white on green.
    std::array<std::uint8_t, 14> cores{10, 10, 10, 10, 10, 10, 15, 10, 15, 15, 47, 47, 0, 1};

    std::uint8_t operator[](int entrada) const { return cores[static_cast<std::size_t>(entrada)]; }
    std::uint8_t& operator[](int entrada) { return cores[static_cast<std::size_t>(entrada)]; }
};

struct ContextoTelas {
    explicit ContextoTelas(plataforma::Plataforma& p) : plataforma(p) {}
    ContextoTelas(const ContextoTelas&) = delete;
    ContextoTelas& operator=(const ContextoTelas&) = delete;

    plataforma::Plataforma& plataforma;
    TabelaCores cores;
    EstadoTelas telas;
};

} // namespace korventa
