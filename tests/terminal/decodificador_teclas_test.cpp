// The key decoder against what each terminal sends, one table per terminal.
#include "plataforma/teclas.hpp"
#include "plataforma/terminal/decodificador_teclas.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace korventa::plataforma {
namespace {

// An extended key in the tables: its key code with a flag, so that an extended 130 and a
// typed 130 (é) are told apart.
constexpr int X(int codigo) {
    return 0x100 | codigo;
}

constexpr int ShiftTab = X(tecla::shiftTab);
constexpr int F(int n) {
    return X(tecla::f1 - 1 + n);
}
constexpr int ShiftF(int n) {
    return X(tecla::shiftF1 - 1 + n);
}
constexpr int CtrlF(int n) {
    return X(tecla::ctrlF1 - 1 + n);
}
constexpr int AltF(int n) {
    return X(tecla::altF1 - 1 + n);
}
constexpr int Home = X(tecla::home), Up = X(tecla::cima), PgUp = X(tecla::pgUp),
              Left = X(tecla::esquerda), Right = X(tecla::direita), End = X(tecla::end),
              Down = X(tecla::baixo), PgDn = X(tecla::pgDn), Ins = X(tecla::ins),
              Del = X(tecla::del);
constexpr int CtrlPgUp = X(tecla::ctrlPgUp), CtrlEnd = X(tecla::ctrlEnd),
              CtrlPgDn = X(tecla::ctrlPgDn), CtrlHome = X(tecla::ctrlHome),
              CtrlLeft = X(tecla::ctrlEsquerda), CtrlRight = X(tecla::ctrlDireita);
constexpr int Esc = tecla::esc, Enter = tecla::enter, Tab = tecla::tab,
              Backspace = tecla::backspace;

struct Caso {
    std::string_view bytes;
    std::vector<int> codigos;
};

std::vector<int> retirarTodas(DecodificadorTeclas& d) {
    std::vector<int> r;
    while (d.temTecla()) {
        const Tecla t = d.retirar();
        r.push_back(t.estendida ? X(t.codigo()) : t.byte);
    }
    return r;
}

std::string mostrar(std::string_view s) {
    std::string r;
    for (unsigned char c : s) {
        if (c == 0x1B) {
            r += "ESC ";
        } else if (c < 0x20 || c >= 0x7F) {
            r += "\\x" + std::to_string(c) + " ";
        } else {
            r += static_cast<char>(c);
            r += ' ';
        }
    }
    return r;
}

// A key sequence arrives in one read and is complete: its keys are there at once, with
// nothing left waiting for the ESC time-out.
void verificar(const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
        DecodificadorTeclas d;
        d.receber(c.bytes, 1000);
        EXPECT_EQ(retirarTodas(d), c.codigos) << mostrar(c.bytes);
        EXPECT_FALSE(d.prazo().has_value()) << mostrar(c.bytes);
    }
}

// The same, one byte per read, as a slow line delivers them.
void verificarByteAByte(const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
        DecodificadorTeclas d;
        for (char b : c.bytes) d.receber(std::string_view(&b, 1), 1000);
        EXPECT_EQ(retirarTodas(d), c.codigos) << mostrar(c.bytes);
    }
}

