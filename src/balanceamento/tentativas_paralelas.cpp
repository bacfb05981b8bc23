// The trials of a run on several threads.
//
// A trial makes exactly one draw per operation, so trial k (from 0 here) starts from the
// generator's state after k x n draws, which a worker reaches by a jump. The workers take
// the trials in blocks, in increasing order; each keeps its own best trial, compared by
// stations, largest load and trial number, so that the best of the bests is the trial
// that a run on one thread keeps: the earliest of those with the fewest stations and the
// smallest largest load. Apart from the best of all, which lets a trial give up early,
// they share nothing but one board entry per trial, written once, from which the caller's
// thread tells the monitor of the trials in order.
#include "balanceamento/tentativas_paralelas.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace korventa {

namespace {

constexpr std::uint32_t nenhuma = std::numeric_limits<std::uint32_t>::max();

// A finished trial as the comparison sees it.
struct Marca {
    int postos = postosIniciais + 1;
    Real48 maiorCarga;
    std::uint32_t tentativa = nenhuma;
};

bool antes(int postos, Real48 maiorCarga, std::uint32_t tentativa, const Marca& m) {
    if (postos != m.postos) return postos < m.postos;
    if (maiorCarga != m.maiorCarga) return maiorCarga < m.maiorCarga;
    return tentativa < m.tentativa;
}

enum Estado : std::uint8_t { pendente, completa, cortada, impossivel };

// One trial's entry on the board: written once by the worker that ran it, read by the
// caller's thread once its state is no longer pending.
struct Placa {
    std::atomic<std::uint8_t> estado{pendente};
    std::uint8_t postos = 0;
    Real48 maiorCarga;
};

struct Trabalhador {
    MotorTentativas motor;
    std::array<SequenciaPostos, 2> sequencias{};
    int indiceMelhor = 0;
    Marca melhor;
};

struct Quadro {
    int n = 0;
    std::uint32_t tentativas = 0;
    std::uint32_t bloco = 1;
    bool cortar = false;
    std::unique_ptr<Placa[]> placas;
    std::atomic<std::uint32_t> proxima{0};
    std::atomic<bool> parar{false};
    // The trial the caller's thread waits for; only that one's entry is signalled.
    std::atomic<std::uint32_t> aguardada{nenhuma};

    // The best finished trial of all, for the cuts; versao changes with it.
    std::mutex guarda;
    Marca melhor;
    std::atomic<std::uint32_t> versao{0};

    void publicar(const Marca& m) {
        std::lock_guard<std::mutex> trava(guarda);
        if (!antes(m.postos, m.maiorCarga, m.tentativa, melhor)) return;
        melhor = m;
        versao.fetch_add(1);
    }
    Marca ler() {
        std::lock_guard<std::mutex> trava(guarda);
        return melhor;
    }
};

void trabalhar(Quadro& q, Trabalhador& t) {
    Marca referencia;
    std::uint32_t versaoVista = nenhuma;
    for (;;) {
        const std::uint32_t inicio = q.proxima.fetch_add(q.bloco, std::memory_order_relaxed);
        if (inicio >= q.tentativas || q.parar.load(std::memory_order_relaxed)) return;
        const std::uint32_t fim = std::min(inicio + q.bloco, q.tentativas);
        GeradorAleatorio gerador;
        gerador.semear(sementeBalanceamento);
        gerador.avancar(std::uint64_t{inicio} * static_cast<std::uint64_t>(q.n));
        for (std::uint32_t k = inicio; k < fim; ++k) {
            if (q.parar.load(std::memory_order_relaxed)) return;
            GeradorAleatorio g = gerador;
            gerador.avancar(static_cast<std::uint64_t>(q.n));
            SequenciaPostos& sequencia = t.sequencias[static_cast<std::size_t>(1 - t.indiceMelhor)];
            std::uint8_t postos = 0;
            Real48 maiorCarga;
            FimTentativa r;
            if (q.cortar) {
                if (const std::uint32_t v = q.versao.load(); v != versaoVista) {
                    versaoVista = v;
                    referencia = q.ler();
                }
                // This worker's own best is never worse than what it last read of all.
                const Marca& m =
                    antes(t.melhor.postos, t.melhor.maiorCarga, t.melhor.tentativa, referencia)
                        ? t.melhor
                        : referencia;
                CorteTentativa corte;
                corte.postos = m.postos;
                corte.maiorCarga = m.maiorCarga;
                corte.empateCorta = m.tentativa < k;
                r = t.motor.tentativa(g, sequencia, postos, maiorCarga, corte);
            } else {
                r = t.motor.tentativa(g, sequencia, postos, maiorCarga);
            }
            Placa& placa = q.placas[k];
            std::uint8_t estado = impossivel;
            if (r == FimTentativa::completa) {
                estado = completa;
                placa.postos = postos;
                placa.maiorCarga = maiorCarga;
                if (antes(postos, maiorCarga, k, t.melhor)) {
                    t.melhor = {postos, maiorCarga, k};
                    t.indiceMelhor = 1 - t.indiceMelhor;
                    if (q.cortar) q.publicar(t.melhor);
                }
            } else if (r == FimTentativa::cortada) {
                estado = cortada;
            }
            placa.estado.store(estado);
            if (q.aguardada.load() == k) placa.estado.notify_one();
            if (estado == impossivel) return;
        }
    }
}

} // namespace

