// Monochrome pictures in the portable bitmap format, plain (P1) or raw (P4), as the
// pictures in data/ are kept: 1 (black) is a drawn dot.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::ferramentas {

struct ImagemPbm {
    int largura = 0;
    int altura = 0;
    std::vector<std::uint8_t> pontos; // row by row, 1 = drawn
    bool ponto(int x, int y) const {
        return pontos[static_cast<std::size_t>(y) * static_cast<std::size_t>(largura) +
                      static_cast<std::size_t>(x)] != 0;
    }
};

namespace detalhe_pbm {

// One header number, after blanks and '#' comments.
inline bool lerNumero(std::string_view s, std::size_t& i, int& n) {
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i < s.size() && s[i] == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        break;
    }
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 100000) {
        n = n * 10 + (s[i++] - '0');
    }
    return true;
}

} // namespace detalhe_pbm

// The picture in `s`; false with the reason in `erro` when it is not a whole PBM picture.
inline bool lerPbm(std::string_view s, ImagemPbm& imagem, std::string& erro) {
    if (s.size() < 2 || s[0] != 'P' || (s[1] != '4' && s[1] != '1')) {
        erro = "not a PBM picture";
        return false;
    }
    std::size_t i = 2;
    int w = 0, h = 0;
    if (!detalhe_pbm::lerNumero(s, i, w) || !detalhe_pbm::lerNumero(s, i, h) || w < 1 || h < 1) {
        erro = "the picture has no size";
        return false;
    }
    imagem.largura = w;
    imagem.altura = h;
    imagem.pontos.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    if (s[1] == '4') {
        ++i; // the single blank after the header
        const std::size_t porLinha = (static_cast<std::size_t>(w) + 7) / 8;
        if (s.size() < i + porLinha * static_cast<std::size_t>(h)) {
            erro = "the picture is cut short";
            return false;
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto b =
                    static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(y) * porLinha +
                                                static_cast<std::size_t>(x / 8)]);
                imagem.pontos[static_cast<std::size_t>(y * w + x)] = (b >> (7 - x % 8)) & 1;
            }
        }
        return true;
    }
    for (std::size_t p = 0; p < imagem.pontos.size(); ++p) {
        while (i < s.size() && s[i] != '0' && s[i] != '1') {
            if (s[i] == '#') {
                while (i < s.size() && s[i] != '\n') ++i;
            } else {
                ++i;
            }
        }
        if (i >= s.size()) {
            erro = "the picture is cut short";
            return false;
        }
        imagem.pontos[p] = s[i++] == '1' ? 1 : 0;
    }
    return true;
}

} // namespace korventa::ferramentas
