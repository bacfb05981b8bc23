/*
 * Draws the result views on screen and handles their keys until the user leaves. The paged views
 * work alike: paginasDe gives the number of pages, mudarPagina turns a key into a new page, and a
 * writer function puts that page over the old one, blanking what the old one would leave behind.
 * The summary, totals and stations views instead hand an EscritorTela to filler functions, which
 * decide what goes into each field. Fields are numbered row after row, so row r starts at (fields
 * per row) x (r - 1) + 1.
 */
#include "telas_balanceamento/vistas_resultado.hpp"

#include "balanceamento/preenchimento_resultado.hpp"
#include "cargos/arquivo_cargos.hpp"
#include "estado/sistema.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/paginacao.hpp"
#include "telas/teclado.hpp"
#include "telas_balanceamento/balanceamento_sistema.hpp"
#include "telas_balanceamento/editor_pessoal.hpp"

#include <algorithm>

namespace korventa {

namespace {

constexpr int telaResumo = 8;
constexpr int telaOperacoes = 9;
constexpr int telaPrecedencias = 10;
constexpr int telaResumoPessoal = 11;
constexpr int telaTotais = 14;
constexpr int telaPostos = 15;

constexpr int linhasOperacoes = 15;
constexpr int camposOperacao = 9;
constexpr int camposPrecedencias = 16; // the operation and up to 15 predecessors
constexpr int linhasResumoPessoal = 15;
constexpr int camposEntrada = 3;
constexpr int linhasPostos = 16;
constexpr int camposPosto = 10;

// Pages of `porPagina` for n entries; an empty list still has its first page.
constexpr int paginasDe(int n, int porPagina) {
    // Taking one off before dividing keeps an exactly full last page from adding an empty one:
    // with 15 per page, 30 entries give 29 / 15 + 1 = 2 pages and 31 give 3.
    return n <= 0 ? 1 : (n - 1) / porPagina + 1;
}

// Both ends are included, and the fields are gathered first so that a single call clears them.
void limparDe(Sistema& s, int primeiro, int ultimo) {
    ConjuntoCampos c;
    for (int f = primeiro; f <= ultimo; ++f) c.set(static_cast<std::size_t>(f));
    limparCampos(s, c);
}

void aguardarEsc(Sistema& s) {
    while (lerTecla(s) != tecla::esc) {
    }
}

// Operations are numbered from 1 and the number is used directly as the index, so callers must
// check it against numOperacoes first.
const Operacao& operacao(const Sistema& s, int n) {
    return s.linha.operacoes[static_cast<std::size_t>(n)];
}

// The cap keeps the loops over the predecessors within maxPrecedencias even if the stored count is
// larger.
int numPrecedenciasDe(const Operacao& op) {
    return std::min<int>(op.numPrecedencias, maxPrecedencias);
}

void escreverOperacoes(Sistema& s, int pagina) {
    const int n = s.linha.numOperacoes;
    for (int r = 1; r <= linhasOperacoes; ++r) {
        const int i = linhasOperacoes * (pagina - 1) + r;
        const int f = camposOperacao * (r - 1) + 1;
        // A short page blanks the rest of the screen, where a fuller page may have been. With 20
        // operations, page 2 writes rows 1 to 5, then at row 6 clears fields 46 to 135.
        if (i > n) {
            limparDe(s, f, camposOperacao * linhasOperacoes);
            return;
        }
        const Operacao& op = operacao(s, i);
        escreverCampo(s, f, static_cast<std::uint8_t>(i));
        escreverCampo(s, f + 1, op.descricao.vista());
        escreverCampo(s, f + 2, op.codigoCargo);
        escreverCampo(s, f + 3, op.classe.vista());
        escreverCampo(s, f + 4, op.zona);
        escreverCampo(s, f + 5, op.zonaAlternativa);
        escreverCampo(s, f + 6, op.referencia);
        escreverCampo(s, f + 7, op.tempo, 3);
        escreverCampo(s, f + 8, op.numPrecedencias);
    }
}

// The operations of a page and their predecessors, or (limpar) blanks where they were.
void escreverPrecedencias(Sistema& s, int pagina, bool limpar) {
    // Rows differ in length, so the clearing pass must be given the page being left: it works out
    // the same fields that the writing pass filled. An operation with 3 predecessors in row 2
    // takes fields 17 to 20.
    const int n = s.linha.numOperacoes;
    ConjuntoCampos brancos;
    for (int r = 1; r <= linhasOperacoes; ++r) {
        const int i = linhasOperacoes * (pagina - 1) + r;
        if (i > n) break;
        const int g = camposPrecedencias * (r - 1) + 1;
        const Operacao& op = operacao(s, i);
        const int k = numPrecedenciasDe(op);
        if (limpar) {
            for (int f = g; f <= g + k; ++f) brancos.set(static_cast<std::size_t>(f));
            continue;
        }
        escreverCampo(s, g, static_cast<std::uint8_t>(i));
        for (int j = 1; j <= k; ++j) escreverCampo(s, g + j, op.precedencias[j]);
    }
    if (limpar) limparCampos(s, brancos);
}

// F3 in the operations view; the page is shared with it. Only F3 leaves.
void mostrarPrecedencias(Sistema& s, int& pagina) {
    const int paginas = paginasDe(s.linha.numOperacoes, linhasOperacoes);
    mostrarTela(s, telaPrecedencias);
    escreverPrecedencias(s, pagina, false);
    for (;;) {
        const int k = lerTecla(s);
        if (k == tecla::f3) return;
        // mudarPagina overwrites pagina, and the old number is still needed to blank the fields of
        // the page being left.
        const int antes = pagina;
        if (mudarPagina(k, pagina, paginas, paginas)) {
            escreverPrecedencias(s, antes, true);
            escreverPrecedencias(s, pagina, false);
        }
    }
}

void escreverResumoPessoal(Sistema& s, int pagina) {
    const ResumoPessoal& resumo = s.resumoPessoal;
    // Entries count from 1, and the cap keeps e from running past maxEntradasResumo.
    const int n = std::min<int>(resumo.numEntradas, maxEntradasResumo);
    for (int r = 1; r <= linhasResumoPessoal; ++r) {
        const int e = linhasResumoPessoal * (pagina - 1) + r;
        const int h = camposEntrada * (r - 1) + 1;
        if (e > n) {
            limparDe(s, h, camposEntrada * linhasResumoPessoal);
            return;
        }
        const EntradaPessoal& entrada = resumo.entradas[e];
        escreverCampo(s, h, entrada.codigoCargo);
        const int c = procurarCargo(s, entrada.codigoCargo);
        if (c > 0) {
            escreverCampo(s, h + 1, s.listaCargos.cargos[c].nome.vista());
        } else {
            // A code that is not in the list of positions still shows its number and quantity. Its
            // name field must be blanked, or the name from the previous page would stay beside it.
            limparCampo(s, h + 1);
        }
        escreverCampo(s, h + 2, entrada.quantidade);
    }
}

// The results views' fields for the fillers shared with the printed report.
class EscritorTela final : public EscritorCampos {
public:
    // Keeps a reference to the system, so the writer must not outlive it; the views create one
    // locally for each drawing.
    explicit EscritorTela(Sistema& s) : s_(s) {}
    void escreverTexto(int campo, std::string_view texto) override {
        escreverCampo(s_, campo, texto);
    }
    void escreverNumero(int campo, std::uint8_t valor) override { escreverCampo(s_, campo, valor); }
    void escreverNumero(int campo, std::uint16_t valor) override {
        escreverCampo(s_, campo, valor);
    }
    void escreverNumero(int campo, Real48 valor, int decimais) override {
        escreverCampo(s_, campo, valor, decimais);
    }
    void limpar(int campo) override { limparCampo(s_, campo); }

private:
    Sistema& s_;
};

// The rows of a page of stations. `postoLembrado` is the station of the last row written,
// carried from the page shown before.
void escreverPostos(Sistema& s, int pagina, std::uint8_t& postoLembrado) {
    const int n = s.linha.numOperacoes;
    EscritorTela e(s);
    for (int r = 1; r <= linhasPostos; ++r) {
        const int i = linhasPostos * (pagina - 1) + r;
        const int f = camposPosto * (r - 1) + 1;
        if (i > n) {
            limparDe(s, f, camposPosto * linhasPostos);
            return;
        }
        // The filler receives postoLembrado by reference, so rows must be filled in ascending
        // order for each to see the station left by the one before.
        preencherLinhaPostos(e, f, s.resultado, i, n, postoLembrado);
    }
}

} // namespace

void mostrarResumoBalanceamento(Sistema& s) {
    mostrarTela(s, telaResumo);
    EscritorTela e(s);
    preencherResumo(e, 1, s.parametros, s.resultado);
    aguardarEsc(s);
}

// The outer loop redraws the whole screen after the predecessors view, which replaces it; the
// inner loop handles paging and ends on F3. Both views show 15 operations per page, so one page
// number suits both, and a page turned in the other view is kept on return.
void mostrarOperacoes(Sistema& s) {
    const int paginas = paginasDe(s.linha.numOperacoes, linhasOperacoes);
    int pagina = 1;
    for (;;) {
        mostrarTela(s, telaOperacoes);
        escreverOperacoes(s, pagina);
        int k = 0;
        do {
            k = lerTecla(s);
            if (k == tecla::esc) return;
            if (mudarPagina(k, pagina, paginas, paginas)) escreverOperacoes(s, pagina);
        } while (k != tecla::f3);
        mostrarPrecedencias(s, pagina);
    }
}

void mostrarResumoPessoal(Sistema& s) {
    const int paginas = paginasDe(s.resumoPessoal.numEntradas, linhasResumoPessoal);
    int pagina = 1;
    mostrarTela(s, telaResumoPessoal);
    escreverResumoPessoal(s, pagina);
    for (;;) {
        const int k = lerTecla(s);
        if (k == tecla::esc) return;
        if (k == tecla::f7) {
            editarPessoalNP(s);
            // The summary restarts at its first page after the editor, and its rows are written
            // again without redrawing the screen.
            pagina = 1;
            escreverResumoPessoal(s, pagina);
        } else if (mudarPagina(k, pagina, paginas, paginas)) {
            escreverResumoPessoal(s, pagina);
        }
    }
}

void mostrarTotaisPessoal(Sistema& s) {
    // The totals are brought up to date before they are drawn, since an editor may have changed
    // the figures while the menu was open.
    atualizarTotaisPessoal(s);
    mostrarTela(s, telaTotais);
    EscritorTela e(s);
    preencherTotaisPessoal(e, s.totaisPessoal);
    aguardarEsc(s);
}

void mostrarPostos(Sistema& s) {
    const int paginas = paginasDe(s.linha.numOperacoes, linhasPostos);
    int pagina = 1;
    // Declared outside the loop so that its value survives from one page to the next; it starts at
    // station 1 each time the view opens.
    std::uint8_t postoLembrado = 1;
    mostrarTela(s, telaPostos);
    escreverPostos(s, pagina, postoLembrado);
    for (;;) {
        const int k = lerTecla(s);
        if (k == tecla::esc) return;
        if (mudarPagina(k, pagina, paginas, paginas)) escreverPostos(s, pagina, postoLembrado);
    }
}

} // namespace korventa
