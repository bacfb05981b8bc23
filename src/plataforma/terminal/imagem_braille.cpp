#include "plataforma/terminal/imagem_braille.hpp"

namespace korventa::plataforma {

namespace {

// The bit of each dot of a braille pattern, by dot column and row (U+2800 + bits).
constexpr std::uint8_t bitPonto[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
constexpr int minimoPonto = 2;

bool pixel(const Imagem& imagem, int x, int y) {
    const auto i = static_cast<std::size_t>(y * Imagem::bytesLinha + x / 8);
    return i < imagem.pixels.size() && imagem.pixel(x, y);
}

} // namespace

std::array<char32_t, celulasTela> glifosDaImagem(const Imagem& imagem) {
    std::array<char32_t, celulasTela> glifos{};
    for (int l = 0; l < linhasTela; ++l) {
        for (int c = 0; c < colunasTela; ++c) {
            std::uint8_t padrao = 0;
            for (int pc = 0; pc < 2; ++pc) {
                for (int pl = 0; pl < 4; ++pl) {
                    int n = 0;
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 4; ++dx) {
                            n += pixel(imagem, c * 8 + pc * 4 + dx, l * 8 + pl * 2 + dy);
                        }
                    }
                    if (n >= minimoPonto) padrao |= bitPonto[pc][pl];
                }
            }
            glifos[l * colunasTela + c] = padrao == 0 ? U' ' : char32_t(0x2800 + padrao);
        }
    }
    return glifos;
}

} // namespace korventa::plataforma
