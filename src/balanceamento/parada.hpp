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

private:
    plataforma::Prazo prazo_;
    Parada* externa_;
};

// Stops once told to: the owner of a search on a thread of its own ending it.
class ParadaPedida final : public Parada {
public:
    void pedir() { pedida_.store(true, std::memory_order_relaxed); }
    bool parar() override { return pedida_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> pedida_{false};
};

// Follows another and, once that says stop, stays stopped: for a search that must not be
// asked to go on after it was told to stop. Asked from one thread only.
class ParadaRetida final : public Parada {
public:
    explicit ParadaRetida(Parada& seguida) : seguida_(seguida) {}
    bool parar() override { return parou_ = parou_ || seguida_.parar(); }
    bool parou() const { return parou_; }

private:
    Parada& seguida_;
    bool parou_ = false;
};

} // namespace korventa
