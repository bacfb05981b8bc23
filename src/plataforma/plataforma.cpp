// What both backends share beyond the files: the console text output over the display
// cells, and routing the program's fatal end to the platform.
//
// The console behaves as the console unit of a DOS compiler of the time: the window is
// given in absolute display coordinates, the cursor is relative to the window and 1-based;
// a window or a position outside the display is ignored; output wraps at the window's right
// edge and scrolls the window up at its bottom, the new row in the current attribute.
#include "plataforma/plataforma.hpp"

#include "nucleo/fim.hpp"

#include <algorithm>
#include <vector>

namespace korventa::plataforma {

void encaminharFim(Plataforma& plataforma) {
    instalarRotinaFim([](void* contexto, int codigo,
                         bool erro) { static_cast<Plataforma*>(contexto)->terminar(codigo, erro); },
                      &plataforma);
}

void Plataforma::consoleJanela(int coluna1, int linha1, int coluna2, int linha2) {
    if (coluna1 < 1 || linha1 < 1 || coluna2 > colunasTela || linha2 > linhasTela ||
        coluna1 > coluna2 || linha1 > linha2) {
        return;
    }
    consoleX1_ = coluna1;
    consoleY1_ = linha1;
    consoleX2_ = coluna2;
    consoleY2_ = linha2;
    consoleIrPara(1, 1);
}

void Plataforma::consoleCorTexto(std::uint8_t cor) {
    consoleAtributo_ = static_cast<std::uint8_t>((consoleAtributo_ & 0x70) | (cor & 0x8F));
}

void Plataforma::consoleCorFundo(std::uint8_t cor) {
    consoleAtributo_ = static_cast<std::uint8_t>((consoleAtributo_ & 0x8F) | ((cor & 0x07) << 4));
}

void Plataforma::consoleLimpar() {
    const std::vector<Celula> branco(static_cast<std::size_t>(consoleX2_ - consoleX1_ + 1),
                                     Celula{' ', consoleAtributo_});
    for (int l = consoleY1_; l <= consoleY2_; ++l) escreverCelulas(consoleX1_, l, branco);
    consoleIrPara(1, 1);
}

void Plataforma::consoleIrPara(int coluna, int linha) {
    if (coluna < 1 || linha < 1 || coluna > consoleX2_ - consoleX1_ + 1 ||
        linha > consoleY2_ - consoleY1_ + 1) {
        return;
    }
    consoleX_ = coluna;
    consoleY_ = linha;
    posicionarCursor(consoleX1_ + consoleX_ - 1, consoleY1_ + consoleY_ - 1);
}

void Plataforma::consoleRolar() {
    const int largura = consoleX2_ - consoleX1_ + 1;
    std::vector<Celula> linha(static_cast<std::size_t>(largura));
    for (int l = consoleY1_; l < consoleY2_; ++l) {
        for (int c = 0; c < largura; ++c) {
            linha[static_cast<std::size_t>(c)] = lerCelula(consoleX1_ + c, l + 1);
        }
        escreverCelulas(consoleX1_, l, linha);
    }
    std::fill(linha.begin(), linha.end(), Celula{' ', consoleAtributo_});
    escreverCelulas(consoleX1_, consoleY2_, linha);
}

void Plataforma::consoleEscrever(std::string_view texto) {
    const int largura = consoleX2_ - consoleX1_ + 1;
    const int altura = consoleY2_ - consoleY1_ + 1;
    auto descer = [&] {
        if (++consoleY_ > altura) {
            consoleRolar();
            consoleY_ = altura;
        }
    };
    for (char ch : texto) {
        const auto b = static_cast<std::uint8_t>(ch);
        switch (b) {
        case 7: campainha(); break;
        case 13: consoleX_ = 1; break;
        case 10: descer(); break;
        default:
            escreverCelula(consoleX1_ + consoleX_ - 1, consoleY1_ + consoleY_ - 1,
                           Celula{b, consoleAtributo_});
            if (++consoleX_ > largura) {
                consoleX_ = 1;
                descer();
            }
        }
    }
    posicionarCursor(consoleX1_ + consoleX_ - 1, consoleY1_ + consoleY_ - 1);
}

} // namespace korventa::plataforma
