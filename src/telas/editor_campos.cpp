#include "telas/editor_campos.hpp"

#include "telas/campos.hpp"
#include "telas/teclado.hpp"
#include "telas/video.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace korventa {

using plataforma::Celula;

namespace {

// Ctrl-F1 .. Ctrl-F10 type these characters of code page 437 in text fields:
// alpha, sharp s, Gamma, pi, sigma, tau, Phi, delta, epsilon, florin.
constexpr std::array<std::uint8_t, 10> caracteresEspeciais{224, 225, 226, 227, 229,
                                                           231, 232, 235, 238, 159};

bool teclaDe(const ConjuntoTeclas& c, int k) {
    return k >= 0 && k <= 255 && c.test(static_cast<std::size_t>(k));
}

// One field being edited: its cells get the edit attribute while the edit lasts, and the
// editing position is shown on the display in the cursor attribute.
class Edicao {
public:
    Edicao(ContextoTelas& s, const Campo& c) : s_(s), cc_(celulasCampo(c)) {
        switch (c.tipo) {
        case '!':
        case '\\': atributo_ = s.cores[TabelaCores::edicao2]; break;
        case '{': atributo_ = 0x44; break;
        default: atributo_ = s.cores[TabelaCores::edicao1]; break;
        }
        if (c.tipo == '{') {
            cursor_ = 0x33; // cyan on cyan over red on red: nothing typed can be read
        } else {
            cursor_ = atributo_ <= 31 ? 0xAF : 0x8F;
        }
        for (int i = 0; i < cc_.comprimento; ++i) {
            salvos_[static_cast<std::size_t>(i)] = celulaEm(i).atributo;
            celulaEm(i).atributo = atributo_;
        }
        mostrar();
    }

    // The field's own attributes back. Not a destructor: a run that ends inside the edit
    // leaves the display as it stands.
    void terminar() {
        for (int i = 0; i < cc_.comprimento; ++i) {
            celulaEm(i).atributo = salvos_[static_cast<std::size_t>(i)];
        }
        mostrar();
    }

    Edicao(const Edicao&) = delete;
    Edicao& operator=(const Edicao&) = delete;

    int comprimento() const { return cc_.comprimento; }
    bool dentro(int pos) const { return pos >= 0 && pos < cc_.comprimento; }

    // Where an edit starts: moving back into a field lands on its end.
    int inicio() const {
        const int k = s_.telas.ultimaTeclaSaida;
        return k == tecla::backspace || k == tecla::esquerda ? cc_.comprimento - 1 : 0;
    }

    void mostrarCursor(int pos) {
        if (!dentro(pos)) return;
        esperarVideo(s_);
        s_.plataforma.escreverCelula(cc_.coluna + pos, cc_.linha,
                                     Celula{celulaEm(pos).caractere, cursor_});
    }
    void apagarCursor(int pos) {
        if (!dentro(pos)) return;
        mostrarLinha(s_, cc_.linha, cc_.coluna + pos, cc_.coluna + pos);
    }

    std::uint8_t caractere(int pos) const { return celulaEm(pos).caractere; }
    void gravar(int pos, std::uint8_t ch) {
        if (!dentro(pos)) return;
        celulaEm(pos) = Celula{ch, atributo_};
        mostrarLinha(s_, cc_.linha, cc_.coluna + pos, cc_.coluna + pos);
    }
    // Del: the characters right of the position move one cell left, the last cell blanks.
    void apagar(int pos) {
        if (!dentro(pos)) return;
        for (int i = pos; i + 1 < cc_.comprimento; ++i)
            celulaEm(i).caractere = celulaEm(i + 1).caractere;
        celulaEm(cc_.comprimento - 1).caractere = ' ';
        mostrarLinha(s_, cc_.linha, cc_.coluna + pos, cc_.ultima());
    }
    // A character at the position, overwriting or pushing the rest right (the last is lost).
    void digitar(int pos, std::uint8_t ch) {
        if (!dentro(pos)) return;
        if (s_.telas.modoInsercao) {
            for (int i = cc_.comprimento - 1; i > pos; --i)
                celulaEm(i).caractere = celulaEm(i - 1).caractere;
        }
        celulaEm(pos).caractere = ch;
        mostrarLinha(s_, cc_.linha, cc_.coluna + pos, cc_.ultima());
    }

