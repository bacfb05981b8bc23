// The headless platform: for tests, scripted runs and the batch tools.
//
// Keys come from a script with the virtual time at which each becomes available, the
// clock is virtual (a wait only moves it), the display is an array read back as text and
// attributes, the printer is a byte buffer whose ready state follows a schedule, and free
// space, free memory and file failures are injected at given times. Files are real files,
// through the shared POSIX code of the base class.
//
// Snapshots (the display, a file's bytes, the printer bytes) are scheduled at virtual
// times. The program does its work between two waits in no time at all, so a snapshot due
// at time t shows the display once everything due by t has been done: it is taken when the
// clock passes t inside a wait of the program (esperar, or the jump of aguardarTecla to the
// next key), or, when t is the current time, as soon as the program waits or blocks for a
// key that is not there yet. Events (printer state, injections) take effect as soon as the
// clock reaches their time, before a key due at the same time is handed over.
//
// The run ends by an exception, FimExecucao, thrown by terminar and by a key wait when the
// script has no key left; executarRoteiro catches it and answers the exit code.
#pragma once

#include "plataforma/plataforma.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::plataforma {

// The end of a headless run: the program's exit code, whether it was a run-time error,
// and whether it came from a key wait with nothing left in the script (code 124).
struct FimExecucao {
    int codigo;
    bool erroExecucao;
    bool roteiroEsgotado;
};

// The exit code of a run whose script ran out of keys.
inline constexpr int codigoRoteiroEsgotado = 124;

// The status byte of the printer: online is selected with paper; offline is not selected,
// which the program's ready test (selected and not out of paper) takes as not ready.
inline constexpr std::uint8_t statusImpressoraPronta = impressoraSelecionada;
inline constexpr std::uint8_t statusImpressoraParada = 0x00;

class PlataformaMemoria : public Plataforma {
public:
    // Clock 0, date 15/03/1995, the display all blanks in attribute 07h, the cursor
    // visible at (1, 1), the printer online, plenty of memory and disk space.
    PlataformaMemoria();
    ~PlataformaMemoria() override;

    // ---- Keys ---------------------------------------------------------------------------
    // A key code is a DOS key code: 1..127 an ordinary key, 128..255 an extended key (scan
    // code with bit 7 set), handed to the program as 0 and the scan code. digitar's bytes
    // are typed characters, handed over as one byte each (code page 437 above 127).

    // Key `codigo` (0..255) available from virtual time `quando` (ms); keys due at the same
    // time come in the order they were given.
    void teclar(int codigo, std::uint64_t quando);
    // Keys available now, typed ahead.
    void teclar(std::initializer_list<int> codigos);
    // Characters (ASCII or code page 437 bytes) available now.
    void digitar(std::string_view texto);
    // A typed character available from `quando`.
    void digitarCaractere(std::uint8_t caractere, std::uint64_t quando);
    // Keys queued and not yet read (due or not), a half-read extended key included.
    std::size_t teclasPendentes() const;

    // ---- Time ---------------------------------------------------------------------------
    std::uint64_t agora() const { return agora_; }
    void definirData(Data d) { data_ = d; }

    // ---- Display ------------------------------------------------------------------------
    // 25 lines of 80 glyphs as UTF-8 (code page 437 as Unicode, 0 as a blank), each ended
    // by '\n'.
    std::string textoTela() const;
    // 25 lines of 160 upper-case hexadecimal digits, two per cell, each ended by '\n'.
    std::string atributosTela() const;
    // Row `linha` (1..25) as UTF-8, 80 glyphs, no line end.
    std::string textoLinha(int linha) const;
    bool cursorVisivel() const { return cursorVisivel_; }
    int cursorColuna() const { return cursorColuna_; }
    int cursorLinha() const { return cursorLinha_; }
    int campainhas() const { return campainhas_; }
    // Between mostrarImagem and modoTexto.
    bool imagemVisivel() const { return imagemVisivel_; }
    // The picture as 25 lines of 80 cells, each cell '█' when any pixel of its 8 x 8 block
    // is set, else a blank; each line ended by '\n'. Blank lines when no picture was shown.
    std::string textoImagem() const;

