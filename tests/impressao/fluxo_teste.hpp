// Printer streams written by hand for the tests, byte by byte, as the program sends them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace korventa::teste {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t ESC = 0x1B;
inline constexpr std::uint8_t CR = 0x0D;
inline constexpr std::uint8_t LF = 0x0A;
inline constexpr std::uint8_t FF = 0x0C;

struct Fluxo {
    Bytes b;

    Fluxo& bytes(std::initializer_list<int> v) {
        for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
        return *this;
    }
    Fluxo& bytes(const Bytes& v) {
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
    Fluxo& texto(std::string_view s) {
        for (char c : s) b.push_back(static_cast<std::uint8_t>(c));
        return *this;
    }
    Fluxo& esc(char comando, std::initializer_list<int> parametros = {}) {
        b.push_back(ESC);
        b.push_back(static_cast<std::uint8_t>(comando));
        return bytes(parametros);
    }
    // ESC K (60 dots per inch) or ESC L (120) with its columns.
    Fluxo& imagem(char comando, const Bytes& colunas) {
        esc(comando,
            {static_cast<int>(colunas.size() % 256), static_cast<int>(colunas.size() / 256)});
        return bytes(colunas);
    }
    Fluxo& crlf() { return bytes({CR, LF}); }
    Fluxo& vezes(int n, const Bytes& v) {
        for (int i = 0; i < n; ++i) bytes(v);
        return *this;
    }
};

// The letterhead as the program sends it, with a logo of 7 bands of 197 columns: the
// single-density variant (rule of 278 columns, right bar at character 47) or the
// double-density one (266 columns, character 45).
inline Bytes cabecalho(bool simples, const Bytes& logo) {
    Fluxo f;
    std::size_t enviados = 0;
    const auto banda = [&] {
        f.esc('K', {0xC5, 0x00});
        for (int k = 0; k < 197; ++k) f.b.push_back(logo[enviados++]);
    };
    const int grupos = simples ? 46 : 44;
    const int barra = simples ? 47 : 45;
    const auto regra = [&](int p) {
        f.esc('K', {simples ? 0x16 : 0x0A, 0x01});
        for (int g = 0; g < grupos; ++g) f.bytes({0x00, p, p, p, p, p});
        f.bytes({p, 0xE7});
    };
    const auto barraDireita = [&] {
        for (int k = 1; k < barra; ++k) f.texto(" ");
        f.texto("|").crlf();
    };
    f.bytes({0x12}).esc('A', {0x08});
    banda();
    regra(0x80);
    f.crlf();
    banda();
    f.texto(simples ? "|            ENGENHARIA INDUSTRIAL" : "|           ENGENHARIA INDUSTRIAL");
    f.crlf();
    banda();
    barraDireita();
    banda();
    f.texto("|").crlf();
    banda();
    barraDireita();
    banda();
    f.texto(simples ? "|              METODOS E TEMPOS" : "|             METODOS E TEMPOS");
    f.crlf();
    banda();
    regra(0x01);
    f.esc('2').crlf();
    return f.b;
}

} // namespace korventa::teste