    std::string texto() const {
        std::string t;
        for (int i = 0; i < cc_.comprimento; ++i) t += static_cast<char>(celulaEm(i).caractere);
        return t;
    }

private:
    Celula& celulaEm(int pos) { return celula(s_.telas.telaEspelho, cc_.coluna + pos, cc_.linha); }
    const Celula& celulaEm(int pos) const {
        return celula(s_.telas.telaEspelho, cc_.coluna + pos, cc_.linha);
    }
    void mostrar() {
        if (cc_.comprimento > 0) mostrarLinha(s_, cc_.linha, cc_.coluna, cc_.ultima());
    }

    ContextoTelas& s_;
    CelulasCampo cc_;
    std::uint8_t atributo_ = 0;
    std::uint8_t cursor_ = 0;
    std::array<std::uint8_t, plataforma::colunasTela> salvos_{};
};

bool caractereNumero(int k) {
    return k == ' ' || k == '+' || k == '-' || k == '.' || (k >= '0' && k <= '9') || k == 'E';
}

// A Brazilian keyboard types the decimal point as a comma: in a number field it is the
// point, so that 0,75 means 0.75 and never 75.
int teclaDecimal(int k) {
    return k == ',' ? '.' : k;
}

bool teclaNumero(const ContextoTelas& s, int k) {
    switch (k) {
    case tecla::backspace:
    case tecla::home:
    case tecla::esquerda:
    case tecla::direita:
    case tecla::end:
    case tecla::ins:
    case tecla::del: return true;
    default: return teclaDe(s.telas.teclasSaida, k) || caractereNumero(k);
    }
}

// The fields a form input loop edits itself; it passes over the others.
bool editadoPeloLaco(std::uint8_t tipo) {
    return tipo == '#' || tipo == '!' || tipo == '$' || tipo == '\\' || tipo == '{';
}

int editarPorTipo(ContextoTelas& s, int f) {
    switch (campoAtual(s.telas, f)->tipo) {
    case '#':
    case '!': return editarNumero(s, f);
    case '$':
    case '\\':
    case '{': return editarTexto(s, f);
    default: return tecla::tab;
    }
}

bool algumCampo(const TabelaCampos& t, bool (*criterio)(std::uint8_t)) {
    for (int f = 1; f <= t.quantidade; ++f) {
        if (criterio(t.campos[f].tipo)) return true;
    }
    return false;
}

// A form with nothing to edit would pass over its fields for ever: it only waits for an
// exit key.
int aguardarSaida(ContextoTelas& s, const ConjuntoTeclas& teclasSaida) {
    int k = 0;
    do {
        k = lerTecla(s);
    } while (!teclaDe(teclasSaida, k));
    s.telas.ultimaTeclaSaida = static_cast<std::int16_t>(k);
    return k;
}

void prepararLaco(ContextoTelas& s, const ConjuntoTeclas& teclasSaida) {
    s.telas.teclasSaida =
        conjunto({tecla::tab, tecla::shiftTab, tecla::cima, tecla::baixo}) | teclasSaida;
}

const Campo& campoDe(const TabelaCampos& t, int f) {
    return t.campos[f];
}

// The nearest first column to `coluna` among the editable fields primeiro..ultimo on
// `linha`; on equal distance the higher field number.
int maisProximo(const TabelaCampos& t, int primeiro, int ultimo, int linha, int coluna) {
    int escolhido = 0;
    int melhor = 0;
    for (int g = primeiro; g <= ultimo; ++g) {
        const Campo& c = campoDe(t, g);
        if (!campoEditavel(c.tipo) || c.linha != linha) continue;
        const int d = std::abs(c.coluna - coluna);
        if (escolhido == 0 || d <= melhor) {
            escolhido = g;
            melhor = d;
        }
    }
    return escolhido;
}

int campoAbaixo(const TabelaCampos& t, int f) {
    const Campo& atual = campoDe(t, f);
    for (int g = f + 1; g <= t.quantidade; ++g) {
        const Campo& c = campoDe(t, g);
        if (campoEditavel(c.tipo) && c.linha > atual.linha) {
            return maisProximo(t, g, t.quantidade, c.linha, atual.coluna);
        }
    }
    return f;
}

int campoAcima(const TabelaCampos& t, int f) {
    const Campo& atual = campoDe(t, f);
    for (int g = f - 1; g >= 1; --g) {
        const Campo& c = campoDe(t, g);
        if (campoEditavel(c.tipo) && c.linha < atual.linha) {
            return maisProximo(t, 1, g, c.linha, atual.coluna);
        }
    }
    return f;
}

int passo(int tecla, int f, const TabelaCampos& t) {
    switch (tecla) {
    case tecla::cima: return campoAcima(t, f);
    case tecla::baixo: return campoAbaixo(t, f);
    case tecla::shiftTab:
    case tecla::esquerda:
    case tecla::backspace: return f > 1 ? f - 1 : f;
    case tecla::tab:
    case tecla::direita: return f < t.quantidade ? f + 1 : f;
    default: return f;
    }
}

} // namespace

