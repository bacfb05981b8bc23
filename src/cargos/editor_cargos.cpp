#include "cargos/editor_cargos.hpp"

#include "cargos/arquivo_cargos.hpp"
#include "estado/sistema.hpp"
#include "nucleo/mensagens.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/editor_campos.hpp"
#include "telas/paginacao.hpp"
#include "telas/teclado.hpp"

#include <memory>

namespace korventa {

namespace {

constexpr int telaCargos = 5;
constexpr int linhasPagina = 15;
constexpr int maxPaginas = 5;
constexpr int campoMensagem = 35;
constexpr int legendaGravar = 29;
constexpr int legendaEdicao = 22;

constexpr int campoCodigo(int linha) {
    return 2 * linha + 3;
}
constexpr int campoNome(int linha) {
    return 2 * linha + 4;
}
constexpr int paginaDe(int entrada) {
    return (entrada - 1) / linhasPagina + 1;
}
constexpr int linhaDe(int entrada) {
    return (entrada - 1) % linhasPagina + 1;
}

// Whether the code and the name of a row held text the last time its page was read: the
// marks, not the slots, decide what a row shows and whether it counts as filled.
struct Marca {
    bool codigoPreenchido = false;
    bool nomePreenchido = false;
};

class EditorCargos {
public:
    explicit EditorCargos(Sistema& s) : s_(s), lista_(s.listaCargos) {}
    void executar();

private:
    Sistema& s_;
    ListaCargos& lista_;
    Tabela<Marca, maxCargos> marcas_;
    int pagina_ = 1;
    int paginasEmUso_ = 1;
    int campoRetomar_ = 5;
    int campoReportado_ = 0;
    int legenda_ = legendaGravar;
    bool repintar_ = false;

    Cargo& cargo(int i) { return lista_.cargos[i]; }
    Marca& marca(int i) { return marcas_[static_cast<std::size_t>(i)]; }
    int entrada(int linha) const { return linhasPagina * (pagina_ - 1) + linha; }

    void mostrarPor(int n, std::uint32_t ms) {
        exibirMensagemPor(s_, campoMensagem, mensagem(n), ms);
    }
    int ultimaLinhaPreenchida() {
        for (int i = maxCargos; i >= 1; --i) {
            if (marca(i).codigoPreenchido || marca(i).nomePreenchido) return i;
        }
        return 0;
    }

