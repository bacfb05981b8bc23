#include "balanceamento/exato/postos_sat_paralelo.hpp"

#include <limits>
#include <system_error>
#include <utility>

namespace korventa {

PostosSatParalelo::PostosSatParalelo(const LinhaMontagem& linha,
                                     const ExecucaoBalanceamento& execucao,
                                     const CargasInteiras& cargas, int alvo, bool relaxada,
                                     const std::vector<MinimoTipos>& minimos,
                                     const AjustesBusca& ajustes, std::function<void()> aoEncerrar)
    : alvo_(alvo), relaxada_(relaxada), daLinha_(DaLinha{&linha, &execucao, &cargas}),
      minimos_(minimos), ajustes_(ajustes), aoEncerrar_(std::move(aoEncerrar)) {
    iniciar();
}

PostosSatParalelo::PostosSatParalelo(ProblemaPostos problema, int alvo, bool relaxada,
                                     const std::vector<MinimoTipos>& minimos,
                                     const AjustesBusca& ajustes, std::function<void()> aoEncerrar)
    : alvo_(alvo), relaxada_(relaxada), problema_(std::move(problema)), minimos_(minimos),
      ajustes_(ajustes), aoEncerrar_(std::move(aoEncerrar)) {
    iniciar();
}

void PostosSatParalelo::iniciar() {
    // A thread the system refuses: no search.
    try {
        fio_ = std::jthread([this] { buscar(); });
    } catch (const std::system_error&) {
        encerrar(PostosSat::Saida::falhou);
    }
}

void PostosSatParalelo::buscar() {
    // A search that fails (out of memory) has found nothing.
    PostosSat::Saida saida = PostosSat::Saida::falhou;
    try {
        if (daLinha_)
            problema_ =
                problemaDaLinha(*daLinha_->linha, *daLinha_->execucao, *daLinha_->cargas,
                                PostosSat::provaImpossivel(*daLinha_->cargas, relaxada_, ajustes_));
        if (!parada_.parar()) {
            sat_ = std::make_unique<PostosSat>(problema_, alvo_, parada_, relaxada_, minimos_,
                                               ajustes_);
            feito_.store(sat_.get(), std::memory_order_release);
            do {
                saida = sat_->procurar(std::numeric_limits<int>::max());
            } while (saida == PostosSat::Saida::esgotou);
        } else {
            saida = PostosSat::Saida::parou;
        }
    } catch (...) {
        saida = PostosSat::Saida::falhou;
    }
    // Neither kept nor needed once it has ended without a model to read.
    if (saida != PostosSat::Saida::achou && saida != PostosSat::Saida::impossivel) {
        feito_.store(nullptr, std::memory_order_release);
        sat_.reset();
    }
    encerrar(saida);
}

void PostosSatParalelo::encerrar(PostosSat::Saida saida) {
    saida_ = saida;
    terminou_.store(true, std::memory_order_release);
    if (aoEncerrar_) aoEncerrar_();
}

PostosSatParalelo::~PostosSatParalelo() {
    parada_.pedir();
    if (fio_.joinable()) fio_.join();
}

std::optional<PostosSat::Saida> PostosSatParalelo::saida() const {
    if (!terminou_.load(std::memory_order_acquire)) return std::nullopt;
    return saida_;
}

std::size_t PostosSatParalelo::memoriaEstimada() const {
    const PostosSat* s = feito_.load(std::memory_order_acquire);
    return s != nullptr ? s->memoriaEstimada() : 0;
}

} // namespace korventa
