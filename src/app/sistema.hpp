// Sistema: everything that exists once for the run.
//
// The flags that tell the menu options what is available, the colour table of the screen
// framework, today's date and the records of every subsystem live here, created at
// start-up and passed by reference to the operations. Only the owning subsystem writes a
// record; the others read it.
#pragma once

#include "balanceamento/registros.hpp"
#include "cargos/registros.hpp"
#include "config/registros.hpp"
#include "linha/registros.hpp"
#include "telas/registros.hpp"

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

// A date as the system keeps it: day, month, year modulo 100.
struct DataSistema {
    std::uint8_t dia = 0;
    std::uint8_t mes = 0;
    std::uint8_t ano = 0;
};

bool diaValido(std::uint8_t b); // 1..31
bool mesValido(std::uint8_t b); // 1..12
bool anoValido(std::uint8_t b); // 90..99: dates outside the nineties are refused

struct Sistema {
    explicit Sistema(plataforma::Plataforma& p);
    Sistema(const Sistema&) = delete;
    Sistema& operator=(const Sistema&) = delete;

    plataforma::Plataforma& plataforma;

    // Flags: all false at start-up.
    bool configuracaoEncontrada = false;
    bool cargosDisponiveis = false;
    bool linhaDisponivel = false;
    bool resultadoDisponivel = false;
    bool editadoNP = false;
    bool editadoIndireto = false;
    bool editadoFaltas = false;

    DataSistema dataAtual;
    TabelaCores cores;
    EstadoTelas telas;

    Configuracao configuracao;
    ListaCargos listaCargos;
    LinhaMontagem linha;
    ResultadoBalanceamento resultado;

    // Balancing: the parameters, what the last run left behind, and the staffing figures of
    // the result (balanceamento/registros.hpp).
    ParametrosBalanceamento parametros;
    ExecucaoBalanceamento execucao;
    ResumoPessoal resumoPessoal;
    TotaisPessoal totaisPessoal;
    TabelaPessoal<30> tabelaIndireto;
    TabelaPessoal<30> tabelaFaltas;
    TabelaPessoal<16> tabelaNP;
};

// Today's date into dataAtual, taken once at start-up.
void obterDataAtual(Sistema& s);

} // namespace korventa
