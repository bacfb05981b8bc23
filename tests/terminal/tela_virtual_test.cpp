// The display model and what it sends to the terminal. The output is played on a small
// terminal model that knows the sequences the renderer may use (CUP, CHA, CUF, SGR, ED,
// cursor shown and hidden), so that tests compare what a terminal would show.
#include "plataforma/terminal/tela_virtual.hpp"

#include "plataforma/cp437.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace korventa::plataforma {
namespace {

// What a cell of a terminal shows; colours as SGR numbers (30..37, 90..97; 40..47).
struct CelulaTerminal {
    char32_t glifo = U'?';
    int frente = 0;
    int fundo = 0;
};

class TerminalModelo {
public:
    std::array<CelulaTerminal, celulasTela> celulas{};
    int coluna = 1, linha = 1;
    bool cursorVisivel = true;
    int frente = 39, fundo = 49;
    std::string falha; // the first thing the model could not play

    void tocar(const std::string& s) {
        std::size_t i = 0;
        while (i < s.size()) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b == 0x1B) {
                i = sequencia(s, i);
            } else if (b < 0x20 || b == 0x7F) {
                anotar("control byte " + std::to_string(b));
                ++i;
            } else {
                const char32_t u = lerUtf8(s, i);
                if (u >= 0x80 && u < 0xA0) anotar("C1 control");
                if (coluna >= 1 && coluna <= colunasTela && linha >= 1 && linha <= linhasTela) {
                    celulas[(linha - 1) * colunasTela + coluna - 1] = {u, frente, fundo};
                }
                if (coluna < colunasTela) ++coluna; // no wrap: the renderer turned it off
            }
        }
    }

private:
    void anotar(const std::string& f) {
        if (falha.empty()) falha = f;
    }

    std::size_t sequencia(const std::string& s, std::size_t i) {
        if (i + 1 >= s.size() || s[i + 1] != '[') {
            anotar("not a CSI");
            return i + 1;
        }
        std::size_t j = i + 2;
        const bool privado = j < s.size() && s[j] == '?';
        if (privado) ++j;
        std::vector<int> p{0};
        bool vazio = true;
        while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) {
            if (s[j] == ';') {
                p.push_back(0);
            } else {
                p.back() = p.back() * 10 + (s[j] - '0');
                vazio = false;
            }
            ++j;
        }
        if (j >= s.size()) {
            anotar("cut sequence");
            return j;
        }
        const char f = s[j];
        auto par = [&](std::size_t k, int omissao) {
            return k < p.size() && p[k] != 0 ? p[k] : omissao;
        };
        if (privado) {
            if (p[0] == 25 && f == 'h') {
                cursorVisivel = true;
            } else if (p[0] == 25 && f == 'l') {
                cursorVisivel = false;
            } else {
                anotar("private mode");
            }
        } else if (f == 'H') {
            linha = par(0, 1);
            coluna = par(1, 1);
        } else if (f == 'G') {
            coluna = par(0, 1);
        } else if (f == 'C') {
            coluna = std::min(colunasTela, coluna + par(0, 1));
        } else if (f == 'J' && p[0] == 2) {
            for (auto& c : celulas) c = {U' ', frente, fundo};
        } else if (f == 'm') {
            if (vazio) p = {0};
            for (int v : p) {
                if (v == 0) {
                    frente = 39;
                    fundo = 49;
                } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
                    frente = v;
                } else if (v >= 40 && v <= 47) {
                    fundo = v;
                } else {
                    anotar("SGR " + std::to_string(v));
                }
            }
        } else {
            anotar(std::string("final ") + f);
        }
        return j + 1;
    }
};

// What the cell should look like: the glyph in the DOS colours as ANSI numbers.
CelulaTerminal esperada(Celula c, bool visivel) {
    const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int f = c.atributo & 0x0F, b = (c.atributo >> 4) & 7;
    const bool apagada = (c.atributo & 0x80) && !visivel;
    return {apagada ? U' ' : glifoDeCp437(c.caractere), (f & 8 ? 90 : 30) + ansi[f & 7],
            40 + ansi[b]};
}