ResultadoExecucao executarEmParalelo(const MotorTentativas& modelo, int numOperacoes,
                                     std::uint16_t tentativas, unsigned nucleos, bool cortar,
                                     ExecucaoBalanceamento& execucao,
                                     MonitorBalanceamento& monitor) {
    Quadro q;
    q.n = numOperacoes;
    q.tentativas = tentativas;
    // Blocks small enough that the threads finish together, large enough that they seldom
    // meet at the counter.
    q.bloco = std::clamp<std::uint32_t>(tentativas / (nucleos * 64u), 1u, 16u);
    q.cortar = cortar;
    q.placas = std::make_unique<Placa[]>(tentativas);

    std::vector<std::unique_ptr<Trabalhador>> trabalhadores;
    for (unsigned i = 0; i < nucleos; ++i) {
        trabalhadores.push_back(std::make_unique<Trabalhador>());
        trabalhadores.back()->motor = modelo;
    }
    ResultadoExecucao resultado = ResultadoExecucao::concluida;
    {
        // A thread the system refuses (no resources left) is done without: the others take
        // its trials, and with none at all the caller's thread runs them, before telling
        // the monitor of them.
        std::vector<std::jthread> threads;
        threads.reserve(trabalhadores.size());
        for (auto& t : trabalhadores) {
            try {
                threads.emplace_back([&q, &t] { trabalhar(q, *t); });
            } catch (const std::system_error&) {
                break;
            }
        }
        if (threads.empty()) trabalhar(q, *trabalhadores.front());

        ProgressoBalanceamento progresso;
        progresso.tentativas = tentativas;
        for (std::uint32_t k = 0; k < tentativas; ++k) {
            Placa& placa = q.placas[k];
            q.aguardada.store(k);
            std::uint8_t estado;
            while ((estado = placa.estado.load()) == pendente) placa.estado.wait(pendente);
            if (estado == impossivel) { // not reached after verificarBalanceavel
                resultado = ResultadoExecucao::linhaInvalida;
                break;
            }
            const bool completa = estado == Estado::completa;
            const bool mantida = completa && (placa.postos < execucao.numeroPostos ||
                                              (placa.postos == execucao.numeroPostos &&
                                               placa.maiorCarga < execucao.maiorCargaMelhor));
            if (mantida) {
                execucao.numeroPostos = placa.postos;
                execucao.maiorCargaMelhor = placa.maiorCarga;
            }
            execucao.tentativasConcluidas = static_cast<std::uint16_t>(k + 1);
            progresso.tentativa = static_cast<std::uint16_t>(k + 1);
            progresso.completa = completa;
            progresso.postosTentativa = completa ? placa.postos : 0;
            progresso.maiorCargaTentativa = completa ? placa.maiorCarga : Real48();
            progresso.mantida = mantida;
            progresso.melhorPostos = execucao.numeroPostos;
            progresso.sequencia = nullptr;
            monitor.tentativaConcluida(progresso);
            if (monitor.parar()) {
                resultado = ResultadoExecucao::abortada;
                break;
            }
        }
        q.aguardada.store(nenhuma);
        q.parar.store(true);
    } // the workers are joined here
    if (resultado != ResultadoExecucao::concluida) return resultado;

    // The best of the bests: the trial the monitor was told was kept last.
    const Trabalhador* melhor = nullptr;
    for (const auto& t : trabalhadores) {
        if (t->melhor.tentativa == nenhuma) continue;
        if (melhor == nullptr ||
            antes(t->melhor.postos, t->melhor.maiorCarga, t->melhor.tentativa, melhor->melhor))
            melhor = t.get();
    }
    if (melhor == nullptr) return ResultadoExecucao::linhaInvalida; // every trial is complete
    execucao.indiceMelhor = 0;
    execucao.sequencias[0] = melhor->sequencias[static_cast<std::size_t>(melhor->indiceMelhor)];
    execucao.numeroPostos = static_cast<std::uint8_t>(melhor->melhor.postos);
    execucao.maiorCargaMelhor = melhor->melhor.maiorCarga;
    return ResultadoExecucao::concluida;
}

} // namespace korventa
