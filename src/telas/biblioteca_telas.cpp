#include "telas/biblioteca_telas.hpp"

#include "telas/janelas.hpp"
#include "telas/teclado.hpp"
#include "telas/video.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace korventa {

using plataforma::Celula;

namespace {

constexpr std::size_t tamanhoRegistro = 128;
// The block holds at most 510 records and the one that is never there: a longer file is
// read only this far.
constexpr std::size_t maxRegistros = 510;

} // namespace

// Drawn straight on the display over a copy kept in TelaEspelho.
bool avisarArquivoAusente(ContextoTelas& s, std::string_view nome, bool escDesiste) {
    plataforma::Plataforma& p = s.plataforma;
    ajustarCursor(s, 2);
    for (int l = 1; l <= plataforma::linhasTela; ++l) {
        for (int c = 1; c <= plataforma::colunasTela; ++c) {
            celula(s.telas.telaEspelho, c, l) = p.lerCelula(c, l);
        }
    }
    esperarVideo(s);
    const std::array<Celula, 41> caixa = [] {
        std::array<Celula, 41> a;
        a.fill(Celula{' ', 0x2F});
        return a;
    }();
    for (int l = 13; l <= 19; ++l) p.escreverCelulas(20, l, caixa);
    // Only the characters are written; the cells keep their colours.
    auto escrever = [&](int coluna, int linha, std::string_view texto) {
        for (char ch : texto) {
            if (naTela(coluna, linha)) {
                p.escreverCelula(
                    coluna, linha,
                    Celula{static_cast<std::uint8_t>(ch), p.lerCelula(coluna, linha).atributo});
            }
            ++coluna;
        }
    };
    std::string aviso = "O arquivo " + std::string(nome) + " nao existe !";
    aviso.resize(std::min<std::size_t>(aviso.size(), 80));
    escrever(20 + (41 - static_cast<int>(aviso.size())) / 2, 15, aviso);
    escrever(22, 17, " Troque o disco e pressione <enter> ");
    int k = 0;
    do {
        k = lerTecla(s);
    } while (k != tecla::enter && (k != tecla::esc || !escDesiste));
    mostrarEspelho(s);
    return k == tecla::enter;
}

namespace {

void pintarCampos(ContextoTelas& s) {
    const TabelaCores& cores = s.cores;
    // With entries 0 to 4 all equal, colouring by type would change nothing.
    bool iguais = true;
    for (int e = 1; e <= 4; ++e) iguais = iguais && cores[e] == cores[0];
    if (iguais) return;
    for (int n = 1; n <= s.telas.tabelaCampos.quantidade; ++n) {
        const Campo& c = *campoAtual(s.telas, n);
        int cor = -1;
        switch (c.tipo) {
        case '{': cor = 0; break;
        case '#':
        case '$': cor = cores[TabelaCores::campoEntrada1]; break;
        case ';':
        case '@': cor = cores[TabelaCores::campoSaida1]; break;
        case '!':
        case '\\': cor = cores[TabelaCores::campoEntrada2]; break;
        case '}':
        case '&': cor = cores[TabelaCores::campoSaida2]; break;
        case '^': cor = cores[TabelaCores::opcao]; break;
        default: break;
        }
        if (cor < 0) continue;
        const CelulasCampo cc = celulasCampo(c);
        for (int i = 0; i < cc.comprimento; ++i) {
            celula(s.telas.telaEspelho, cc.coluna + i, cc.linha).atributo =
                static_cast<std::uint8_t>(cor);
        }
    }
}

} // namespace

