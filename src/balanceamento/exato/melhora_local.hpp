// The portfolio's local search, on lines of several kinds: MelhoraJanelas on a thread of its
// own, on a copy of the run, from the stations the search began with. Each time it shortens
// them its stations go to the board; it ends when its rounds run out, when the board is
// proven, or when the search's stop is asked for. While it works the other workers start on
// their own threads beside it, so that the first minute of a long line is not one core's.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/trabalhador.hpp"
#include "balanceamento/parada.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"

#include <atomic>
#include <memory>
#include <thread>

namespace korventa {

class MelhoraLocal final : public Trabalhador {
public:
    // `execucao`, `cargas` and `parada` (safe to ask from any thread) must outlive it; the
    // run's stations are copied.
    MelhoraLocal(const LinhaMontagem& linha, const ExecucaoBalanceamento& execucao,
                 const CargasInteiras& cargas, int limiteInferior, Parada& parada,
                 const AjustesBusca& ajustes);
    // Stops the local search and waits for its thread.
    ~MelhoraLocal() override;
    MelhoraLocal(const MelhoraLocal&) = delete;
    MelhoraLocal& operator=(const MelhoraLocal&) = delete;

    // The first step starts its thread against this board (which must outlive the thread);
    // the next ones do nothing.
    void passo(Quadro& quadro) override;
    bool encerrado() const override;
    bool aguardando() const override { return comFio(); }
    bool comFio() const override { return iniciada_ && !encerrado(); }
    void pedirParada() override { parada_.pedir(); }

private:
    // Asked by the local search on its thread: the owner's request, the search's stop, or
    // the board proven by another worker.
    class ParadaLocal final : public Parada {
    public:
        explicit ParadaLocal(Parada& externa) : externa_(externa) {}
        void pedir() { pedida_.pedir(); }
        void olhar(const Quadro* quadro) { quadro_.store(quadro, std::memory_order_release); }
        bool parar() override;

    private:
        ParadaPedida pedida_;
        Parada& externa_;
        std::atomic<const Quadro*> quadro_{nullptr};
    };

    void melhorar(Quadro& quadro); // on the thread

    const LinhaMontagem& linha_;
    const CargasInteiras& cargas_;
    const AjustesBusca& ajustes_;
    int limiteInferior_;
    std::unique_ptr<ExecucaoBalanceamento> copia_;
    ParadaLocal parada_;
    bool iniciada_ = false;
    std::atomic<bool> terminou_{false};
    std::jthread fio_;
};

} // namespace korventa
