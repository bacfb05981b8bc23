// The emulated printer without pixels: where each command leaves the head, which dots and
// letters land on which sheet, and what it says about streams it would not take.
#include "casos_nomeados.hpp"
#include "impressao/fluxo_teste.hpp"
#include "impressao/interpretador.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace korventa::impressao {
namespace {

using teste::Bytes;
using teste::CR;
using teste::ESC;
using teste::FF;
using teste::Fluxo;
using teste::LF;
using testing::HasSubstr;

Impressao interpretar(const Bytes& b) {
    return impressao::interpretar({b.data(), b.size()});
}

// The one text cell of a letter on a sheet; fails the test when there is not exactly one.
const CelulaTexto* celula(const Impressao& imp, std::size_t folha, char32_t letra) {
    if (folha >= imp.paginas.size()) return nullptr;
    const CelulaTexto* achada = nullptr;
    for (const CelulaTexto& t : imp.paginas[folha].textos) {
        if (t.letra != letra) continue;
        if (achada != nullptr) return nullptr;
        achada = &t;
    }
    return achada;
}

std::string diagnosticos(const Impressao& imp) {
    std::string s;
    for (const Diagnostico& d : imp.diagnosticos)
        s += std::to_string(d.posicao) + ": " + d.texto + "\n";
    return s;
}

// ---- Where each command leaves the head: the X printed after it shows it. ------------------

struct Cabeca {
    const char* nome;
    Bytes antes;
    std::size_t folha;
    int x, y, largura;
};

const Cabeca cabecas[] = {
    {"at power-on: top of the first sheet, 10 cpi", {}, 0, 0, 0, 12},
    {"a letter moves one cell of 1/10 inch", Fluxo().texto("AB").b, 0, 24, 0, 12},
    {"a blank moves as a letter does", Fluxo().texto("  ").b, 0, 24, 0, 12},
    {"ESC [ 4: cells of 1/20 inch", Fluxo().esc('[', {'4'}).texto("AB").b, 0, 12, 0, 6},
    {"ESC [ 1 after ESC [ 4: 1/10 inch again", Fluxo().esc('[', {'4'}).esc('[', {'1'}).b, 0, 0, 0,
     12},
    {"12h after ESC [ 4: 1/10 inch again", Fluxo().esc('[', {'4'}).bytes({0x12}).b, 0, 0, 0, 12},
    {"CR: to the start of the line, same line", Fluxo().texto("AB").bytes({CR}).b, 0, 0, 0, 12},
    {"LF: down 1/6 inch at power-on, back to the start", Fluxo().texto("AB").bytes({LF}).b, 0, 0,
     12, 12},
    {"ESC A 08: down 8/72", Fluxo().esc('A', {8}).bytes({LF}).b, 0, 0, 8, 12},
    {"ESC A CR: down 13/72 (the closing bytes)", Fluxo().esc('A', {CR}).bytes({LF}).b, 0, 0, 13,
     12},
    {"ESC A 0: the paper stays", Fluxo().esc('A', {0}).bytes({LF}).b, 0, 0, 0, 12},
    {"a page line: ESC A 04 CR LF and ESC A 08 CR LF",
     Fluxo().esc('A', {4}).crlf().esc('A', {8}).crlf().b, 0, 0, 12, 12},
    {"ESC 2 after ESC A 08: 1/6 inch again", Fluxo().esc('A', {8}).esc('2').bytes({LF}).b, 0, 0, 12,
     12},
    {"ESC K: 1/60 inch a column", Fluxo().imagem('K', {0, 0, 0}).b, 0, 6, 0, 12},
    {"ESC L: 1/120 inch a column", Fluxo().imagem('L', {0, 0, 0}).b, 0, 3, 0, 12},
    {"ESC K of no columns", Fluxo().esc('K', {0, 0}).b, 0, 0, 0, 12},
    {"ESC R 00, 1E '0' and NUL leave the head", Fluxo().esc('R', {0}).bytes({0x1E, '0', 0}).b, 0, 0,
     0, 12},
    {"FF: the top of the next sheet", Fluxo().texto("A").esc('A', {20}).bytes({LF, FF}).b, 1, 0, 0,
     12},
    {"line feeds past the bottom go on onto the next sheet",
     Fluxo().esc('A', {200}).vezes(4, {LF}).b, 1, 0, 8, 12},
    {"FF from the second sheet reached by line feeds: the third",
     Fluxo().texto("A").esc('A', {255}).vezes(4, {LF}).bytes({FF}).b, 2, 0, 0, 12},
};

using teste::PrintTo;

class CabecaTeste : public testing::TestWithParam<Cabeca> {};

TEST_P(CabecaTeste, OXDepoisMostraOndeACabecaFicou) {
    const Cabeca& c = GetParam();
    const Impressao imp = interpretar(Fluxo().bytes(c.antes).texto("X").b);
    EXPECT_TRUE(imp.diagnosticos.empty()) << diagnosticos(imp);
    ASSERT_EQ(imp.paginas.size(), c.folha + 1);
    const CelulaTexto* x = celula(imp, c.folha, U'X');
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->x, c.x);
    EXPECT_EQ(x->y, c.y);
    EXPECT_EQ(x->largura, c.largura);
    EXPECT_EQ(x->batidas, 1);
}

