// Painting an entry the way the program shows or prints it, and printing that as text.
#include "mostrar.hpp"

#include "plataforma/cp437.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "relatorio/biblioteca_relatorios.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/janelas.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace korventa::lkd {

namespace {

using Cel = plataforma::Celula;

// SGR for a DOS attribute: DOS has blue = 1 and red = 4, ANSI the other way round.
std::string sgr(std::uint8_t atributo) {
    auto ansi = [](int cor) { return (cor & 2) | ((cor & 1) << 2) | ((cor & 4) >> 2); };
    const int frente = atributo & 0x0F, fundo = (atributo >> 4) & 0x07;
    const int codigoFrente = frente < 8 ? 30 + ansi(frente) : 90 + ansi(frente - 8);
    return "\x1B[0;" + std::to_string(codigoFrente) + ";" + std::to_string(40 + ansi(fundo)) + "m";
}

// What a display cell shows (code 0 as a blank, as the display does).
void acrescentarCelula(std::string& s, std::uint8_t c) {
    plataforma::acrescentarUtf8(s, plataforma::glifoDeCp437(c));
}

} // namespace

bool pintarTela(std::span<const std::uint8_t> biblioteca, int n, int topo, int esquerda,
                const TabelaCores& cores, Vista& vista, std::string& erro) {
    plataforma::PlataformaMemoria p;
    ContextoTelas s(p);
    s.cores = cores;
    const int telas = carregarBiblioteca(s, biblioteca);
    if (n < 1 || n > telas) {
        erro = "there is no screen " + std::to_string(n);
        return false;
    }
    if (topo == 0) {
        mostrarTela(s, n);
    } else {
        // What lies beneath: an empty full screen.
        mostrarTela(s, 0);
        s.telas.telaErroJanelaHabilitada = false;
        DEFINIR(s, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(topo),
                static_cast<std::uint8_t>(esquerda), true);
        if (s.telas.erroJanela == 0) ABRIR(s, static_cast<std::uint8_t>(n));
        if (s.telas.erroJanela != 0) {
            erro = "the window unit refuses it:" + std::string(textoErroJanela(s.telas.erroJanela));
            return false;
        }
    }
    vista.colunas = plataforma::colunasTela;
    vista.linhas = plataforma::linhasTela;
    vista.celulas.clear();
    for (int l = 1; l <= vista.linhas; ++l) {
        for (int c = 1; c <= vista.colunas; ++c) vista.celulas.push_back(p.lerCelula(c, l));
    }
    vista.campos.clear();
    const TabelaCampos& t = s.telas.tabelaCampos;
    for (std::size_t i = 1; i <= t.quantidade; ++i) {
        const korventa::Campo& c = t.campos[i];
        Campo k;
        k.tipo = c.tipo;
        k.coluna = c.coluna;
        k.linha = c.linha;
        k.comprimento = c.comprimento;
        vista.campos.push_back(k);
    }
    return true;
}

bool pintarModelo(std::span<const std::uint8_t> b, int n, Vista& vista, int& largura) {
    // Rendered by the program's own template code.
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    if (n < 1 || n > carregarBytesRelatorios(*s, b)) return false;
    selecionarModelo(*s, n);
    const PaginaRelatorio& pg = s->pagina;
    vista.colunas = colunasModelo;
    vista.linhas = linhasModelo;
    vista.celulas.clear();
    for (const CelulaPagina& c : pg.celulas) vista.celulas.push_back(Cel{c.caractere, c.atributo});
    vista.campos.clear();
    for (const CampoRelatorio& c : pg.campos) {
        Campo k;
        k.tipo = c.tipo;
        k.coluna = c.coluna;
        k.linha = c.linha;
        k.comprimento = c.largura;
        vista.campos.push_back(k);
    }
    largura = pg.largura;
    return true;
}

