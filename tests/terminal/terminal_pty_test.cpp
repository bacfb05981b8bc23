// The terminal platform on a pseudo-terminal: what reaches the terminal, keys through the
// descriptor, the notice for a small terminal, and the terminal put back on each way out.
// The program driven is auxiliar_terminal.cpp; it rings the bell after each change, so the
// output of a change is what comes before the next bell.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vector>

namespace {

class Pty {
public:
    int mestre = -1;
    int escravo = -1;
    pid_t pid = -1;
    int relato = -1;
    std::string saida;   // read from the terminal, not yet taken
    std::string relatos; // lines from the program, not yet taken
    termios antes{};

    ~Pty() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        for (int fd : {mestre, escravo, relato}) {
            if (fd >= 0) ::close(fd);
        }
    }

    bool iniciar(int colunas, int linhas, const char* argumento = nullptr) {
        winsize w{};
        w.ws_col = static_cast<unsigned short>(colunas);
        w.ws_row = static_cast<unsigned short>(linhas);
        if (::openpty(&mestre, &escravo, nullptr, nullptr, &w) != 0) return false;
        ::tcgetattr(escravo, &antes);
        int p[2];
        if (::pipe(p) != 0) return false;
        pid = ::fork();
        if (pid == 0) {
            ::close(mestre);
            ::close(p[0]);
            ::dup2(p[1], 3);
            if (p[1] != 3) ::close(p[1]);
            ::login_tty(::dup(escravo));
            ::setenv("TERM", "xterm-256color", 1);
            ::execl(AUXILIAR_TERMINAL, AUXILIAR_TERMINAL, argumento, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(p[1]);
        relato = p[0];
        return pid > 0;
    }

    // Reads from both until `pronto` holds; false after 10 s without it (a hung program,
    // not a measure of speed).
    template <class F> bool lerAte(F pronto) {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < limite) {
            if (pronto()) return true;
            pollfd fds[2] = {{mestre, POLLIN, 0}, {relato, POLLIN, 0}};
            if (::poll(fds, 2, 10) < 0 && errno != EINTR) return false;
            char b[4096];
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(mestre, b, sizeof b);
                if (n > 0) saida.append(b, static_cast<std::size_t>(n));
            }
            if (fds[1].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::read(relato, b, sizeof b);
                if (n > 0) {
                    relatos.append(b, static_cast<std::size_t>(n));
                } else {
                    ::close(relato); // the program has ended
                    relato = -1;
                }
            }
        }
        return pronto();
    }

    // The output up to the next bell, without it.
    std::string ateSino() {
        if (!lerAte([&] { return saida.find('\a') != std::string::npos; })) return "<no bell>";
        const std::size_t i = saida.find('\a');
        std::string r = saida.substr(0, i);
        saida.erase(0, i + 1);
        return r;
    }

    // The next key the program reports.
    std::string tecla() {
        if (!lerAte([&] { return relatos.find('\n') != std::string::npos; })) return "<none>";
        const std::size_t i = relatos.find('\n');
        std::string r = relatos.substr(0, i);
        relatos.erase(0, i + 1);
        return r;
    }

    void digitar(std::string_view bytes) {
        [[maybe_unused]] const ssize_t n = ::write(mestre, bytes.data(), bytes.size());
    }

    // Waits until the program has read everything typed; false after 10 s.
    bool teclasLidas() {
        return lerAte([&] {
            int n = 0;
            return ::ioctl(escravo, FIONREAD, &n) == 0 && n == 0;
        });
    }

    void redimensionar(int colunas, int linhas) {
        winsize w{};
        w.ws_col = static_cast<unsigned short>(colunas);
        w.ws_row = static_cast<unsigned short>(linhas);
        ::ioctl(mestre, TIOCSWINSZ, &w); // the program gets SIGWINCH
    }

    // Waits for the program to end, reading what it still writes.
    int status() {
        int st = 0;
        lerAte([&] { return ::waitpid(pid, &st, WNOHANG) == pid; });
        pid = -1;
        // What is left in the terminal: read until it is quiet.
        for (;;) {
            pollfd p{mestre, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) break;
            char b[4096];
            const ssize_t n = ::read(mestre, b, sizeof b);
            if (n <= 0) break;
            saida.append(b, static_cast<std::size_t>(n));
        }
        return st;
    }

    void verificarRestaurado() {
        termios depois{};
        ASSERT_EQ(::tcgetattr(escravo, &depois), 0);
        EXPECT_EQ(depois.c_lflag, antes.c_lflag);
        EXPECT_EQ(depois.c_iflag, antes.c_iflag);
        EXPECT_EQ(depois.c_oflag, antes.c_oflag);
        EXPECT_EQ(depois.c_cflag, antes.c_cflag);
        const std::size_t fim = saida.rfind("\x1B[?1049l");
        EXPECT_NE(fim, std::string::npos) << "the alternate screen was not left";
        EXPECT_NE(saida.rfind("\x1B[?25h"), std::string::npos) << "the cursor was not shown";
    }
};

