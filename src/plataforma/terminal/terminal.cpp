#include "plataforma/terminal/terminal.hpp"

#include "plataforma/terminal/imagem_braille.hpp"
#include "plataforma/terminal/restauracao.hpp"
#include "plataforma/terminal/teclas_terminfo.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korventa::plataforma {

namespace {

// Taking the terminal: the alternate screen, no wrap at the right margin (a cell in the
// last column must not move the cursor to the next row), no cursor until one is wanted.
constexpr std::string_view preparo = "\x1B[?1049h\x1B[?7l\x1B[?25l";
// Putting it back. CAN first ends a sequence that a signal may have cut in half; the
// alternate screen is cleared before it is left, which on a terminal without one (the
// Linux console) leaves a clean screen.
constexpr std::string_view desfazer = "\x18\x1B[0m\x1B[2J\x1B[H\x1B[?25h\x1B[?7h\x1B[?1049l";

// teclaDisponivel is called between balancing trials, thousands of times a second; it
// looks at the keyboard and sends the display at most this often.
constexpr std::uint64_t intervaloConsulta = 5;

} // namespace

std::unique_ptr<PlataformaTerminal> PlataformaTerminal::criar() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("korventa: a entrada e a saida padrao devem ser um terminal\n", stderr);
        return nullptr;
    }
    termios original{};
    if (::tcgetattr(STDIN_FILENO, &original) != 0) {
        std::fputs("korventa: o terminal nao pode ser configurado\n", stderr);
        return nullptr;
    }
    int aviso[2];
    if (::pipe2(aviso, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::fputs("korventa: sem recursos para o terminal\n", stderr);
        return nullptr;
    }
    std::unique_ptr<PlataformaTerminal> t(new PlataformaTerminal(aviso[0], aviso[1]));
    t->teclado_.definirSequenciasExtras(lerTeclasTerminfo());

    termios bruto = original;
    ::cfmakeraw(&bruto);
    bruto.c_cc[VMIN] = 1;
    bruto.c_cc[VTIME] = 0;
    restauracao::Terminal r;
    r.entrada = STDIN_FILENO;
    r.saida = STDOUT_FILENO;
    r.aviso = aviso[1];
    r.original = original;
    r.bruto = bruto;
    r.preparo = preparo;
    r.desfazer = desfazer;
    restauracao::tomar(r);
    t->verificarTamanho();
    return t;
}

PlataformaTerminal::PlataformaTerminal(int pipeLeitura, int pipeEscrita)
    : avisoLeitura_(pipeLeitura), avisoEscrita_(pipeEscrita),
      inicio_(std::chrono::steady_clock::now()) {}

PlataformaTerminal::~PlataformaTerminal() {
    restauracao::encerrar();
    ::close(avisoLeitura_);
    ::close(avisoEscrita_);
}

// ---- Display ------------------------------------------------------------------------------

void PlataformaTerminal::escreverCelulas(int coluna, int linha, std::span<const Celula> celulas) {
    tela_.escrever(coluna, linha, celulas);
}

Celula PlataformaTerminal::lerCelula(int coluna, int linha) const {
    return tela_.ler(coluna, linha);
}

void PlataformaTerminal::mostrarCursor(bool visivel) {
    tela_.mostrarCursor(visivel);
}

void PlataformaTerminal::posicionarCursor(int coluna, int linha) {
    tela_.posicionarCursor(coluna, linha);
}

void PlataformaTerminal::campainha() {
    atualizar();
    enviar("\a");
}

