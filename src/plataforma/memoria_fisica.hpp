// The machine's physical memory, for the budgets of the batch searches. In the header, as
// the deadline is, so that the balancing's computations use it without the platform's
// library.
#pragma once

#include <unistd.h>

#include <cstdint>

namespace korventa::plataforma {

// The physical memory in bytes; 0 when the machine does not say.
inline std::uint64_t memoriaFisica() {
    const long paginas = ::sysconf(_SC_PHYS_PAGES);
    const long tamanho = ::sysconf(_SC_PAGE_SIZE);
    if (paginas <= 0 || tamanho <= 0) return 0;
    return static_cast<std::uint64_t>(paginas) * static_cast<std::uint64_t>(tamanho);
}

} // namespace korventa::plataforma
