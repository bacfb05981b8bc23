// LPT1 as a regular file, a character device, a FIFO and a name that cannot be printed to.
#include "plataforma/terminal/impressora_lpt.hpp"

#include "plataforma/plataforma.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korventa::plataforma {
namespace {

class ImpressoraLptTeste : public ::testing::Test {
protected:
    std::string dir;
    std::string lpt;
    void SetUp() override {
        char modelo[] = "/tmp/korventa-lpt-XXXXXX";
        ASSERT_NE(::mkdtemp(modelo), nullptr);
        dir = modelo;
        lpt = dir + "/LPT1";
    }
    void TearDown() override {
        ::unlink(lpt.c_str());
        ::rmdir(lpt.c_str());
        ::rmdir(dir.c_str());
    }
    std::string conteudo() const {
        std::ifstream f(lpt, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
};

const std::vector<std::uint8_t> bytesCrus = {0x1B, '@', 0x00, 0x0A, 0x0D, 0x0C, 0x1A, 0xFF, 0x80};

TEST_F(ImpressoraLptTeste, ArquivoCriadoQuandoFaltaEBytesCrus) {
    ImpressoraLpt p(lpt);
    EXPECT_EQ(p.status(), impressoraSelecionada); // ready before the file exists
    struct stat st {};
    EXPECT_NE(::lstat(lpt.c_str(), &st), 0) << "a status request creates nothing";
    EXPECT_EQ(p.escrever(bytesCrus), erro::nenhum);
    EXPECT_EQ(p.escrever(bytesCrus), erro::nenhum);
    const std::string esperado(bytesCrus.begin(), bytesCrus.end());
    EXPECT_EQ(conteudo(), esperado + esperado);
    EXPECT_EQ(p.status(), impressoraSelecionada);
}

TEST_F(ImpressoraLptTeste, ArquivoExistenteRecebeNoFim) {
    { std::ofstream(lpt, std::ios::binary) << "antes"; }
    {
        ImpressoraLpt p(lpt);
        EXPECT_EQ(p.escrever(std::vector<std::uint8_t>{'x', 'y'}), erro::nenhum);
    }
    ImpressoraLpt outra(lpt); // a second run keeps appending
    EXPECT_EQ(outra.escrever(std::vector<std::uint8_t>{'z'}), erro::nenhum);
    EXPECT_EQ(conteudo(), "antesxyz");
}

TEST_F(ImpressoraLptTeste, DispositivoSemStatusDePortaEstaPronto) {
    ASSERT_EQ(::symlink("/dev/null", lpt.c_str()), 0);
    ImpressoraLpt p(lpt);
    EXPECT_EQ(p.status(), impressoraSelecionada);
    EXPECT_EQ(p.escrever(bytesCrus), erro::nenhum);
}

TEST_F(ImpressoraLptTeste, DispositivoQueRecusaDaErroDeEscrita) {
    ASSERT_EQ(::symlink("/dev/full", lpt.c_str()), 0);
    ImpressoraLpt p(lpt);
    EXPECT_EQ(p.escrever(bytesCrus), erro::escrita);
    EXPECT_EQ(p.escrever(bytesCrus), erro::escrita); // opened again, refused again
}

TEST_F(ImpressoraLptTeste, LigacaoParaDispositivoAusente) {
    const std::string alvo = dir + "/lp-ausente";
    ASSERT_EQ(::symlink(alvo.c_str(), lpt.c_str()), 0);
    ImpressoraLpt p(lpt);
    EXPECT_EQ(p.status(), 0) << "not selected: the program waits, then reports it";
    EXPECT_EQ(p.escrever(bytesCrus), erro::acessoNegado);
    struct stat st {};
    EXPECT_NE(::stat(alvo.c_str(), &st), 0) << "no file is created in the device's place";
}

// A FIFO is ready while something reads it (the follower that passes the jobs on): not
// before, not after its reader has gone, and again once a reader is back; a write with no
// reader is an error, never the end of the program by SIGPIPE.
TEST_F(ImpressoraLptTeste, FifoProntoSoComLeitor) {
    ASSERT_EQ(::mkfifo(lpt.c_str(), 0600), 0);
    ImpressoraLpt p(lpt);
    EXPECT_EQ(p.status(), 0) << "no reader yet";
    EXPECT_EQ(p.escrever(bytesCrus), erro::acessoNegado);

    int leitor = ::open(lpt.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    EXPECT_EQ(p.status(), impressoraSelecionada);
    EXPECT_EQ(p.escrever(bytesCrus), erro::nenhum);
    std::vector<std::uint8_t> lido(64);
    ASSERT_EQ(::read(leitor, lido.data(), lido.size()), static_cast<ssize_t>(bytesCrus.size()));
    lido.resize(bytesCrus.size());
    EXPECT_EQ(lido, bytesCrus) << "raw, in order";

    ::close(leitor);
    EXPECT_EQ(p.status(), 0) << "the reader has gone";
    EXPECT_EQ(p.escrever(bytesCrus), erro::acessoNegado) << "opened again, and no reader";

    leitor = ::open(lpt.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    EXPECT_EQ(p.status(), impressoraSelecionada) << "a reader is back";
    ::close(leitor);
    EXPECT_EQ(p.escrever(bytesCrus), erro::escrita) << "the reader went away after the status";
}

TEST_F(ImpressoraLptTeste, DiretorioComONome) {
    ASSERT_EQ(::mkdir(lpt.c_str(), 0700), 0);
    ImpressoraLpt p(lpt);
    EXPECT_EQ(p.status(), 0);
    EXPECT_EQ(p.escrever(bytesCrus), erro::acessoNegado);
}

} // namespace
} // namespace korventa::plataforma
