// A deadline by the machine's steady clock: the batch searches' time limits, which run on
// wall-clock time whatever the platform's own clock (virtual in the headless backend) says.
#pragma once

#include <chrono>
#include <optional>

namespace korventa::plataforma {

class Prazo {
public:
    // None: a deadline that never passes.
    explicit Prazo(std::optional<double> segundos) : ativo_(segundos.has_value()) {
        if (ativo_)
            fim_ = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(*segundos));
    }
    bool vencido() const { return ativo_ && std::chrono::steady_clock::now() >= fim_; }
    // Seconds left (a very large number when none was set; 0 once passed).
    double restante() const {
        if (!ativo_) return 1e18;
        const std::chrono::duration<double> d = fim_ - std::chrono::steady_clock::now();
        return d.count() > 0 ? d.count() : 0;
    }
    std::chrono::steady_clock::time_point fim() const { return fim_; }
    bool ativo() const { return ativo_; }

private:
    bool ativo_;
    std::chrono::steady_clock::time_point fim_{};
};

} // namespace korventa::plataforma
