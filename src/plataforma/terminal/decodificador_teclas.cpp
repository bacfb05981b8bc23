#include "plataforma/terminal/decodificador_teclas.hpp"

#include "plataforma/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace korventa::plataforma {

namespace {

constexpr char esc = '\x1B';

// The keys a terminal names, before the modifiers are applied.
// clang-format off
enum class Base : std::uint8_t {
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    home, up, pgUp, left, right, end, down, pgDn, ins, del, shiftTab,
};
// clang-format on

// The scan codes the keyboard service of the PC gives for a key alone and with Shift, Ctrl
// or Alt; 0 where it gives nothing. That service predates the enhanced keyboard: F11, F12
// and the combinations only the enhanced keyboard has (Ctrl-Up, Alt-Home, ...) never reach
// a program through it, so they are swallowed here too. Shift leaves the cursor keys as
// they are.
struct Formas {
    std::uint8_t normal, shift, ctrl, alt;
};

// clang-format off
constexpr std::array<Formas, 23> formas = {{
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},                     // F1 .. F10
    {0, 0, 0, 0}, {0, 0, 0, 0},                   // F11, F12
    {0x47, 0x47, 0x77, 0},                        // Home, Ctrl-Home
    {0x48, 0x48, 0, 0},                           // Up
    {0x49, 0x49, 0x84, 0},                        // PgUp, Ctrl-PgUp
    {0x4B, 0x4B, 0x73, 0},                        // Left, Ctrl-Left
    {0x4D, 0x4D, 0x74, 0},                        // Right, Ctrl-Right
    {0x4F, 0x4F, 0x75, 0},                        // End, Ctrl-End
    {0x50, 0x50, 0, 0},                           // Down
    {0x51, 0x51, 0x76, 0},                        // PgDn, Ctrl-PgDn
    {0x52, 0x52, 0, 0},                           // Ins
    {0x53, 0x53, 0, 0},                           // Del
    {0x0F, 0x0F, 0, 0},                           // Shift-Tab
}};
// clang-format on

