#include "balanceamento/exato/melhora_local.hpp"

#include "balanceamento/exato/melhora_janelas.hpp"
#include "balanceamento/postos.hpp"

#include <system_error>

namespace korventa {

MelhoraLocal::MelhoraLocal(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                           const CargasInteiras& cargas, int limiteInferior, Parada& parada,
                           const AjustesBusca& ajustes)
    : linha_(linha), cargas_(cargas), ajustes_(ajustes), limiteInferior_(limiteInferior),
      copia_(std::make_unique<ExecucaoBalanceamento>(execucao)), parada_(parada) {}

MelhoraLocal::~MelhoraLocal() {
    parada_.pedir();
    if (fio_.joinable()) fio_.join();
}

bool MelhoraLocal::ParadaLocal::parar() {
    if (pedida_.parar() || externa_.parar()) return true;
    const Quadro* q = quadro_.load(std::memory_order_acquire);
    return q != nullptr && q->provado();
}

bool MelhoraLocal::encerrado() const {
    return iniciada_ && terminou_.load(std::memory_order_acquire);
}

void MelhoraLocal::passo(Quadro& quadro) {
    if (iniciada_) return;
    iniciada_ = true;
    parada_.olhar(&quadro);
    // A thread the system refuses: the search goes on without the local search.
    try {
        fio_ = std::jthread([this, &quadro] { melhorar(quadro); });
    } catch (const std::system_error&) {
        terminou_.store(true, std::memory_order_release);
    }
}

void MelhoraLocal::melhorar(Quadro& quadro) {
    MelhoraJanelas janelas(linha_, *copia_, parada_, ajustes_);
    janelas.avisarMelhora([&quadro](const Postos& postos) {
        if (quadro.oferecer(postos)) quadro.avisar();
    });
    janelas.melhorar(cargas_, limiteInferior_);
    terminou_.store(true, std::memory_order_release);
    quadro.avisar();
}

} // namespace korventa
