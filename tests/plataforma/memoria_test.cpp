// The headless platform's timeline: keys, the virtual clock, snapshots, the printer
// schedule, injections and the end of a run.
#include "plataforma/memoria/memoria.hpp"

#include "nucleo/fim.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korventa::plataforma {
namespace {

// Reads one key the way the system does: a 0 byte announces a scan code.
int lerTecla(PlataformaMemoria& p) {
    while (!p.teclaDisponivel()) p.aguardarTecla();
    int c = p.lerByteTeclado();
    if (c == 0) c = p.lerByteTeclado() | 0x80;
    return c;
}

// Writes a marker in the top-left cell, so that a snapshot tells when it was taken.
void marcar(PlataformaMemoria& p, char c) {
    p.escreverCelula(1, 1, Celula{static_cast<std::uint8_t>(c), 0x07});
}

// The first character of each display snapshot, in order.
std::string marcasDasFotos(const std::string& fotos) {
    std::string marcas;
    for (std::size_t i = 0; i < fotos.size();) {
        marcas += fotos[i];
        const std::size_t fim = fotos.find("\n--\n", i);
        if (fim == std::string::npos) break;
        i = fim + 4;
    }
    return marcas;
}

TEST(Memoria, ComecaComOEstadoDescrito) {
    PlataformaMemoria p;
    EXPECT_EQ(p.agora(), 0u);
    const Data d = p.hoje();
    EXPECT_EQ(d.dia, 15);
    EXPECT_EQ(d.mes, 3);
    EXPECT_EQ(d.ano, 1995);
    EXPECT_EQ(p.lerCelula(80, 25), (Celula{' ', 0x07}));
    EXPECT_EQ(p.textoLinha(1), std::string(80, ' '));
    EXPECT_EQ(p.statusImpressora(), impressoraSelecionada);
    EXPECT_FALSE(p.teclaDisponivel());
    EXPECT_FALSE(p.imagemVisivel());
}

TEST(Memoria, TeclasAntecipadasChegamEmOrdemEEstendidasComZero) {
    PlataformaMemoria p;
    p.teclar({13, 200, 132});
    p.digitar("\x80"
              "a");
    EXPECT_EQ(p.teclasPendentes(), 5u);
    // Ordinary keys are one byte; an extended key is 0 and its scan code.
    const std::vector<int> bytes{13, 0, 0x48, 0, 0x04, 0x80, 'a'};
    for (int b : bytes) {
        ASSERT_TRUE(p.teclaDisponivel());
        EXPECT_EQ(p.lerByteTeclado(), b);
    }
    EXPECT_EQ(p.teclasPendentes(), 0u);
    EXPECT_FALSE(p.teclaDisponivel());
    EXPECT_EQ(p.agora(), 0u);
}

TEST(Memoria, TesteDeTeclaNaoAvancaORelogio) {
    PlataformaMemoria p;
    p.teclar(27, 500);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(p.teclaDisponivel());
    EXPECT_EQ(p.agora(), 0u);
    p.esperar(499);
    EXPECT_FALSE(p.teclaDisponivel());
    p.esperar(1);
    EXPECT_TRUE(p.teclaDisponivel());
    EXPECT_EQ(p.relogio(), 500u);
}

TEST(Memoria, EsperaPorTeclaSaltaOARelogioAteAProxima) {
    PlataformaMemoria p;
    p.teclar(65, 300);
    p.teclar(66, 100); // given later, due earlier: comes first
    p.teclar(67, 100); // same time: in the order given
    EXPECT_EQ(lerTecla(p), 66);
    EXPECT_EQ(p.agora(), 100u);
    EXPECT_EQ(lerTecla(p), 67);
    EXPECT_EQ(p.agora(), 100u);
    EXPECT_EQ(lerTecla(p), 65);
    EXPECT_EQ(p.agora(), 300u);
}

TEST(Memoria, FotosNaEsperaNoBloqueioEAposAsTeclasDoMesmoInstante) {
    PlataformaMemoria p;
    p.agendarFoto(0, false);    // due at start: taken at the first wait or block
    p.agendarFoto(700, false);  // in the middle of the program's wait
    p.agendarFoto(2000, false); // due at the same time as a key: after the key is handled
    p.agendarFoto(2500, false); // while blocked for the key at 3000
    p.teclar('k', 2000);
    p.teclar(27, 3000);
    const int codigo = executarRoteiro(p, [&] {
        marcar(p, 'a');
        p.esperar(1500); // 0..1500: snapshots at 0 and 700 show 'a'
        marcar(p, 'b');
        for (;;) {
            const int t = lerTecla(p);
            if (t == 27) terminarPrograma(3);
            marcar(p, static_cast<char>(t));
        }
    });
    EXPECT_EQ(codigo, 3);
    EXPECT_EQ(marcasDasFotos(p.fotos()), "aakk");
    EXPECT_EQ(p.agora(), 3000u);
}

TEST(Memoria, RoteiroEsgotadoTomaAsFotosRestantesEResponde124) {
    PlataformaMemoria p;
    p.teclar('x', 100);
    p.agendarFoto(50, false);
    p.agendarFoto(5000, false);
    p.agendarFoto(9000, true);
    p.agendarImpressora(6000, false); // on the way to the last snapshot
    const int codigo = executarRoteiro(p, [&] {
        marcar(p, 'i');
        for (;;) marcar(p, static_cast<char>(lerTecla(p)));
    });
    EXPECT_EQ(codigo, codigoRoteiroEsgotado);
    EXPECT_TRUE(p.fimExecucao().roteiroEsgotado);
    EXPECT_EQ(p.agora(), 9000u);
    EXPECT_EQ(p.statusImpressora(), statusImpressoraParada);
    EXPECT_EQ(marcasDasFotos(p.fotos()), "ixx");
    // The last one carries the attributes too: 25 + 25 lines and "--".
    const std::size_t ultima = p.fotos().rfind("--\n", p.fotos().size() - 4);
    const std::string foto = p.fotos().substr(ultima + 3);
    EXPECT_EQ(std::count(foto.begin(), foto.end(), '\n'), 51);
    std::string linhaEmBranco;
    for (int i = 0; i < 80; ++i) linhaEmBranco += "07";
    EXPECT_NE(foto.find(linhaEmBranco), std::string::npos);
}

TEST(Memoria, FimDoProgramaTomaAsFotosJaDevidasENaoAsFuturas) {
    PlataformaMemoria p;
    p.teclar(27, 0);
    p.agendarFoto(0, false);
    p.agendarFoto(10, false);
    const int codigo = executarRoteiro(p, [&] {
        lerTecla(p);
        marcar(p, 'z');
        erroExecucao(101);
    });
    EXPECT_EQ(codigo, 101);
    EXPECT_TRUE(p.fimExecucao().erroExecucao);
    EXPECT_EQ(marcasDasFotos(p.fotos()), "z");
}

TEST(Memoria, ProgramaQueRetornaResponde0) {
    PlataformaMemoria p;
    EXPECT_EQ(executarRoteiro(p, [] {}), 0);
    // Two runs in a row over fresh platforms each end through their own platform.
    PlataformaMemoria q;
    EXPECT_EQ(executarRoteiro(q, [] { terminarPrograma(7); }), 7);
}

TEST(Memoria, TelaComoTextoEAtributos) {
    PlataformaMemoria p;
    const Celula linha[] = {{0xC9, 0x1F}, {0xCD, 0x1F}, {0x00, 0xAF}, {0x80, 0x2F}};
    p.escreverCelulas(78, 2, linha); // the last cell falls off the display
    EXPECT_EQ(p.textoLinha(2), std::string(77, ' ') + "╔═ ");
    const std::string attr = p.atributosTela();
    const std::string segunda = attr.substr(161, 160);
    EXPECT_EQ(segunda.substr(154), "1F1FAF");
    EXPECT_EQ(p.lerCelula(81, 2), Celula{});
    EXPECT_EQ(p.lerCelula(0, 2), Celula{});
    // Outside the display: ignored, no crash.
    p.escreverCelula(1, 26, Celula{'x', 7});
    p.escreverCelula(0, 1, Celula{'x', 7});
    EXPECT_EQ(p.textoLinha(1), std::string(80, ' '));
}

TEST(Memoria, ImpressoraSegueOCronograma) {
    PlataformaMemoria p;
    p.agendarImpressora(1000, false);
    p.agendarImpressora(3000, true);
    const std::uint8_t bytes[] = {0x1B, 'A', 4};
    EXPECT_EQ(p.escreverImpressora(bytes), 0);
    p.esperar(1000);
    // Offline: not selected, so the ready test (selected, paper in) fails; writes refused.
    EXPECT_EQ(p.statusImpressora() & impressoraSelecionada, 0);
    EXPECT_EQ(p.escreverImpressora(bytes), erro::escrita);
    p.esperar(2000);
    EXPECT_EQ(p.statusImpressora(), impressoraSelecionada);
    EXPECT_EQ(p.escreverImpressora(bytes), 0);
    EXPECT_EQ(p.bytesImpressora(), (std::vector<std::uint8_t>{0x1B, 'A', 4, 0x1B, 'A', 4}));
}

// A write failure injected into LPT1 refuses the printer's writes, once or from then on,
// as it does a file's; a write it refuses takes no byte.
TEST(Memoria, FalhaDeEscritaNaImpressora) {
    const std::uint8_t bytes[] = {'A', 'B'};
    PlataformaMemoria uma;
    uma.falharEscrita("lpt1", 0, 1);
    EXPECT_EQ(uma.escreverImpressora(bytes), erro::escrita);
    EXPECT_EQ(uma.escreverImpressora(bytes), 0);
    EXPECT_EQ(uma.bytesImpressora(), (std::vector<std::uint8_t>{'A', 'B'}));

    PlataformaMemoria sempre;
    sempre.falharEscrita("LPT1", 500);
    EXPECT_EQ(sempre.escreverImpressora(bytes), 0);
    sempre.esperar(500);
    EXPECT_EQ(sempre.escreverImpressora(bytes), erro::escrita);
    EXPECT_EQ(sempre.escreverImpressora(bytes), erro::escrita);
    EXPECT_EQ(sempre.bytesImpressora().size(), 2u);
    // A file of another name is not the printer.
    PlataformaMemoria outro;
    outro.falharEscrita("LPT2");
    EXPECT_EQ(outro.escreverImpressora(bytes), 0);
}

// At a printer's speed the bytes take virtual time as they go out: what falls due in the
// meantime happens mid-write. The printer going off line there takes the bytes sent before
// and refuses the write; a snapshot due meanwhile shows the display of the job.
TEST(Memoria, ImpressoraLevaTempoPorByte) {
    std::vector<std::uint8_t> pagina(3000, 'x');
    PlataformaMemoria semTempo;
    EXPECT_EQ(semTempo.escreverImpressora(pagina), 0);
    EXPECT_EQ(semTempo.agora(), 0u); // no speed set: no time, as the scripts always had

    PlataformaMemoria p;
    p.definirVelocidadeImpressora(1000); // bytes a second
    EXPECT_EQ(p.escreverImpressora(pagina), 0);
    EXPECT_EQ(p.agora(), 3000u);
    // A third of a millisecond a byte at 3000 a second: the fractions add up.
    p.definirVelocidadeImpressora(3000);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.escreverImpressora({pagina.data(), 1}), 0);
    EXPECT_EQ(p.agora(), 3001u);