void PlataformaTerminal::enviar(std::string_view s) {
    while (!s.empty()) {
        const ssize_t n = ::write(saida_, s.data(), s.size());
        if (n > 0) {
            s.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{saida_, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else {
            return; // the terminal is gone; the keyboard side ends the program
        }
    }
}

void PlataformaTerminal::atualizar() {
    ajustarAviso();
    if (pequeno_) return;
    const std::uint64_t agora = relogio();
    if (!tela_.pendente(agora)) return;
    buffer_.clear();
    tela_.desenhar(buffer_, agora);
    enviar(buffer_);
}

void PlataformaTerminal::verificarTamanho() {
    winsize w{};
    tamanhoConhecido_ = ::ioctl(saida_, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0;
    colunasTerminal_ = w.ws_col;
    linhasTerminal_ = w.ws_row;
    // A resize may leave anything on the terminal: everything is sent again, the notice
    // too if it is still wanted.
    tela_.invalidar();
    avisoLinhas_ = 0;
    ajustarAviso();
}

void PlataformaTerminal::ajustarAviso() {
    // Every screen of the system leaves row 25 blank, so 24 rows show all of it; row 25 is
    // wanted only while it holds something (a window or a message placed there).
    const int necessarias = tela_.linhaVazia(linhasTela) ? linhasTela - 1 : linhasTela;
    const bool pequeno =
        tamanhoConhecido_ && (colunasTerminal_ < colunasTela || linhasTerminal_ < necessarias);
    if (pequeno) {
        if (avisoLinhas_ != necessarias) {
            buffer_.clear();
            escreverAvisoTamanho(buffer_, colunasTerminal_, linhasTerminal_, necessarias);
            enviar(buffer_);
            avisoLinhas_ = necessarias;
        }
        pequeno_ = true;
        return;
    }
    if (pequeno_) tela_.invalidar(); // the notice goes: the display is sent whole
    pequeno_ = false;
    avisoLinhas_ = 0;
    tela_.mostrarLinhas(tamanhoConhecido_ && linhasTerminal_ < linhasTela ? linhasTerminal_
                                                                          : linhasTela);
}

void PlataformaTerminal::descartarTeclasSeAviso() {
    // What is typed while the notice hides the display would act blind: it is taken and
    // dropped. The scan code of an extended key half read stays, for the program expects it.
    if (!pequeno_) return;
    while (teclado_.temTecla()) teclado_.retirar();
}

// ---- Keyboard -----------------------------------------------------------------------------

void PlataformaTerminal::lerAvisos() {
    char lixo[64];
    bool houve = false;
    while (::read(avisoLeitura_, lixo, sizeof lixo) > 0) houve = true;
    if (houve) verificarTamanho();
}

void PlataformaTerminal::lerEntrada() {
    char bytes[512];
    const ssize_t n = ::read(entrada_, bytes, sizeof bytes);
    if (n > 0) {
        teclado_.receber(std::string_view(bytes, static_cast<std::size_t>(n)), relogio());
        descartarTeclasSeAviso();
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // The terminal has gone away: end as a hangup ends the program.
    restauracao::devolver();
    ::raise(SIGHUP);
    std::exit(128 + SIGHUP);
}

void PlataformaTerminal::aguardarEventos(std::optional<std::uint64_t> ate) {
    const std::uint64_t agora = relogio();
    std::optional<std::uint64_t> limite = ate;
    const auto antes = [&limite](std::optional<std::uint64_t> t) {
        if (t && (!limite || *t < *limite)) limite = t;
    };
    if (!pequeno_) antes(tela_.proximaMudanca(agora));
    antes(teclado_.prazo());
    int espera = -1;
    if (limite) {
        espera = *limite > agora
                     ? static_cast<int>(std::min<std::uint64_t>(*limite - agora, INT_MAX))
                     : 0;
    }
    pollfd fds[2] = {{entrada_, POLLIN, 0}, {avisoLeitura_, POLLIN, 0}};
    if (::poll(fds, 2, espera) > 0) {
        // Keys first: what was typed before a resize is judged by the display as it was.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) lerEntrada();
        if (fds[1].revents & POLLIN) lerAvisos();
    }
    teclado_.avancarTempo(relogio());
    descartarTeclasSeAviso();
}

bool PlataformaTerminal::teclaDisponivel() {
    if (teclaPronta()) return true;
    const std::uint64_t agora = relogio();
    if (consultou_ && agora - ultimaConsulta_ < intervaloConsulta) return false;
    consultou_ = true;
    ultimaConsulta_ = agora;
    atualizar();
    aguardarEventos(agora);
    return teclaPronta();
}

void PlataformaTerminal::aguardarTecla() {
    for (;;) {
        teclado_.avancarTempo(relogio());
        if (teclaPronta()) return;
        atualizar();
        aguardarEventos(std::nullopt);
    }
}

std::uint8_t PlataformaTerminal::lerByteTeclado() {
    if (escaneamento_) {
        const std::uint8_t b = *escaneamento_;
        escaneamento_.reset();
        return b;
    }
    while (!teclado_.temTecla()) aguardarTecla();
    const Tecla t = teclado_.retirar();
    if (!t.estendida) return t.byte;
    escaneamento_ = t.byte;
    return 0;
}

// ---- Time ---------------------------------------------------------------------------------

void PlataformaTerminal::esperar(std::uint32_t milissegundos) {
    const std::uint64_t fim = relogio() + milissegundos;
    for (;;) {
        atualizar();
        if (relogio() >= fim) return;
        aguardarEventos(fim); // keys typed meanwhile are read as they come, for their timing
    }
}

std::uint64_t PlataformaTerminal::relogio() {
    const auto d = std::chrono::steady_clock::now() - inicio_;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

Data PlataformaTerminal::hoje() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return Data{tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

// ---- Printer, picture, end ----------------------------------------------------------------

int PlataformaTerminal::escreverImpressora(std::span<const std::uint8_t> bytes) {
    return impressora_.escrever(bytes);
}

std::uint8_t PlataformaTerminal::statusImpressora() {
    return impressora_.status();
}

bool PlataformaTerminal::mostrarImagem(const Imagem& imagem) {
    tela_.mostrarImagem(glifosDaImagem(imagem));
    atualizar();
    return true;
}

void PlataformaTerminal::modoTexto() {
    tela_.modoTexto();
}

void PlataformaTerminal::terminar(int codigo, bool erroExecucao) {
    restauracao::encerrar();
    if (erroExecucao) std::fprintf(stderr, "Runtime error %d\n", codigo);
    std::exit(codigo);
}

} // namespace korventa::plataforma
