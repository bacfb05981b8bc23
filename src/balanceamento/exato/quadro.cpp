#include "balanceamento/exato/quadro.hpp"

#include "balanceamento/regras_posto.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

namespace korventa {

Quadro::Quadro(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao, Postos inicial,
               int limiteInferior)
    : linha_(linha), execucao_(execucao), postos_(std::move(inicial)), limite_(limiteInferior) {
    limite_ = std::min(limite_, static_cast<int>(postos_.size()));
}

int Quadro::melhor() const {
    const std::lock_guard trava(mutex_);
    return static_cast<int>(postos_.size());
}

int Quadro::limite() const {
    const std::lock_guard trava(mutex_);
    return limite_;
}

bool Quadro::provado() const {
    const std::lock_guard trava(mutex_);
    return static_cast<int>(postos_.size()) <= limite_;
}

Postos Quadro::postos() const {
    const std::lock_guard trava(mutex_);
    return postos_;
}

bool Quadro::melhorou() const {
    const std::lock_guard trava(mutex_);
    return melhorou_;
}

bool Quadro::porSat() const {
    const std::lock_guard trava(mutex_);
    return porSat_;
}

bool Quadro::reverso() const {
    const std::lock_guard trava(mutex_);
    return reverso_;
}

bool Quadro::oferecer(Postos postos, bool doSat) {
    // Checked outside the lock: the line and the run do not change during the search.
    if (postos.size() >= static_cast<std::size_t>(melhor()) ||
        !ordenarPostos(linha_, execucao_, postos))
        return false;
    const std::lock_guard trava(mutex_);
    if (postos.size() >= postos_.size()) return false;
    assert(static_cast<int>(postos.size()) >= limite_);
    postos_ = std::move(postos);
    melhorou_ = true;
    porSat_ = porSat_ || doSat;
    return true;
}

void Quadro::elevarLimite(int postos, bool doSat) {
    const std::lock_guard trava(mutex_);
    assert(postos <= static_cast<int>(postos_.size()));
    postos = std::min(postos, static_cast<int>(postos_.size()));
    if (postos <= limite_) return;
    limite_ = postos;
    porSat_ = porSat_ || doSat;
}

void Quadro::provar() {
    const std::lock_guard trava(mutex_);
    limite_ = static_cast<int>(postos_.size());
}

void Quadro::marcarReverso(bool reverso) {
    const std::lock_guard trava(mutex_);
    reverso_ = reverso;
}

void Quadro::publicarMinimos(const LimiteTipos& tipos, std::vector<int> minimos) {
    const std::lock_guard trava(mutex_);
    tipos_ = &tipos;
    minimos_ = std::move(minimos);
    ++versaoMinimos_;
}

int Quadro::versaoMinimos() const {
    const std::lock_guard trava(mutex_);
    return versaoMinimos_;
}

const LimiteTipos* Quadro::tiposDosMinimos() const {
    const std::lock_guard trava(mutex_);
    return tipos_;
}

std::vector<int> Quadro::minimos() const {
    const std::lock_guard trava(mutex_);
    return minimos_;
}

void Quadro::avisar() {
    {
        const std::lock_guard trava(mutex_);
        ++avisos_;
    }
    mudou_.notify_all();
}

std::uint64_t Quadro::avisos() const {
    const std::lock_guard trava(mutex_);
    return avisos_;
}

void Quadro::esperar(std::uint64_t visto, std::chrono::milliseconds espera) {
    std::unique_lock trava(mutex_);
    mudou_.wait_for(trava, espera, [&] { return avisos_ != visto; });
}

} // namespace korventa
