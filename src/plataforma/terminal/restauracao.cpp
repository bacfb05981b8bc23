#include "plataforma/terminal/restauracao.hpp"

#include "plataforma/temporarios.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace korventa::plataforma::restauracao {

namespace {

// A signal handler has no other way to reach the terminal than process-wide state; this
// is the one piece of it in the terminal backend, set by tomar and cleared by encerrar.
constexpr int maiorSinal = 65;

struct Estado {
    Terminal terminal;
    std::array<struct sigaction, maiorSinal> anteriores{}; // the handlers ours replaced
    std::atomic<bool> tomado{false};                       // raw mode is on
    std::atomic<bool> instalado{false};                    // the handlers are in place
    std::atomic<bool> suspenso{false}; // given back for a stop, to be taken again
};
Estado estado;

constexpr std::array<int, 4> sinaisFim = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array<int, 5> sinaisFalha = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::array<int, 3> sinaisOutros = {SIGTSTP, SIGCONT, SIGWINCH};

void escreverTudo(int fd, std::string_view s) {
    while (!s.empty()) {
        const ssize_t n = ::write(fd, s.data(), s.size());
        if (n > 0) {
            s.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return; // the terminal is gone; nothing more to do for it
        }
    }
}

void avisar() {
    const int fd = estado.terminal.aviso;
    if (fd < 0) return;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &c, 1); // a full pipe has its wake-up
}

void retomar() {
    if (estado.tomado.exchange(true)) return;
    ::tcsetattr(estado.terminal.entrada, TCSANOW, &estado.terminal.bruto);
    escreverTudo(estado.terminal.saida, estado.terminal.preparo);
}

using Rotina = void (*)(int, siginfo_t*, void*);

void instalar(int sinal, Rotina rotina, struct sigaction* anterior) {
    struct sigaction a {};
    a.sa_sigaction = rotina;
    a.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&a.sa_mask);
    ::sigaction(sinal, &a, anterior);
}

// Installs ours, remembering the one it replaces; a signal the program was started
// ignoring (nohup, a shell without job control) stays ignored.
void substituir(int sinal, Rotina rotina, bool respeitarIgnorado) {
    struct sigaction& anterior = estado.anteriores[sinal];
    instalar(sinal, rotina, &anterior);
    const bool ignorado = !(anterior.sa_flags & SA_SIGINFO) && anterior.sa_handler == SIG_IGN;
    if (respeitarIgnorado && ignorado) ::sigaction(sinal, &anterior, nullptr);
}

void aoTerminar(int sinal, siginfo_t*, void*) {
    const int erroSalvo = errno;
    temporarios::apagar();
    devolver();
    ::signal(sinal, SIG_DFL);
    ::raise(sinal); // delivered when the handler returns: the process ends by the signal
    errno = erroSalvo;
}

void aoFalhar(int sinal, siginfo_t* info, void*) {
    temporarios::apagar();
    devolver();
    ::sigaction(sinal, &estado.anteriores[sinal], nullptr);
    // A fault of an instruction happens again on return, now to the handler that was there
    // before; a signal that was sent is sent again.
    const bool daInstrucao = sinal != SIGABRT && info != nullptr && info->si_code > 0;
    if (!daInstrucao) ::raise(sinal);
}

void aoSuspender(int, siginfo_t*, void*) {
    const int erroSalvo = errno;
    estado.suspenso = estado.tomado.load();
    devolver();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &s, nullptr);
    ::raise(SIGTSTP); // stops here until SIGCONT
    instalar(SIGTSTP, aoSuspender, nullptr);
    // An orphaned process group (a program started as a session of its own, the command of
    // a tmux pane) is not stopped: the terminal is taken again at once.
    if (estado.suspenso.exchange(false)) {
        retomar();
        avisar();
    }
    errno = erroSalvo;
}

void aoContinuar(int, siginfo_t*, void*) {
    const int erroSalvo = errno;
    if (estado.instalado) {
        if (estado.suspenso.exchange(false)) {
            retomar();
        } else if (estado.tomado) {
            // Stopped without notice (SIGSTOP): the shell may have changed the modes.
            ::tcsetattr(estado.terminal.entrada, TCSANOW, &estado.terminal.bruto);
        }
        avisar();
    }
    errno = erroSalvo;
}

void aoRedimensionar(int, siginfo_t*, void*) {
    const int erroSalvo = errno;
    avisar();
    errno = erroSalvo;
}

void aoSair() {
    temporarios::apagar();
    devolver();
}

} // namespace

void tomar(const Terminal& t) {
    estado.terminal = t;
    static const bool registrado = std::atexit(aoSair) == 0;
    (void)registrado;
    for (int s : sinaisFim) substituir(s, aoTerminar, true);
    for (int s : sinaisFalha) substituir(s, aoFalhar, false);
    substituir(SIGTSTP, aoSuspender, true);
    substituir(SIGCONT, aoContinuar, false);
    substituir(SIGWINCH, aoRedimensionar, false);
    estado.instalado = true;
    retomar();
}

void devolver() {
    if (!estado.tomado.exchange(false)) return;
    escreverTudo(estado.terminal.saida, estado.terminal.desfazer);
    // Keys typed but never read are dropped, not left for the shell.
    ::tcsetattr(estado.terminal.entrada, TCSAFLUSH, &estado.terminal.original);
}

void encerrar() {
    devolver();
    if (!estado.instalado.exchange(false)) return;
    for (int s : sinaisFim) ::sigaction(s, &estado.anteriores[s], nullptr);
    for (int s : sinaisFalha) ::sigaction(s, &estado.anteriores[s], nullptr);
    for (int s : sinaisOutros) ::sigaction(s, &estado.anteriores[s], nullptr);
    estado.terminal.aviso = -1;
}

} // namespace korventa::plataforma::restauracao