    // ---- Printer ------------------------------------------------------------------------
    const std::vector<std::uint8_t>& bytesImpressora() const { return impressora_; }
    // From `quando` on the printer is online (pronta) or offline. Offline it answers
    // statusImpressoraParada and refuses writes with erro::escrita.
    void agendarImpressora(std::uint64_t quando, bool pronta);
    // From `quando` on the printer takes its bytes at this speed: each byte moves the
    // virtual clock by 1000 / bytesPorSegundo ms as it goes out (the fractions add up), so
    // that what falls due meanwhile (the printer going off line, a failure, a snapshot)
    // happens in the middle of a job. A byte under way when the printer goes off line is
    // not taken and the write is refused. 0, the default, takes no time.
    void definirVelocidadeImpressora(std::uint32_t bytesPorSegundo, std::uint64_t quando = 0);

    // ---- Injections, each from virtual time `quando` on ----------------------------------
    void definirEspacoLivre(std::uint64_t bytes, std::uint64_t quando = 0);
    void definirMemoriaLivre(std::uint32_t bytes, std::uint64_t quando = 0);
    // Armed for the rest of the run, or for `vezes` failures when it is not 0; `nome` is
    // compared case-insensitively with the base name (name and extension) of the path the
    // program gives. Opening for reading or read-write answers erro::acessoNegado, creating
    // answers erro::acessoNegado, and writing to a file of that name answers erro::escrita
    // (a write that fails once fails the whole save of that file); the name LPT1 makes
    // the printer refuse its writes with erro::escrita, taking none of their bytes.
    void falharAbertura(std::string nome, std::uint64_t quando = 0, unsigned vezes = 0);
    void falharCriacao(std::string nome, std::uint64_t quando = 0, unsigned vezes = 0);
    void falharEscrita(std::string nome, std::uint64_t quando = 0, unsigned vezes = 0);

    // ---- Snapshots ----------------------------------------------------------------------
    // The display at `quando`: its 25 lines, with `atributos` also the 25 lines of
    // attributes, then a line "--". While the picture is shown, the coarse picture instead.
    void agendarFoto(std::uint64_t quando, bool atributos);
    // The bytes of file `nome` (looked up like any file) at `quando`: "== NAME", the bytes
    // in hexadecimal, 32 to a line, then "--"; "== NAME missing" when it cannot be read.
    void agendarDespejoArquivo(std::uint64_t quando, std::string nome);
    // The printer bytes so far at `quando`, as agendarDespejoArquivo under the name LPT1.
    void agendarDespejoImpressora(std::uint64_t quando);
    // Takes the snapshots due now (the end of a run).
    void tomarFotosDevidas();
    // Takes every snapshot not taken yet, moving the clock to the last one (the end of a
    // run whose script is exhausted).
    void tomarFotosRestantes();
    // The snapshot text produced so far.
    const std::string& fotos() const { return fotos_; }

    // How many times each screen was painted (windows included) and each report template
    // laid out, by number, over every run on this platform.
    const std::map<int, std::uint64_t>& telasMostradas() const { return telasMostradas_; }
    const std::map<int, std::uint64_t>& modelosUsados() const { return modelosUsados_; }

    // How the last run ended (valid once terminar or an exhausted key wait has thrown).
    const FimExecucao& fimExecucao() const { return fim_; }

    // ---- Plataforma ---------------------------------------------------------------------
    void escreverCelulas(int coluna, int linha, std::span<const Celula> celulas) override;
    Celula lerCelula(int coluna, int linha) const override;
    void mostrarCursor(bool visivel) override { cursorVisivel_ = visivel; }
    void posicionarCursor(int coluna, int linha) override;
    void campainha() override { ++campainhas_; }

    bool teclaDisponivel() override;
    void aguardarTecla() override;
    std::uint8_t lerByteTeclado() override;

    void esperar(std::uint32_t milissegundos) override;
    std::uint64_t relogio() override { return agora_; }
    Data hoje() override { return data_; }

    std::uint32_t maiorBlocoLivre() override;

