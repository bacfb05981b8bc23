// The stream rewritten for a standard ESC/P printer, checked byte for byte: the start of
// the job, every command the program's stream uses, the national letters, a bit-image band
// whose bytes look like commands, and what the rewriting drops.
#include "impressao/escp.hpp"
#include "impressao/fluxo_teste.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korventa::impressao {
namespace {

using teste::Bytes;
using teste::CR;
using teste::ESC;
using teste::FF;
using teste::Fluxo;
using teste::LF;

std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += static_cast<char>(b);
    return s;
}

std::string escp(const Bytes& fluxo, TabelaEscp tabela = TabelaEscp::pc437) {
    return paraEscp(fluxo, tabela);
}

// Reset, the table, upper control codes printable, 11-inch forms, no perforation skip.
const std::string inicio437 = bytes({ESC, '@', ESC, 't', 1, ESC, '6', ESC, 'C', 0, 11, ESC, 'O'});
const std::string inicio850 = bytes(
    {ESC, '@', ESC, '(', 't', 3, 0, 1, 3, 0, ESC, 't', 1, ESC, '6', ESC, 'C', 0, 11, ESC, 'O'});

TEST(Escp, UmaPaginaComCadaComando) {
    // The letterhead's opening, a band of ESC K whose dots are the bytes of ESC, FF, CR,
    // a national letter and 1E '0', then the page: the set, the pitch of single density, a
    // word with é, the pitch of double density, a band of ESC L, the two line spacings,
    // the closing bytes and the form feed.
    const Bytes dots = {ESC, FF, CR, 0x81, 0x1E, '0', 0x00, 0xFF};
    Fluxo f;
    f.bytes({0x12}).esc('A', {0x08}).imagem('K', dots).crlf().esc('2').crlf();
    f.bytes({CR}).esc('R', {0x00}).esc('[', {'1'});
    f.texto("T").bytes({0x81}).texto("cnico").bytes({CR});
    f.esc('[', {'4'})
        .imagem('L', {0x80, 0x01})
        .bytes({CR})
        .texto("A")
        .bytes({0xA0})
        .texto("O")
        .bytes({CR});
    f.esc('A', {0x04}).crlf().esc('A', {0x08}).crlf();
    f.bytes({0x1E, '0', CR, LF}).esc('A', {CR}).crlf().bytes({FF});

    const std::string esperado =
        inicio437 + bytes({ESC, 'P', 0x12, ESC, 'A', 8, ESC, 'K', 8, 0}) +
        std::string(dots.begin(), dots.end()) +
        bytes({CR, LF, ESC, '2', CR, LF, CR, ESC, 'R', 0, ESC, 'P', 0x12}) +
        "T\x82"
        "cnico\r" +
        bytes({ESC, 'M', 0x0F, ESC, 'L', 2, 0, 0x80, 0x01, CR}) + "A\x80O\r" +
        bytes({ESC, 'A', 4, CR, LF, ESC, 'A', 8, CR, LF}) +
        bytes({CR, LF, ESC, 'A', CR, CR, LF, FF});
    EXPECT_EQ(escp(f.b), esperado);
}

// Every national letter the page printer sends, by the byte it sends (the program's
// printer's own set), and the code page 437 code the standard printer prints it with; the
// codes are the same in code page 850.
struct Letra {
    const char* nome;
    int enviado;
    int cp437;
};

class EscpLetras : public ::testing::TestWithParam<Letra> {};

TEST_P(EscpLetras, LetraNacionalNaTabelaPadrao) {
    const Letra& l = GetParam();
    const Bytes fluxo = {'a', static_cast<std::uint8_t>(l.enviado), 'b'};
    const std::string letra = bytes({'a', l.cp437, 'b'});
    EXPECT_EQ(escp(fluxo), inicio437 + letra);
    EXPECT_EQ(escp(fluxo, TabelaEscp::pc850), inicio850 + letra);
}

INSTANTIATE_TEST_SUITE_P(
    Todas, EscpLetras,
    ::testing::Values(
        Letra{"a_agudo", 0x80, 0xA0}, Letra{"e_agudo", 0x81, 0x82}, Letra{"i_agudo", 0x82, 0xA1},
        Letra{"o_grave", 0x83, 0x95}, Letra{"u_agudo", 0x84, 0xA3},
        Letra{"a_circunflexo", 0x85, 0x83}, Letra{"e_circunflexo", 0x86, 0x88},
        Letra{"o_circunflexo", 0x87, 0x93}, Letra{"a_trema", 0x88, 0x84},
        Letra{"o_trema", 0x89, 0x94}, Letra{"n_til", 0x8A, 0xA4}, Letra{"a_grave", 0x8B, 0x85},
        Letra{"ordinal", 0x8F, 0xA7}, Letra{"a_anel", 0x90, 0x86}, Letra{"E_agudo", 0x91, 0x90},
        Letra{"i_grave", 0x92, 0x8D}, Letra{"o_agudo", 0x93, 0xA2}, Letra{"u_grave", 0x94, 0x97},
        Letra{"A_anel", 0x95, 0x8F}, Letra{"e_trema", 0x96, 0x89}, Letra{"y_trema", 0x97, 0x98},
        Letra{"A_trema", 0x98, 0x8E}, Letra{"O_trema", 0x99, 0x99}, Letra{"N_til", 0x9A, 0xA5},
        Letra{"u_circunflexo", 0x9B, 0x96}, Letra{"C_cedilha", 0xA0, 0x80},
        Letra{"c_cedilha", 0xA1, 0x87}),
    [](const auto& i) { return std::string(i.param.nome); });

struct Descartado {
    const char* nome;
    Bytes fluxo;
    std::string esperado; // after the start of the job
};

class EscpDescartes : public ::testing::TestWithParam<Descartado> {};

// What the program's printer takes without a mark, and what it would not take: the
// standard printer must not see it either, and a cut bit image must not swallow what
// follows it.
TEST_P(EscpDescartes, SoOQueAImpressoraDoProgramaImprime) {
    EXPECT_EQ(escp(GetParam().fluxo), inicio437 + GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EscpDescartes,
    ::testing::Values(
        Descartado{"fim_de_pagina_1E_30", {'a', 0x1E, '0', 'b'}, "ab"},
        Descartado{"outro_1E", {'a', 0x1E, 'x', 'b'}, "ab"},
        Descartado{"nul_das_moedas", {'a', 0x00, 'b'}, "ab"},
        Descartado{"controle_desconhecido", {'a', 0x07, 0x0E, 0x7F, 'b'}, "ab"},
        Descartado{"esc_desconhecido", {'a', ESC, 'x', 'b'}, "ab"},
        Descartado{"outro_passo", {'a', ESC, '[', '2', 'b'}, "ab"},
        Descartado{"outro_conjunto", {ESC, 'R', 0x07, 'b'}, bytes({ESC, 'R', 0}) + "b"},
        Descartado{"byte_sem_letra", {'a', 0xC4, 'b'}, "a b"},
        Descartado{
            "imagem_cortada", {'a', ESC, 'K', 5, 0, 1, 2}, bytes({'a', ESC, 'K', 2, 0, 1, 2})},
        Descartado{"imagem_sem_contagem", {'a', ESC, 'L', 5}, "a"},
        Descartado{"esc_no_fim", {'a', ESC}, "a"},
        Descartado{"esc_A_sem_parametro", {'a', ESC, 'A'}, "a"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(Escp, FluxoVazioSoOInicio) {
    EXPECT_EQ(escp({}), inicio437);
}

} // namespace
} // namespace korventa::impressao
