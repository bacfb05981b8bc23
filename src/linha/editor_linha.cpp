#include "linha/editor_linha.hpp"

#include "estado/sistema.hpp"
#include "linha/arquivo_linha.hpp"
#include "linha/data_linha.hpp"
#include "linha/edicao_linha.hpp"
#include "linha/verificacao_linha.hpp"
#include "nucleo/mensagens.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/editor_campos.hpp"
#include "telas/janelas.hpp"
#include "telas/paginacao.hpp"
#include "telas/teclado.hpp"
#include "telas/video.hpp"

#include <algorithm>
#include <array>
#include <memory>

namespace korventa {

namespace {
constexpr int campoMensagemLinha = 141;
}

int verificarLinha(Sistema& s, const TabelaValidade& v, int& pagina, bool& redesenhar) {
    const int paginaAntes = pagina;
    exibirMensagem(s, campoMensagemLinha, mensagem(21));
    const ResultadoVerificacao r = analisarLinha(s.linha, v);
    exibirMensagem(s, campoMensagemLinha, r.texto);
    const bool precedencias =
        r.achado == Achado::semPrecedenciaSatisfeita || r.achado == Achado::operacaoImplicita;
    s.plataforma.esperar(precedencias ? 3000 : 1500);
    const int campo = campoVerificacao(r);
    if (campo != 0) pagina = paginaOperacao(r.operacao);
    if (pagina != paginaAntes) redesenhar = true;
    return campo;
}

namespace {

constexpr int telaLinha = 3;
constexpr int telaVisaoPrecedencias = 4;
constexpr int janelaPrecedenciasOperacao = 19;
constexpr int campoMensagem = 141;
constexpr int legendaComandos = 16;
constexpr int legendaEdicao = 22;
constexpr std::uint8_t corOperacaoMarcada = 47;
constexpr std::uint8_t corOperacao = 10;
constexpr int campoUltimoTempo = 139;
constexpr int campoPrimeiroNumero = 6;
constexpr int esperaStatus = 1500;

// Screen 4: row k holds the operation number in field 6 + 16(k - 1) and its predecessors in
// the 15 fields after it.
constexpr int baseVisao(int linha) {
    return 6 + 16 * (linha - 1);
}

// The item-8 fields are never typed into: reaching one opens the precedence window.
ConjuntoCampos camposPrecedencias() {
    ConjuntoCampos c;
    for (int r = 1; r <= linhasPaginaLinha; ++r) {
        c.set(static_cast<std::size_t>(campoItem(r, itemPrecedencias)));
    }
    return c;
}

ConjuntoTeclas teclasEditor() {
    return conjunto({tecla::esc, tecla::ctrlPgUp, tecla::f1, tecla::f2, tecla::f3, tecla::f4,
                     tecla::f5, tecla::f6, tecla::home, tecla::pgUp, tecla::end, tecla::pgDn,
                     tecla::ctrlEnd, tecla::ctrlPgDn, tecla::ctrlHome});
}

void mostrarCabecalho(Sistema& s) {
    const LinhaMontagem& l = s.linha;
    escreverCampo(s, 1, l.nomeLinha.vista());
    escreverCampo(s, 2, l.cabecalho.dia);
    escreverCampo(s, 3, l.cabecalho.mes);
    escreverCampo(s, 4, l.cabecalho.ano);
    escreverCampo(s, 5, l.cabecalho.usuario.vista());
}

bool nomeValido(std::string_view nome) {
    return std::all_of(nome.begin(), nome.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// A class as stored: blanks removed, at most 2 characters, d, e and p in upper case when
// typed.
TextoCurto<2> classeLida(std::string_view texto, bool lida) {
    std::string c = removerBrancos(texto);
    if (c.size() > 2) c.resize(2);
    if (lida) {
        for (char& ch : c) {
            if (ch == 'd' || ch == 'e' || ch == 'p') ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return TextoCurto<2>(c);
}

class EditorLinha {
public:
    explicit EditorLinha(Sistema& s)
        : s_(s), linha_(s.linha), validade_(std::make_unique<TabelaValidade>()) {}
    void editorLinha();

private:
    Sistema& s_;
    LinhaMontagem& linha_;
    std::unique_ptr<TabelaValidade> validade_; // lives exactly as long as the editor
    int pagina_ = 1;
    int ultimaPagina_ = 1;
    int legenda_ = legendaComandos;
    int proximo_ = campoPrimeiroNumero;
    int pendente_ = 0;
    bool redesenharCabecalho_ = false;
    bool redesenharPagina_ = false;

    Operacao& operacao(int i) { return linha_.operacoes[i]; }
    ItensValidos& validade(int i) { return (*validade_)[static_cast<std::size_t>(i)]; }
    int operacaoDaLinha(int r) const { return (pagina_ - 1) * linhasPaginaLinha + r; }
    int numOperacoes() const { return linha_.numOperacoes; }
    void recalcularUltimaPagina() {
        ultimaPagina_ = numOperacoes() == 0 ? 1 : paginaOperacao(numOperacoes());
    }
    void mostrarPor(int n, std::uint32_t ms) {
        exibirMensagem(s_, campoMensagem, mensagem(n));
        s_.plataforma.esperar(ms);
    }

    // The cells of row r's operation number, in `cor`: the operation whose precedences
    // the window shows.
    void marcarOperacao(int r, std::uint8_t cor) {
        const Campo* c = campoAtual(s_.telas, campoNumeroOperacao(r));
        if (c == nullptr) return;
        const CelulasCampo cc = celulasCampo(*c);
        if (cc.comprimento > 0) pintarAtributo(s_, cc.linha, cc.coluna, cc.ultima(), cor);
    }
    int validarPagina();
    int lerLinhaPagina(int r);
    void mostrarPagina(int primeiraLinha);
    void janelaPrecedencias(int op);
    void visaoPrecedencias();
    int entrada(int& campo);
    void agir(int& tecla, int campo);
    void gravar();
    bool dialogoSaida();
    bool confirmarSaidaInconsistente();
};

int EditorLinha::validarPagina() {
    CabecalhoLinha& cab = linha_.cabecalho;
    std::string texto;
    if (lerCampo(s_, 1, texto, false) == leituraEfetuada) linha_.nomeLinha = TextoCurto<8>(texto);
    linha_.nomeLinha = TextoCurto<8>(removerBrancos(linha_.nomeLinha.vista()));
    if (!nomeValido(linha_.nomeLinha.vista())) return 1;
    // A number that cannot be read is at fault as much as a value out of range: the field
    // would show one date while the header holds another.
    if (lerCampo(s_, 2, cab.dia, false) == leituraNaoAceitavel || !diaValido(cab.dia)) return 2;
    if (lerCampo(s_, 3, cab.mes, false) == leituraNaoAceitavel || !mesValido(cab.mes)) return 3;
    if (lerCampo(s_, 4, cab.ano, false) == leituraNaoAceitavel || !anoValido(cab.ano)) return 4;
    if (lerCampo(s_, 5, texto, false) == leituraEfetuada) cab.usuario = TextoCurto<25>(texto);
    for (int r = 1; r <= linhasPaginaLinha; ++r) {
        const int falha = lerLinhaPagina(r);
        if (falha != 0) return falha;
    }
    return 0;
}

// Reads the eight items of row r; the field that cannot be read, or 0.
int EditorLinha::lerLinhaPagina(int r) {
    const int i = operacaoDaLinha(r);
    Operacao& op = operacao(i);
    ItensValidos& v = validade(i);
    auto numero = [&](int k, auto& valor) {
        const int st = lerCampo(s_, campoItem(r, k), valor, false);
        v[k] = st == leituraEfetuada;
        return st == leituraNaoAceitavel ? campoItem(r, k) : 0;
    };
    std::string texto;
    int st = lerCampo(s_, campoItem(r, itemDescricao), texto, false);
    v[itemDescricao] = st == leituraEfetuada;
    if (st == leituraEfetuada) op.descricao = TextoCurto<35>(texto);
    if (const int f = numero(itemCargo, op.codigoCargo); f != 0) return f;
    st = lerCampo(s_, campoItem(r, itemClasse), texto, false);
    v[itemClasse] = st == leituraEfetuada;
    op.classe = classeLida(st == leituraEfetuada ? std::string_view(texto) : op.classe.vista(),
                           st == leituraEfetuada);
    if (const int f = numero(itemZona, op.zona); f != 0) return f;
    if (const int f = numero(itemZonaAlternativa, op.zonaAlternativa); f != 0) return f;
    if (!v[itemZonaAlternativa]) op.zonaAlternativa = 0;
    if (const int f = numero(itemReferencia, op.referencia); f != 0) return f;
    if (const int f = numero(itemTempo, op.tempo); f != 0) return f;
    if (const int f = numero(itemPrecedencias, op.numPrecedencias); f != 0) return f;
    op.numPrecedencias = std::min<std::uint8_t>(op.numPrecedencias, maxPrecedencias);
    return 0;
}

void EditorLinha::mostrarPagina(int primeiraLinha) {
    for (int r = primeiraLinha; r <= linhasPaginaLinha; ++r) {
        const int i = operacaoDaLinha(r);
        const Operacao& op = operacao(i);
        const ItensValidos& v = validade(i);
        escreverCampo(s_, campoNumeroOperacao(r), static_cast<std::uint16_t>(i));
        ConjuntoCampos brancos;
        auto campo = [&](int k) {
            if (!v[k]) brancos.set(static_cast<std::size_t>(campoItem(r, k)));
            return v[k];
        };
        if (campo(itemDescricao))
            escreverCampo(s_, campoItem(r, itemDescricao), op.descricao.vista());
        if (campo(itemCargo)) escreverCampo(s_, campoItem(r, itemCargo), op.codigoCargo);
        if (campo(itemClasse)) escreverCampo(s_, campoItem(r, itemClasse), op.classe.vista());
        if (campo(itemZona)) escreverCampo(s_, campoItem(r, itemZona), op.zona);
        if (campo(itemZonaAlternativa)) {
            escreverCampo(s_, campoItem(r, itemZonaAlternativa), op.zonaAlternativa);
        }
        if (campo(itemReferencia)) escreverCampo(s_, campoItem(r, itemReferencia), op.referencia);
        if (campo(itemTempo)) escreverCampo(s_, campoItem(r, itemTempo), op.tempo, 3);
        if (v[itemPrecedencias] && op.numPrecedencias != 0) {
            escreverCampo(s_, campoItem(r, itemPrecedencias), op.numPrecedencias);
        } else {
            brancos.set(static_cast<std::size_t>(campoItem(r, itemPrecedencias)));
        }
        limparCampos(s_, brancos);
    }
}

void EditorLinha::janelaPrecedencias(int i) {
    Operacao& op = operacao(i);
    ABRIR(s_, janelaPrecedenciasOperacao);
    const int n = std::min<int>(op.numPrecedencias, maxPrecedencias);
    for (int k = 1; k <= n; ++k) {
        escreverCampo(s_, k, op.precedencias[k]);
    }
    std::array<std::uint8_t, maxPrecedencias> lista{};
    int lidas = 0;
    int campo = 1;
    for (;;) {
        editarCampos(s_, campo, conjunto({tecla::esc}));
        // Blank fields between numbers close up; a number that is not a byte keeps the
        // window open, with the cursor on it, until it is corrected.
        lidas = 0;
        int ruim = 0;
        for (int f = 1; f <= maxPrecedencias; ++f) {
            std::uint8_t p = 0;
            const int st = lerCampo(s_, f, p, false);
            if (st == leituraNaoAceitavel && ruim == 0) ruim = f;
            if (st == leituraEfetuada) lista[static_cast<std::size_t>(lidas++)] = p;
        }
        if (ruim == 0) break;
        campo = ruim;
    }
    for (int k = 1; k <= maxPrecedencias; ++k) {
        op.precedencias[k] = k <= lidas ? lista[static_cast<std::size_t>(k - 1)] : 0;
    }
    op.numPrecedencias = static_cast<std::uint8_t>(lidas);
    ConjuntoCampos todos;
    for (int f = 1; f <= maxPrecedencias; ++f) todos.set(static_cast<std::size_t>(f));
    limparCampos(s_, todos);
    FECHAR(s_, janelaPrecedenciasOperacao);
}

void EditorLinha::visaoPrecedencias() {
    mostrarTela(s_, telaVisaoPrecedencias);
    mostrarCabecalho(s_);
    int mostrada = 0; // the page on screen, 0 before the first showing
    for (;;) {
        if (mostrada != 0) {
            const int primeira = (mostrada - 1) * linhasPaginaLinha + 1;
            ConjuntoCampos brancos;
            for (int i = primeira; i <= std::min(primeira + 14, numOperacoes()); ++i) {
                const int base = baseVisao(i - primeira + 1);
                for (int f = base;
                     f <= base + std::min<int>(operacao(i).numPrecedencias, maxPrecedencias); ++f) {
                    brancos.set(static_cast<std::size_t>(f));
                }
            }
            limparCampos(s_, brancos);
        }
        const int primeira = (pagina_ - 1) * linhasPaginaLinha + 1;
        const int ultima = std::min(primeira + 14, numOperacoes());
        for (int k = 0; k < linhasPaginaLinha; ++k) {
            escreverCampo(s_, baseVisao(k + 1), static_cast<std::uint16_t>(primeira + k));
        }
        for (int i = primeira; i <= ultima; ++i) {
            const Operacao& op = operacao(i);
            const int base = baseVisao(i - primeira + 1);
            for (int k = 1; k <= std::min<int>(op.numPrecedencias, maxPrecedencias); ++k) {
                escreverCampo(s_, base + k, op.precedencias[k]);
            }
        }
        mostrada = pagina_;
        while (mostrada == pagina_) {
            const int t = lerTecla(s_);
            if (t == tecla::f3) return;
            if (t == tecla::pgDn && pagina_ < paginasLinha) ++pagina_;
            if (t == tecla::pgUp && pagina_ > 1) --pagina_;
            if (t == tecla::ctrlPgUp && pagina_ > 1) pagina_ = 1;
            if (t == tecla::ctrlPgDn && ultimaPagina_ > pagina_) pagina_ = ultimaPagina_;
        }
    }
}

// Form input until a command key, with the precedence window opened on the way and the
// page read back without error. Answers the key; `campo` is where the cursor stood.
int EditorLinha::entrada(int& campo) {
    static const ConjuntoTeclas teclas = teclasEditor();
    static const ConjuntoCampos bloqueados = camposPrecedencias();
    for (;;) {
        campo = pendente_ != 0 ? pendente_ : proximo_;
        pendente_ = 0;
        const int tecla = editarCamposBloqueados(s_, campo, teclas, bloqueados);
        const int r = std::clamp((campo - 6) / 9 + 1, 1, linhasPaginaLinha);
        proximo_ = campo;
        if (tecla == 0) {
            proximo_ = campo == campoItem(linhasPaginaLinha, itemPrecedencias)
                           ? campoItem(1, itemDescricao)
                           : campo + 1;
            marcarOperacao(r, corOperacaoMarcada);
            janelaPrecedencias(operacaoDaLinha(r));
            marcarOperacao(r, corOperacao);
            const std::uint8_t n = operacao(operacaoDaLinha(r)).numPrecedencias;
            if (n != 0) {
                escreverCampo(s_, campo, n);
            } else {
                limparCampo(s_, campo);
            }
            pendente_ = proximo_;
            continue;
        }
        // Any other key: the page must be read without error first; the key is dropped
        // while the cursor goes to the field at fault.
        pendente_ = validarPagina();
        if (pendente_ == 0) return tecla;
        // A date field at fault says what is wrong, so that the dropped key is understood;
        // the message stays until a command key goes through.
        if (pendente_ >= campoDiaLinha && pendente_ <= campoAnoLinha) {
            exibirMensagem(s_, campoMensagem, mensagemDataLinha(linha_.cabecalho, pendente_));
        }
    }
}

void EditorLinha::gravar() {
    exibirMensagem(s_, campoMensagem, mensagem(28));
    mostrarPor(mensagemGravacao(gravarLinha(s_)), esperaStatus);
}

bool EditorLinha::confirmarSaidaInconsistente() {
    exibirMensagem(s_, campoMensagem, mensagem(17));
    if (lerSimNao(s_) != 'S') return false;
    s_.linhaDisponivel = false;
    return true;
}

// "SAIR SEM GRAVAR (S/N) ?": S leaves without saving, N saves and leaves. True when the
// editor is left.
bool EditorLinha::dialogoSaida() {
    exibirMensagem(s_, campoMensagem, mensagem(4));
    const bool semGravar = lerSimNao(s_) == 'S';
    pendente_ = verificarLinha(s_, *validade_, pagina_, redesenharPagina_);
    if (pendente_ != 0) return confirmarSaidaInconsistente();
    if (semGravar) {
        s_.linhaDisponivel = true;
        return true;
    }
    exibirMensagem(s_, campoMensagem, mensagem(28));
    const ResultadoGravacao r = gravarLinha(s_);
    mostrarPor(mensagemGravacao(r), esperaStatus);
    if (r != ResultadoGravacao::gravado) return false;
    s_.linhaDisponivel = true;
    return true;
}

void EditorLinha::agir(int& t, int campo) {
    const int r = std::clamp((campo - 6) / 9 + 1, 1, linhasPaginaLinha);
    const int op = operacaoDaLinha(r);
    const int n = numOperacoes();
    switch (t) {
    case tecla::f1:
        if (n > 0) {
            pendente_ = verificarLinha(s_, *validade_, pagina_, redesenharPagina_);
            if (pendente_ == 0) gravar();
        }
        break;
    case tecla::f2:
        if (n > 0) pendente_ = verificarLinha(s_, *validade_, pagina_, redesenharPagina_);
        break;
    case tecla::f3:
        if (n > 0) {
            visaoPrecedencias();
            mostrarTela(s_, telaLinha);
            redesenharCabecalho_ = redesenharPagina_ = true;
        }
        break;
    case tecla::f4:
        legenda_ = legenda_ == legendaComandos ? legendaEdicao : legendaComandos;
        mostrarMensagemCampo(s_, campoMensagem, legenda_);
        break;
    case tecla::f5:
        if (op <= n && n > 0 && n < maxOperacoes && campo > 5) {
            inserirOperacao(linha_, *validade_, op);
            mostrarPagina(r);
        }
        break;
    case tecla::f6:
        if (op <= n && n > 0 && campo > 5) {
            excluirOperacao(linha_, *validade_, op);
            mostrarPagina(r);
        }
        break;
    case tecla::pgDn:
    case tecla::pgUp:
    case tecla::ctrlPgUp:
    case tecla::ctrlPgDn:
        if (mudarPagina(t, pagina_, paginasLinha, ultimaPagina_)) redesenharPagina_ = true;
        break;
    case tecla::end: proximo_ = campoItem(r, itemTempo); break;
    case tecla::home: proximo_ = campoNumeroOperacao(r); break;
    case tecla::ctrlEnd: proximo_ = campoUltimoTempo; break;
    case tecla::ctrlHome: proximo_ = campoPrimeiroNumero; break;
    case tecla::esc:
        // A line without operations is left at once; otherwise the dialogue decides.
        if (n > 0 && !dialogoSaida()) t = 0;
        break;
    default: break;
    }
}

void EditorLinha::editorLinha() {
    legenda_ = legendaComandos;
    mostrarMensagemCampo(s_, campoMensagem, legenda_);
    pendente_ = 0;
    pagina_ = 1;
    recalcularUltimaPagina();
    if (numOperacoes() == 0) {
        for (int r = 1; r <= linhasPaginaLinha; ++r) {
            escreverCampo(s_, campoNumeroOperacao(r), static_cast<std::uint16_t>(r));
        }
        proximo_ = 5;
    } else {
        redesenharCabecalho_ = redesenharPagina_ = true;
        proximo_ = campoPrimeiroNumero;
    }
    preencherValidade(*validade_, numOperacoes());
    int t = 0;
    do {
        mostrarMensagemCampo(s_, campoMensagem, legenda_);
        if (redesenharCabecalho_) {
            mostrarCabecalho(s_);
            redesenharCabecalho_ = false;
        }
        if (redesenharPagina_) {
            mostrarPagina(1);
            redesenharPagina_ = false;
        }
        int campo = 0;
        t = entrada(campo);
        linha_.numOperacoes = static_cast<std::uint8_t>(ultimaOperacaoUsada(*validade_));
        recalcularUltimaPagina();
        agir(t, campo);
    } while (t != tecla::esc);
}

} // namespace

void editarLinha(Sistema& s) {
    const int r = abrirLinha(s);
    if (r == nadaEscolhido) return;
    mostrarTela(s, telaLinha);
    if (r == linhaNova) {
        escreverCampo(s, 1, s.linha.nomeLinha.vista());
        escreverCampo(s, 2, s.dataAtual.dia);
        escreverCampo(s, 3, s.dataAtual.mes);
        escreverCampo(s, 4, s.dataAtual.ano);
        s.linha.cabecalho.usuario = TextoCurto<25>();
    } else {
        mostrarCabecalho(s);
        // A file may hold a date the editor refuses (32/13/95): said at once, since every
        // command key stops on it until it is corrected.
        if (campoDataInvalida(s.linha.cabecalho) != 0) {
            exibirMensagem(
                s, campoMensagemLinha,
                mensagemDataLinha(s.linha.cabecalho, campoDataInvalida(s.linha.cabecalho)));
            s.plataforma.esperar(3000);
        }
    }
    EditorLinha(s).editorLinha();
}

} // namespace korventa