std::string extendida(int codigo) {
    return std::to_string(0x100 | codigo);
}

TEST(TerminalPty, PinturaCompletaUmaCelulaEFimNormal) {
    Pty t;
    ASSERT_TRUE(t.iniciar(80, 25));
    const std::string inicio = t.ateSino();
    const std::string preparo = "\x1B[?1049h\x1B[?7l\x1B[?25l";
    ASSERT_EQ(inicio.substr(0, preparo.size()), preparo);
    const std::string pintura = inicio.substr(preparo.size());
    ::testing::Test::RecordProperty("bytes_pintura_completa_pty", static_cast<int>(pintura.size()));
    EXPECT_NE(pintura.find("K O R V E N T A"), std::string::npos);

    t.digitar("c");
    EXPECT_EQ(t.tecla(), "99");
    // One cell in the colours of the last one sent: its position and its glyph, nothing else.
    const std::string uma = t.ateSino();
    ::testing::Test::RecordProperty("bytes_uma_celula_pty", static_cast<int>(uma.size()));
    EXPECT_EQ(uma, "\x1B[12;40HX");

    t.digitar("c"); // the same cell again: nothing to send
    EXPECT_EQ(t.tecla(), "99");
    EXPECT_EQ(t.ateSino(), "");

    t.digitar("q");
    EXPECT_EQ(t.tecla(), "113");
    const int st = t.status();
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
    t.verificarRestaurado();
}

TEST(TerminalPty, TeclasPeloTerminal) {
    Pty t;
    ASSERT_TRUE(t.iniciar(80, 25));
    t.ateSino();
    struct Caso {
        std::string_view bytes;
        std::string codigo;
    };
    const Caso casos[] = {
        {"\x1B[5;5~", extendida(132)},
        {"\x1BOP", extendida(187)},
        {"\x1B[[A", extendida(187)},
        {"\x1B[1~", extendida(199)},
        {"\x1B[11^", extendida(222)},
        {"\x1B[Z", extendida(143)},
        {"\x7F", "8"},
        {"\r", "13"},
        {"\xC3\xA9", "130"},
        {"\x03", "3"},
        {"\x1B", "27"}, // alone: after the time-out
    };
    for (const Caso& c : casos) {
        t.digitar(c.bytes);
        EXPECT_EQ(t.tecla(), c.codigo);
        t.ateSino();
    }
    t.digitar("\x1B[99~q"); // an unknown sequence leaves nothing behind
    EXPECT_EQ(t.tecla(), "113");
    const int st = t.status();
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
}

TEST(TerminalPty, ErroDeExecucaoRestauraEAvisa) {
    Pty t;
    ASSERT_TRUE(t.iniciar(80, 25));
    t.ateSino();
    t.digitar("e");
    EXPECT_EQ(t.tecla(), "101");
    const int st = t.status();
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 101);
    t.verificarRestaurado();
    const std::size_t fim = t.saida.rfind("\x1B[?1049l");
    const std::size_t aviso = t.saida.find("Runtime error 101");
    ASSERT_NE(aviso, std::string::npos);
    EXPECT_GT(aviso, fim) << "the report must come after the terminal is put back";
}

TEST(TerminalPty, SinaisRestauramOTerminal) {
    for (int sinal : {SIGTERM, SIGHUP, SIGINT}) {
        Pty t;
        ASSERT_TRUE(t.iniciar(80, 25));
        t.ateSino();
        ::kill(t.pid, sinal);
        const int st = t.status();
        ASSERT_TRUE(WIFSIGNALED(st)) << sinal << " status " << st;
        EXPECT_EQ(WTERMSIG(st), sinal);
        t.verificarRestaurado();
    }
}

