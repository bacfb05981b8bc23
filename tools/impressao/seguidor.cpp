#include "impressao/seguidor.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korventa::impressao {
namespace {

constexpr char FF = 0x0C;
constexpr int codigoIlegivel = 4;

class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The signals that end the follower, taken as data on a descriptor instead of a handler.
int sinaisDeFim(sigset_t& sinais) {
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGHUP);
    if (pthread_sigmask(SIG_BLOCK, &sinais, nullptr) != 0) return -1;
    return signalfd(-1, &sinais, SFD_CLOEXEC);
}

} // namespace

int seguirFifo(const std::string& caminho, const OpcoesSeguidor& opcoes,
               const std::function<void(std::string)>& trabalho, std::ostream& erros) {
    struct stat st {};
    if (::stat(caminho.c_str(), &st) != 0) {
        if (errno != ENOENT || ::mkfifo(caminho.c_str(), 0660) != 0) {
            erros << caminho << ": nao foi possivel criar o FIFO: " << std::strerror(errno) << "\n";
            return codigoIlegivel;
        }
    } else if (!S_ISFIFO(st.st_mode)) {
        erros << caminho << ": nao e um FIFO (crie-o com mkfifo " << caminho << ")\n";
        return codigoIlegivel;
    }
    // Read and write: the follower is itself a writer, so the FIFO never reads as ended
    // while the program is away, and the program's printer reads ready at once.
    const Descritor fifo(::open(caminho.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (fifo.fd() < 0) {
        erros << caminho << ": " << std::strerror(errno) << "\n";
        return codigoIlegivel;
    }
    sigset_t sinais;
    const Descritor fim(sinaisDeFim(sinais));
    if (fim.fd() < 0) {
        erros << "korventa-impressao: " << std::strerror(errno) << "\n";
        return codigoIlegivel;
    }

    using Relogio = std::chrono::steady_clock;
    std::string pendente;
    Relogio::time_point ultimoByte{};
    const auto entregar = [&](bool tudo) {
        const std::size_t ff = pendente.rfind(FF);
        if (ff == std::string::npos && !tudo) return;
        const std::size_t n = ff == std::string::npos ? pendente.size() : ff + 1;
        std::string job = pendente.substr(0, n);
        pendente.erase(0, n);
        if (!job.empty()) trabalho(std::move(job));
    };
    char bloco[65536];
    for (;;) {
        int espera = -1;
        if (pendente.find(FF) != std::string::npos) {
            const auto passou =
                std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - ultimoByte)
                    .count();
            espera = static_cast<int>(std::max<long long>(0, opcoes.pausaMs - passou));
        }
        struct pollfd p[2] = {{fifo.fd(), POLLIN, 0}, {fim.fd(), POLLIN, 0}};
        const int r = ::poll(p, 2, espera);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            erros << caminho << ": " << std::strerror(errno) << "\n";
            return codigoIlegivel;
        }
        if (r == 0) {
            entregar(false);
            continue;
        }
        if ((p[1].revents & POLLIN) != 0) {
            // What is still in the FIFO belongs to the jobs that ended already.
            for (ssize_t n; (n = ::read(fifo.fd(), bloco, sizeof bloco)) > 0;) {
                pendente.append(bloco, static_cast<std::size_t>(n));
            }
            entregar(false);
            return 0;
        }
        if ((p[0].revents & POLLIN) != 0) {
            const ssize_t n = ::read(fifo.fd(), bloco, sizeof bloco);
            if (n > 0) {
                pendente.append(bloco, static_cast<std::size_t>(n));
                ultimoByte = Relogio::now();
                if (pendente.size() >= opcoes.maximoTrabalho) entregar(true);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                erros << caminho << ": " << std::strerror(errno) << "\n";
                return codigoIlegivel;
            }
        }
    }
}

} // namespace korventa::impressao
