#include "telas/menus.hpp"

#include "telas/campos.hpp"
#include "telas/teclado.hpp"
#include "telas/video.hpp"

#include <algorithm>
#include <vector>

namespace korventa {

namespace {

// The menus colour option cells on the display only; TelaEspelho keeps the painted colours.
void colorirCampo(ContextoTelas& s, int n, std::uint8_t atributo) {
    const Campo* c = campoAtual(s.telas, n);
    if (c == nullptr) return;
    const CelulasCampo cc = celulasCampo(*c);
    if (cc.comprimento == 0) return;
    esperarVideo(s);
    atributoVideo(s, cc.linha, cc.coluna, cc.ultima(), atributo);
}

// The options of the current screen: its '^' fields, in field-number order.
std::vector<int> camposOpcao(const ContextoTelas& s) {
    std::vector<int> opcoes;
    for (int n = 1; n <= s.telas.tabelaCampos.quantidade; ++n) {
        if (campoAtual(s.telas, n)->tipo == '^') opcoes.push_back(n);
    }
    return opcoes;
}

void colorirOpcoes(ContextoTelas& s) {
    for (int n = 1; n <= s.telas.tabelaCampos.quantidade; ++n) {
        if (campoAtual(s.telas, n)->tipo == '^') colorirCampo(s, n, s.cores[TabelaCores::opcao]);
    }
}

} // namespace

int contarOpcoes(const ContextoTelas& s) {
    return static_cast<int>(camposOpcao(s).size());
}

int escolherOpcao(ContextoTelas& s, int inicio, int teclaEscolher, int teclaCancelar) {
    const std::vector<int> opcoes = camposOpcao(s);
    const int total = static_cast<int>(opcoes.size());
    // Nothing to choose is no reason not to wait: a caller that asks again would otherwise
    // spin without the user ever being read. Only the cancel key leaves.
    if (total == 0) {
        while (lerTecla(s) != teclaCancelar) {
        }
        return -1;
    }
    // A start beyond the options (within the fields or not) is no valid option.
    if (inicio < 1 || inicio > total) return -1;
    colorirOpcoes(s);
    int atual = inicio;
    int k = 0;
    do {
        const int destacada = atual;
        colorirCampo(s, opcoes[static_cast<std::size_t>(destacada - 1)],
                     s.cores[TabelaCores::barraMenu]);
        k = lerTecla(s);
        if (k == tecla::cima || k == tecla::esquerda) {
            atual = atual == 1 ? total : atual - 1;
        } else if (k == tecla::baixo || k == tecla::direita) {
            atual = atual == total ? 1 : atual + 1;
        }
        if (k != teclaEscolher && k != teclaCancelar) {
            colorirCampo(s, opcoes[static_cast<std::size_t>(destacada - 1)],
                         s.cores[TabelaCores::opcao]);
        }
    } while (k != teclaEscolher && k != teclaCancelar);
    return k == teclaEscolher ? atual : -1;
}

int escolherItem(ContextoTelas& s, int inicio, int teclaEscolher, int teclaCancelar,
                 std::span<const TextoCurto<8>> itens, int porLinha, int linhasPagina) {
    if (itens.empty() || porLinha <= 0 || linhasPagina <= 0 || porLinha > maxCampos ||
        linhasPagina > maxCampos) {
        return -1;
    }
    const int n = static_cast<int>(std::min<std::size_t>(itens.size(), 0xFFFF));
    const int porPagina = porLinha * linhasPagina;
    const int paginas = n / porPagina + (n % porPagina != 0 ? 1 : 0);
    // Every page but the last fills the screen's fields; the last holds the rest.
    auto itensNaPagina = [&](int pagina) {
        return pagina < paginas ? static_cast<int>(s.telas.tabelaCampos.quantidade)
                                : n - (paginas - 1) * porPagina;
    };
    int pagina = 1;
    if (inicio < 1 || inicio > itensNaPagina(pagina)) return -1;

    auto mostrarPagina = [&] {
        ConjuntoCampos todos;
        for (int f = 1; f <= porPagina && f <= 255; ++f) todos.set(static_cast<std::size_t>(f));
        limparCampos(s, todos);
        const int primeiro = (pagina - 1) * porPagina;
        for (int j = 1; j <= itensNaPagina(pagina) && primeiro + j <= n; ++j) {
            escreverCampo(s, j, itens[static_cast<std::size_t>(primeiro + j - 1)].vista());
        }
        colorirOpcoes(s);
    };

    mostrarPagina();
    int pos = inicio;
    int k = 0;
    do {
        const int destacado = pos;
        colorirCampo(s, destacado, s.cores[TabelaCores::barraMenu]);
        k = lerTecla(s);
        const int naPagina = itensNaPagina(pagina);
        const int novaPagina = [&] {
            switch (k) {
            case tecla::pgDn: return pagina < paginas ? pagina + 1 : pagina;
            case tecla::pgUp: return pagina > 1 ? pagina - 1 : pagina;
            case tecla::ctrlPgDn: return paginas;
            case tecla::ctrlPgUp: return 1;
            default: return pagina;
            }
        }();
        if (k == tecla::esquerda) {
            pos = pos <= 1 ? naPagina : pos - 1;
        } else if (k == tecla::direita) {
            pos = pos >= naPagina ? 1 : pos + 1;
        } else if (k == tecla::cima) {
            if (pos > porLinha) pos -= porLinha;
        } else if (k == tecla::baixo) {
            if (pos + porLinha <= naPagina && (pos - 1) / porLinha < linhasPagina - 1)
                pos += porLinha;
        } else if (novaPagina != pagina) {
            pagina = novaPagina;
            pos = 1;
            mostrarPagina();
        }
        if (k != teclaEscolher && k != teclaCancelar) {
            colorirCampo(s, destacado, s.cores[TabelaCores::opcao]);
        }
    } while (k != teclaEscolher && k != teclaCancelar);
    return k == teclaEscolher ? (pagina - 1) * porPagina + pos : -1;
}

} // namespace korventa