bool campoEditavel(std::uint8_t tipo) {
    return editadoPeloLaco(tipo) || tipo == '^';
}

int proximoCampo(int tecla, int campo, const TabelaCampos& tabela) {
    if (campo < 1 || campo > tabela.quantidade) return campo;
    int f = campo;
    for (;;) {
        const int antes = f;
        f = passo(tecla, f, tabela);
        if (campoEditavel(campoDe(tabela, f).tipo) || f == tabela.quantidade || f == antes) {
            return f;
        }
    }
}

void pintarAtributo(ContextoTelas& s, int linha, int coluna1, int coluna2, std::uint8_t atributo) {
    for (int c = coluna1; c <= coluna2; ++c) {
        if (naTela(c, linha)) celula(s.telas.telaEspelho, c, linha).atributo = atributo;
    }
    mostrarLinha(s, linha, coluna1, coluna2);
}

AnaliseNumero analisarNumero(std::string_view celulas) {
    // Character classes: blank, sign, digit, 'E', '.', other.
    constexpr int transicoes[10][6] = {
        {0, 0, 0, 0, 0, 0}, // 0 rejected
        {1, 2, 3, 0, 0, 0}, // 1 start
        {0, 0, 3, 0, 0, 0}, // 2 after sign
        {9, 0, 3, 6, 4, 0}, // 3 integer digits
        {0, 0, 5, 0, 0, 0}, // 4 after point
        {9, 0, 5, 6, 0, 0}, // 5 fraction digits
        {0, 7, 8, 0, 0, 0}, // 6 after 'E'
        {0, 0, 8, 0, 0, 0}, // 7 after exponent sign
        {9, 0, 0, 0, 0, 0}, // 8 exponent digit
        {9, 0, 0, 0, 0, 0}, // 9 trailing blanks
    };
    int estado = 1;
    for (std::size_t i = 0; i < celulas.size(); ++i) {
        const int ch = static_cast<std::uint8_t>(celulas[i]) & 0x7F;
        int classe = 5;
        if (ch == ' ') {
            classe = 0;
        } else if (ch == '+' || ch == '-') {
            classe = 1;
        } else if (ch >= '0' && ch <= '9') {
            classe = 2;
        } else if (ch == 'E') {
            classe = 3;
        } else if (ch == '.') {
            classe = 4;
        }
        estado = transicoes[estado][classe];
        if (estado == 0) return {false, static_cast<int>(i)};
    }
    const bool aceito = estado == 1 || estado == 3 || estado == 5 || estado == 8 || estado == 9;
    if (aceito) return {true, 0};
    return {false, static_cast<int>(celulas.size()) - 1};
}