const std::vector<Caso> xterm = {
    {"\x1B[A", {Up}},
    {"\x1B[B", {Down}},
    {"\x1B[C", {Right}},
    {"\x1B[D", {Left}},
    {"\x1B[H", {Home}},
    {"\x1B[F", {End}},
    {"\x1B[2~", {Ins}},
    {"\x1B[3~", {Del}},
    {"\x1B[5~", {PgUp}},
    {"\x1B[6~", {PgDn}},
    {"\x1BOP", {F(1)}},
    {"\x1BOQ", {F(2)}},
    {"\x1BOR", {F(3)}},
    {"\x1BOS", {F(4)}},
    {"\x1B[15~", {F(5)}},
    {"\x1B[17~", {F(6)}},
    {"\x1B[18~", {F(7)}},
    {"\x1B[19~", {F(8)}},
    {"\x1B[20~", {F(9)}},
    {"\x1B[21~", {F(10)}},
    {"\x1B[Z", {ShiftTab}},
    {"\x1B[1;5P", {CtrlF(1)}},
    {"\x1B[1;5Q", {CtrlF(2)}},
    {"\x1B[1;5R", {CtrlF(3)}},
    {"\x1B[1;5S", {CtrlF(4)}},
    {"\x1B[15;5~", {CtrlF(5)}},
    {"\x1B[17;5~", {CtrlF(6)}},
    {"\x1B[18;5~", {CtrlF(7)}},
    {"\x1B[19;5~", {CtrlF(8)}},
    {"\x1B[20;5~", {CtrlF(9)}},
    {"\x1B[21;5~", {CtrlF(10)}},
    {"\x1B[5;5~", {CtrlPgUp}},
    {"\x1B[6;5~", {CtrlPgDn}},
    {"\x1B[1;5H", {CtrlHome}},
    {"\x1B[1;5F", {CtrlEnd}},
    {"\x1B[1;5D", {CtrlLeft}},
    {"\x1B[1;5C", {CtrlRight}},
    {"\x7F", {Backspace}},
    {"\x08", {Backspace}},
    {"\r", {Enter}},
    {"\t", {Tab}},
    {"\x1B[1;2P", {ShiftF(1)}},
    {"\x1B[21;2~", {ShiftF(10)}},
    {"\x1B[1;3P", {AltF(1)}},
    {"\x1B[21;3~", {AltF(10)}},
    {"\x1B[1;6P", {CtrlF(1)}}, // Ctrl-Shift: Ctrl wins
    {"\x1B[1;2A", {Up}},       // Shift leaves a cursor key as it is
    {"\x1B[1;2H", {Home}},
    {"\x1B[5;2~", {PgUp}},
    // What the keyboard service of the PC never gives: nothing at all.
    {"\x1B[1;5A", {}},
    {"\x1B[1;5B", {}},
    {"\x1B[1;3H", {}},
    {"\x1B[3;5~", {}},
    {"\x1B[23~", {}},
    {"\x1B[24~", {}},
    {"\x1B[E", {}},
    {"\x1B[1;3A", {}},
};

// Keypad-transmit mode (smkx): the cursor keys and the keypad in application mode.
const std::vector<Caso> xtermKeypad = {
    {"\x1BOA", {Up}},   {"\x1BOB", {Down}},        {"\x1BOC", {Right}}, {"\x1BOD", {Left}},
    {"\x1BOH", {Home}}, {"\x1BOF", {End}},         {"\x1BOM", {Enter}}, {"\x1BOp", {'0'}},
    {"\x1BOy", {'9'}},  {"\x1BOj", {'*'}},         {"\x1BOk", {'+'}},   {"\x1BOm", {'-'}},
    {"\x1BOn", {'.'}},  {"\x1BOo", {'/'}},         {"\x1BOE", {}},      {"\x1B[1;5H", {CtrlHome}},
    {"\x1BOP", {F(1)}}, {"\x1B[5;5~", {CtrlPgUp}},
};

// tmux and screen (TERM screen-256color and tmux-256color), as captured from tmux.
const std::vector<Caso> tmux = {
    {"\x1B[1~", {Home}},       {"\x1B[4~", {End}},        {"\x1B[A", {Up}},
    {"\x1BOA", {Up}},          {"\x1BOP", {F(1)}},        {"\x1B[15~", {F(5)}},
    {"\x1B[21~", {F(10)}},     {"\x1B[1;5P", {CtrlF(1)}}, {"\x1B[21;5~", {CtrlF(10)}},
    {"\x1B[5;5~", {CtrlPgUp}}, {"\x1B[6;5~", {CtrlPgDn}}, {"\x1B[1;5H", {CtrlHome}},
    {"\x1B[1;5F", {CtrlEnd}},  {"\x1B[Z", {ShiftTab}},    {"\x1B[2~", {Ins}},
    {"\x1B[3~", {Del}},        {"\x1B[5~", {PgUp}},       {"\x1B[6~", {PgDn}},
    {"\x1BOp", {'0'}},         {"\x1BOM", {Enter}},       {"\x1B[1;2P", {ShiftF(1)}},
    {"\x1B[1;3P", {AltF(1)}},  {"\x7F", {Backspace}},
};

