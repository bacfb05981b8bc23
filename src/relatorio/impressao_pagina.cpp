#include "relatorio/impressao_pagina.hpp"

#include "relatorio/fonte_impressora.hpp"
#include "relatorio/saida_impressora.hpp"
#include "relatorio/tabela_impressora.hpp"
#include "telas/teclado.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace korventa {

namespace {

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t cr = 0x0D;
constexpr std::uint8_t lf = 0x0A;
// A bit-image command covers at most 80 cells (480 dot columns).
constexpr int maxCelulasComando = 80;
constexpr std::size_t maxCelulasExtensao = 80;
constexpr std::size_t maxLinhaRealce = colunasPaginaRelatorio;

struct Extensao {
    int coluna;
    int tipo;
};

class ImpressoraPagina {
public:
    ImpressoraPagina(Sistema& s, Densidade d)
        : s_(s), saida_(s.plataforma), letra_(d == Densidade::simples ? 'K' : 'L'),
          passo_(d == Densidade::simples ? '1' : '4'),
          largura_(std::clamp(s.pagina.largura, 1, colunasPaginaRelatorio)) {}

    bool imprimir() {
        // The first byte alone: a printer that refuses it gets nothing more.
        saida_.enviar(cr);
        if (!saida_.descarregar()) return false;
        if (!impressoraPronta(s_)) return false;
        saida_.enviar({esc, 'R', 0x00, esc, '[', passo_});
        bool completa = true;
        for (int linha = 1; linha <= linhasImpressasRelatorio && completa; ++linha) {
            completa = imprimirLinha(linha) && saida_.descarregar();
        }
        // The closing bytes go out after a failed line too.
        saida_.enviar({0x1E, '0', cr, lf, esc, 'A', cr, lf});
        return saida_.descarregar() && completa;
    }

private:
    const CelulaPagina& celula(int coluna, int linha) const { return s_.pagina.em(coluna, linha); }

    // The last column 1..W that satisfies `f`, or 0.
    template <typename F> int ultimaColuna(int linha, F f) const {
        for (int k = largura_; k >= 1; --k) {
            if (f(celula(k, linha))) return k;
        }
        return 0;
    }

    void comandoImagem(int colunasPonto) {
        saida_.enviar({esc, letra_, static_cast<std::uint8_t>(colunasPonto % 256),
                       static_cast<std::uint8_t>(colunasPonto / 256)});
    }

    static bool interrompeImagem(std::uint8_t c) { return c == 0 || c == 255; }

    bool imprimirLinha(int linha) {
        extensoes_.clear();
        return passagemGrafica(linha) && passagemTexto(linha) && avancarMeiaLinha() &&
               passagemExtensao() && avancarLinha();
    }

    bool passagemGrafica(int linha) {
        const int g = ultimaColuna(linha, [](const CelulaPagina& c) {
            return classeCaractere(c.caractere) == ClasseCaractere::grafico;
        });
        const int fim = std::max(g, 1);
        int restantes = 0; // cells still to send under the open bit-image command
        for (int k = 1; k <= fim; ++k) {
            if (!impressoraPronta(s_)) return false;
            const std::uint8_t c = celula(k, linha).caractere;
            if (restantes == 0) {
                // As far as the last graphic character, at most 80 cells, and never over a
                // 0 or FFh. A run opened on such a cell is that cell alone, sent as a
                // blank, so the head still moves by one cell.
                int n = 0;
                while (k + n <= fim && n < maxCelulasComando &&
                       !interrompeImagem(celula(k + n, linha).caractere)) {
                    ++n;
                }
                restantes = std::max(n, 1);
                comandoImagem(6 * restantes);
            }
            if (classeCaractere(c) == ClasseCaractere::grafico) {
                saida_.enviar(glifoImpressora(c));
                const int tipo = tipoExtensao(c);
                if (tipo != 0 && extensoes_.size() < maxCelulasExtensao) {
                    extensoes_.push_back({k, tipo});
                }
            } else {
                saida_.repetir(0x00, 6);
            }
            --restantes;
        }
        saida_.enviar(cr);
        return true;
    }

    bool passagemTexto(int linha) {
        const int t = ultimaColuna(linha, [](const CelulaPagina& c) {
            return c.caractere != ' ' && classeCaractere(c.caractere) != ClasseCaractere::grafico;
        });
        std::string realce; // the bright letters again, at their columns
        for (int k = 1; k <= std::max(t, 1); ++k) {
            if (!impressoraPronta(s_)) return false;
            const CelulaPagina& cel = celula(k, linha);
            int enviado = -1;
            switch (classeCaractere(cel.caractere)) {
            case ClasseCaractere::grafico:
            case ClasseCaractere::marcador: enviado = ' '; break;
            case ClasseCaractere::texto: enviado = cel.caractere; break;
            case ClasseCaractere::nacional: enviado = codigoNacional(cel.caractere); break;
            case ClasseCaractere::silencioso: break; // what follows moves one column left
            }
            if (enviado < 0) continue;
            saida_.enviar(static_cast<std::uint8_t>(enviado));
            const ClasseCaractere classe = classeCaractere(cel.caractere);
            if (cel.atributo == atributoRealceRelatorio &&
                (classe == ClasseCaractere::texto || classe == ClasseCaractere::nacional) &&
                static_cast<std::size_t>(k) <= maxLinhaRealce) {
                realce.resize(static_cast<std::size_t>(k - 1), ' ');
                realce += static_cast<char>(enviado);
            }
        }
        if (!realce.empty()) {
            for (int vez = 0; vez < 2; ++vez) {
                saida_.enviar(cr);
                saida_.enviar(realce);
            }
        }
        return true;
    }

    bool avancarMeiaLinha() {
        if (!impressoraPronta(s_)) return false;
        saida_.enviar({esc, 'A', 0x04, cr, lf});
        return true;
    }

    bool passagemExtensao() {
        if (extensoes_.empty()) return true;
        comandoImagem(6 * extensoes_.back().coluna);
        int anterior = 0;
        for (const Extensao& e : extensoes_) {
            saida_.repetir(0x00, static_cast<std::size_t>(6 * (e.coluna - anterior - 1)));
            saida_.enviar(glifoExtensao(e.tipo));
            anterior = e.coluna;
        }
        return true;
    }

    bool avancarLinha() {
        saida_.enviar({esc, 'A', 0x08, cr, lf});
        return true;
    }

    Sistema& s_;
    SaidaImpressora saida_;
    std::uint8_t letra_;
    std::uint8_t passo_;
    int largura_;
    std::vector<Extensao> extensoes_;
};

} // namespace

bool imprimirPagina(Sistema& s, Densidade densidade) {
    ImpressoraPagina impressora(s, densidade);
    return impressora.imprimir();
}

} // namespace korventa
