// The platform on a real terminal (xterm and its kin, tmux and screen, VTE, rxvt, the Linux
// console), with plain ANSI output and the terminal description only for unusual keys.
//
// The 80 x 25 display stands at the terminal's top-left corner. A terminal of 24 rows shows
// rows 1 to 24 while row 25 is blank, as every screen of the system leaves it; a smaller
// terminal, or one of 24 rows while row 25 holds something, gets a notice until it is large
// enough, then the display is painted whole again. Keys typed while the notice is up are
// dropped. Only cells that
// changed reach the terminal, no later than the next wait for a key or for time. Waits
// block in poll() on the keyboard and the signal pipe, waking only for the next blink
// phase or to resolve a lone ESC.
//
// Ctrl-C, Ctrl-Z and Ctrl-\ are keys (3, 26, 28), as on the PC, not signals: the program
// is left through its menu. SIGINT, SIGTERM and SIGHUP sent from elsewhere end it with the
// terminal put back.
#pragma once

#include "plataforma/plataforma.hpp"
#include "plataforma/terminal/decodificador_teclas.hpp"
#include "plataforma/terminal/impressora_lpt.hpp"
#include "plataforma/terminal/tela_virtual.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korventa::plataforma {

class PlataformaTerminal : public Plataforma {
public:
    // Takes the terminal of standard input and output; nullptr, with the reason on
    // standard error, when they are not a terminal.
    static std::unique_ptr<PlataformaTerminal> criar();
    ~PlataformaTerminal() override;

    void escreverCelulas(int coluna, int linha, std::span<const Celula> celulas) override;
    Celula lerCelula(int coluna, int linha) const override;
    void mostrarCursor(bool visivel) override;
    void posicionarCursor(int coluna, int linha) override;
    void campainha() override;

    bool teclaDisponivel() override;
    void aguardarTecla() override;
    std::uint8_t lerByteTeclado() override;

    void esperar(std::uint32_t milissegundos) override;
    std::uint64_t relogio() override;
    Data hoje() override;

    int escreverImpressora(std::span<const std::uint8_t> bytes) override;
    std::uint8_t statusImpressora() override;

    bool mostrarImagem(const Imagem& imagem) override;
    void modoTexto() override;

    [[noreturn]] void terminar(int codigo, bool erroExecucao) override;

private:
    PlataformaTerminal(int pipeLeitura, int pipeEscrita);

    int entrada_ = 0;
    int saida_ = 1;
    int avisoLeitura_ = -1;
    int avisoEscrita_ = -1;
    std::chrono::steady_clock::time_point inicio_;

    TelaVirtual tela_;
    DecodificadorTeclas teclado_;
    ImpressoraLpt impressora_;
    std::optional<std::uint8_t> escaneamento_; // the second byte of an extended key

    bool tamanhoConhecido_ = false;
    int colunasTerminal_ = 0, linhasTerminal_ = 0;
    bool pequeno_ = false; // the notice is up instead of the display
    int avisoLinhas_ = 0;  // the rows the notice on the terminal asks for, 0 for none
    std::uint64_t ultimaConsulta_ = 0;
    bool consultou_ = false;
    std::string buffer_;

    bool teclaPronta() const { return escaneamento_.has_value() || teclado_.temTecla(); }
    void atualizar();
    void enviar(std::string_view bytes);
    void verificarTamanho();
    // Puts the notice up or takes it down as the terminal's size and row 25 require.
    void ajustarAviso();
    void descartarTeclasSeAviso();
    // Waits up to `ate` (a time of relogio(), nothing = no limit) for input or a signal,
    // shorter if a blink phase or a pending ESC needs it, and takes what came.
    void aguardarEventos(std::optional<std::uint64_t> ate);
    void lerEntrada();
    void lerAvisos();
};

} // namespace korventa::plataforma