void compararTela(const TerminalModelo& t, const TelaVirtual& v, bool visivel,
                  const std::string& quando) {
    ASSERT_EQ(t.falha, "") << quando;
    for (int l = 1; l <= linhasTela; ++l) {
        for (int c = 1; c <= colunasTela; ++c) {
            const CelulaTerminal e = esperada(v.ler(c, l), visivel);
            const CelulaTerminal& m = t.celulas[(l - 1) * colunasTela + c - 1];
            ASSERT_EQ(m.glifo, e.glifo) << quando << " at " << c << "," << l;
            ASSERT_EQ(m.fundo, e.fundo) << quando << " at " << c << "," << l;
            if (e.glifo != U' ') {
                ASSERT_EQ(m.frente, e.frente) << quando << " at " << c << "," << l;
            }
        }
    }
}

std::string desenhar(TelaVirtual& v, std::uint64_t agora = 0) {
    std::string s;
    v.desenhar(s, agora);
    return s;
}

void escrever(TelaVirtual& v, int coluna, int linha, std::string_view texto, std::uint8_t a) {
    for (char ch : texto) {
        const Celula c{static_cast<std::uint8_t>(ch), a};
        v.escrever(coluna++, linha, {&c, 1});
    }
}

// A screen like the program's: a double frame, titles, a message bar.
void pintarTelaTipica(TelaVirtual& v) {
    for (int l = 1; l <= linhasTela; ++l) {
        for (int c = 1; c <= colunasTela; ++c) {
            const Celula x{' ', 0x0A};
            v.escrever(c, l, {&x, 1});
        }
    }
    const Celula cantos[4] = {{0xC9, 0x0A}, {0xBB, 0x0A}, {0xC8, 0x0A}, {0xBC, 0x0A}};
    v.escrever(1, 1, {&cantos[0], 1});
    v.escrever(80, 1, {&cantos[1], 1});
    v.escrever(1, 24, {&cantos[2], 1});
    v.escrever(80, 24, {&cantos[3], 1});
    for (int c = 2; c < 80; ++c) {
        const Celula h{0xCD, 0x0A};
        v.escrever(c, 1, {&h, 1});
        v.escrever(c, 24, {&h, 1});
    }
    for (int l = 2; l < 24; ++l) {
        const Celula b{0xBA, 0x0A};
        v.escrever(1, l, {&b, 1});
        v.escrever(80, l, {&b, 1});
    }
    escrever(v, 30, 3, "K O R V E N T A", 0x0F);
    escrever(v, 20, 5, "BALANCEAMENTO DE LINHAS DE MONTAGEM", 0x0A);
    escrever(v, 10, 9, "1 - CONFIGURACAO", 0x0A);
    escrever(v, 10, 10, "2 - LINHA DE MONTAGEM", 0x0A);
    escrever(v, 10, 11, "3 - CARGOS", 0x2F);
    escrever(v, 1, 25, std::string(80, ' '), 0x2F);
    escrever(v, 33, 25, "ESC - SAIR", 0x2F);
}

TEST(TelaVirtual, PrimeiraPinturaMostraTudo) {
    TelaVirtual v;
    pintarTelaTipica(v);
    TerminalModelo t;
    t.tocar(desenhar(v));
    compararTela(t, v, true, "first paint");
    EXPECT_FALSE(t.cursorVisivel);
    EXPECT_FALSE(v.pendente(0));
    EXPECT_EQ(desenhar(v), "");
}

TEST(TelaVirtual, TodosOsCodigosSemControles) {
    // Every code of every attribute shows as its glyph; no control byte is sent.
    TelaVirtual v;
    TerminalModelo t;
    for (int a = 0; a < 256; a += 8) {
        for (int k = 0; k < 256; ++k) {
            const int i = k + a * 8;
            const Celula c{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(a + (k % 8))};
            v.escrever(i % colunasTela + 1, (i / colunasTela) % linhasTela + 1, {&c, 1});
        }
        t.tocar(desenhar(v, 0));
        compararTela(t, v, true, "attribute " + std::to_string(a));
    }
}

