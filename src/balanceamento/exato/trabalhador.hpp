// A worker of the exact search's portfolio: an object with one step of work at a time,
// which reads what it needs from the board and offers what it finds to it, and an "ended"
// state. The coordinator steps its workers in turn on its own thread; a worker whose work
// runs on a thread of its own (a solver) only takes up and hands out that work in its
// step, and says it is waiting meanwhile.
#pragma once

#include "balanceamento/exato/quadro.hpp"

namespace korventa {

class Trabalhador {
public:
    virtual ~Trabalhador() = default;
    // One step: short for a waiting worker, at most a round of its budget otherwise.
    virtual void passo(Quadro& quadro) = 0;
    // Nothing more to do, whatever the board says.
    virtual bool encerrado() const = 0;
    // Nothing to do until its own thread, or another worker, changes something.
    virtual bool aguardando() const { return false; }
    // Its work runs on a thread of its own now, which will tell the board when it ends.
    virtual bool comFio() const { return false; }
    // At the end of the search: its own thread, if any, asked to stop without waiting for it,
    // so that every worker's thread winds down at once rather than one after another.
    virtual void pedirParada() {}
    // At the end of the search: what its own thread finished meanwhile still counts.
    virtual void concluir(Quadro& /*quadro*/) {}
};

} // namespace korventa
