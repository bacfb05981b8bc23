// What the results views and the printed report show alike, written once for both: the
// summary of a run, the personnel totals and the rows of the stations list, each into
// numbered fields of a page through a small writer that the screen and the report template
// implement. No screen is needed here.
#pragma once

#include "balanceamento/registros.hpp"
#include "nucleo/real48.hpp"

#include <cstdint>
#include <string_view>

namespace korventa {

// Field k of the current page, be it a screen or a report template. A field the page does
// not have takes nothing.
class EscritorCampos {
public:
    virtual void escreverTexto(int campo, std::string_view texto) = 0;
    virtual void escreverNumero(int campo, std::uint8_t valor) = 0;
    virtual void escreverNumero(int campo, std::uint16_t valor) = 0;
    // Fixed point with `decimais` places.
    virtual void escreverNumero(int campo, Real48 valor, int decimais) = 0;
    // Blanks a field that may still show what an earlier page wrote there; a page filled
    // from a fresh template may leave it as it is.
    virtual void limpar(int campo) = 0;

protected:
    ~EscritorCampos() = default;
};

// Fields primeiro..primeiro+6: the volume, the available time, the cycle time, the trials,
// the capacity, the bottleneck time and the number of stations.
void preencherResumo(EscritorCampos& e, int primeiro, const ParametrosBalanceamento& p,
                     const ResultadoBalanceamento& r);

// Fields 1..9: the direct, indirect, NP and absence personnel, the total, the three
// productions per person and the balance loss.
void preencherTotaisPessoal(EscritorCampos& e, const TotaisPessoal& t);

// Row i (1..n, n rows in all) of the stations list into fields f..f+9: the station's number
// where it differs from `postoLembrado`, the station of the row written before it (on any
// page), and always on row 1; the operation, its description and reference; the job
// position, workers, class, idle time, usage and " %" only on the station's last row.
// Fields not written are blanked. Answers whether row i is its station's last.
bool preencherLinhaPostos(EscritorCampos& e, int f, const ResultadoBalanceamento& r, int i, int n,
                          std::uint8_t& postoLembrado);

} // namespace korventa