TEST(TelaVirtual, UmaCelulaMudadaEnviaSoElaAMedida) {
    TelaVirtual v;
    pintarTelaTipica(v);
    const std::string cheia = desenhar(v);
    // The figures for a full paint and a one-cell change of this screen.
    RecordProperty("bytes_pintura_completa", static_cast<int>(cheia.size()));
    EXPECT_LT(cheia.size(), 4500u); // glyphs and one move per row, colours only where they change

    // In the colours of the last cell sent (the message bar): the move and the glyph.
    const Celula x{'X', 0x2F};
    v.escrever(40, 12, {&x, 1});
    const std::string uma = desenhar(v);
    RecordProperty("bytes_uma_celula", static_cast<int>(uma.size()));
    EXPECT_EQ(uma, "\x1B[12;40HX");

    // In other colours: the move, the colours, the glyph.
    const Celula y{'Y', 0x1E};
    v.escrever(2, 2, {&y, 1});
    EXPECT_EQ(desenhar(v), "\x1B[2;2H\x1B[93;44mY");
    // The colours of the last cell stay; where only the foreground changes, only it is
    // sent; the next cell on the row needs no move.
    const Celula z[2] = {{'Z', 0x1E}, {0xC4, 0x1A}};
    v.escrever(40, 12, z);
    EXPECT_EQ(desenhar(v), "\x1B[12;40HZ\x1B[92m\u2500");
}

TEST(TelaVirtual, MesmoConteudoNaoEnviaNada) {
    TelaVirtual v;
    pintarTelaTipica(v);
    desenhar(v);
    pintarTelaTipica(v);
    EXPECT_EQ(desenhar(v), "");
    const Celula x = v.ler(30, 3);
    v.escrever(30, 3, {&x, 1});
    EXPECT_FALSE(v.pendente(0));
}

TEST(TelaVirtual, CoresDoDosEmAnsi) {
    struct Caso {
        std::uint8_t atributo;
        std::string_view sgr;
    };
    // Blue and red trade places; bright foregrounds are 90..97; bit 7 is not a colour.
    const Caso casos[] = {
        {0x07, "\x1B[37;40m"}, {0x01, "\x1B[34;40m"}, {0x04, "\x1B[31;40m"}, {0x0E, "\x1B[93;40m"},
        {0x1F, "\x1B[97;44m"}, {0x4F, "\x1B[97;41m"}, {0x70, "\x1B[30;47m"}, {0x2F, "\x1B[97;42m"},
        {0x36, "\x1B[33;46m"}, {0x59, "\x1B[94;45m"}, {0xAF, "\x1B[97;42m"}, {0x08, "\x1B[90;40m"},
    };
    for (const Caso& c : casos) {
        TelaVirtual v; // the first cell of a first paint sends both colours
        const Celula x{'A', c.atributo};
        v.escrever(1, 1, {&x, 1});
        const std::string s = desenhar(v, 0);
        EXPECT_NE(s.find(std::string(c.sgr) + "A"), std::string::npos)
            << int(c.atributo) << ": " << s.substr(0, 40);
    }
}

TEST(TelaVirtual, BrancoSoPrecisaDoFundo) {
    TelaVirtual v;
    desenhar(v); // blanks in 07h
    const Celula a{'A', 0x0E};
    v.escrever(1, 3, {&a, 1});
    desenhar(v);
    // Blanks in another foreground over the same background look the same: nothing to send.
    const Celula b{' ', 0x0C};
    v.escrever(2, 3, {&b, 1});
    v.escrever(10, 3, {&b, 1});
    EXPECT_EQ(desenhar(v), "");
    // A blank next to a letter in another foreground needs no colour change either.
    const Celula c[2] = {{'B', 0x0E}, {' ', 0x01}};
    v.escrever(20, 3, c);
    EXPECT_EQ(desenhar(v), "\x1B[18CB");
}