int editarTexto(ContextoTelas& s, int campo) {
    const Campo* c = campoAtual(s.telas, campo);
    if (c == nullptr || campoNumerico(c->tipo)) return -1;
    Edicao e(s, *c);
    int pos = e.inicio();
    int k = 0;
    do {
        e.mostrarCursor(pos);
        k = lerTecla(s);
        if (k == tecla::esquerda) {
            e.apagarCursor(pos);
            --pos;
        } else if (k == tecla::backspace) {
            e.gravar(pos, ' '); // the character under the cursor is the one erased
            --pos;
        } else if (k == tecla::direita) {
            e.apagarCursor(pos);
            ++pos;
        } else if (k == tecla::ins) {
            s.telas.modoInsercao = !s.telas.modoInsercao;
        } else if (k == tecla::del) {
            e.apagar(pos);
        } else if ((k >= 32 && k <= 126) || (k >= tecla::ctrlF1 && k <= tecla::ctrlF10)) {
            const std::uint8_t ch =
                k >= tecla::ctrlF1
                    ? caracteresEspeciais[static_cast<std::size_t>(k - tecla::ctrlF1)]
                    : static_cast<std::uint8_t>(k);
            e.digitar(pos, ch);
            ++pos;
        } else {
            e.apagarCursor(pos);
        }
    } while (!teclaDe(s.telas.teclasSaida, k) && e.dentro(pos));
    e.terminar();
    const bool devolvida = k == tecla::backspace || k == tecla::esquerda || k == tecla::direita ||
                           teclaDe(s.telas.teclasSaida, k);
    // Typing past the end of the field counts as Tab.
    return devolvida ? k : tecla::tab;
}

int editarNumero(ContextoTelas& s, int campo) {
    const Campo* c = campoAtual(s.telas, campo);
    if (c == nullptr) return -1;
    Edicao e(s, *c);
    int pos = e.inicio();
    int k = 0;
    // The field cannot be left, not even with an exit key, until its text is a number.
    for (;;) {
        do {
            e.mostrarCursor(pos);
            k = teclaDecimal(lerTecla(s));
            if (!teclaNumero(s, k)) continue;
            if (teclaDe(s.telas.teclasSaida, k)) {
                e.apagarCursor(pos);
            } else if (k == tecla::backspace) {
                e.gravar(pos, ' ');
                --pos;
            } else if (k == tecla::home) {
                e.apagarCursor(pos);
                pos = 0;
            } else if (k == tecla::end) {
                e.apagarCursor(pos);
                pos = e.comprimento() - 1;
            } else if (k == tecla::esquerda) {
                e.apagarCursor(pos);
                --pos;
            } else if (k == tecla::direita) {
                e.apagarCursor(pos);
                ++pos;
            } else if (k == tecla::ins) {
                s.telas.modoInsercao = !s.telas.modoInsercao;
            } else if (k == tecla::del) {
                e.apagar(pos);
            } else {
                e.digitar(pos, static_cast<std::uint8_t>(k));
                ++pos;
            }
        } while (!teclaDe(s.telas.teclasSaida, k) && e.dentro(pos));
        if (pos >= e.comprimento()) k = tecla::tab;
        const AnaliseNumero a = analisarNumero(e.texto());
        if (a.aceitavel) {
            e.terminar();
            return k;
        }
        // The refusal is felt: without it a field that cannot be left looks like a frozen
        // program.
        s.plataforma.campainha();
        pos = a.posicao;
    }
}

int comutarSimNao(ContextoTelas& s, int campo, std::span<bool> chaves, int teclaComutar) {
    const Campo* c = campoAtual(s.telas, campo);
    if (c == nullptr) return -1;
    const CelulasCampo cc = celulasCampo(*c);
    std::array<std::uint8_t, plataforma::colunasTela> salvos{};
    for (int i = 0; i < cc.comprimento; ++i) {
        salvos[static_cast<std::size_t>(i)] =
            celula(s.telas.telaEspelho, cc.coluna + i, cc.linha).atributo;
    }
    if (cc.comprimento > 0) pintarAtributo(s, cc.linha, cc.coluna, cc.ultima(), 47);
    int resultado = 0;
    bool comutada = false;
    for (;;) {
        const int k = lerTecla(s);
        if (k == tecla::cima || k == tecla::esquerda || k == tecla::backspace ||
            k == tecla::baixo || k == tecla::direita) {
            resultado = k;
            break;
        }
        if (k == teclaComutar) {
            const std::size_t i = static_cast<std::size_t>(campo - 1);
            const bool ligada = i < chaves.size() && chaves[i];
            escreverCampo(s, campo, ligada ? "NAO" : "SIM");
            if (i < chaves.size()) chaves[i] = !ligada;
            resultado = tecla::tab;
            comutada = true;
            break;
        }
        if (teclaDe(s.telas.teclasSaida, k)) {
            resultado = k;
            break;
        }
    }
    if (!comutada) {
        for (int i = 0; i < cc.comprimento; ++i) {
            celula(s.telas.telaEspelho, cc.coluna + i, cc.linha).atributo =
                salvos[static_cast<std::size_t>(i)];
        }
        if (cc.comprimento > 0) mostrarLinha(s, cc.linha, cc.coluna, cc.ultima());
    }
    return resultado;
}

