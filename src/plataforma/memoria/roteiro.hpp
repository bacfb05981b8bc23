// Key scripts for the headless platform.
//
// A script is a timeline of whitespace-separated tokens; a token's virtual time is the sum
// of the waits before it:
//
//   "text"          types its characters (UTF-8 in the script, code page 437 for the
//                   program; \" and \\ inside the quotes)
//   <Enter> <F1> …  one key by name (codigoTecla); keys one after another are typed ahead
//   wait:MS         moves the tokens after it MS milliseconds later
//   snap, snap:attr the display (text; text and attributes)
//   dump:NAME       the bytes of file NAME;  printer  the printer bytes so far
//   printer:offline, printer:online, free:BYTES, memory:BYTES,
//   fail:open:NAME, fail:create:NAME, fail:write:NAME   take effect at their time, for
//                   the rest of the run; with :N after the name (fail:write:NAME:1) they
//                   fire N times only, so that a retry after a failure can be played;
//                   fail:write:LPT1 makes the printer refuse its writes
//   printer:speed:N the printer takes N bytes a second from then on, each moving the
//                   virtual clock, so that printer:offline can land in the middle of a
//                   job; 0 (the default) takes no time
//   # …             a comment to the end of the line
//
// Reading is pure: text to a list of steps, or the first error with its line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::plataforma {

class PlataformaMemoria;

enum class AcaoRoteiro {
    tecla,          // valor: a DOS key code
    caractere,      // valor: a code page 437 character
    foto,           // the display
    fotoAtributos,  // the display with its attributes
    despejoArquivo, // nome: the file
    despejoImpressora,
    impressoraPronta,
    impressoraParada,
    espacoLivre,   // valor: bytes
    memoriaLivre,  // valor: bytes
    falhaAbertura, // nome: the file; valor: how many times it fires, 0 for every time
    falhaCriacao,
    falhaEscrita,
    velocidadeImpressora, // valor: bytes a second, 0 for no time
};

struct PassoRoteiro {
    std::uint64_t quando = 0; // virtual time, ms
    AcaoRoteiro acao = AcaoRoteiro::tecla;
    std::uint64_t valor = 0;
    std::string nome;
    int linha = 0; // where it is in the script
};

struct Roteiro {
    std::vector<PassoRoteiro> passos;
    bool valido = true;
    int linhaErro = 0; // the line of the first error
    std::string erro;  // what is wrong there
};

// The DOS code of a key name, without its angle brackets and without regard to case
// ("Enter" 13, "F1" 187, "C-PgUp" 132), or -1 for no such key.
int codigoTecla(std::string_view nome);

// Reads a script; on the first error stops with `valido` false.
Roteiro lerRoteiro(std::string_view texto);

// Schedules every step of a valid script on the platform.
void aplicarRoteiro(const Roteiro& roteiro, PlataformaMemoria& p);

} // namespace korventa::plataforma
