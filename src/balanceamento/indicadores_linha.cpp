#include "balanceamento/indicadores_linha.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace korventa {

IndicadoresLinha calcularIndicadores(const LinhaMontagem& linha,
                                     const ResultadoBalanceamento& resultado) {
    IndicadoresLinha r;
    IndicadoresPosto atual;
    bool aberto = false;
    for (int j = 1; j <= linha.numOperacoes; ++j) {
        const LinhaResultado& l = resultado.linhas[static_cast<std::size_t>(j)];
        const Operacao& op = linha.operacoes[l.operacao];
        if (!aberto) {
            atual = IndicadoresPosto{};
            atual.posto = l.posto;
            atual.zona = op.zona;
            aberto = true;
        }
        atual.tempoPosto += op.tempo;
        if (l.operadores == 0) continue; // not the station's last row
        atual.operadores = l.operadores;
        atual.cargaOperador = atual.tempoPosto / Real48::deInteiro(l.operadores);
        r.operadores += l.operadores;
        r.postos.push_back(atual);
        aberto = false;
    }
    if (r.postos.empty()) return r;

    const Real48 disponivel = Real48::deInteiro(r.operadores) * resultado.tempoCiclo;
    if (!disponivel.zero()) {
        const Real48 cem = Real48::deInteiro(100);
        r.eficiencia = resultado.conteudoTrabalho * cem / disponivel;
        r.atrasoBalanceamento = (disponivel - resultado.conteudoTrabalho) * cem / disponivel;
    }
    Real48 maior;
    for (const IndicadoresPosto& p : r.postos) maior = std::max(maior, p.cargaOperador);
    double soma = 0;
    for (const IndicadoresPosto& p : r.postos) {
        const double d = (maior - p.cargaOperador).paraDouble();
        soma += d * d;
    }
    // The root is taken in double; its decimal text, to more places than any output
    // shows, is read back as the Real48 that every output writes.
    char texto[48];
    const auto fim =
        std::to_chars(texto, texto + sizeof texto, std::sqrt(soma), std::chars_format::fixed, 9);
    Real48::deTexto(std::string_view(texto, static_cast<std::size_t>(fim.ptr - texto)),
                    r.indiceSuavidade);
    return r;
}

} // namespace korventa