struct Modificadores {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8 (taken as Alt).
Modificadores modificadoresXterm(int parametro) {
    Modificadores m;
    if (parametro < 2) return m;
    const int bits = parametro - 1;
    m.shift = bits & 1;
    m.alt = (bits & 2) || (bits & 8);
    m.ctrl = bits & 4;
    return m;
}

std::optional<Tecla> formar(Base base, Modificadores m) {
    const Formas& f = formas[static_cast<std::size_t>(base)];
    const std::uint8_t s = m.alt ? f.alt : m.ctrl ? f.ctrl : m.shift ? f.shift : f.normal;
    if (s == 0) return std::nullopt;
    return Tecla{s, true};
}

Base somar(Base b, int n) {
    return static_cast<Base>(static_cast<int>(b) + n);
}

// The keys of the "ESC [ n ~" form (and rxvt's "ESC [ n ^", "$", "@"): Home, End and the
// editing keys in their vt220, tmux, rxvt and Linux console numbers; F1 .. F5 as rxvt and
// the vt220 number them; rxvt and the Linux console give Shift-F3 .. Shift-F10 as F13 ..
// F20 (their Shift-F1 and Shift-F2 are the same numbers as F11 and F12).
struct TeclaNumerada {
    int numero;
    Base base;
    bool shift;
};
// clang-format off
constexpr std::array<TeclaNumerada, 28> teclasNumeradas = {{
    {1, Base::home, false}, {2, Base::ins, false}, {3, Base::del, false},
    {4, Base::end, false}, {5, Base::pgUp, false}, {6, Base::pgDn, false},
    {7, Base::home, false}, {8, Base::end, false},
    {11, Base::f1, false}, {12, Base::f2, false}, {13, Base::f3, false},
    {14, Base::f4, false}, {15, Base::f5, false}, {17, Base::f6, false},
    {18, Base::f7, false}, {19, Base::f8, false}, {20, Base::f9, false},
    {21, Base::f10, false}, {23, Base::f11, false}, {24, Base::f12, false},
    {25, Base::f3, true}, {26, Base::f4, true}, {28, Base::f5, true},
    {29, Base::f6, true}, {31, Base::f7, true}, {32, Base::f8, true},
    {33, Base::f9, true}, {34, Base::f10, true},
}};
// clang-format on

std::optional<Base> baseLetra(char c) {
    switch (c) {
    case 'A': return Base::up;
    case 'B': return Base::down;
    case 'C': return Base::right;
    case 'D': return Base::left;
    case 'H': return Base::home;
    case 'F': return Base::end;
    case 'P': return Base::f1;
    case 'Q': return Base::f2;
    case 'R': return Base::f3;
    case 'S': return Base::f4;
    default: return std::nullopt;
    }
}

// rxvt's modified cursor keys: "ESC [ a" is Shift-Up, "ESC O a" Ctrl-Up.
std::optional<Base> baseLetraRxvt(char c) {
    switch (c) {
    case 'a': return Base::up;
    case 'b': return Base::down;
    case 'c': return Base::right;
    case 'd': return Base::left;
    default: return std::nullopt;
    }
}

// The numeric keypad in application mode ("ESC O p" is 0).
std::optional<std::uint8_t> teclaKeypad(char c) {
    if (c >= 'p' && c <= 'y') return static_cast<std::uint8_t>('0' + (c - 'p'));
    switch (c) {
    case 'M': return 13;
    case 'I': return 9;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    case ' ': return ' ';
    default: return std::nullopt;
    }
}

// The numbers of a parameter string ("1;5"); an empty field counts as 0.
std::vector<int> numeros(std::string_view p) {
    std::vector<int> n;
    if (p.empty()) return n;
    n.push_back(0);
    for (char c : p) {
        if (c == ';' || c == ':') {
            n.push_back(0);
        } else if (c >= '0' && c <= '9') {
            n.back() = std::min(n.back() * 10 + (c - '0'), 100000);
        }
    }
    return n;
}

std::optional<Tecla> simples(std::uint8_t b) {
    switch (b) {
    case 0x00: return std::nullopt; // Ctrl-@ gives nothing the system reads
    case 0x08:
    case 0x7F: return Tecla{8, false};
    case 0x0A:
    case 0x0D: return Tecla{13, false};
    default: return Tecla{b, false};
    }
}

// A key named by its character (xterm's modifyOtherKeys and the "CSI u" form).
std::optional<Tecla> teclaCaractere(int cp, Modificadores m) {
    if (cp == 9) return m.shift ? formar(Base::shiftTab, {}) : Tecla{9, false};
    if (cp <= 0 || cp > 0x10FFFF) return std::nullopt;
    if (cp < 0x80) {
        auto t = simples(static_cast<std::uint8_t>(cp));
        if (t && m.ctrl && ((cp >= '@' && cp <= '_') || (cp >= 'a' && cp <= 'z'))) {
            t->byte = static_cast<std::uint8_t>(cp & 0x1F);
        }
        return t;
    }
    const int c = cp437DeUnicode(static_cast<char32_t>(cp));
    if (c < 0) return std::nullopt;
    return Tecla{static_cast<std::uint8_t>(c), false};
}

std::optional<Tecla> interpretarCsi(std::string_view params, char final, bool alt) {
    // Private markers begin reports and mouse events, never keys.
    if (!params.empty() &&
        (params[0] == '<' || params[0] == '=' || params[0] == '>' || params[0] == '?')) {
        return std::nullopt;
    }
    const std::vector<int> n = numeros(params);
    const int primeiro = n.empty() ? 0 : n[0];
    Modificadores m = modificadoresXterm(n.size() >= 2 ? n[1] : 1);
    m.alt = m.alt || alt;

    switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': {
        if (final == '~' && n.size() >= 3 && primeiro == 27) {
            return teclaCaractere(n[2], modificadoresXterm(n[1]));
        }
        if (final == '^' || final == '@') m.ctrl = true;
        if (final == '$' || final == '@') m.shift = true;
        for (const TeclaNumerada& t : teclasNumeradas) {
            if (t.numero == primeiro) {
                m.shift = m.shift || t.shift;
                return formar(t.base, m);
            }
        }
        return std::nullopt;
    }
    case 'u': return teclaCaractere(primeiro, m);
    case 'Z': return formar(Base::shiftTab, {});
    default: break;
    }
    if (auto b = baseLetraRxvt(final)) {
        m.shift = true;
        return formar(*b, m);
    }
    auto b = baseLetra(final);
    if (!b) return std::nullopt;
    const bool funcao = final >= 'P' && final <= 'S';
    if (funcao && n.empty()) return std::nullopt; // "ESC [ P" is the console's Pause
    // An old form puts the modifier alone: "ESC [ 5 A".
    if (n.size() == 1 && primeiro > 1) {
        m = modificadoresXterm(primeiro);
        m.alt = m.alt || alt;
    }
    return formar(*b, m);
}

