#include "telas_balanceamento/editor_pessoal.hpp"

#include "cargos/arquivo_cargos.hpp"
#include "estado/sistema.hpp"
#include "nucleo/mensagens.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/editor_campos.hpp"
#include "telas/janelas.hpp"
#include "telas/paginacao.hpp"
#include "telas/teclado.hpp"

#include <algorithm>
#include <optional>
#include <span>

namespace korventa {

namespace {

constexpr int telaIndireto = 12;
constexpr int telaFaltas = 13;
constexpr std::uint8_t janelaNP = 20;
constexpr std::uint8_t janelaPercentual = 21;

constexpr int ajudaRetornar = 26;
constexpr int ajudaEdicao = 22;
constexpr int mensagemSemResumo = 8;
constexpr int mensagemDuplicidade = 24;
constexpr int mensagemPreenchimento = 25;
constexpr int mensagemNumeroInvalido = 33;
constexpr std::uint32_t esperaErro = 3000;

constexpr std::uint32_t maxPessoas = 65535;

// Where an editor's table lies on its screen: row r of a page holds the code in field
// primeiroCampo + 3(r - 1), the name after it and the quantity after that.
struct Disposicao {
    int linhasPagina;
    int primeiroCampo;
    int campoMensagem;
};

constexpr Disposicao disposicaoIndireto{15, 1, 46};
constexpr Disposicao disposicaoFaltas{15, 2, 47};
constexpr Disposicao disposicaoNP{8, 2, 26};

// A personnel table through its rows, whatever its size.
class VistaPessoal {
public:
    template <std::size_t N>
    explicit VistaPessoal(TabelaPessoal<N>& t)
        : linhas_(t.linhas.begin(), N), usada_(t.usada.begin(), N), ultimaUsada_(t.ultimaUsada) {}

    int tamanho() const { return static_cast<int>(linhas_.size()); }
    EntradaPessoal& linha(int t) { return linhas_[static_cast<std::size_t>(t - 1)]; }
    bool& usada(int t) { return usada_[static_cast<std::size_t>(t - 1)]; }
    std::uint16_t& ultimaUsada() { return ultimaUsada_; }

private:
    std::span<EntradaPessoal> linhas_;
    std::span<bool> usada_;
    std::uint16_t& ultimaUsada_;
};

// The keys that end field input and are handled by the editor.
ConjuntoTeclas teclasEditor() {
    return conjunto({tecla::esc, tecla::f4, tecla::f5, tecla::f6, tecla::pgUp, tecla::pgDn,
                     tecla::ctrlPgUp, tecla::ctrlPgDn, tecla::ctrlHome, tecla::ctrlEnd});
}

class EditorPessoal {
public:
    // `exigido`: the total the table must add up to before the editor can be left.
    EditorPessoal(Sistema& s, VistaPessoal tabela, Disposicao d,
                  std::optional<std::uint16_t> exigido)
        : s_(s), tabela_(tabela), d_(d), exigido_(exigido) {}

    void mostrarAjuda() {
        escreverAjuda();
        ajudaMostrada_ = true;
    }
    void mostrarPor(int n, std::uint32_t ms) {
        exibirMensagem(s_, d_.campoMensagem, mensagem(n));
        s_.plataforma.esperar(ms);
    }
    // Page 1, input from the first code field.
    void inicio() {
        pagina_ = 1;
        cursor_ = d_.primeiroCampo;
        mostrarPagina();
    }
    // Until ESC finds no duplicate and, where one is required, the right total.
    void editar();
    std::uint32_t soma() {
        std::uint32_t total = 0;
        for (int t = 1; t <= tabela_.tamanho(); ++t) {
            if (tabela_.usada(t)) total += tabela_.linha(t).quantidade;
        }
        return total;
    }

private:
    Sistema& s_;
    VistaPessoal tabela_;
    Disposicao d_;
    std::optional<std::uint16_t> exigido_;
    int pagina_ = 1;
    int cursor_ = 1; // where field input starts next
    int saida_ = 1;  // where the cursor stood when field input ended
    int ajuda_ = ajudaRetornar;
    bool ajudaMostrada_ = true;

    int campoCodigo(int r) const { return d_.primeiroCampo + 3 * (r - 1); }
    int campoNome(int r) const { return campoCodigo(r) + 1; }
    int campoQuantidade(int r) const { return campoCodigo(r) + 2; }
    int ultimoCampoTabela() const { return campoQuantidade(d_.linhasPagina); }
    int linhaTela(int campo) const { return (campo - d_.primeiroCampo) / 3 + 1; }
    bool ehCampoCodigo(int campo) const { return (campo - d_.primeiroCampo) % 3 == 0; }
    int paginaDe(int t) const { return (t - 1) / d_.linhasPagina + 1; }
    int primeiraLinha() const { return d_.linhasPagina * (pagina_ - 1) + 1; }
    int numPaginas() const { return paginaDe(tabela_.tamanho()); }

