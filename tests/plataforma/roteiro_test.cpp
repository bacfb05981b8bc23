// Key scripts: names of keys, the timeline, and errors with their lines.
#include "plataforma/memoria/roteiro.hpp"

#include "plataforma/memoria/memoria.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korventa::plataforma {
namespace {

struct CasoTecla {
    const char* nome;
    int codigo;
};

// Every key name of the scripts with its DOS code.
const CasoTecla casosTecla[] = {
    {"Enter", 13},   {"Esc", 27},     {"Tab", 9},      {"S-Tab", 143}, {"BS", 8},
    {"Up", 200},     {"Down", 208},   {"Left", 203},   {"Right", 205}, {"Home", 199},
    {"End", 207},    {"PgUp", 201},   {"PgDn", 209},   {"Ins", 210},   {"Del", 211},
    {"F1", 187},     {"F2", 188},     {"F3", 189},     {"F4", 190},    {"F5", 191},
    {"F6", 192},     {"F7", 193},     {"F8", 194},     {"F9", 195},    {"F10", 196},
    {"C-F1", 222},   {"C-F2", 223},   {"C-F3", 224},   {"C-F4", 225},  {"C-F5", 226},
    {"C-F6", 227},   {"C-F7", 228},   {"C-F8", 229},   {"C-F9", 230},  {"C-F10", 231},
    {"C-PgUp", 132}, {"C-PgDn", 246}, {"C-Home", 247}, {"C-End", 245},
};

TEST(Roteiro, CadaNomeDeTeclaDaSeuCodigo) {
    for (const CasoTecla& c : casosTecla) {
        SCOPED_TRACE(c.nome);
        const Roteiro r = lerRoteiro(std::string("<") + c.nome + ">");
        ASSERT_TRUE(r.valido) << r.erro;
        ASSERT_EQ(r.passos.size(), 1u);
        EXPECT_EQ(r.passos[0].acao, AcaoRoteiro::tecla);
        EXPECT_EQ(r.passos[0].valor, static_cast<std::uint64_t>(c.codigo));
    }
    EXPECT_EQ(codigoTecla("pgdn"), 209);
    EXPECT_EQ(codigoTecla("F11"), -1);
    EXPECT_EQ(codigoTecla(""), -1);
}

TEST(Roteiro, ATeclaChegaAoProgramaComoOSistemaAReconstroi) {
    // Through the platform every code comes back as the system rebuilds it.
    for (const CasoTecla& c : casosTecla) {
        PlataformaMemoria p;
        aplicarRoteiro(lerRoteiro(std::string("<") + c.nome + ">"), p);
        int codigo = p.lerByteTeclado();
        if (codigo == 0) codigo = p.lerByteTeclado() | 0x80;
        EXPECT_EQ(codigo, c.codigo) << c.nome;
    }
}

TEST(Roteiro, TempoDeCadaPassoESomaDasEsperasAnteriores) {
    const Roteiro r = lerRoteiro("\"ab\" <Enter>   # typed ahead\n"
                                 "wait:100 snap wait:50\n"
                                 "snap:attr printer:offline wait:0 printer:online\n"
                                 "free:123 memory:4294967295 dump:KORVENTA.CAR printer\n"
                                 "fail:open:A.LIN fail:create:B.LIN fail:write:c.lin\n"
                                 "fail:write:D.LIN:1 fail:open:E.LIN:12\n"
                                 "printer:speed:960 fail:write:LPT1:2");
    ASSERT_TRUE(r.valido) << r.erro;
    struct Esperado {
        AcaoRoteiro acao;
        std::uint64_t quando;
        std::uint64_t valor;
        const char* nome;
        int linha;
    };
    const std::vector<Esperado> esperados{
        {AcaoRoteiro::caractere, 0, 'a', "", 1},
        {AcaoRoteiro::caractere, 0, 'b', "", 1},
        {AcaoRoteiro::tecla, 0, 13, "", 1},
        {AcaoRoteiro::foto, 100, 0, "", 2},
        {AcaoRoteiro::fotoAtributos, 150, 0, "", 3},
        {AcaoRoteiro::impressoraParada, 150, 0, "", 3},
        {AcaoRoteiro::impressoraPronta, 150, 0, "", 3},
        {AcaoRoteiro::espacoLivre, 150, 123, "", 4},
        {AcaoRoteiro::memoriaLivre, 150, 4294967295u, "", 4},
        {AcaoRoteiro::despejoArquivo, 150, 0, "KORVENTA.CAR", 4},
        {AcaoRoteiro::despejoImpressora, 150, 0, "", 4},
        {AcaoRoteiro::falhaAbertura, 150, 0, "A.LIN", 5},
        {AcaoRoteiro::falhaCriacao, 150, 0, "B.LIN", 5},
        {AcaoRoteiro::falhaEscrita, 150, 0, "c.lin", 5},
        {AcaoRoteiro::falhaEscrita, 150, 1, "D.LIN", 6}, // once
        {AcaoRoteiro::falhaAbertura, 150, 12, "E.LIN", 6},
        {AcaoRoteiro::velocidadeImpressora, 150, 960, "", 7},
        {AcaoRoteiro::falhaEscrita, 150, 2, "LPT1", 7},
    };
    ASSERT_EQ(r.passos.size(), esperados.size());
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.passos[i].acao, esperados[i].acao);
        EXPECT_EQ(r.passos[i].quando, esperados[i].quando);
        EXPECT_EQ(r.passos[i].valor, esperados[i].valor);
        EXPECT_EQ(r.passos[i].nome, esperados[i].nome);
        EXPECT_EQ(r.passos[i].linha, esperados[i].linha);
    }
}