std::optional<Tecla> interpretarSs3(std::string_view params, char final, bool alt) {
    const std::vector<int> n = numeros(params);
    // Old xterm and konsole put the modifier here: "ESC O 5 P", "ESC O 1 ; 5 P".
    Modificadores m = modificadoresXterm(n.empty() ? 1 : n.back());
    m.alt = m.alt || alt;
    if (auto b = baseLetraRxvt(final)) {
        m.ctrl = true;
        return formar(*b, m);
    }
    if (auto b = baseLetra(final)) return formar(*b, m);
    if (auto k = teclaKeypad(final)) return Tecla{*k, false};
    return std::nullopt;
}

using Analise = DecodificadorTeclas::Analise;
using Desfecho = DecodificadorTeclas::Desfecho;

Analise incompleto() {
    return {Desfecho::incompleto, 0, std::nullopt};
}
Analise ignorado(std::size_t n) {
    return {Desfecho::ignorado, n, std::nullopt};
}
Analise resultado(std::size_t n, std::optional<Tecla> t) {
    return {t ? Desfecho::aceito : Desfecho::ignorado, n, t};
}

bool entre(char c, int a, int b) {
    const int u = static_cast<unsigned char>(c);
    return u >= a && u <= b;
}

// A sequence runs on this long at most; longer is garbage.
constexpr std::size_t maximoParametros = 32;

Analise analisarCsi(std::string_view b, bool alt) {
    if (b.size() < 3) return incompleto();
    if (b[2] == '[') { // the Linux console's F1 .. F5: "ESC [ [ A" .. "ESC [ [ E"
        if (b.size() < 4) return incompleto();
        if (!entre(b[3], 0x40, 0x7E)) return ignorado(3);
        if (b[3] >= 'A' && b[3] <= 'E') {
            Modificadores m;
            m.alt = alt;
            return resultado(4, formar(somar(Base::f1, b[3] - 'A'), m));
        }
        return ignorado(4);
    }
    std::size_t j = 2;
    while (j < b.size() && entre(b[j], 0x30, 0x3F)) ++j;
    while (j < b.size() && entre(b[j], 0x20, 0x2F) && b[j] != '$') ++j;
    const bool longa = j - 2 > maximoParametros;
    if (j == b.size()) return longa ? ignorado(j) : incompleto();
    // rxvt ends its Shift forms with '$', a byte that is otherwise intermediate.
    if (b[j] != '$' && !entre(b[j], 0x40, 0x7E)) return ignorado(j);
    if (longa) return ignorado(j + 1);
    return resultado(j + 1, interpretarCsi(b.substr(2, j - 2), b[j], alt));
}

Analise analisarSs3(std::string_view b, bool alt) {
    std::size_t j = 2;
    while (j < b.size() && entre(b[j], 0x30, 0x3F)) ++j;
    const bool longa = j - 2 > maximoParametros;
    if (j == b.size()) return longa ? ignorado(j) : incompleto();
    if (!entre(b[j], 0x20, 0x7E)) return ignorado(j);
    if (longa) return ignorado(j + 1);
    return resultado(j + 1, interpretarSs3(b.substr(2, j - 2), b[j], alt));
}

Analise analisarUtf8(std::string_view b) {
    const auto b0 = static_cast<unsigned char>(b[0]);
    std::size_t n = 0;
    char32_t u = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        u = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        u = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        u = b0 & 0x07;
    } else {
        return ignorado(1); // a stray continuation byte or a byte UTF-8 never has
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (k >= b.size()) return incompleto();
        const auto c = static_cast<unsigned char>(b[k]);
        if ((c & 0xC0) != 0x80) return ignorado(k);
        u = (u << 6) | (c & 0x3F);
    }
    const bool curto = (n == 3 && u < 0x800) || (n == 4 && u < 0x10000);
    if (curto || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) return ignorado(n);
    const int c = cp437DeUnicode(u);
    if (c <= 0) return ignorado(n); // no such character in code page 437
    return resultado(n, Tecla{static_cast<std::uint8_t>(c), false});
}

} // namespace

