// An anonymous file in memory with a name that a library writing only to named files can
// open; its bytes are read back whole, so that what the library wrote reaches its
// destination through the platform's own saving.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korventa::plataforma {

class ArquivoMemoria {
public:
    ArquivoMemoria();
    ~ArquivoMemoria();
    ArquivoMemoria(const ArquivoMemoria&) = delete;
    ArquivoMemoria& operator=(const ArquivoMemoria&) = delete;

    // False when the system gave no such file.
    bool aberto() const { return fd_ >= 0; }
    // A path that opens this file while it lives.
    std::string nome() const;
    // Every byte written so far; false on a read error.
    bool ler(std::vector<std::uint8_t>& bytes) const;

private:
    int fd_;
};

} // namespace korventa::plataforma
