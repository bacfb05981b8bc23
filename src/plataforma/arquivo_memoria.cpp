#include "plataforma/arquivo_memoria.hpp"

#include <sys/mman.h>
#include <unistd.h>

namespace korventa::plataforma {

ArquivoMemoria::ArquivoMemoria() : fd_(::memfd_create("korventa", MFD_CLOEXEC)) {}

ArquivoMemoria::~ArquivoMemoria() {
    if (fd_ >= 0) ::close(fd_);
}

std::string ArquivoMemoria::nome() const {
    return "/proc/self/fd/" + std::to_string(fd_);
}

bool ArquivoMemoria::ler(std::vector<std::uint8_t>& bytes) const {
    const off_t tamanho = ::lseek(fd_, 0, SEEK_END);
    if (tamanho < 0) return false;
    bytes.resize(static_cast<std::size_t>(tamanho));
    std::size_t lidos = 0;
    while (lidos < bytes.size()) {
        const ssize_t n =
            ::pread(fd_, bytes.data() + lidos, bytes.size() - lidos, static_cast<off_t>(lidos));
        if (n <= 0) return false;
        lidos += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace korventa::plataforma