    PlataformaMemoria q;
    q.definirVelocidadeImpressora(1000);
    q.agendarImpressora(1500, false);
    q.agendarFoto(700, false);
    EXPECT_EQ(q.escreverImpressora(pagina), erro::escrita);
    EXPECT_EQ(q.bytesImpressora().size(), 1499u); // the 1500th was still going out
    EXPECT_EQ(q.agora(), 1500u);
    EXPECT_NE(q.fotos().find("--"), std::string::npos); // taken while the job went out

    // A speed changed while a write goes out applies from there on; 0 takes the rest at
    // once.
    PlataformaMemoria r;
    r.definirVelocidadeImpressora(1000);
    r.definirVelocidadeImpressora(0, 500);
    EXPECT_EQ(r.escreverImpressora(pagina), 0);
    EXPECT_EQ(r.bytesImpressora().size(), pagina.size());
    EXPECT_EQ(r.agora(), 500u);
}

TEST(Memoria, MemoriaEEspacoInjetadosNaSuaHora) {
    PlataformaMemoria p;
    const std::uint64_t real = p.espacoLivre("");
    EXPECT_GT(p.maiorBlocoLivre(), 65520u);
    p.definirEspacoLivre(100, 500);
    p.definirMemoriaLivre(2000, 500);
    // Not yet: the disk's own free space, which other tests writing meanwhile may move by
    // a few blocks.
    const std::uint64_t antes = p.espacoLivre("");
    EXPECT_NE(antes, 100u);
    EXPECT_LT(antes > real ? antes - real : real - antes, std::uint64_t{1} << 26);
    p.esperar(500);
    EXPECT_EQ(p.espacoLivre(""), 100u);
    EXPECT_EQ(p.espacoLivre("C:\\OUTRO\\"), 100u);
    EXPECT_EQ(p.maiorBlocoLivre(), 2000u);
}

