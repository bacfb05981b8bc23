// What the library format and the display cannot hold, found in a source before it is
// compiled, with the line it comes from.
#include "fonte.hpp"

#include "plataforma/cp437.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace korventa::lkd {

namespace {

constexpr std::string_view tiposTela = "#!$\\{^@};&";

std::string hex(int b) {
    char s[8];
    std::snprintf(s, sizeof s, "%02Xh", b);
    return s;
}

std::string glifo(std::uint8_t c) {
    std::string s = "'";
    plataforma::acrescentarUtf8(s, glifoFonte(c));
    return s + "' (" + hex(c) + ")";
}

std::string txt(int n) {
    return std::to_string(n);
}

class Validador {
public:
    Validador(const Fonte& f, Diagnosticos& d) : f_(f), diag_(d) {}

    bool validar() {
        if (f_.especie == Especie::modelo) largura();
        celulas();
        campos();
        if (f_.especie == Especie::tela && f_.janela()) extensao();
        if (f_.especie == Especie::modelo) areaImpressa();
        return !erros_;
    }

private:
    void erro(int linha, std::string texto) {
        diag_.erro(f_.origem, linha, std::move(texto));
        erros_ = true;
    }
    void aviso(int linha, std::string texto) { diag_.aviso(f_.origem, linha, std::move(texto)); }

    int linhaDe(int linhaDesenho) const {
        return f_.linhaDesenho[static_cast<std::size_t>(linhaDesenho)];
    }

    std::string ondeCelula(int c, int l) const {
        // Rows from a source are named by their line; from a library by their number.
        if (linhaDe(l) != 0) return "column " + txt(c) + ": ";
        return "row " + txt(l) + ", column " + txt(c) + ": ";
    }

    std::string ondeCampo(std::size_t i) const { return "field " + txt(static_cast<int>(i) + 1); }

    void largura() {
        if (f_.largura < 0) {
            erro(0, "a template needs its width: 'largura W' (1..132)");
        } else if (f_.largura < 1 || f_.largura > colunasModelo) {
            erro(f_.linhaLargura, "the width " + txt(f_.largura) + " is outside 1..132");
        }
    }

    void celulas() {
        const int colunas = colunasUteis(f_), linhas = linhasUteis(f_);
        for (int l = 1; l <= f_.desenho.linhas(); ++l) {
            bool foraRelatado = false;
            for (int c = 1; c <= f_.desenho.colunas(); ++c) {
                const Celula& cel = f_.desenho.em(c, l);
                if (cel.modo == Modo::intocada) continue;
                if ((c > colunas || l > linhas) && !foraRelatado) {
                    foraRelatado = true;
                    foraDaTela(c, l);
                }
                std::string motivo;
                if (byteDaCelula(cel, motivo) < 0) erro(linhaDe(l), ondeCelula(c, l) + motivo);
            }
        }
    }

    void foraDaTela(int c, int l) {
        const int coluna = f_.esquerda - 1 + c, linha = f_.topo - 1 + l;
        if (linha > linhasTela) {
            erro(linhaDe(l), "the window does not fit the display: row " + txt(l) +
                                 " of the picture falls on display row " + txt(linha));
        } else {
            erro(linhaDe(l), "the window does not fit the display: row " + txt(l) +
                                 " of the picture reaches display column " + txt(coluna));
        }
    }

    void campos() {
        const bool tela = f_.especie == Especie::tela;
        const std::size_t limite = static_cast<std::size_t>(!tela         ? maxCamposModelo
                                                            : f_.janela() ? maxCamposJanela
                                                                          : maxCampos);
        if (f_.campos.size() > limite) {
            const Campo& c = f_.campos[limite];
            erro(c.linhaFonte, "more than " + txt(static_cast<int>(limite)) + " fields" +
                                   (tela && f_.janela() ? " in a window" : ""));
        }
        for (std::size_t i = 0; i < f_.campos.size(); ++i) {
            const Campo& c = f_.campos[i];
            if (c.tipo == codigo::inicio || c.tipo == codigo::fimBiblioteca) {
                erro(c.linhaFonte,
                     ondeCampo(i) + ": type " + hex(c.tipo) + " would end the field list");
            } else if (tela &&
                       tiposTela.find(static_cast<char>(c.tipo)) == std::string_view::npos) {
                aviso(c.linhaFonte, ondeCampo(i) + ": type " + glifo(c.tipo) +
                                        " is none of # ! $ \\ { ^ @ } ; &");
            }
            if (tela) {
                campoTela(i, c);
            } else {
                campoModelo(i, c);
            }
        }
    }

    void campoTela(std::size_t i, const Campo& c) {
        const std::string onde = ondeCampo(i) + " (column " + txt(c.coluna) + ", row " +
                                 txt(c.linha) + ", length " + txt(c.comprimento) + ")";
        if (c.coluna < 1 || c.linha < 1 || c.comprimento < 1) {
            erro(c.linhaFonte, onde + ": column, row and length start at 1");
            return;
        }
        const int fim = c.coluna + c.comprimento - 1;
        if (!f_.janela()) {
            if (fim > colunasTela || c.linha > linhasTela) {
                erro(c.linhaFonte, onde + " lies outside 80 x 25");
            }
            return;
        }
        const int colunaTela = f_.esquerda - 1 + fim, linhaTela = f_.topo - 1 + c.linha;
        if (colunaTela > colunasTela) {
            erro(c.linhaFonte, "the window does not fit the display: " + onde +
                                   " ends at display column " + txt(colunaTela));
        } else if (linhaTela > linhasTela) {
            erro(c.linhaFonte, "the window does not fit the display: " + onde +
                                   " falls on display row " + txt(linhaTela));
        }
    }

