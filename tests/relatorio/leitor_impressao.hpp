// Reads back the printer stream of the report pages, strictly, as the tests expect it: the
// letterhead, then the page's lines, each with its bit-image, text and extension passes,
// the closing bytes and, between pages, the form feed. Anything else is reported with its
// offset.
#pragma once

#include "relatorio/fonte_impressora.hpp"
#include "relatorio/tabela_impressora.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace korventa::teste {

struct LinhaImpressa {
    std::vector<GlifoImpressora> celulasGraficas; // one per cell of the bit-image pass
    int comandosGraficos = 0;                     // bit-image commands of that pass
    std::string texto;                            // the text pass, first strike
    std::vector<std::string> realces;             // the strikes after it
    std::vector<GlifoImpressora> extensao;        // the extension pass, one per cell
};

struct PaginaImpressa {
    std::vector<std::uint8_t> cabecalho; // the letterhead's bytes
    bool dupla = false;                  // ESC L and ESC [ 4
    std::vector<LinhaImpressa> linhas;
    bool avancada = false; // a form feed followed
};

struct Impressao {
    std::vector<PaginaImpressa> paginas;
    std::string erro; // empty when the stream read as expected
};

namespace detalhe_leitor {

class Leitor {
public:
    explicit Leitor(std::span<const std::uint8_t> b) : b_(b) {}

    Impressao ler() {
        Impressao r;
        while (i_ < b_.size() && erro_.empty()) {
            PaginaImpressa p;
            pagina(p);
            r.paginas.push_back(std::move(p));
        }
        r.erro = erro_;
        return r;
    }

private:
    bool fim() const { return i_ >= b_.size(); }
    std::uint8_t espiar(std::size_t k = 0) const { return i_ + k < b_.size() ? b_[i_ + k] : 0; }
    void falhar(const std::string& t) {
        if (erro_.empty()) erro_ = "offset " + std::to_string(i_) + ": " + t;
    }
    bool esperar(std::initializer_list<std::uint8_t> bytes, const char* oque) {
        for (std::uint8_t x : bytes) {
            if (fim() || b_[i_] != x) {
                falhar(std::string("expected ") + oque);
                return false;
            }
            ++i_;
        }
        return true;
    }
    // ESC K|L n1 n2 and the columns.
    bool imagem(std::uint8_t& letra, std::vector<std::uint8_t>& colunas) {
        if (espiar() != 0x1B || (espiar(1) != 'K' && espiar(1) != 'L')) return false;
        letra = espiar(1);
        const std::size_t n = espiar(2) + 256u * espiar(3);
        i_ += 4;
        if (i_ + n > b_.size()) {
            falhar("bit image cut short");
            return false;
        }
        colunas.assign(b_.begin() + static_cast<std::ptrdiff_t>(i_),
                       b_.begin() + static_cast<std::ptrdiff_t>(i_ + n));
        i_ += n;
        return true;
    }
    static std::vector<GlifoImpressora> celulas(const std::vector<std::uint8_t>& colunas) {
        std::vector<GlifoImpressora> r;
        for (std::size_t k = 0; k + 6 <= colunas.size(); k += 6) {
            GlifoImpressora g{};
            for (std::size_t j = 0; j < 6; ++j) g[j] = colunas[k + j];
            r.push_back(g);
        }
        return r;
    }
    std::string ateCrOuEsc() {
        std::string t;
        while (!fim() && b_[i_] != 0x0D && b_[i_] != 0x1B) t += static_cast<char>(b_[i_++]);
        return t;
    }