// VTE (GNOME Terminal and its kin): xterm's forms; older versions put the modifier in SS3.
const std::vector<Caso> vte = {
    {"\x1B[H", {Home}},        {"\x1BOH", {Home}},        {"\x1B[F", {End}},
    {"\x1BOF", {End}},         {"\x1BOP", {F(1)}},        {"\x1B[1;5P", {CtrlF(1)}},
    {"\x1BO1;5P", {CtrlF(1)}}, {"\x1BO5Q", {CtrlF(2)}},   {"\x1B[5;5~", {CtrlPgUp}},
    {"\x1B[6;5~", {CtrlPgDn}}, {"\x1B[1;5H", {CtrlHome}}, {"\x1B[1;5F", {CtrlEnd}},
    {"\x1B[Z", {ShiftTab}},    {"\x1B[3~", {Del}},        {"\x1B[15;5~", {CtrlF(5)}},
    {"\x7F", {Backspace}},     {"\x08", {Backspace}},
};

// rxvt and rxvt-unicode: vt220 numbers and the '^' (Ctrl), '$' (Shift), '@' forms.
const std::vector<Caso> rxvt = {
    {"\x1B[7~", {Home}},       {"\x1B[8~", {End}},
    {"\x1B[11~", {F(1)}},      {"\x1B[12~", {F(2)}},
    {"\x1B[13~", {F(3)}},      {"\x1B[14~", {F(4)}},
    {"\x1B[15~", {F(5)}},      {"\x1B[17~", {F(6)}},
    {"\x1B[21~", {F(10)}},     {"\x1B[11^", {CtrlF(1)}},
    {"\x1B[15^", {CtrlF(5)}},  {"\x1B[21^", {CtrlF(10)}},
    {"\x1B[5^", {CtrlPgUp}},   {"\x1B[6^", {CtrlPgDn}},
    {"\x1B[7^", {CtrlHome}},   {"\x1B[8^", {CtrlEnd}},
    {"\x1B[7$", {Home}},       {"\x1B[5$", {PgUp}},
    {"\x1B[5@", {CtrlPgUp}},   {"\x1B[a", {Up}},
    {"\x1B[b", {Down}},        {"\x1B[c", {Right}},
    {"\x1B[d", {Left}},        {"\x1BOd", {CtrlLeft}},
    {"\x1BOc", {CtrlRight}},   {"\x1BOa", {}},
    {"\x1B[25~", {ShiftF(3)}}, {"\x1B[34~", {ShiftF(10)}},
    {"\x1B[2~", {Ins}},        {"\x1B[3~", {Del}},
    {"\x1B[Z", {ShiftTab}},    {"\x1B\x1B[11~", {AltF(1)}},
    {"\x1B\x1B[A", {}},        {"\x1B[A", {Up}},
    {"\x1BOA", {Up}},          {"\x7F", {Backspace}},
};

// The Linux console.
const std::vector<Caso> consoleLinux = {
    {"\x1B[[A", {F(1)}},       {"\x1B[[B", {F(2)}},  {"\x1B[[C", {F(3)}},   {"\x1B[[D", {F(4)}},
    {"\x1B[[E", {F(5)}},       {"\x1B[17~", {F(6)}}, {"\x1B[21~", {F(10)}}, {"\x1B[1~", {Home}},
    {"\x1B[4~", {End}},        {"\x1B[2~", {Ins}},   {"\x1B[3~", {Del}},    {"\x1B[5~", {PgUp}},
    {"\x1B[6~", {PgDn}},       {"\x1B[A", {Up}},     {"\x1B[D", {Left}},    {"\x1B\t", {ShiftTab}},
    {"\x1B[25~", {ShiftF(3)}}, {"\x1B[G", {}},       {"\x1B[P", {}},        {"\x1B[[Z", {}},
    {"\x7F", {Backspace}},
};

// Forms of xterm's modifyOtherKeys and of terminals that report keys as "CSI u".
const std::vector<Caso> caractereComModificador = {
    {"\x1B[9;2u", {ShiftTab}}, {"\x1B[13u", {Enter}},      {"\x1B[27u", {Esc}},
    {"\x1B[97;5u", {1}},       {"\x1B[127u", {Backspace}}, {"\x1B[27;2;9~", {ShiftTab}},
    {"\x1B[27;5;97~", {1}},    {"\x1B[233u", {130}},       {"\x1B[0u", {}},
};