INSTANTIATE_TEST_SUITE_P(PreviaComandos, CabecaTeste, testing::ValuesIn(cabecas),
                         [](const auto& i) { return "caso" + std::to_string(i.index); });

// ---- Bit images -------------------------------------------------------------------------

TEST(PreviaImagem, CadaByteEUmaColunaDeOitoPontosComOBit7NoAlto) {
    // One line down, so that the rows are the head's and not the sheet's top.
    const Impressao imp = interpretar(Fluxo()
                                          .bytes({LF})
                                          .imagem('K', {0x80, 0x01, 0xFF, 0x00, 0x81})
                                          .imagem('L', {0x80, 0x80})
                                          .b);
    ASSERT_EQ(imp.paginas.size(), 1u);
    const Pagina& p = imp.paginas[0];
    struct Ponto {
        int x, y;
        bool marcado;
    };
    const Ponto pontos[] = {
        {0, 12, true},  {0, 13, false}, {0, 19, false}, // 80h: the top pin only
        {2, 19, true},  {2, 12, false},                 // 01h: the bottom pin, 7/72 lower
        {4, 12, true},  {4, 15, true},  {4, 19, true},  // FFh: all eight
        {4, 20, false}, {4, 11, false},                 // and nothing outside them
        {6, 12, false}, {6, 15, false},                 // 00h: nothing
        {8, 12, true},  {8, 19, true},  {8, 16, false}, // 81h
        {10, 12, true}, {11, 12, true},                 // ESC L: 1/120 inch apart
        {1, 12, false}, {3, 19, false},                 // ESC K dots start on even units
    };
    for (const Ponto& q : pontos) {
        EXPECT_EQ(temPonto(p, q.x, q.y), q.marcado) << "x " << q.x << " y " << q.y;
    }
    for (const ColunaPontos& c : p.pontos) EXPECT_EQ(c.largura, c.x < 10 ? 2 : 1) << c.x;
}

TEST(PreviaImagem, UmaColunaSobreAPerfuracaoContinuaNoAltoDaFolhaSeguinte) {
    // 4 x 197/72 = 788/72: the head's last four pins are below the 11 inches of the sheet.
    const Impressao imp = interpretar(Fluxo().esc('A', {197}).vezes(4, {LF}).imagem('K', {0xFF}).b);
    ASSERT_EQ(imp.paginas.size(), 2u);
    for (int y = 788; y < 792; ++y) EXPECT_TRUE(temPonto(imp.paginas[0], 0, y)) << y;
    for (const ColunaPontos& c : imp.paginas[0].pontos) {
        EXPECT_EQ(c.pontos & (0xFF >> (alturaFolha - c.y)), 0) << "a dot below the sheet";
    }
    for (int y = 0; y < 4; ++y) EXPECT_TRUE(temPonto(imp.paginas[1], 0, y)) << y;
    EXPECT_FALSE(temPonto(imp.paginas[1], 0, 4));
}

