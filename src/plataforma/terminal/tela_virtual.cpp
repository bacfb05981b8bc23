#include "plataforma/terminal/tela_virtual.hpp"

#include "plataforma/cp437.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace korventa::plataforma {

namespace {

// DOS numbers colours blue 1, green 2, red 4; ANSI red 1, green 2, blue 4.
int ansi(int cor) {
    return ((cor & 1) << 2) | (cor & 2) | ((cor & 4) >> 2);
}

int frente(std::uint8_t cores) {
    return cores & 0x0F;
}
int fundo(std::uint8_t cores) {
    return (cores >> 4) & 0x07;
}

void numero(std::string& s, int n) {
    s += std::to_string(n);
}

bool fasePisca(std::uint64_t agora) {
    return (agora / TelaVirtual::fasePiscar) % 2 == 0;
}

int digitos(int n) {
    return n >= 10 ? 2 : 1;
}

// A blank shows only its background; its foreground need not match.
bool mesmaAparencia(char32_t g1, std::uint8_t c1, char32_t g2, std::uint8_t c2) {
    if (g1 != g2) return false;
    return g1 == U' ' ? fundo(c1) == fundo(c2) : c1 == c2;
}

} // namespace

TelaVirtual::TelaVirtual() {
    celulas_.fill(Celula{});
    sujarTudo();
}

void TelaVirtual::sujar(int i) {
    const int l = i / colunasTela, c = i % colunasTela;
    if (sujaDe_[l] > sujaAte_[l]) {
        sujaDe_[l] = sujaAte_[l] = c;
    } else {
        sujaDe_[l] = std::min(sujaDe_[l], c);
        sujaAte_[l] = std::max(sujaAte_[l], c);
    }
    algumaSuja_ = true;
}

void TelaVirtual::sujarTudo() {
    sujaDe_.fill(0);
    sujaAte_.fill(colunasTela - 1);
    algumaSuja_ = true;
}

void TelaVirtual::escrever(int coluna, int linha, std::span<const Celula> celulas) {
    if (linha < 1 || linha > linhasTela) return;
    for (const Celula& nova : celulas) {
        if (coluna > colunasTela) break;
        if (coluna >= 1) {
            const int i = (linha - 1) * colunasTela + (coluna - 1);
            Celula& velha = celulas_[i];
            const bool piscava = velha.atributo & 0x80, pisca = nova.atributo & 0x80;
            // The cursor follows the blinking cell written last, even one that blinked
            // already.
            const int antes = ultimaPiscante_;
            if (pisca) {
                ultimaPiscante_ = i;
            } else if (i == ultimaPiscante_) {
                ultimaPiscante_ = -1;
            }
            if (ultimaPiscante_ != antes) cursorMudou_ = true;
            if (!(velha == nova)) {
                piscantes_ += int(pisca) - int(piscava);
                velha = nova;
                if (!emImagem_) sujar(i);
            }
        }
        ++coluna;
    }
}

Celula TelaVirtual::ler(int coluna, int linha) const {
    if (coluna < 1 || coluna > colunasTela || linha < 1 || linha > linhasTela) return Celula{};
    return celulas_[(linha - 1) * colunasTela + (coluna - 1)];
}

void TelaVirtual::mostrarCursor(bool visivel) {
    if (visivel != cursorVisivel_) cursorMudou_ = true;
    cursorVisivel_ = visivel;
}

void TelaVirtual::posicionarCursor(int coluna, int linha) {
    coluna = std::clamp(coluna, 1, colunasTela);
    linha = std::clamp(linha, 1, linhasTela);
    if (coluna != cursorColuna_ || linha != cursorLinha_) cursorMudou_ = true;
    cursorColuna_ = coluna;
    cursorLinha_ = linha;
}

void TelaVirtual::mostrarImagem(const std::array<char32_t, celulasTela>& glifos) {
    imagem_ = glifos;
    emImagem_ = true;
    sujarTudo();
    cursorMudou_ = true;
}

void TelaVirtual::modoTexto() {
    if (!emImagem_) return;
    emImagem_ = false;
    sujarTudo();
    cursorMudou_ = true;
}

void TelaVirtual::invalidar() {
    limpar_ = true;
    sujarTudo();
}

void TelaVirtual::mostrarLinhas(int linhas) {
    linhas = std::clamp(linhas, 1, linhasTela);
    if (linhas == linhasMostradas_) return;
    linhasMostradas_ = linhas;
    invalidar();
}

