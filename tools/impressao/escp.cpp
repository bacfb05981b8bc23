#include "impressao/escp.hpp"

#include "relatorio/tabela_impressora.hpp"

#include <algorithm>
#include <array>

namespace korventa::impressao {
namespace {

constexpr char NUL = 0x00;
constexpr char LF = 0x0A;
constexpr char FF = 0x0C;
constexpr char CR = 0x0D;
constexpr char SI = 0x0F;
constexpr char DC2 = 0x12;
constexpr char ESC = 0x1B;
constexpr std::uint8_t RS = 0x1E;
constexpr std::uint8_t DEL = 0x7F;

// The start of every job: the printer as it is at power-on, then what makes it print as
// the program's printer does.
std::string inicioTrabalho(TabelaEscp tabela) {
    std::string s{ESC, '@'};
    if (tabela == TabelaEscp::pc850) s += {ESC, '(', 't', 3, NUL, 1, 3, NUL};
    s += {ESC, 't', 1};
    s += {ESC, '6'};
    s += {ESC, 'C', NUL, 11};
    s += {ESC, 'O'};
    return s;
}

// The code page 437 code of each of the program's printer's national letters, by the
// byte the page printer sends for it; -1 for a byte that is no letter of that printer.
constexpr std::array<int, 256> montarCodigosCp437() {
    std::array<int, 256> t{};
    for (int& c : t) c = -1;
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<std::uint8_t>(c);
        if (classeCaractere(u) == ClasseCaractere::nacional && codigoNacional(u) != 0) {
            t[codigoNacional(u)] = c;
        }
    }
    return t;
}
constexpr std::array<int, 256> codigosCp437 = montarCodigosCp437();

constexpr char pitch10[] = {ESC, 'P', DC2};
constexpr char pitch20[] = {ESC, 'M', SI};

// Walks the stream with the program's printer's grammar (the preview's emulator reads it
// the same way) and writes what the standard printer needs for each command.
class Reescrita {
public:
    Reescrita(std::span<const std::uint8_t> fluxo, TabelaEscp tabela)
        : fluxo_(fluxo), saida_(inicioTrabalho(tabela)) {}

    std::string executar() {
        while (i_ < fluxo_.size()) {
            const std::uint8_t b = fluxo_[i_++];
            if (b >= 0x80) {
                letraNacional(b);
            } else if (b >= 0x20 && b != DEL) {
                saida_ += static_cast<char>(b);
            } else if (b == CR || b == LF || b == FF) {
                saida_ += static_cast<char>(b);
            } else if (b == DC2) {
                saida_.append(std::begin(pitch10), std::end(pitch10));
            } else if (b == ESC) {
                comandoEsc();
            } else if (b == RS) {
                ++i_; // 1E and its parameter move nothing
            }
            // NUL and the control bytes the program's printer ignores are dropped.
        }
        return std::move(saida_);
    }

private:
    std::span<const std::uint8_t> fluxo_;
    std::size_t i_ = 0;
    std::string saida_;

    bool haParametro() const { return i_ < fluxo_.size(); }

    // A letter of the program's printer, at its code in code page 437 (and 850, where the
    // same letters have the same codes); a byte it has no letter for keeps its cell blank.
    void letraNacional(std::uint8_t b) {
        const int codigo = codigosCp437[b];
        saida_ += codigo < 0 ? ' ' : static_cast<char>(codigo);
    }

    void comandoEsc() {
        if (!haParametro()) return;
        const std::uint8_t c = fluxo_[i_++];
        switch (c) {
        case 'A':
            if (!haParametro()) return;
            saida_ += {ESC, 'A', static_cast<char>(fluxo_[i_++])};
            break;
        case '2': saida_ += {ESC, '2'}; break;
        case 'K':
        case 'L': imagem(static_cast<char>(c)); break;
        case 'R':
            if (!haParametro()) return;
            ++i_;
            saida_ += {ESC, 'R', NUL};
            break;
        case '[':
            if (!haParametro()) return;
            if (fluxo_[i_] == '1') saida_.append(std::begin(pitch10), std::end(pitch10));
            if (fluxo_[i_] == '4') saida_.append(std::begin(pitch20), std::end(pitch20));
            ++i_;
            break;
        default: break; // unknown: both bytes skipped, as the program's printer does
        }
    }

    // The same command and columns; a count the stream does not hold is cut to the
    // columns that are there.
    void imagem(char letra) {
        if (fluxo_.size() - i_ < 2) {
            i_ = fluxo_.size();
            return;
        }
        const std::size_t n = fluxo_[i_] + 256u * fluxo_[i_ + 1];
        i_ += 2;
        const std::size_t presentes = std::min(n, fluxo_.size() - i_);
        saida_ +=
            {ESC, letra, static_cast<char>(presentes & 0xFF), static_cast<char>(presentes >> 8)};
        saida_.append(reinterpret_cast<const char*>(fluxo_.data() + i_), presentes);
        i_ += presentes;
    }
};

} // namespace

std::string paraEscp(std::span<const std::uint8_t> fluxo, TabelaEscp tabela) {
    return Reescrita(fluxo, tabela).executar();
}

} // namespace korventa::impressao