// The letterhead: its seven bands make one picture without gaps, and the bars of its box,
// printed as text at 10 cpi after 197 dots of logo, stand on the ends of its dotted rules
// in both widths, whatever pitch the previous page left.
TEST(PreviaImagem, CabecalhoContinuoEAlinhadoNasDuasLarguras) {
    const Bytes logo(7 * 197, 0xFF);
    for (const bool simples : {true, false}) {
        SCOPED_TRACE(simples ? "single density" : "double density");
        const Impressao imp = interpretar(
            Fluxo().esc('[', {'4'}).bytes(teste::cabecalho(simples, logo)).texto("X").b);
        EXPECT_TRUE(imp.diagnosticos.empty()) << diagnosticos(imp);
        ASSERT_EQ(imp.paginas.size(), 1u);
        const Pagina& p = imp.paginas[0];
        for (int y = 0; y < 56; ++y) {
            ASSERT_TRUE(temPonto(p, 0, y)) << y;
            ASSERT_TRUE(temPonto(p, 2 * 196, y)) << y;
        }
        EXPECT_FALSE(temPonto(p, 0, 56));

        // The rules start right after the logo: the top one on the top pin, the bottom one
        // on the bottom pin of band 7; the E7 that closes them is their last column.
        const int inicio = 2 * 197;
        const int fim = inicio + 2 * ((simples ? 278 : 266) - 1);
        EXPECT_TRUE(temPonto(p, inicio + 2, 0));
        EXPECT_TRUE(temPonto(p, inicio + 2, 55));
        EXPECT_TRUE(temPonto(p, fim, 0));
        EXPECT_TRUE(temPonto(p, fim, 55));
        EXPECT_FALSE(temPonto(p, fim + 2, 0));

        // The right bar of bands 3 and 5: a text cell of 1/10 inch around the rules' end.
        int barras = 0;
        for (const CelulaTexto& t : p.textos) {
            if (t.letra != U'|' || t.x == inicio) continue;
            ++barras;
            EXPECT_EQ(t.largura, 12);
            EXPECT_EQ(t.x, inicio + 12 * ((simples ? 47 : 45) - 1));
            EXPECT_LE(t.x, fim);
            EXPECT_GT(t.x + t.largura, fim + 1);
            EXPECT_TRUE(t.y == 16 || t.y == 32) << t.y;
        }
        EXPECT_EQ(barras, 2);
        // Six bands of 8/72 inch and the last one of 1/6 inch: the page starts at 60/72.
        const CelulaTexto* x = celula(imp, 0, U'X');
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->y, 60);
    }
}

