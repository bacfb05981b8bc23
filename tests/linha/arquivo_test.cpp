// .LIN files on disk: writing, reading back, free space, listing, and files that are not
// what a line file should be.
#include "linha/arquivo_linha.hpp"
#include "linha/formato_linha.hpp"
#include "linha/verificacao_linha.hpp"
#include "linhas_teste.hpp"

#include "casos_nomeados.hpp"
#include "estado/sistema.hpp"
#include "nucleo/bytes.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace korventa {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class ArquivoLinha : public testing::Test {
protected:
    void SetUp() override {
        std::string modelo = (fs::temp_directory_path() / "korventa-linha.XXXXXX").string();
        ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
        dir_ = modelo;
        s.linha.diretorioLinha = TextoCurto<67>(dir_.string() + "/");
        s.linha.nomeLinha = TextoCurto<8>("MONT01");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void escrever(const std::string& nome, const Bytes& b) {
        std::ofstream f(dir_ / nome, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    Bytes ler(const std::string& nome) {
        std::ifstream f(dir_ / nome, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    void usar(teste::LinhaTeste& l) {
        s.linha.operacoes = l.linha->operacoes;
        s.linha.numOperacoes = l.linha->numOperacoes;
        s.linha.cabecalho = l.linha->cabecalho;
    }
    bool carregar() { return carregarLinha(s, s.linha.diretorioLinha.vista(), "MONT01"); }

    fs::path dir_;
    plataforma::PlataformaMemoria p;
    Sistema s{p};
};

TEST_F(ArquivoLinha, TresOperacoesEm268BytesLidasIguais) {
    teste::LinhaTeste l(3);
    l.lista(3, {1, 2});
    l.linha->cabecalho = {15, 3, 95, TextoCurto<25>("ENG. RUI")};
    usar(l);
    ASSERT_EQ(gravarLinha(s), ResultadoGravacao::gravado);
    const Bytes b = ler("MONT01.LIN");
    ASSERT_EQ(b.size(), 268u);
    EXPECT_EQ(b, imagemGravacao(s.linha));
    EXPECT_TRUE(std::all_of(b.begin() + 29, b.begin() + 67, [](std::uint8_t x) { return x == 0; }));
    EXPECT_EQ(b[67 + 51], 0); // operation 1: no predecessors
    EXPECT_EQ(b[3 * 67 + 51], 2);
    EXPECT_EQ(b[3 * 67 + 52], 1);

    plataforma::PlataformaMemoria p2;
    Sistema outro(p2);
    outro.resultadoDisponivel = true;
    ASSERT_TRUE(carregarLinha(outro, s.linha.diretorioLinha.vista(), "mont01"));
    EXPECT_EQ(outro.linha.numOperacoes, 3);
    EXPECT_EQ(imagemLinha(outro.linha.cabecalho, outro.linha.operacoes, 3), b);
    EXPECT_TRUE(outro.linhaDisponivel);
    EXPECT_FALSE(outro.resultadoDisponivel);
}

// A line of no operations is its header alone, read and written: 29 bytes, no filler.
TEST_F(ArquivoLinha, SoOCabecalhoEUmaLinhaSemOperacoes) {
    Bytes b(29, 0);
    b[0] = 1;
    b[1] = 2;
    b[2] = 93;
    b[3] = 3;
    b[4] = 'A';
    b[5] = 'N';
    b[6] = 'A';
    escrever("MONT01.LIN", b);
    s.linha.numOperacoes = 9;
    ASSERT_TRUE(carregar());
    EXPECT_EQ(s.linha.numOperacoes, 0);
    EXPECT_EQ(s.linha.cabecalho.ano, 93);
    EXPECT_TRUE(s.linhaDisponivel);
    EXPECT_EQ(imagemGravacao(s.linha), b);
    ASSERT_EQ(gravarLinha(s), ResultadoGravacao::gravado);
    EXPECT_EQ(ler("MONT01.LIN"), b);
}

TEST_F(ArquivoLinha, EspacoLivreTestadoAntesDeEscrever) {
    teste::LinhaTeste l(10);
    usar(l);
    escrever("MONT01.LIN", Bytes(29, 7));
    p.definirEspacoLivre(1400);
    EXPECT_FALSE(espacoSuficiente(s));
    EXPECT_EQ(gravarLinha(s), ResultadoGravacao::semEspaco);
    EXPECT_EQ(ler("MONT01.LIN"), Bytes(29, 7));
    p.definirEspacoLivre(1408, p.agora());
    EXPECT_TRUE(espacoSuficiente(s));
    EXPECT_EQ(gravarLinha(s), ResultadoGravacao::gravado);
    EXPECT_EQ(ler("MONT01.LIN").size(), 67u * 11);
}

TEST_F(ArquivoLinha, FalhasDeGravacaoDeixamOArquivoAntigo) {
    teste::LinhaTeste l(2);
    usar(l);
    escrever("MONT01.LIN", Bytes(29, 7));
    p.falharCriacao("MONT01.LIN");
    EXPECT_EQ(gravarLinha(s), ResultadoGravacao::naoGravado);
    EXPECT_EQ(ler("MONT01.LIN"), Bytes(29, 7));
    p.falharEscrita("MONT01.LIN");
    EXPECT_EQ(gravarLinha(s), ResultadoGravacao::naoGravado);
    EXPECT_EQ(ler("MONT01.LIN"), Bytes(29, 7));
    EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "MONT01.LIN");
}

// What is saved holds nothing the line does not say: stale bytes past a text's length or
// past the count of predecessors are written as zeros.
TEST_F(ArquivoLinha, GravaZerosOndeNadaSignifica) {
    teste::LinhaTeste l(1);
    l.op(1).descricao = TextoCurto<35>("DESCRICAO LONGA");
    l.op(1).descricao.atribuir("CURTA");
    l.op(1).precedencias[5] = 99;
    usar(l);
    const Bytes b = imagemGravacao(s.linha);
    EXPECT_EQ(b[67], 5);
    EXPECT_TRUE(
        std::all_of(b.begin() + 67 + 6, b.begin() + 67 + 36, [](auto x) { return x == 0; }));
    EXPECT_EQ(b[67 + 51 + 5], 0);
}

struct ArquivoRuim {
    const char* nome;
    std::function<Bytes()> bytes;
    bool lido;
    int operacoes;
    std::function<void(const LinhaMontagem&)> conferir;
};

using teste::PrintTo;

Bytes comOperacoes(int n) {
    teste::LinhaTeste l(std::min(n, maxOperacoes));
    Bytes b = imagemLinha(l.linha->cabecalho, l.linha->operacoes, std::min(n, maxOperacoes));
    while (static_cast<int>(b.size()) < 67 * (n + 1)) {
        b.insert(b.end(), b.end() - 67, b.end());
    }
    return b;
}

void sem(const LinhaMontagem&) {}

const ArquivoRuim ruins[] = {
    {"menor que o cabecalho", [] { return Bytes(28, 0x41); }, false, 0, sem},
    {"vazio", [] { return Bytes(); }, false, 0, sem},
    {"registro final incompleto",
     [] {
         Bytes b = comOperacoes(2);
         b.resize(b.size() - 1);
         return b;
     },
     true, 1, sem},
    {"cabecalho e filler incompletos", [] { return Bytes(40, 0); }, true, 0, sem},
    {"mais de 225 registros", [] { return comOperacoes(240); }, true, 225, sem},
    {"contagem de precedencias 200",
     [] {
         Bytes b = comOperacoes(1);
         b[67 + 51] = 200;
         return b;
     },
     true, 1, [](const LinhaMontagem& l) { EXPECT_EQ(l.operacoes[1].numPrecedencias, 15); }},
    {"precedencia zero",
     [] {
         Bytes b = comOperacoes(2);
         b[2 * 67 + 51] = 1;
         b[2 * 67 + 52] = 0;
         return b;
     },
     true, 2, sem},
    {"precedencia 250",
     [] {
         Bytes b = comOperacoes(2);
         b[2 * 67 + 51] = 2;
         b[2 * 67 + 52] = 1;
         b[2 * 67 + 53] = 250;
         return b;
     },
     true, 2, sem},
    {"comprimentos acima do espaco",
     [] {
         Bytes b = comOperacoes(1);
         b[3] = 200;      // usuario
         b[67] = 255;     // descricao
         b[67 + 38] = 40; // classe
         return b;
     },
     true, 1,
     [](const LinhaMontagem& l) {
         EXPECT_EQ(l.cabecalho.usuario.vista().size(), 25u);
         EXPECT_EQ(l.operacoes[1].descricao.vista().size(), 35u);
         EXPECT_EQ(l.operacoes[1].classe.vista().size(), 2u);
     }},
};

class ArquivoRuimTeste : public ArquivoLinha, public testing::WithParamInterface<ArquivoRuim> {};

// Every malformed file reads to a defined line (or none), and the verification then
// judges it without ever leaving the table.
TEST_P(ArquivoRuimTeste, LeituraDefinidaEVerificavel) {
    const ArquivoRuim& c = GetParam();
    escrever("MONT01.LIN", c.bytes());
    s.linha.numOperacoes = 5;
    EXPECT_EQ(carregar(), c.lido);
    EXPECT_EQ(s.linha.numOperacoes, c.operacoes);
    EXPECT_EQ(s.linhaDisponivel, c.lido);
    c.conferir(s.linha);
    auto v = std::make_unique<TabelaValidade>();
    preencherValidadeLida(*v, s.linha);
    const ResultadoVerificacao r = analisarLinha(s.linha, *v);
    EXPECT_LE(r.operacao, c.operacoes);
}

INSTANTIATE_TEST_SUITE_P(Casos, ArquivoRuimTeste, testing::ValuesIn(ruins));

TEST_F(ArquivoLinha, PrecedenciasInvalidasDoArquivoNaVerificacao) {
    Bytes b = comOperacoes(2);
    b[2 * 67 + 51] = 1;
    b[2 * 67 + 52] = 250;
    escrever("MONT01.LIN", b);
    ASSERT_TRUE(carregar());
    auto v = std::make_unique<TabelaValidade>();
    preencherValidadeLida(*v, s.linha);
    const ResultadoVerificacao r = analisarLinha(s.linha, *v);
    EXPECT_EQ(r.achado, Achado::itemInconsistente);
    EXPECT_EQ(r.operacao, 2);
    EXPECT_EQ(r.item, 8);
}

TEST_F(ArquivoLinha, ListaOrdenadaFiltradaE144) {
    for (int i = 150; i >= 1; --i) {
        std::string nome = "L000.LIN";
        nome[1] = static_cast<char>('0' + i / 100);
        nome[2] = static_cast<char>('0' + i / 10 % 10);
        nome[3] = static_cast<char>('0' + i % 10);
        escrever(nome, Bytes(29, 0));
    }
    escrever("b.lin", Bytes(29, 0));
    escrever("A.LIN", Bytes(29, 0));
    escrever("NOVENOMES.LIN", Bytes(29, 0)); // nine characters: not a DOS name
    escrever("NOTAS.TXT", Bytes(29, 0));
    fs::create_directory(dir_ / "PASTA.LIN");
    ListaArquivosLinha lista;
    listarLinhas(s, s.linha.diretorioLinha.vista(), lista);
    ASSERT_EQ(lista.quantidade, 144);
    EXPECT_EQ(lista.nomes[1].vista(), "A");
    EXPECT_EQ(lista.nomes[2].vista(), "b");
    EXPECT_EQ(lista.nomes[3].vista(), "L001");
    EXPECT_EQ(lista.nomes[144].vista(), "L142");
}

TEST(RemoverBrancos, EmQualquerLugar) {
    EXPECT_EQ(removerBrancos(" MO NT 01 "), "MONT01");
    EXPECT_EQ(removerBrancos("   "), "");
}

} // namespace
} // namespace korventa