    void pintarLinhas(int linha0);
    int lerPagina();
    int verificarCargos();
    void gravar();
    void inserirLinha(int e, int linha);
    void excluirLinha(int e, int linha);
};

void EditorCargos::pintarLinhas(int linha0) {
    for (int r = linha0; r <= linhasPagina; ++r) {
        const int i = entrada(r);
        if (marca(i).codigoPreenchido) {
            escreverCampo(s_, campoCodigo(r), cargo(i).codigo);
        } else {
            limparCampo(s_, campoCodigo(r));
        }
        if (marca(i).nomePreenchido) {
            escreverCampo(s_, campoNome(r), cargo(i).nome.vista());
        } else {
            limparCampo(s_, campoNome(r));
        }
    }
}

// Reads the header and the rows of the current page into the list: the field at fault, or
// 0 when the page is correct. A blank field keeps the value held.
int EditorCargos::lerPagina() {
    CabecalhoCargos& cab = lista_.cabecalho;
    lerCampo(s_, 1, cab.dia, false);
    if (!diaValido(cab.dia)) return 1;
    lerCampo(s_, 2, cab.mes, false);
    if (!mesValido(cab.mes)) return 2;
    lerCampo(s_, 3, cab.ano, false);
    if (!anoValido(cab.ano)) return 3;
    lerCampo(s_, 4, cab.texto, false);
    for (int r = 1; r <= linhasPagina; ++r) {
        const int i = entrada(r);
        const int codigo = lerCampo(s_, campoCodigo(r), cargo(i).codigo, false);
        if (codigo == leituraNaoAceitavel) return campoCodigo(r);
        marca(i).codigoPreenchido = codigo == leituraEfetuada;
        marca(i).nomePreenchido =
            lerCampo(s_, campoNome(r), cargo(i).nome, false) == leituraEfetuada;
    }
    return 0;
}

// Every row up to the last filled one must have a code and a name, and no code may be
// used twice. The field at fault (its page made current), or 0.
int EditorCargos::verificarCargos() {
    exibirMensagem(s_, campoMensagem, mensagem(30));
    const int paginaAntes = pagina_;
    const int n = ultimaLinhaPreenchida();
    int falha = 0;
    for (int i = 1; i <= n && falha == 0; ++i) {
        if (!marca(i).codigoPreenchido) {
            falha = campoCodigo(linhaDe(i));
        } else if (!marca(i).nomePreenchido) {
            falha = campoNome(linhaDe(i));
        }
        if (falha != 0) pagina_ = paginaDe(i);
    }
    if (falha == 0) lista_.quantidade = static_cast<std::uint16_t>(n);
    limparCampo(s_, campoMensagem);
    if (falha != 0) {
        mostrarPor(6, 1500);
    } else {
        for (int a = 1; a < lista_.quantidade && falha == 0; ++a) {
            for (int j = a + 1; j <= lista_.quantidade; ++j) {
                if (cargo(a).codigo == cargo(j).codigo) {
                    pagina_ = paginaDe(j);
                    falha = campoCodigo(linhaDe(j));
                    break;
                }
            }
        }
        mostrarPor(falha != 0 ? 24 : 31, 1500);
    }
    if (pagina_ != paginaAntes) repintar_ = true;
    return falha;
}

void EditorCargos::gravar() {
    exibirMensagem(s_, campoMensagem, mensagem(32));
    exibirMensagem(s_, campoMensagem, mensagem(mensagemGravacao(gravarCargos(s_))));
    s_.plataforma.esperar(1500);
}

void EditorCargos::inserirLinha(int e, int linha) {
    for (int i = lista_.quantidade; i >= e; --i) {
        cargo(i + 1) = cargo(i);
        marca(i + 1) = marca(i);
    }
    marca(e) = Marca{};
    ++lista_.quantidade;
    pintarLinhas(linha);
}

void EditorCargos::excluirLinha(int e, int linha) {
    for (int i = e; i < lista_.quantidade; ++i) {
        cargo(i) = cargo(i + 1);
        marca(i) = marca(i + 1);
    }
    marca(lista_.quantidade) = Marca{};
    --lista_.quantidade;
    pintarLinhas(linha);
}

void EditorCargos::executar() {
    mostrarTela(s_, telaCargos);
    mostrarMensagemCampo(s_, campoMensagem, legenda_);
    const int q = lista_.quantidade;
    paginasEmUso_ = q < 16 ? 1 : (q - 1) / linhasPagina + 1;
    for (int i = 1; i <= q; ++i) marca(i) = Marca{true, true};
    if (q > 0) {
        escreverCampo(s_, 1, lista_.cabecalho.dia);
        escreverCampo(s_, 2, lista_.cabecalho.mes);
        escreverCampo(s_, 3, lista_.cabecalho.ano);
        escreverCampo(s_, 4, lista_.cabecalho.texto.vista());
        campoRetomar_ = 5;
        repintar_ = true;
    } else {
        limparCargos(s_);
        escreverCampo(s_, 1, s_.dataAtual.dia);
        escreverCampo(s_, 2, s_.dataAtual.mes);
        escreverCampo(s_, 3, s_.dataAtual.ano);
        lista_.cabecalho.texto = {};
        campoRetomar_ = 4;
    }

    const ConjuntoTeclas saida =
        conjunto({tecla::esc, tecla::f1, tecla::f4, tecla::f5, tecla::f6, tecla::home, tecla::end,
                  tecla::ctrlHome, tecla::ctrlEnd, tecla::pgDn, tecla::pgUp, tecla::ctrlPgDn,
                  tecla::ctrlPgUp});
    for (;;) {
        mostrarMensagemCampo(s_, campoMensagem, legenda_);
        int t = 0;
        int f = 0;
        // A key pressed while a field is wrong is dropped; input resumes at the fault.
        do {
            if (repintar_) {
                pintarLinhas(1);
                repintar_ = false;
            }
            f = campoReportado_ != 0 ? campoReportado_ : campoRetomar_;
            t = editarCampos(s_, f, saida);
            campoRetomar_ = f;
            campoReportado_ = lerPagina();
        } while (campoReportado_ != 0);

        const int r = f < 5 ? 1 : (f - 5) / 2 + 1;
        const int e = entrada(r);
        lista_.quantidade = static_cast<std::uint16_t>(ultimaLinhaPreenchida());
        if (lista_.quantidade > 0) paginasEmUso_ = (lista_.quantidade - 1) / linhasPagina + 1;

        switch (t) {
        case tecla::f5:
            if (e <= lista_.quantidade && lista_.quantidade < maxCargos && lista_.quantidade > 0 &&
                f > 4) {
                inserirLinha(e, r);
            }
            break;
        case tecla::f6:
            if (e <= lista_.quantidade && lista_.quantidade > 0 && f > 4) excluirLinha(e, r);
            break;
        case tecla::home: campoRetomar_ = campoCodigo(r); break;
        case tecla::end: campoRetomar_ = campoNome(r); break;
        case tecla::ctrlHome: campoRetomar_ = campoCodigo(1); break;
        case tecla::ctrlEnd: campoRetomar_ = campoNome(linhasPagina); break;
        case tecla::pgDn:
        case tecla::pgUp:
        case tecla::ctrlPgUp:
        case tecla::ctrlPgDn:
            if (mudarPagina(t, pagina_, maxPaginas, paginasEmUso_)) repintar_ = true;
            break;
        case tecla::f4:
            legenda_ = legenda_ == legendaGravar ? legendaEdicao : legendaGravar;
            mostrarMensagemCampo(s_, campoMensagem, legenda_);
            break;
        case tecla::f1:
            if (lista_.quantidade > 0) {
                campoReportado_ = verificarCargos();
                if (campoReportado_ == 0) gravar();
            }
            break;
        case tecla::esc: {
            if (lista_.quantidade == 0) return;
            exibirMensagem(s_, campoMensagem, mensagem(4));
            const char resposta = lerSimNao(s_);
            campoReportado_ = verificarCargos();
            if (campoReportado_ != 0) break; // never leaves a list that fails verification
            if (resposta == 'N') gravar();
            return;
        }
        default: break;
        }
    }
}

} // namespace

void editarCargos(Sistema& s) {
    // The marks are work state of one use of the editor.
    auto editor = std::make_unique<EditorCargos>(s);
    editor->executar();
}

} // namespace korventa