bool TelaVirtual::linhaVazia(int linha) const {
    if (linha < 1 || linha > linhasTela) return true;
    for (int c = 0; c < colunasTela; ++c) {
        const int i = (linha - 1) * colunasTela + c;
        const Aparencia a = aparencia(i, true);
        const bool branco = a.glifo == U' ' || a.glifo == U'\u00A0';
        if (!branco || (!emImagem_ && fundo(a.cores) != 0)) return false;
    }
    return true;
}

bool TelaVirtual::pendente(std::uint64_t agora) const {
    if (limpar_ || algumaSuja_ || cursorMudou_) return true;
    return piscantes_ > 0 && !emImagem_ && int(fasePisca(agora)) != faseDesenhada_;
}

std::optional<std::uint64_t> TelaVirtual::proximaMudanca(std::uint64_t agora) const {
    if (piscantes_ == 0 || emImagem_) return std::nullopt;
    return (agora / fasePiscar + 1) * fasePiscar;
}

TelaVirtual::Aparencia TelaVirtual::aparencia(int i, bool visivel) const {
    if (emImagem_) return {imagem_[i], 0x0F};
    const Celula c = celulas_[i];
    const std::uint8_t cores = c.atributo & 0x7F;
    if ((c.atributo & 0x80) && !visivel) return {U' ', cores};
    return {glifoDeCp437(c.caractere), cores};
}

void TelaVirtual::mover(std::string& s, int coluna, int linha) {
    if (termLinha_ == linha && termColuna_ == coluna) return;
    // The shortest of: absolute position, column on the same row, forward on the row.
    std::string cup = "\x1B[";
    if (linha != 1 || coluna != 1) numero(cup, linha);
    if (coluna != 1) {
        cup += ';';
        numero(cup, coluna);
    }
    cup += 'H';
    std::string_view escolha = cup;
    std::string outra;
    if (termLinha_ == linha && termColuna_ != 0) {
        outra = "\x1B[";
        if (coluna > termColuna_) {
            if (coluna - termColuna_ > 1) numero(outra, coluna - termColuna_);
            outra += 'C';
        } else {
            if (coluna != 1) numero(outra, coluna);
            outra += 'G';
        }
        if (outra.size() < escolha.size()) escolha = outra;
    }
    s += escolha;
    termLinha_ = linha;
    termColuna_ = coluna;
}

void TelaVirtual::mudarCores(std::string& s, const Aparencia& a) {
    const bool conhecidas = termCores_ >= 0;
    const std::uint8_t atuais = static_cast<std::uint8_t>(conhecidas ? termCores_ : 0);
    const bool mudaFrente = !conhecidas || (a.glifo != U' ' && frente(a.cores) != frente(atuais));
    const bool mudaFundo = !conhecidas || fundo(a.cores) != fundo(atuais);
    if (!mudaFrente && !mudaFundo) return;
    s += "\x1B[";
    if (mudaFrente) {
        const int f = frente(a.cores);
        numero(s, (f & 8 ? 90 : 30) + ansi(f & 7));
    }
    if (mudaFrente && mudaFundo) s += ';';
    if (mudaFundo) numero(s, 40 + ansi(fundo(a.cores)));
    s += 'm';
    termCores_ = (mudaFrente ? frente(a.cores) : frente(atuais)) | (fundo(a.cores) << 4);
}

void TelaVirtual::desenharLinha(std::string& s, int l, bool visivel) {
    for (int c = sujaDe_[l]; c <= sujaAte_[l]; ++c) {
        const int i = l * colunasTela + c;
        const Aparencia a = aparencia(i, visivel);
        Aparencia& m = mostrado_[i];
        if (m.glifo != 0 && mesmaAparencia(m.glifo, m.cores, a.glifo, a.cores)) continue;
        const int coluna = c + 1, linha = l + 1;
        // A short gap of plain characters in the current colours costs less written again
        // than jumped over.
        const int lacuna = coluna - termColuna_;
        bool reescrever = termLinha_ == linha && termColuna_ != 0 && lacuna > 0 &&
                          lacuna < 3 + digitos(lacuna) && termCores_ >= 0;
        for (int k = 0; reescrever && k < lacuna; ++k) {
            const Aparencia& g = mostrado_[i - lacuna + k];
            reescrever =
                g.glifo != 0 && g.glifo < 0x80 &&
                mesmaAparencia(g.glifo, g.cores, g.glifo, static_cast<std::uint8_t>(termCores_));
        }
        if (reescrever) {
            for (int k = 0; k < lacuna; ++k) {
                s += static_cast<char>(mostrado_[i - lacuna + k].glifo);
            }
            termColuna_ = coluna;
        }
        mover(s, coluna, linha);
        mudarCores(s, a);
        acrescentarUtf8(s, a.glifo);
        m = a;
        // Past the last column the cursor's place depends on the terminal.
        termColuna_ = coluna < colunasTela ? coluna + 1 : 0;
    }
    sujaDe_[l] = colunasTela;
    sujaAte_[l] = -1;
}