int editarCampos(ContextoTelas& s, int& campo, const ConjuntoTeclas& teclasSaida) {
    prepararLaco(s, teclasSaida);
    const TabelaCampos& t = s.telas.tabelaCampos;
    if (!algumCampo(t, editadoPeloLaco)) return aguardarSaida(s, teclasSaida);
    int f = std::clamp<int>(campo, 1, t.quantidade);
    for (;;) {
        const int k = editarPorTipo(s, f);
        s.telas.ultimaTeclaSaida = static_cast<std::int16_t>(k);
        const int g = proximoCampo(k, f, t);
        if (g == f) {
            if (teclaDe(teclasSaida, k)) {
                campo = f;
                return k;
            }
            if (f == t.quantidade) f = 1; // Tab on the last field wraps to the first
        } else {
            f = g;
        }
    }
}

int editarCamposSimNao(ContextoTelas& s, int campo, const ConjuntoTeclas& teclasSaida,
                       std::span<bool> chaves, int teclaComutar) {
    prepararLaco(s, teclasSaida);
    const TabelaCampos& t = s.telas.tabelaCampos;
    if (!algumCampo(t, campoEditavel)) return aguardarSaida(s, teclasSaida);
    int f = std::clamp<int>(campo, 1, t.quantidade);
    for (;;) {
        const std::uint8_t tipo = campoDe(t, f).tipo;
        const int k = tipo == '^' ? comutarSimNao(s, f, chaves, teclaComutar) : editarPorTipo(s, f);
        s.telas.ultimaTeclaSaida = static_cast<std::int16_t>(k);
        // Only Up and Down move between switches; the cursor stays on a switch after the
        // toggle key or Tab. A field this loop does not edit is passed over, as Tab would.
        int g = f;
        if (k == tecla::cima || k == tecla::baixo || f == 4 || f == 5 || !campoEditavel(tipo)) {
            g = proximoCampo(k, f, t);
        }
        if (g == f) {
            if (teclaDe(teclasSaida, k)) return k;
            if (f == t.quantidade) f = 1;
        } else {
            f = g;
        }
    }
}

int editarCamposBloqueados(ContextoTelas& s, int& campo, const ConjuntoTeclas& teclasSaida,
                           const ConjuntoCampos& bloqueados) {
    prepararLaco(s, teclasSaida);
    const TabelaCampos& t = s.telas.tabelaCampos;
    if (!algumCampo(t, editadoPeloLaco)) return aguardarSaida(s, teclasSaida);
    int f = std::clamp<int>(campo, 1, t.quantidade);
    for (;;) {
        if (editadoPeloLaco(campoDe(t, f).tipo) && f <= 255 &&
            bloqueados.test(static_cast<std::size_t>(f))) {
            s.telas.ultimaTeclaSaida = 0;
            campo = f == t.quantidade ? 1 : f;
            return 0;
        }
        const int k = editarPorTipo(s, f);
        s.telas.ultimaTeclaSaida = static_cast<std::int16_t>(k);
        const int g = proximoCampo(k, f, t);
        if (g == f) {
            if (teclaDe(teclasSaida, k)) {
                campo = f;
                return k;
            }
            if (f == t.quantidade) f = 1;
        } else {
            f = g;
        }
    }
}

} // namespace korventa
