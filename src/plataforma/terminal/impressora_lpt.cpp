#include "plataforma/terminal/impressora_lpt.hpp"

#include "plataforma/plataforma.hpp"

#include <cerrno>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace korventa::plataforma {

ImpressoraLpt::ImpressoraLpt(std::string caminho) : caminho_(std::move(caminho)) {}

ImpressoraLpt::~ImpressoraLpt() {
    fechar();
}

void ImpressoraLpt::fechar() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int ImpressoraLpt::abrir() {
    if (fd_ >= 0) return erro::nenhum;
    struct stat st {};
    // Created only when nothing has the name: a link to a device that is not there must
    // not become a regular file in the device's place.
    const bool existe = ::lstat(caminho_.c_str(), &st) == 0;
    if (!existe && errno != ENOENT) return erro::acessoNegado;
    // Not blocking on open: the line printer driver refuses to open a printer that is off
    // line unless asked this way, and the status is exactly what the program wants to see.
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (!existe) flags |= O_CREAT | O_EXCL;
    const int fd = ::open(caminho_.c_str(), flags, 0666);
    if (fd < 0) return erro::acessoNegado;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return erro::acessoNegado;
    }
    dispositivo_ = S_ISCHR(st.st_mode);
    fifo_ = S_ISFIFO(st.st_mode);
    if (dispositivo_) {
        // Writes wait for the printer, as a port does.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // A serial printer: no translation of any byte on the way.
        struct termios t {};
        if (::tcgetattr(fd, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    fd_ = fd;
    return erro::nenhum;
}

namespace {

// SIGPIPE held back while writing, so that a FIFO whose reader went away answers EPIPE;
// a SIGPIPE raised meanwhile is taken before the mask is given back.
class SemSigpipe {
public:
    SemSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &anterior_);
    }
    ~SemSigpipe() {
        sigset_t pendentes;
        sigpending(&pendentes);
        if (sigismember(&pendentes, SIGPIPE) == 1 && sigismember(&anterior_, SIGPIPE) == 0) {
            const struct timespec zero {};
            sigtimedwait(&pipe_, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &anterior_, nullptr);
    }
    SemSigpipe(const SemSigpipe&) = delete;
    SemSigpipe& operator=(const SemSigpipe&) = delete;

private:
    sigset_t pipe_{};
    sigset_t anterior_{};
};

} // namespace

int ImpressoraLpt::escrever(std::span<const std::uint8_t> bytes) {
    if (const int e = abrir(); e != erro::nenhum) return e;
    const SemSigpipe semSigpipe;
    std::size_t feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + feito, bytes.size() - feito);
        if (n > 0) {
            feito += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd p {
                fd_, POLLOUT, 0
            };
            ::poll(&p, 1, -1);
            continue;
        }
        // Opened again at the next write: the device may come back.
        fechar();
        return erro::escrita;
    }
    return erro::nenhum;
}

bool ImpressoraLpt::semLeitor() const {
    struct pollfd p {
        fd_, POLLOUT, 0
    };
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP)) != 0;
}

std::uint8_t ImpressoraLpt::status() {
    struct stat st {};
    if (fd_ < 0 && ::lstat(caminho_.c_str(), &st) != 0 && errno == ENOENT) {
        return impressoraSelecionada; // the file is created at the first write
    }
    if (fd_ >= 0 && fifo_ && semLeitor()) fechar(); // opened again below: a new reader may be there
    if (abrir() != erro::nenhum) return 0;
    if (!dispositivo_) return impressoraSelecionada;
    int status = 0;
    if (::ioctl(fd_, LPGETSTATUS, &status) == 0) return static_cast<std::uint8_t>(status);
    if (errno == ENOTTY || errno == EINVAL) return impressoraSelecionada;
    fechar();
    return 0;
}

} // namespace korventa::plataforma