TEST(Memoria, ImagemEmBlocosDe8Por8) {
    PlataformaMemoria p;
    std::vector<std::uint8_t> pixels(Imagem::altura * Imagem::bytesLinha, 0);
    pixels[0] = 0x80;             // pixel (0, 0): cell (1, 1)
    pixels[7 * 80 + 79] = 0x01;   // pixel (639, 7): cell (80, 1)
    pixels[199 * 80 + 40] = 0x10; // pixel (323, 199): cell (41, 25)
    p.escreverCelula(1, 1, Celula{'T', 7});
    ASSERT_TRUE(p.mostrarImagem(Imagem{pixels}));
    p.agendarFoto(0, true);
    p.esperar(0);
    p.modoTexto();
    p.agendarFoto(0, false);
    p.esperar(0);
    const std::string& f = p.fotos();
    const std::string linha1 = "█" + std::string(78, ' ') + "█\n";
    ASSERT_EQ(f.substr(0, linha1.size()), linha1);
    const std::string linha25 = std::string(40, ' ') + "█" + std::string(39, ' ') + "\n--\n";
    const std::size_t fimImagem = f.find("\n--\n") + 4;
    EXPECT_EQ(f.substr(fimImagem - linha25.size(), linha25.size()), linha25);
    // Back in text mode the display shows again, as it was.
    EXPECT_EQ(f.substr(fimImagem, 1), "T");
}

