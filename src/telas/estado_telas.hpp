// State of the screen and form framework: the screen library held in memory, the copy of
// the display through which everything is drawn, the current fields, the editor settings
// and the windows.
#pragma once

#include "nucleo/tabela.hpp"
#include "plataforma/plataforma.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace korventa {

inline constexpr int maxTelas = 40;
inline constexpr int maxCampos = 500;
inline constexpr int maxJanelas = 20;

// A set of key codes 0..255, or of field numbers 0..255.
using ConjuntoTeclas = std::bitset<256>;
using ConjuntoCampos = std::bitset<256>;

// TELAS.LKD in memory: the file's bytes from the first on, where each screen starts (the
// byte after its 9Dh) and how many screens there are.
struct BibliotecaTelas {
    std::vector<std::uint8_t> bytes; // only the bytes actually read from the file
    Tabela<std::uint32_t, maxTelas> inicio;
    std::uint8_t numTelas = 0;
    bool carregada = false;
};

// 25 rows of 80 cells, character and attribute, in display order.
struct Tela {
    std::array<plataforma::Celula, plataforma::colunasTela * plataforma::linhasTela> celulas{};
};

// One field entry of a screen's field block, 4 bytes in the library.
struct Campo {
    std::uint8_t tipo = 0;
    std::uint8_t coluna = 0;
    std::uint8_t linha = 0;
    std::uint8_t comprimento = 0;
};

// The current fields: those of the full screen, or a window's fields in display coordinates.
struct TabelaCampos {
    Tabela<Campo, maxCampos> campos;
    std::uint16_t quantidade = 0;
};

struct Janela {
    std::uint8_t numero = 0;   // also the screen it shows
    std::uint8_t anterior = 0; // slot active when this one was opened; 0 over the full screen
    std::uint8_t topo = 0;
    std::uint8_t esquerda = 0;
    std::uint8_t base = 0;
    std::uint8_t direita = 0;
    std::uint8_t corTexto = 0;
    std::uint8_t corDestaque = 0;
    std::uint8_t corFundo = 0;
    bool guardaFundo = false;
    // The fields to make current again on closing (untranslated when a window lies beneath).
    std::vector<Campo> camposRestaurar;
    std::uint16_t quantidadeRestaurar = 0;
    // The display area beneath while open.
    std::vector<plataforma::Celula> areaFundo;
    bool fundoGuardado = false;
    // The window's own field entries: where they start in the library and how many.
    std::uint32_t posicaoCampos = 0;
    std::uint8_t quantidadeCampos = 0;
    // The window's own cells, row by row.
    std::vector<plataforma::Celula> figura;
};

struct TabelaJanelas {
    Tabela<Janela, maxJanelas> janelas; // slots 1..quantidade in use
    std::uint8_t quantidade = 0;
};

struct EstadoTelas {
    BibliotecaTelas biblioteca;
    Tela telaEspelho;
    TabelaCampos tabelaCampos;
    bool modoInsercao = false;
    std::int16_t ultimaTeclaSaida = 0;
    ConjuntoTeclas teclasSaida;
    TabelaJanelas tabelaJanelas;
    std::uint8_t janelaAtiva = 0;
    std::uint8_t erroJanela = 0;
    bool telaErroJanelaHabilitada = true;
    Tela telaRascunho; // where a window's screen is composed when it is defined
};

} // namespace korventa
