#include "plataforma/temporarios.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace korventa::plataforma::temporarios {

namespace {

// A signal handler reaches the saves in progress only through process-wide state; this
// table is that state. A slot's path is written before the slot is marked in use, and
// read only while it is.
constexpr std::size_t maximoVagas = 64;
constexpr std::size_t maximoCaminho = 4096;

struct Vaga {
    std::atomic<int> estado{0}; // 0 free, 1 being filled, 2 a temporary to remove
    char caminho[maximoCaminho]{};
};

struct Tabela {
    std::array<Vaga, maximoVagas> vagas;
    std::atomic<bool> sinaisTomados{false};
};
Tabela tabela;

constexpr std::array<int, 4> sinaisFim = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void aoTerminar(int sinal) {
    const int erroSalvo = errno;
    apagar();
    ::signal(sinal, SIG_DFL);
    ::raise(sinal); // delivered when the handler returns: the process ends by the signal
    errno = erroSalvo;
}

void aoSair() {
    apagar();
}

// Takes the ending signals that nobody has taken: a handler already there (the terminal
// backend's, which removes the temporaries itself) and an ignored signal are left alone.
void tomarSinais() {
    if (tabela.sinaisTomados.exchange(true)) return;
    std::atexit(aoSair);
    for (int s : sinaisFim) {
        struct sigaction atual {};
        if (::sigaction(s, nullptr, &atual) != 0) continue;
        if ((atual.sa_flags & SA_SIGINFO) || atual.sa_handler != SIG_DFL) continue;
        struct sigaction a {};
        a.sa_handler = aoTerminar;
        a.sa_flags = SA_RESTART;
        sigemptyset(&a.sa_mask);
        ::sigaction(s, &a, nullptr);
    }
}

} // namespace

int anotar(const std::string& caminho) {
    if (caminho.size() >= maximoCaminho) return -1;
    tomarSinais();
    for (std::size_t i = 0; i < maximoVagas; ++i) {
        Vaga& v = tabela.vagas[i];
        int livre = 0;
        if (!v.estado.compare_exchange_strong(livre, 1)) continue;
        std::memcpy(v.caminho, caminho.c_str(), caminho.size() + 1);
        v.estado.store(2, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void esquecer(int vaga) {
    if (vaga < 0 || static_cast<std::size_t>(vaga) >= maximoVagas) return;
    tabela.vagas[static_cast<std::size_t>(vaga)].estado.store(0, std::memory_order_release);
}

void apagar() {
    for (Vaga& v : tabela.vagas) {
        int cheia = 2;
        // Taken once: a second signal, or the exit after one, finds nothing to remove.
        if (v.estado.compare_exchange_strong(cheia, 1, std::memory_order_acquire)) {
            ::unlink(v.caminho);
        }
    }
}

} // namespace korventa::plataforma::temporarios