void DecodificadorTeclas::definirSequenciasExtras(std::vector<SequenciaTecla> sequencias) {
    extras_ = std::move(sequencias);
}

std::optional<Tecla> DecodificadorTeclas::procurarExtra(std::string_view s) const {
    for (const SequenciaTecla& e : extras_) {
        if (e.bytes == s) return e.tecla;
    }
    return std::nullopt;
}

DecodificadorTeclas::Analise DecodificadorTeclas::analisar(std::string_view b) const {
    if (b.empty()) return incompleto();
    const auto b0 = static_cast<unsigned char>(b[0]);
    if (b0 >= 0x80) return analisarUtf8(b);
    if (b0 != 0x1B) return resultado(1, simples(b0));

    const Tecla teclaEsc{27, false};
    if (b.size() < 2) return incompleto();
    bool alt = false;
    std::string_view s = b;
    if (b[1] == esc) {
        // ESC before a sequence is Alt with that key (rxvt's Alt-Up is "ESC ESC [ A");
        // before anything else, the first ESC is a key of its own.
        if (b.size() < 3) return incompleto();
        if (b[2] != '[' && b[2] != 'O') return resultado(1, teclaEsc);
        alt = true;
        s = b.substr(1);
    }
    Analise a;
    if (s[1] == '[') {
        a = analisarCsi(s, alt);
    } else if (s[1] == 'O') {
        if (s.size() < 3) return incompleto();
        a = analisarSs3(s, alt);
    } else if (s[1] == '\t') {
        return resultado(2, formar(Base::shiftTab, {})); // the Linux console's Shift-Tab
    } else {
        // ESC and then a character: the ESC key, and the character follows as typed (also
        // how a terminal sends Alt with a letter).
        return resultado(1, teclaEsc);
    }
    if (a.desfecho == Desfecho::incompleto) return a;
    if (alt) ++a.tamanho;
    if (a.desfecho == Desfecho::ignorado && !alt) {
        if (auto t = procurarExtra(b.substr(0, a.tamanho))) a = resultado(a.tamanho, t);
    }
    return a;
}

void DecodificadorTeclas::entregar(Tecla t) {
    if (teclas_.size() < maximoTeclas) teclas_.push_back(t);
}

void DecodificadorTeclas::processar() {
    while (!pendente_.empty()) {
        const Analise a = analisar(pendente_);
        if (a.desfecho == Desfecho::incompleto) break;
        if (a.tecla) entregar(*a.tecla);
        pendente_.erase(0, std::max<std::size_t>(a.tamanho, 1));
    }
}

void DecodificadorTeclas::resolverPendente() {
    // What is left is the beginning of something. ESCs alone, or followed by the '[' or
    // 'O' that would have opened a sequence, were typed as they are; a sequence broken
    // off after its parameters, or part of a character, is dropped.
    const std::size_t escs = pendente_.find_first_not_of(esc);
    const std::string_view resto =
        escs == std::string::npos ? std::string_view{} : std::string_view(pendente_).substr(escs);
    if (escs != 0 && (resto.empty() || resto == "[" || resto == "O")) {
        const std::size_t n = escs == std::string::npos ? pendente_.size() : escs;
        for (std::size_t i = 0; i < n; ++i) entregar(Tecla{27, false});
        if (!resto.empty()) entregar(Tecla{static_cast<std::uint8_t>(resto[0]), false});
    }
    pendente_.clear();
}

void DecodificadorTeclas::receber(std::string_view bytes, std::uint64_t agora) {
    avancarTempo(agora); // a pause before these bytes separates them from what was pending
    if (bytes.empty()) return;
    pendente_.append(bytes);
    ultimoByte_ = agora;
    processar();
}

void DecodificadorTeclas::avancarTempo(std::uint64_t agora) {
    if (!pendente_.empty() && agora >= ultimoByte_ + esperaEsc) resolverPendente();
}

std::optional<std::uint64_t> DecodificadorTeclas::prazo() const {
    if (pendente_.empty()) return std::nullopt;
    return ultimoByte_ + esperaEsc;
}

Tecla DecodificadorTeclas::retirar() {
    const Tecla t = teclas_.front();
    teclas_.pop_front();
    return t;
}

} // namespace korventa::plataforma
