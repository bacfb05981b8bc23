// Line verification: whether the line in memory is consistent, and when it is not, which
// operation and item the user must correct.
//
// Two stages: the item checks of every operation, then, only when they pass, the analysis
// of the precedence graph (every operation reachable from operations without
// predecessors; no precedence implied by another of the same operation). The checks are
// plain functions over the line and answer what is wrong; verificarLinha shows the answer
// on screen 3 for the line editor.
#pragma once

#include "linha/edicao_linha.hpp"
#include "linha/registros.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace korventa {

enum class Achado {
    nenhum,                   // the line is consistent
    itemInconsistente,        // an item check failed (message 19)
    semPrecedenciaSatisfeita, // an operation cannot be reached (message 2 and a list)
    operacaoImplicita,        // a precedence implied by another one (message 3 and a text)
};

struct ResultadoVerificacao {
    Achado achado = Achado::nenhum;
    int operacao = 0;  // the operation in error, 0 when none
    int item = 0;      // itemInconsistente: the check that failed, 1..8
    std::string texto; // the message the user sees, at most 74 characters
};

// The item checks of operations 1..ultimaOperacaoUsada, in order; numOperacoes becomes
// the last operation that passed them all.
ResultadoVerificacao verificarItens(LinhaMontagem& linha, const TabelaValidade& v);

// The work block of the precedence analysis: a byte per pair of operations and a byte
// per operation. It is 256 wide so that any byte a predecessor entry holds is a place in
// it; only rows and columns 1..numOperacoes are used.
struct MatrizPrecedencias {
    static constexpr int lado = 256;
    std::vector<std::uint8_t> matriz = std::vector<std::uint8_t>(lado * lado, 0);
    std::vector<std::uint8_t> satisfeita = std::vector<std::uint8_t>(lado, 0);
    std::uint8_t& operator()(int i, int j) {
        return matriz[static_cast<std::size_t>(i * lado + j)];
    }
};

// Every operation is reached from operations without predecessors, and no predecessor
// number lies beyond the line. False with the finding filled in otherwise.
bool checarSatisfacao(const LinhaMontagem& linha, MatrizPrecedencias& m, ResultadoVerificacao& r);
// No predecessor of an operation comes before another of its predecessors. False with the
// first such finding otherwise.
bool checarImplicitas(const LinhaMontagem& linha, MatrizPrecedencias& m, ResultadoVerificacao& r);
// Both, the second only when the first passes. Expects lines whose item checks passed.
ResultadoVerificacao verificarPrecedencias(const LinhaMontagem& linha);

// The whole verification without the screen: the items, then the precedences. The
// answer's texto is message 20 when the line is consistent.
ResultadoVerificacao analisarLinha(LinhaMontagem& linha, const TabelaValidade& v);

// The field of screen 3 where the finding is corrected (on the page of its operation),
// 0 for a consistent line.
int campoVerificacao(const ResultadoVerificacao& r);

} // namespace korventa
