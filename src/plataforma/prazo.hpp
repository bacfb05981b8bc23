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

private:
    bool ativo_;
    std::chrono::steady_clock::time_point fim_{};
};

} // namespace korventa::plataforma
