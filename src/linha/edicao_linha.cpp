#include "linha/edicao_linha.hpp"

#include <algorithm>
#include <string_view>

namespace korventa {

namespace {

Operacao& slot(LinhaMontagem& l, int i) {
    return l.operacoes[i];
}
ItensValidos& linhaValidade(TabelaValidade& v, int i) {
    return v[static_cast<std::size_t>(i)];
}
int contagem(const Operacao& op) {
    return std::min<int>(op.numPrecedencias, maxPrecedencias);
}

// Entries past the count carry no meaning; they are kept at zero so that what is saved
// holds only what the line says.
void zerarSobras(Operacao& op) {
    for (int k = contagem(op) + 1; k <= maxPrecedencias; ++k) {
        op.precedencias[k] = 0;
    }
}

} // namespace

void preencherValidade(TabelaValidade& v, int numOperacoes) {
    for (int i = 1; i <= maxOperacoes; ++i) {
        ItensValidos& r = linhaValidade(v, i);
        r.item.fill(i <= numOperacoes);
    }
}

void preencherValidadeLida(TabelaValidade& v, const LinhaMontagem& linha) {
    preencherValidade(v, linha.numOperacoes);
    auto preenchido = [](std::string_view t) { return t.find_first_not_of(' ') != t.npos; };
    for (int i = 1; i <= linha.numOperacoes; ++i) {
        const Operacao& op = linha.operacoes[i];
        ItensValidos& r = linhaValidade(v, i);
        r[itemDescricao] = preenchido(op.descricao.vista());
        r[itemClasse] = preenchido(op.classe.vista());
        r[itemPrecedencias] = op.numPrecedencias != 0;
    }
}

int ultimaOperacaoUsada(const TabelaValidade& v) {
    for (int i = maxOperacoes; i >= 1; --i) {
        const ItensValidos& r = v[static_cast<std::size_t>(i)];
        for (int k = 1; k < itemPrecedencias; ++k) {
            if (r[k]) return i;
        }
    }
    return 0;
}

void inserirOperacao(LinhaMontagem& linha, TabelaValidade& v, int posicao) {
    const int n = linha.numOperacoes;
    if (posicao < 1 || posicao > n || n >= maxOperacoes) return;
    for (int i = 1; i <= n; ++i) {
        Operacao& op = slot(linha, i);
        for (int k = 1; k <= contagem(op); ++k) {
            std::uint8_t& p = op.precedencias[k];
            // 255 stays 255: a number that no operation has must not wrap round to 0.
            if (p >= posicao && p < 255) ++p;
        }
    }
    for (int i = n; i >= posicao; --i) linhaValidade(v, i + 1) = linhaValidade(v, i);
    linha.numOperacoes = static_cast<std::uint8_t>(n + 1);
    for (int j = n + 1; j >= posicao + 1; --j) slot(linha, j) = slot(linha, j - 1);
    // The new slot still holds the values of the operation now after it; they count as
    // not entered and show blank until something is typed.
    linhaValidade(v, posicao) = ItensValidos{};
    Operacao& nova = slot(linha, posicao);
    nova.numPrecedencias = 0;
    zerarSobras(nova);
}

void excluirOperacao(LinhaMontagem& linha, TabelaValidade& v, int posicao) {
    const int n = linha.numOperacoes;
    if (posicao < 1 || posicao > n) return;
    for (int i = 1; i <= n; ++i) {
        Operacao& op = slot(linha, i);
        int mantidas = 0;
        for (int k = 1; k <= contagem(op); ++k) {
            const std::uint8_t p = op.precedencias[k];
            if (p == posicao) continue;
            op.precedencias[++mantidas] = static_cast<std::uint8_t>(p > posicao ? p - 1 : p);
        }
        op.numPrecedencias = static_cast<std::uint8_t>(mantidas);
        zerarSobras(op);
    }
    linha.numOperacoes = static_cast<std::uint8_t>(n - 1);
    for (int j = posicao; j <= n - 1; ++j) slot(linha, j) = slot(linha, j + 1);
    for (int j = posicao; j <= n - 1; ++j) linhaValidade(v, j) = linhaValidade(v, j + 1);
    linhaValidade(v, n) = ItensValidos{};
    Operacao& ultima = slot(linha, n);
    ultima.numPrecedencias = 0;
    zerarSobras(ultima);
}

} // namespace korventa
