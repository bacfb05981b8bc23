#include "balanceamento/exato/balancear_exato.hpp"

#include "balanceamento/cargas_inteiras.hpp"
#include "balanceamento/exato/busca.hpp"
#include "balanceamento/exato/melhora_janelas.hpp"
#include "balanceamento/limite_inferior.hpp"
#include "balanceamento/limite_tipos.hpp"
#include "balanceamento/postos_sat.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace korventa {

// The exact search's own bound of the groups: blocks of a pair of small groups (a few
// dozen operations) are searched too, with this many of their steps for each station the
// round gives the searches.
constexpr int maxBlocoProva = 64;
constexpr std::uint64_t passosPorNo = 256;
// The budget of a round stops doubling here, some hours of search, so that rounds that only
// wait for the solver's threads never overflow it.
constexpr std::uint64_t maxOrcamento = std::uint64_t{1} << 40;

ResultadoExato balancearExato(const LinhaMontagem& linha, ExecucaoBalanceamento& execucao,
                              Parada& monitor) {
    ResultadoExato r;
    const int n = linha.numOperacoes;
    for (int op = 1; op <= n; ++op)
        if (linha.operacoes[op].zona == 255) return r; // the heuristic's empty station
    CargasInteiras cargas;
    if (n > maxOperacoes || !converterCargas(execucao, n, cargas)) return r;
    if (execucao.numeroPostos < 1 || execucao.numeroPostos > std::max(n, 1)) return r;

    r.postos = execucao.numeroPostos;
    r.limiteInferior = n == 0 ? 1 : calcularLimiteInferior(linha, execucao, cargas).valor;
    r.estado = EstadoExato::provado;
    if (r.postos <= r.limiteInferior) {
        r.limiteInferior = r.postos;
        return r;
    }

    // On a line of several kinds of station (class and zone), first the heuristic's
    // stations shortened by moves, groups placed anew and windows, for a low first count:
    // there the heuristic leaves most room. On a line of one kind the search from the heuristic's
    // stations does better alone.
    std::array<std::unique_ptr<Busca>, 2> buscas = {
        std::make_unique<Busca>(linha, execucao, cargas, false, monitor),
        std::make_unique<Busca>(linha, execucao, cargas, true, monitor)};
    std::unique_ptr<MelhoraJanelas> janelas;
    if (buscas[0]->variosTipos()) {
        janelas = std::make_unique<MelhoraJanelas>(linha, execucao, monitor);
        if (melhorarPorJanelas(*janelas, cargas, r.limiteInferior, monitor)) {
            r.postos = execucao.numeroPostos;
            r.melhorou = true;
            if (r.postos <= r.limiteInferior) {
                r.limiteInferior = r.postos;
                return r;
            }
        }
    }

    // From both ends of the line in turn, each with a budget of stations that doubles
    // every round: one direction is often far easier than the other, and the rounds cost
    // at most a few times what the easier one needs. A search that stops for its budget
    // resumes on the next round from what it remembers.
    Busca* achada = nullptr;
    bool provado = false;
    bool parou = false;
    std::array<bool, 2> encerrada{};
    // On a line of several kinds, a satisfiability solver on a thread of its own, in one
    // call, looks for the bound's count itself (the proof), with the shares rounded up.
    // Where those leave no room, the same count is taken with the shares rounded down,
    // whose "impossible" raises the bound by one; then, or where what that finds fails
    // the rules, the next count, while that is fewer than the best. Another, on a third
    // thread, with the shares rounded up, looks for one station fewer than the best (the
    // improvement) while that is above the proof's count, and until it finds no room: on
    // the long lines of several kinds measured, it found in a few minutes stations that
    // the searches did not find in an hour. Where one fewer than the best is the proof's
    // count, still rounded up, the improvement takes that count rounded down, so that one
    // thread looks for the stations while the other looks for the proof; should the proof
    // find no room, the improvement's search goes on as the proof. Both are taken, or
    // given up for a new best or bound, after each round, while the searches go on.
    struct ConsultaSat {
        ConsultaSat(int a, bool r = false) : alvo(a), relaxada(r) {}
        int alvo;
        bool relaxada;
        std::unique_ptr<PostosSatParalelo> sat;
    };
    ConsultaSat prova{r.limiteInferior};
    std::unique_ptr<PostosSatParalelo> melhora;
    bool comSat = janelas != nullptr;
    bool comMelhora = comSat;
    // There too, after each round, the fewest stations of the groups of kinds and of their
    // pairs on their own are searched on, with larger blocks than the first bound takes
    // and as many steps as the round gave the searches stations, times passosPorNo: a
    // pair that needs more than its two groups apart raises the bound.
    LimiteTipos tiposDoLimite;
    std::unique_ptr<LimiteGrupos> grupos;
    if (janelas != nullptr) {
        tiposDoLimite.prepararDaLinha(linha, execucao, cargas);
        grupos = std::make_unique<LimiteGrupos>(tiposDoLimite, maxBlocoProva);
    }
    // And on a thread of its own, each block of one or two groups (the smallest first)
    // that the searches of the groups have not settled is taken alone by the solver with
    // its shares rounded down, at the most proven of it: while that has no room, the block
    // needs one station more, and the next count is taken; once it finds stations, the
    // next block. On the largest group of a 70-operation line, a class that fills its
    // stations closely, the solver proved in about a minute the station more that the
    // group's own search had not shown.
    std::unique_ptr<PostosSatParalelo> bloco;
    LimiteGrupos::Aberto blocoAlvo;
    bool comAlvo = false; // otherwise the next block is chosen
    std::vector<std::pair<int, int>> blocosFeitos;
    bool comBlocos = grupos != nullptr;
    auto tomarBloco = [&] {
        if (!bloco || !bloco->saida()) return;
        const PostosSat::Saida saida = *bloco->saida();
        bloco.reset();
        if (saida == PostosSat::Saida::impossivel) {
            grupos->provar(blocoAlvo.g, blocoAlvo.h, ++blocoAlvo.postos);
            return;
        }
        if (saida == PostosSat::Saida::achou)
            blocosFeitos.emplace_back(blocoAlvo.g, blocoAlvo.h);
        else
            comBlocos = false; // it failed
        comAlvo = false;
    };
    auto proximoBloco = [&] {
        if (bloco || !comBlocos) return;
        if (!comAlvo) {
            const std::vector<LimiteGrupos::Aberto> abertos = grupos->abertos();
            const auto a = std::find_if(abertos.begin(), abertos.end(), [&](const auto& b) {
                return std::find(blocosFeitos.begin(), blocosFeitos.end(), std::pair{b.g, b.h}) ==
                       blocosFeitos.end();
            });
            if (a == abertos.end()) {
                comBlocos = false;
                return;
            }
            blocoAlvo = *a;
            comAlvo = true;
        }
        bloco = std::make_unique<PostosSatParalelo>(
            problemaDoBloco(tiposDoLimite, grupos->operacoes(blocoAlvo.g, blocoAlvo.h), cargas),
            blocoAlvo.postos, true);
    };
    auto aprofundar = [&](std::uint64_t orcamento) {
        bool parado = false;
        const std::uint64_t passos =
            std::min(orcamento, std::numeric_limits<std::uint64_t>::max() / passosPorNo) *
            passosPorNo;
        const int limite = grupos->calcular(passos, [&] {
            parado = parado || monitor.parar();
            return parado;
        });
        if (parado) parou = true;
        // What each group needs in any assignment bounds what is left of it at every node.
        for (auto& b : buscas) b->definirMinimos(tiposDoLimite, *grupos);
        if (limite > r.limiteInferior) {
            r.limiteInferior = std::min(limite, r.postos);
            if (prova.alvo < r.limiteInferior) prova = {r.limiteInferior};
        }
    };
    // A count the solver proves has no room raises the bound when its shares are exact.
    auto semLugar = [&](const PostosSat& sat, int alvo) {
        if (sat.exata() && alvo + 1 > r.limiteInferior) {
            r.limiteInferior = alvo + 1;
            r.porSat = true;
        }
    };
    // The stations found, when the rules take them.
    auto aceitar = [&](const PostosSat& sat) {
        const bool aceitos = janelas->aceitar(sat.postos());
        if (aceitos) {
            r.postos = janelas->postos();
            r.melhorou = true;
            r.porSat = true;
            achada = nullptr; // the run's best sequence has them already
        }
        return aceitos;
    };
    // An improvement that has ended with one station fewer than the best: its stations
    // taken, or its "no room" counted; no more are looked for when it leaves none for
    // fewer or failed.
    auto tomarMelhora = [&] {
        if (!melhora || melhora->postos() >= r.postos) return;
        const auto saida = melhora->saida();
        if (!saida) return;
        const PostosSat& sat = melhora->sat();
        if (*saida == PostosSat::Saida::achou) {
            comMelhora = aceitar(sat) && comMelhora;
        } else if (*saida == PostosSat::Saida::impossivel) {
            semLugar(sat, melhora->postos());
            // Rounded shares that leave no room for this count leave none for fewer.
            comMelhora = sat.exata() && comMelhora;
        } else if (*saida == PostosSat::Saida::parou) {
            comMelhora = false; // it failed
        }
        melhora.reset();
    };
    // A proof that has ended: its stations taken, or its count raised or taken with the
    // shares rounded down; no more are looked for when it found stations it could not
    // prove fewer than the best, or failed.
    auto tomarProva = [&] {
        if (!prova.sat) return;
        const auto saida = prova.sat->saida();
        if (!saida) return;
        const PostosSat& sat = prova.sat->sat();
        switch (*saida) {
        case PostosSat::Saida::achou:
            if (aceitar(sat) || !prova.relaxada) {
                // Every count below it is beyond the solver or proven impossible.
                comSat = false;
                prova.sat.reset();
            } else {
                prova = {prova.alvo + 1};
            }
            break;
        case PostosSat::Saida::impossivel:
            semLugar(sat, prova.alvo);
            if (sat.exata()) {
                prova = {prova.alvo + 1};
            } else {
                prova = {prova.alvo, true};
                if (melhora && melhora->relaxada() && melhora->postos() == prova.alvo)
                    prova.sat = std::move(melhora);
            }
            break;
        default: // it failed
            comSat = false;
            prova.sat.reset();
            break;
        }
        comSat = comSat && prova.alvo < r.postos;
    };
    for (std::uint64_t orcamento = 1u << 12; !provado && !parou;
         orcamento = std::min(orcamento * 2, maxOrcamento)) {
        for (auto& b : buscas) {
            if (encerrada[b->reverso() ? 1 : 0]) continue;
            // A quick look along the first choices, then the whole search.
            for (int desvios = 0; desvios <= 2 && r.postos - 1 >= r.limiteInferior;) {
                const Desfecho d = b->procurar(r.postos - 1, b->nos() + orcamento / 16, desvios);
                if (d == Desfecho::achou) {
                    r.postos = static_cast<int>(b->solucao().size());
                    achada = b.get();
                    continue;
                }
                if (b->interrompida()) break;
                ++desvios;
            }
            if (b->interrompida()) {
                parou = true;
                break;
            }
            const std::uint64_t limite = b->nos() + orcamento;
            while (r.postos - 1 >= r.limiteInferior) {
                const Desfecho d = b->procurar(r.postos - 1, limite);
                if (d == Desfecho::achou) {
                    r.postos = static_cast<int>(b->solucao().size());
                    achada = b.get();
                    continue;
                }
                // A search that ran out having left a load undecided proves nothing: that
                // direction is given up, and the other goes on.
                if (d == Desfecho::esgotou) {
                    if (b->incerto())
                        encerrada[b->reverso() ? 1 : 0] = true;
                    else
                        provado = true;
                }
                if (b->interrompida()) parou = true;
                break;
            }
            if (r.postos <= r.limiteInferior) provado = true;
            if (provado || parou) {
                r.reverso = b->reverso();
                break;
            }
        }
        if (grupos && !provado && !parou) {
            tomarBloco();
            aprofundar(orcamento);
            provado = r.postos <= r.limiteInferior;
            if (!provado) proximoBloco();
        }
        if (comSat && !provado && !parou) {
            // The improvement and the proof taken when they have ended; the improvement
            // given up when the best has come down to it or the proof's count up, the
            // proof when the bound has passed its count.
            tomarMelhora();
            tomarProva();
            if (prova.alvo < r.limiteInferior) prova = {r.limiteInferior};
            // What the improvement looks for: one fewer than the best, rounded down where
            // that is the proof's count still rounded up.
            const int menos = r.postos - 1;
            const bool relaxar = menos == prova.alvo && !prova.relaxada;
            const bool util = menos > prova.alvo || relaxar;
            if (melhora && (!util || melhora->postos() != menos || melhora->relaxada() != relaxar))
                melhora.reset();
            provado = r.postos <= r.limiteInferior;
            // The improvement is told the stations that the groups, the classes and the pairs
            // of groups need in any assignment, counts the solver cannot see for itself; the
            // proof is not (with them it reached the bound later on the lines measured).
            if (!melhora && comMelhora && !provado && util)
                melhora = std::make_unique<PostosSatParalelo>(
                    linha, execucao, cargas, menos, relaxar,
                    relaxar ? std::vector<MinimoTipos>{} : grupos->minimos());
            comSat = comSat && prova.alvo < r.postos;
            if (comSat && !provado && !prova.sat)
                prova.sat = std::make_unique<PostosSatParalelo>(linha, execucao, cargas, prova.alvo,
                                                                prova.relaxada);
            if (!comSat) {
                melhora.reset();
                prova.sat.reset();
            }
        }
        if (encerrada[0] && encerrada[1]) {
            // Nothing left for this thread but to wait for the solver's.
            if ((!comSat && !bloco) || monitor.parar())
                parou = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // An improvement or a proof that ended while the last round went on still counts.
    if (!provado) {
        tomarMelhora();
        tomarProva();
        provado = r.postos <= r.limiteInferior;
    }
    melhora.reset();
    prova.sat.reset();
    bloco.reset();
    r.nos = buscas[0]->nos() + buscas[1]->nos();
    if (achada != nullptr) {
        gravarPostos(postosDaBusca(*achada), execucao);
        r.melhorou = true;
    }
    if (provado) {
        r.limiteInferior = r.postos;
    } else {
        r.estado = EstadoExato::interrompido;
    }
    return r;
}

} // namespace korventa