TEST(TelaVirtual, PiscaPeloRelogioEEstacionaOCursor) {
    TelaVirtual v;
    TerminalModelo t;
    t.tocar(desenhar(v));
    EXPECT_FALSE(v.proximaMudanca(0).has_value());
    const Celula cursor{'A', 0xAF};
    v.escrever(18, 11, {&cursor, 1});

    t.tocar(desenhar(v, 10)); // shown in the first phase
    EXPECT_EQ(t.celulas[10 * 80 + 17].glifo, U'A');
    EXPECT_TRUE(t.cursorVisivel);
    EXPECT_EQ(t.coluna, 18);
    EXPECT_EQ(t.linha, 11);

    ASSERT_TRUE(v.proximaMudanca(10).has_value());
    EXPECT_EQ(*v.proximaMudanca(10), TelaVirtual::fasePiscar);
    EXPECT_FALSE(v.pendente(249));
    EXPECT_TRUE(v.pendente(250));
    t.tocar(desenhar(v, 250)); // hidden: a blank in green
    EXPECT_EQ(t.celulas[10 * 80 + 17].glifo, U' ');
    EXPECT_EQ(t.celulas[10 * 80 + 17].fundo, 42);
    EXPECT_EQ(t.coluna, 18); // the cursor stays on the cell
    EXPECT_EQ(t.linha, 11);
    t.tocar(desenhar(v, 500));
    EXPECT_EQ(t.celulas[10 * 80 + 17].glifo, U'A');

    // The edit position moves: the cursor follows the blinking cell written last.
    const Celula normal{'A', 0x0A}, novo{'B', 0xAF};
    v.escrever(18, 11, {&normal, 1});
    v.escrever(19, 11, {&novo, 1});
    t.tocar(desenhar(v, 510));
    EXPECT_EQ(t.coluna, 19);
    EXPECT_TRUE(t.cursorVisivel);

    // Written again over a cell that blinked already, the older one takes the cursor back.
    v.escrever(18, 11, {&novo, 1});
    t.tocar(desenhar(v, 515));
    EXPECT_EQ(t.coluna, 18);
    v.escrever(19, 11, {&novo, 1});
    EXPECT_TRUE(v.pendente(515));
    t.tocar(desenhar(v, 515));
    EXPECT_EQ(t.coluna, 19);
    v.escrever(18, 11, {&normal, 1});

    // Nothing blinks any more: no cursor, no wake-ups.
    const Celula fim{'B', 0x0A};
    v.escrever(19, 11, {&fim, 1});
    t.tocar(desenhar(v, 520));
    EXPECT_FALSE(t.cursorVisivel);
    EXPECT_FALSE(v.proximaMudanca(520).has_value());
    compararTela(t, v, true, "after blinking");
}

// A message after an edit, as the editors show one: the editing cell goes back to its
// colours and the message is written; the cursor is hidden before anything is drawn, so
// that it never stands on the message or on the frame, and comes back only with the next
// editing position, there.
TEST(TelaVirtual, CursorSoOndeUmCampoEEditado) {
    TelaVirtual v;
    pintarTelaTipica(v);
    TerminalModelo t;
    const Celula editando{'7', 0xAF}, campo{'7', 0x0A};
    v.escrever(40, 12, {&editando, 1});
    t.tocar(desenhar(v, 0));
    ASSERT_TRUE(t.cursorVisivel);

    v.escrever(40, 12, {&campo, 1});
    escrever(v, 30, 23, "GRAVACAO EFETUADA COM SUCESSO", 0x2F);
    const std::string s = desenhar(v, 10);
    const std::size_t esconde = s.find("\x1B[?25l");
    ASSERT_NE(esconde, std::string::npos);
    EXPECT_LT(esconde, s.find("GRAVACAO")) << "the cursor went over the message";
    EXPECT_EQ(s.find("\x1B[?25h"), std::string::npos);
    t.tocar(s);
    EXPECT_FALSE(t.cursorVisivel);
    for (std::uint64_t agora : {260u, 510u, 760u}) {
        EXPECT_FALSE(v.pendente(agora)) << "nothing blinks: nothing to send";
        t.tocar(desenhar(v, agora));
        EXPECT_FALSE(t.cursorVisivel) << agora;
    }

    const Celula outro{' ', 0xAF};
    v.escrever(12, 9, {&outro, 1});
    t.tocar(desenhar(v, 800));
    EXPECT_TRUE(t.cursorVisivel);
    EXPECT_EQ(t.coluna, 12);
    EXPECT_EQ(t.linha, 9);
}