    void pagina(PaginaImpressa& p) {
        const std::size_t inicio = i_;
        // The letterhead: 7 bands, each a line of its own.
        if (!esperar({0x12, 0x1B, 'A', 0x08}, "the letterhead")) return;
        for (int faixa = 1; faixa <= 7 && erro_.empty(); ++faixa) {
            std::uint8_t letra = 0;
            std::vector<std::uint8_t> colunas;
            if (!imagem(letra, colunas) || colunas.size() != 197) {
                falhar("expected a logo band");
                return;
            }
            if (faixa == 1 || faixa == 7) {
                if (!imagem(letra, colunas)) falhar("expected a rule");
            } else {
                ateCrOuEsc();
            }
            if (faixa == 7) esperar({0x1B, '2'}, "ESC 2");
            esperar({0x0D, 0x0A}, "the end of a letterhead line");
        }
        p.cabecalho.assign(b_.begin() + static_cast<std::ptrdiff_t>(inicio),
                           b_.begin() + static_cast<std::ptrdiff_t>(i_));
        if (!esperar({0x0D, 0x1B, 'R', 0x00, 0x1B, '['}, "the start of the page")) return;
        p.dupla = espiar() == '4';
        if (espiar() != '1' && espiar() != '4') falhar("expected the pitch");
        ++i_;
        const std::uint8_t letraPagina = p.dupla ? 'L' : 'K';
        while (erro_.empty() && !fim() && espiar() != 0x1E) {
            LinhaImpressa l;
            std::uint8_t letra = 0;
            std::vector<std::uint8_t> colunas;
            while (imagem(letra, colunas)) {
                if (letra != letraPagina) falhar("a bit image at the other density");
                for (const GlifoImpressora& g : celulas(colunas)) l.celulasGraficas.push_back(g);
                ++l.comandosGraficos;
            }
            if (l.comandosGraficos == 0) falhar("a line without its bit-image pass");
            esperar({0x0D}, "CR after the bit-image pass");
            l.texto = ateCrOuEsc();
            while (espiar() == 0x0D) {
                ++i_;
                l.realces.push_back(ateCrOuEsc());
            }
            esperar({0x1B, 'A', 0x04, 0x0D, 0x0A}, "the 4/72 inch feed");
            if (imagem(letra, colunas)) l.extensao = celulas(colunas);
            esperar({0x1B, 'A', 0x08, 0x0D, 0x0A}, "the 8/72 inch feed");
            p.linhas.push_back(std::move(l));
        }
        esperar({0x1E, '0', 0x0D, 0x0A, 0x1B, 'A', 0x0D, 0x0A}, "the closing bytes");
        if (!fim() && espiar() == 0x0C) {
            ++i_;
            p.avancada = true;
        }
    }

    std::span<const std::uint8_t> b_;
    std::size_t i_ = 0;
    std::string erro_;
};

} // namespace detalhe_leitor

inline Impressao lerImpressao(std::span<const std::uint8_t> bytes) {
    return detalhe_leitor::Leitor(bytes).ler();
}

// The character a glyph draws (the lowest code with that glyph), or 0 for an empty cell.
inline std::uint8_t caractereDoGlifo(const GlifoImpressora& g) {
    if (g == GlifoImpressora{}) return 0;
    for (int c = 1; c < 256; ++c) {
        if (temGlifoImpressora(static_cast<std::uint8_t>(c)) &&
            glifoImpressora(static_cast<std::uint8_t>(c)) == g) {
            return static_cast<std::uint8_t>(c);
        }
    }
    return '?';
}

// A printed line as the page held it: the graphic characters where they were drawn, the
// text elsewhere (code page 437 for the national letters), trailing blanks cut.
inline std::string conteudo(const LinhaImpressa& l) {
    std::map<std::uint8_t, std::uint8_t> nacional;
    for (int c = 128; c < 256; ++c) {
        if (classeCaractere(static_cast<std::uint8_t>(c)) == ClasseCaractere::nacional) {
            nacional.emplace(codigoNacional(static_cast<std::uint8_t>(c)),
                             static_cast<std::uint8_t>(c));
        }
    }
    std::string r;
    const std::size_t n = std::max(l.celulasGraficas.size(), l.texto.size());
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t g =
            k < l.celulasGraficas.size() ? caractereDoGlifo(l.celulasGraficas[k]) : 0;
        auto t = static_cast<std::uint8_t>(k < l.texto.size() ? l.texto[k] : ' ');
        if (t >= 0x80) t = nacional.count(t) ? nacional[t] : '?';
        r += static_cast<char>(g != 0 ? g : t);
    }
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

} // namespace korventa::teste