    void escreverAjuda() { mostrarMensagemCampo(s_, d_.campoMensagem, ajuda_); }
    // An error message has taken the help's place: the help again, and again after the
    // next field.
    void ajudaAposErro() {
        escreverAjuda();
        ajudaMostrada_ = false;
    }

    void escreverNome(int campo, std::uint16_t codigo);
    void limparLinha(int r);
    void limparTabela();
    void exibir(int r, int t);
    void mostrarPagina() { exibir(1, primeiraLinha()); }
    int entrada();
    void campoDeixado(int campo);
    bool lerPagina();
    void inserir();
    void excluir();
    bool semDuplicidade();
    bool totalConfere();
};

void EditorPessoal::escreverNome(int campo, std::uint16_t codigo) {
    const int i = procurarCargo(s_, codigo);
    if (i > 0) {
        escreverCampo(s_, campo, s_.listaCargos.cargos[i].nome.vista());
    } else {
        limparCampo(s_, campo);
    }
}

void EditorPessoal::limparLinha(int r) {
    ConjuntoCampos c;
    for (int f = campoCodigo(r); f <= campoQuantidade(r); ++f) c.set(static_cast<std::size_t>(f));
    limparCampos(s_, c);
}

void EditorPessoal::limparTabela() {
    ConjuntoCampos c;
    for (int f = d_.primeiroCampo; f <= ultimoCampoTabela(); ++f) {
        c.set(static_cast<std::size_t>(f));
    }
    limparCampos(s_, c);
}

// Screen rows r, r + 1, ... of the page show table rows t, t + 1, ... up to the last row
// in use.
void EditorPessoal::exibir(int r, int t) {
    const int ultima = std::min<int>(tabela_.ultimaUsada(), tabela_.tamanho());
    for (; r <= d_.linhasPagina && t <= ultima; ++r, ++t) {
        if (!tabela_.usada(t)) {
            limparLinha(r);
            continue;
        }
        const EntradaPessoal& e = tabela_.linha(t);
        escreverCampo(s_, campoCodigo(r), e.codigoCargo);
        escreverNome(campoNome(r), e.codigoCargo);
        if (e.quantidade > 0) {
            escreverCampo(s_, campoQuantidade(r), e.quantidade);
        } else {
            limparCampo(s_, campoQuantidade(r));
        }
    }
}

// Edits code and quantity fields from the cursor field on, never leaving the table, until
// one of the editor's keys; the name fields are passed over.
int EditorPessoal::entrada() {
    const ConjuntoTeclas doEditor = teclasEditor();
    s_.telas.teclasSaida =
        conjunto({tecla::tab, tecla::shiftTab, tecla::cima, tecla::baixo}) | doEditor;
    int f = cursor_;
    for (;;) {
        const int k = editarNumero(s_, f);
        s_.telas.ultimaTeclaSaida = static_cast<std::int16_t>(k);
        campoDeixado(f);
        if (k >= 0 && k < 256 && doEditor.test(static_cast<std::size_t>(k))) {
            cursor_ = f;
            saida_ = f;
            return k;
        }
        f = std::clamp(proximoCampo(k, f, s_.telas.tabelaCampos), d_.primeiroCampo,
                       ultimoCampoTabela());
    }
}

// A code left behind shows the name of its job position: none for an empty field or a
// code not in the list; a text that is no code leaves the name as it was.
void EditorPessoal::campoDeixado(int campo) {
    if (!ajudaMostrada_) mostrarAjuda();
    if (!ehCampoCodigo(campo)) return;
    std::uint16_t codigo = 0;
    const int status = lerCampo(s_, campo, codigo, false);
    if (status == leituraBranco) {
        limparCampo(s_, campo);
        limparCampo(s_, campo + 1);
    } else if (status == leituraEfetuada) {
        escreverNome(campo + 1, codigo);
    }
}

// The rows of the page into the table. A row is in use with a code and a quantity, empty
// with neither; anything else stops the reading at its field.
bool EditorPessoal::lerPagina() {
    const int base = primeiraLinha() - 1;
    const int linhas = std::min(d_.linhasPagina, tabela_.tamanho() - base);
    for (int r = 1; r <= linhas; ++r) tabela_.usada(base + r) = false;
    for (int r = 1; r <= linhas; ++r) {
        std::uint16_t codigo = 0;
        std::uint8_t quantidade = 0;
        const int lidoCodigo = lerCampo(s_, campoCodigo(r), codigo, true);
        const int lidaQuantidade = lerCampo(s_, campoQuantidade(r), quantidade, true);
        if (lidoCodigo == leituraBranco && lidaQuantidade == leituraBranco) continue;
        int falha = 0;
        if (lidoCodigo != leituraEfetuada) {
            falha = campoCodigo(r);
        } else if (lidaQuantidade != leituraEfetuada) {
            falha = campoQuantidade(r);
        }
        if (falha != 0) {
            cursor_ = falha;
            mostrarPor(mensagemPreenchimento, esperaErro);
            ajudaAposErro();
            return false;
        }
        tabela_.linha(base + r) = {codigo, quantidade};
        tabela_.usada(base + r) = true;
    }
    return true;
}

// F5: an empty row at the cursor, the rows from it on one further down.
void EditorPessoal::inserir() {
    const int r = linhaTela(saida_);
    const int t = primeiraLinha() - 1 + r;
    const int u = tabela_.ultimaUsada();
    if (u < tabela_.tamanho() && t <= u) {
        limparLinha(r);
        exibir(r + 1, t);
        for (int i = u; i >= t; --i) {
            tabela_.linha(i + 1) = tabela_.linha(i);
            tabela_.usada(i + 1) = tabela_.usada(i);
        }
        tabela_.linha(t) = {};
        tabela_.usada(t) = false;
    }
    cursor_ = campoCodigo(r);
}

// F6: the row at the cursor goes, the rows after it one further up.
void EditorPessoal::excluir() {
    const int r = linhaTela(saida_);
    const int base = primeiraLinha() - 1;
    const int t = base + r;
    const int u = tabela_.ultimaUsada();
    if (t <= u) {
        limparLinha(r);
        if (t < u) {
            exibir(r, t + 1);
            if (pagina_ == paginaDe(u)) limparLinha(u - base);
        }
        for (int i = t; i < u; ++i) {
            tabela_.linha(i) = tabela_.linha(i + 1);
            tabela_.usada(i) = tabela_.usada(i + 1);
        }
        tabela_.linha(u) = {};
        tabela_.usada(u) = false;
    }
    cursor_ = campoCodigo(r);
}

// One job position in two rows in use: the second is shown, the cursor on its code.
bool EditorPessoal::semDuplicidade() {
    const int n = tabela_.tamanho();
    for (int i = 1; i <= n; ++i) {
        if (!tabela_.usada(i)) continue;
        for (int j = i + 1; j <= n; ++j) {
            if (!tabela_.usada(j) || tabela_.linha(j).codigoCargo != tabela_.linha(i).codigoCargo)
                continue;
            mostrarPor(mensagemDuplicidade, esperaErro);
            ajudaAposErro();
            // Display writes only up to the last row in use: the rows of the page left
            // behind must not stay on the screen to be read back as this page's.
            const int p = paginaDe(j);
            if (p != pagina_) {
                pagina_ = p;
                limparTabela();
            }
            mostrarPagina();
            cursor_ = campoCodigo(j - primeiraLinha() + 1);
            return false;
        }
    }
    return true;
}

bool EditorPessoal::totalConfere() {
    if (!exigido_ || soma() == *exigido_) return true;
    mostrarPor(mensagemNumeroInvalido, esperaErro);
    ajudaAposErro();
    return false;
}

void EditorPessoal::editar() {
    for (;;) {
        const int k = entrada();
        if (k == tecla::f4) {
            ajuda_ = ajuda_ == ajudaRetornar ? ajudaEdicao : ajudaRetornar;
            ajudaAposErro();
            continue;
        }
        if (!lerPagina()) continue;
        int u = tabela_.tamanho();
        while (u >= 1 && !tabela_.usada(u)) --u;
        tabela_.ultimaUsada() = static_cast<std::uint16_t>(u);

        switch (k) {
        case tecla::esc:
            if (semDuplicidade() && totalConfere()) return;
            break;
        case tecla::f5: inserir(); break;
        case tecla::f6: excluir(); break;
        case tecla::pgUp:
        case tecla::pgDn:
        case tecla::ctrlPgUp:
        case tecla::ctrlPgDn:
            if (mudarPagina(k, pagina_, numPaginas(), paginaDe(std::max(u, 1)))) {
                limparTabela();
                mostrarPagina();
                mostrarAjuda();
                cursor_ = d_.primeiroCampo;
            }
            break;
        default: break; // Ctrl-Home, Ctrl-End
        }
    }
}

// A fraction of 0.8 in decimal may come out a hair below 0.8 in binary (20 x 14 % gives
// 2.79999...): it counts all the same. The allowance lies above the rounding of the figure
// (below 65,536) and below the step of a percentage typed in the field's 6 characters.
Real48 fracaoQueConta() {
    Real48 r;
    Real48::deTexto("0.7999995", r);
    return r;
}

} // namespace

std::uint16_t calcularPessoalNP(std::uint16_t totalDireto) {
    const Real48 np =
        Real48::deNatural(totalDireto) * Real48::deInteiro(10) / Real48::deInteiro(100);
    return static_cast<std::uint16_t>(np.arredondar());
}

bool calcularPessoalFaltas(std::uint32_t base, Real48 percentual, std::uint32_t somados,
                           std::uint16_t& pessoalFaltas) {
    if (somados > maxPessoas) return false;
    const std::uint32_t limite = maxPessoas - somados;
    std::uint32_t faltas = 0;
    if (base > 0) {
        // Beyond 100 x 65,535 % the figure passes 65,535 for any base, and the product
        // would soon leave the range of the numbers.
        if (percentual > Real48::deNatural(100 * maxPessoas)) return false;
        const Real48 x = Real48::deNatural(base) * percentual / Real48::deInteiro(100);
        if (x >= Real48::deNatural(maxPessoas + 1)) return false;
        faltas = static_cast<std::uint32_t>(x.truncar());
        if (x.parteFracionaria() >= fracaoQueConta()) ++faltas;
    }
    if (faltas > limite) return false;
    pessoalFaltas = static_cast<std::uint16_t>(faltas);
    return true;
}

void editarPessoalIndireto(Sistema& s) {
    mostrarTela(s, telaIndireto);
    EditorPessoal e(s, VistaPessoal(s.tabelaIndireto), disposicaoIndireto, std::nullopt);
    if (!s.configuracao.imprimirResumoPessoal) e.mostrarPor(mensagemSemResumo, 3000);
    e.mostrarAjuda();
    e.inicio();
    e.editar();
    s.totaisPessoal.pessoalIndireto = static_cast<std::uint16_t>(e.soma());
    s.editadoIndireto = true;
}

void editarPessoalNP(Sistema& s) {
    TotaisPessoal& totais = s.totaisPessoal;
    ABRIR(s, janelaNP);
    const std::uint16_t np = calcularPessoalNP(totais.totalDireto);
    EditorPessoal e(s, VistaPessoal(s.tabelaNP), disposicaoNP, np);
    e.inicio();
    if (!s.configuracao.imprimirResumoPessoal) {
        e.mostrarPor(mensagemSemResumo, 1500);
        e.mostrarAjuda();
    }
    totais.pessoalNP = np;
    escreverCampo(s, 1, totais.pessoalNP);
    e.mostrarAjuda();
    e.editar();
    FECHAR(s, janelaNP);
    s.editadoNP = true;
}

void editarPessoalFaltas(Sistema& s) {
    TotaisPessoal& totais = s.totaisPessoal;
    const std::uint32_t base = std::uint32_t{totais.totalDireto} + totais.pessoalNP;
    const std::uint32_t outros = base + totais.pessoalIndireto;

    // The percentage: a negative number, a text that is no number, or one that would give
    // more people than the totals can count keeps the window open; an empty field keeps
    // the percentage held.
    ABRIR(s, janelaPercentual);
    const ConjuntoTeclas saida = conjunto({tecla::enter, tecla::esc});
    int k = 0;
    std::uint16_t faltas = 0;
    bool recusado = false;
    do {
        int campo = 1;
        k = editarCampos(s, campo, saida);
        Real48 lido = totais.percentualFaltas;
        recusado = lerCampo(s, 1, lido, false) == leituraNaoAceitavel ||
                   !calcularPessoalFaltas(base, lido, outros, faltas);
        if (!recusado) totais.percentualFaltas = lido;
    } while (recusado && k != tecla::esc);
    FECHAR(s, janelaPercentual);

    if (k != tecla::esc) {
        mostrarTela(s, telaFaltas);
        totais.pessoalFaltas = faltas;
        escreverCampo(s, 1, totais.pessoalFaltas);
        EditorPessoal e(s, VistaPessoal(s.tabelaFaltas), disposicaoFaltas, faltas);
        e.mostrarAjuda();
        e.inicio();
        e.editar();
    }
    s.editadoFaltas = true;
}

} // namespace korventa
