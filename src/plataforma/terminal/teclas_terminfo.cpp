#include "plataforma/terminal/teclas_terminfo.hpp"

#include <array>
#include <unistd.h>

// The terminfo header defines a macro for every capability name; it stays in this file.
#include <curses.h>
#include <term.h>

namespace korventa::plataforma {

namespace {

struct Capacidade {
    const char* nome;
    std::uint8_t escaneamento;
};

// clang-format off
constexpr std::array<Capacidade, 25> capacidades = {{
    {"kf1", 0x3B}, {"kf2", 0x3C}, {"kf3", 0x3D}, {"kf4", 0x3E}, {"kf5", 0x3F},
    {"kf6", 0x40}, {"kf7", 0x41}, {"kf8", 0x42}, {"kf9", 0x43}, {"kf10", 0x44},
    {"khome", 0x47}, {"kcuu1", 0x48}, {"kpp", 0x49}, {"kcub1", 0x4B}, {"kcuf1", 0x4D},
    {"kend", 0x4F}, {"kcud1", 0x50}, {"knp", 0x51}, {"kich1", 0x52}, {"kdch1", 0x53},
    {"kcbt", 0x0F},
    // ncurses' extended names for the Ctrl forms
    {"kHOM5", 0x77}, {"kEND5", 0x75}, {"kPRV5", 0x84}, {"kNXT5", 0x76},
}};
// clang-format on

} // namespace

std::vector<SequenciaTecla> lerTeclasTerminfo() {
    std::vector<SequenciaTecla> teclas;
    int erro = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &erro) != OK) return teclas;
    for (const Capacidade& c : capacidades) {
        const char* s = tigetstr(c.nome);
        if (s == nullptr || s == reinterpret_cast<const char*>(-1)) continue;
        const std::string bytes(s);
        if (bytes.size() < 2 || bytes[0] != '\x1B') continue;
        teclas.push_back({bytes, Tecla{c.escaneamento, true}});
    }
    del_curterm(cur_term);
    return teclas;
}

} // namespace korventa::plataforma