bool lerBlocos(ContextoTelas& s, plataforma::Arquivo arquivo, std::span<std::uint8_t> destino,
               int item, std::size_t& lidos) {
    plataforma::Plataforma& p = s.plataforma;
    lidos = 0;
    const std::size_t contagem = std::min<std::size_t>(destino.size(), 0xFFFF);
    const std::size_t registros = (contagem + tamanhoRegistro - 1) / tamanhoRegistro;
    if (item < 0) return false;
    if (p.posicionarArquivo(arquivo,
                            static_cast<std::uint64_t>(item) * registros * tamanhoRegistro) != 0) {
        return false;
    }
    const std::size_t inteiros = contagem / tamanhoRegistro * tamanhoRegistro;
    if (inteiros > 0) {
        std::size_t n = 0;
        const int erro = p.lerArquivo(arquivo, destino.data(), inteiros, n);
        lidos = n;
        if (erro != 0 || n < inteiros) return false;
    }
    const std::size_t resto = contagem - inteiros;
    if (resto == 0) return true;
    std::array<std::uint8_t, tamanhoRegistro> registro{};
    std::size_t n = 0;
    const int erro = p.lerArquivo(arquivo, registro.data(), tamanhoRegistro, n);
    const std::size_t copiados = std::min(n, resto);
    std::copy_n(registro.begin(), copiados,
                destino.begin() + static_cast<std::ptrdiff_t>(inteiros));
    lidos += copiados;
    return erro == 0 && n == tamanhoRegistro;
}

bool lerBlocos(ContextoTelas& s, plataforma::Arquivo arquivo, std::span<std::uint8_t> destino,
               int item) {
    std::size_t lidos = 0;
    return lerBlocos(s, arquivo, destino, item, lidos);
}

int indexarBiblioteca(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> inicio) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != marcaBiblioteca::fim; ++i) {
        if (bytes[i] == marcaBiblioteca::inicio && n < inicio.size()) {
            inicio[n++] = static_cast<std::uint32_t>(i + 1);
        }
    }
    return static_cast<int>(n);
}

int carregarBiblioteca(ContextoTelas& s, std::span<const std::uint8_t> bytes) {
    deletarJanelas(s);
    BibliotecaTelas& b = s.telas.biblioteca;
    const std::size_t tamanho = std::min(bytes.size(), (maxRegistros + 1) * tamanhoRegistro);
    b.bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(tamanho));
    b.bytes.shrink_to_fit();
    // A 41st screen and those after it are not part of the library.
    b.numTelas = static_cast<std::uint8_t>(indexarBiblioteca(b.bytes, b.inicio.itens));
    b.carregada = true;
    s.telas.modoInsercao = false;
    return b.numTelas;
}

int carregarTelas(ContextoTelas& s, std::string_view nomeArquivo) {
    plataforma::Plataforma& p = s.plataforma;
    const std::string_view nome = nomeArquivo.substr(0, 80);
    plataforma::Arquivo arquivo = plataforma::semArquivo;
    while (p.abrirArquivo(nome, plataforma::ModoArquivo::leitura, arquivo) != 0) {
        if (!avisarArquivoAusente(s, nome, true)) return 0;
    }
    std::uint64_t tamanhoArquivo = 0;
    p.tamanhoArquivo(arquivo, tamanhoArquivo);
    const std::size_t registros = static_cast<std::size_t>(
        std::min<std::uint64_t>(tamanhoArquivo / tamanhoRegistro, maxRegistros));
    // The record that is never there ends the read early; what came is the library.
    std::vector<std::uint8_t> bloco((registros + 1) * tamanhoRegistro);
    std::size_t lidos = 0;
    lerBlocos(s, arquivo, bloco, 0, lidos);
    p.fecharArquivo(arquivo);
    bloco.resize(lidos);
    return carregarBiblioteca(s, bloco);
}