TEST(TerminalPty, SinalDuranteUmaGravacaoApagaOTemporario) {
    char modelo[] = "/tmp/korventa-pty.XXXXXX";
    const std::string pasta = ::mkdtemp(modelo);
    const std::string salvo = pasta + "/SALVO.TXT";
    for (int sinal : {SIGTERM, SIGHUP}) {
        { std::ofstream(salvo) << "velho"; }
        const std::string antes = std::filesystem::current_path();
        std::filesystem::current_path(pasta);
        Pty t;
        const bool iniciado = t.iniciar(80, 25);
        std::filesystem::current_path(antes);
        ASSERT_TRUE(iniciado);
        t.ateSino();
        t.digitar("g");
        EXPECT_EQ(t.tecla(), "103");
        t.ateSino();
        std::vector<std::string> durante;
        for (const auto& e : std::filesystem::directory_iterator(pasta))
            durante.push_back(e.path().filename());
        EXPECT_EQ(durante.size(), 2u) << "the save's temporary beside the old file";
        ::kill(t.pid, sinal);
        const int st = t.status();
        ASSERT_TRUE(WIFSIGNALED(st)) << sinal << " status " << st;
        t.verificarRestaurado();
        std::vector<std::string> depois;
        for (const auto& e : std::filesystem::directory_iterator(pasta))
            depois.push_back(e.path().filename());
        EXPECT_EQ(depois, std::vector<std::string>{"SALVO.TXT"}) << sinal;
        std::ifstream f(salvo);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "velho");
    }
    std::filesystem::remove_all(pasta);
}

TEST(TerminalPty, SuspensaoQueNaoParaRetomaOTerminal) {
    // The program is a session of its own here, so SIGTSTP does not stop it: it must keep
    // the terminal, not go on in a terminal it has given back.
    Pty t;
    ASSERT_TRUE(t.iniciar(80, 25));
    t.ateSino();
    ::kill(t.pid, SIGTSTP);
    ASSERT_TRUE(t.lerAte([&] { return t.saida.find("K O R V E N T A") != std::string::npos; }))
        << "painted again";
    termios agora{};
    ASSERT_EQ(::tcgetattr(t.escravo, &agora), 0);
    EXPECT_EQ(agora.c_lflag & (ICANON | ECHO | ISIG), 0u);
    t.digitar("x");
    EXPECT_EQ(t.tecla(), "120");
    t.digitar("q");
    EXPECT_EQ(t.tecla(), "113");
    t.status();
    t.verificarRestaurado();
}

// While the notice hides the display, keys are taken and dropped: nothing acts blind.
TEST(TerminalPty, TerminalPequenoAvisaDescartaTeclasEDepoisRepinta) {
    Pty t;
    ASSERT_TRUE(t.iniciar(70, 20));
    const std::string inicio = t.ateSino();
    EXPECT_NE(inicio.find("TERMINAL PEQUENO: AUMENTE PARA 80 x 25 (ATUAL 70 x 20)"),
              std::string::npos);
    EXPECT_EQ(inicio.find("K O R V E N T A"), std::string::npos);

    t.digitar("c\x1B[5;5~"); // a key and an extended key, both while the notice is up
    ASSERT_TRUE(t.teclasLidas());
    t.redimensionar(100, 30); // the display is painted whole
    ASSERT_TRUE(t.lerAte([&] { return t.saida.find("K O R V E N T A") != std::string::npos; }));
    EXPECT_NE(t.saida.find("\x1B[2J"), std::string::npos);
    t.digitar("x");
    EXPECT_EQ(t.tecla(), "120") << "the keys typed under the notice must not arrive";
    EXPECT_EQ(t.saida.find("mX"), std::string::npos) << "the 'c' was acted on";
    t.digitar("q");
    EXPECT_EQ(t.tecla(), "113");
    t.status();
}

// 24 rows show rows 1 to 24 while row 25 is blank, without ever addressing row 25; once
// something is written there the notice asks for 25 rows, until the terminal has them.
TEST(TerminalPty, VinteEQuatroLinhasBastamComALinha25Vazia) {
    Pty t;
    ASSERT_TRUE(t.iniciar(80, 24, "linha25-vazia"));
    const std::string inicio = t.ateSino();
    EXPECT_NE(inicio.find("K O R V E N T A"), std::string::npos);
    EXPECT_EQ(inicio.find("TERMINAL PEQUENO"), std::string::npos);
    EXPECT_EQ(inicio.find("\x1B[25"), std::string::npos) << "row 25 addressed";

    t.digitar("c");
    EXPECT_EQ(t.tecla(), "99");
    const std::string uma = t.ateSino();
    EXPECT_EQ(uma.substr(0, 8), "\x1B[12;40H");
    EXPECT_EQ(uma.back(), 'X');

    t.digitar("r"); // row 25 filled: the notice
    EXPECT_EQ(t.tecla(), "114");
    EXPECT_NE(t.ateSino().find("TERMINAL PEQUENO: AUMENTE PARA 80 x 25 (ATUAL 80 x 24)"),
              std::string::npos);

    t.redimensionar(80, 25);
    ASSERT_TRUE(t.lerAte([&] { return t.saida.find("\x1B[25") != std::string::npos; }))
        << "row 25 once the terminal has it";
    ASSERT_TRUE(t.lerAte([&] { return t.saida.find("K O R V E N T A") != std::string::npos; }));
    t.digitar("q");
    EXPECT_EQ(t.tecla(), "113");
    t.status();
}

} // namespace
