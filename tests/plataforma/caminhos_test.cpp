// Typed DOS paths: splitting, the drive rule, listing patterns.
#include "plataforma/caminhos.hpp"
#include "plataforma/plataforma.hpp"

#include <gtest/gtest.h>

namespace korventa::plataforma {
namespace {

TEST(Caminhos, DividirSegueARegraDaUnidade) {
    struct Caso {
        const char* digitado;
        const char* diretorio;
        const char* nome;
        const char* extensao;
    };
    const Caso casos[] = {
        {"MONT01.LIN", "", "MONT01", ".LIN"},
        {"C:\\LINHAS\\MONT01.LIN", "/LINHAS/", "MONT01", ".LIN"},
        {"C:LINHAS\\MONT01.LIN", "LINHAS/", "MONT01", ".LIN"},
        {"c:\\linhas\\", "/linhas/", "", ""},
        {"C:", "", "", ""},
        {"A:X", "", "X", ""},
        {"LINHAS/SUB\\A.B.C", "LINHAS/SUB/", "A.B", ".C"},
        {"\\RAIZ", "/", "RAIZ", ""},
        {"..\\X.LIN", "../", "X", ".LIN"},
        {"LINHAS\\..", "LINHAS/../", "", ""},
        {".", "./", "", ""},
        {".LIN", "", "", ".LIN"},
        {"NOME.", "", "NOME", "."},
        {"1:X.LIN", "", "1:X", ".LIN"}, // only a letter makes a drive
        {"", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        const Caminho r = dividirCaminho(c.digitado);
        EXPECT_EQ(r.diretorio, c.diretorio);
        EXPECT_EQ(r.nome, c.nome);
        EXPECT_EQ(r.extensao, c.extensao);
    }
}

TEST(Caminhos, CaminhoPosix) {
    EXPECT_EQ(caminhoPosix("C:\\LINHAS\\"), "/LINHAS/");
    EXPECT_EQ(caminhoPosix("z:linhas\\a.lin"), "linhas/a.lin");
    EXPECT_EQ(caminhoPosix("/tmp/x"), "/tmp/x");
    EXPECT_EQ(caminhoPosix("C"), "C");
}

TEST(Caminhos, PadroesDos) {
    struct Caso {
        const char* nome;
        const char* padrao;
        bool casa;
    };
    const Caso casos[] = {
        {"MONT01.LIN", "*.LIN", true},
        {"mont01.lin", "*.LIN", true},
        {"MONT01.LINX", "*.LIN", false},
        {"MONT01.TXT", "*.LIN", false},
        {"A.LIN.BAK", "*.LIN", false},
        {"X.LIN", "?.LIN", true},
        {"XY.LIN", "?.LIN", false},
        {"README", "*.*", true},
        {"A.B.C", "*.*", true},
        {"README", "*", true},
        {"MONT01.LIN", "MONT??.*", true},
        {"MONTA", "MONT?.*", true},
        {"MONT", "MONT?.*", false},
        {"TELAS.LKD", "telas.lkd", true},
        {"aXbXc", "a*b*c", true},
        {"abcbd", "a*b?", true},
        {"ab", "a*b*c", false},
        {"", "*", true},
        {"", "?", false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(casaPadrao(c.nome, c.padrao), c.casa) << c.nome << " ~ " << c.padrao;
    }
}

TEST(Caminhos, IguaisSemCaixaSoNasLetrasAscii) {
    EXPECT_TRUE(iguaisSemCaixa("Korventa.CAR", "KORVENTA.car"));
    EXPECT_FALSE(iguaisSemCaixa("KORVENTA.CAR", "KORVENTA.CA"));
    EXPECT_FALSE(iguaisSemCaixa("\xC3\x87", "\xC3\xA7")); // Ç and ç stay different
    EXPECT_FALSE(iguaisSemCaixa("[", "{"));
}

} // namespace
} // namespace korventa::plataforma