    void campoModelo(std::size_t i, const Campo& c) {
        const std::string onde = ondeCampo(i) + " (column " + txt(c.coluna) + ", line " +
                                 txt(c.linha) + ", width " + txt(c.comprimento) + ")";
        if (c.coluna < 1 || c.linha < 1 || c.comprimento < 1) {
            erro(c.linhaFonte, onde + ": column, line and width start at 1");
        } else if (c.comprimento > maxLarguraCampoModelo) {
            erro(c.linhaFonte, onde + ": a field is at most 80 wide");
        } else if (c.coluna + c.comprimento - 1 > colunasModelo || c.linha > linhasModelo) {
            erro(c.linhaFonte, onde + " lies outside 132 x 64");
        } else if (f_.largura >= 1 && c.coluna + c.comprimento - 1 > f_.largura) {
            aviso(c.linhaFonte, onde + " runs past the width " + txt(f_.largura) +
                                    "; what lies there is not printed");
        } else if (c.linha > linhasImpressas) {
            aviso(c.linhaFonte, onde + ": lines past 58 are not printed");
        }
    }

    // Cells of a template that the page printer never prints.
    void areaImpressa() {
        if (f_.largura < 1 || f_.largura > colunasModelo) return;
        for (int l = 1; l <= f_.desenho.linhas(); ++l) {
            for (int c = 1; c <= f_.desenho.colunas(); ++c) {
                if (f_.desenho.em(c, l).modo == Modo::intocada) continue;
                if (c > f_.largura) {
                    aviso(linhaDe(l),
                          ondeCelula(c, l) + "past the width " + txt(f_.largura) + "; not printed");
                    break;
                }
                if (l > linhasImpressas) {
                    aviso(linhaDe(l), "lines past 58 are not printed");
                    return;
                }
            }
        }
    }

    // The window unit cuts a window at its extent: what lies beyond is never shown.
    void extensao() {
        const Extensao e = extensaoJanela(f_);
        if (e.inferior < f_.topo || e.direita < f_.esquerda) {
            aviso(f_.linhaJanela, "the window shows nothing: no character and no field");
            return;
        }
        for (int l = 1; l <= f_.desenho.linhas(); ++l) {
            for (int c = 1; c <= f_.desenho.colunas(); ++c) {
                if (f_.desenho.em(c, l).modo == Modo::intocada) continue;
                const int coluna = f_.esquerda - 1 + c, linha = f_.topo - 1 + l;
                if (coluna > colunasTela || linha > linhasTela) continue; // an error already
                if (coluna > e.direita || linha > e.inferior) {
                    aviso(linhaDe(l), ondeCelula(c, l) +
                                          "a blank beyond the window's last character or "
                                          "field is not shown");
                    return;
                }
            }
        }
    }

    const Fonte& f_;
    Diagnosticos& diag_;
    bool erros_ = false;
};

} // namespace

int byteDaCelula(const Celula& c, std::string& motivo) {
    const std::uint8_t ch = c.caractere;
    switch (c.modo) {
    case Modo::intocada: motivo = "untouched"; return -1;
    case Modo::simples: {
        if (ch >= 0x80) {
            motivo = glifo(ch) + ": plain mode holds only codes below 80h; mark it T or D";
            return -1;
        }
        if (c.destaque && ch == 0) {
            motivo = "a highlighted " + glifo(ch) +
                     " in plain mode would be 80h, which shows in the text colour; mark it D";
            return -1;
        }
        const int b = c.destaque ? (ch | 0x80) : ch;
        if (reservado(static_cast<std::uint8_t>(b))) {
            motivo = (c.destaque ? "a highlighted " : "") + glifo(ch) + " in plain mode would be " +
                     hex(b) + ", which is read as a code";
            motivo += c.destaque ? "; mark it D" : "; only highlighted (mark d) can it be shown";
            return -1;
        }
        return b;
    }
    case Modo::literal:
        if (reservado(ch)) {
            motivo = glifo(ch) + " in literal mode is read as a code";
            if (ch == 0x0A) motivo += "; only highlighted in plain mode (mark d) can it be shown";
            return -1;
        }
        return ch;
    }
    return -1;
}

Extensao extensaoJanela(const Fonte& f) {
    Extensao e;
    for (const Campo& c : f.campos) {
        e.inferior = std::max(e.inferior, f.topo - 1 + c.linha);
        e.direita = std::max(e.direita, f.esquerda - 1 + c.coluna + c.comprimento - 1);
    }
    for (int l = 1; l <= f.desenho.linhas(); ++l) {
        for (int c = 1; c <= f.desenho.colunas(); ++c) {
            const Celula& cel = f.desenho.em(c, l);
            const int coluna = f.esquerda - 1 + c, linha = f.topo - 1 + l;
            if (cel.modo == Modo::intocada || cel.caractere == ' ' || coluna > colunasTela ||
                linha > linhasTela) {
                continue;
            }
            e.inferior = std::max(e.inferior, linha);
            e.direita = std::max(e.direita, coluna);
        }
    }
    return e;
}

bool validarFonte(const Fonte& f, Diagnosticos& diag) {
    Validador v(f, diag);
    return v.validar();
}

} // namespace korventa::lkd