    int abrirArquivo(std::string_view nome, ModoArquivo modo, Arquivo& arquivo) override;
    int escreverArquivo(Arquivo arquivo, const void* origem, std::size_t tamanho) override;
    int fecharArquivo(Arquivo arquivo) override;
    void descartarArquivo(Arquivo arquivo) override;
    std::uint64_t espacoLivre(std::string_view diretorio) override;

    int escreverImpressora(std::span<const std::uint8_t> bytes) override;
    std::uint8_t statusImpressora() override;

    void telaMostrada(int numero) override { ++telasMostradas_[numero]; }
    void modeloUsado(int numero) override { ++modelosUsados_[numero]; }

    bool mostrarImagem(const Imagem& imagem) override;
    void modoTexto() override { imagemVisivel_ = false; }

    [[noreturn]] void terminar(int codigo, bool erroExecucao) override;

private:
    struct Tecla {
        std::uint64_t quando;
        std::uint8_t codigo;
        bool estendida;
    };
    enum class TipoEvento {
        impressora,
        espacoLivre,
        memoriaLivre,
        falhaAbertura,
        falhaCriacao,
        falhaEscrita,
        velocidadeImpressora
    };
    struct Evento {
        std::uint64_t quando;
        TipoEvento tipo;
        std::uint64_t valor;
        std::string nome;
    };
    enum class TipoFoto { tela, telaAtributos, arquivo, impressora };
    struct Foto {
        std::uint64_t quando;
        TipoFoto tipo;
        std::string nome;
    };

    void enfileirar(Tecla t);
    void agendar(Evento e);
    void aplicar(const Evento& e);
    // Moves the clock to `ate`, applying the events and taking the snapshots due on the way;
    // snapshots due exactly at `ate` are taken only when `inclusive`.
    void avancar(std::uint64_t ate, bool inclusive);
    void tomar(const Foto& f);
    void despejar(std::string_view titulo, const std::vector<std::uint8_t>& bytes);
    void faltando(std::string_view nome);
    struct Falha {
        std::string nome;
        unsigned vezes; // still to fire; 0 for every time
        bool contada;
    };
    // Whether a failure of `falhas` is armed for the file `caminho`; a counted one spends a
    // shot.
    static bool disparar(std::vector<Falha>& falhas, std::string_view caminho);

    std::array<Celula, colunasTela * linhasTela> celulas_{};
    bool cursorVisivel_ = true;
    int cursorColuna_ = 1, cursorLinha_ = 1;
    int campainhas_ = 0;

    std::deque<Tecla> teclas_;
    int bytePendente_ = -1; // the scan code of an extended key whose 0 was read

    std::uint64_t agora_ = 0;
    Data data_{15, 3, 1995};

    std::vector<std::uint8_t> impressora_;
    bool impressoraPronta_ = true;
    std::uint32_t bytesPorSegundo_ = 0;
    std::uint64_t restoImpressora_ = 0; // thousandths of a byte's time not yet on the clock

    bool espacoDefinido_ = false;
    std::uint64_t espacoLivre_ = 0;
    std::uint32_t memoriaLivre_ = 0x7FFFFFF0u;
    std::vector<Falha> falhasAbertura_, falhasCriacao_, falhasEscrita_;
    std::map<Arquivo, std::string> nomesAbertos_; // handle -> path as given
    std::map<Arquivo, bool> escritaFalhou_;

    std::deque<Evento> eventos_;      // by time, stable
    std::deque<Foto> fotosAgendadas_; // by time, stable
    std::string fotos_;
    FimExecucao fim_{0, false, false};

    bool imagemVisivel_ = false;
    std::vector<std::uint8_t> imagem_;

    std::map<int, std::uint64_t> telasMostradas_, modelosUsados_;
};

// Runs `programa` (e.g. [&] { korventa::executarPrograma(p); }) with the program's fatal end
// routed to p, and answers the exit code: the program's, 0 when `programa` returns, or 124
// when it waited for a key the script no longer had (the snapshots still due are taken
// first). Snapshots already due when the program ends are taken too.
int executarRoteiro(PlataformaMemoria& p, const std::function<void()>& programa);

} // namespace korventa::plataforma
