// The one way a long computation of the balancing is told to stop: it asks now and then.
// Implementations are asked from any thread of the computation, so they must be safe to
// ask concurrently.
#pragma once

#include "plataforma/prazo.hpp"

#include <atomic>
#include <optional>

namespace korventa {

class Parada {
public:
    virtual bool parar() = 0;

protected:
    ~Parada() = default;
};

// Never stops.
class SemParada final : public Parada {
public:
    bool parar() override { return false; }
};

// Stops once the wall-clock time given (none: never) has passed, or once `externa`, if
// any, says so.
class ParadaPrazo final : public Parada {
public:
    explicit ParadaPrazo(std::optional<double> segundos, Parada* externa = nullptr)
        : prazo_(segundos), externa_(externa) {}
    bool parar() override { return prazo_.vencido() || (externa_ != nullptr && externa_->parar()); }
    double restante() const { return prazo_.restante(); }

private:
    plataforma::Prazo prazo_;
    Parada* externa_;
};

// Stops when told to, or when the one it follows does: one worker's stop, or every worker's
// at the end of a search.
class ParadaConjunta final : public Parada {
public:
    explicit ParadaConjunta(Parada& externa) : externa_(externa) {}
    void pedir() { pedida_.store(true, std::memory_order_relaxed); }
    bool pedida() const { return pedida_.load(std::memory_order_relaxed); }
    bool parar() override { return pedida() || externa_.parar(); }

private:
    Parada& externa_;
    std::atomic<bool> pedida_{false};
};

} // namespace korventa