int TelaVirtual::celulaDoCursor() {
    if (piscantes_ == 0) return -1;
    if (ultimaPiscante_ < 0 || !(celulas_[ultimaPiscante_].atributo & 0x80)) {
        ultimaPiscante_ = -1;
        for (int i = 0; i < celulasTela; ++i) {
            if (celulas_[i].atributo & 0x80) {
                ultimaPiscante_ = i;
                break;
            }
        }
    }
    return ultimaPiscante_;
}

void TelaVirtual::desenhar(std::string& s, std::uint64_t agora) {
    const bool visivel = fasePisca(agora);
    if (limpar_) {
        s += "\x1B[0m\x1B[2J";
        mostrado_.fill(Aparencia{});
        termCores_ = -1;
        termColuna_ = termLinha_ = 0;
        termCursor_ = -1;
        limpar_ = false;
        sujarTudo();
    }
    if (piscantes_ > 0 && !emImagem_ && int(visivel) != faseDesenhada_) {
        for (int i = 0; i < celulasTela; ++i) {
            if (celulas_[i].atributo & 0x80) sujar(i);
        }
    }
    faseDesenhada_ = int(visivel);

    // Where the terminal's cursor ends up, if shown: never on a row the terminal lacks.
    int alvo = -1;
    if (!emImagem_) {
        alvo = cursorVisivel_ ? (cursorLinha_ - 1) * colunasTela + (cursorColuna_ - 1)
                              : celulaDoCursor();
    }
    if (alvo >= linhasMostradas_ * colunasTela) alvo = -1;
    if (alvo < 0 && termCursor_ != 0) {
        s += "\x1B[?25l";
        termCursor_ = 0;
    }
    if (algumaSuja_) {
        for (int l = 0; l < linhasMostradas_; ++l) {
            if (sujaDe_[l] <= sujaAte_[l]) desenharLinha(s, l, visivel);
        }
        algumaSuja_ = false;
    }
    if (alvo >= 0) {
        mover(s, alvo % colunasTela + 1, alvo / colunasTela + 1);
        if (termCursor_ != 1) {
            s += "\x1B[?25h";
            termCursor_ = 1;
        }
    }
    cursorMudou_ = false;
}

void escreverAvisoTamanho(std::string& s, int colunas, int linhas, int linhasNecessarias) {
    s += "\x1B[0m\x1B[?25l\x1B[2J";
    std::string texto =
        "TERMINAL PEQUENO: AUMENTE PARA 80 x " + std::to_string(linhasNecessarias) + " (ATUAL ";
    texto += std::to_string(colunas) + " x " + std::to_string(linhas) + ")";
    // Folded at blanks to the width; a word longer than the width is cut.
    std::vector<std::string> partes;
    std::string linha;
    std::size_t i = 0;
    const std::size_t largura = static_cast<std::size_t>(std::max(colunas, 1));
    while (i < texto.size()) {
        std::size_t fim = texto.find(' ', i);
        if (fim == std::string::npos) fim = texto.size();
        std::string palavra = texto.substr(i, fim - i);
        i = fim + 1;
        if (!linha.empty() && linha.size() + 1 + palavra.size() > largura) {
            partes.push_back(linha);
            linha.clear();
        }
        if (!linha.empty()) linha += ' ';
        linha += palavra;
    }
    if (!linha.empty()) partes.push_back(linha);
    for (std::size_t n = 0; n < partes.size() && n < static_cast<std::size_t>(linhas); ++n) {
        s += "\x1B[" + std::to_string(n + 1) + "H";
        s += partes[n].substr(0, largura);
    }
}

} // namespace korventa::plataforma