TEST(TelaVirtual, CursorPedidoPeloSistema) {
    TelaVirtual v;
    desenhar(v);
    v.mostrarCursor(true);
    v.posicionarCursor(1, 24);
    TerminalModelo t;
    t.tocar(desenhar(v));
    EXPECT_TRUE(t.cursorVisivel);
    EXPECT_EQ(t.coluna, 1);
    EXPECT_EQ(t.linha, 24);
    v.posicionarCursor(200, -3); // kept on the display
    t.tocar(desenhar(v));
    EXPECT_EQ(t.coluna, 80);
    EXPECT_EQ(t.linha, 1);
    v.mostrarCursor(false);
    t.tocar(desenhar(v));
    EXPECT_FALSE(t.cursorVisivel);
}

TEST(TelaVirtual, EscritaForaDaTelaIgnorada) {
    TelaVirtual v;
    TerminalModelo t;
    t.tocar(desenhar(v));
    const Celula l[3] = {{'a', 7}, {'b', 7}, {'c', 7}};
    v.escrever(79, 1, l); // 'c' falls off the right edge
    v.escrever(-1, 2, l); // only 'c' lands, in column 1
    v.escrever(1, 0, l);
    v.escrever(1, 26, l);
    EXPECT_EQ(v.ler(79, 1).caractere, 'a');
    EXPECT_EQ(v.ler(80, 1).caractere, 'b');
    EXPECT_EQ(v.ler(1, 2).caractere, 'c');
    EXPECT_EQ(v.ler(2, 2).caractere, ' ');
    EXPECT_EQ(v.ler(0, 1), Celula{});
    EXPECT_EQ(v.ler(81, 1), Celula{});
    t.tocar(desenhar(v));
    compararTela(t, v, true, "edges");
}

TEST(TelaVirtual, ImagemCobreETextoVolta) {
    TelaVirtual v;
    pintarTelaTipica(v);
    TerminalModelo t;
    t.tocar(desenhar(v));
    std::array<char32_t, celulasTela> glifos;
    glifos.fill(U'\u28FF');
    v.mostrarImagem(glifos);
    const Celula x{'Z', 0x8F}; // written under the picture: kept for later, no cursor
    v.escrever(5, 5, {&x, 1});
    t.tocar(desenhar(v));
    for (const auto& c : t.celulas) {
        ASSERT_EQ(c.glifo, U'\u28FF');
        ASSERT_EQ(c.frente, 97);
        ASSERT_EQ(c.fundo, 40);
    }
    EXPECT_FALSE(t.cursorVisivel);
    EXPECT_FALSE(v.proximaMudanca(0).has_value());
    v.modoTexto();
    t.tocar(desenhar(v));
    compararTela(t, v, true, "back to text");
    EXPECT_EQ(t.celulas[4 * 80 + 4].glifo, U'Z');
}

TEST(TelaVirtual, InvalidarPintaTudoDeNovo) {
    TelaVirtual v;
    pintarTelaTipica(v);
    desenhar(v);
    v.invalidar();
    TerminalModelo t;
    for (auto& c : t.celulas) c = {U'#', 31, 41}; // whatever was there
    t.tocar(desenhar(v));
    compararTela(t, v, true, "after invalidar");
}

TEST(TelaVirtual, EscritasAleatoriasFicamIguaisNoTerminal) {
    // Random runs of writes between flushes, in both blink phases: the terminal always
    // ends up showing the display.
    std::mt19937 g(3116);
    TelaVirtual v;
    TerminalModelo t;
    std::uint64_t agora = 0;
    for (int rodada = 0; rodada < 300; ++rodada) {
        const int escritas = g() % 12;
        for (int k = 0; k < escritas; ++k) {
            std::vector<Celula> run(1 + g() % 10);
            const std::uint8_t a = static_cast<std::uint8_t>(g() % 8 == 0 ? g() : (g() & 0x7F));
            for (auto& c : run) {
                c.caractere = static_cast<std::uint8_t>(g() % 3 == 0 ? ' ' : g());
                c.atributo = g() % 4 == 0 ? static_cast<std::uint8_t>(g()) : a;
            }
            v.escrever(static_cast<int>(g() % 82), static_cast<int>(g() % 26), run);
        }
        agora += g() % 400;
        t.tocar(desenhar(v, agora));
        compararTela(t, v, (agora / TelaVirtual::fasePiscar) % 2 == 0,
                     "round " + std::to_string(rodada));
    }
}

