// Published assembly-line balancing instances as lines.
//
// Two text formats are read: the precedence graphs of Scholl's 1993 collection (.IN2: the
// number of tasks, one time per task, then the direct precedences "i,j" up to the end
// mark "-1,-1") and the sectioned files of the 2013 data sets of Otto, Otto and Scholl
// (.alb: <number of tasks>, <cycle time>, <task times> as "i t", <precedence relations>
// as "i,j", <end>). The originals have CRLF line ends, notes after the end mark (in one of
// them precedences deleted by hand, which must not be read) and a DOS end-of-file byte
// (1Ah); reading ends at the end mark or at that byte, whichever comes first.
//
// A task becomes an operation "TAREFA n" of class P in zone 1, job position 1, reference
// n, with the task's time; task i before task j becomes predecessor i of operation j. A
// few graphs hold arcs that are implied by others, which the line verification refuses
// as implied precedences: they are dropped one at a time, each the one the verification
// reports, until the line passes.
#pragma once

#include "linha/registros.hpp"
#include "nucleo/real48.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace korventa::importacao {

// Task `antes` must be done before task `depois`.
struct Arco {
    int antes = 0;
    int depois = 0;

    friend bool operator==(const Arco&, const Arco&) = default;
};

// What a file holds, or why it holds no instance.
struct Instancia {
    bool aceita = false;
    std::string erro;                // when refused: what is wrong, with the line of the file
    int numTarefas = 0;              // at most 225 when accepted
    std::vector<Real48> tempos;      // task i at i - 1
    std::vector<Arco> arcos;         // in the file's order, repeated arcs included
    int tempoCiclo = 0;              // the .alb's <cycle time>; 0 when the file has none
    std::vector<std::string> avisos; // things read past or left aside
};

Instancia lerIn2(std::string_view texto);
Instancia lerAlb(std::string_view texto);
// By its content: a file that starts with a section name "<...>" is an .alb, any other
// an .IN2.
Instancia lerInstancia(std::string_view texto);

// An arc dropped because the verification found it implied: `antes` comes before
// `intermediaria`, which is itself a predecessor of `depois`.
struct ArcoImplicito {
    Arco arco;
    int intermediaria = 0;

    friend bool operator==(const ArcoImplicito&, const ArcoImplicito&) = default;
};

struct ResultadoMontagem {
    bool aceita = false;
    std::string erro; // when refused: what the line format cannot hold, or the verification's text
    std::vector<Arco> repetidos;           // arcs given more than once, kept once
    std::vector<ArcoImplicito> implicitos; // dropped, in the order found
};

// The line of an instance, which passes the line verification. Refused, with `linha` not
// to be used, for more than 225 tasks, a task with more than 15 distinct predecessors, a
// time that is not above 0, or precedences that can never all be satisfied (a cycle).
// `usuario` goes into the header, which carries a fixed date.
ResultadoMontagem montarLinha(const Instancia& inst, std::string_view usuario,
                              LinhaMontagem& linha);

// Drops, one at a time, each precedence that the verification reports as implied by
// another of the same operation, until none is left; the line must already pass the
// satisfaction check. False when the verification reports something else.
bool retirarImplicitas(LinhaMontagem& linha, std::vector<ArcoImplicito>& retirados,
                       std::string& erro);

// The line name for an input file: its name without directory and extension, in upper
// case, keeping only A-Z, 0-9, '_' and '-', cut to 8 characters. Empty when nothing is
// left.
std::string nomeLinhaDe(std::string_view caminho);

} // namespace korventa::importacao
