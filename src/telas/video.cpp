#include "telas/video.hpp"

#include <algorithm>
#include <array>

namespace korventa {

using plataforma::Celula;
using plataforma::colunasTela;
using plataforma::linhasTela;

Celula lerCelula(const Tela& t, int coluna, int linha) {
    if (!naTela(coluna, linha)) return Celula{' ', 0};
    return celula(t, coluna, linha);
}

void gravarCelula(Tela& t, int coluna, int linha, Celula c) {
    if (naTela(coluna, linha)) celula(t, coluna, linha) = c;
}

void esperarVideo(ContextoTelas& s) {
    if (s.cores[TabelaCores::esperaVideo] == 1) s.plataforma.esperarRetraco();
}

void copiarLinhaParaVideo(ContextoTelas& s, int linha, int coluna1, int coluna2) {
    if (linha < 1 || linha > linhasTela) return;
    coluna1 = std::max(coluna1, 1);
    coluna2 = std::min(coluna2, colunasTela);
    if (coluna1 > coluna2) return;
    const Celula* inicio = &celula(s.telas.telaEspelho, coluna1, linha);
    s.plataforma.escreverCelulas(coluna1, linha,
                                 {inicio, static_cast<std::size_t>(coluna2 - coluna1 + 1)});
}

void mostrarLinha(ContextoTelas& s, int linha, int coluna1, int coluna2) {
    esperarVideo(s);
    copiarLinhaParaVideo(s, linha, coluna1, coluna2);
}

void mostrarRetangulo(ContextoTelas& s, int topo, int esquerda, int base, int direita) {
    for (int l = topo; l <= base; ++l) mostrarLinha(s, l, esquerda, direita);
}

void mostrarEspelho(ContextoTelas& s) {
    for (int primeira = 1; primeira <= linhasTela; primeira += 3) {
        esperarVideo(s);
        const int ultima = primeira == linhasTela ? primeira : primeira + 2;
        for (int l = primeira; l <= ultima; ++l) copiarLinhaParaVideo(s, l, 1, colunasTela);
    }
}

CelulasCampo celulasCampo(const Campo& c) {
    CelulasCampo r;
    r.coluna = c.coluna;
    r.linha = c.linha;
    if (naTela(c.coluna, c.linha))
        r.comprimento = std::min<int>(c.comprimento, colunasTela + 1 - c.coluna);
    return r;
}

const Campo* campoAtual(const EstadoTelas& t, int n) {
    if (n < 1 || n > t.tabelaCampos.quantidade) return nullptr;
    return &t.tabelaCampos.campos[n];
}

void atributoVideo(ContextoTelas& s, int linha, int coluna1, int coluna2, std::uint8_t atributo) {
    if (linha < 1 || linha > linhasTela) return;
    coluna1 = std::max(coluna1, 1);
    coluna2 = std::min(coluna2, colunasTela);
    if (coluna1 > coluna2) return;
    std::array<Celula, colunasTela> linhaVideo;
    const int n = coluna2 - coluna1 + 1;
    for (int i = 0; i < n; ++i) {
        linhaVideo[static_cast<std::size_t>(i)] =
            Celula{s.plataforma.lerCelula(coluna1 + i, linha).caractere, atributo};
    }
    s.plataforma.escreverCelulas(coluna1, linha, {linhaVideo.data(), static_cast<std::size_t>(n)});
}

} // namespace korventa
