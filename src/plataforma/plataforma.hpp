// The boundary between the system and the machine.
//
// Everything the system needs from the outside world passes through this one interface:
// the 80 x 25 text display, the keyboard, the clock, free memory, files, the printer on
// LPT1, the start-up picture and the end of the program. The system sees only its own
// encodings here: code page 437 character bytes, DOS attribute bytes, DOS key codes and
// the historical run-time error numbers. Converting them for a real terminal or recording
// them for a test is the backends' business (terminal/ and memoria/).
//
// Coordinates are 1-based, column first, as the system counts them: column 1..80,
// row 1..25. Writes outside the display are ignored; reads outside answer a blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::plataforma {

inline constexpr int colunasTela = 80;
inline constexpr int linhasTela = 25;

// One display cell, as in the colour adapter's memory: character byte, attribute byte.
struct Celula {
    std::uint8_t caractere = ' ';
    std::uint8_t atributo = 0x07;
    friend bool operator==(const Celula&, const Celula&) = default;
};

// The system date. `ano` is the full year (1995), the system keeps it modulo 100.
struct Data {
    int dia = 1;
    int mes = 1;
    int ano = 1995;
};

// Run-time error codes of input/output, in the system's historical numbering.
namespace erro {
inline constexpr int nenhum = 0;
inline constexpr int arquivoNaoEncontrado = 2;
inline constexpr int caminhoNaoEncontrado = 3;
inline constexpr int arquivosDemais = 4;
inline constexpr int acessoNegado = 5;
inline constexpr int leitura = 100; // also a read that comes up short
inline constexpr int escrita = 101; // also a full disk
inline constexpr int arquivoNaoAberto = 103;
} // namespace erro

// What a whole-file read found. A file that cannot be opened is the caller's to handle
// (a missing configuration, a line that does not exist); a failure once it is open is, for
// the program, a run-time error with that code.
struct LeituraArquivo {
    int erroAbertura = 0; // 0: the file was opened
    int erroLeitura = 0;  // 0: read to its end (or to the maximum) and closed
    std::vector<std::uint8_t> bytes;
    bool aberto() const { return erroAbertura == 0; }
};

// How a file is opened.
enum class ModoArquivo {
    leitura,        // an existing file, read only
    leituraEscrita, // an existing file, read and written in place
    gravacao,       // a new version of the file: written to a temporary file in the same
                    // directory and renamed over the old one by fecharArquivo; an error or
                    // descartarArquivo leaves the old file byte for byte as it was
};

// A handle to an open file; negative means none.
using Arquivo = int;
inline constexpr Arquivo semArquivo = -1;

// A typed path split as the system splits it: `diretorio` keeps its trailing separator
// ("LINHAS/", "" for none), `nome` has no extension, `extensao` keeps its dot (".LIN", ""
// for none). Separators come out as '/'; a leading drive letter and its colon are dropped
// ("C:\LINHAS\" is "/LINHAS/", "C:LINHAS\" is "LINHAS/").
struct Caminho {
    std::string diretorio;
    std::string nome;
    std::string extensao;
};
Caminho dividirCaminho(std::string_view digitado);

// The start-up picture: 640 x 200 pixels, one bit per pixel, leftmost pixel in the top
// bit, set = foreground; row r at byte r * 80.
struct Imagem {
    static constexpr int largura = 640;
    static constexpr int altura = 200;
    static constexpr int bytesLinha = largura / 8;
    std::span<const std::uint8_t> pixels; // altura * bytesLinha bytes
    bool pixel(int x, int y) const {
        return (pixels[static_cast<std::size_t>(y * bytesLinha + x / 8)] >> (7 - x % 8)) & 1;
    }
};

// Printer port status bits.
inline constexpr std::uint8_t impressoraSelecionada = 0x10;
inline constexpr std::uint8_t impressoraSemPapel = 0x20;

