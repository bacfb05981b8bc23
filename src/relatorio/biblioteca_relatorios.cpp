#include "relatorio/biblioteca_relatorios.hpp"

#include "nucleo/fim.hpp"
#include "plataforma/plataforma.hpp"
#include "telas/biblioteca_telas.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace korventa {

namespace {

// The blank page buffer, copied whole to clear the page: one copy of its bytes rather than
// a loop over its cells.
constexpr decltype(PaginaRelatorio::celulas) paginaBranca{};

bool naPagina(int coluna, int linha) {
    return coluna >= 1 && coluna <= colunasPaginaRelatorio && linha >= 1 &&
           linha <= linhasPaginaRelatorio;
}

void escreverTexto(Sistema& s, int n, std::string texto, bool aDireita) {
    PaginaRelatorio& pg = s.pagina;
    if (n < 1 || static_cast<std::size_t>(n) > pg.campos.size()) return;
    const CampoRelatorio& c = pg.campos[static_cast<std::size_t>(n - 1)];
    const std::size_t largura = c.largura;
    if (aDireita && texto.size() < largura) texto.insert(0, largura - texto.size(), ' ');
    texto.resize(largura, ' ');
    for (std::size_t i = 0; i < largura; ++i) {
        const int coluna = c.coluna + static_cast<int>(i);
        if (naPagina(coluna, c.linha)) {
            pg.em(coluna, c.linha) = {static_cast<std::uint8_t>(texto[i]), atributoNormalRelatorio};
        }
    }
}

} // namespace

int carregarBytesRelatorios(Sistema& s, std::span<const std::uint8_t> bytes) {
    BibliotecaRelatorios& b = s.relatorios;
    b.bytes.assign(bytes.begin(), bytes.end());
    b.bytes.shrink_to_fit();
    // From a 41st 9Dh on nothing starts a template: the 40th runs on to the 9Fh.
    b.numModelos = static_cast<std::uint8_t>(indexarBiblioteca(b.bytes, b.inicio.itens));
    b.carregada = true;
    return b.numModelos;
}

int carregarBibliotecaRelatorios(Sistema& s, std::string_view nomeArquivo) {
    plataforma::Plataforma& p = s.plataforma;
    const std::string_view nome = nomeArquivo.substr(0, 80);
    plataforma::Arquivo arquivo = plataforma::semArquivo;
    while (p.abrirArquivo(nome, plataforma::ModoArquivo::leitura, arquivo) != 0) {
        avisarArquivoAusente(s, nome, false);
    }
    // Read to the end; a read error ends the library where it happened.
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 16384> bloco{};
    for (;;) {
        std::size_t lidos = 0;
        const int erro = p.lerArquivo(arquivo, bloco.data(), bloco.size(), lidos);
        bytes.insert(bytes.end(), bloco.begin(),
                     bloco.begin() + static_cast<std::ptrdiff_t>(std::min(lidos, bloco.size())));
        if (erro != 0 || lidos == 0) break;
    }
    if (const int erro = p.fecharArquivo(arquivo)) erroExecucao(erro);
    return carregarBytesRelatorios(s, bytes);
}

void selecionarModelo(Sistema& s, int n) {
    s.plataforma.modeloUsado(n);
    PaginaRelatorio& pg = s.pagina;
    pg.celulas = paginaBranca;
    pg.campos.clear();
    pg.largura = colunasPaginaRelatorio;
    const BibliotecaRelatorios& b = s.relatorios;
    if (n < 1 || n > b.numModelos) return;
    const std::vector<std::uint8_t>& bytes = b.bytes;
    // 9Dh and 9Fh never belong to a template: one that lacks its 9Eh ends there, without
    // fields.
    auto fimModelo = [&](std::size_t k) {
        return k >= bytes.size() || bytes[k] == marcaBiblioteca::inicio ||
               bytes[k] == marcaBiblioteca::fim;
    };
    std::size_t i = b.inicio[n];
    if (fimModelo(i)) return;
    // A width outside 1..132 is held at the nearer end.
    pg.largura = std::clamp<int>(bytes[i++], 1, colunasPaginaRelatorio);
    int coluna = 1, linha = 1;
    bool literal = false;
    std::uint8_t atributoLiteral = atributoNormalRelatorio;
    for (;; ++i) {
        if (fimModelo(i)) return;
        const std::uint8_t byte = bytes[i];
        if (byte == marcaBiblioteca::fimTexto) break;
        if (byte == marcaBiblioteca::moverPosicao) {
            if (fimModelo(i + 1) || fimModelo(i + 2)) return;
            coluna = bytes[i + 1];
            linha = bytes[i + 2];
            i += 2;
            continue;
        }
        if (byte == marcaBiblioteca::literal || byte == marcaBiblioteca::literalDestaque) {
            literal = true;
            atributoLiteral = byte == marcaBiblioteca::literal ? atributoNormalRelatorio
                                                               : atributoRealceRelatorio;
            continue;
        }
        if (byte == marcaBiblioteca::fimLiteral) {
            literal = false;
            continue;
        }
        const CelulaPagina c =
            literal ? CelulaPagina{byte, atributoLiteral}
                    : CelulaPagina{static_cast<std::uint8_t>(byte & 0x7F),
                                   byte > 0x80 ? atributoRealceRelatorio : atributoNormalRelatorio};
        // Off the page nothing is written, and the position goes on moving (no further
        // than one line past the page).
        if (naPagina(coluna, linha)) pg.em(coluna, linha) = c;
        if (++coluna > pg.largura) {
            coluna = 1;
            if (linha <= linhasPaginaRelatorio) ++linha;
        }
    }
    for (std::size_t k = i + 1; k + 4 <= bytes.size(); k += 4) {
        if (bytes[k] == marcaBiblioteca::inicio || bytes[k] == marcaBiblioteca::fim) break;
        pg.campos.push_back({bytes[k], bytes[k + 1], bytes[k + 2], bytes[k + 3]});
    }
}

void escreverCampoRelatorio(Sistema& s, int campo, std::int16_t valor) {
    escreverTexto(s, campo, std::to_string(valor), true);
}

void escreverCampoRelatorio(Sistema& s, int campo, std::uint8_t valor) {
    escreverTexto(s, campo, std::to_string(valor), true);
}

void escreverCampoRelatorio(Sistema& s, int campo, std::uint16_t valor) {
    escreverTexto(s, campo, std::to_string(valor), true);
}

void escreverCampoRelatorio(Sistema& s, int campo, Real48 valor, int decimais) {
    escreverTexto(s, campo, valor.texto(std::clamp(decimais, 0, 10)), true);
}

void escreverCampoRelatorio(Sistema& s, int campo, std::string_view texto) {
    escreverTexto(s, campo, std::string(texto.substr(0, maxTextoCampoRelatorio)), false);
}

} // namespace korventa