TEST(DecodificadorTeclas, Xterm) {
    verificar(xterm);
    verificarByteAByte(xterm);
}
TEST(DecodificadorTeclas, XtermKeypadTransmit) {
    verificar(xtermKeypad);
    verificarByteAByte(xtermKeypad);
}
TEST(DecodificadorTeclas, Tmux) {
    verificar(tmux);
    verificarByteAByte(tmux);
}
TEST(DecodificadorTeclas, Vte) {
    verificar(vte);
    verificarByteAByte(vte);
}
TEST(DecodificadorTeclas, Rxvt) {
    verificar(rxvt);
    verificarByteAByte(rxvt);
}
TEST(DecodificadorTeclas, ConsoleLinux) {
    verificar(consoleLinux);
    verificarByteAByte(consoleLinux);
}
TEST(DecodificadorTeclas, CaractereComModificador) {
    verificar(caractereComModificador);
}

TEST(DecodificadorTeclas, CaracteresDigitados) {
    verificar({
        {"a", {'a'}},
        {"Z9 ~", {'Z', '9', ' ', '~'}},
        {"\x01\x03\x1A", {1, 3, 26}}, // Ctrl-A, Ctrl-C, Ctrl-Z are keys, not signals
        {"\n", {Enter}},
        {"\r\n", {Enter, Enter}},
        {std::string_view("\0", 1), {}},
        // UTF-8 into code page 437; what it lacks is dropped.
        {"\xC3\xA9", {130}},      // é
        {"\xC3\xA7", {135}},      // ç
        {"\xC3\x87", {128}},      // Ç
        {"\xC3\xA1", {160}},      // á
        {"\xC2\xBA", {167}},      // º
        {"\xC2\xB0", {248}},      // °
        {"\xCE\xA9", {234}},      // Ω
        {"\xE2\x98\xBA", {1}},    // ☺
        {"\xE2\x96\x91", {176}},  // ░
        {"\xC2\xA0", {255}},      // no-break space
        {"\xC3\xA3", {}},         // ã has no code
        {"\xE2\x82\xAC", {}},     // €
        {"\xF0\x9F\x98\x80", {}}, // an emoji
        {"a\xC3\xA9z", {'a', 130, 'z'}},
        // Malformed UTF-8 never turns into characters.
        {"\x80", {}},
        {"\xC3"
         "A",
         {'A'}},
        {"\xC0\xAF", {}},
        {"\xE0\x80\xAF", {}},
        {"\xED\xA0\x80", {}},
        {"\xF5\x80\x80\x80", {}},
    });
}

TEST(DecodificadorTeclas, SequenciasDesconhecidasSaoEngolidas) {
    verificar({
        {"\x1B[99~", {}},
        {"\x1B[?1;2c", {}},             // a device report
        {"\x1B[<0;10;5M", {}},          // a mouse report
        {"\x1B[200~x\x1B[201~", {'x'}}, // bracketed paste markers
        {"\x1B[1;5X", {}},
        {"\x1BOz", {}},
        {"\x1B[1\x01", {1}},    // broken off by a control byte: that byte counts
        {"\x1B[1\x1B[A", {Up}}, // broken off by the next sequence
        {"\x1B[12;5;3;2;1;4;5;6;7;8;9;0;1;2;3;4;5;6;7;8;9~", {}},
    });
}

TEST(DecodificadorTeclas, VariasTeclasNumaLeitura) {
    verificar({
        {"\x1B[A\x1B[B\x1BOPx", {Up, Down, F(1), 'x'}},
        {"\x1B[5;5~\x1B[6;5~", {CtrlPgUp, CtrlPgDn}},
        {"ab\x1B[[Acd", {'a', 'b', F(1), 'c', 'd'}},
    });
}

TEST(DecodificadorTeclas, EscSeguidoDeCaractere) {
    // ESC and a character in one read: ESC, then the character, as typed.
    verificar({
        {"\x1BS", {Esc, 'S'}},
        {"\x1Bn", {Esc, 'n'}},
        {"\x1B\xC3\xA9", {Esc, 130}},
        {"\x1B\x1Bx", {Esc, Esc, 'x'}},
        {"\x1B\r", {Esc, Enter}},
    });
}