class Plataforma {
public:
    Plataforma();
    virtual ~Plataforma();
    Plataforma(const Plataforma&) = delete;
    Plataforma& operator=(const Plataforma&) = delete;

    // ---- Display -------------------------------------------------------------------------

    // Writes a run of cells on one row from (coluna, linha); cells beyond the display are
    // dropped. The backend shows them no later than its next wait for a key or time.
    virtual void escreverCelulas(int coluna, int linha, std::span<const Celula> celulas) = 0;
    virtual Celula lerCelula(int coluna, int linha) const = 0;
    void escreverCelula(int coluna, int linha, Celula c) {
        escreverCelulas(coluna, linha, {&c, 1});
    }

    // The display wait before a burst of writes (vertical retrace on the original hardware).
    virtual void esperarRetraco() {}

    // The text cursor: shown or hidden, and where it stands.
    virtual void mostrarCursor(bool visivel) = 0;
    virtual void posicionarCursor(int coluna, int linha) = 0;

    // ---- Console text output (the window unit's error screen, field-number errors) --------
    // A text window on the display with its own colours and cursor, as a console unit of
    // the time offers: output wraps at the window's right edge and scrolls inside it.

    void consoleJanela(int coluna1, int linha1, int coluna2, int linha2);
    void consoleCorTexto(std::uint8_t cor);    // 0..15, bit 7 (blink) kept if given
    void consoleCorFundo(std::uint8_t cor);    // 0..7
    void consoleLimpar();                      // the window in the background colour, cursor home
    void consoleIrPara(int coluna, int linha); // relative to the window, 1-based
    void consoleEscrever(std::string_view texto); // CR, LF and BEL (7) act; others are cells
    int consoleColuna() const { return consoleX_; }
    int consoleLinha() const { return consoleY_; }

    // One beep.
    virtual void campainha() {}

    // ---- Keyboard -----------------------------------------------------------------------
    // Keys arrive as the DOS keyboard service gives them: an ordinary key is its character
    // code (code page 437); an extended key is a 0 byte followed by its scan code.

    virtual bool teclaDisponivel() = 0;
    // Blocks, without spinning, until teclaDisponivel() holds.
    virtual void aguardarTecla() = 0;
    // The next byte of keyboard input; call only when a key is available.
    virtual std::uint8_t lerByteTeclado() = 0;

    // ---- Time ---------------------------------------------------------------------------

    virtual void esperar(std::uint32_t milissegundos) = 0;
    // Milliseconds since the platform started, monotonic (blink phases, progress displays).
    virtual std::uint64_t relogio() = 0;
    virtual Data hoje() = 0;

    // ---- Memory -------------------------------------------------------------------------

    // The largest block of free memory, for the window unit's checks.
    virtual std::uint32_t maiorBlocoLivre() { return 0x7FFFFFF0u; }

    // ---- Files --------------------------------------------------------------------------
    // Names are matched case-insensitively against existing files; a file that does not
    // exist is created under the name as given. Typed DOS paths are accepted ('\' or '/',
    // a drive letter ignored). Every operation answers 0 or an error code of `erro`.

