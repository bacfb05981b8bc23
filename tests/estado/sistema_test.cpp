// Program-wide state: the flags and colours a run starts with, today's date and the date
// checks every date field uses.
#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace korventa {
namespace {

TEST(Sistema, ComecaComFlagsApagadasECoresPadrao) {
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    EXPECT_FALSE(s->configuracaoEncontrada || s->cargosDisponiveis || s->linhaDisponivel ||
                 s->resultadoDisponivel || s->editadoNP || s->editadoIndireto || s->editadoFaltas);
    const std::array<std::uint8_t, 14> padrao{10, 10, 10, 10, 10, 10, 15, 10, 15, 15, 47, 47, 0, 1};
    EXPECT_EQ(s->cores.cores, padrao);
    for (const Cargo& c : s->listaCargos.cargos) {
        EXPECT_EQ(c.codigo, 0);
        EXPECT_TRUE(c.nome.vazio());
    }
}

TEST(Sistema, DataAtualGuardaOAnoComDoisDigitos) {
    struct Caso {
        plataforma::Data hoje;
        DataSistema esperada;
    };
    const Caso casos[] = {
        {{15, 3, 1995}, {15, 3, 95}},
        {{31, 12, 1999}, {31, 12, 99}},
        {{1, 1, 2000}, {1, 1, 0}},
        {{23, 12, 2026}, {23, 12, 26}},
    };
    for (const Caso& c : casos) {
        plataforma::PlataformaMemoria p;
        p.definirData(c.hoje);
        auto s = std::make_unique<Sistema>(p);
        obterDataAtual(*s);
        EXPECT_EQ(s->dataAtual.dia, c.esperada.dia);
        EXPECT_EQ(s->dataAtual.mes, c.esperada.mes);
        EXPECT_EQ(s->dataAtual.ano, c.esperada.ano) << c.hoje.ano;
    }
}

TEST(Sistema, DatasValidas) {
    // Every two-digit year is a year: today's date is valid in any century, and the byte is
    // kept as it is. Day and month keep their ranges.
    struct Caso {
        std::uint8_t b;
        bool dia, mes, ano;
    };
    const Caso casos[] = {
        {0, false, false, true},  {1, true, true, true},      {12, true, true, true},
        {13, true, false, true},  {24, true, false, true},    {31, true, false, true},
        {32, false, false, true}, {89, false, false, true},   {90, false, false, true},
        {99, false, false, true}, {100, false, false, false}, {255, false, false, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(diaValido(c.b), c.dia) << int(c.b);
        EXPECT_EQ(mesValido(c.b), c.mes) << int(c.b);
        EXPECT_EQ(anoValido(c.b), c.ano) << int(c.b);
    }
}

} // namespace
} // namespace korventa