TEST(Roteiro, TextoEmUtf8ViraCodePage437) {
    const Roteiro r = lerRoteiro("\"Ç é ░ \\\"x\\\\ # not a comment\"#comment\"");
    ASSERT_TRUE(r.valido) << r.erro;
    std::string codigos;
    for (const PassoRoteiro& s : r.passos) {
        EXPECT_EQ(s.acao, AcaoRoteiro::caractere);
        codigos += static_cast<char>(s.valor);
    }
    EXPECT_EQ(codigos, "\x80 \x82 \xB0 \"x\\ # not a comment");
}

TEST(Roteiro, VaziosEComentariosNaoFazemNada) {
    for (const char* texto : {"", "   \n\t\n", "# only a comment", "#\n#\n"}) {
        const Roteiro r = lerRoteiro(texto);
        EXPECT_TRUE(r.valido) << texto;
        EXPECT_TRUE(r.passos.empty()) << texto;
    }
}

TEST(Roteiro, ErrosDizemALinha) {
    struct Caso {
        const char* texto;
        int linha;
        const char* trecho; // part of the message
    };
    const Caso casos[] = {
        {"snap\n\n<Foo>", 3, "<Foo>"},
        {"<Enter>\n\"abc", 2, "closing quote"},
        {"\"abc\ndef\"", 1, "closing quote"},
        {"\"a\\nb\"", 1, "\\"},
        {"wait:\n", 1, "wait"},
        {"# ok\nwait:12x", 2, "wait:12x"},
        {"wait:-5", 1, "wait"},
        {"wait:99999999999999999999999", 1, "wait"},
        {"\n\nmemory:4294967296", 3, "memory"},
        {"free:lots", 1, "free"},
        {"snap:attrs", 1, "snap:attrs"},
        {"Enter", 1, "Enter"},
        {"<>", 1, "<>"},
        {"fail:open:", 1, "file name"},
        {"fail:delete:X", 1, "fail:delete:X"},
        {"fail:write:X:0", 1, "fail:write:X:0"},
        {"fail:write::1", 1, "file name"},
        {"dump:", 1, "file name"},
        {"printer:busy", 1, "printer:busy"},
        {"printer:speed:", 1, "printer:speed"},
        {"printer:speed:fast", 1, "printer:speed"},
        {"snap \"€\"", 1, "€"},
        {"\"\xFF\"", 1, "code page 437"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const Roteiro r = lerRoteiro(c.texto);
        EXPECT_FALSE(r.valido);
        EXPECT_EQ(r.linhaErro, c.linha);
        EXPECT_NE(r.erro.find(c.trecho), std::string::npos) << r.erro;
    }
}

TEST(Roteiro, AplicadoAPlataformaSegueALinhaDoTempo) {
    PlataformaMemoria p;
    aplicarRoteiro(lerRoteiro("\"a\" <F1> wait:200 printer:offline free:5 <Esc> snap"), p);
    EXPECT_EQ(p.teclasPendentes(), 3u);
    EXPECT_EQ(p.lerByteTeclado(), 'a');
    EXPECT_EQ(p.lerByteTeclado(), 0);
    EXPECT_EQ(p.lerByteTeclado(), 187 & 0x7F);
    EXPECT_FALSE(p.teclaDisponivel());
    EXPECT_EQ(p.statusImpressora(), statusImpressoraPronta);
    p.aguardarTecla();
    EXPECT_EQ(p.agora(), 200u);
    EXPECT_EQ(p.statusImpressora(), statusImpressoraParada);
    EXPECT_EQ(p.espacoLivre(""), 5u);
    EXPECT_EQ(p.lerByteTeclado(), 27);
    EXPECT_TRUE(p.fotos().empty()); // due with the key: after it is handled
    EXPECT_THROW(p.aguardarTecla(), FimExecucao);
    EXPECT_EQ(std::count(p.fotos().begin(), p.fotos().end(), '\n'), 26);
}

} // namespace
} // namespace korventa::plataforma