    virtual int abrirArquivo(std::string_view nome, ModoArquivo modo, Arquivo& arquivo);
    // Reads up to `tamanho` bytes at the file position; `lidos` tells how many came.
    virtual int lerArquivo(Arquivo arquivo, void* destino, std::size_t tamanho, std::size_t& lidos);
    virtual int escreverArquivo(Arquivo arquivo, const void* origem, std::size_t tamanho);
    virtual int posicionarArquivo(Arquivo arquivo, std::uint64_t posicao);
    virtual int tamanhoArquivo(Arquivo arquivo, std::uint64_t& tamanho);
    // Closes the file; for ModoArquivo::gravacao this is where the new version replaces the
    // old one (flushed to disk, then renamed), and a failure leaves the old file untouched.
    virtual int fecharArquivo(Arquivo arquivo);
    // Flushes a ModoArquivo::gravacao file to the disk and closes its descriptor without
    // replacing the old version yet: fecharArquivo then only puts it in place, and
    // descartarArquivo drops it. A set of files is put in place together by concluding
    // every one before the first is closed. 0, or the error (the new version then dropped);
    // nothing for other modes.
    int concluirArquivo(Arquivo arquivo);
    // Abandons a ModoArquivo::gravacao file without touching the old version; for other
    // modes the same as fecharArquivo.
    virtual void descartarArquivo(Arquivo arquivo);
    // A new version of a whole file, written as one: created, written and closed through
    // ModoArquivo::gravacao. 0, or the error of the step that failed; on a failure the old
    // file is left byte for byte as it was. Through a symbolic link the file it names gets
    // the new version; a character device or a FIFO (/dev/stdout, a pipe) is written
    // straight, without a temporary file; a directory or any other kind of file is refused.
    int gravarArquivoInteiro(std::string_view nome, std::span<const std::uint8_t> bytes);
    // A whole ordinary file, read as one: at most `maximo` bytes of it (ask for one more
    // than a format can hold to tell that a file is too long). Anything but an ordinary file
    // (a FIFO, a device, a directory) is refused at once, as a file that cannot be opened.
    LeituraArquivo lerArquivoInteiro(std::string_view nome, std::size_t maximo);
    // A directory, created with the parents it lacks; 0 also when it already is one.
    int criarDiretorio(std::string_view nome);
    // Free bytes on the drive of a directory ("" is the current directory).
    virtual std::uint64_t espacoLivre(std::string_view diretorio);
    // Ordinary files of a directory whose names match a DOS pattern ("*.LIN"),
    // case-insensitively; names as they are on disk, in no particular order.
    virtual std::vector<std::string> listarArquivos(std::string_view diretorio,
                                                    std::string_view padrao);

    // ---- Printer on LPT1 ----------------------------------------------------------------

    // Writes the bytes raw, in order; 0 or an error code.
    virtual int escreverImpressora(std::span<const std::uint8_t> bytes) = 0;
    // The status byte of the first parallel port (impressoraSelecionada, impressoraSemPapel).
    virtual std::uint8_t statusImpressora() = 0;

    // ---- Picture ------------------------------------------------------------------------

    // Shows the picture over the whole display; false when no graphics mode can be entered.
    // The picture stays until modoTexto().
    virtual bool mostrarImagem(const Imagem& imagem) = 0;
    virtual void modoTexto() = 0;

    // ---- What a run reached -------------------------------------------------------------
    // The screen framework painted screen n (a window shows the screen of its own number),
    // or a report page was laid out on template n. Nothing depends on them: the terminal
    // ignores them, and the headless platform counts them, so that a run of random keys
    // can tell which screens and reports it reached.
    virtual void telaMostrada(int /*numero*/) {}
    virtual void modeloUsado(int /*numero*/) {}

    // ---- End of the program -------------------------------------------------------------

    // Ends the program with an exit code, restoring the terminal first; a run-time error
    // also reports "Runtime error N" on standard error. The headless backend returns
    // control to whoever started the run instead of leaving the process.
    [[noreturn]] virtual void terminar(int codigo, bool erroExecucao) = 0;

private:
    struct ArquivosAbertos;
    std::unique_ptr<ArquivosAbertos> arquivos_;

    int consoleX1_ = 1, consoleY1_ = 1, consoleX2_ = colunasTela, consoleY2_ = linhasTela;
    int consoleX_ = 1, consoleY_ = 1;
    std::uint8_t consoleAtributo_ = 0x07;
    void consoleRolar();
};

// The installation's data directory, <directory of the executable>/../share/korventa, as
// a clean absolute path; "" when it is not there.
std::string diretorioDadosInstalacao();

// Makes the program's fatal end (korventa::terminarPrograma, korventa::erroExecucao) end
// through this platform. The program's entry points call it once they hold a platform.
void encaminharFim(Plataforma& plataforma);

} // namespace korventa::plataforma
