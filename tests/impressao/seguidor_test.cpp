// The follower on a real FIFO: the jobs it hands on, cut at the form feed after which the
// stream goes quiet, and what it does with a name that is not a FIFO.
#include "impressao/seguidor.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace korventa::impressao {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int pausaMs = 500;

class SeguidorTeste : public ::testing::Test {
protected:
    fs::path dir;
    std::string fifo;
    std::mutex m;
    std::vector<std::string> trabalhos;
    std::ostringstream erros;
    int codigo = -1;
    std::thread t;

    void SetUp() override {
        char modelo[] = "/tmp/korventa-seguidor-XXXXXX";
        ASSERT_NE(::mkdtemp(modelo), nullptr);
        dir = modelo;
        fifo = (dir / "LPT1").string();
    }
    void TearDown() override {
        if (t.joinable()) parar();
        fs::remove_all(dir);
    }
    void iniciar() {
        t = std::thread([this] {
            OpcoesSeguidor o;
            o.pausaMs = pausaMs;
            codigo = seguirFifo(
                fifo, o,
                [this](std::string job) {
                    const std::lock_guard l(m);
                    trabalhos.push_back(std::move(job));
                },
                erros);
        });
        for (int i = 0; i < 200 && !fs::exists(fifo); ++i) std::this_thread::sleep_for(10ms);
    }
    // SIGTERM to the follower's thread, where it waits for it.
    void parar() {
        ::pthread_kill(t.native_handle(), SIGTERM);
        t.join();
    }
    std::vector<std::string> vistos() {
        const std::lock_guard l(m);
        return trabalhos;
    }
};

// The program's side: LPT1 opened for writing without waiting, as its printer code does.
int abrirComoPrograma(const std::string& fifo) {
    return ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_APPEND);
}

void escrever(int fd, const std::string& s) {
    ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

TEST_F(SeguidorTeste, TrabalhoTerminaNaPausaDepoisDoUltimoSaltoDePagina) {
    iniciar();
    ASSERT_TRUE(fs::is_fifo(fifo)) << "the follower makes the FIFO";
    const int fd = abrirComoPrograma(fifo);
    ASSERT_GE(fd, 0) << "the program's printer finds a reader";
    // Two pages of one report, written as the program writes a page at a time; the bytes
    // of the next job's first page come before the pause.
    escrever(fd, "pagina 1\f");
    std::this_thread::sleep_for(50ms);
    escrever(fd, "pagina 2\f");
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(vistos().empty()) << "no pause after the form feed yet";
    std::this_thread::sleep_for(std::chrono::milliseconds(pausaMs * 3));
    ASSERT_EQ(vistos(), std::vector<std::string>{"pagina 1\fpagina 2\f"});

    // A page without its form feed waits however long the pause, then goes with it.
    escrever(fd, "outro");
    std::this_thread::sleep_for(std::chrono::milliseconds(pausaMs * 3));
    EXPECT_EQ(vistos().size(), 1u);
    escrever(fd, " relatorio\fresto");
    std::this_thread::sleep_for(std::chrono::milliseconds(pausaMs * 3));
    EXPECT_EQ(vistos().back(), "outro relatorio\f");

    // The program ends, closing its end: no end of the stream, the next run is followed.
    ::close(fd);
    const int outro = abrirComoPrograma(fifo);
    ASSERT_GE(outro, 0);
    escrever(outro, " final\f");
    ::close(outro);
    parar(); // before the pause: what ended with a form feed is handed on all the same
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(vistos(), (std::vector<std::string>{"pagina 1\fpagina 2\f", "outro relatorio\f",
                                                  "resto final\f"}));
}

TEST_F(SeguidorTeste, NomeQueNaoEFifoERecusado) {
    { std::ofstream(fifo) << "um arquivo"; }
    OpcoesSeguidor o;
    EXPECT_EQ(seguirFifo(
                  fifo, o, [](std::string) {}, erros),
              4);
    EXPECT_NE(erros.str().find("nao e um FIFO"), std::string::npos) << erros.str();
    EXPECT_EQ(seguirFifo((dir / "nada" / "LPT1").string(), o, [](std::string) {}, erros), 4);
    EXPECT_NE(erros.str().find("nao foi possivel criar o FIFO"), std::string::npos) << erros.str();
}

} // namespace
} // namespace korventa::impressao
