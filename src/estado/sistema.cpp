#include "estado/sistema.hpp"

#include "plataforma/plataforma.hpp"

namespace korventa {

Sistema::Sistema(plataforma::Plataforma& p) : ContextoTelas(p) {
    // The job-position slots start empty: code 0, no name (value-initialised above).
}

void obterDataAtual(Sistema& s) {
    const plataforma::Data d = s.plataforma.hoje();
    s.dataAtual.dia = static_cast<std::uint8_t>(d.dia);
    s.dataAtual.mes = static_cast<std::uint8_t>(d.mes);
    s.dataAtual.ano = static_cast<std::uint8_t>(((d.ano % 100) + 100) % 100);
}

} // namespace korventa
