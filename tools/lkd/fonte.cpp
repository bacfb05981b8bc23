// The text form of a source: reading, writing, file names, glyphs.
#include "fonte.hpp"

#include "plataforma/cp437.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace korventa::lkd {

namespace {

using plataforma::acrescentarUtf8;
using plataforma::lerUtf8;

constexpr char32_t glifoNulo = U'\u2400';    // ␀
constexpr char32_t glifoFF = U'\u2423';      // ␣
constexpr char32_t espacoRigido = U'\u00A0'; // what code page 437 itself has at FFh

std::string_view aparar(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::vector<std::string_view> palavras(std::string_view s) {
    std::vector<std::string_view> p;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) p.push_back(s.substr(i, j - i));
        i = j;
    }
    return p;
}

// A decimal number of at most four digits.
bool lerInteiro(std::string_view s, int& n) {
    if (s.empty() || s.size() > 4) return false;
    n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

int valorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A field type: one visible ASCII character, or 0xNN for any other byte.
bool lerTipo(std::string_view s, std::uint8_t& tipo) {
    if (s.size() == 1 && s[0] > ' ' && s[0] < 0x7F) {
        tipo = static_cast<std::uint8_t>(s[0]);
        return true;
    }
    if (s.size() == 4 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && valorHex(s[2]) >= 0 &&
        valorHex(s[3]) >= 0) {
        tipo = static_cast<std::uint8_t>(valorHex(s[2]) * 16 + valorHex(s[3]));
        return true;
    }
    return false;
}

std::string escreverTipo(std::uint8_t tipo) {
    if (tipo > ' ' && tipo < 0x7F) return std::string(1, static_cast<char>(tipo));
    char b[8];
    std::snprintf(b, sizeof b, "0x%02X", tipo);
    return b;
}

bool nomeValido(std::string_view nome) {
    if (nome.empty()) return true;
    if (!std::isalnum(static_cast<unsigned char>(nome[0]))) return false;
    return std::all_of(nome.begin(), nome.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

std::string descreverGlifo(char32_t u) {
    std::string s = "'";
    if (u >= 0x20 && u != 0x7F) {
        acrescentarUtf8(s, u);
    } else {
        s += "?";
    }
    char b[16];
    std::snprintf(b, sizeof b, "' (U+%04X)", static_cast<unsigned>(u));
    return s + b;
}

// The cell that a picture character with a mark stands for. A blank without a mark is
// untouched; any other character without one is in the text colour, plain when its code
// fits 7 bits and literal otherwise. t/d mark plain mode, T/D literal mode, d/D highlight.
bool celulaMarcada(std::uint8_t c, char32_t marca, Celula& cel) {
    cel = Celula{};
    cel.caractere = c;
    switch (marca) {
    case U' ':
        if (c == ' ') return true;
        cel.modo = c < 0x80 ? Modo::simples : Modo::literal;
        return true;
    case U't': cel.modo = Modo::simples; return true;
    case U'd':
        cel.modo = Modo::simples;
        cel.destaque = true;
        return true;
    case U'T': cel.modo = Modo::literal; return true;
    case U'D':
        cel.modo = Modo::literal;
        cel.destaque = true;
        return true;
    default: return false;
    }
}

// The mark a written cell needs so that the source says what it is (' ' when the default
// reading of its character already does).
char marcaDaCelula(const Celula& cel) {
    Celula padrao;
    celulaMarcada(cel.caractere, U' ', padrao);
    if (cel.modo == Modo::intocada || cel == padrao) return ' ';
    if (cel.modo == Modo::simples) return cel.destaque ? 'd' : 't';
    return cel.destaque ? 'D' : 'T';
}

class Leitor {
public:
    Leitor(Fonte& f, Diagnosticos& d) : f_(f), diag_(d) {}

    bool ler(std::string_view texto) {
        if (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3); // a byte-order mark
        int numero = 0;
        std::size_t i = 0;
        while (i <= texto.size()) {
            std::size_t j = texto.find('\n', i);
            if (j == std::string_view::npos) j = texto.size();
            ++numero;
            linha(texto.substr(i, j - i), numero);
            i = j + 1;
        }
        return !erros_;
    }

private:
    void erro(int linha, std::string texto) {
        diag_.erro(f_.origem, linha, std::move(texto));
        erros_ = true;
    }

    void linha(std::string_view s, int numero) {
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        const bool marcas = !s.empty() && s[0] == ':';
        if (!marcas) ultimaLinhaDesenho_ = 0;
        if (!s.empty() && s[0] == '|') return desenho(s, numero);
        if (marcas) return lerMarcas(s, numero);
        s = aparar(s);
        if (s.empty() || s.substr(0, 2) == "//") return;
        const auto p = palavras(s);
        if (p[0] == "janela") return janela(p, numero);
        if (p[0] == "largura") return largura(p, numero);
        if (std::isdigit(static_cast<unsigned char>(p[0][0]))) return campo(s, p, numero);
        erro(numero, "expected a picture row (|...|), marks (:...), 'janela', 'largura', a "
                     "field or a // comment");
    }

    void desenho(std::string_view s, int numero) {
        s = aparar(s);
        if (s.size() < 2 || s.back() != '|') {
            return erro(numero, "a picture row ends with '|'");
        }
        const int limite = f_.desenho.linhas();
        if (linhas_ >= limite) {
            return erro(numero, "the picture has more than " + std::to_string(limite) + " rows");
        }
        ++linhas_;
        f_.linhaDesenho[static_cast<std::size_t>(linhas_)] = numero;
        ultimaLinhaDesenho_ = numero;
        colunasLinha_ = 0;
        const std::string corpo(s.substr(1, s.size() - 2));
        std::size_t i = 0;
        while (i < corpo.size()) {
            const char32_t u = lerUtf8(corpo, i);
            if (colunasLinha_ >= f_.desenho.colunas()) {
                return erro(numero, "the picture row is wider than " +
                                        std::to_string(f_.desenho.colunas()) + " columns");
            }
            ++colunasLinha_;
            if (u == U'\t') {
                erro(numero, "column " + std::to_string(colunasLinha_) +
                                 ": a tab in the picture; use blanks");
                continue;
            }
            const int c = codigoDeGlifo(u);
            if (c < 0) {
                erro(numero, "column " + std::to_string(colunasLinha_) + ": " + descreverGlifo(u) +
                                 (u < 0x20 || u == 0x7F ? " is a control character; write its glyph"
                                                        : " is not in code page 437"));
                continue;
            }
            Celula cel;
            celulaMarcada(static_cast<std::uint8_t>(c), U' ', cel);
            f_.desenho.em(colunasLinha_, linhas_) = cel;
        }
    }

    void lerMarcas(std::string_view s, int numero) {
        if (ultimaLinhaDesenho_ == 0) {
            return erro(numero, "a marks line (:...) belongs right under its picture row");
        }
        ultimaLinhaDesenho_ = 0;
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        const std::string corpo(s.substr(1));
        std::size_t i = 0;
        int coluna = 0;
        while (i < corpo.size()) {
            const char32_t m = lerUtf8(corpo, i);
            ++coluna;
            if (m == U' ') continue;
            if (coluna > colunasLinha_) {
                return erro(numero, "column " + std::to_string(coluna) +
                                        ": a mark past the end of the picture row");
            }
            Celula& cel = f_.desenho.em(coluna, linhas_);
            Celula marcada;
            if (!celulaMarcada(cel.caractere, m, marcada)) {
                erro(numero, "column " + std::to_string(coluna) + ": unknown mark " +
                                 descreverGlifo(m) + "; marks are t d (plain) and T D (literal)");
                continue;
            }
            cel = marcada;
        }
    }

    void janela(const std::vector<std::string_view>& p, int numero) {
        if (f_.especie != Especie::tela) return erro(numero, "a template has no window");
        if (f_.linhaJanela != 0) return erro(numero, "the window is already given");
        int topo = 0, esquerda = 0;
        if (p.size() != 3 || !lerInteiro(p[1], topo) || !lerInteiro(p[2], esquerda)) {
            return erro(numero, "expected 'janela ROW COLUMN' (the window's top-left corner)");
        }
        if (topo < 1 || topo > linhasTela || esquerda < 1 || esquerda > colunasTela) {
            return erro(numero, "the window does not fit the display: its corner (row " +
                                    std::to_string(topo) + ", column " + std::to_string(esquerda) +
                                    ") lies outside 80 x 25");
        }
        f_.topo = topo;
        f_.esquerda = esquerda;
        f_.linhaJanela = numero;
    }

    void largura(const std::vector<std::string_view>& p, int numero) {
        if (f_.especie != Especie::modelo) return erro(numero, "only a template has a width");
        if (f_.linhaLargura != 0) return erro(numero, "the width is already given");
        int w = 0;
        if (p.size() != 2 || !lerInteiro(p[1], w)) return erro(numero, "expected 'largura W'");
        f_.largura = w;
        f_.linhaLargura = numero;
    }

    void campo(std::string_view s, const std::vector<std::string_view>& p, int numero) {
        Campo c;
        int n = 0;
        if (p.size() < 5 || !lerInteiro(p[0], n) || !lerTipo(p[1], c.tipo) ||
            !lerInteiro(p[2], c.coluna) || !lerInteiro(p[3], c.linha) ||
            !lerInteiro(p[4], c.comprimento)) {
            return erro(numero, "expected a field: NUMBER TYPE COLUMN ROW LENGTH what it holds");
        }
        const int esperado = static_cast<int>(f_.campos.size()) + 1;
        if (n != esperado) {
            return erro(numero, "field " + std::to_string(n) + " where field " +
                                    std::to_string(esperado) + " comes next");
        }
        const std::size_t fimQuinto =
            static_cast<std::size_t>(p[4].data() - s.data()) + p[4].size();
        c.comentario = std::string(aparar(s.substr(fimQuinto)));
        c.linhaFonte = numero;
        f_.campos.push_back(std::move(c));
    }

    Fonte& f_;
    Diagnosticos& diag_;
    bool erros_ = false;
    int linhas_ = 0;
    int colunasLinha_ = 0;
    int ultimaLinhaDesenho_ = 0;
};

} // namespace

Fonte fonteVazia(Especie especie) {
    Fonte f;
    f.especie = especie;
    f.desenho = especie == Especie::tela ? Quadro(colunasTela, linhasTela)
                                         : Quadro(colunasModelo, linhasModelo);
    if (especie == Especie::modelo) f.largura = -1;
    return f;
}

int colunasUteis(const Fonte& f) {
    if (f.especie == Especie::modelo) return colunasModelo;
    return f.janela() ? colunasTela - f.esquerda + 1 : colunasTela;
}

int linhasUteis(const Fonte& f) {
    if (f.especie == Especie::modelo) return linhasModelo;
    return f.janela() ? linhasTela - f.topo + 1 : linhasTela;
}

bool Diagnosticos::temErros() const {
    return std::any_of(itens_.begin(), itens_.end(), [](const Diagnostico& d) { return !d.aviso; });
}

std::string formatar(const Diagnostico& d) {
    std::string s = d.origem;
    if (d.linha > 0) {
        s += ':';
        s += std::to_string(d.linha);
    }
    s += d.aviso ? ": warning: " : ": error: ";
    s += d.texto;
    return s;
}

std::string_view extensao(Especie especie) {
    return especie == Especie::tela ? ".tela" : ".modelo";
}

bool lerNomeArquivo(std::string_view arquivo, Especie especie, int& numero, std::string& nome) {
    const std::string_view ext = extensao(especie);
    if (arquivo.size() <= ext.size() || arquivo.substr(arquivo.size() - ext.size()) != ext) {
        return false;
    }
    std::string_view base = arquivo.substr(0, arquivo.size() - ext.size());
    std::size_t i = 0;
    while (i < base.size() && std::isdigit(static_cast<unsigned char>(base[i]))) ++i;
    if (i == 0 || !lerInteiro(base.substr(0, i), numero)) return false;
    if (i == base.size()) {
        nome.clear();
        return true;
    }
    if (base[i] != '-' || i + 1 == base.size()) return false;
    const std::string_view resto = base.substr(i + 1);
    if (!nomeValido(resto)) return false;
    nome = std::string(resto);
    return true;
}

std::string nomeArquivo(const Fonte& f) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", f.numero);
    std::string s = b;
    if (!f.nome.empty()) s += "-" + f.nome;
    return s + std::string(extensao(f.especie));
}

char32_t glifoFonte(std::uint8_t c) {
    if (c == 0) return glifoNulo;
    if (c == 0xFF) return glifoFF;
    return plataforma::unicodeDeCp437(c);
}

int codigoDeGlifo(char32_t u) {
    if (u == glifoNulo) return 0;
    if (u == glifoFF || u == espacoRigido) return 0xFF;
    if (u < 0x20 || u == 0x7F) return -1;
    return plataforma::cp437DeUnicode(u);
}

bool lerFonte(std::string_view texto, Fonte& f, Diagnosticos& diag) {
    Leitor leitor(f, diag);
    return leitor.ler(texto);
}

std::string escreverFonte(const Fonte& f) {
    std::string s;
    if (f.especie == Especie::tela && f.janela()) {
        s += "janela " + std::to_string(f.topo) + " " + std::to_string(f.esquerda) + "\n\n";
    }
    if (f.especie == Especie::modelo) s += "largura " + std::to_string(f.largura) + "\n\n";

    // The picture: every row up to the last one written, all as wide as the widest.
    int ultimaLinha = 0, ultimaColuna = 0;
    for (int l = 1; l <= f.desenho.linhas(); ++l) {
        for (int c = 1; c <= f.desenho.colunas(); ++c) {
            if (f.desenho.em(c, l).modo != Modo::intocada) {
                ultimaLinha = l;
                ultimaColuna = std::max(ultimaColuna, c);
            }
        }
    }
    for (int l = 1; l <= ultimaLinha; ++l) {
        std::string marcas;
        s += '|';
        for (int c = 1; c <= ultimaColuna; ++c) {
            const Celula& cel = f.desenho.em(c, l);
            acrescentarUtf8(s, cel.modo == Modo::intocada ? U' ' : glifoFonte(cel.caractere));
            marcas += marcaDaCelula(cel);
        }
        s += "|\n";
        while (!marcas.empty() && marcas.back() == ' ') marcas.pop_back();
        if (!marcas.empty()) s += ":" + marcas + "\n";
    }

    if (!f.campos.empty()) {
        if (ultimaLinha > 0) s += '\n';
        s += f.especie == Especie::tela ? "// campo  tipo  coluna  linha  comprimento  conteudo\n"
                                        : "// campo  tipo  coluna  linha  largura  conteudo\n";
        int n = 0;
        for (const Campo& c : f.campos) {
            char b[64];
            std::snprintf(b, sizeof b, "%3d  %-4s  %3d  %3d  %3d", ++n,
                          escreverTipo(c.tipo).c_str(), c.coluna, c.linha, c.comprimento);
            s += b;
            if (!c.comentario.empty()) s += "  " + c.comentario;
            s += '\n';
        }
    }
    return s;
}

} // namespace korventa::lkd