namespace {

std::string regua(int colunas) {
    std::string s = "    ";
    for (int c = 1; c <= colunas; ++c)
        s += c % 10 == 0 ? static_cast<char>('0' + c / 10 % 10) : ' ';
    s += "\n    ";
    for (int c = 1; c <= colunas; ++c) s += static_cast<char>('0' + c % 10);
    return s + '\n';
}

std::string inicioLinha(int l) {
    char b[16];
    std::snprintf(b, sizeof b, "%3d|", l);
    return b;
}

// Each field's cells show its number, then '_'; a field too short for it shows '*'.
std::vector<char32_t> marcasCampos(const Vista& v) {
    std::vector<char32_t> marcas(static_cast<std::size_t>(v.colunas * v.linhas), 0);
    for (std::size_t k = 0; k < v.campos.size(); ++k) {
        const Campo& c = v.campos[k];
        const std::string numero = std::to_string(k + 1);
        for (int i = 0; i < c.comprimento; ++i) {
            const int coluna = c.coluna + i;
            if (coluna < 1 || coluna > v.colunas || c.linha < 1 || c.linha > v.linhas) continue;
            char32_t m = U'_';
            if (static_cast<int>(numero.size()) > c.comprimento) {
                m = U'*';
            } else if (i < static_cast<int>(numero.size())) {
                m = static_cast<char32_t>(numero[static_cast<std::size_t>(i)]);
            }
            marcas[static_cast<std::size_t>((c.linha - 1) * v.colunas + coluna - 1)] = m;
        }
    }
    return marcas;
}

std::string grade(const Vista& v, int colunas, int linhas, bool cores,
                  const std::vector<char32_t>* marcas) {
    std::string s = regua(colunas);
    for (int l = 1; l <= linhas; ++l) {
        s += inicioLinha(l);
        int atributo = -1;
        for (int c = 1; c <= colunas; ++c) {
            const Cel& cel = v.em(c, l);
            if (cores && cel.atributo != atributo) {
                atributo = cel.atributo;
                s += sgr(cel.atributo);
            }
            const char32_t m =
                marcas ? (*marcas)[static_cast<std::size_t>((l - 1) * v.colunas + c - 1)] : 0;
            if (m != 0) {
                plataforma::acrescentarUtf8(s, m);
            } else {
                acrescentarCelula(s, cel.caractere);
            }
        }
        if (cores) s += "\x1B[0m";
        s += "|\n";
    }
    return s;
}

} // namespace

std::string textoVista(const Vista& v, const OpcoesVista& o) {
    const int colunas = std::min(o.colunas, v.colunas), linhas = std::min(o.linhas, v.linhas);
    std::string s = grade(v, colunas, linhas, o.cores, nullptr);
    if (o.atributos) {
        s += "attributes:\n";
        for (int l = 1; l <= linhas; ++l) {
            s += inicioLinha(l);
            for (int c = 1; c <= colunas; ++c) {
                char b[8];
                std::snprintf(b, sizeof b, "%02X", v.em(c, l).atributo);
                s += b;
            }
            s += "|\n";
        }
    }
    if (v.campos.empty()) return s + "no fields\n";
    const std::vector<char32_t> marcas = marcasCampos(v);
    s += "fields:\n" + grade(v, colunas, linhas, o.cores, &marcas);
    s += "field  type  column  row  length\n";
    for (std::size_t k = 0; k < v.campos.size(); ++k) {
        const Campo& c = v.campos[k];
        std::string tipo;
        if (c.tipo > ' ' && c.tipo < 0x7F) {
            tipo = std::string(1, static_cast<char>(c.tipo));
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "0x%02X", c.tipo);
            tipo = b;
        }
        char b[64];
        std::snprintf(b, sizeof b, "%5zu  %-4s  %6d  %3d  %6d\n", k + 1, tipo.c_str(), c.coluna,
                      c.linha, c.comprimento);
        s += b;
    }
    return s;
}

} // namespace korventa::lkd
