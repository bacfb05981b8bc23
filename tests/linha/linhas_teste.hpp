// Small lines for the tests: operations with every item entered, built from their
// predecessors.
#pragma once

#include "linha/edicao_linha.hpp"
#include "linha/registros.hpp"

#include <initializer_list>
#include <memory>
#include <vector>

namespace korventa::teste {

inline Real48 tempo(const char* t) {
    Real48 r;
    Real48::deTexto(t, r);
    return r;
}

// A consistent operation apart from what the test changes.
inline Operacao operacao(std::initializer_list<int> precedencias = {}) {
    Operacao op;
    op.descricao = TextoCurto<35>("MONTAR");
    op.codigoCargo = 100;
    op.classe = TextoCurto<2>("P");
    op.zona = 1;
    op.referencia = 1;
    op.tempo = tempo("0.5");
    for (int p : precedencias) {
        op.precedencias[static_cast<std::size_t>(++op.numPrecedencias)] =
            static_cast<std::uint8_t>(p);
    }
    return op;
}

// A line and its validity table: every item of operations 1..n entered.
struct LinhaTeste {
    std::unique_ptr<LinhaMontagem> linha = std::make_unique<LinhaMontagem>();
    std::unique_ptr<TabelaValidade> validade = std::make_unique<TabelaValidade>();

    explicit LinhaTeste(int n) {
        for (int i = 1; i <= n; ++i) op(i) = operacao();
        linha->numOperacoes = static_cast<std::uint8_t>(n);
        preencherValidade(*validade, n);
    }
    // Operation i lists `p` (in that order).
    LinhaTeste& lista(int i, std::initializer_list<int> p) {
        const Operacao base = op(i);
        op(i) = operacao(p);
        op(i).descricao = base.descricao;
        return *this;
    }
    Operacao& op(int i) { return linha->operacoes[static_cast<std::size_t>(i)]; }
    ItensValidos& v(int i) { return (*validade)[static_cast<std::size_t>(i)]; }
    std::vector<int> precedencias(int i) {
        std::vector<int> r;
        for (int k = 1; k <= op(i).numPrecedencias; ++k) {
            r.push_back(op(i).precedencias[static_cast<std::size_t>(k)]);
        }
        return r;
    }
};

} // namespace korventa::teste