class MemoriaArquivos : public ::testing::Test {
protected:
    std::filesystem::path anterior = std::filesystem::current_path();
    std::filesystem::path pasta;
    void SetUp() override {
        char modelo[] = "/tmp/korventa-memoria.XXXXXX";
        pasta = ::mkdtemp(modelo);
        std::filesystem::current_path(pasta);
        std::ofstream("korventa.car", std::ios::binary) << "antigo";
    }
    void TearDown() override {
        std::filesystem::current_path(anterior);
        std::filesystem::remove_all(pasta);
    }
    static std::string conteudo(const char* nome) {
        std::ifstream f(nome, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
};

TEST_F(MemoriaArquivos, FalhasArmadasNaSuaHoraPeloNomeBaseSemCaixa) {
    PlataformaMemoria p;
    p.falharAbertura("Korventa.Car", 100);
    p.falharCriacao("korventa.car", 200);
    Arquivo a = semArquivo;
    ASSERT_EQ(p.abrirArquivo("KORVENTA.CAR", ModoArquivo::leitura, a), 0);
    EXPECT_EQ(p.fecharArquivo(a), 0);
    p.esperar(100);
    EXPECT_EQ(p.abrirArquivo("C:\\KORVENTA.CAR", ModoArquivo::leitura, a), erro::acessoNegado);
    EXPECT_EQ(a, semArquivo);
    EXPECT_EQ(p.abrirArquivo("./korventa.car", ModoArquivo::leituraEscrita, a), erro::acessoNegado);
    // Creation is armed separately.
    ASSERT_EQ(p.abrirArquivo("KORVENTA.CAR", ModoArquivo::gravacao, a), 0);
    p.descartarArquivo(a);
    p.esperar(100);
    EXPECT_EQ(p.abrirArquivo("KORVENTA.CAR", ModoArquivo::gravacao, a), erro::acessoNegado);
    // Other names are untouched.
    EXPECT_EQ(p.abrirArquivo("KORVENTA.CNF", ModoArquivo::gravacao, a), 0);
    EXPECT_EQ(p.fecharArquivo(a), 0);
    EXPECT_EQ(conteudo("korventa.car"), "antigo");
}

TEST_F(MemoriaArquivos, EscritaQueFalhaNuncaSubstituiOArquivoAntigo) {
    PlataformaMemoria p;
    p.falharEscrita("KORVENTA.CAR", 10);
    Arquivo a = semArquivo;
    ASSERT_EQ(p.abrirArquivo("KORVENTA.CAR", ModoArquivo::gravacao, a), 0);
    EXPECT_EQ(p.escreverArquivo(a, "novo", 4), 0); // not armed yet
    p.esperar(10);
    EXPECT_EQ(p.escreverArquivo(a, "novo", 4), erro::escrita);
    // Even a program that closes instead of discarding keeps the old version.
    EXPECT_EQ(p.fecharArquivo(a), erro::escrita);
    EXPECT_EQ(conteudo("korventa.car"), "antigo");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

// A failure may fire a given number of times and then leave the file alone, so that a
// retry after a failure can be played: the second save of the same file goes through.
TEST_F(MemoriaArquivos, FalhaQueDisparaUmNumeroDeVezes) {
    PlataformaMemoria p;
    p.falharEscrita("KORVENTA.CAR", 0, 1);
    p.falharAbertura("KORVENTA.CAR", 0, 2);
    p.falharCriacao("OUTRO.CAR", 0, 1);
    const std::uint8_t novo[] = {'n', 'o', 'v', 'o'};
    EXPECT_EQ(p.gravarArquivoInteiro("KORVENTA.CAR", novo), erro::escrita);
    EXPECT_EQ(conteudo("korventa.car"), "antigo");
    EXPECT_EQ(p.gravarArquivoInteiro("korventa.car", novo), 0);
    EXPECT_EQ(conteudo("korventa.car"), "novo");
    Arquivo a = semArquivo;
    EXPECT_EQ(p.abrirArquivo("KORVENTA.CAR", ModoArquivo::leitura, a), erro::acessoNegado);
    EXPECT_EQ(p.abrirArquivo("KORVENTA.CAR", ModoArquivo::leitura, a), erro::acessoNegado);
    ASSERT_EQ(p.abrirArquivo("KORVENTA.CAR", ModoArquivo::leitura, a), 0);
    EXPECT_EQ(p.fecharArquivo(a), 0);
    EXPECT_EQ(p.gravarArquivoInteiro("OUTRO.CAR", novo), erro::acessoNegado);
    EXPECT_EQ(p.gravarArquivoInteiro("OUTRO.CAR", novo), 0);
    // Without a count a failure stays armed for the rest of the run.
    p.falharEscrita("OUTRO.CAR");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.gravarArquivoInteiro("OUTRO.CAR", novo), erro::escrita);
}

TEST_F(MemoriaArquivos, DespejosDeArquivoEImpressora) {
    PlataformaMemoria p;
    std::string trinta3(33, '\x01');
    std::ofstream("DADOS.BIN", std::ios::binary) << trinta3;
    p.falharAbertura("DADOS.BIN"); // the observer is not the program: it still reads
    p.agendarDespejoArquivo(0, "dados.bin");
    p.agendarDespejoArquivo(0, "NADA.BIN");
    p.agendarDespejoImpressora(0);
    const std::uint8_t b[] = {0x0C, 0xFF};
    p.escreverImpressora(b);
    p.esperar(1);
    std::string linha32;
    for (int i = 0; i < 32; ++i) linha32 += i ? " 01" : "01";
    EXPECT_EQ(p.fotos(), "== dados.bin\n" + linha32 +
                             "\n01\n--\n"
                             "== NADA.BIN missing\n--\n"
                             "== LPT1\n0C FF\n--\n");
}

} // namespace
} // namespace korventa::plataforma