bool pintarTextoTela(const BibliotecaTelas& b, int n, Tela& destino, const PinturaTela& p,
                     std::size_t& posicaoCampos) {
    if (n < 1 || n > b.numTelas) return false;
    const std::vector<std::uint8_t>& bytes = b.bytes;
    std::size_t i = b.inicio[static_cast<std::size_t>(n)];
    int coluna = p.esquerda;
    int linha = p.topo;
    bool literal = false;
    std::uint8_t corLiteral = p.corTexto;
    // 9Dh and 9Fh never belong to a screen's text: a screen that lacks its 9Eh ends there,
    // without fields.
    auto fimDaTela = [&](std::size_t k) {
        return k >= bytes.size() || bytes[k] == marcaBiblioteca::inicio ||
               bytes[k] == marcaBiblioteca::fim;
    };
    for (; !fimDaTela(i); ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte == marcaBiblioteca::fimTexto) {
            posicaoCampos = i + 1;
            return true;
        }
        if (byte == marcaBiblioteca::moverPosicao) {
            if (fimDaTela(i + 1) || fimDaTela(i + 2)) return false;
            coluna = p.esquerda - 1 + bytes[i + 1];
            linha = p.topo - 1 + bytes[i + 2];
            i += 2;
            continue;
        }
        if (byte == marcaBiblioteca::literal || byte == marcaBiblioteca::literalDestaque) {
            literal = true;
            corLiteral = byte == marcaBiblioteca::literal ? p.corTexto : p.corDestaque;
            continue;
        }
        if (byte == marcaBiblioteca::fimLiteral) {
            literal = false;
            continue;
        }
        Celula c;
        if (literal) {
            c = Celula{byte, corLiteral};
        } else {
            c.caractere = byte & 0x7F;
            if (p.brancoNoFundo && c.caractere == ' ') {
                c.atributo = p.corFundo;
            } else {
                c.atributo = byte > 0x80 ? p.corDestaque : p.corTexto;
            }
        }
        gravarCelula(destino, coluna, linha, c);
        if (++coluna > plataforma::colunasTela) {
            coluna = p.esquerda;
            ++linha;
        }
    }
    return false;
}

int contarCampos(const BibliotecaTelas& b, std::size_t posicao, int maximo) {
    int n = 0;
    while (n < maximo) {
        const std::size_t k = posicao + static_cast<std::size_t>(n) * 4;
        if (k + 4 > b.bytes.size()) break;
        if (b.bytes[k] == marcaBiblioteca::inicio || b.bytes[k] == marcaBiblioteca::fim) break;
        ++n;
    }
    return n;
}

Campo campoBiblioteca(const BibliotecaTelas& b, std::size_t posicao, int i) {
    const std::size_t k = posicao + static_cast<std::size_t>(i) * 4;
    if (k + 4 > b.bytes.size()) return Campo{};
    return Campo{b.bytes[k], b.bytes[k + 1], b.bytes[k + 2], b.bytes[k + 3]};
}

void mostrarTela(ContextoTelas& s, int n) {
    s.plataforma.telaMostrada(n);
    fecharJanelas(s);
    EstadoTelas& t = s.telas;
    t.telaEspelho.celulas.fill(Celula{' ', s.cores[TabelaCores::fundo]});
    PinturaTela p;
    p.corTexto = s.cores[TabelaCores::texto];
    p.corDestaque = s.cores[TabelaCores::destaque];
    p.corFundo = s.cores[TabelaCores::fundo];
    std::size_t posicaoCampos = 0;
    const bool temCampos = pintarTextoTela(t.biblioteca, n, t.telaEspelho, p, posicaoCampos);
    ajustarCursor(s, 2);
    t.tabelaCampos.quantidade = 0;
    if (temCampos) {
        const int quantos = contarCampos(t.biblioteca, posicaoCampos, maxCampos);
        for (int i = 0; i < quantos; ++i) {
            t.tabelaCampos.campos[static_cast<std::size_t>(i + 1)] =
                campoBiblioteca(t.biblioteca, posicaoCampos, i);
        }
        t.tabelaCampos.quantidade = static_cast<std::uint16_t>(quantos);
    }
    pintarCampos(s);
    mostrarEspelho(s);
}

void liberarTelas(ContextoTelas& s) {
    BibliotecaTelas& b = s.telas.biblioteca;
    if (b.carregada) {
        b.bytes.clear();
        b.bytes.shrink_to_fit();
        b.numTelas = 0;
        b.carregada = false;
    }
    ajustarCursor(s, 1);
    s.plataforma.posicionarCursor(1, 24);
}

} // namespace korventa