TEST(DecodificadorTeclas, EscSozinhoChegaDepoisDe50ms) {
    DecodificadorTeclas d;
    d.receber("\x1B", 1000);
    EXPECT_FALSE(d.temTecla());
    ASSERT_TRUE(d.prazo().has_value());
    EXPECT_EQ(*d.prazo(), 1000 + DecodificadorTeclas::esperaEsc);
    d.avancarTempo(1049);
    EXPECT_FALSE(d.temTecla());
    d.avancarTempo(1050);
    EXPECT_EQ(retirarTodas(d), std::vector<int>{Esc});
    EXPECT_FALSE(d.prazo().has_value());
}

TEST(DecodificadorTeclas, SequenciaEmPartesDentroDoPrazo) {
    DecodificadorTeclas d;
    d.receber("\x1B", 1000);
    d.receber("[", 1030);
    d.receber("5;5", 1070); // 40 ms after the last byte: still one sequence
    d.avancarTempo(1110);
    EXPECT_FALSE(d.temTecla());
    d.receber("~", 1115);
    EXPECT_EQ(retirarTodas(d), std::vector<int>{CtrlPgUp});
}

TEST(DecodificadorTeclas, PausaSeparaEscDoQueVemDepois) {
    DecodificadorTeclas d;
    d.receber("\x1B", 1000);
    d.receber("[A", 1060); // arrived after the ESC had been resolved: typed characters
    EXPECT_EQ(retirarTodas(d), (std::vector<int>{Esc, '[', 'A'}));
}

TEST(DecodificadorTeclas, PendenteResolvidoNoPrazo) {
    struct CasoPrazo {
        std::string_view bytes;
        std::vector<int> codigos;
    };
    const std::vector<CasoPrazo> casos = {
        {"\x1B", {Esc}},       {"\x1B\x1B", {Esc, Esc}}, {"\x1B[", {Esc, '['}},
        {"\x1BO", {Esc, 'O'}}, {"\x1B[1;", {}}, // a sequence broken off is dropped
        {"\x1B[[", {}},        {"\x1BO5", {}},           {"\xC3", {}}, // half a character
        {"x\x1B", {'x', Esc}},
    };
    for (const CasoPrazo& c : casos) {
        DecodificadorTeclas d;
        d.receber(c.bytes, 0);
        d.avancarTempo(DecodificadorTeclas::esperaEsc);
        EXPECT_EQ(retirarTodas(d), c.codigos) << mostrar(c.bytes);
        EXPECT_FALSE(d.prazo().has_value()) << mostrar(c.bytes);
    }
}

TEST(DecodificadorTeclas, SequenciasDaDescricaoDoTerminal) {
    DecodificadorTeclas d;
    d.definirSequenciasExtras({{"\x1B[99~", Tecla{0x3B, true}},
                               {"\x1BOw", Tecla{0x44, true}},
                               {"\x1B[A", Tecla{0x3C, true}}});
    d.receber("\x1B[99~", 0);
    d.receber("\x1B[A", 0); // the built-in table comes first
    d.receber("\x1B[98~", 0);
    EXPECT_EQ(retirarTodas(d), (std::vector<int>{F(1), Up}));
}

TEST(DecodificadorTeclas, TeclasAlemDoBufferSaoDescartadas) {
    DecodificadorTeclas d;
    d.receber(std::string(DecodificadorTeclas::maximoTeclas + 50, 'a'), 0);
    EXPECT_EQ(retirarTodas(d).size(), DecodificadorTeclas::maximoTeclas);
}

TEST(DecodificadorTeclas, AnaliseDizODesfecho) {
    using D = DecodificadorTeclas::Desfecho;
    const DecodificadorTeclas d;
    struct CasoAnalise {
        std::string_view bytes;
        D desfecho;
        std::size_t tamanho;
    };
    const std::vector<CasoAnalise> casos = {
        {"\x1B[5;5~rest", D::aceito, 6}, {"\x1B[5;5", D::incompleto, 0},
        {"\x1B[99~", D::ignorado, 5},    {"\x1B\x1B[11~", D::aceito, 6},
        {"\x1BX", D::aceito, 1},         {"\xC3", D::incompleto, 0},
        {"\xFF", D::ignorado, 1},
    };
    for (const CasoAnalise& c : casos) {
        const auto a = d.analisar(c.bytes);
        EXPECT_EQ(a.desfecho, c.desfecho) << mostrar(c.bytes);
        EXPECT_EQ(a.tamanho, c.tamanho) << mostrar(c.bytes);
    }
}

} // namespace
} // namespace korventa::plataforma