// A page line at double density: text, then a drawn vertical stroke in cell 5 whose
// extension 4/72 inch lower reaches the next line, so that the stroke runs on unbroken.
TEST(PreviaImagem, LinhaDePaginaComTracoVerticalEmendado) {
    const Bytes vazio(6, 0x00);
    Bytes traco = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    Bytes extensao = {0x00, 0x00, 0x0F, 0x0F, 0x00, 0x00};
    Fluxo f;
    f.bytes({CR}).esc('R', {0}).esc('[', {'4'});
    for (int linha = 0; linha < 2; ++linha) {
        Bytes celulas;
        for (int k = 0; k < 4; ++k) celulas.insert(celulas.end(), vazio.begin(), vazio.end());
        celulas.insert(celulas.end(), traco.begin(), traco.end());
        f.imagem('L', celulas).bytes({CR}).texto(linha == 0 ? "ABCD" : "EFGH");
        f.esc('A', {4}).crlf();
        Bytes ext(24, 0x00);
        ext.insert(ext.end(), extensao.begin(), extensao.end());
        f.imagem('L', ext).esc('A', {8}).crlf();
    }
    const Impressao imp = interpretar(f.b);
    EXPECT_TRUE(imp.diagnosticos.empty()) << diagnosticos(imp);
    ASSERT_EQ(imp.paginas.size(), 1u);
    const Pagina& p = imp.paginas[0];
    // Columns 3 and 4 of cell 5, from the top of line 1 to the bottom of line 2's extension.
    for (int y = 0; y < 24; ++y) {
        EXPECT_TRUE(temPonto(p, 26, y)) << y;
        EXPECT_TRUE(temPonto(p, 27, y)) << y;
    }
    EXPECT_FALSE(temPonto(p, 25, 5));
    EXPECT_FALSE(temPonto(p, 28, 5));
    // The letters take cells 1 to 4 of the same 1/20 inch, the stroke's cell is the fifth.
    const CelulaTexto* d = celula(imp, 0, U'D');
    const CelulaTexto* h = celula(imp, 0, U'H');
    ASSERT_NE(d, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(d->x, 18);
    EXPECT_EQ(d->x + d->largura, 24);
    EXPECT_EQ(h->x, 18);
    EXPECT_EQ(h->y, 12);
}

// ---- Letters ---------------------------------------------------------------------------

struct Nacional {
    std::uint8_t byte;
    char32_t letra;
};

// The bytes the page stream sends for the accented letters of the page, and the letters
// the printer prints for them.
const Nacional nacionais[] = {
    {0xA0, U'Ç'}, {0x81, U'é'}, {0x85, U'â'}, {0x88, U'ä'}, {0x8B, U'à'}, {0x90, U'å'},
    {0xA1, U'ç'}, {0x86, U'ê'}, {0x96, U'ë'}, {0x92, U'ì'}, {0x98, U'Ä'}, {0x95, U'Å'},
    {0x91, U'É'}, {0x87, U'ô'}, {0x89, U'ö'}, {0x83, U'ò'}, {0x9B, U'û'}, {0x94, U'ù'},
    {0x97, U'ÿ'}, {0x99, U'Ö'}, {0x80, U'á'}, {0x82, U'í'}, {0x93, U'ó'}, {0x84, U'ú'},
    {0x8A, U'ñ'}, {0x9A, U'Ñ'}, {0x8F, U'º'},
};

TEST(PreviaLetras, OsBytesNacionaisVoltamASerLetras) {
    Fluxo f;
    for (const Nacional& n : nacionais) f.bytes({n.byte});
    const Impressao imp = interpretar(f.b);
    EXPECT_TRUE(imp.diagnosticos.empty()) << diagnosticos(imp);
    ASSERT_EQ(imp.paginas.size(), 1u);
    const auto& t = imp.paginas[0].textos;
    ASSERT_EQ(t.size(), std::size(nacionais));
    for (std::size_t k = 0; k < t.size(); ++k) {
        EXPECT_EQ(t[k].letra, nacionais[k].letra) << std::hex << int{nacionais[k].byte};
        EXPECT_EQ(t[k].x, static_cast<int>(12 * k));
    }
}

TEST(PreviaLetras, AsciiComoEEUmByteSemLetraAvisadoEmSeuLugar) {
    EXPECT_EQ(letraImpressora(0x20), U' ');
    EXPECT_EQ(letraImpressora('#'), U'#');
    EXPECT_EQ(letraImpressora('|'), U'|');
    EXPECT_EQ(letraImpressora(0x7E), U'~');
    EXPECT_EQ(letraImpressora(0x7F), U'\0');
    EXPECT_EQ(letraImpressora(0x9C), U'\0');
    EXPECT_EQ(letraImpressora(0xFF), U'\0');

    const Impressao imp = interpretar(Fluxo().texto("A").bytes({0x9C}).texto("B").b);
    ASSERT_EQ(imp.diagnosticos.size(), 1u);
    EXPECT_EQ(imp.diagnosticos[0].posicao, 1u);
    EXPECT_THAT(imp.diagnosticos[0].texto, HasSubstr("9C"));
    // The printer prints something there: a mark in its cell, and B after it.
    const CelulaTexto* marca = celula(imp, 0, U'\uFFFD');
    ASSERT_NE(marca, nullptr);
    EXPECT_EQ(marca->x, 12);
    const CelulaTexto* b = celula(imp, 0, U'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 24);
}

// Emphasis as the page stream sends it: the line, then CR and the bright word preceded by
// blanks, twice. Struck three times in its place, each of its letters is one cell.
TEST(PreviaLetras, AEnfaseBateTresVezesNasMesmasCelulas) {
    const Impressao imp = interpretar(
        Fluxo().texto("AB SOMA.").bytes({CR}).texto("   SOMA").bytes({CR}).texto("   SOMA").b);
    ASSERT_EQ(imp.paginas.size(), 1u);
    EXPECT_EQ(imp.paginas[0].textos.size(), 7u);
    for (const CelulaTexto& t : imp.paginas[0].textos) {
        const bool palavra = t.x >= 36 && t.x < 84;
        EXPECT_EQ(t.batidas, palavra ? 3 : 1) << static_cast<char>(t.letra);
    }
}

TEST(PreviaLetras, OutraLetraOuOutroPassoNoMesmoLugarSaoOutraCelula) {
    const Impressao imp = interpretar(
        Fluxo().texto("A").bytes({CR}).texto("B").bytes({CR}).esc('[', {'4'}).texto("A").b);
    ASSERT_EQ(imp.paginas.size(), 1u);
    ASSERT_EQ(imp.paginas[0].textos.size(), 3u);
    for (const CelulaTexto& t : imp.paginas[0].textos) {
        EXPECT_EQ(t.x, 0);
        EXPECT_EQ(t.batidas, 1);
    }
}

// ---- Sheets ------------------------------------------------------------------------------

struct Folhas {
    const char* nome;
    Bytes fluxo;
    std::size_t paginas;
};

const Folhas folhas[] = {
    {"nothing", {}, 0},
    {"only paper moves", Fluxo().bytes({LF, LF, FF, FF, CR}).texto("   ").b, 0},
    {"one page and its form feed", Fluxo().texto("1").bytes({FF}).b, 1},
    {"three pages", Fluxo().texto("1").bytes({FF}).texto("2").bytes({FF}).texto("3").bytes({FF}).b,
     3},
    {"a sheet fed through blank between two", Fluxo().texto("1").bytes({FF, FF}).texto("3").b, 3},
    {"a blank sheet first", Fluxo().bytes({FF}).texto("2").b, 2},
    {"a page that runs onto the next sheet", Fluxo().esc('A', {255}).vezes(4, {LF}).texto("2").b,
     2},
};

class FolhasTeste : public testing::TestWithParam<Folhas> {};

TEST_P(FolhasTeste, UmaPaginaPorFolhaAteAUltimaMarcada) {
    const Impressao imp = interpretar(GetParam().fluxo);
    EXPECT_TRUE(imp.diagnosticos.empty()) << diagnosticos(imp);
    EXPECT_EQ(imp.paginas.size(), GetParam().paginas);
    if (!imp.paginas.empty()) {
        EXPECT_FALSE(imp.paginas.back().textos.empty() && imp.paginas.back().pontos.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(PreviaFluxos, FolhasTeste, testing::ValuesIn(folhas),
                         [](const auto& i) { return "caso" + std::to_string(i.index); });

TEST(PreviaFolhas, CadaFolhaTemSuasLetras) {
    const Impressao imp =
        interpretar(Fluxo().texto("1").bytes({FF}).texto("2").bytes({FF, FF}).texto("4").b);
    ASSERT_EQ(imp.paginas.size(), 4u);
    EXPECT_NE(celula(imp, 0, U'1'), nullptr);
    EXPECT_NE(celula(imp, 1, U'2'), nullptr);
    EXPECT_TRUE(imp.paginas[2].textos.empty());
    EXPECT_NE(celula(imp, 3, U'4'), nullptr);
}

// ---- Streams the printer would not take -------------------------------------------------

struct Defeito {
    const char* nome;
    Bytes fluxo;
    std::size_t posicao;
    const char* diz;
    int xDoX; // where the X after it lands, to show that the rest is read on
};

const Defeito defeitos[] = {
    {"an unknown control byte", Fluxo().texto("AB").bytes({0x07}).b, 2, "07", 24},
    {"DEL", Fluxo().texto("A").bytes({0x7F}).b, 1, "7F", 12},
    {"an unknown ESC command, taken with its letter", Fluxo().texto("A").esc('@').b, 1, "'@'", 12},
    {"ESC followed by a control byte", Fluxo().esc(CR).b, 0, "(0D)", 0},
    {"an unknown pitch", Fluxo().esc('[', {'9'}).b, 0, "ESC [ '9'", 0},
    {"another character set", Fluxo().esc('R', {5}).b, 0, "ESC R 05", 0},
    {"1E with another parameter", Fluxo().bytes({0x1E, 'x'}).b, 0, "1E 'x'", 0},
    {"a byte without a letter", Fluxo().bytes({0xFE}).b, 0, "FE", 12},
};

class DefeitoTeste : public testing::TestWithParam<Defeito> {};

TEST_P(DefeitoTeste, DitoComSuaPosicaoEOrestoSegue) {
    const Defeito& d = GetParam();
    const Impressao imp = interpretar(Fluxo().bytes(d.fluxo).texto("X").b);
    ASSERT_EQ(imp.diagnosticos.size(), 1u) << diagnosticos(imp);
    EXPECT_EQ(imp.diagnosticos[0].posicao, d.posicao);
    EXPECT_THAT(imp.diagnosticos[0].texto, HasSubstr(d.diz));
    const CelulaTexto* x = celula(imp, 0, U'X');
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->x, d.xDoX);
    EXPECT_EQ(x->largura, 12);
}

INSTANTIATE_TEST_SUITE_P(PreviaFluxos, DefeitoTeste, testing::ValuesIn(defeitos),
                         [](const auto& i) { return "caso" + std::to_string(i.index); });

struct Truncado {
    const char* nome;
    Bytes fluxo;
    std::size_t posicao;
    const char* diz;
};

const Truncado truncados[] = {
    {"ESC", Fluxo().texto("AB").bytes({ESC}).b, 2, "ESC truncado"},
    {"ESC A", Fluxo().texto("A").esc('A').b, 1, "ESC A truncado"},
    {"ESC R", Fluxo().esc('R').b, 0, "ESC R truncado"},
    {"ESC [", Fluxo().esc('[').b, 0, "ESC [ truncado"},
    {"1E", Fluxo().bytes({0x1E}).b, 0, "1E truncado"},
    {"ESC K without counts", Fluxo().texto("A").esc('K').b, 1, "duas contagens"},
    {"ESC L with one count", Fluxo().esc('L', {5}).b, 0, "duas contagens"},
    {"ESC K with 2 of its 5 columns", Fluxo().esc('K', {5, 0, 0xFF, 0xFF}).b, 0,
     "ESC K de 5 colunas truncado: o fluxo acaba depois de 2"},
    {"ESC L of 65535 columns", Fluxo().esc('L', {0xFF, 0xFF, 0x01}).b, 0, "65535 colunas"},
};

class TruncadoTeste : public testing::TestWithParam<Truncado> {};

TEST_P(TruncadoTeste, DitoNoComecoDoComando) {
    const Impressao imp = interpretar(GetParam().fluxo);
    ASSERT_EQ(imp.diagnosticos.size(), 1u) << diagnosticos(imp);
    EXPECT_EQ(imp.diagnosticos[0].posicao, GetParam().posicao);
    EXPECT_THAT(imp.diagnosticos[0].texto, HasSubstr(GetParam().diz));
}

INSTANTIATE_TEST_SUITE_P(PreviaFluxos, TruncadoTeste, testing::ValuesIn(truncados),
                         [](const auto& i) { return "caso" + std::to_string(i.index); });

TEST(PreviaDefeitos, AsColunasQueChegaramSaoImpressas) {
    const Impressao imp = interpretar(Fluxo().esc('K', {5, 0, 0xFF, 0x80}).b);
    ASSERT_EQ(imp.paginas.size(), 1u);
    EXPECT_TRUE(temPonto(imp.paginas[0], 0, 7));
    EXPECT_TRUE(temPonto(imp.paginas[0], 2, 0));
    EXPECT_FALSE(temPonto(imp.paginas[0], 2, 1));
}

// The line is 8 inches: 80 letters at 10 cpi, 480 columns of ESC K, 960 of ESC L. What
// goes beyond is lost and said once a line, at the byte that went first.
TEST(PreviaDefeitos, AlemDoFimDaLinhaNadaSeDesenhaEDizSeUmaVezPorLinha) {
    const std::string oitenta(80, 'M');
    const Impressao imp = interpretar(Fluxo()
                                          .texto(oitenta + "XYZ")
                                          .bytes({CR})
                                          .texto(oitenta + "Q")
                                          .crlf()
                                          .imagem('L', Bytes(961, 0xFF))
                                          .crlf()
                                          .imagem('K', Bytes(480, 0xFF))
                                          .b);
    ASSERT_EQ(imp.diagnosticos.size(), 2u) << diagnosticos(imp);
    EXPECT_EQ(imp.diagnosticos[0].posicao, 80u);
    EXPECT_THAT(imp.diagnosticos[0].texto, HasSubstr("8 polegadas"));
    EXPECT_EQ(imp.diagnosticos[1].posicao, 80u + 3 + 1 + 81 + 2 + 4 + 960);
    ASSERT_EQ(imp.paginas.size(), 1u);
    const Pagina& p = imp.paginas[0];
    EXPECT_EQ(p.textos.size(), 80u);
    for (const CelulaTexto& t : p.textos) EXPECT_LE(t.x + t.largura, larguraLinha);
    EXPECT_TRUE(temPonto(p, 959, 12));
    EXPECT_FALSE(temPonto(p, 960, 12));
    EXPECT_TRUE(temPonto(p, 958, 24));
}

TEST(PreviaDefeitos, OsAvisosTemLimiteEOsDemaisSaoContados) {
    const Impressao imp = interpretar(Bytes(maxDiagnosticos + 250, 0x07));
    EXPECT_EQ(imp.diagnosticos.size(), maxDiagnosticos);
    EXPECT_EQ(imp.diagnosticosOmitidos, 250u);
    EXPECT_EQ(imp.diagnosticos.back().posicao, maxDiagnosticos - 1);
}

TEST(PreviaDefeitos, AsFolhasTemLimite) {
    // 255/72 inch a line feed: some 3 sheets in 10 feeds; 4000 feeds go past 1000 sheets.
    const Impressao imp =
        interpretar(Fluxo().esc('A', {255}).vezes(4000, {'X', LF}).bytes({FF}).texto("Y").b);
    EXPECT_EQ(imp.paginas.size(), maxFolhas);
    ASSERT_EQ(imp.diagnosticos.size(), 1u) << diagnosticos(imp);
    EXPECT_THAT(imp.diagnosticos[0].texto, HasSubstr("1000 folhas"));
}

} // namespace
} // namespace korventa::impressao