// On a terminal of 24 rows the renderer never addresses row 25, neither to draw nor to
// park the cursor, and the rest of the display reaches the terminal as usual. Row 25 is
// empty while it shows only blanks on black.
TEST(TelaVirtual, VinteEQuatroLinhas) {
    TelaVirtual v;
    v.mostrarLinhas(24);
    pintarTelaTipica(v);
    EXPECT_FALSE(v.linhaVazia(25)); // the message bar of the typical screen, on green
    const Celula cursor{'A', 0xAF};
    v.escrever(40, 25, {&cursor, 1}); // an editing position on row 25
    const std::string s = desenhar(v);
    TerminalModelo t;
    t.tocar(s);
    EXPECT_EQ(t.falha, "");
    EXPECT_EQ(s.find("\x1B[25"), std::string::npos) << "row 25 addressed";
    EXPECT_FALSE(t.cursorVisivel);
    for (int l = 1; l <= 24; ++l) {
        for (int c = 1; c <= colunasTela; ++c) {
            EXPECT_EQ(t.celulas[(l - 1) * colunasTela + c - 1].glifo,
                      esperada(v.ler(c, l), true).glifo)
                << c << "," << l;
        }
    }
    for (int c = 1; c <= colunasTela; ++c) {
        const Celula branco{c % 2 == 0 ? std::uint8_t{' '} : std::uint8_t{0}, 0x0A};
        v.escrever(c, 25, {&branco, 1});
    }
    EXPECT_TRUE(v.linhaVazia(25));
    const Celula azul{' ', 0x1A};
    v.escrever(80, 25, {&azul, 1});
    EXPECT_FALSE(v.linhaVazia(25)) << "a blank on blue shows";
}

TEST(TelaVirtual, AvisoDeTerminalPequeno) {
    struct Caso {
        int colunas, linhas, necessarias;
        std::vector<std::string> linhasAviso;
    };
    const Caso casos[] = {
        {70, 20, 25, {"TERMINAL PEQUENO: AUMENTE PARA 80 x 25 (ATUAL 70 x 20)"}},
        {70, 20, 24, {"TERMINAL PEQUENO: AUMENTE PARA 80 x 24 (ATUAL 70 x 20)"}},
        {80, 24, 25, {"TERMINAL PEQUENO: AUMENTE PARA 80 x 25 (ATUAL 80 x 24)"}},
        {30, 10, 25, {"TERMINAL PEQUENO: AUMENTE PARA", "80 x 25 (ATUAL 30 x 10)"}},
        {12, 2, 25, {"TERMINAL", "PEQUENO:"}},
        {5, 3, 25, {"TERMI", "PEQUE", "AUMEN"}}, // a word wider than the terminal is cut
    };
    for (const Caso& c : casos) {
        std::string s;
        escreverAvisoTamanho(s, c.colunas, c.linhas, c.necessarias);
        TerminalModelo t;
        t.tocar(s);
        EXPECT_EQ(t.falha, "");
        for (std::size_t l = 0; l < c.linhasAviso.size(); ++l) {
            std::string linha;
            for (int k = 0; k < c.colunas; ++k) {
                const char32_t u = t.celulas[l * colunasTela + k].glifo;
                linha += static_cast<char>(u);
            }
            while (!linha.empty() && linha.back() == ' ') linha.pop_back();
            EXPECT_EQ(linha, c.linhasAviso[l]) << c.colunas << " x " << c.linhas;
        }
    }
}

} // namespace
} // namespace korventa::plataforma
