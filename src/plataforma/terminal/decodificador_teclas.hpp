// The keyboard of a terminal turned into DOS keys.
//
// A terminal sends a key as a byte, a UTF-8 character or an escape sequence (CSI "ESC [",
// SS3 "ESC O"), in the dialects of xterm (with and without keypad-transmit mode), tmux and
// screen, VTE, rxvt and the Linux console. The decoder turns that byte stream into the
// keys the keyboard service of the PC gives: a character code of code page 437, or an
// extended key (function and cursor keys) as its scan code. It is fed bytes with the time
// they arrived and is told when time passes, so that a lone ESC, which is also how every
// sequence begins, is delivered once 50 ms go by without a further byte.
//
// What the decoder does not know is swallowed whole: an unknown or broken sequence never
// reaches the program as typed characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::plataforma {

// One key as the keyboard service gives it: a character code, or (estendida) a scan code
// that the keyboard service announces with a 0 byte.
struct Tecla {
    std::uint8_t byte = 0;
    bool estendida = false;
    // The key code as the system counts keys: the character code, or the scan code with
    // bit 7 set (F1 187, Ctrl-PgUp 132).
    int codigo() const { return estendida ? (byte | 0x80) : byte; }
    friend bool operator==(const Tecla&, const Tecla&) = default;
};

// A sequence that the terminal description names for a key, for keys the built-in tables
// do not know.
struct SequenciaTecla {
    std::string bytes;
    Tecla tecla;
};

class DecodificadorTeclas {
public:
    // Without a further byte for this long, a pending ESC is the ESC key.
    static constexpr std::uint64_t esperaEsc = 50;
    // Keys typed ahead beyond this many are dropped, as a full keyboard buffer drops them.
    static constexpr std::size_t maximoTeclas = 1024;

    // Sequences from the terminal description, looked up when a complete sequence is not
    // in the built-in tables.
    void definirSequenciasExtras(std::vector<SequenciaTecla> sequencias);

    // Bytes that arrived at time `agora` (milliseconds, any monotonic origin).
    void receber(std::string_view bytes, std::uint64_t agora);
    // Time has reached `agora`: bytes still pending since 50 ms are resolved.
    void avancarTempo(std::uint64_t agora);
    // When the pending bytes will be resolved if nothing more arrives; nothing is pending
    // when empty.
    std::optional<std::uint64_t> prazo() const;

    bool temTecla() const { return !teclas_.empty(); }
    Tecla retirar(); // the oldest key; call only when temTecla()

    // What one analysis step reached on the front of the pending bytes.
    enum class Desfecho {
        incompleto, // more bytes may complete it
        aceito,     // a key (or two: ESC and what follows) was recognised
        ignorado,   // bytes that are no key, swallowed
    };
    struct Analise {
        Desfecho desfecho = Desfecho::incompleto;
        std::size_t tamanho = 0; // bytes consumed
        std::optional<Tecla> tecla;
    };
    // One step over `bytes` (public for the tests).
    Analise analisar(std::string_view bytes) const;

private:
    std::string pendente_;
    std::uint64_t ultimoByte_ = 0;
    std::deque<Tecla> teclas_;
    std::vector<SequenciaTecla> extras_;

    void entregar(Tecla t);
    void processar();
    void resolverPendente();
    std::optional<Tecla> procurarExtra(std::string_view sequencia) const;
};

} // namespace korventa::plataforma
